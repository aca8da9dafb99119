// The histogram page as the user sees it: the points of each class and their
// colours, the compressed count axis, the normal curve, the tolerance
// and distribution tables, the quartile distribution and the scatter plot.
#include "tests/charts/graph/GraphFixture.h"
#include "tests/support/PixelTesting.h"

#include "platform/ui/Prompt.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace {

using platform::COLORREF;
using platform::DrawItem;
using platform::RecordingDC;
using testing_support::CountPixels;
using testing_support::PixelAt;

// Pixels are compared for exact equality with these values. Red is in the low byte, so kOutside,
// 0x0000FF, is plain red. A printed page uses paler fills, which the printing tests give as
// literals.
constexpr COLORREF kInside = 0x00C000, kOutside = 0x0000FF, kHistogramGrey = 0xC0C0C0, kSpecBar = 0xFF8000,
                   kRangeBox = 0x00F0F0, kQuartileBox = 0xFF8080, kMateWithin = 0x80FF80,
                   kMateOutside = 0x8080E0;

// A histogram page of a characteristic with the tolerance 7 / 10 / 13;
// the samples go in oldest first. With sigma 0 the curve is a flat line on
// the first column of points, out of the way of the others.
class HistogramPageTest : public GraphTest {
protected:
    // Sets a complete state before each test, and a test then overrides what it needs before it
    // calls Draw. m_SpecKind is the tolerance width here, 13 - 7 = 6, so a test that moves a limit
    // changes it along with the limit. Elsewhere in these tests negative values mark one-sided
    // tolerances and 0 stands for no tolerance.
    HistogramPageTest()
    {
        m_Owner.m_ChartType = QStringLiteral("H");
        m_Graph.m_Part = graph::kHistogramPage;
        m_Graph.m_GridLines = 11;
        m_Graph.m_PerScreen = 30;
        m_Graph.m_USL = 13.0;
        m_Graph.m_Target = 10.0;
        m_Graph.m_LSL = 7.0;
        m_Graph.m_SpecKind = 6.0;
        m_Graph.m_CL = 10.0;
        m_Graph.m_Sigma = 0.0;
        m_Graph.m_SigmaMultiple = 3;
        m_Graph.m_Text = QStringLiteral("Histogram");
        // Twelve samples: two of 9, five of 10, three of 11, then 13 on the USL and 14 above it.
        // The single 14 is what gives the default page an outside point.
        SetSamples({9, 9, 10, 10, 10, 10, 10, 11, 11, 11, 13, 14});
    }

    // Replaces the sample set by overwriting m_Values from index 0. Slots past the new size keep
    // their old values, so a shorter set depends on m_Count and m_Shown to hide the rest. Both get
    // the same number, which puts the whole set on the page.
    void SetSamples(const std::vector<double>& values)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            m_Graph.m_Values[i] = values[i];
        m_Graph.m_Count = m_Graph.m_Shown = int(values.size());
        m_Graph.m_FirstShown = 1;
    }

    // Resizes the window and draws into an image of the same size, as the layout has to match the
    // surface. The draw also refreshes the layout members of m_Graph, so Y(), PointLeft() and the
    // plot edges refer to this size afterwards.
    QImage DrawPage(QSize size = {1024, 768})
    {
        m_Window.resize(size);
        platform::ImageDC window(size);
        m_Graph.Draw(&window);
        return window.Snapshot();
    }

    // Pixel row of a value, from the base line, minimum and scale that the last Draw left in
    // m_Graph. Call it after a draw, since before that it works with an old scale. Larger values
    // give smaller rows.
    int Y(double v) const { return graph::ValueY(m_Graph.m_BaseY, v, m_Graph.m_Min, m_Graph.m_YScale); }

    // Left edge of the k-th point (0-based) of a class, uncompressed.
    int PointLeft(int k) const { return m_Graph.m_PlotLeft + k * (2 * m_Graph.m_PointSize + 1); }

    // The lines of the normal curve: black, of the curve width, inside the plot.
    QList<QPoint> CurvePoints(const RecordingDC& dc) const
    {
        QList<QPoint> points;
        // A QRect built from two corner points includes both of them, so a curve point lying
        // exactly on m_PlotRight still counts. The test of the cut curve needs that.
        const QRect plot(QPoint(m_Graph.m_PlotLeft, m_Graph.m_PlotTop), QPoint(m_Graph.m_PlotRight, m_Graph.m_PlotBottom));
        for (const DrawItem& item : dc.ItemsOf(DrawItem::Kind::Line)) {
            // Colour and width alone could also match lines outside the plot, so an item must have
            // all its points inside as well. The points keep their drawing order, which lets a
            // test take front() as the start of the curve.
            if (item.colour != 0 || item.width != m_Graph.m_CurveWidth)
                continue;
            if (std::all_of(item.points.begin(), item.points.end(), [&](QPoint p) { return plot.contains(p); }))
                points << item.points;
        }
        return points;
    }

    // Returns INT_MIN for an empty list, so a missing curve fails a comparison with a real pixel
    // column instead of passing by chance.
    static int MaxX(const QList<QPoint>& points)
    {
        int x = INT_MIN;
        for (QPoint p : points)
            x = std::max(x, p.x());
        return x;
    }
};

TEST_F(HistogramPageTest, PointsStackToTheRightInTheirClass)
{
    const QImage image = DrawPage();
    // 1024 x 768: points of half-size 4, the plot from x 153 on, 11 classes of step 1 from 5.
    ASSERT_EQ(m_Graph.m_PointSize, 4);
    ASSERT_EQ(m_Graph.m_PlotLeft, 153);
    EXPECT_NEAR(m_Graph.m_Min, 5.0, 1e-6);
    EXPECT_NEAR(m_Graph.m_Step, 1.0, 1e-6);
    // Five samples of 10: the curve covers the first column, four more points
    // of 7 green pixels inside their borders follow in the row.
    const int row = Y(10) - 3;
    // The count starts at the second point because the flat curve of sigma 0 runs through the
    // first. The points are 9 pixels wide, 2 x 4 + 1, and two of those are border, which leaves 7
    // green ones. Three rows above the centre is still inside the border, which lies at 4.
    EXPECT_EQ(CountPixels(image, kInside, QRect(QPoint(PointLeft(1), row), QPoint(m_Graph.m_PlotRight, row))), 4 * 7);
    EXPECT_EQ(PixelAt(image, PointLeft(4) + 4, Y(10)), kInside);
    EXPECT_EQ(PixelAt(image, PointLeft(4), Y(10)), platform::kBlack);
    // Five samples fill the points 0 to 4, so the place of point 5 must show the bare background.
    EXPECT_EQ(PixelAt(image, PointLeft(5) + 4, Y(10) - 2), kHistogramGrey);
    EXPECT_EQ(CountPixels(image, kInside, QRect(QPoint(PointLeft(1), Y(11) - 3), QPoint(m_Graph.m_PlotRight, Y(11) - 3))),
              2 * 7);
    // A value on the USL is within the tolerance, one above it is not.
    EXPECT_EQ(PixelAt(image, PointLeft(0) + 1, Y(13)), kInside);
    // The probe sits one pixel inside the left border of the first point, clear of the curve that
    // runs through the point's centre.
    EXPECT_EQ(PixelAt(image, PointLeft(0) + 1, Y(14)), kOutside);
    EXPECT_EQ(PixelAt(image, PointLeft(0) + 1, Y(12)), kHistogramGrey);
    // A class is as high as a point.
    EXPECT_EQ(PixelAt(image, PointLeft(2) + 4, Y(10) - 4), platform::kBlack);
    // The border lies 4 rows above the centre and the next row is background already, so a point
    // does not reach into the class above it.
    EXPECT_EQ(PixelAt(image, PointLeft(2) + 4, Y(10) - 5), kHistogramGrey);
}

