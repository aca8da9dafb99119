// Lines, fills, inversion and the display list of the device contexts.
#include "platform/draw/PainterDC.h"
#include "platform/draw/RecordingDC.h"
#include "tests/support/PixelTesting.h"

#include <QPoint>
#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

// Each test draws a few shapes on a small ImageDC and reads the pixels back, singly, by count, or
// against an expected picture painted by hand. An image starts white unless a ground colour is
// given, so white stands for "not drawn" in most checks. The RecordingDevice tests read the list
// of DrawItems that a RecordingDC keeps instead of pixels. The last test joins both: it plays a
// recording onto an image and compares that with the same calls made directly.
constexpr COLORREF kPureRed = RGB(255, 0, 0);

// The name also becomes part of the test's name, with spaces turned into underscores, so it must
// be unique and hold only letters, digits and spaces.
struct LineCase {
    const char* name;
    QPoint from, to;
    QList<QPoint> set;   // pixels the line sets (among others)
    QList<QPoint> unset; // pixels it leaves alone, the end pixel first
    int pixels;          // how many pixels it sets
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name for a failing
// case instead of the struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class OneUnitLine : public testing::TestWithParam<LineCase> {};

TEST_P(OneUnitLine, SetsItsStartAndLeavesItsEndPixel)
{
    const LineCase& c = GetParam();
    ImageDC dc({40, 40});
    dc.Line(c.from.x(), c.from.y(), c.to.x(), c.to.y(), Pen{kPureRed, 1, PS_SOLID});
    const QImage& image = dc.Image();
    for (QPoint p : c.set)
        EXPECT_EQ(PixelAt(image, p.x(), p.y()), kPureRed) << p.x() << "," << p.y();
    for (QPoint p : c.unset)
        EXPECT_EQ(PixelAt(image, p.x(), p.y()), kWhite) << p.x() << "," << p.y();
    // The count covers the whole image, so a stray pixel that neither list names still fails the
    // case.
    EXPECT_EQ(CountPixels(image, kPureRed), c.pixels);
}

// "from afar" rises one row per two columns, y = (x + 10) / 2: it enters at (0,5), and x 29 gives
// 19.5, set at row 20. Columns 0 to 29 make 30 pixels, as x 30 is the end. In the two int-sized
// cases the span is 4294967294, more than an int holds, so the stepping needs wider arithmetic.
// Coordinate 0 is their exact middle, where the line has just reached column 11, or row 8.
INSTANTIATE_TEST_SUITE_P(Lines, OneUnitLine, testing::Values(
    LineCase{"right", {5, 5}, {15, 5}, {{5, 5}, {14, 5}}, {{15, 5}, {4, 5}}, 10},
    LineCase{"left", {15, 7}, {5, 7}, {{15, 7}, {6, 7}}, {{5, 7}, {16, 7}}, 10},
    LineCase{"down", {9, 2}, {9, 12}, {{9, 2}, {9, 11}}, {{9, 12}}, 10},
    LineCase{"up", {9, 30}, {9, 20}, {{9, 30}, {9, 21}}, {{9, 20}}, 10},
    LineCase{"diagonal", {20, 20}, {30, 30}, {{20, 20}, {25, 25}, {29, 29}}, {{30, 30}}, 10},
    LineCase{"steep back", {30, 10}, {27, 0}, {{30, 10}}, {{27, 0}}, 10},
    LineCase{"no length", {3, 3}, {3, 3}, {}, {{3, 3}}, 0},
    // Lines reaching far beyond the image set only its pixels, the ones the
    // whole line would set there.
    LineCase{"across", {-10, 5}, {50, 5}, {{0, 5}, {39, 5}}, {{0, 4}}, 40},
    LineCase{"from afar", {-10, 0}, {30, 20}, {{0, 5}, {29, 20}}, {{30, 20}}, 30},
    LineCase{"as long as an int", {10, -2147483647}, {11, 2147483647}, {{11, 0}, {11, 39}}, {{10, 0}}, 40},
    LineCase{"as wide as an int", {-2147483647, 7}, {2147483647, 9}, {{0, 8}, {39, 8}}, {{0, 7}}, 40}),
    [](const auto& info) { std::string n = info.param.name; std::replace(n.begin(), n.end(), ' ', '_'); return n; });

TEST(DeviceContext, WidePenCoversItsWidthAcrossTheLine)
{
    ImageDC dc({40, 40});
    dc.Line(5, 10, 30, 10, Pen{kBlack, 3, PS_DOT}); // styles apply to one-unit pens only
    // The columns checked stay clear of the ends at 5 and 30, so the shape of a wide line's ends
    // is left open. A dotted pen would leave gaps in this range.
    for (int x = 8; x < 28; ++x) {
        int across = 0;
        for (int y = 0; y < 40; ++y)
            across += PixelAt(dc.Image(), x, y) == kBlack;
        EXPECT_EQ(across, 3) << "x " << x;
    }
}

TEST(DeviceContext, DottedPenSetsThreeAndSkipsThree)
{
    ImageDC dc({40, 4});
    // The 24 pixels 0 to 23 are four periods of three on and three off. The last period ends in
    // its gap, so five dots close the row: three of the gap and two beyond the line.
    dc.Line(0, 1, 24, 1, Pen{kBlack, 1, PS_DOT});
    QString row;
    for (int x = 0; x < 26; ++x)
        row += PixelAt(dc.Image(), x, 1) == kBlack ? '#' : '.';
    EXPECT_EQ(row, "###...###...###...###.....");
}

TEST(DeviceContext, DashPatternRunsOnAcrossPolylineJoins)
{
    ImageDC dc({20, 20});
    const QPoint points[] = {{0, 1}, {4, 1}, {4, 9}};
    // The joint (4,1) counts once, as step 4 of the pattern. Were the pattern restarted there,
    // (4,1) and (4,2) would be black.
    dc.Polyline(points, 3, Pen{kBlack, 1, PS_DOT});
    // x 0..2 on, 3 off, then down the column: (4,1) (4,2) off, (4,3)..(4,5) on.
    EXPECT_EQ(PixelAt(dc.Image(), 2, 1), kBlack);
    EXPECT_EQ(PixelAt(dc.Image(), 3, 1), kWhite);
    EXPECT_EQ(PixelAt(dc.Image(), 4, 2), kWhite);
    EXPECT_EQ(PixelAt(dc.Image(), 4, 3), kBlack);
    // The final point is step 12, where a new dash would begin, so white here shows that the
    // polyline leaves out its last pixel.
    EXPECT_EQ(PixelAt(dc.Image(), 4, 9), kWhite);
}

TEST(DeviceContext, DashPatternKeepsItsPhaseBeyondTheImage)
{
    ImageDC dc({40, 4});
    // The first dash falls on x -3 to -1, off the image, so the visible row opens with the gap at
    // 0 to 2.
    dc.Line(-3, 1, 24, 1, Pen{kBlack, 1, PS_DOT});
    QString row;
    for (int x = 0; x < 26; ++x)
        row += PixelAt(dc.Image(), x, 1) == kBlack ? '#' : '.';
    EXPECT_EQ(row, "...###...###...###...###..");
    // A pattern far off the image costs no walk along the line.
    ImageDC far({40, 4});
    far.Line(-2147483647, 2, 40, 2, Pen{kBlack, 1, PS_DOT});
    // Column 0 is step 2147483647, which leaves 1 when divided by 6, so the row opens in the
    // middle of a dash: x 0 and 1 are on, then three each from 5, 11, 17, 23, 29 and 35, which
    // makes 20.
    EXPECT_EQ(CountPixels(far.Image(), kBlack), 20);
}

TEST(DeviceContext, WideLinesAndFillsOfAnyExtentCoverTheImageOnly)
{
    ImageDC dc({40, 40});
    dc.Line(-2000000000, 20, 2000000000, 20, Pen{kBlack, 3, PS_SOLID});
    EXPECT_EQ(CountPixels(dc.Image(), kBlack), 3 * 40);
    // The rectangle is wider than an int can count. Its bottom edge 10 is left out, so rows 0 to 9
    // are filled, clear of the line around row 20.
    dc.FillRect(-2147483647, -2147483647, 2147483647, 10, Brush::Solid(kPureRed));
    EXPECT_EQ(CountPixels(dc.Image(), kPureRed), 10 * 40);
}

TEST(DeviceContext, NullPenDrawsNothing)
{
    ImageDC dc({20, 20});
    dc.Line(0, 5, 19, 5, Pen{kBlack, 1, PS_NULL});
    EXPECT_EQ(CountPixels(dc.Image(), kWhite), 400);
}

TEST(DeviceContext, FillRectLeavesRightAndBottomEdges)
{
    ImageDC dc({10, 10});
    dc.FillRect(2, 3, 5, 7, Brush::Solid(kPureRed));
    dc.FillRect(8, 8, 6, 9, Brush::Solid(kPureRed)); // inverted: nothing
    QImage expected = Canvas(10, 10);
    // Paint takes its last column and row as included, so the fill to 5 and 7 is expected as 2..4
    // by 3..6.
    Paint(expected, 2, 3, 4, 6, kPureRed);
    EXPECT_EQ(Differences(dc.Image(), expected), "");
}

TEST(DeviceContext, CrossHatchDrawsColourLinesOnWhite)
{
    ImageDC dc({40, 40}, RGB(0, 0, 255));
    dc.FillRect(8, 8, 32, 32, Brush::Hatched(HS_CROSS, kPureRed));
    const QRect area(8, 8, 24, 24);
    // The ground is blue, so red and white adding up to the whole area shows that the hatch also
    // fills its gaps and lets nothing through.
    EXPECT_EQ(CountPixels(dc.Image(), kPureRed, area) + CountPixels(dc.Image(), kWhite, area), 24 * 24);
    // Full rows and full columns of the colour: one each per 8 units.
    int fullRows = 0, fullColumns = 0;
    for (int i = 8; i < 32; ++i) {
        fullRows += CountPixels(dc.Image(), kPureRed, QRect(8, i, 24, 1)) == 24;
        fullColumns += CountPixels(dc.Image(), kPureRed, QRect(i, 8, 1, 24)) == 24;
    }
    EXPECT_EQ(fullRows, 3);
    EXPECT_EQ(fullColumns, 3);
    EXPECT_EQ(PixelAt(dc.Image(), 7, 7), RGB(0, 0, 255));
}

TEST(DeviceContext, ForwardDiagonalHatchRunsDownToTheRight)
{
    ImageDC dc({16, 16});
    dc.FillRect(0, 0, 16, 16, Brush::Hatched(HS_FDIAGONAL, kBlack));
    for (int x = 0; x < 16; ++x)
        if (PixelAt(dc.Image(), x, 0) == kBlack) {
            // Rows count downward, so a line falling to the right has its next pixel one column on
            // and one row below.
            EXPECT_EQ(PixelAt(dc.Image(), x + 1, 1), kBlack) << "x " << x;
            return;
        }
    FAIL() << "no hatch line";
}

TEST(DeviceContext, InvertRectInvertsEachPixelInPlace)
{
    ImageDC dc({10, 4}, RGB(0x10, 0x20, 0x30));
    dc.FillRect(0, 0, 2, 4, Brush::Solid(kWhite));
    // Unlike FillRect, the last two arguments are a width and a height: columns 1 to 5 are
    // inverted, and column 6 keeps its colour. Each channel becomes 255 less its value, so 0x10
    // turns into 0xEF.
    dc.InvertRect(1, 0, 5, 4);
    EXPECT_EQ(PixelAt(dc.Image(), 0, 0), kWhite);
    EXPECT_EQ(PixelAt(dc.Image(), 1, 0), kBlack);
    EXPECT_EQ(PixelAt(dc.Image(), 5, 3), RGB(0xEF, 0xDF, 0xCF));
    EXPECT_EQ(PixelAt(dc.Image(), 6, 0), RGB(0x10, 0x20, 0x30));
}

TEST(DeviceContext, CopyImageLandsTheSourceAtItsPlace)
{
    ImageDC cache({20, 10}, kPureRed);
    cache.FillRect(5, 0, 6, 10, Brush::Solid(kBlack));
    ImageDC screen({30, 30});
    // Source point (3,2) lands on (10,10), and 8 by 5 pixels are taken. The black source column 5
    // therefore arrives at 10 + 5 - 3 = 12.
    screen.CopyImage(10, 10, 8, 5, cache.Image(), 3, 2);
    QImage expected = Canvas(30, 30);
    Paint(expected, 10, 10, 17, 14, kPureRed);
    Paint(expected, 12, 10, 12, 14, kBlack);
    EXPECT_EQ(Differences(screen.Image(), expected), "");
}

TEST(DeviceContext, RecreateGivesANewFilledImage)
{
    ImageDC dc({10, 10});
    dc.FillRect(0, 0, 10, 10, Brush::Solid(kPureRed));
    dc.Recreate({20, 5}, kBlack);
    EXPECT_EQ(dc.Image().size(), QSize(20, 5));
    EXPECT_EQ(CountPixels(dc.Image(), kBlack), 100);
    // Drawing once more shows that the context paints on the new image and not on the one it
    // replaced.
    dc.FillRect(0, 0, 1, 1, Brush::Solid(kPureRed));
    EXPECT_EQ(PixelAt(dc.Image(), 0, 0), kPureRed);
}

TEST(DeviceContext, EmptyImageDrawsNothingAndSurvives)
{
    ImageDC dc({0, 0});
    dc.FillRect(0, 0, 5, 5, Brush::Solid(kPureRed));
    dc.Text(0, 0, "x", Font{"Arial", 14}, kBlack, kWhite);
    EXPECT_TRUE(dc.Image().isNull());
}

TEST(RecordingDevice, KeepsTheDisplayListInOrder)
{
    RecordingDC dc({640, 480});
    dc.FillRect(1, 2, 11, 22, Brush::Hatched(HS_CROSS, kPureRed));
    dc.Line(0, 0, 5, 5, Pen{kBlack, 0, PS_DASH});
    dc.Text(30, 40, "Cpk = 1.33", Font{"Arial", 14, FW_EXTRABOLD}, kPureRed, kTransparentBack);
    dc.InvertRect(0, 0, 4, 4);
    dc.FillRect(5, 5, 5, 9, Brush::Solid(kBlack)); // empty: not kept

    const QList<DrawItem>& items = dc.Items();
    // This stops the test on a wrong count, before the items are indexed below.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].kind, DrawItem::Kind::Fill);
    // The item holds a width and a height, 11 - 1 and 22 - 2, not the right and bottom edges
    // passed to FillRect.
    EXPECT_EQ(items[0].rect, QRect(1, 2, 10, 20));
    EXPECT_EQ(items[0].style, HS_CROSS);
    EXPECT_EQ(items[1].points, (QList<QPoint>{{0, 0}, {5, 5}}));
    // A pen of width 0 is recorded as one unit wide.
    EXPECT_EQ(items[1].width, 1);
    EXPECT_EQ(items[1].style, PS_DASH);
    const DrawItem* text = dc.FindText("Cpk = 1.33");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Position(), QPoint(30, 40));
    EXPECT_EQ(text->rect.height(), 14);
    EXPECT_EQ(text->rect.width(), dc.TextExtent("Cpk = 1.33", text->font).width());
    EXPECT_EQ(text->font.weight, FW_EXTRABOLD);
    EXPECT_EQ(text->colour, kPureRed);
    EXPECT_EQ(items[3].kind, DrawItem::Kind::Invert);
}

