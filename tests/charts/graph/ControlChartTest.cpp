// The upper and lower control charts as the user sees them: coloured points,
// limit bars and labels, zones, shift and trend boxes, the value axis, the
// scroll bar, and the printed page.
#include "tests/charts/graph/GraphFixture.h"
#include "tests/support/PixelTesting.h"

#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QPaintEvent>
#include <cmath>
#include <limits>

namespace {

using platform::COLORREF;
using platform::DrawItem;
using platform::RecordingDC;
using testing_support::InkPixels;
using testing_support::PixelAt;

// Draws whole control charts and checks what comes out. A test changes the fixture's values,
// limits, flags or options, draws on a screen image, a recording or a printed page, and then
// compares pixels, recorded items or members the draw has set. Positions come from the scale the
// draw leaves in m_Graph, so they can be computed only after it. On screen the plot goes into a
// cached image of its own, so its lines are read there; printed, they are recorded on the page
// itself. Colour numbers hold blue, green and red from the high byte down: 0x0000FF is red.
constexpr COLORREF kGreen = 0x00FF00, kRed = 0x0000FF, kYellow = 0x00FFFF, kExcluded = 0xFF8264,
                   kOrange = 0x0080FF, kCyan = 0xFFFF00, kPlotGrey = 0xC0C0C0, kBlueText = 0xFF0000;

// Even indexes get the low value and odd ones the high. Subgroups count from 1, so subgroup 30 is
// index 29 and high. Changing sides at every point keeps the default data free of shifts and
// trends.
std::vector<double> Alternating(int n, double low = 9.5, double high = 10.5)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(i % 2 ? high : low);
    return v;
}

TEST_F(GraphTest, PointsTakeTheColourOfTheirBand)
{
    std::vector<double> v = Alternating(40);
    v[19] = 14.0; // above the upper limit
    v[21] = 12.0; // outside the green band 10 +- 1.5
    v[23] = 6.0;  // below the lower limit, but excluded
    m_Graph.m_PointFlag[23] = 0;
    SetValues(v);
    m_Graph.m_PointFlag[23] = 0;
    const QImage image = DrawOnScreen();
    EXPECT_EQ(PixelAt(image, PointOf(20).x(), PointOf(20).y()), kRed);
    EXPECT_EQ(PixelAt(image, PointOf(22).x(), PointOf(22).y()), kYellow);
    EXPECT_EQ(PixelAt(image, PointOf(24).x(), PointOf(24).y()), kExcluded);
    EXPECT_EQ(PixelAt(image, PointOf(26).x(), PointOf(26).y()), kGreen);
    // The point's black border, 4 pixels from its centre.
    EXPECT_EQ(PixelAt(image, PointOf(26).x() - 4, PointOf(26).y()), platform::kBlack);
    // Beside the points the plot background shows.
    EXPECT_EQ(PixelAt(image, 300, 60), kPlotGrey);
    // Status 3 comes from subgroup 20 at 14.0, above the limit 13; the excluded subgroup 24 is
    // left out of the judgement.
    EXPECT_EQ(m_Graph.m_Status, 3);
}

TEST_F(GraphTest, HighlightedSubgroupOfTheLinkedChartIsOrange)
{
    // The owner's chart and the linked chart get the same pointer, so the highlighted subgroup
    // applies to the chart being drawn.
    auto* chart = reinterpret_cast<CQuorinChart*>(&m_Owner);
    m_Owner.m_pChart = chart;
    m_App.m_pLinkedChart = chart;
    m_App.m_HighlightedSubgroup = 30;
    const QImage image = DrawOnScreen();
    const QPoint p = PointOf(30);
    EXPECT_EQ(PixelAt(image, p.x(), p.y()), kOrange);
    // The orange column runs over the plot's height.
    EXPECT_EQ(PixelAt(image, p.x(), m_Graph.m_PlotTop + 2), kOrange);
    EXPECT_EQ(PixelAt(image, PointOf(31).x(), PointOf(31).y()), kGreen);
}

TEST_F(GraphTest, MarkedSubgroupIsLargerWithACross)
{
    m_Owner.m_SubgroupMark.assign(40, 0);
    m_Owner.m_SubgroupMark[29] = 1;
    const QImage image = DrawOnScreen();
    const QPoint p = PointOf(30);
    // 5/3 of the 4-pixel half-size: the fill reaches 5 pixels out.
    EXPECT_EQ(PixelAt(image, p.x() - 5, p.y() - 1), kGreen);
    EXPECT_EQ(PixelAt(image, p.x(), p.y()), platform::kBlack);
    // The same offset on an unmarked point is past its 4-pixel half-size, so the background shows
    // there.
    EXPECT_EQ(PixelAt(image, PointOf(31).x() - 5, PointOf(31).y() - 1), kPlotGrey);
}