TEST_F(HistogramPageTest, OutsidePointsFollowTheInsideOnes)
{
    // The limits are now 7 and 10.5, so the width goes to 3.5 with them.
    m_Graph.m_USL = 10.5;
    m_Graph.m_SpecKind = 3.5;
    SetSamples({11, 11, 11, 10.8, 11.2, 10.6, 9});
    const QImage image = DrawPage();
    // Class 11 holds 10.6 to 11.2, all above the USL 10.5: red from the start.
    const int row = Y(11);
    // Six samples fall in this class and the first column is left out again, hence five points of
    // 7 pixels. The 9 is within the tolerance but sits in another row, so this one must hold no
    // green at all.
    EXPECT_EQ(CountPixels(image, kOutside, QRect(QPoint(PointLeft(1), row - 3), QPoint(m_Graph.m_PlotRight, row - 3))),
              5 * 7);
    EXPECT_EQ(CountPixels(image, kInside, QRect(QPoint(PointLeft(1), row - 3), QPoint(m_Graph.m_PlotRight, row - 3))), 0);
}

// One row of the compression table: how many equal samples go in, the caption expected for the
// scale, and where the row of points must end.
struct CompressionCase {
    int count;        // samples in one class
    const char* caption;
    int rightmost;    // x of the last point's right border, from the plot's left edge
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type. Without it a failing case would be shown as raw bytes.
void PrintTo(const CompressionCase& c, std::ostream* os) { *os << c.count << " samples"; }

class Compression : public HistogramPageTest, public testing::WithParamInterface<CompressionCase> {};

// A plot 600 pixels wide with points 9 wide: (count + 2) x 9 must fit.
TEST_P(Compression, PointsNarrowToFitThePlot)
{
    const CompressionCase& c = GetParam();
    // With all samples equal, one class holds the full count, so that count alone decides the
    // compression. For 64 samples 66 x 9 = 594 pixels fit into 600. For 300 a factor of 4.5 would
    // still need 604 pixels, while 5 needs about 544.
    SetSamples(std::vector<double>(c.count, 10.0));
    m_Window.resize(1000, 768);
    // The recording gives the caption and the layout, and the image drawn later at the same size
    // gives the pixels. The two asserts pin the plot width and point size on which the table's
    // numbers rest.
    RecordingDC dc({1000, 768});
    m_Graph.Draw(&dc);
    ASSERT_EQ(m_Graph.m_PlotRight - m_Graph.m_PlotLeft, 600);
    ASSERT_EQ(m_Graph.m_PointSize, 4);
    EXPECT_NE(dc.FindText(QString::fromLatin1(c.caption)), nullptr) << c.caption;
    // The last point's right border; its shadow is grey.
    const QImage image = DrawPage({1000, 768});
    const int row = Y(10) - 3;
    int right = 0;
    // Scans the row from left to right and keeps the last green or black column, which is the
    // right border of the last point. Stopping at the first gap would be wrong, as borders and
    // fills alternate.
    for (int x = m_Graph.m_PlotLeft; x <= m_Graph.m_PlotRight; ++x)
        if (PixelAt(image, x, row) == kInside || PixelAt(image, x, row) == platform::kBlack)
            right = x;
    EXPECT_EQ(right - m_Graph.m_PlotLeft, c.rightmost);
}

// The last border lies at count x 9 / factor - 1. The multiplications come first so that the
// integer division leaves no remainder: 150 x 9 x 2 / 5 = 540, less 1 gives 539. Fractional
// factors are padded to four characters, so the two blanks after the equals sign belong to the
// text.
INSTANTIATE_TEST_SUITE_P(Table, Compression, testing::Values(
    CompressionCase{64, "(each point = 1 sample)", 64 * 9 - 1},
    CompressionCase{90, "(each point =  1.5 samples)", 90 * 6 - 1},
    CompressionCase{120, "(each point =  2.0 samples)", 120 * 9 / 2 - 1},
    CompressionCase{150, "(each point =  2.5 samples)", 150 * 9 * 2 / 5 - 1},
    CompressionCase{300, "(each point =  5.0 samples)", 300 * 9 / 5 - 1}));

TEST_F(HistogramPageTest, CountAxisTicksEveryTenCountsAndLabelsTheLast)
{
    // 120 samples need a factor of 2, since 122 x 9 / 2 = 549 pixels fit into 600 but 122 x 6 =
    // 732 at a factor of 1.5 do not. One count is then 4.5 pixels wide.
    SetSamples(std::vector<double>(120, 10.0));
    m_Window.resize(1000, 768);
    RecordingDC dc({1000, 768});
    m_Graph.Draw(&dc);
    // Each point stands for 2 samples: 10 counts every 45 pixels, from 2 / 2
    // past the first point's centre; 130 is the last that fits the plot.
    const int first = m_Graph.m_FirstPointX;
    const DrawItem* zero = dc.FindText(QStringLiteral("0"));
    ASSERT_NE(zero, nullptr);
    EXPECT_NEAR(CentreOf(*zero).x(), first + 1, 1);
    EXPECT_GT(zero->rect.top(), m_Graph.m_PlotBottom);
    const DrawItem* last = dc.FindText(QStringLiteral("130"));
    ASSERT_NE(last, nullptr);
    // 130 counts are 13 steps of 45 pixels, so the label stands 586 pixels past the first point's
    // centre. The next step would be at 631, beyond the 600 pixels of the plot. The tolerance of
    // one pixel allows for rounding when the text is centred.
    EXPECT_NEAR(CentreOf(*last).x(), first + 1 + 13 * 45, 1);
    EXPECT_EQ(dc.FindText(QStringLiteral("140")), nullptr);
    int ticks = 0;
    // A tick is recognised as a vertical line of two points that starts below the plot, which
    // keeps the curve and other lines inside the plot out of the count. From 0 to 130 in tens
    // makes 14.
    for (const DrawItem& line : dc.ItemsOf(DrawItem::Kind::Line))
        if (line.points.size() == 2 && line.points[0].x() == line.points[1].x()
            && line.points[0].y() > m_Graph.m_PlotBottom)
            ++ticks;
    EXPECT_EQ(ticks, 14);
}

TEST_F(HistogramPageTest, TablesListToleranceAndDistribution)
{
    m_Graph.m_Sigma = 0.8;
    // A fixed scale from 6 to 13.5, ten steps of 0.75, keeps both limits and both 3 sigma values
    // inside the plot. The rows are then far enough apart to stand at their true heights, which
    // the checks below compare exactly.
    m_Graph.m_AutoScale = false;
    m_Graph.m_Min = 6.0;
    m_Graph.m_Step = 0.75;
    SetSamples({9, 10, 10, 11});
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    const DrawItem* heading = dc.FindText(QStringLiteral("Specs"));
    const DrawItem* distrib = dc.FindText(QStringLiteral("Distrib"));
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(distrib, nullptr);
    // The columns keep to the window: right of the plot, the second one
    // ending inside the window.
    const int specsX = heading->Position().x(), distribX = distrib->Position().x();
    EXPECT_GT(specsX, m_Graph.m_PlotRight);
    // m_LabelX and m_Label2X are upper bounds here: a column may start further left than its
    // nominal place but not further right.
    EXPECT_LE(specsX, m_Graph.m_LabelX);
    EXPECT_LE(distribX, m_Graph.m_Label2X);
    EXPECT_LT(heading->rect.bottom(), m_Graph.m_PlotTop);
    EXPECT_EQ(heading->colour, 0u);

    struct Row { const char* label; const char* value; int x; int y; };
    // The distribution rows follow from the centre line and sigma: 10 + 3 x 0.8 = 12.4 and 10 -
    // 2.4 = 7.6. The blanks at the end of the sigma and mean labels are part of the drawn text and
    // must stay for the lookup to match.
    const Row rows[] = {
        {"Usl:", "13.000", specsX, Y(13)},
        {"Target:", "10.000", specsX, Y(10)},
        {"Lsl:", "7.000", specsX, Y(7)},
        {"+3 sigma: ", "12.400", distribX, Y(12.4)},
        {"Mean: ", "10.000", distribX, Y(10)},
        {"-3 sigma: ", "7.600", distribX, Y(7.6)},
    };
    const QList<DrawItem> texts = dc.Texts();
    for (const Row& r : rows) {
        const DrawItem* label = dc.FindText(QString::fromLatin1(r.label));
        ASSERT_NE(label, nullptr) << r.label;
        EXPECT_EQ(label->Position().x(), r.x) << r.label;
        // QRect::bottom() is the last row inside the rectangle, so the label ends just above the
        // row's height and the value begins on it.
        EXPECT_EQ(label->rect.bottom() + 1, r.y) << r.label;
        EXPECT_EQ(label->colour, 0xFF0000u);
        // The value stands under its label.
        const bool found = std::any_of(texts.begin(), texts.end(), [&](const DrawItem& t) {
            // The position has to be compared as well as the text, because "10.000" appears twice:
            // once as the target and once as the mean.
            return t.text == QString::fromLatin1(r.value) && t.Position() == QPoint(r.x, r.y);
        });
        EXPECT_TRUE(found) << r.value;
        // A label of the first column may not run into the second, and one of the second may not
        // run out of the window.
        EXPECT_LE(label->rect.right(), r.x == specsX ? distribX : 1024) << r.label;
    }
    // Both arrays run from top to bottom: USL, target, LSL and upper 3 sigma, mean, lower 3 sigma.
    // m_MeanLine below is in units of the characteristic, not in pixels.
    EXPECT_EQ(m_Graph.m_LabelRowY, (std::array<int, 3>{Y(13), Y(10), Y(7)}));
    EXPECT_EQ(m_Graph.m_DistRowY, (std::array<int, 3>{Y(12.4), Y(10), Y(7.6)}));
    EXPECT_EQ(m_Graph.m_MeanLine, 10.0);

    // Marker bars across the plot: tolerance orange, distribution red.
    const QImage image = DrawPage();
    const int x = m_Graph.m_PlotLeft + 2 + 6 + 4;
    EXPECT_EQ(PixelAt(image, x, Y(13)), kSpecBar);
    EXPECT_EQ(PixelAt(image, x, Y(7)), kSpecBar);
    // The bar has the same red as an outside point, but the samples run from 9 to 11, all within
    // the tolerance, so red at this height can come from the marker bar alone.
    EXPECT_EQ(PixelAt(image, x, Y(12.4)), 0x0000FFu);
    EXPECT_EQ(PixelAt(image, specsX - 10, Y(13)), kSpecBar);
}

// At the size of a new chart window and of one of three tiled across a
// 1280 x 1024 screen, both tables stay in the window, clear of the plot and
// of each other, and no marker bar runs through a label or a figure.
TEST_F(HistogramPageTest, TablesStayInSmallWindowsAndClearOfTheBars)
{
    m_Graph.m_Sigma = 0.8;
    SetSamples({9, 10, 10, 11, 10.5, 9.5});
    for (const QSize size : {QSize(405, 285), QSize(426, 870)}) {
        m_Window.resize(size);
        RecordingDC dc(size);
        m_Graph.Draw(&dc);
        // The recorded draw supplies the text rectangles and the image the pixels beneath them.
        // Both must be drawn at the same size, or the rectangles would be checked against another
        // layout.
        const QImage image = DrawPage(size);
        const DrawItem* heading = dc.FindText(QStringLiteral("Distrib"));
        ASSERT_NE(heading, nullptr);
        const int distribX = heading->Position().x();
        QStringList checked;
        for (const DrawItem& t : dc.Texts()) {
            // Leaves out the texts that start at or left of the plot's right edge, such as the
            // value axis, and those far above the plot. The 40 pixels of allowance keep the column
            // headings in, as they stand above the plot.
            if (t.Position().x() <= m_Graph.m_PlotRight || t.Position().y() < m_Graph.m_PlotTop - 40)
                continue;
            checked << t.text;
            EXPECT_LE(t.rect.right(), size.width() - 1) << t.text.toStdString() << " at " << size.width();
            if (t.Position().x() < distribX) {
                EXPECT_LT(t.rect.right(), distribX) << t.text.toStdString();
            }
            for (int y = t.rect.top(); y <= t.rect.bottom(); ++y)
                for (int x = t.rect.left(); x <= t.rect.right(); ++x) {
                    const COLORREF pixel = PixelAt(image, x, y);
                    // Looks at each pixel of the text's rectangle for either bar colour. An ASSERT
                    // ends the test at the first hit, where an EXPECT could report hundreds of
                    // pixels for a single struck label.
                    ASSERT_TRUE(pixel != kSpecBar && pixel != 0x0000FFu)
                        << t.text.toStdString() << " struck at " << x << "," << y << " in " << size.width();
                }
        }
        // Guards the filter above: if it skipped the tables, or if they were not drawn, the loop
        // would check nothing and still pass. 12.400 is again 10 + 3 x 0.8.
        for (const char* text : {"Specs", "Usl:", "13.000", "Lsl:", "+3 sigma: ", "-3 sigma: ", "12.400"})
            EXPECT_TRUE(checked.contains(QString::fromLatin1(text))) << text << " at " << size.width();
    }
}

TEST_F(HistogramPageTest, CloseRowsArePushedThreeTextHeightsApart)
{
    // The limits lie 0.2 apart and sigma 0.5 puts the distribution rows at 11.5, 10 and 8.5, so at
    // their true heights the texts of the tolerance table would overlap.
    m_Graph.m_USL = 10.1;
    m_Graph.m_LSL = 9.9;
    m_Graph.m_SpecKind = 0.2;
    m_Graph.m_Sigma = 0.5;
    SetSamples({8, 10, 10, 12});
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    const DrawItem* usl = dc.FindText(QStringLiteral("Usl:"));
    ASSERT_NE(usl, nullptr);
    const int th = usl->rect.height();
    const auto rows = m_Graph.m_LabelRowY;
    // A label takes one text height above its row and the value one below it, so three heights
    // between rows leave one height free.
    EXPECT_GE(rows[1] - rows[0], 3 * th);
    EXPECT_GE(rows[2] - rows[1], 3 * th);
    // Shows that the limits themselves are less than three text heights apart, so the distances
    // above can come only from the rows being moved.
    EXPECT_LT(Y(9.9) - Y(10.1), 3 * th);
    EXPECT_GE(m_Graph.m_DistRowY[1] - m_Graph.m_DistRowY[0], 3 * th);
    // The text must be drawn at the moved row. Correct numbers in m_LabelRowY would not help if
    // the label still stood at the height of 9.9.
    EXPECT_EQ(dc.FindText(QStringLiteral("Lsl:"))->rect.bottom() + 1, rows[2]);
    for (int y : rows) {
        // One text height from each edge is the least that keeps the label above the row and the
        // value below it inside the plot.
        EXPECT_GE(y, m_Graph.m_PlotTop + th);
        EXPECT_LE(y, m_Graph.m_PlotBottom - th);
    }
}

TEST_F(HistogramPageTest, RowsNearThePlotEdgeStayInside)
{
    // Ten steps of 0.6 from 7 make the scale run from 7 to 13, the two limits exactly. Automatic
    // scaling has to be off, or the range would be chosen from the data instead.
    m_Graph.m_AutoScale = false;
    m_Graph.m_Min = 7.0;
    m_Graph.m_Step = 0.6;
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    const int th = dc.FindText(QStringLiteral("Usl:"))->rect.height();
    // The LSL lies on the plot's bottom edge: two text heights above it.
    EXPECT_EQ(m_Graph.m_LabelRowY[2], m_Graph.m_PlotBottom - 2 * th);
}

struct OneSidedCase {
    const char* name;
    double specKind;
    double target;
    const char* usl;
    const char* targetText;
    const char* lsl;
};

void PrintTo(const OneSidedCase& c, std::ostream* os) { *os << c.name; }

class OneSided : public HistogramPageTest, public testing::WithParamInterface<OneSidedCase> {};

TEST_P(OneSided, MissingLimitsReadUnilateral)
{
    // The limits stay at 13 and 7 from the fixture in all cases. What the table shows for a
    // missing limit must therefore follow from m_SpecKind and not from the limit's own value.
    const OneSidedCase& c = GetParam();
    m_Graph.m_SpecKind = c.specKind;
    m_Graph.m_Target = c.target;
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    const QList<DrawItem> texts = dc.Texts();
    auto valueUnder = [&](const char* label) {
        // Finds a value by its place, directly beneath its label, because several rows can read
        // the same. If the label or the value is missing the result is an empty string, which
        // matches none of the expected texts.
        const DrawItem* l = dc.FindText(QString::fromLatin1(label));
        for (const DrawItem& t : texts)
            if (l && t.Position() == QPoint(l->Position().x(), l->rect.bottom() + 1))
                return t.text;
        return QString();
    };
    EXPECT_EQ(valueUnder("Usl:"), QString::fromLatin1(c.usl));
    EXPECT_EQ(valueUnder("Target:"), QString::fromLatin1(c.targetText));
    EXPECT_EQ(valueUnder("Lsl:"), QString::fromLatin1(c.lsl));
}

// A target of 0 reads "Unilat." beside a lower limit alone, but with both limits it is an ordinary
// value and is printed as 0.000.
INSTANTIATE_TEST_SUITE_P(Table, OneSided, testing::Values(
    OneSidedCase{"upper only", -2.0, 10.0, "13.000", "10.000", "Unilat."},
    OneSidedCase{"lower only", -1.0, 10.0, "Unilat.", "10.000", "7.000"},
    OneSidedCase{"lower only, no target", -1.0, 0.0, "Unilat.", "Unilat.", "7.000"},
    OneSidedCase{"both", 6.0, 0.0, "13.000", "0.000", "7.000"}));

TEST_F(HistogramPageTest, WithoutToleranceNoPointIsOutside)
{
    // With all limits at 0, each sample would lie above the USL if it were compared. m_SpecKind 0
    // must switch the comparison off.
    m_Graph.m_USL = m_Graph.m_LSL = m_Graph.m_Target = 0.0;
    m_Graph.m_SpecKind = 0.0;
    const QImage image = DrawPage();
    // Classes of step 2 from -2: the samples fall in those of 10, 12 and 14.
    for (double v : {10.0, 12.0, 14.0}) {
        const QRect row(QPoint(m_Graph.m_PlotLeft, Y(v) - 3), QPoint(m_Graph.m_PlotRight, Y(v) - 3));
        EXPECT_EQ(CountPixels(image, kOutside, row), 0) << v;
        EXPECT_EQ(PixelAt(image, PointLeft(0) + 1, Y(v) - 3), kInside) << v;
    }
}

TEST_F(HistogramPageTest, NormalCurvePeaksAtTheExpectedCount)
{
    // Only classes that hold samples enter the goodness of fit checked at the end. The empty
    // classes 8 and 12 expect 4 x 0.054 = 0.216 each and would add about 0.43 to the sum.
    m_Graph.m_Sigma = 1.0;
    SetSamples({9, 10, 10, 11});
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    // 4 samples x step 1 x 0.39894222 / sigma 1 = 1.596 points at the mean,
    // 9 pixels each.
    const QList<QPoint> curve = CurvePoints(dc);
    ASSERT_FALSE(curve.isEmpty());
    // 1.596 points of 9 pixels are 14.36 pixels, cut down to 14.
    EXPECT_EQ(MaxX(curve), m_Graph.m_FirstPointX + 14);
    // Rounding can put several neighbouring points in the same greatest column, and the search
    // takes the first of them. The list is known not to be empty here, so the iterator can be
    // dereferenced.
    const auto peak = std::find_if(curve.begin(), curve.end(), [&](QPoint p) { return p.x() == MaxX(curve); });
    EXPECT_EQ(peak->y(), Y(10));
    // The tails run down to the first point's centre.
    EXPECT_EQ(curve.front(), QPoint(m_Graph.m_FirstPointX, Y(5)));
    // Goodness of fit: (1.596 - 2)^2 / 1.596 + 2 (0.968 - 1)^2 / 0.968.
    EXPECT_NEAR(m_Owner.m_ChiSquared, 0.10453, 1e-4);
}

TEST_F(HistogramPageTest, SamplesOnEverySecondClassDoubleTheCurve)
{
    m_Graph.m_Sigma = 1.0;
    // The classes 9 and 11 stay empty, so the samples behave as if the step were 2. The peak
    // becomes 4 x 2 x 0.39894 = 3.19 points, or 28.7 pixels, cut down to 28.
    SetSamples({8, 10, 10, 12});
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    EXPECT_EQ(MaxX(CurvePoints(dc)), m_Graph.m_FirstPointX + 28);
}

TEST_F(HistogramPageTest, ZeroSigmaDrawsAFlatCurve)
{
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    const QList<QPoint> curve = CurvePoints(dc);
    // Without this check the loop below would pass on an empty list, that is, when no curve was
    // drawn.
    ASSERT_FALSE(curve.isEmpty());
    for (QPoint p : curve)
        EXPECT_EQ(p.x(), m_Graph.m_FirstPointX);
}

TEST_F(HistogramPageTest, CurveIsCutAtThePlotsRightEdge)
{
    // The peak would be 40 x 0.39894 / 0.05, about 319 points or 2,872 pixels at 9 each, several
    // times the width of the plot. The fixed scale keeps the class step at 1, on which this figure
    // depends.
    m_Graph.m_Sigma = 0.05;
    SetSamples(std::vector<double>(40, 10.0));
    m_Graph.m_AutoScale = false;
    m_Graph.m_Min = 5.0;
    m_Graph.m_Step = 1.0;
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    const QList<QPoint> curve = CurvePoints(dc);
    EXPECT_EQ(MaxX(curve), m_Graph.m_PlotRight);
}

TEST_F(HistogramPageTest, AllValuesEqualFillOneClass)
{
    SetSamples(std::vector<double>(6, 10.0));
    const QImage image = DrawPage();
    const QRect plot(QPoint(m_Graph.m_PlotLeft, m_Graph.m_PlotTop), QPoint(m_Graph.m_PlotRight, m_Graph.m_PlotBottom));
    const QRect classRow(QPoint(m_Graph.m_PlotLeft, Y(10) - 4), QPoint(m_Graph.m_PlotRight, Y(10) + 4));
    // Equal counts for the whole plot and for the one class, 4 rows either side of its centre,
    // mean that no green lies anywhere else.
    EXPECT_EQ(CountPixels(image, kInside, plot), CountPixels(image, kInside, classRow));
    EXPECT_EQ(CountPixels(image, kInside, QRect(QPoint(PointLeft(1), Y(10)), QPoint(m_Graph.m_PlotRight, Y(10)))),
              5 * 7);
    // The flat curve stands 0 against 6 observed: 36 / 0.5.
    EXPECT_NEAR(m_Owner.m_ChiSquared, 72.0, 1e-9);
}

// Nothing to count: the page says so in its frame and draws no tables,
// classes or scale.
TEST_F(HistogramPageTest, PageWithoutSamplesSaysSo)
{
    // The twelve values of the fixture are still in m_Values after this call, as no slot is
    // overwritten. The page has to go by the count of 0, and the check for green fills at the end
    // would show leftovers being drawn.
    SetSamples({});
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    const DrawItem* notice = dc.FindText(QStringLiteral("No subgroups to chart"));
    ASSERT_NE(notice, nullptr);
    const QRect plot(QPoint(m_Graph.m_PlotLeft, m_Graph.m_PlotTop), QPoint(m_Graph.m_PlotRight, m_Graph.m_PlotBottom));
    EXPECT_TRUE(plot.contains(notice->rect));
    EXPECT_NE(dc.FindText(QStringLiteral("Histogram")), nullptr);
    for (const char* absent : {"Mean: ", "Specs", "(each point = 1 sample)"})
        EXPECT_EQ(dc.FindText(QString::fromLatin1(absent)), nullptr) << absent;
    EXPECT_EQ(m_Owner.m_ChiSquared, 0.0);
    for (const DrawItem& f : dc.ItemsOf(DrawItem::Kind::Fill))
        EXPECT_NE(f.colour, kInside);
}

TEST_F(HistogramPageTest, OneScaleLineIsReported)
{
    // The answer is queued before the draw, because the message comes up inside Draw and needs its
    // reply there.
    m_Prompts.Answer(platform::IDOK);
    m_Graph.m_GridLines = 1;
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"FATAL ERROR. nh=1"});
    EXPECT_NE(dc.FindText(QStringLiteral("Histogram")), nullptr);
}

