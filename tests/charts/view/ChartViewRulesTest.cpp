// Which subgroups a chart shows, how its scroll bar moves them, and the
// titles it hands to its drawing engine.
#include "charts/view/ChartScroll.h"
#include "charts/view/ChartTitles.h"
#include "charts/view/SubgroupWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace chartview;

// Checks the arithmetic and wording behind a chart's view through plain function calls, with no
// window open. ChooseSubgroupWindow picks the first subgroup to show, how many, and whether the
// scroll bar must be set to match. ScrolledPosition, FirstShownAt and PositionFor turn scroll
// messages into positions, and positions into first subgroups and back. The title functions build
// their text from a TitleInput or from counts and a selection's name. Subgroups are numbered from
// 1, and the tests build their own inputs and share no state.
TEST(SubgroupWindow, FollowsTheSubgroupChoiceAndTheChartKind)
{
    // Inputs in order: subgroups held, number across the chart, size of the most recent choice,
    // whether that choice is on, whether this is a chart rather than the histogram page, and the
    // scrolled first subgroup, -1 for none. A window at the end starts at held - shown + 1, so 25
    // of 100 start at 76. The histogram page ignores the number across and the scrolled position,
    // and does not ask for the scroll bar to be set.
    const struct {
        const char* name;
        SubgroupWindowInput in;
        int first, shown;
        bool sync;
    } cases[] = {
        {"most recent 25 of 100, 30 across", {100, 30, 25, true, true, -1}, 76, 25, true},
        {"most recent 25 of 10", {10, 30, 25, true, true, -1}, 1, 10, true},
        {"all of 10, 30 across", {10, 30, 25, false, true, -1}, 1, 10, true},
        {"all of 100, newest 30", {100, 30, 25, false, true, -1}, 71, 30, true},
        {"a scrolled position stays", {100, 30, 25, false, true, 12}, 12, 30, false},
        {"a position past fewer subgroups, most recent", {12, 30, 12, true, true, 31}, 1, 12, true},
        {"a position past fewer subgroups, 10 across", {24, 10, 60, false, true, 31}, 15, 10, true},
        {"none at all", {0, 30, 25, false, true, -1}, 1, 0, true},
        {"histogram page, most recent", {100, 30, 25, true, false, 40}, 76, 25, false},
        {"histogram page, most recent 100 of 60, 30 across", {60, 30, 100, true, false, 40}, 1, 60, false},
        {"histogram page, most recent 50 of 100, 30 across", {100, 30, 50, true, false, 40}, 51, 50, false},
        {"histogram page, all", {100, 30, 25, false, false, 40}, 1, 100, false},
    };
    for (const auto& c : cases) {
        const SubgroupWindow w = ChooseSubgroupWindow(c.in);
        EXPECT_EQ(w.firstShown, c.first) << c.name;
        EXPECT_EQ(w.numShown, c.shown) << c.name;
        EXPECT_EQ(w.syncScrollBar, c.sync) << c.name;
    }
}

TEST(SubgroupWindow, BringsAPendingHighlightIntoView)
{
    // Scrolled to 50 with 30 across, the window covers 50 to 79.
    SubgroupWindowInput in{100, 30, 25, false, true, 50};
    in.highlightPending = true;
    in.highlighted = 20;
    // A highlight left of the window becomes the first subgroup shown.
    EXPECT_EQ(ChooseSubgroupWindow(in).firstShown, 20);
    in.highlighted = 95;
    // A highlight right of the window becomes the last one shown: 95 - 30 + 1 = 66.
    EXPECT_EQ(ChooseSubgroupWindow(in).firstShown, 66);
    in.highlighted = 60;
    // 60 already lies within 50 to 79, so the window stays.
    EXPECT_EQ(ChooseSubgroupWindow(in).firstShown, 50);
    // A highlight past the subgroups held is not followed.
    in.highlighted = 101;
    EXPECT_EQ(ChooseSubgroupWindow(in).firstShown, 50);
    in.highlightPending = false;
    in.highlighted = 95;
    // Without a pending request even a highlight outside the window moves nothing.
    EXPECT_EQ(ChooseSubgroupWindow(in).firstShown, 50);
}

TEST(ChartScroll, MovesByLinePageAndThumb)
{
    // 100 subgroups, 25 across, range 0..4000: limit 3000, page 1000, step 40.
    const struct {
        int code, pos, track, expected;
    } cases[] = {
        {SB_LINERIGHT, 0, 0, 40},        {SB_LINELEFT, 400, 0, 360},      {SB_LINERIGHT, 2990, 0, 3000},
        {SB_PAGERIGHT, 2990, 0, 3000},   {SB_PAGELEFT, 2500, 0, 1500},    {SB_THUMBTRACK, 100, 1234, 1234},
        {SB_THUMBPOSITION, 100, 0, 0},   {SB_ENDSCROLL, 700, 0, 700},
    };
    // Line and page moves stop at the limit, so 2990 + 40 gives 3000. Thumb messages take the
    // track position as it is, and the end of scrolling keeps the old position.
    for (const auto& c : cases)
        EXPECT_EQ(ScrolledPosition(c.code, c.pos, c.track, 100, 25, 4000), c.expected) << c.code << " " << c.pos;
    // One step of 40 is one subgroup, and numbering starts at 1: 40 / 40 + 1 = 2.
    EXPECT_EQ(FirstShownAt(40, 100, 25, 4000), 2);
    EXPECT_EQ(FirstShownAt(3000, 100, 25, 4000), 76);
    EXPECT_EQ(FirstShownAt(0, 100, 25, 4000), 1);
    // A position beyond the limit still gives the last full window, 76 to 100.
    EXPECT_EQ(FirstShownAt(4000, 100, 25, 4000), 76);
    EXPECT_EQ(PositionFor(76, 100, 25, 4000), 3000);
    EXPECT_EQ(PositionFor(1, 100, 25, 4000), 0);
}

