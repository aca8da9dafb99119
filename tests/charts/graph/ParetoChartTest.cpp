// The Pareto chart of an attribute characteristic: bars largest first with
// their category names, counts and shares, on the screen and on paper.
#include "tests/charts/graph/GraphFixture.h"
#include "tests/support/PixelTesting.h"

#include "charts/DrawingRoutines.h"

#include <QDir>
#include <cmath>

namespace {

using platform::COLORREF;
using platform::DrawItem;
using platform::RecordingDC;
using testing_support::PixelAt;

// Bars() finds the bars among the recorded fills by this colour alone, so any other part of the
// chart filled with it would be counted as a bar.
constexpr COLORREF kBar = 0xFF8080;

struct Category {
    const char* name;
    double count;
};

// Feeds one Graph with categories and draws it into a recording device. The plot edges are set by
// the draw itself, so RowY(), Unit() and Bars() mean something only after Record() or another
// DrawPareto() call.
class ParetoChart : public GraphTest {
protected:
    // The default counts add up to 10, which makes the shares round figures: 60, 30 and 10
    // percent.
    ParetoChart()
    {
        m_Doc.m_AttributeFlag = 1;
        m_Doc.m_FmtSamps = QStringLiteral("%.0f");
        m_Owner.m_ChartType = QStringLiteral("P");
        m_Graph.m_Part = graph::kParetoChart;
        m_Graph.m_Text = QStringLiteral("Pareto Chart");
        SetCategories({{"Scratch", 6}, {"Dent", 3}, {"Burr", 1}});
    }

    // The categories as the chart hands them over: sorted, counted, totalled.
    void SetCategories(const std::vector<Category>& categories)
    {
        // Slot 0 holds the number of categories, and the categories themselves start at slot 1 in
        // both arrays. Nothing here sorts, so callers list the largest first. Slots past the new
        // count keep their former contents: after a one-category call "Dent" and "Burr" still
        // stand in slots 2 and 3, and only this count keeps them off the chart.
        m_Graph.m_Values[0] = double(categories.size());
        double total = 0.0;
        for (std::size_t i = 0; i < categories.size(); ++i) {
            m_Graph.m_Values[i + 1] = categories[i].count;
            m_Graph.m_Labels[i + 1] = QString::fromLatin1(categories[i].name);
            total += categories[i].count;
        }
        // The shares are taken of this total: 6 of 10 gives 60.0%.
        m_Graph.m_TotalNc = total;
    }
    RecordingDC& Record()
    {
        // Without this, a second draw in one test would add its bars and texts to those of the
        // first.
        m_Dc.Clear();
        m_Graph.DrawPareto(&m_Dc);
        return m_Dc;
    }
    // The plot height is split into rows + 1 steps, so the first and last rows each stand a step
    // inside the plot. A plot from 46 to 514 with 15 rows has a step of 468 / 16 = 29, which puts
    // row 1 at 75 and row 15 at 481.
    int RowY(int i, int rows = 10) const { return m_Graph.m_PlotTop + i * ((m_Graph.m_PlotBottom - m_Graph.m_PlotTop) / (rows + 1)); }
    // Half the thickness of a bar, and also the measure of its length. For a height of 468 and 15
    // rows it is 468 / 45 = 10: a bar 20 thick on a step of 29, which leaves a gap between
    // neighbours.
    int Unit(int rows = 10) const { return (m_Graph.m_PlotBottom - m_Graph.m_PlotTop) / (3 * rows); }
    // The bars: fills of the bar colour, top to bottom.
    QList<QRect> Bars() const
    {
        QList<QRect> bars;
        for (const DrawItem& f : m_Dc.ItemsOf(DrawItem::Kind::Fill))
            if (f.colour == kBar)
                bars << f.rect;
        return bars;
    }