struct HotRectCase {
    const char* formula;
    const char* caption;
};

class HotRect : public HistogramPageTest, public testing::WithParamInterface<HotRectCase> {};

// The caption depends on the formula of the document. The same draw stores the clickable area in
// the owner, so the caption and the area are checked together.
TEST_P(HotRect, CaptionNamesTheModesAClickCycles)
{
    m_Doc.m_MathFormula = QString::fromLatin1(GetParam().formula);
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    const DrawItem* caption = dc.FindText(QString::fromLatin1(GetParam().caption));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Position(), QPoint(14, 3));
    EXPECT_EQ(caption->colour, 0u);
    // Two thirds of the 38-pixel title height.
    EXPECT_EQ(caption->font.height, 25);
    // The area starts two pixels left of the caption and one above it. Its last row is the
    // caption's last row: the text starts at 3, so with a height h both end at h + 2.
    EXPECT_EQ(m_Owner.m_HotRect,
              QRect(QPoint(12, 2), QPoint(caption->rect.width() + 16, caption->rect.height() + 2)));
    const QImage image = DrawPage();
    // The pixel just left of the caption is inside the clickable area and shows its grey ground.
    EXPECT_EQ(PixelAt(image, 13, 3), 0xC0C0C0u);
}

INSTANTIATE_TEST_SUITE_P(Table, HotRect, testing::Values(
    HotRectCase{"", "Histo / B-W"},
    HotRectCase{"a+1 #sw001", "Histo / Scatter"}));