TEST(RecordingDevice, StandingForAPrinterKeepsNoInversion)
{
    RecordingDC page({2400, 3200}, true, 300);
    EXPECT_TRUE(page.IsPrinting());
    EXPECT_EQ(page.DpiY(), 300);
    // The same call on the plain recording above is kept as an item; with the printing flag set it
    // leaves none.
    page.InvertRect(0, 0, 10, 10);
    EXPECT_TRUE(page.Items().isEmpty());
}

} // namespace

// A recorded drawing copied onto an image lands as the same drawing made in
// place, moved by the copy's offset and cut to its area.
TEST(DeviceContext, ACopiedRecordingIsTheDrawingMovedAndCut)
{
    // Taking the base class lets the same calls run on the recording and on the image, so the two
    // drawings can differ only in their origin.
    auto draw = [](DeviceContext& dc, QPoint at) {
        dc.FillRect(at.x(), at.y(), at.x() + 30, at.y() + 20, Brush::Solid(RGB(0, 200, 0)));
        dc.FillRect(at.x() + 2, at.y() + 2, at.x() + 8, at.y() + 8, Brush::Hatched(HS_CROSS, kPureRed));
        const QPoint zigzag[] = {at + QPoint(0, 15), at + QPoint(10, 5), at + QPoint(20, 15), at + QPoint(40, 0)};
        dc.Polyline(zigzag, 4, Pen{kBlack, 1, PS_SOLID});
        dc.Line(at.x(), at.y() + 18, at.x() + 30, at.y() + 18, Pen{kPureRed, 1, PS_DOT});
    };
    RecordingDC recording({60, 40});
    draw(recording, QPoint(5, 5));

    ImageDC copied({80, 60});
    // Recording point (8,4) lands on (20,10), a shift of 12 and 6. The drawing made at (5,5) thus
    // belongs at (17,11), and its first three columns are cut off by the area's left edge.
    copied.CopyRecording(20, 10, 25, 18, recording, 8, 4);
    ImageDC direct({80, 60});
    draw(direct, QPoint(17, 11));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool inside = x >= 20 && x < 45 && y >= 10 && y < 28;
            EXPECT_EQ(PixelAt(copied.Image(), x, y), inside ? PixelAt(direct.Image(), x, y) : kWhite)
                << x << "," << y;
        }
    // Two blank images would also pass the comparison above, so this makes sure that something was
    // drawn.
    EXPECT_GT(CountPixels(copied.Image(), RGB(0, 200, 0)), 200);

    // A recording copied onto a recording stands there as one image.
    RecordingDC list;
    list.CopyRecording(20, 10, 25, 18, recording, 8, 4);
    ASSERT_EQ(list.Items().size(), 1);
    EXPECT_EQ(list.Items()[0].kind, DrawItem::Kind::Image);
    EXPECT_EQ(list.Items()[0].rect, QRect(20, 10, 25, 18));
}