TEST_F(GraphTest, LimitsAreGreyBarsLabelledOnTheRight)
{
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    const QImage& plot = m_Owner.m_PlotImage[0]->Image();
    // ValueY gives a window coordinate, while the cached plot image starts at the top of the plot;
    // hence m_PlotTop is taken off.
    const int uclY = graph::ValueY(m_Graph.m_BaseY, 13.0, m_Graph.m_Min, m_Graph.m_YScale) - m_Graph.m_PlotTop;
    const int clY = graph::ValueY(m_Graph.m_BaseY, 10.0, m_Graph.m_Min, m_Graph.m_YScale) - m_Graph.m_PlotTop;
    // The first dash of the upper limit starts 2 + 44 / 5 pixels into the plot.
    EXPECT_EQ(PixelAt(plot, 15, uclY), 0x808080u);
    // The dash starts at 2 + 8 = 10 in whole numbers, so pixel 5 is still background and pixel 15
    // lies on the dash.
    EXPECT_EQ(PixelAt(plot, 5, uclY), kPlotGrey);
    // The centre line is solid.
    EXPECT_EQ(PixelAt(plot, 35, clY), 0x808080u);

    struct Label { const char* text; int row; };
    for (const Label& l : {Label{"13.000", 0}, Label{"10.000", 1}, Label{"7.000", 2}}) {
        const DrawItem* item = dc.FindText(QString::fromLatin1(l.text));
        ASSERT_NE(item, nullptr) << l.text;
        EXPECT_NEAR(CentreOf(*item).x(), m_Graph.m_Label2X, 1) << l.text;
        EXPECT_NEAR(CentreOf(*item).y(), m_Graph.m_LabelRowY[l.row], 1) << l.text;
        EXPECT_EQ(item->colour, 0xFF0000u);
    }
    const DrawItem* caption = dc.FindText(QStringLiteral("Control Limits"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->rect.bottom() + 1, m_Graph.m_PlotTop - 3);
    EXPECT_EQ(caption->colour, 0u);
    const DrawItem* title = dc.FindText(QStringLiteral("X-Bar Chart"));
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(CentreOf(*title).x(), (m_Graph.m_PlotLeft + m_Graph.m_PlotRight) / 2, 1);
}

// The list is compared whole, so the "Control Limits" caption must go too, along with limit labels
// and axis numbers; the title alone stays.
TEST_F(GraphTest, NoLimitLabelsLeavesLabelsAndAxisOut)
{
    m_Owner.m_NoLimitLabels = true;
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    QStringList texts;
    for (const DrawItem& t : dc.Texts())
        texts << t.text;
    EXPECT_EQ(texts, QStringList{QStringLiteral("X-Bar Chart")});
}

struct MeanLabelCase {
    const char* name;
    int part;
    bool attribute;
    const char* chartType;
    bool extended;
    // Null where the case does not check a caption.
    const char* caption;
    const char* label;
};

void PrintTo(const MeanLabelCase& c, std::ostream* os) { *os << c.name; }

class MeanLabel : public GraphTest, public testing::WithParamInterface<MeanLabelCase> {};

TEST_P(MeanLabel, NamesTheProcessMean)
{
    const MeanLabelCase& c = GetParam();
    m_Graph.m_Part = c.part;
    m_Doc.m_AttributeFlag = c.attribute ? 1 : 0;
    m_Owner.m_ChartType = c.chartType;
    m_Graph.m_ExtendedLimits = c.extended;
    // Exactly one of the two flags is set in each case, so the caption tells which one the chart
    // followed.
    m_Graph.m_ModifiedLimits = !c.extended;
    // Away from the centre 10, so that the mean gets a label of its own beside the three limit
    // labels.
    m_Graph.m_MeanLine = 10.25;
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    const DrawItem* label = dc.FindText(QString::fromLatin1(c.label));
    ASSERT_NE(label, nullptr);
    // The centre 10 lies below the mean: between the first two rows.
    EXPECT_NEAR(CentreOf(*label).y(), (m_Graph.m_LabelRowY[0] + m_Graph.m_LabelRowY[1]) / 2, 1);
    if (c.caption) {
        EXPECT_NE(dc.FindText(QString::fromLatin1(c.caption)), nullptr);
    }
}

// Part 2 gives RBar whatever the flags. On part 1 an attribute chart goes by its type letter, P or
// C; another letter leaves the bare number, while measured data gets XDB.
INSTANTIATE_TEST_SUITE_P(Table, MeanLabel, testing::Values(
    MeanLabelCase{"xbar_extended", 1, false, "X", true, "Extended Limits", "XDB: 10.250"},
    MeanLabelCase{"xbar_modified", 1, false, "X", false, "Modified Limits", "XDB: 10.250"},
    MeanLabelCase{"range", 2, false, "X", true, nullptr, "RBar: 10.250"},
    MeanLabelCase{"p_chart", 1, true, "P", true, "Extended Limits", "PBar: 10.250"},
    MeanLabelCase{"c_chart", 1, true, "C", true, "Extended Limits", "CBar: 10.250"},
    MeanLabelCase{"other_letter", 1, true, "X", true, "Extended Limits", "10.250"}));

TEST_F(GraphTest, ValueAxisIsWrittenLeftOfThePlot)
{
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    // Steps of 1 from 5; a 768-high window writes every second line.
    const QStringList expected = {"5.0", "7.0", "9.0", "11.0", "13.0", "15.0"};
    // The tick is 0.03 of the width, cut to whole pixels: 30.72 becomes 30. Labels are
    // right-aligned and end 2 pixels before it.
    const int tickEnd = m_Graph.m_PlotLeft - int(0.03 * 1024);
    for (int k = 0; k < expected.size(); ++k) {
        const DrawItem* item = dc.FindText(expected[k]);
        ASSERT_NE(item, nullptr) << expected[k].toStdString();
        // Label k stands 2k steps above the base line: k = 3 is 6 steps of 1 above 5, the label
        // "11.0".
        const int lineY = m_Graph.m_BaseY - int(2 * k * m_Graph.m_Step * m_Graph.m_YScale);
        EXPECT_NEAR(CentreOf(*item).y(), lineY, 1);
        EXPECT_EQ(item->rect.right() + 1, tickEnd - 2);
    }
}

TEST_F(GraphTest, SmallStepsWriteMoreDecimals)
{
    SetValues(Alternating(40, 0.0995, 0.1005));
    m_Graph.m_UCL = 0.103;
    m_Graph.m_CL = 0.1;
    m_Graph.m_LCL = 0.097;
    m_Graph.m_MeanLine = 0.1;
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    // 0.006 over 8 steps: 0.001, axis with four decimals.
    EXPECT_NE(dc.FindText(QStringLiteral("0.0950")), nullptr);
    // Limit labels keep three decimals while the axis goes to four. The axis starts two steps
    // under the lower limit: 0.097 - 0.002 = 0.095.
    EXPECT_NE(dc.FindText(QStringLiteral("0.103")), nullptr);
}

// --- Shifts and trends, on paper where the labels are recorded ---

struct RunCase {
    // Shown by PrintTo when a case fails.
    const char* name;
    double border;            // the values just before and after the run
    std::vector<double> run;  // put at subgroups 26 onward
    QStringList labels;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class Runs : public GraphTest, public testing::WithParamInterface<RunCase> {};

// The cyan area drawn, as one rectangle (empty when none).
QRect CyanArea(const RecordingDC& page)
{
    // Starts as a null rectangle; uniting it with another gives that other one, so the result is
    // empty exactly when no cyan was filled.
    QRect area;
    for (const DrawItem& fill : page.ItemsOf(DrawItem::Kind::Fill))
        if (fill.colour == kCyan)
            area |= fill.rect;
    return area;
}

TEST_P(Runs, AreBoxedAndLabelled)
{
    std::vector<double> v = Alternating(40);
    const auto& run = GetParam().run;
    // Index 25 is subgroup 26, well inside the 25 subgroups shown, 16 to 40.
    std::copy(run.begin(), run.end(), v.begin() + 25);
    // The border values stop the alternating data from lengthening the run. Six values above the
    // mean end at index 30; index 31 would be 10.5 by itself and make a seventh, so it is set to
    // 9.5.
    v[24] = v[25 + run.size()] = GetParam().border;
    SetValues(v);
    RecordingDC page({2550, 3300}, true, 300);
    Print(page);
    QStringList labels;
    for (const DrawItem& t : page.Texts())
        if (t.text == "Shift" || t.text == "Trend")
            labels << t.text;
    EXPECT_EQ(labels, GetParam().labels);
    EXPECT_EQ(CyanArea(page).isEmpty(), labels.isEmpty());
}

// Seven points on one side of the mean make a shift and six rising ones a trend; the cases with
// one point fewer get no label. A value equal to the mean belongs to neither side: 10.0 splits
// eight points into runs of four and three.
INSTANTIATE_TEST_SUITE_P(Table, Runs, testing::Values(
    RunCase{"seven_above", 9.5, {10.5, 10.6, 10.5, 10.7, 10.5, 10.6, 10.5}, {"Shift"}},
    RunCase{"six_above", 9.5, {10.5, 10.6, 10.5, 10.7, 10.5, 10.6}, {}},
    RunCase{"mean_breaks_the_run", 9.5, {10.5, 10.6, 10.5, 10.7, 10.0, 10.6, 10.5, 10.6}, {}},
    RunCase{"eight_below", 10.5, {9.5, 9.4, 9.5, 9.3, 9.5, 9.4, 9.5, 9.4}, {"Shift"}},
    // 9.5 falls to 8.6, which starts six rising points.
    RunCase{"six_rising", 9.5, {8.6, 9.0, 9.4, 9.8, 10.2, 10.6}, {"Trend"}},
    RunCase{"five_rising", 9.5, {9.0, 9.4, 9.8, 10.2, 10.4}, {}}));

TEST_F(GraphTest, ShiftBoxSpansTheRun)
{
    std::vector<double> v = Alternating(40);
    // Indexes 25 to 32, subgroups 26 to 33. The 10.9 at subgroup 29 sets the top of the box and
    // the 10.5 values its bottom.
    for (int i = 25; i < 33; ++i)
        v[i] = i == 28 ? 10.9 : 10.5;
    // Index 33 is odd and would be 10.5, a ninth point of the run and a wider box.
    v[24] = v[33] = 9.5;
    SetValues(v);
    RecordingDC page({2550, 3300}, true, 300);
    Print(page);
    const int ps = m_Graph.m_PointSize;
    // The box reaches one point size beyond the points to the left, above and below, but two to
    // the right.
    const QRect expected(QPoint(PointOf(26).x() - ps, PointOf(29).y() - ps),
                         QPoint(PointOf(33).x() + 2 * ps, PointOf(26).y() + ps));
    EXPECT_EQ(CyanArea(page), expected);
    const DrawItem* label = page.FindText(QStringLiteral("Shift"));
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(CentreOf(*label).x(), expected.center().x(), 1);
    EXPECT_NEAR(CentreOf(*label).y(), expected.center().y(), 1);
}

TEST_F(GraphTest, LowerChartRunsOnlyWithTheTrendOption)
{
    std::vector<double> v = Alternating(40);
    // The last ten subgroups lie above the mean, more than the seven a shift needs, so a missing
    // label must come from the chart's part and the option.
    std::fill(v.end() - 10, v.end(), 10.5);
    SetValues(v);
    m_Graph.m_Part = graph::kLowerChart;
    RecordingDC page({2550, 3300}, true, 300);
    Print(page);
    EXPECT_EQ(page.FindText(QStringLiteral("Shift")), nullptr);

    // The option moves the runs rather than adding them: the lower chart now shows the shift, and
    // the upper one, printed next with the same data, no longer does.
    m_App.m_SpecialOptions = QStringLiteral("TREND=R");
    RecordingDC again({2550, 3300}, true, 300);
    Print(again);
    EXPECT_NE(again.FindText(QStringLiteral("Shift")), nullptr);
    m_Graph.m_Part = graph::kUpperChart;
    RecordingDC upper({2550, 3300}, true, 300);
    Print(upper);
    EXPECT_EQ(upper.FindText(QStringLiteral("Shift")), nullptr);
}

// --- Rainbow zones ---

TEST_F(GraphTest, RainbowUpperChartHasRedBelowTheLowerLimit)
{
    m_Graph.m_Rainbow = 1;
    const QImage image = DrawOnScreen();
    const int x = 300;
    // Reads the scale from m_Graph at each call, which is right only because the chart has been
    // drawn already.
    auto y = [this](double v) { return graph::ValueY(m_Graph.m_BaseY, v, m_Graph.m_Min, m_Graph.m_YScale); };
    // With limits 7 and 13 and a green band of 8.5 to 11.5, the five probes pass from red through
    // yellow and green back to yellow and red.
    EXPECT_EQ(PixelAt(image, x, y(13.5)), 0x0000E0u);
    EXPECT_EQ(PixelAt(image, x, y(12.0)), 0x40FFFFu);
    EXPECT_EQ(PixelAt(image, x, y(10.8)), 0x00C000u);
    EXPECT_EQ(PixelAt(image, x, y(8.0)), 0x40FFFFu);
    EXPECT_EQ(PixelAt(image, x, y(6.5)), 0x0000E0u);
    // Rainbow points are white.
    EXPECT_EQ(PixelAt(image, PointOf(30).x(), PointOf(30).y()), platform::kWhite);
}

TEST_F(GraphTest, RainbowLowerChartWithLclZeroIsGreenToTheBottom)
{
    SetValues(Alternating(40, 1.0, 3.0));
    m_Graph.m_Part = graph::kLowerChart;
    m_Graph.m_UCL = 4.2;
    m_Graph.m_CL = 2.0;
    m_Graph.m_LCL = 0.0;
    m_Graph.m_MeanLine = 2.0;
    m_Graph.m_Rainbow = 1;
    const QImage image = DrawOnScreen();
    const int x = 300;
    // 0.4 is far closer to the lower limit 0 than to the centre 2.0, yet it must be green: with a
    // lower limit of zero there is no warning or red zone beneath the centre.
    const int nearZero = graph::ValueY(m_Graph.m_BaseY, 0.4, m_Graph.m_Min, m_Graph.m_YScale);
    EXPECT_EQ(PixelAt(image, x, nearZero), 0x00C000u);
    // Two pixels under the plot, in the strip kept for the points, so the green has to fill that
    // as well.
    EXPECT_EQ(PixelAt(image, x, m_Graph.m_PlotBottom + 2), 0x00C000u);
    EXPECT_EQ(PixelAt(image, x, m_Graph.m_PlotTop + 1), 0x0000E0u);
}

TEST_F(GraphTest, PrintedRainbowTakesTheBackgroundCode)
{
    m_Graph.m_Rainbow = 1;
    m_App.m_BackgroundColor = 2;
    RecordingDC page({2550, 3300}, true, 300);
    Print(page);
    // Each fill colour once. The pale red, yellow and green must be there, and the screen's strong
    // red must not.
    QList<COLORREF> fills;
    for (const DrawItem& f : page.ItemsOf(DrawItem::Kind::Fill))
        if (!fills.contains(f.colour))
            fills << f.colour;
    EXPECT_TRUE(fills.contains(0xD8D8FFu));
    EXPECT_TRUE(fills.contains(0xD8FFFFu));
    EXPECT_TRUE(fills.contains(0xD8FFD8u));
    EXPECT_FALSE(fills.contains(0x0000E0u));
}

// --- Status ---

struct StatusCase {
    const char* name;
    int part;
    double value;      // put in the last subgroup
    bool excluded;
    const char* options;
    double cpk;
    int status;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class Status : public GraphTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(Status, IsTheWorstPoint)
{
    const StatusCase& c = GetParam();
    std::vector<double> v = Alternating(40);
    v.back() = c.value;
    SetValues(v);
    // Index 39 is the last subgroup, the one given the case's value.
    m_Graph.m_PointFlag[39] = c.excluded ? 0 : 1;
    m_Graph.m_Part = c.part;
    m_Graph.m_Cpk = c.cpk;
    m_App.m_SpecialOptions = c.options;
    // Both start at 1, so a 2 or 3 found afterwards was set by this draw.
    m_Graph.m_Status = 1;
    m_Graph.m_WorstStatus = 1;
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    EXPECT_EQ(m_Graph.m_Status, c.status);
    EXPECT_EQ(m_Graph.m_WorstStatus, c.status);
}

// 11.8 is past the green band's 11.5 but within the limit 13, so 2; 13.5 is past the limit, so 3.
// The lower chart does not mind low values: 8.2 gives 2 on the upper chart and 1 there. With
// BOXCOLOR=CPK the points don't count: 1.5 gives 1, 1.2 gives 2 and 0.9 gives 3.
INSTANTIATE_TEST_SUITE_P(Table, Status, testing::Values(
    StatusCase{"green", 1, 10.5, false, "", 2.0, 1},
    StatusCase{"warning_band", 1, 11.8, false, "", 2.0, 2},
    StatusCase{"below_warning_band", 1, 8.2, false, "", 2.0, 2},
    StatusCase{"outside", 1, 13.5, false, "", 2.0, 3},
    StatusCase{"excluded_outside", 1, 13.5, true, "", 2.0, 1},
    StatusCase{"cpk_box_colour", 1, 10.5, false, "BOXCOLOR=CPK", 1.2, 2},
    StatusCase{"cpk_ignores_points", 1, 13.5, false, "BOXCOLOR=CPK", 1.5, 1},
    StatusCase{"cpk_low", 1, 10.5, false, "BOXCOLOR=CPK", 0.9, 3},
    StatusCase{"lower_low_is_fine", 2, 8.2, false, "", 2.0, 1}));

// --- Drawn range and scroll bar ---

TEST_F(GraphTest, DrawsTenSubgroupsEachSideOfTheWindow)
{
    std::vector<double> v = Alternating(40);
    v[0] = 14.0;  // subgroup 1, four before the window
    v[28] = 14.0; // subgroup 29, ten after it
    SetValues(v);
    m_Graph.m_PerScreen = 15;
    m_Graph.m_Shown = 15;
    // The window is subgroups 5 to 19. Ten before it would start below 1, so drawing starts at
    // subgroup 1, and the image is shifted by the 4 steps hidden on the left. Ten after it ends at
    // 29.
    m_Graph.m_FirstShown = 5;
    const QImage screen = DrawOnScreen();
    EXPECT_EQ(m_Owner.m_BitmapShift, int(4 * m_Graph.m_XStep));
    const QImage& plot = m_Owner.m_PlotImage[0]->Image();
    const int y = graph::ValueY(m_Graph.m_BaseY, 14.0, m_Graph.m_Min, m_Graph.m_YScale) - m_Graph.m_PlotTop;
    // The first drawn point is centred one point size into the image, so that it isn't cut at the
    // edge. Subgroup 29 stands 28 steps further on.
    EXPECT_EQ(PixelAt(plot, m_Graph.m_PointSize, y), kRed);
    EXPECT_EQ(PixelAt(plot, m_Graph.m_PointSize + int(28 * m_Graph.m_XStep), y), kRed);
    // On the screen subgroup 5 stands at the first position.
    EXPECT_EQ(PixelAt(screen, PointOf(5).x(), PointOf(5).y()), kGreen);
}

TEST_F(GraphTest, ScrollBarShowsWhenSubgroupsDoNotFit)
{
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    EXPECT_FALSE(m_ScrollBar->isHidden());
    // 15 % to 80 % of 1024 across, at 72 % of 768, 15 high.
    EXPECT_EQ(m_ScrollBar->geometry(), QRect(153, 552, 666, 15));

    // All 40 subgroups now fit, so nothing is left to scroll and the second draw has to hide the
    // bar again.
    m_Graph.m_PerScreen = 40;
    DrawRecorded(dc);
    EXPECT_TRUE(m_ScrollBar->isHidden());
}

TEST_F(GraphTest, AttributeScrollBarSitsHigher)
{
    m_Doc.m_AttributeFlag = 1;
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    // In whole numbers 345, against 552 for the other charts.
    EXPECT_EQ(m_ScrollBar->geometry().top(), 768 * 45 / 100);
}

// --- Messages ---

TEST_F(GraphTest, OnePositionAcrossIsReportedAndDrawn)
{
    m_Prompts.Answer(platform::IDOK);
    m_Graph.m_PerScreen = 1;
    m_Graph.m_Shown = 1;
    // The single position shows the last subgroup, 40.
    m_Graph.m_FirstShown = 40;
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"FATAL ERROR. nh=1"});
    // Answering the message doesn't end the draw: the upper limit still gets its label.
    EXPECT_NE(dc.FindText(QStringLiteral("13.000")), nullptr);
}

TEST_F(GraphTest, HugeLimitIsReported)
{
    m_Prompts.Answer(platform::IDOK);
    m_Graph.m_UCL = 2e11;
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    // Mark (a) belongs to the limit of the whole chart; a subgroup's own limit is reported with
    // (b).
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Possible uclmax problem (a)."});
}

// --- Paper ---

TEST_F(GraphTest, PrintedChartGoesStraightOntoThePage)
{
    RecordingDC page({2550, 3300}, true, 300);
    Print(page);
    // No cached image is kept after printing, which is why lines and points can be looked for
    // among the page's items.
    EXPECT_FALSE(m_Owner.m_PlotImage[0]);
    EXPECT_EQ(m_Graph.m_OriginX, 0);
    // Black points, no line colour but black, a black frame round the plot.
    bool frameTop = false, valueLine = false;
    for (const DrawItem& line : page.ItemsOf(DrawItem::Kind::Line)) {
        // Whole point lists are compared, so the line needs exactly these two ends in this order.
        // The value line below starts one pixel further in than the frame.
        frameTop |= line.points == QList<QPoint>{{254, 1423}, {2169, 1423}};
        valueLine |= line.points == QList<QPoint>{{255, m_Graph.m_BaseY}, {2167, m_Graph.m_BaseY}};
        EXPECT_NE(line.colour, 0x808080u) << "printed lines are black";
    }
    EXPECT_TRUE(frameTop);
    EXPECT_TRUE(valueLine);
    // 25 points from the first shown subgroup, the last at the first position + 24 steps.
    EXPECT_EQ(PointOf(40).x(), m_Graph.m_FirstPointX + int(24 * m_Graph.m_XStep));
}

TEST_F(GraphTest, ExcludedPointIsNeitherJoinedNorCounted)
{
    std::vector<double> v = Alternating(40);
    // Above the limit 13, so the status would be 3 if the excluded point were counted.
    v[29] = 13.8;
    SetValues(v);
    m_Graph.m_PointFlag[29] = 0;
    RecordingDC page({2550, 3300}, true, 300);
    Print(page);
    const QPoint excluded = PointOf(30);
    const QPoint before = PointOf(29), after = PointOf(31);
    bool joinedAcross = false;
    for (const DrawItem& line : page.ItemsOf(DrawItem::Kind::Line)) {
        // The cross over the point runs from corner to corner and has no vertex at the centre, so
        // this holds for it too.
        EXPECT_FALSE(line.points.contains(excluded));
        for (int i = 1; i < line.points.size(); ++i)
            joinedAcross |= line.points[i - 1] == before && line.points[i] == after;
    }
    // An excluded point is skipped and its neighbours are joined directly, unlike a missing one,
    // which leaves a gap.
    EXPECT_TRUE(joinedAcross);
    EXPECT_EQ(m_Graph.m_Status, 1);
    // Printed, the excluded point carries a black diagonal cross.
    const int e = std::max(3, m_Graph.m_PointSize / 2);
    bool cross = false;
    // value(0) gives a default point for a line without points, where an index would be out of
    // range.
    for (const DrawItem& line : page.ItemsOf(DrawItem::Kind::Line))
        cross |= line.points.value(0) == excluded - QPoint(e, e);
    EXPECT_TRUE(cross);
}

TEST_F(GraphTest, MissingSubgroupBreaksTheLine)
{
    std::vector<double> v = Alternating(40);
    // The marker for no value: subgroups 29 and 31 must not be joined across the gap.
    v[29] = graph::kNoUpperPoint;
    SetValues(v);
    RecordingDC page({2550, 3300}, true, 300);
    Print(page);
    const QPoint before = PointOf(29), after = PointOf(31);
    for (const DrawItem& line : page.ItemsOf(DrawItem::Kind::Line))
        for (int i = 1; i < line.points.size(); ++i)
            EXPECT_FALSE(line.points[i - 1] == before && line.points[i] == after);
}

// A value that is no finite number gets no point and breaks the line; one
// beyond any scale lands off the plot; limits made of infinities draw
// nothing. No coordinate ever wraps to the far end of an int.
TEST_F(GraphTest, WildValuesGetNoPointAndNeverRunAway)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // A coordinate that wrapped round would be near 2147483647 in size, far past the 2000000
    // allowed here, while ordinary page positions are a few thousand.
    auto coordinatesStayNear = [](const RecordingDC& page) {
        for (const DrawItem& item : page.Items())
            for (const QPoint p : item.points)
                if (std::abs(p.x()) > 2000000 || std::abs(p.y()) > 2000000)
                    return false;
        return true;
    };
    // The first three are not finite and break the line; 1e308 and its negative are finite but lie
    // off any scale.
    for (double wild : {nan, inf, -inf, 1e308, -1e308}) {
        SCOPED_TRACE(wild);
        std::vector<double> v = Alternating(40);
        v[29] = wild;
        SetValues(v);
        const QImage image = DrawOnScreen();
        // A strip 5 pixels wide round subgroup 30 over the plot's height. It must hold none of the
        // three point colours.
        const QRect column(PointOf(30).x() - 2, m_Graph.m_PlotTop, 5, m_Graph.m_PlotBottom - m_Graph.m_PlotTop);
        for (COLORREF point : {kGreen, kRed, kYellow})
            EXPECT_EQ(testing_support::CountPixels(image, point, column), 0);
        if (!std::isfinite(wild)) {
            EXPECT_EQ(PixelAt(image, PointOf(31).x(), PointOf(31).y()), kGreen);
        }
        RecordingDC page({2550, 3300}, true, 300);
        Print(page);
        // Back to screen drawing, since the next value starts with DrawOnScreen.
        m_Graph.m_Printing = 0;
        EXPECT_TRUE(coordinatesStayNear(page));
    }
    SetValues(Alternating(40));
    m_Graph.m_UCL = inf;
    m_Graph.m_CL = nan;
    m_Graph.m_LCL = -inf;
    m_Graph.m_MeanLine = nan;
    // One answer for each message: the screen draw and the print raise four between them, as the
    // last check confirms.
    m_Prompts.Answer({platform::IDOK, platform::IDOK, platform::IDOK, platform::IDOK});
    const QImage image = DrawOnScreen();
    // Infinite limits do not stop the points from being drawn: an ordinary value still gets its
    // green one.
    EXPECT_EQ(PixelAt(image, PointOf(31).x(), PointOf(31).y()), kGreen);
    RecordingDC page({2550, 3300}, true, 300);
    Print(page);
    EXPECT_TRUE(coordinatesStayNear(page));
    EXPECT_EQ(m_Prompts.Texts(), QStringList(4, "Possible uclmax problem (a)."));
}