TEST_F(HistogramPageTest, SmallWindowLeavesTheTablesOut)
{
    // The window and the recording surface get the same size. The title must survive in the small
    // layout even though the tables are dropped.
    m_Window.resize(400, 120);
    RecordingDC dc({400, 120});
    m_Graph.Draw(&dc);
    EXPECT_TRUE(m_Graph.m_Small);
    EXPECT_EQ(dc.FindText(QStringLiteral("Specs")), nullptr);
    EXPECT_EQ(dc.FindText(QStringLiteral("Usl:")), nullptr);
    EXPECT_NE(dc.FindText(QStringLiteral("Histogram")), nullptr);
}

TEST_F(HistogramPageTest, PrintedPageHasTablesInBlackAndPaleColours)
{
    RecordingDC page({2550, 3300}, true, 300);
    // Printing is switched by this member and has to be set before Draw. The labels then turn from
    // blue to black and the caption for the mouse disappears.
    m_Graph.m_Printing = 1;
    m_Graph.Draw(&page);
    const DrawItem* usl = page.FindText(QStringLiteral("Usl:"));
    ASSERT_NE(usl, nullptr);
    EXPECT_EQ(usl->colour, 0u);
    EXPECT_EQ(page.FindText(QStringLiteral("Histo / B-W")), nullptr);
    QList<COLORREF> fills;
    for (const DrawItem& f : page.ItemsOf(DrawItem::Kind::Fill))
        fills << f.colour;
    // The fixture has samples on both sides of the USL, so both pale colours must occur. The
    // strong green of the screen must not.
    EXPECT_TRUE(fills.contains(0x80FF80u));
    EXPECT_TRUE(fills.contains(0x8080FFu));
    EXPECT_FALSE(fills.contains(kInside));
}

