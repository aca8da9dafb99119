#pragma once
// Which subgroups a chart shows: the window of W subgroups across the chart
// over the N in memory, by the document's subgroup choice, the chart's
// position and a highlight the entry view asked to bring into view.
namespace chartview {

struct SubgroupWindowInput {
    int numSgs = 0;          // N
    int chartWidth = 0;      // W
    int mostRecentCount = 0; // M
    bool mostRecent = false; // the document shows its most recent subgroups
    bool process = true;     // a control chart (X, R, P, U, N, C)
    int firstShown = -1;     // -1: show the newest subgroups
    int highlighted = -99;   // the linked subgroup of this chart, else -99
    bool highlightPending = false;
};

struct SubgroupWindow {
    int firstShown = 1;
    int numShown = 0;
    bool syncScrollBar = false; // the scroll bar must follow the new position
};

SubgroupWindow ChooseSubgroupWindow(const SubgroupWindowInput& in);

} // namespace chartview