// --- Attribute charts and options ---

class AttributeChart : public GraphTest {
protected:
    AttributeChart()
    {
        m_Doc.m_AttributeFlag = 1;
        m_Owner.m_ChartType = QStringLiteral("P");
        m_Graph.m_Text = QStringLiteral("P Chart");
        SetValues(Alternating(40, 0.03, 0.05));
        m_Graph.m_UCL = 0.08;
        m_Graph.m_CL = 0.04;
        m_Graph.m_LCL = 0.0;
        m_Graph.m_MeanLine = 0.04;
        // One limit for each of the 40 subgroups, equal to the chart's own, so a test only has to
        // change the entry it is about.
        m_Owner.m_SgUCL.assign(40, 0.08);
        m_Owner.m_SgLCL.assign(40, 0.0);
    }
};

TEST_F(AttributeChart, EachSubgroupGetsItsOwnLimit)
{
    m_Owner.m_SgUCL[29] = 0.1;
    DrawOnScreen();
    const QImage& plot = m_Owner.m_PlotImage[0]->Image();
    const int y = graph::ValueY(m_Graph.m_BaseY, 0.1, m_Graph.m_Min, m_Graph.m_YScale) - m_Graph.m_PlotTop;
    // Half of one subgroup's share of the plot width.
    const int half = (m_Graph.m_PlotRight - m_Graph.m_PlotLeft) / m_Graph.m_PerScreen / 2;
    // Subgroup 30 is drawn point 24 (ten drawn before the window).
    const int x = int((24 - 0.2) * m_Graph.m_XStep) + half / 2;
    EXPECT_EQ(PixelAt(plot, x, y), 0x808080u);
    // One step on is subgroup 31, whose limit is still 0.08, so there is no bar at the height of
    // 0.1.
    EXPECT_EQ(PixelAt(plot, x + int(m_Graph.m_XStep), y), kPlotGrey);
}