// --- Quartile distribution ---

class QuartilePageTest : public HistogramPageTest {
protected:
    // Runs after the base constructor, so the mode, title and samples set here replace those of
    // the histogram.
    QuartilePageTest()
    {
        m_Owner.m_HistogramMode = 1;
        m_Graph.m_Text = QStringLiteral("Quartile Distribution by Sample Number");
        m_Doc.m_SgSize = 4;
        // Five subgroups; sample 1 runs 8 to 12, sample j is 2 (j - 1) lower.
        std::vector<double> v;
        // Values are stored subgroup by subgroup, so sample number j takes every fourth value from
        // index j - 1. Sample 2 thus runs from 6 to 10 and sample 4 from 2 to 6.
        for (double base : {8.0, 9.0, 10.0, 11.0, 12.0})
            for (int j = 0; j < 4; ++j)
                v.push_back(base - 2.0 * j);
        SetSamples(v);
    }

    // Centre of sample number j's column, and the unit of its boxes.
    int Centre(int j) const
    {
        // Numbers count from 1. The plot is split into equal columns and the result is the middle
        // of column j, with the same whole-pixel width for each.
        const int s = (m_Graph.m_PlotRight - m_Graph.m_PlotLeft) / m_Doc.m_SgSize;
        return m_Graph.m_FirstPointX + s / 2 + (j - 1) * s;
    }
    int Unit() const
    {
        const int pw = m_Graph.m_PlotRight - m_Graph.m_PlotLeft;
        // A twelfth of a column, but at most a twelfth of an eighth of the plot, so a few samples
        // do not get overly wide boxes. With 4 samples the second term decides.
        return std::min(pw / m_Doc.m_SgSize / 12, pw / 8 / 12);
    }
};

