/*
 * Converts between scroll bar positions and the first shown subgroup, treating the window's share
 * of the bar as one page; when all n subgroups fit in the window w, nothing scrolls.
 */
#include "charts/view/ChartScroll.h"

#include <algorithm>
#include <cmath>

namespace chartview {

int ScrolledPosition(int code, int pos, int track, int n, int w, int max)
{
    if (n <= w || n <= 0)
        return pos;
    const int limit = int((double(n - w) * max) / n);
    const double page = double(w) * max / n;
    // With n = 100, w = 20 and max = 1000, page is 200, limit is 800 and a step is 800 / 80 = 10,
    // the distance of one subgroup.
    const int step = std::max(0, int((max - page) / (n - w) + 0.5));
    switch (code) {
    case SB_LINELEFT:
        return pos - step;
    case SB_LINERIGHT:
        return std::min(pos + step, limit);
    case SB_PAGELEFT:
        return pos - int(page);
    case SB_PAGERIGHT:
        return std::min(pos + int(page), limit);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return track;
    default:
        return pos;
    }
}

int FirstShownAt(int pos, int n, int w, int max)
{
    if (n <= w || n <= 0)
        return 1;
    const double page = double(w) * max / n;
    const int first = int(pos / (max - page) * (n - w) + 0.5) + 1;
    return std::clamp(first, 1, n - w + 1);
}

int PositionFor(int first, int n, int w, int max)
{
    if (n <= w || n <= 0)
        return 0;
    return int((max - double(w) * max / n) * (first - 1) / (n - w));
}

} // namespace chartview
