/*
 * Checks the pad's geometry as plain calculation, without making a window. LayOutButtons gets the
 * lines of a description file and a function that measures labels, and returns buttons with their
 * rectangles and ids, the window size and a count of descriptions. A line "-" starts a new column,
 * and lines that are empty or start with ";" make no button. DockPosition then places a pad
 * rectangle beside a frame within a client area. Tables of named cases cover the usual layouts,
 * and separate tests cover the limits on columns and buttons.
 */
#include "entry/pad/AttributeButtonLayout.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace attributepad;

// Six pixels a character, so that the widths are plain to read.
int SixEach(const QString& label) { return 6 * int(label.size()); }

struct Expected {
    QString label;
    QRect rect;
    int id;
};

struct LayoutCase {
    const char* name;
    QStringList lines;
    QList<Expected> buttons;
    QSize windowSize;
};

class ButtonLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ButtonLayout, PlacesEveryButtonAndSizesThePad)
{
    const LayoutCase& c = GetParam();
    const PadLayout layout = LayOutButtons(c.lines, SixEach);
    // Stops here on a different count, because the loop indexes both lists.
    ASSERT_EQ(layout.buttons.size(), c.buttons.size());
    for (qsizetype i = 0; i < c.buttons.size(); ++i) {
        EXPECT_EQ(layout.buttons[i].label, c.buttons[i].label) << i;
        EXPECT_EQ(layout.buttons[i].rect, c.buttons[i].rect) << i;
        EXPECT_EQ(layout.buttons[i].id, c.buttons[i].id) << i;
    }
    EXPECT_EQ(layout.windowSize, c.windowSize);
}

QStringList TwelveColumns()
{
    QStringList lines;
    // Gives A, -, B, -, C and so on up to L: twelve labels with eleven breaks between them.
    for (int c = 0; c < 12; ++c)
        lines << (c ? QStringList{"-", QString(QChar(u'A' + c))} : QStringList{"A"});
    return lines;
}

// Its buttons are 208 wide in the cases below, where six pixels for each of 22 characters plus 8
// would give 140, so this text's width does not come from the measuring function.
const QString kNone = QStringLiteral("? No Buttons Defined ?");

// A button is its label plus 8 wide, rows are 27 apart, and a column is its widest label plus 18.
// Scratch is 42, so its button is 50 wide and Burr starts at 7 + 60 = 67. Small pads fall back to
// 155 x 310.
INSTANTIATE_TEST_SUITE_P(
    Pad, ButtonLayout,
    ::testing::Values(
        // Two rows need 27 * 3 + 24, then 10 more.
        LayoutCase{"CommentTwoLabelsBreakLabel",
                   {"; kinds of defect", "Scratch", "Dent", "-", "Burr"},
                   {{"Scratch", QRect(7, 10, 50, 24), 11000},
                    {"Dent", QRect(7, 37, 50, 24), 11001},
                    {"Burr", QRect(67, 10, 32, 24), 11002}},
                   QSize(60 + 24 + 33, 27 * 3 + 24 + 10)},
        // 27 * 2 + 24 is below 88 and 75 below 115.
        LayoutCase{"SingleButton", {"Scratch"}, {{"Scratch", QRect(7, 10, 50, 24), 11000}}, QSize(155, 310)},
        LayoutCase{"LabelOf25Characters",
                   {"Scratch on the left flank"},
                   {{"Scratch on the le", QRect(7, 10, 6 * 17 + 8, 24), 11000}},
                   QSize(6 * 17 + 33, 310)},
        LayoutCase{"EmptyFile", {""}, {{kNone, QRect(7, 10, 208, 24), 11000}}, QSize(233, 310)},
        LayoutCase{"CommentsOnly", {"; none yet", "", ";"}, {{kNone, QRect(7, 10, 208, 24), 11000}}, QSize(233, 310)}),
    [](const auto& info) { return std::string(info.param.name); });

// Nine columns at most: the breaks after the eighth are passed over, and
// the labels after them stand under one another in the ninth column.
TEST(ButtonLayout, TwelveBreaksGiveNineColumns)
{
    const PadLayout layout = LayOutButtons(TwelveColumns(), SixEach);
    ASSERT_EQ(layout.buttons.size(), 12);
    for (int b = 0; b < 12; ++b) {
        // Label 8 opens the ninth column at row 0, and label 11 stands there at row 3.
        const int column = std::min(b, 8), row = std::max(b - 8, 0);
        EXPECT_EQ(layout.buttons[b].rect, QRect(7 + 24 * column, 10 + 27 * row, 14, 24)) << b;
        EXPECT_EQ(layout.buttons[b].id, 11000 + b);
    }
    // Eight column steps of 6 + 18, then the last label and the margin. The ninth column has four
    // rows, hence 27 * 5.
    EXPECT_EQ(layout.windowSize, QSize(8 * 24 + 6 + 33, 27 * 5 + 24 + 10));
}

// At most 499 buttons, all of them usable: the label lines after the 499th
// make none.
TEST(ButtonLayout, AtMost499Buttons)
{
    QStringList lines;
    for (int i = 1; i <= 600; ++i)
        lines << QString("D%1").arg(i);
    const PadLayout layout = LayOutButtons(lines, SixEach);
    ASSERT_EQ(layout.buttons.size(), 499);
    EXPECT_EQ(layout.descriptions, 499);
    EXPECT_EQ(layout.buttons.last().label, "D499");
    // Ids run on from 11000, so the 499th button has 11000 + 498.
    EXPECT_EQ(layout.buttons.last().id, 11498);
    EXPECT_EQ(layout.windowSize.height(), 27 * 500 + 24 + 10);
}

TEST(ButtonLayout, TheStandInIsNoDescription)
{
    // The pad still has one button here, so the number of buttons cannot tell whether the file
    // names anything; this count can.
    EXPECT_EQ(LayOutButtons({";"}, SixEach).descriptions, 0);
    EXPECT_EQ(LayOutButtons({"Scratch", "-", "Dent"}, SixEach).descriptions, 2);
}

struct DockCase {
    const char* name;
    QRect frame;
    QPoint expected;
};

class Docking : public ::testing::TestWithParam<DockCase> {};

// A client area from (100, 50), 800 x 600; a pad 150 x 310.
TEST_P(Docking, PutsThePadBesideTheFrame)
{
    const QRect pad(0, 0, 150, 310), client(100, 50, 800, 600);
    EXPECT_EQ(DockPosition(pad, GetParam().frame, client), GetParam().expected);
}

// The client's last column is 899. A frame ending at 748 leaves 151, more than the pad's 150, so
// the pad fits at 749. In the last case the frame spans 250 to 749 and leaves exactly 150 on both
// sides, which is not enough, so the client's corner is used.
INSTANTIATE_TEST_SUITE_P(
    Pad, Docking,
    ::testing::Values(DockCase{"RoomToTheRight", QRect(100, 80, 400, 300), QPoint(500, 80)},
                      // 151 to the right is room; 150 is not.
                      DockCase{"JustRoomToTheRight", QRect(100, 80, 649, 300), QPoint(749, 80)},
                      DockCase{"RoomToTheLeft", QRect(500, 60, 400, 300), QPoint(350, 60)},
                      DockCase{"Neither", QRect(250, 60, 500, 300), QPoint(100, 50)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