TEST_F(QuartilePageTest, EachSampleNumberHasItsBoxes)
{
    const QImage image = DrawPage();
    const int u = Unit();
    ASSERT_EQ(u, 6);
    for (int j = 1; j <= 4; ++j) {
        const int c = Centre(j);
        const double shift = -2.0 * (j - 1);
        // Median 10, quartiles 8.5 and 10.5, range 8 to 12 (less the shift).
        EXPECT_EQ(PixelAt(image, c, Y(10 + shift)), platform::kBlack) << j;
        EXPECT_EQ(PixelAt(image, c, Y(9 + shift)), kQuartileBox) << j;
        // The quartile box stands out on both sides of the range box.
        EXPECT_EQ(PixelAt(image, c - 3 * u + 2, Y(9 + shift)), kQuartileBox) << j;
        EXPECT_EQ(PixelAt(image, c + 3 * u - 2, Y(9 + shift)), kQuartileBox) << j;
        EXPECT_EQ(PixelAt(image, c, Y(11.5 + shift)), kRangeBox) << j;
        EXPECT_EQ(PixelAt(image, c - 2 * u - 2, Y(11.5 + shift)), kHistogramGrey) << j;
        EXPECT_EQ(PixelAt(image, c, Y(12 + shift) - 4), kHistogramGrey) << j;
    }
    // No histogram on this page, but its goodness of fit still goes to the chart.
    EXPECT_EQ(CountPixels(image, kInside), 0);
    // The goodness of fit is worked out in this mode too, although no curve or points are drawn.
    EXPECT_GT(m_Owner.m_ChiSquared, 0.0);
}

