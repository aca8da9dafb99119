// Lines, polylines and shaded bars.
#include "charts/DrawingRoutines.h"
#include "platform/draw/PainterDC.h"
#include "platform/draw/RecordingDC.h"
#include "tests/support/PixelTesting.h"

#include <gtest/gtest.h>
#include <vector>

using namespace platform;
using namespace testing_support;

namespace {

constexpr COLORREF kBar = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kCanvas = RGB(0x20, 0x40, 0xC0);

TEST(DrawLine, NeverSetsItsEndPixel)
{
    ImageDC dc({40, 40});
    DrawLine(5, 5, 25, 5, kBar, 1, PS_SOLID, &dc);
    DrawLine(30, 30, 10, 10, kBar, 0, PS_SOLID, &dc);
    QImage expected = Canvas(40, 40);
    Paint(expected, 5, 5, 24, 5, kBar);
    for (int i = 30; i > 10; --i)
        Paint(expected, i, i, i, i, kBar);
    EXPECT_EQ(Differences(dc.Image(), expected), "");
}

TEST(DrawLine, WidthAbove1000IsReducedBy1000)
{
    ImageDC dc({40, 20});
    DrawLine(5, 10, 35, 10, kBar, 1003, PS_SOLID, &dc);
    EXPECT_EQ(CountPixels(dc.Image(), kBar, QRect(20, 0, 1, 20)), 3);
}

// The arrays of a polyline are indexed from 1.
struct Segments {
    std::vector<int> x1{0}, y1{0}, x2{0}, y2{0};
    void Add(int ax, int ay, int bx, int by)
    {
        x1.push_back(ax), y1.push_back(ay), x2.push_back(bx), y2.push_back(by);
    }
    int Count() const { return int(x1.size()) - 1; }
    int Draw(int count, DeviceContext* dc) const
    {
        return DrawPolyline(count, x1.data(), y1.data(), x2.data(), y2.data(), kBar, 1, PS_SOLID, dc);
    }
};

TEST(DrawPolyline, OfNoSegmentDrawsNothing)
{
    Segments segments;
    segments.Add(1, 1, 9, 9);
    RecordingDC dc;
    EXPECT_EQ(segments.Draw(0, &dc), 1);
    EXPECT_TRUE(dc.Items().isEmpty());
}

TEST(DrawPolyline, OfOneSegmentDrawsItWithoutItsEnd)
{
    Segments segments;
    segments.Add(2, 3, 12, 3);
    ImageDC dc({20, 10});
    segments.Draw(1, &dc);
    QImage expected = Canvas(20, 10);
    Paint(expected, 2, 3, 11, 3, kBar);
    EXPECT_EQ(Differences(dc.Image(), expected), "");
}

TEST(DrawPolyline, JoinsTheStartsAndTheLastEnd)
{
    Segments segments;
    segments.Add(2, 2, 99, 99); // an end that is not the next start is not drawn
    segments.Add(10, 2, 10, 8);
    segments.Add(10, 8, 3, 8);
    ImageDC dc({20, 12});
    segments.Draw(segments.Count(), &dc);
    QImage expected = Canvas(20, 12);
    Paint(expected, 2, 2, 9, 2, kBar);
    Paint(expected, 10, 2, 10, 7, kBar);
    Paint(expected, 4, 8, 10, 8, kBar);
    EXPECT_EQ(Differences(dc.Image(), expected), "");
}

TEST(DrawPolyline, DrawsAtMost299Segments)
{
    Segments segments;
    for (int i = 0; i < 400; ++i)
        segments.Add(i, 0, i + 1, 0);
    RecordingDC dc;
    segments.Draw(segments.Count(), &dc);
    ASSERT_EQ(dc.Items().size(), 1);
    const QList<QPoint>& points = dc.Items()[0].points;
    ASSERT_EQ(points.size(), 300);
    EXPECT_EQ(points.front(), QPoint(0, 0));
    EXPECT_EQ(points.back(), QPoint(299, 0));
}

// The colours of a bar across its middle, from the low coordinate up:
// W white, C colour, K black, . anything else.
QString Across(const QImage& image, bool vertical, int along, int from, int to)
{
    QString row;
    for (int i = from; i <= to; ++i) {
        const COLORREF c = vertical ? PixelAt(image, i, along) : PixelAt(image, along, i);
        row += c == kWhite ? 'W' : c == kBar ? 'C' : c == kBlack ? 'K' : '.';
    }
    return row;
}

TEST(DrawBar3D, ThinnerThanTwoIsAPlainLine)
{
    ImageDC dc({60, 30}, kCanvas);
    DrawBar3D(10, 20, 50, 20, kBar, 1, 0, &dc);
    QImage expected = Canvas(60, 30, kCanvas);
    Paint(expected, 10, 20, 49, 20, kBar);
    EXPECT_EQ(Differences(dc.Image(), expected), "");
}

// t = 12, vertical from (40, 20) to (40, 100): shortened by 6 to 26..94;
// stripes at x = 46 down to 35: 3 black, 6 coloured, 3 white; outline at x 34.
TEST(DrawBar3D, Thickness12HasThreeEdgeStripesEachSideAndOneUnitOutline)
{
    ImageDC dc({80, 120}, kCanvas);
    DrawBar3D(40, 20, 40, 100, kBar, 12, 0, &dc);
    const QImage& image = dc.Image();
    EXPECT_EQ(Across(image, true, 60, 33, 47), ".KWWWCCCCCCKKK.");
    // Edge stripes run the shortened length; middle ones 5 more each end.
    EXPECT_EQ(PixelAt(image, 46, 26), kBlack);
    EXPECT_EQ(PixelAt(image, 46, 94), kBlack);
    EXPECT_EQ(PixelAt(image, 46, 25), kCanvas);
    EXPECT_EQ(PixelAt(image, 46, 95), kCanvas);
    EXPECT_EQ(PixelAt(image, 40, 21), kBar);
    EXPECT_EQ(PixelAt(image, 40, 99), kBar);
    EXPECT_EQ(PixelAt(image, 40, 20), kBlack); // the outline meets at the point
    EXPECT_EQ(PixelAt(image, 40, 100), kBlack);
    // The long outline stops one short of the shortened end.
    EXPECT_EQ(PixelAt(image, 34, 26), kBlack);
    EXPECT_EQ(PixelAt(image, 34, 92), kBlack);
    EXPECT_EQ(CountPixels(image, kBlack, QRect(34, 40, 1, 40)), 40);
}

// t = 40, horizontal from (100, 200) to (400, 200): shortened to 120..380,
// c = 220; stripes at y = 220 up to 181: 7 black, 26 coloured, 7 white; the
// outline above them 2 units wide.
TEST(DrawBar3D, Thickness40HasSevenEdgeStripesEachSideAndWideOutline)
{
    ImageDC dc({500, 260}, kCanvas);
    DrawBar3D(100, 200, 400, 200, kBar, 40, 0, &dc);
    const QImage& image = dc.Image();
    const QString expected = "." + QString("KK") + QString(7, 'W') + QString(26, 'C') + QString(7, 'K') + ".";
    EXPECT_EQ(Across(image, false, 250, 178, 221), expected);
    // The first stripe runs the shortened length, a middle one 19 more each
    // end (away from the outline lines at the ends).
    EXPECT_EQ(PixelAt(image, 125, 220), kBlack);
    EXPECT_EQ(PixelAt(image, 115, 220), kCanvas);
    EXPECT_EQ(PixelAt(image, 110, 201), kBar);
    EXPECT_EQ(PixelAt(image, 390, 201), kBar);
}

TEST(DrawBar3D, GivenEndFirstIsTheSameBar)
{
    ImageDC forward({120, 60}, kCanvas), backward({120, 60}, kCanvas);
    DrawBar3D(10, 30, 100, 30, kBar, 9, 0, &forward);
    DrawBar3D(100, 30, 10, 30, kBar, 9, 0, &backward);
    EXPECT_EQ(Differences(backward.Image(), forward.Image()), "");
    EXPECT_GT(CountPixels(forward.Image(), kBar), 0);
}

} // namespace
