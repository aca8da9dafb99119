#include "charts/view/SubgroupWindow.h"

#include <algorithm>

namespace chartview {

namespace {

void FollowHighlight(const SubgroupWindowInput& in, SubgroupWindow& w)
{
    const int h = in.highlighted;
    if (h <= 0 || h > in.numSgs || !in.highlightPending)
        return;
    if (h < w.firstShown)
        w.firstShown = h;
    const int last = w.firstShown + w.numShown - 1;
    if (h > last && in.numSgs > in.chartWidth)
        w.firstShown = h - in.chartWidth + 1;
    w.syncScrollBar = true;
}

} // namespace

SubgroupWindow ChooseSubgroupWindow(const SubgroupWindowInput& in)
{
    const int n = in.numSgs, width = in.chartWidth, m = in.mostRecentCount;
    SubgroupWindow w;
    w.firstShown = in.firstShown;
    if (in.mostRecent && in.process) {
        w.numShown = std::min({m, width, n});
        if (w.firstShown == -1) {
            w.firstShown = n - std::min(m, width) + 1;
            w.syncScrollBar = true;
        }
        w.firstShown = std::max(w.firstShown, 1);
    } else if (in.mostRecent) {
        // The page covers the newest subgroups it shows: counting the first
        // from the chart width as well would run the last past the end.
        w.numShown = std::min(m, n);
        w.firstShown = std::max(1, n - w.numShown + 1);
    } else if (in.process) {
        if (w.firstShown == -1) {
            w.firstShown = std::max(1, n - width + 1);
            w.syncScrollBar = true;
        }
        w.numShown = std::min(width, n);
    } else {
        w.firstShown = 1;
        w.numShown = n;
    }
    if (in.process)
        FollowHighlight(in, w);
    // Never past the newest subgroup, whatever the window was before.
    const int last = std::max(1, n - w.numShown + 1);
    if (w.firstShown > last) {
        w.firstShown = last;
        w.syncScrollBar = true;
    }
    return w;
}

} // namespace chartview