TEST_F(QuartilePageTest, ShowsTheValueAxisButNoTables)
{
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    EXPECT_EQ(dc.FindText(QStringLiteral("Specs")), nullptr);
    EXPECT_NE(dc.FindText(QStringLiteral("Quartile Distribution by Sample Number")), nullptr);
    const DrawItem* axis = dc.FindText(QString::asprintf("%.1f", m_Graph.m_Min));
    ASSERT_NE(axis, nullptr);
    EXPECT_LT(axis->rect.right(), m_Graph.m_PlotLeft);
}

TEST_F(QuartilePageTest, PickedSampleTakesAllValuesInItsOwnPlace)
{
    m_Doc.m_PickSample = 2;
    const QImage image = DrawPage();
    const int u = Unit();
    const QRect column1(QPoint(Centre(1) - 3 * u, m_Graph.m_PlotTop), QPoint(Centre(1) + 3 * u, m_Graph.m_PlotBottom));
    EXPECT_EQ(CountPixels(image, kQuartileBox, column1) + CountPixels(image, kRangeBox, column1), 0);
    // All 20 values run from 2 to 12.
    EXPECT_EQ(PixelAt(image, Centre(2), Y(11.5)), kRangeBox);
    EXPECT_EQ(PixelAt(image, Centre(2), Y(2.5)), kRangeBox);
    const QRect column3(QPoint(Centre(3) - 3 * u, m_Graph.m_PlotTop), QPoint(Centre(3) + 3 * u, m_Graph.m_PlotBottom));
    EXPECT_EQ(CountPixels(image, kQuartileBox, column3), 0);
}

TEST_F(QuartilePageTest, MoreThan8000ValuesAreReported)
{
    m_Prompts.Answer(platform::IDOK);
    m_Doc.m_PickSample = 1;
    // Raises just the count, one above the limit, and does not fill in that many values: the
    // message is expected on the count alone.
    m_Graph.m_Shown = 8001;
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Cannot process more than 8,000 subgroups here."});
}

TEST_F(QuartilePageTest, PrintedBordersGrowWithThePointSize)
{
    m_Graph.m_Printing = 1;
    m_Graph.m_PrintBorders = 1;
    RecordingDC page({2550, 3300}, true, 300);
    m_Graph.Draw(&page);
    // Paper 2550 wide: points of half-size 18, borders of 5 units.
    ASSERT_EQ(m_Graph.m_PointSize, 18);
    const int c = Centre(1);
    const int u = Unit();
    bool inset = false;
    for (const DrawItem& f : page.ItemsOf(DrawItem::Kind::Fill))
        inset |= f.colour == 0xFFC0C0 && f.rect.left() == c - 3 * u + 5;
    EXPECT_TRUE(inset);
}

// --- Scatter plot ---

class ScatterPlotTest : public HistogramPageTest {
protected:
    // The mate's values are paired with the samples by index, giving (10, 20) twice, (6, 18) and
    // (14, 22). All lie on the line y = 15 + x / 2, so the correlation is exactly 1, and the
    // doubled pair provides the case of coinciding points.
    ScatterPlotTest()
    {
        m_Owner.m_HistogramMode = 2;
        m_Graph.m_Text = QStringLiteral("Scatter Plot");
        m_Graph.m_Text2 = QStringLiteral("Vertical Axis: Width    /   Horizontal Axis: Length");
        m_Owner.m_MateFound = true;
        m_Owner.m_MateUSL = 23.0;
        m_Owner.m_MateTarget = 20.0;
        m_Owner.m_MateLSL = 17.0;
        m_Owner.m_MateTolerance = 6.0;
        SetSamples({10, 10, 6, 14});
        m_Owner.m_MateValues = {20, 20, 18, 22};
        m_Owner.m_MateSampleCount = 4;
    }
};

TEST_F(ScatterPlotTest, PairsArePlacedByBothScales)
{
    // Each axis spans data and limits together, plus a twentieth at both ends. Across, the data 6
    // to 14 are wider than the limits, giving 5.6 to 14.4. Upwards, the limits 17 to 23 are wider,
    // giving 16.7 to 23.3. For 10 the column is 204 + 4.4 x 615 / 8.8 = 511.5, cut down to 511.
    const QImage image = DrawPage();
    // Across 5.6 .. 14.4 over 615 pixels from 204; up 16.7 .. 23.3 over 491 from 537.
    ASSERT_EQ(m_Graph.m_PlotLeft, 204);
    ASSERT_EQ(m_Graph.m_PlotRight, 819);
    ASSERT_EQ(m_Graph.m_FirstPointX, 204);
    struct Pair { int x, y; COLORREF colour; };
    // The mate's values 18 and 22 are both within 17 to 23. The two outer pairs count as outside
    // because 6 and 14 miss this characteristic's own limits of 7 and 13.
    const Pair pairs[] = {{511, 292, kMateWithin}, {231, 441, kMateOutside}, {791, 143, kMateOutside}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(PixelAt(image, p.x + 3, p.y + 3), p.colour) << p.x;
        EXPECT_EQ(PixelAt(image, p.x - 3, p.y - 3), p.colour) << p.x;
    }
    // The point's half-size is 4 x 4 / 3 = 5: its border, then the plot.
    EXPECT_EQ(PixelAt(image, 511 - 5, 292 - 3), platform::kBlack);
    EXPECT_EQ(PixelAt(image, 511 - 7, 292 - 3), kHistogramGrey);
    // This characteristic's limits stand upright, the mate's lie across.
    EXPECT_EQ(PixelAt(image, 204 + int(1.4 * 615 / 8.8), 200), kSpecBar);
    EXPECT_EQ(PixelAt(image, 400, 537 - int(6.3 * 491 / 6.6)), kSpecBar);
    EXPECT_EQ(m_Graph.m_Correlation, 1.0);
    EXPECT_EQ(m_Graph.m_RSquared, 1.0);
}