TEST_F(AttributeChart, HugeSubgroupLimitIsReported)
{
    m_Prompts.Answer(platform::IDOK);
    // Index 5 is subgroup 6, the first one drawn: it is left of the shown window, yet its limit is
    // checked.
    m_Owner.m_SgUCL[5] = 2e11;
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    EXPECT_TRUE(m_Prompts.Texts().contains("Possible uclmax problem (b)."));
}

TEST_F(AttributeChart, ParetoOptionLeavesTitleAndScrollBarOut)
{
    m_App.m_SpecialOptions = QStringLiteral("PARETO=020");
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    EXPECT_EQ(dc.FindText(QStringLiteral("P Chart")), nullptr);
    // Hidden by the option, since the 40 subgroups still don't fit in the 25 positions.
    EXPECT_TRUE(m_ScrollBar->isHidden());
}

TEST_F(AttributeChart, PpmChartWritesWholeNumbers)
{
    m_Graph.m_Text = QStringLiteral("P Chart (PPM)");
    SetValues(Alternating(40, 300.0, 500.0));
    m_Graph.m_UCL = 800.0;
    m_Graph.m_CL = 400.0;
    m_Graph.m_MeanLine = 400.0;
    m_Owner.m_SgUCL.assign(40, 800.0);
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    // The limits keep one decimal, as in "800.0", while the axis is written without any, as in
    // "200". So zero appears twice: "0.0" for the lower limit and "0" on the axis.
    for (const char* text : {"800.0", "400.0", "0.0", "0", "200", "1000"})
        EXPECT_NE(dc.FindText(QString::fromLatin1(text)), nullptr) << text;
}