TEST(ChartScroll, AllSubgroupsAcrossTheChartKeepTheFirst)
{
    // 10 subgroups fit within 25 across, which leaves nothing to scroll.
    EXPECT_EQ(ScrolledPosition(SB_LINERIGHT, 0, 0, 10, 25, 4000), 0);
    EXPECT_EQ(FirstShownAt(2000, 10, 25, 4000), 1);
    // With no subgroups there is no step size to divide the range into, and the position must
    // still be 0.
    EXPECT_EQ(PositionFor(1, 0, 25, 4000), 0);
}

TEST(ChartTitles, TakeTheFirstMatchingRule)
{
    // Fields left out of a row keep their defaults. The rows fix which rule wins: a picked sample
    // comes before the flag that otherwise gives "Medians", and varying sizes replace the usual NP
    // title with a warning.
    const struct {
        TitleInput in;
        const char* upper;
        const char* lower;
    } cases[] = {
        {{'X', false, 1, 3, 0}, "Moving Averages (3)", "Moving Ranges (3)"},
        {{'X', false, 1, 1, 2}, "Individuals (sample 2 only)", "Moving Ranges"},
        {{'X', false, 1, 1, 0}, "Individuals", "Moving Ranges"},
        {{'X', false, 5, 1, 3, true}, "Averages (sample 3 only)", "Ranges"},
        {{'X', false, 5, 1, 0, true}, "Medians", "Ranges"},
        {{'R', false, 5, 1, 0, false, false, 0, "XBARS=1"}, "Averages", "Std Dev"},
        {{'U', true, 5}, "U Chart (non-conformities per unit)", "Ranges"},
        {{'N', true, 5, 1, 0, false, true}, "NP Chart (Warning! SG sizes vary!)", "Ranges"},
        {{'N', true, 5}, "NP Chart (nonconforming units)", "Ranges"},
        {{'C', true, 5}, "C Chart (# of nonconformities)", "Ranges"},
        {{'P', true, 5, 1, 0, false, false, 0, "ATTR=PPM"}, "P Chart (PPM non-conforming)", "Ranges"},
        {{'P', true, 5}, "P Chart (% non-conforming)", "Ranges"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperChartTitle(c.in), c.upper);
        EXPECT_EQ(LowerChartTitle(c.in), c.lower) << c.upper;
    }
}

TEST(ChartTitles, HistogramPageByModeAndPickedSample)
{
    const struct {
        int mode, pick;
        const char* title;
    } cases[] = {
        {0, 0, "Histogram"},
        {0, 4, "Histogram (sample 4 only)"},
        {1, 0, "Quartile Distribution by Sample Number"},
        {1, 2, "Quartile Distribution (sample 2 only)"},
        {2, 0, "Scatter Plot"},
        {2, 1, "Scatter Plot (sample 1 only)"},
    };
    // A picked sample is appended in each mode, and in mode 1 it also replaces "by Sample Number".
    for (const auto& c : cases) {
        TitleInput in;
        in.letter = 'H';
        in.histogramMode = c.mode;
        in.pickSample = c.pick;
        EXPECT_EQ(HistogramPageTitle(in), c.title);
    }
}

TEST(ChartTitles, SubgroupsLine)
{
    // The spacing is part of the result: three blanks follow a range, while "none" has its blanks
    // before the bracket.
    EXPECT_EQ(SubgroupsLine(10, 1, 10, "All"), "10: 1 - 10 (All)   ");
    EXPECT_EQ(SubgroupsLine(0, 1, 0, "Most recent 25 SGs"), "none    (Most recent 25 SGs)");
}

// A load cut by the caps of the arrays says how many of the newest it holds.
TEST(ChartTitles, ALoadCutToItsLimitNamesTheNewestItHolds)
{
    EXPECT_EQ(LoadedSelectionTitle("Most recent 30000 SGs", 8000), "Most recent 30000 SGs, the newest 8,000 subgroups");
    EXPECT_EQ(LoadedSelectionTitle("All", 960), "All, the newest 960 subgroups");
    // A limit of 0 means the load was not cut, so the title passes through unchanged.
    EXPECT_EQ(LoadedSelectionTitle("All", 0), "All");
    EXPECT_EQ(SubgroupsLine(8000, 7976, 8000, LoadedSelectionTitle("User Query", 8000)),
              "8000: 7976 - 8000 (User Query, the newest 8,000 subgroups)   ");
}

} // namespace
