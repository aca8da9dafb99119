// TextOut2, TextOutSimple, MeasureText and GetWindowOffset.
#include "charts/DrawingRoutines.h"
#include "platform/draw/PainterDC.h"
#include "platform/draw/RecordingDC.h"
#include "platform/draw/Surface.h"
#include "tests/support/PixelTesting.h"
#include "tests/support/ScriptedPrompts.h"

#include <QScrollArea>
#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

// Checks the text routines by drawing into a device context that can be read back: a RecordingDC
// keeps each text with its font and position, an ImageDC gives pixels. Expected places are worked
// out from widths measured in the same fonts, so the tests don't depend on fixed glyph sizes.
// Calls that end in a message need their answer queued in ScriptedPrompts beforehand. Calls with a
// null device context go through the active view provider, which ActiveView sets for the length of
// a test.
constexpr COLORREF kGrey = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kYellow = RGB(0xFF, 0xFF, 0);
// 30 characters long. The colon is the 14th, so left(14) ends with it and index 14 is the blank
// that follows.
const QString kCustomer = QString::asprintf("Customer Name: %s", "ACME Tool & Die");

struct TabCase {
    const char* name;
    int decimalTab;
    int height;
    int shiftedBy; // characters whose width moves the text left
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class DecimalTab : public testing::TestWithParam<TabCase> {};

// Works backwards from the recorded position: the text's x plus the width of the characters before
// the tab must come to 400, whatever those characters measure.
TEST_P(DecimalTab, PutsTheTabCharacterAtX)
{
    const TabCase& c = GetParam();
    RecordingDC dc;
    TextOut2(kCustomer, 400, 50, c.decimalTab, kBlack, kTransparentBack, "Arial", c.height, &dc);
    ASSERT_EQ(dc.Texts().size(), 1);
    const DrawItem text = dc.Texts()[0];
    // A height above 10000 carries the bold mark: 10014 gives height 14 in extra bold, while 14
    // stays 14 in normal weight.
    const Font drawn{"Arial", c.height % 10000, c.height > 10000 ? FW_EXTRABOLD : FW_NORMAL};
    EXPECT_EQ(text.font, drawn);
    EXPECT_EQ(text.Position().y(), 50);
    // The shift is measured in the normal weight, bold or not.
    const Font measured{"Arial", drawn.height};
    EXPECT_EQ(text.Position().x() + dc.TextExtent(kCustomer.left(c.shiftedBy), measured).width(), 400);
}

// Tabs 0 and 1 both leave x alone, while 2 already shifts by two characters. Tab 60 exceeds the 30
// characters, so the shift stops at the whole text's width.
INSTANTIATE_TEST_SUITE_P(Tabs, DecimalTab, testing::Values(
    TabCase{"none", 0, 14, 0}, TabCase{"one_leaves_x", 1, 14, 0}, TabCase{"after_the_colon", 14, 14, 14},
    TabCase{"bold_in_normal_widths", 14, 10014, 14}, TabCase{"two", 2, 20, 2},
    TabCase{"beyond_the_text", 60, 14, int(kCustomer.size())}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextOut2, AfterTheColonTheBlankStartsAtX)
{
    RecordingDC dc;
    TextOut2(kCustomer, 400, 50, 14, kBlack, kTransparentBack, "Arial", 14, &dc);
    const DrawItem text = dc.Texts()[0];
    EXPECT_EQ(kCustomer[14], ' ');
    EXPECT_EQ(text.Position().x() + dc.TextExtent("Customer Name:", text.font).width(), 400);
}

TEST(TextOut2, TabAbove100IsRefusedAndTheTextDrawnAtX)
{
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    RecordingDC dc;
    // 101 is the first value past the limit. After the message the text is still drawn, without a
    // shift, so it stays at (300, 20).
    TextOut2("12.345", 300, 20, 101, kBlack, kTransparentBack, "Arial", 14, &dc);
    EXPECT_EQ(prompts.Texts(), QStringList{"Decimal Point Tab not implemented ... CONTACT QDZ"});
    EXPECT_EQ(prompts.Shown()[0].caption, "Quorin");
    ASSERT_EQ(dc.Texts().size(), 1);
    EXPECT_EQ(dc.Texts()[0].Position(), QPoint(300, 20));
}

TEST(TextOutSimple, Height10014IsA14UnitBoldText)
{
    ImageDC bold({200, 40}, kGrey), normal({200, 40}, kGrey);
    TextOutSimple("Out of Control", 10, 12, kBlack, kTransparentBack, "Arial", 10014, &bold);
    TextOutSimple("Out of Control", 10, 12, kBlack, kTransparentBack, "Arial", 14, &normal);
    const QRect boldInk = InkBounds(bold.Image(), kGrey), normalInk = InkBounds(normal.Image(), kGrey);
    // The rectangle reaches past the 200-pixel image on the right, so it really tests the left
    // edge and the rows 12 to 25: the bold text is 14 units high, not 10014.
    EXPECT_TRUE(QRect(10, 12, 200, 14).contains(boldInk));
    EXPECT_GT(boldInk.width(), normalInk.width());
    // Bold has to show over a quarter more ink than normal, so a text that is merely spaced wider
    // would not pass.
    EXPECT_GT(InkPixels(bold.Image(), kBlack, kGrey), InkPixels(normal.Image(), kBlack, kGrey) * 5 / 4);
}

TEST(TextOutSimple, TransparentKeepsTheGroundOpaqueFillsTheCell)
{
    ImageDC transparent({160, 30}, kGrey), opaque({160, 30}, kGrey);
    TextOutSimple("Clear BG", 4, 6, kBlack, 0x010101, "Arial", 16, &transparent);
    TextOutSimple("Clear BG", 4, 6, kBlack, kYellow, "Arial", 16, &opaque);
    int cx = 0, cy = 0;
    MeasureText("Clear BG", "Arial", 16, &cx, &cy, &opaque);
    // The same glyphs, on yellow in the cell and on grey outside it.
    const QRect cell(4, 6, cx, cy);
    // Grey is left exactly outside the measured cell: 4800 pixels less cx * cy. With the next
    // check this shows that the fill neither spills over nor leaves gaps.
    EXPECT_EQ(CountPixels(opaque.Image(), kGrey), 160 * 30 - cx * cy);
    EXPECT_EQ(CountPixels(opaque.Image(), kGrey, cell), 0);
    // Glyph edges blend with yellow in one image and grey in the other, so the two counts may
    // differ a little.
    EXPECT_NEAR(InkPixels(opaque.Image(), kBlack, kYellow, cell), InkPixels(transparent.Image(), kBlack, kGrey), 4);
    EXPECT_GT(InkPixels(transparent.Image(), kBlack, kGrey, cell), 40);
    EXPECT_EQ(CountPixels(transparent.Image(), kYellow), 0);
}

// A value label at the smallest heights the charts write (6 for the
// histogram page's tables, 7 for the value axes) keeps its decimal point:
// ink of the text colour, a fifth of the way from the ground at least,
// between the "9" and the "8".
TEST(TextOutSimple, SmallValueLabelsKeepTheirDecimalPoint)
{
    constexpr COLORREF kBlue = RGB(0, 0, 0xFF);
    for (int height : {6, 7, 12}) {
        ImageDC dc({60, 20}, kWhite);
        TextOutSimple("9.840", 4, 4, kBlue, kTransparentBack, "Arial", height, &dc);
        int nine = 0, point = 0, cy = 0;
        MeasureText("9", "Arial", height, &nine, &cy, &dc);
        MeasureText("9.", "Arial", height, &point, &cy, &dc);
        ASSERT_GT(point, nine) << height;
        // The cell of the point alone: it starts after the "9" drawn at x 4 and is as wide as "9."
        // less "9".
        const QRect between(4 + nine, 4, point - nine, cy);
        int ink = 0;
        // The low byte is red, which falls from 0xFF on white to 0 on full blue. At most 0xCC,
        // four fifths of 0xFF, means at least a fifth of the text colour.
        for (int y = between.top(); y <= between.bottom(); ++y)
            for (int x = between.left(); x <= between.right(); ++x)
                ink += PixelAt(dc.Image(), x, y) != kWhite && IsBlendOf(PixelAt(dc.Image(), x, y), kBlue, kWhite)
                       && (PixelAt(dc.Image(), x, y) & 0xFF) <= 0xCC;
        EXPECT_GT(ink, 0) << "height " << height;
    }
}

TEST(TextOut2, WithoutAHeightSaysTheFontCannotBeMade)
{
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    RecordingDC dc;
    TextOut2("x", 0, 0, 0, kBlack, kWhite, "Arial", 0, &dc);
    EXPECT_EQ(prompts.Texts(), QStringList{"Invalid myFont in TextOut2 ... CONTACT QDZ"});
    EXPECT_TRUE(dc.Items().isEmpty());
}

// The provider reads the widget at each call, so a test may set it after construction; left null,
// there is no active window. The destructor takes the provider away because it holds a pointer to
// this object.
struct ActiveView {
    ActiveView() { SetActiveViewProvider([this] { return widget; }); }
    ~ActiveView() { SetActiveViewProvider({}); }
    QWidget* widget = nullptr;
};

TEST(TextOut2, WithoutAnyWindowSaysThereIsNoDeviceContext)
{
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    ActiveView active;
    TextOut2("x", 0, 0, 0, kBlack, kWhite, "Arial", 14, nullptr);
    EXPECT_EQ(prompts.Texts(), QStringList{"Invalid myDC in TextOut2 ... CONTACT QDZ"});
}

TEST(DrawingRoutines, NoDeviceContextDrawsOnTheActiveView)
{
    ActiveView active;
    QWidget view;
    view.resize(100, 60);
    // The surface belongs to the view, so what is drawn with a null device context can be read
    // from its image.
    Surface surface(&view);
    active.widget = &view;
    FillBox(5, 5, 6, 6, kYellow, nullptr);
    TextOutSimple("Sample", 20, 20, kBlack, kTransparentBack, "Arial", 14, nullptr);
    EXPECT_EQ(PixelAt(surface.Dc().Image(), 6, 6), kYellow);
    EXPECT_GT(InkPixels(surface.Dc().Image(), kBlack, kWhite, QRect(20, 20, 60, 14)), 20);
}

TEST(MeasureText, TakesTheHeightAsItIsBoldOrNot)
{
    RecordingDC dc;
    int cx = 0, cy = 0;
    MeasureText("Typical", "Arial", 14, &cx, &cy, &dc);
    EXPECT_EQ(cy, 14);
    EXPECT_EQ(cx, dc.TextExtent("Typical", Font{"Arial", 14}).width());
    MeasureText("Typical", "Arial", 10014, &cx, &cy, &dc);
    EXPECT_EQ(cy, 10014);
    // MeasureText does not split off the bold mark: 10014 is about 715 times 14, so the width must
    // grow by a similar factor. 500 leaves room for rounding of the small font's widths.
    EXPECT_GT(cx, 500 * dc.TextExtent("Typical", Font{"Arial", 14}).width());
}

TEST(MeasureText, WithoutAnyWindowMeasuresAsOnTheScreen)
{
    ActiveView active;
    int cx = -1, cy = -1;
    MeasureText("1234.5", "Courier New", 20, &cx, &cy, nullptr);
    RecordingDC screen;
    EXPECT_EQ(QSize(cx, cy), screen.TextExtent("1234.5", Font{"Courier New", 20}));
}

TEST(GetWindowOffset, GivesTheClientRectangle)
{
    QWidget window;
    window.resize(321, 123);
    int top = -1, left = -1, right = -1, bottom = -1;
    EXPECT_EQ(GetWindowOffset(&window, &top, &left, &right, &bottom, nullptr), 1);
    // Packs the four results into one comparison. Right and bottom are the width and height, 321
    // and 123, so they lie one past the last pixel. The call takes top before left.
    EXPECT_EQ(QRect(QPoint(left, top), QPoint(right, bottom)), QRect(QPoint(0, 0), QPoint(321, 123)));

    QScrollArea view;
    view.resize(300, 200);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Showing the view lays out its scroll bar, so the viewport has lost that height before it is
    // measured.
    view.show();
    GetWindowOffset(&view, &top, &left, &right, &bottom, nullptr);
    EXPECT_EQ(QSize(right, bottom), view.viewport()->size());
    EXPECT_LT(bottom, 200);
}

} // namespace

// A text too wide ends in "..." within the width; narrower than "..." it
// is left out.
TEST(ElideText, KeepsTheLongestHeadThatFits)
{
    RecordingDC dc;
    const Font font{"Arial", 12};
    auto width = [&](const QString& text) { return dc.TextExtent(text, font).width(); };
    const QString text = "Surface contamination";
    // Each width is the exact measure of a candidate, so one pixel decides: "..." fits its own
    // width, and one less gives an empty text.
    const struct {
        int width;
        QString expected;
    } cases[] = {
        {width(text), text},
        {width("Surface c..."), "Surface c..."},
        // The blank before the dots goes.
        {width("Surface ..."), "Surface..."},
        {width("..."), "..."},
        {width("...") - 1, ""},
    };
    for (const auto& c : cases) {
        const QString elided = ElideText(text, "Arial", 12, c.width, &dc);
        EXPECT_EQ(elided, c.expected) << c.width;
        // Less or equal, not equal: dropping the blank before the dots makes the result narrower
        // than the room given.
        EXPECT_LE(width(elided), c.width);
    }
}