// Without subgroups the frame and the title stand, the plot says why it is
// empty, and there are no limits, scale or status to show.
TEST_F(GraphTest, ChartWithoutSubgroupsSaysSoInItsFrame)
{
    SetValues({});
    // No subgroup is shown, and the first shown number stays 1 because subgroups count from 1.
    m_Graph.m_Shown = 0;
    m_Graph.m_FirstShown = 1;
    m_Graph.m_Text = QStringLiteral("Averages");
    const QImage image = DrawOnScreen();
    // 0 stands apart from the 1 to 3 that judged points give.
    EXPECT_EQ(m_Graph.m_Status, 0);
    EXPECT_EQ(PixelAt(image, m_Graph.m_PlotLeft - 1, 200), platform::kBlack);
    EXPECT_EQ(PixelAt(image, m_Graph.m_PlotLeft + 5, 200), kPlotGrey);
    // The notice is written into the plot's picture, in the middle.
    const QRect middle(m_Graph.m_PlotLeft, (m_Graph.m_PlotTop + m_Graph.m_PlotBottom) / 2 - 10,
                       m_Graph.m_PlotRight - m_Graph.m_PlotLeft, 20);
    EXPECT_GT(InkPixels(image, kBlueText, kPlotGrey, middle), 50);

    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    EXPECT_NE(dc.FindText(QStringLiteral("Averages")), nullptr);
    QStringList texts;
    for (const DrawItem& t : dc.Texts())
        texts << t.text;
    // The notice goes into the cached plot image and so isn't among the recorded texts; the title
    // has to be the only one.
    EXPECT_EQ(texts, QStringList{"Averages"}) << texts.join("|").toStdString();
}