TEST_F(ScatterPlotTest, LabelsTitleAndCoincidingPairs)
{
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    const DrawItem* title = dc.FindText(QStringLiteral("Scatter Plot"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->rect.bottom() + 1, m_Graph.m_PlotTop - 1);
    const DrawItem* count = dc.FindText(QStringLiteral("2"));
    ASSERT_NE(count, nullptr);
    // The figure 2 counts the two pairs that share one point. It stands 2 pixels to the right of
    // the point, whose half-size is 5.
    EXPECT_EQ(count->Position().x(), 511 + 5 + 2);
    // max(7, min(1024 / 35, 768 / 35)) = 21.
    EXPECT_EQ(count->font.height, 21);
    // The mate's limits lie across the plot, so their names stand at its right edge, each with a
    // leading blank that belongs to the text. This characteristic's limits are upright and have
    // their values below the plot.
    for (const char* name : {" USL", " Target", " LSL"}) {
        const DrawItem* label = dc.FindText(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->Position().x(), m_Graph.m_PlotRight + 2);
    }
    for (const char* value : {"13.000", "10.000", "7.000"}) {
        const DrawItem* label = dc.FindText(QString::fromLatin1(value));
        ASSERT_NE(label, nullptr) << value;
        EXPECT_GT(label->rect.top(), m_Graph.m_PlotBottom);
    }
    EXPECT_NE(dc.FindText(m_Graph.m_Text2), nullptr);
    // The least-squares line runs through the pairs (231, 441) and (791, 143)
    // from the plot's left edge.
    const auto lines = dc.ItemsOf(DrawItem::Kind::Line);
    // The fitted line is told from the other lines by its black colour, the curve width and its
    // two points. The end check must come before the iterator is used.
    const auto fit = std::find_if(lines.begin(), lines.end(), [&](const DrawItem& l) {
        return l.colour == 0 && l.width == m_Graph.m_CurveWidth && l.points.size() == 2;
    });
    ASSERT_NE(fit, lines.end());
    for (QPoint p : fit->points)
        EXPECT_NEAR(p.y(), 441 + (p.x() - 231) * (143.0 - 441) / (791 - 231), 1.5) << p.x();
    EXPECT_EQ(fit->points[0].x(), m_Graph.m_PlotLeft);
    // No value axis, no tables and no correlation text on the screen.
    EXPECT_EQ(dc.FindText(QStringLiteral("Specs")), nullptr);
    for (const DrawItem& t : dc.Texts())
        EXPECT_FALSE(t.text.startsWith(QStringLiteral("Correlation"))) << t.text.toStdString();
}

// A tolerance with an upper limit only holds a stand-in far below for its
// lower one; neither axis reaches for it, so the pairs spread over the plot.
TEST_F(ScatterPlotTest, UpperLimitsOnlyKeepTheAxesToTheData)
{
    // Both tolerances are marked as having no lower limit. If either axis took in the
    // -1,000,000,000, all pairs would fall together on a pixel or so.
    m_Graph.m_SpecKind = graph::kNoLowerSpec;
    m_Graph.m_LSL = -1000000000.0;
    m_Owner.m_MateTolerance = graph::kNoLowerSpec;
    m_Owner.m_MateLSL = -1000000000.0;
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    QRect spread;
    for (const DrawItem& f : dc.ItemsOf(DrawItem::Kind::Fill))
        if (f.colour == kMateWithin || f.colour == kMateOutside)
            spread |= QRect(f.rect.center(), QSize(1, 1));
    // The rectangle starts out null, and uniting a null QRect with another yields the other, so it
    // grows from the first point on. If no pair was drawn it keeps a width of 0 and the check
    // fails.
    EXPECT_GT(spread.width(), (m_Graph.m_PlotRight - m_Graph.m_PlotLeft) / 3);
    EXPECT_GT(spread.height(), (m_Graph.m_PlotBottom - m_Graph.m_PlotTop) / 3);
}

TEST_F(ScatterPlotTest, DifferentCountsWarnInTheTitle)
{
    // Four samples now stand against a mate count of five. The title is replaced as a whole, so
    // the plain one must not be found beside it.
    m_Owner.m_MateSampleCount = 5;
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    EXPECT_NE(dc.FindText(QStringLiteral("Scatter Plot - Warning: # of Samples Differ")), nullptr);
    EXPECT_EQ(dc.FindText(QStringLiteral("Scatter Plot")), nullptr);
}

TEST_F(ScatterPlotTest, MissingMateIsReportedAndNothingIsPlotted)
{
    m_Prompts.Answer(platform::IDOK);
    m_Owner.m_MateFound = false;
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"The Scatter-Mate was not found."});
    QStringList texts;
    for (const DrawItem& t : dc.Texts())
        texts << t.text;
    // Only the mode caption stays, to click back to the histogram.
    EXPECT_EQ(texts, QStringList{QStringLiteral("Histo / B-W")});
}

TEST_F(ScatterPlotTest, PrintedPlotGivesTheCorrelation)
{
    // With the second mate value at 21 the pairs no longer lie on one line, so r and its square
    // differ and both can be told apart in the text: 16 / 16.733 = 0.9562 and 256 / 280 = 0.9143.
    m_Owner.m_MateValues = {20, 21, 18, 22};
    m_Graph.m_Printing = 1;
    RecordingDC page({2550, 3300}, true, 300);
    m_Graph.Draw(&page);
    // x 10 10 6 14, y 20 21 18 22: Sxy 16, Sxx 32, Syy 8.75.
    EXPECT_NEAR(m_Graph.m_Correlation, 16.0 / std::sqrt(32.0 * 8.75), 1e-12);
    EXPECT_NE(page.FindText(QStringLiteral("Correlation Coefficient (r):  0.9562  R-Squared:  0.9143")), nullptr);
}

// Draws the three modes from one set of data and saves them as pictures to be looked at. The test
// itself fails only if an image cannot be written.
TEST_F(HistogramPageTest, RenderedPagesForInspection)
{
    m_Graph.m_Sigma = 1.0;
    m_Doc.m_SgSize = 3;
    std::vector<double> v;
    for (int i = 0; i < 60; ++i)
        v.push_back(10.0 + std::round(std::sin(i * 1.7) * 2.0 + std::cos(i * 0.9)) * 0.5);
    // The generated values stay within 1.5 of 10 in steps of 0.5, so this one, above the USL of
    // 13, supplies the outside point.
    v.push_back(13.6);
    SetSamples(v);
    m_Owner.m_MateFound = true;
    m_Owner.m_MateUSL = 23.0;
    m_Owner.m_MateTarget = 20.0;
    m_Owner.m_MateLSL = 17.0;
    m_Owner.m_MateTolerance = 6.0;
    // Derives a mate value from each sample, 10 higher and shifted by at most 1, so the scatter
    // plot shows a clear but imperfect trend.
    for (double x : v)
        m_Owner.m_MateValues.push_back(10.0 + x + std::round(std::cos(x * 7.0) * 2.0) * 0.5);
    m_Graph.m_Text2 = QStringLiteral("Vertical Axis: Width    /   Horizontal Axis: Length");
    for (int mode : {0, 1, 2}) {
        m_Owner.m_HistogramMode = mode;
        const QImage image = DrawPage();
        ASSERT_TRUE(image.save(QDir(QUORIN_BINARY_DIR).filePath(QString::asprintf("histogram_page_%d.png", mode))));
    }
}

} // namespace