    // The layout follows the size of m_Window, not of this device: tests of other window sizes
    // resize m_Window and leave this one as it is.
    RecordingDC m_Dc{QSize(1024, 768)};
};

TEST_F(ParetoChart, BarsLargestFirstWithNamesCountsAndShares)
{
    Record();
    // Plot from 0.15 to 0.8 of the width, 0.54 to 0.76 of the height.
    EXPECT_EQ(m_Graph.m_PlotLeft, 153);
    // Fractions of the window are cut, not rounded: 0.54 x 768 = 414.7 gives 414, and 0.15 x 1024
    // = 153.6 gives 153.
    EXPECT_EQ(m_Graph.m_PlotTop, 414);
    const char* labels[] = {"Scratch: ", "Dent: ", "Burr: "};
    const char* values[] = {"6 (60.0%)", "3 (30.0%)", "1 (10.0%)"};
    const QList<QRect> bars = Bars();
    ASSERT_EQ(bars.size(), 3);
    const int unit = Unit();
    for (int i = 0; i < 3; ++i) {
        const int y = RowY(i + 1);
        const DrawItem* label = m_Dc.FindText(QString::fromLatin1(labels[i]));
        ASSERT_NE(label, nullptr) << labels[i];
        // QRect::right() is the last column inside the rectangle, so the + 1 gives the edge just
        // past it. The label ends 2 pixels left of the plot.
        EXPECT_EQ(label->rect.right() + 1, m_Graph.m_PlotLeft - 2);
        EXPECT_NEAR(label->rect.center().y(), y, 1);
        EXPECT_EQ(label->colour, 0xFF0000u);
        // Inside the bar's 1-pixel border.
        EXPECT_EQ(bars[i].left() - 1, m_Graph.m_PlotLeft + 1);
        EXPECT_EQ(bars[i].top() - 1, y - unit);
        EXPECT_EQ(bars[i].bottom() + 1, y + unit);
        const DrawItem* value = m_Dc.FindText(QString::fromLatin1(values[i]));
        ASSERT_NE(value, nullptr) << values[i];
        // The gap between bar and count grows with the unit: half of it, rounded down, plus 3
        // pixels.
        EXPECT_EQ(value->rect.left(), bars[i].right() + unit / 2 + 3);
        EXPECT_NEAR(value->rect.center().y(), y, 1);
    }
    // Two units a count: 6, 3 and 1 counts long.
    EXPECT_EQ(bars[0].width() + 1, 12 * unit);
    EXPECT_EQ(bars[1].width() + 1, 6 * unit);
    EXPECT_EQ(bars[2].width() + 1, 2 * unit);
}

TEST_F(ParetoChart, TitleIsCentredOverTheFrame)
{
    Record();
    const DrawItem* title = m_Dc.FindText(QStringLiteral("Pareto Chart (Top 10)"));
    ASSERT_NE(title, nullptr);
    // One pixel of tolerance, as both centres are halves of whole numbers and may round
    // differently.
    EXPECT_NEAR(title->rect.center().x(), (m_Graph.m_PlotLeft + m_Graph.m_PlotRight) / 2, 1);
    EXPECT_EQ(title->rect.bottom() + 1, m_Graph.m_PlotTop - 1);
    EXPECT_EQ(title->font.height, 768 / 20);
}

// 5 of 5 is the whole total and prints as "100%", while a smaller share keeps one decimal, as in
// "60.0%".
TEST_F(ParetoChart, CategoryThatIsTheWholeTotalShowsAHundredWithoutADecimal)
{
    SetCategories({{"Porosity", 5}});
    Record();
    EXPECT_NE(m_Dc.FindText(QStringLiteral("5 (100%)")), nullptr);
}

// A zero count loses its value text along with its bar: a "0 (0.0%)" would make a fifth text.
TEST_F(ParetoChart, CategoryWithoutCountGetsItsLabelButNoBar)
{
    SetCategories({{"Scratch", 4}, {"Dent", 0}});
    Record();
    EXPECT_NE(m_Dc.FindText(QStringLiteral("Dent: ")), nullptr);
    EXPECT_EQ(Bars().size(), 1);
    EXPECT_EQ(m_Dc.Texts().size(), 4); // title, two labels, one value
}

// An empty format falls back to six decimals for the count, while the share keeps its single one.
TEST_F(ParetoChart, WithoutValueFormatCountsTakeSixDecimals)
{
    m_Doc.m_FmtSamps.clear();
    Record();
    EXPECT_NE(m_Dc.FindText(QStringLiteral("6.000000 (60.0%)")), nullptr);
}

TEST_F(ParetoChart, OnlyTheTopTenAreDrawn)
{
    std::vector<Category> many;
    static const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
    for (int i = 0; i < 12; ++i)
        many.push_back({names[i], double(12 - i)});
    SetCategories(many);
    Record();
    EXPECT_EQ(Bars().size(), 10);
    EXPECT_NE(m_Dc.FindText(QStringLiteral("J: ")), nullptr);
    EXPECT_EQ(m_Dc.FindText(QStringLiteral("K: ")), nullptr);
    // The total covers the categories that are not drawn too. The counts 12 down to 1 add up to
    // 78, and 12 / 78 is 15.4%; the ten drawn ones alone add up to 75 and would give 16.0%.
    EXPECT_NE(m_Dc.FindText(QStringLiteral("12 (15.4%)")), nullptr);
}

struct RowsCase {
    const char* options;
    int rows;
    bool scrollBarHidden;
};

class ParetoRows : public ParetoChart, public testing::WithParamInterface<RowsCase> {};

TEST_P(ParetoRows, FollowTheParetoOption)
{
    const RowsCase& c = GetParam();
    m_App.m_SpecialOptions = QString::fromLatin1(c.options);
    // Shown first, so that a hidden scroll bar is the work of the draw and a visible one was left
    // alone by it.
    m_ScrollBar->show();
    std::vector<Category> many;
    // Twenty categories are more than any case has rows, so the option sets the number of bars and
    // not the data.
    for (int i = 0; i < 20; ++i)
        many.push_back({"Cat", double(20 - i)});
    SetCategories(many);
    Record();
    EXPECT_NE(m_Dc.FindText(QStringLiteral("Pareto Chart (Top %1)").arg(c.rows)), nullptr);
    const QList<QRect> bars = Bars();
    // Stops the test here on a wrong count, since last() needs a list that is not empty.
    ASSERT_EQ(bars.size(), c.rows);
    EXPECT_EQ(bars.last().center().y(), RowY(c.rows, c.rows));
    EXPECT_EQ(m_ScrollBar->isHidden(), c.scrollBarHidden);
}

// Ten rows are the least: asking for 8 still gives 10. At 15 the chart needs more room and the
// scroll bar goes.
INSTANTIATE_TEST_SUITE_P(Table, ParetoRows, testing::Values(
    RowsCase{"", 10, false},
    RowsCase{"PARETO=008", 10, false},
    RowsCase{"PARETO=015", 15, true}));

// Only the three default categories are present, so the option alone moves the plot, here to 46
// through 514, however few bars there are.
TEST_F(ParetoChart, TallParetoTakesTheUpperChartsPlace)
{
    m_App.m_SpecialOptions = QStringLiteral("PARETO=015");
    Record();
    EXPECT_EQ(m_Graph.m_PlotTop, int(0.06 * 768));
    EXPECT_EQ(m_Graph.m_PlotBottom, int(0.67 * 768));
}

// At two units a count, 5000 would need 10000 units. The scale must shrink until the longest bar
// and its text end within the plot, with the 2 to 1 ratio of the bars kept.
TEST_F(ParetoChart, LargeCountsShrinkToFitTheirText)
{
    SetCategories({{"Scratch", 5000}, {"Dent", 2500}});
    Record();
    const DrawItem* value = m_Dc.FindText(QStringLiteral("5000 (66.7%)"));
    ASSERT_NE(value, nullptr);
    EXPECT_LE(value->rect.right(), m_Graph.m_PlotRight);
    const QList<QRect> bars = Bars();
    ASSERT_EQ(bars.size(), 2);
    EXPECT_NEAR(double(bars[0].width() + 1) / (bars[1].width() + 1), 2.0, 0.01);
}

TEST_F(ParetoChart, ScreenFrameIsGreyWithAShadow)
{
    platform::ImageDC window({1024, 768});
    m_Graph.DrawPareto(&window);
    const QImage image = window.Snapshot();
    // The frame reaches this far below the plot, and the shadow is looked for just beyond it.
    const int depth = m_Graph.m_PointSize + 1;
    const int bottom = m_Graph.m_PlotBottom + depth - 1;
    EXPECT_EQ(PixelAt(image, m_Graph.m_PlotRight - 5, m_Graph.m_PlotTop + 3), 0xC0C0C0u);
    EXPECT_EQ(PixelAt(image, m_Graph.m_PlotLeft, m_Graph.m_PlotTop + 3), platform::kBlack);
    EXPECT_EQ(PixelAt(image, m_Graph.m_PlotRight + 2, bottom), 0x808080u);
    EXPECT_EQ(PixelAt(image, m_Graph.m_PlotRight - 5, bottom + 2), 0x808080u);
    // The first bar with its shadow.
    const int y = RowY(1);
    EXPECT_EQ(PixelAt(image, m_Graph.m_PlotLeft + 10, y), kBar);
    // Six counts make the first bar 12 units long, so 2 pixels past its end, level with its lower
    // edge, lies its shadow.
    EXPECT_EQ(PixelAt(image, m_Graph.m_PlotLeft + 12 * Unit() + 2, y + Unit()), 0x808080u);
}

struct PrintedCase {
    int backgroundCode;
    bool gradedBorders;
    COLORREF fill;
    int border;
};

class PrintedPareto : public ParetoChart, public testing::WithParamInterface<PrintedCase> {};

TEST_P(PrintedPareto, FrameFillAndBorderFollowTheSettings)
{
    const PrintedCase& c = GetParam();
    m_App.m_BackgroundColor = c.backgroundCode;
    m_Graph.m_Printing = true;
    m_Graph.m_PrintBorders = c.gradedBorders;
    RecordingDC page({2550, 3300}, true, 300);
    m_Graph.DrawPareto(&page);
    ASSERT_EQ(m_Graph.m_PointSize, 18);
    // The frame: a black fill, then the fill colour inside the border.
    const QList<DrawItem> fills = page.ItemsOf(DrawItem::Kind::Fill);
    // The frame is known by its top left corner, which is that of the plot. The first fill there
    // has to be the black one.
    auto frame = std::find_if(fills.begin(), fills.end(), [&](const DrawItem& f) {
        return f.rect.left() == m_Graph.m_PlotLeft && f.rect.top() == m_Graph.m_PlotTop;
    });
    ASSERT_NE(frame, fills.end());
    EXPECT_EQ(frame->colour, platform::kBlack);
    EXPECT_EQ(frame->rect.bottom(), m_Graph.m_PlotBottom + 12 - 1);
    // Takes the very next fill as the inside, so the order of the two matters: black first, then
    // the colour, leaving a black rim as wide as the border.
    const DrawItem& inside = *std::next(frame);
    EXPECT_EQ(inside.colour, c.fill);
    EXPECT_EQ(inside.rect.left() - m_Graph.m_PlotLeft, c.border);
    for (const DrawItem& t : page.Texts())
        EXPECT_EQ(t.colour, 0u) << t.text.toStdString();
    // Printed heights: min(2550 / 700, 3300 / 900) x 18 and x 12.
    EXPECT_EQ(page.FindText(QStringLiteral("Pareto Chart (Top 10)"))->font.height, 65);
    // The width governs, as 2550 / 700 = 3.643 is less than 3300 / 900 = 3.667. 3.643 x 12 = 43.7
    // is cut to 43, and x 18 = 65.6 to 65; whole-number quotients would give 36 and 54.
    EXPECT_EQ(page.FindText(QStringLiteral("Scratch: "))->font.height, 43);
}

// The last case differs from the third only in the graded borders, which widen the rim from 3 to 5
// pixels.
INSTANTIATE_TEST_SUITE_P(Table, PrintedPareto, testing::Values(
    PrintedCase{0, false, 0xC0C0C0, 3},
    PrintedCase{1, false, 0xE0E0E0, 3},
    PrintedCase{2, false, 0xFFFFFF, 3},
    PrintedCase{7, false, 0x0000FF, 3},
    PrintedCase{2, true, 0xFFFFFF, 5}));

TEST_F(ParetoChart, NoCategoriesDrawsFrameAndTitleOnly)
{
    // The names of the default categories are still in slots 1 to 3, so a count taken wrongly
    // would draw them. NaN needs its own case because every ordered comparison with it is false.
    for (double held : {0.0, -3.0, std::nan("")}) {
        SetCategories({});
        m_Graph.m_Values[0] = held;
        Record();
        EXPECT_EQ(m_Dc.Texts().size(), 1) << held;
        EXPECT_TRUE(Bars().isEmpty()) << held;
    }
}

TEST_F(ParetoChart, CategoryCountBeyondTheLabelsStopsAtTheLast)
{
    // Slot 0 is not used for a category, so kMaxLabels - 1 of them fill the label array to its
    // last slot.
    SetCategories(std::vector<Category>(Graph::kMaxLabels - 1, Category{"Cat", 1}));
    // Claims far more categories than there are labels. With the row limit raised as well, the end
    // of the array is what has to stop the drawing.
    m_Graph.m_Values[0] = 100000.0;
    m_App.m_SpecialOptions = QStringLiteral("PARETO=999");
    // A window tall enough for every row the labels hold.
    m_Window.resize(1024, 20000);
    Record();
    int labels = 0;
    for (const DrawItem& t : m_Dc.Texts())
        labels += t.text == QStringLiteral("Cat: ");
    EXPECT_EQ(labels, Graph::kMaxLabels - 1);
}

TEST_F(ParetoChart, RendersAnAttributeChartWithItsPareto)
{
    std::vector<double> p;
    // The values cycle through five steps from 0.05 to 0.07, well inside the limits of 0.02 and
    // 0.1.
    for (int i = 0; i < 40; ++i)
        p.push_back(0.05 + 0.02 * ((i * 7) % 5) / 4.0);
    SetValues(p);
    m_Graph.m_Part = graph::kUpperChart;
    m_Graph.m_UCL = 0.1;
    m_Graph.m_CL = 0.06;
    m_Graph.m_LCL = 0.02;
    m_Graph.m_MeanLine = 0.06;
    m_Owner.m_SgUCL.assign(40, 0.1);
    m_Owner.m_SgLCL.assign(40, 0.02);
    m_Graph.m_Text = QStringLiteral("P Chart (% non-conforming)");
    platform::ImageDC window({1024, 768});
    m_Graph.Draw(&window);
    CopyPlots(window);
    SetCategories({{"Scratch", 14}, {"Dent", 9}, {"Burr", 6}, {"Porosity", 3}, {"Wrong colour", 1}});
    // The same Graph draws both charts into one window, so its part and title are switched between
    // the two draws.
    m_Graph.m_Part = graph::kParetoChart;
    m_Graph.m_Text = QStringLiteral("Pareto Chart");
    m_Graph.DrawPareto(&window);
    const QImage image = window.Snapshot();
    ASSERT_TRUE(image.save(QDir(QUORIN_BINARY_DIR).filePath("pareto_chart.png")));
    EXPECT_EQ(PixelAt(image, m_Graph.m_PlotLeft + 10, RowY(1)), kBar);
    EXPECT_EQ(PixelAt(image, m_Graph.m_PlotLeft + 10, RowY(5)), kBar);
    // Five categories fill rows 1 to 5; the sixth row shows the bare grey of the frame. The probe
    // at row 5 also checks that a single count gives a bar at least 10 pixels long.
    EXPECT_EQ(PixelAt(image, m_Graph.m_PlotLeft + 10, RowY(6)), 0xC0C0C0u);
}

// Six windows tiled in an 800 x 600 main window: short names move the plot
// right until they fit; a name longer than a third of the window ends in
// "..." before its colon. Every text stays inside the window.
TEST_F(ParetoChart, LabelsOfASmallWindowStandWholeOrEndInDots)
{
    const QRect window(0, 0, 192, 250);
    m_Window.resize(window.size());
    const struct {
        std::vector<Category> categories;
        QStringList labels; // "" for an elided one
    } cases[] = {
        {{{"Scratch", 3}, {"Porosity", 2}, {"Dent", 1}}, {"Scratch: ", "Porosity: ", "Dent: "}},
        {{{"Contamination from handling", 2}, {"Dent", 1}}, {"", "Dent: "}},
    };
    for (const auto& c : cases) {
        SetCategories(c.categories);
        Record();
        QStringList labels;
        for (const DrawItem& t : m_Dc.Texts()) {
            EXPECT_TRUE(window.contains(t.rect)) << t.text.toStdString();
            EXPECT_GE(t.font.height, 7) << t.text.toStdString();
            // Labels are told from the title and the counts by their right edge, 2 pixels left of
            // the plot.
            if (t.rect.right() + 1 == m_Graph.m_PlotLeft - 2)
                labels << t.text;
        }
        ASSERT_EQ(labels.size(), c.labels.size());
        int widest = 0;
        for (int i = 0; i < int(labels.size()); ++i) {
            if (c.labels[i].isEmpty()) {
                // A head of the name, the dots, the colon.
                EXPECT_TRUE(labels[i].endsWith("...: ")) << labels[i].toStdString();
                // Chopping 5 characters removes the three dots, the colon and the blank, and what
                // is left must be the start of the name.
                EXPECT_TRUE(QString::fromLatin1(c.categories[i].name).startsWith(labels[i].chopped(5)));
                // The plot moves right no further than a third of the window: 192 / 3 = 64.
                EXPECT_EQ(m_Graph.m_PlotLeft, window.width() / 3);
            } else {
                EXPECT_EQ(labels[i], c.labels[i]);
                widest = std::max(widest, m_Dc.TextExtent(labels[i], {"Arial", 7}).width());
            }
        }
        // In Qt a null QString equals an empty one, so this finds the "" that marks an elided
        // label.
        if (!c.labels.contains(QString())) {
            // The plot starts at 0.15 x 192, cut to 28, unless the widest label with its 2-pixel
            // gap needs more.
            EXPECT_EQ(m_Graph.m_PlotLeft, std::max(int(0.15 * window.width()), widest + 2));
        }
    }
}

// A count whose text would run out of the window, on a plot with no room
// for it, is left out.
TEST_F(ParetoChart, CountsOfASmallWindowStayInsideIt)
{
    const QRect window(0, 0, 192, 250);
    m_Window.resize(window.size());
    // Thirty decimals make the larger count a text of 40 characters before its share, far too wide
    // for 192 pixels.
    m_Doc.m_FmtSamps = QStringLiteral("%.30f");
    SetCategories({{"Scratch", 123456789.0}, {"Dent", 1.0}});
    Record();
    for (const DrawItem& t : m_Dc.Texts())
        EXPECT_TRUE(window.contains(t.rect)) << t.text.toStdString();
    EXPECT_EQ(m_Dc.FindText(QString::asprintf("%.30f (100.0%%)", 123456789.0)), nullptr);
    // The bar of the small count is short, so the same long format still finds room beside it.
    EXPECT_NE(m_Dc.FindText(QString::asprintf("%.30f (0.0%%)", 1.0)), nullptr);
    // Only two categories are given: the 5 comes from the height of the window, not from the data.
    EXPECT_NE(m_Dc.FindText(QStringLiteral("Pareto Chart (Top 5)")), nullptr);
}

// In a low window the labels keep 7 pixels and the chart shows fewer rows,
// as its title says, the capitals of one label (five eighths of its height)
// 3 pixels clear of the next.
TEST_F(ParetoChart, ALowWindowShowsFewerRowsOfReadableLabels)
{
    std::vector<Category> categories;
    static const char* const kNames[] = {"Scratch", "Dent", "Burr", "Porosity", "Crack", "Pit",
                                         "Stain", "Chip", "Warp", "Flash", "Void", "Nick"};
    // Twelve categories would fill all ten rows of a taller window, so fewer labels can only come
    // from the low one.
    for (int i = 0; i < 12; ++i)
        categories.push_back({kNames[i], double(12 - i)});
    SetCategories(categories);
    m_Window.resize(426, 200);
    Record();
    QList<DrawItem> labels;
    for (const DrawItem& t : m_Dc.Texts()) {
        EXPECT_GE(t.font.height, 7) << t.text.toStdString();
        if (t.text.endsWith(QStringLiteral(": ")))
            labels << t;
    }
    // With fewer than two labels the spacing loop below would compare nothing and pass.
    ASSERT_GE(labels.size(), 2);
    EXPECT_LT(labels.size(), 10);
    EXPECT_NE(m_Dc.FindText(QString::asprintf("Pareto Chart (Top %d)", int(labels.size()))), nullptr);
    // The spacing rule, distance >= 5/8 of the height + 3, is multiplied by 8 to stay in whole
    // numbers. Labels 8 high need 8 x distance >= 40 + 24, so 8 pixels from centre to centre.
    for (int i = 1; i < int(labels.size()); ++i)
        EXPECT_GE(8 * (labels[i].rect.center().y() - labels[i - 1].rect.center().y()), 5 * labels[i].rect.height() + 24);
}

} // namespace