TEST_F(GraphTest, OosBlackPaintsMarkedPointsBlack)
{
    m_Graph.m_MarkFlag[29] = 1;
    QImage image = DrawOnScreen();
    // The mark by itself changes nothing; the option makes it count.
    EXPECT_EQ(PixelAt(image, PointOf(30).x(), PointOf(30).y()), kGreen);
    m_App.m_SpecialOptions = QStringLiteral("OOS=BLACK");
    image = DrawOnScreen();
    EXPECT_EQ(PixelAt(image, PointOf(30).x(), PointOf(30).y()), platform::kBlack);
    EXPECT_EQ(PixelAt(image, PointOf(31).x(), PointOf(31).y()), kGreen);
}

TEST_F(GraphTest, ExtendedLineMeanCentresOnTheProcessMean)
{
    m_Graph.m_ExtendedLimits = 1;
    m_Graph.m_MeanLine = 10.25;
    m_App.m_SpecialOptions = QStringLiteral("EXTENDEDLINE=MEAN");
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    // The centre row now shows the process mean 10.250 in place of the centre line's 10.000, and
    // the mean's own label stays as well.
    EXPECT_EQ(dc.FindText(QStringLiteral("10.000")), nullptr);
    const DrawItem* centre = dc.FindText(QStringLiteral("10.250"));
    ASSERT_NE(centre, nullptr);
    EXPECT_NEAR(CentreOf(*centre).y(), m_Graph.m_LabelRowY[1], 1);
    EXPECT_NE(dc.FindText(QStringLiteral("XDB: 10.250")), nullptr);
}

