// Graph::Size on a window and on a printed page: the area, the plot, the
// point size, the scale and the text scale it leaves for the drawing.
#include "tests/charts/graph/GraphFixture.h"

#include "platform/os/Clock.h"

namespace {

using platform::RecordingDC;

TEST_F(GraphTest, LaysTheUpperChartOutInTheWindow)
{
    RecordingDC dc({1024, 768});
    m_Graph.Size(&dc);
    EXPECT_EQ(m_Graph.m_AreaWidth, 1024);
    EXPECT_EQ(m_Graph.m_AreaHeight, 768);
    EXPECT_EQ(m_Graph.m_Small, 0);
    EXPECT_EQ(m_Graph.m_GuideColour, 0x808080u);
    // QRect takes both points as inclusive corners, so the four plot edges compare exactly as they
    // stand.
    EXPECT_EQ(QRect(QPoint(m_Graph.m_PlotLeft, m_Graph.m_PlotTop), QPoint(m_Graph.m_PlotRight, m_Graph.m_PlotBottom)),
              QRect(QPoint(153, 46), QPoint(819, 322)));
    EXPECT_EQ(m_Graph.m_PointSize, 4);
    // One point size right of the plot's left edge: 153 + 4 = 157. The base line below is the
    // plot's bottom edge.
    EXPECT_EQ(m_Graph.m_FirstPointX, 157);
    EXPECT_EQ(m_Graph.m_BaseY, 322);
    // Values 9.5 to 10.5 and limits 7 to 13: steps of 1 from 5.
    EXPECT_NEAR(m_Graph.m_Step, 1.0, 1e-6);
    EXPECT_NEAR(m_Graph.m_Min, 5.0, 1e-6);
}

TEST_F(GraphTest, LaysTheUpperChartOutOnPaper)
{
    RecordingDC page({2550, 3300}, true, 300);
    // Size reads the printing flag, so it has to be set before the call.
    m_Graph.m_Printing = 1;
    m_Graph.Size(&page);
    // The strip left free at the top comes off the height: 66 + 3234 = 3300, the whole page.
    EXPECT_EQ(m_Graph.m_AreaTop, 66);
    EXPECT_EQ(m_Graph.m_AreaWidth, 2550);
    EXPECT_EQ(m_Graph.m_AreaHeight, 3234);
    EXPECT_EQ(m_Graph.m_GuideColour, 0u);
    EXPECT_EQ(QRect(QPoint(m_Graph.m_PlotLeft, m_Graph.m_PlotTop), QPoint(m_Graph.m_PlotRight, m_Graph.m_PlotBottom)),
              QRect(QPoint(255, 1424), QPoint(2167, 2394)));
    // The rows stand 324 apart, and the outer two keep the same distance, 161, from the plot's top
    // and bottom edges.
    EXPECT_EQ(m_Graph.m_LabelRowY, (std::array<int, 3>{1585, 1909, 2233}));
    EXPECT_EQ(m_Graph.m_PointSize, 18);
    EXPECT_EQ(m_Graph.m_LineWidth, 2);
}

TEST_F(GraphTest, NarrowWindowTakesTheSmallLayout)
{
    m_Window.resize(120, 400);
    RecordingDC dc({120, 400});
    m_Graph.m_PerScreen = 5;
    m_Graph.Size(&dc);
    EXPECT_EQ(m_Graph.m_Small, 1);
    EXPECT_EQ(m_Graph.m_PlotTop, 40);
    EXPECT_EQ(m_Graph.m_PlotBottom, 204);
    EXPECT_EQ(m_Graph.m_LabelRowY, (std::array<int, 3>{56, 120, 184}));
}

TEST_F(GraphTest, CrowdedChartShrinksItsPoints)
{
    RecordingDC dc({1024, 768});
    // A hundred points share the 819 - 153 = 666 units of the plot, under 7 units each, so the
    // point size falls from the 4 of the first test to 2.
    m_Graph.m_PerScreen = 100;
    m_Graph.Size(&dc);
    EXPECT_EQ(m_Graph.m_PointSize, 2);
    EXPECT_EQ(m_Graph.m_PointGap, 1);
    EXPECT_EQ(m_Graph.m_CurveWidth, 1);
}

TEST_F(GraphTest, FixedScaleIsKept)
{
    RecordingDC dc({1024, 768});
    m_Graph.m_AutoScale = 0;
    // Both values differ from the 5 and 1 that automatic scaling finds for this data, so a
    // recalculation would show.
    m_Graph.m_Min = 2.0;
    m_Graph.m_Step = 0.5;
    m_Graph.Size(&dc);
    EXPECT_EQ(m_Graph.m_Min, 2.0);
    EXPECT_EQ(m_Graph.m_Step, 0.5);
}

// The same FONT1=1.5 gives 57 at text size 0 (38 x 1.5) but 38 at text size 2, so the option and
// the size both count.
struct TitleCase {
    int textSize;
    const char* specialOptions;
    int height;
};

class TitleHeight : public GraphTest, public testing::WithParamInterface<TitleCase> {};

TEST_P(TitleHeight, FollowsTheTextSize)
{
    m_App.m_TextSize = GetParam().textSize;
    m_App.m_SpecialOptions = GetParam().specialOptions;
    RecordingDC dc({1024, 768});
    DrawRecorded(dc);
    const platform::DrawItem* title = dc.FindText(QStringLiteral("X-Bar Chart"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.height, GetParam().height);
}

// The title is min(768 / 20, 1024 / 20) = 38 units high, times the scale.
INSTANTIATE_TEST_SUITE_P(Table, TitleHeight, testing::Values(
    TitleCase{0, "", 38}, TitleCase{1, "", 30}, TitleCase{3, "", 45}, TitleCase{4, "", 49},
    TitleCase{0, "FONT1=1.5", 57}, TitleCase{2, "FONT1=1.5", 38}));

TEST_F(GraphTest, PrintedTextsTakeThePaperSize)
{
    RecordingDC page({2550, 3300}, true, 300);
    // The width decides: 2550 / 700 = 3.643 is less than 3300 / 900 = 3.667. That gives 65.57 and
    // 43.71, both truncated.
    Print(page);
    // min(2550 / 700, 3300 / 900) x 18 and x 12.
    EXPECT_EQ(page.FindText(QStringLiteral("X-Bar Chart"))->font.height, 65);
    EXPECT_EQ(page.FindText(QStringLiteral("5.0"))->font.height, 43);
}

TEST_F(GraphTest, PrintDelayShowsEachMilestoneAndWaits)
{
    // The manual clock stands in for the real one, so the waits are added up instead of slept
    // through.
    platform::ScopedManualClock clock;
    m_App.m_SpecialOptions = QStringLiteral("PRINTDELAY=SHOW");
    RecordingDC window({1024, 768});
    DrawRecorded(window);
    // The option acts on printing alone; a window drawn with it set shows no milestone.
    EXPECT_TRUE(m_App.m_StatusTexts.isEmpty());

    RecordingDC page({2550, 3300}, true, 300);
    Print(page);
    QStringList expected = {"Start of Graph::Size."};
    for (const char* tag : {"a", "b", "c", "d", "e", "f", "1", "2", "3", "4", "5", "6"})
        expected << QStringLiteral("TAG %1 of Graph::Size.").arg(tag);
    expected << "..End of Graph::Size." << "Start of Graph::Sub1.";
    for (const char* tag : {"7", "8", "9", "A", "B"})
        expected << QStringLiteral("TAG %1 of Graph::Sub1.").arg(tag);
    expected << "..End of Graph::Sub1.";
    EXPECT_EQ(m_App.m_StatusTexts, expected);
    // 1 + 12 + 2 + 5 + 1 = 21 messages at 300 ms each make 6300 ms.
    EXPECT_EQ(clock.TickMs(), 300 * expected.size());
}

} // namespace
