// The quartile distribution of the histogram page: one column per sample
// number, a box from the smallest to the largest value, a wider box from
// the first to the third quartile, and the median across it.
#include "charts/graph/HistogramPage.h"

#include "charts/DrawingRoutines.h"
#include "charts/graph/GraphOwner.h"
#include "charts/stats/SubgroupStatistics.h"
#include "document/QuorinDoc.h"
#include "platform/draw/DrawingMessages.h"

#include <algorithm>

using platform::COLORREF;

void Graph::DrawQuartiles(platform::DeviceContext* dc) const
{
    const CQuorinDoc* doc = m_pOwner ? m_pOwner->m_pDoc : nullptr;
    const int m = std::max(doc ? doc->m_SgSize : 1, 1);
    // A picked sample number outside the subgroup has no column to stand in.
    const int pick = doc && doc->m_PickSample >= 1 && doc->m_PickSample <= m ? doc->m_PickSample : 0;
    const int pw = m_PlotRight - m_PlotLeft;
    const int s = pw / m;
    const int u = std::min(s / 12, (pw / 8) / 12);
    const int lineWidth = u / 2 < 2 ? 1 : u / 2;
    const COLORREF rangeColour = m_Printing ? 0x80FFFF : 0x00F0F0;
    const COLORREF quartileColour = m_Printing ? 0xFFC0C0 : 0xFF8080;
    const COLORREF shadow = m_Printing ? 0 : 0x808080;
    const int style = PageBorderStyle();
    auto y = [this](double v) { return graph::ValueY(m_BaseY, v, m_Min, m_YScale); };

    // The values held stop at kMaxSubgroups, whatever count the chart gives.
    const int held = std::clamp(m_Shown, 0, kMaxSubgroups);
    const int wanted = pick ? m_Shown : m_Shown / m;
    if (wanted > kMaxSubgroups)
        platform::ShowDrawingMessage(QStringLiteral("Cannot process more than 8,000 subgroups here."));
    for (int j = 1; j <= m; ++j) {
        if (pick && j != pick)
            continue;
        std::vector<double> column;
        if (pick) {
            column.assign(m_Values.begin(), m_Values.begin() + held);
        } else {
            for (int i = j - 1; i < held && i < m_Shown / m * m; i += m)
                column.push_back(m_Values[i]);
        }
        std::erase_if(column, graph::IsNoValue);
        double low = 0.0, high = 0.0;
        if (!column.empty()) {
            const auto [lowest, highest] = std::minmax_element(column.begin(), column.end());
            low = *lowest;
            high = *highest;
        }
        const stats::Quartiles q = stats::MedianQuartiles(column);
        const int c = m_FirstPointX + s / 2 + (j - 1) * s;
        DrawBox(c - 2 * u, y(high) - 2, c + 2 * u, y(low) + 2, u, rangeColour, shadow, style, 4, dc);
        DrawBox(c - 3 * u, y(q.q3) - 2, c + 3 * u, y(q.q1) + 2, u, quartileColour, shadow, style, 4, dc);
        DrawLine(c - 3 * u + lineWidth, y(q.median), c + 3 * u - lineWidth, y(q.median), 0, lineWidth, 0, dc);
    }
}