TEST_F(GraphTest, PrintedDataTableSeparatesSubgroupsWithoutLineOrRuns)
{
    std::vector<double> v = Alternating(40);
    // Ten points above the mean would be a shift on an ordinary chart; in data table mode none may
    // be labelled.
    std::fill(v.begin() + 25, v.begin() + 35, 10.5);
    SetValues(v);
    m_Owner.m_DataTableMode = true;
    RecordingDC page({2550, 3300}, true, 300);
    Print(page);
    EXPECT_EQ(page.FindText(QStringLiteral("Shift")), nullptr);
    int separators = 0, polylines = 0;
    for (const DrawItem& line : page.ItemsOf(DrawItem::Kind::Line)) {
        // A separator is a vertical line of two points, 3 wide. 25 shown subgroups have 24 gaps
        // between them.
        separators += line.width == 3 && line.points.size() == 2 && line.points[0].x() == line.points[1].x();
        polylines += line.points.size() > 2;
    }
    EXPECT_EQ(separators, 24);
    EXPECT_EQ(polylines, 0);
}

TEST_F(GraphTest, TestLoopRepeatsLineAndPoints)
{
    RecordingDC once({2550, 3300}, true, 300);
    Print(once);
    m_Doc.m_SpecialInst = QStringLiteral("TESTLOOP=25");
    RecordingDC repeated({2550, 3300}, true, 300);
    Print(repeated);
    // Counts the line that joins the points: it is the one with more than two vertices, so frame,
    // limits and ticks stay out of the count.
    auto polylines = [](const RecordingDC& dc) {
        int n = 0;
        for (const DrawItem& line : dc.ItemsOf(DrawItem::Kind::Line))
            n += line.points.size() > 2;
        return n;
    };
    EXPECT_EQ(polylines(once), 1);
    EXPECT_EQ(polylines(repeated), 25);
}

