// A click in the chart window names the subgroup drawn under it.
#include "tests/charts/graph/GraphFixture.h"

namespace {

using platform::RecordingDC;

// An X-bar and R chart of 40 subgroups, 16 to 40 shown, both plots drawn.
class SubgroupAtPoint : public GraphTest {
protected:
    // The hit test works on the plot edges a draw leaves in the Graph, so both plots are drawn
    // before any test body runs.
    SubgroupAtPoint() { DrawBothPlots(); }

    void DrawBothPlots()
    {
        RecordingDC dc({1024, 768});
        m_Graph.m_Part = graph::kUpperChart;
        m_Graph.Draw(&dc);
        // Kept before the lower plot is drawn with the same Graph, as the upper plot's own bottom
        // edge.
        m_UpperBottom = m_Graph.m_UpperBandBottom;
        m_Graph.m_Part = graph::kLowerChart;
        m_Graph.m_UCL = 2.0;
        m_Graph.m_CL = 1.0;
        m_Graph.m_LCL = 0.0;
        m_Graph.m_MeanLine = 1.0;
        m_Graph.Draw(&dc);
        // Takes the R chart's limits away again, so that a test which redraws the upper plot does
        // not use them.
        m_Graph.m_UCL = 13.0;
        m_Graph.m_CL = 10.0;
        m_Graph.m_LCL = 7.0;
    }
    // Mode 0 is the real hit test: a hit also becomes the application's highlighted subgroup.
    int Hit(int x, int y) { return m_Graph.SubgroupAtPoint(x, y, 0); }
    int MidUpper() const { return (m_Graph.m_UpperBandTop + m_Graph.m_UpperBandBottom) / 2; }
    double Spacing() const
    {
        // The first position stands one point size inside the left edge and the last 1.5 inside
        // the right; 25 positions have 24 gaps between them. It must not be used with m_PerScreen
        // at 1, where the divisor is zero.
        return (m_Graph.m_PlotRight - 1.5 * m_Graph.m_PointSize - m_Graph.m_PlotLeft - m_Graph.m_PointSize)
               / (m_Graph.m_PerScreen - 1);
    }

    int m_UpperBottom = 0;
};

TEST_F(SubgroupAtPoint, EveryDrawnPointNamesItsSubgroup)
{
    // PointOf gives where the window shows each point, after the bitmap shift.
    for (int s = 16; s <= 40; ++s) {
        const QPoint p = PointOf(s);
        EXPECT_EQ(Hit(p.x(), p.y()), s) << s;
        // Inside a plot only x decides, so a click near the lower plot's bottom, far from any
        // point, names the same subgroup.
        EXPECT_EQ(Hit(p.x(), m_Graph.m_LowerBandBottom - 1), s) << s;
    }
    EXPECT_EQ(m_App.m_HighlightedSubgroup, 40);
}

TEST_F(SubgroupAtPoint, HitBecomesTheHighlightedSubgroup)
{
    m_App.m_HighlightedSubgroup = 0;
    EXPECT_EQ(Hit(PointOf(22).x(), PointOf(22).y()), 22);
    EXPECT_EQ(m_App.m_HighlightedSubgroup, 22);
}

TEST_F(SubgroupAtPoint, EdgesOfTheFirstPosition)
{
    const int first = m_Graph.m_PlotLeft + m_Graph.m_PointSize;
    // A position reaches half a spacing to either side. The cases stay a pixel or two off that
    // limit because of the rounding.
    const int half = int(Spacing() / 2);
    struct Case {
        int x;
        int expected;
    } cases[] = {
        {first, 16},
        {first - half + 1, 16},
        {first - half - 2, 0},
        {m_Graph.m_PlotLeft - 40, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hit(c.x, MidUpper()), c.expected) << c.x;
}

TEST_F(SubgroupAtPoint, PositionsBeyondTheShownSubgroupsAreNone)
{
    m_Graph.m_Shown = 10; // 16 to 25 shown on a plot for 25
    // The tenth position is nine spacings from the first and holds subgroup 25. The next one still
    // lies on the plot but has no subgroup, so it gives 0.
    const int tenth = m_Graph.m_PlotLeft + m_Graph.m_PointSize + int(9 * Spacing());
    EXPECT_EQ(Hit(tenth, MidUpper()), 25);
    EXPECT_EQ(Hit(tenth + int(Spacing()), MidUpper()), 0);
}

TEST_F(SubgroupAtPoint, OutsideThePlotsIsNone)
{
    m_App.m_HighlightedSubgroup = 7;
    const int x = PointOf(30).x();
    struct Case {
        const char* where;
        int y;
        int expected;
    } cases[] = {
        {"above the upper plot", m_Graph.m_UpperBandTop - 1, 0},
        {"top of the upper plot", m_Graph.m_UpperBandTop, 30},
        {"bottom of the upper plot", m_UpperBottom, 30},
        {"gap between the plots", m_UpperBottom + 1, 0},
        {"gap above the lower plot", m_Graph.m_LowerBandTop - 1, 0},
        {"top of the lower plot", m_Graph.m_LowerBandTop, 30},
        {"bottom of the lower plot", m_Graph.m_LowerBandBottom, 30},
        {"below the lower plot", m_Graph.m_LowerBandBottom + 1, 0},
    };
    // The gap must be wide enough for its two probes to be separate rows outside both plots.
    ASSERT_LT(m_UpperBottom + 1, m_Graph.m_LowerBandTop - 1);
    for (const Case& c : cases) {
        // Set anew for each case, since a hit in the case before leaves 30 here.
        m_App.m_HighlightedSubgroup = 7;
        EXPECT_EQ(Hit(x, c.y), c.expected) << c.where;
        // A miss leaves the highlighted subgroup as it was.
        EXPECT_EQ(m_App.m_HighlightedSubgroup, c.expected ? c.expected : 7) << c.where;
    }
}

TEST_F(SubgroupAtPoint, AttributeChartEndsAtItsOnePlot)
{
    m_Doc.m_AttributeFlag = 1;
    RecordingDC dc({1024, 768});
    m_Graph.m_Part = graph::kUpperChart;
    m_Graph.Draw(&dc);
    // Read after the redraw, so that the point belongs to the attribute chart's plot.
    const int x = PointOf(30).x();
    EXPECT_EQ(Hit(x, m_Graph.m_UpperBandBottom), 30);
    EXPECT_EQ(Hit(x, m_Graph.m_UpperBandBottom + 1), 0);
}

// In mode 1 the first argument is the subgroup number itself: 31 comes back although y is -5, and
// the highlight stays as it was.
TEST_F(SubgroupAtPoint, ModeOneHandsTheNumberBack)
{
    m_App.m_HighlightedSubgroup = 7;
    EXPECT_EQ(m_Graph.SubgroupAtPoint(31, -5, 1), 31);
    EXPECT_EQ(m_App.m_HighlightedSubgroup, 7);
}

// One position leaves no gap to divide by. A click on it must still name subgroup 16, and one far
// to the left none.
TEST_F(SubgroupAtPoint, OnePositionAcrossDoesNotDivideByZero)
{
    m_Graph.m_PerScreen = 1;
    m_Graph.m_Shown = 1;
    EXPECT_EQ(Hit(m_Graph.m_PlotLeft + m_Graph.m_PointSize, MidUpper()), 16);
    EXPECT_EQ(Hit(m_Graph.m_PlotLeft - 400, MidUpper()), 0);
}

} // namespace
