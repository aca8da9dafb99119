// Graph::SubgroupAtPoint: which subgroup a click in the chart window falls
// on, from the layout of the last upper and lower plots drawn.
#include "charts/graph/Graph.h"

#include "document/AppState.h"

#include <algorithm>

Graph::PlotHitLayout Graph::HitLayout() const
{
    return {m_PlotLeft, m_PlotRight, m_PointSize, m_PerScreen, m_Shown, m_FirstShown,
            m_UpperBandTop, m_UpperBandBottom, m_LowerBandTop, m_LowerBandBottom};
}

int Graph::SubgroupAtPoint(int x, int y, int mode)
{
    return SubgroupAtPoint(x, y, mode, HitLayout());
}

int Graph::SubgroupAtPoint(int x, int y, int mode, const PlotHitLayout& l)
{
    if (mode == 1)
        return x;
    m_pApp = &SharedState();
    const double left = l.plotLeft + l.pointSize;
    const double right = l.plotRight - 1.5 * l.pointSize;
    // One position across has no spacing of its own: it takes the plot's.
    const double spacing = (right - left) / std::max(l.perScreen - 1, 1);
    if (spacing <= 0.0)
        return 0;
    const int i = int((x - left) / spacing + 1.0 + 0.5);
    if (i <= 0 || i > l.shown || y < l.upperTop)
        return 0;
    if (IsAttribute()) {
        if (y > l.upperBottom)
            return 0;
    } else if (y > l.lowerBottom || (y > l.upperBottom && y < l.lowerTop)) {
        return 0;
    }
    const int subgroup = l.firstShown + i - 1;
    if (m_pApp)
        m_pApp->m_HighlightedSubgroup = subgroup;
    return subgroup;
}