TEST_F(GraphTest, BandsAndScaleGoBackToTheChart)
{
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    // The same graph object now draws the lower chart. The upper band must keep the values of the
    // first draw, as both pairs are checked at the end.
    m_Graph.m_Part = graph::kLowerChart;
    SetValues(Alternating(40, 1.0, 3.0));
    m_Graph.m_UCL = 4.2;
    m_Graph.m_CL = 2.0;
    m_Graph.m_LCL = 0.0;
    m_Graph.m_MeanLine = 2.0;
    DrawRecorded(dc);
    // Upper plot 46..322 and lower 384..514, each with 5 pixels below for the points.
    EXPECT_EQ(m_Graph.m_UpperBandTop, 45);
    EXPECT_EQ(m_Graph.m_UpperBandBottom, 327);
    EXPECT_EQ(m_Graph.m_LowerBandTop, 383);
    EXPECT_EQ(m_Graph.m_LowerBandBottom, 519);
    EXPECT_EQ(m_Owner.m_PlotBottomPixel, (std::array<int, 2>{322, 514}));
    // The lower plot is 514 - 384 = 130 pixels high, so 26 pixels per unit means a scale from 0 to
    // 5.
    EXPECT_NEAR(m_Owner.m_PixelsPerUnit[1], 26.0, 1e-6);
    EXPECT_EQ(m_Owner.m_ScaleMinimum[1], 0.0);
    // The image is 135 high: 130 for the plot and 5 below it for points on the bottom edge.
    EXPECT_EQ(m_Owner.m_PlotImageRect[1], QRect(153, 384, 667, 135));
}

// Records the areas the window is asked to repaint.
class RepaintRecorder : public QObject {
public:
    QRegion m_Painted;
    // Returning false lets the window handle the event as usual; the recorder only adds up the
    // regions.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST_F(GraphTest, Part201InvalidatesTheUpperPlotArea)
{
    m_Window.show();
    // The window's first full paint has to be over before recording starts, or the whole window
    // would be in the region.
    QApplication::processEvents();
    RepaintRecorder recorder;
    m_Window.installEventFilter(&recorder);
    QApplication::processEvents();
    recorder.m_Painted = QRegion();
    m_Graph.m_Part = graph::kInvalidateUpper;
    RecordingDC dc({1024, 768});
    m_Graph.Draw(&dc);
    QApplication::processEvents();
    // This part value only asks for a repaint: nothing is drawn on the device context handed in.
    // The paint event arrives with the event processing just before.
    EXPECT_TRUE(dc.Items().isEmpty());
    // 0.15 to 0.8 across, 0.06 to 0.42 down plus the 5-pixel shadow and 2.
    EXPECT_EQ(recorder.m_Painted.boundingRect(), QRect(QPoint(153, 46), QPoint(819, 329)));
}

TEST_F(GraphTest, RendersAChartPicture)
{
    std::vector<double> means, ranges;
    for (int i = 0; i < 40; ++i) {
        // The means stay within 8.6 and 11.4 and the ranges within 1.2 and 2.8, so the red point
        // comes from the value set below.
        means.push_back(10.0 + 1.4 * std::sin(i * 0.7));
        ranges.push_back(2.0 + 0.8 * std::cos(i * 0.9));
    }
    means[33] = 13.6;
    // Seven subgroups, 21 to 27, between 10.4 and 10.6: enough above the mean for a shift box in
    // the picture.
    for (int i = 20; i < 27; ++i)
        means[i] = 10.4 + 0.1 * (i % 3);
    platform::ImageDC window({1024, 768});
    SetValues(means);
    m_Graph.m_PointFlag[36] = 0;
    m_Graph.Draw(&window);
    // Kept now, because after the second draw PointOf gives positions in the lower chart.
    const int upperRed = PointOf(34).y();

    SetValues(ranges);
    m_Graph.m_Part = graph::kLowerChart;
    m_Graph.m_UCL = 4.2;
    m_Graph.m_CL = 2.0;
    m_Graph.m_LCL = 0.0;
    m_Graph.m_MeanLine = 2.0;
    m_Graph.m_Text.clear();
    m_Graph.Draw(&window);
    // The plots are still in their cached images; they have to be copied into the window before
    // the snapshot.
    CopyPlots(window);
    const QImage image = window.Snapshot();
    ASSERT_TRUE(image.save(QDir(QUORIN_BINARY_DIR).filePath("control_chart.png")));
    EXPECT_EQ(PixelAt(image, PointOf(34).x(), upperRed), kRed);
    EXPECT_EQ(PixelAt(image, PointOf(34).x(), PointOf(34).y()), kGreen);
}

TEST_F(GraphTest, RainbowWithoutShownSubgroupsIsAllGreen)
{
    m_Graph.m_Rainbow = 1;
    // The 40 values stay set, but none is shown: the zones near top and bottom, otherwise red, are
    // then green.
    m_Graph.m_Shown = 0;
    const QImage image = DrawOnScreen();
    EXPECT_EQ(PixelAt(image, 300, m_Graph.m_PlotTop + 2), 0x00C000u);
    EXPECT_EQ(PixelAt(image, 300, m_Graph.m_PlotBottom - 2), 0x00C000u);
}

} // namespace
