// Graph::SubgroupAtPoint: which subgroup a click in the chart window falls
// on, from the layout of the last upper and lower plots drawn.
#include "charts/graph/Graph.h"

#include "document/AppState.h"

#include <algorithm>

int Graph::SubgroupAtPoint(int x, int y, int mode)
{
    if (mode == 1)
        return x;
    m_pApp = &SharedState();
    const double left = m_PlotLeft + m_PointSize;
    const double right = m_PlotRight - 1.5 * m_PointSize;
    // One position across has no spacing of its own: it takes the plot's.
    const double spacing = (right - left) / std::max(m_PerScreen - 1, 1);
    if (spacing <= 0.0)
        return 0;
    const int i = int((x - left) / spacing + 1.0 + 0.5);
    if (i <= 0 || i > m_Shown || y < m_UpperBandTop)
        return 0;
    if (IsAttribute()) {
        if (y > m_UpperBandBottom)
            return 0;
    } else if (y > m_LowerBandBottom || (y > m_UpperBandBottom && y < m_LowerBandTop)) {
        return 0;
    }
    const int subgroup = m_FirstShown + i - 1;
    if (m_pApp)
        m_pApp->m_HighlightedSubgroup = subgroup;
    return subgroup;
}
