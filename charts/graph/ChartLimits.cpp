// Control chart limits, centre line, their labels, the limit caption and
// the value axis.
#include "charts/graph/ChartPass.h"

#include "charts/DrawingRoutines.h"
#include "charts/graph/GraphOwner.h"
#include "charts/graph/HistogramPage.h"
#include "charts/stats/ValueFormat.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "platform/draw/DrawingMessages.h"

#include <algorithm>
#include <cmath>
#include <optional>

using platform::DeviceContext;

namespace {

constexpr double kLimitTooLarge = 99999999999.0;

bool IsPpmChart(const Graph& graph, bool attribute)
{
    return attribute && graph.m_Text.contains(QStringLiteral("PPM"));
}

const CQuorinDoc* DocOf(const Graph& graph)
{
    return graph.m_pOwner ? graph.m_pOwner->m_pDoc : nullptr;
}

using histogram_page::Formatted;

} // namespace

QString LimitFormat(const Graph& graph, bool attribute)
{
    if (IsPpmChart(graph, attribute))
        return QStringLiteral("%7.1f");
    const CQuorinDoc* doc = DocOf(graph);
    return doc && !doc->m_FmtCalcs.isEmpty() ? doc->m_FmtCalcs : QStringLiteral("%6.3f");
}

QString AxisFormat(const Graph& graph, bool attribute)
{
    if (IsPpmChart(graph, attribute))
        return QStringLiteral("%7.0f");
    const CQuorinDoc* doc = DocOf(graph);
    if (doc && !doc->m_FmtScale.isEmpty())
        return doc->m_FmtScale;
    // The bounds are float values widened to double, so steps at a bound do not fall alike: 0.001f
    // and 0.1f lie slightly above the decimal value, 0.01f slightly below. A step of 0.001 thus
    // gets four decimals, while 0.01 and 0.1 both get two.
    const double step = graph.m_Step;
    if (step < double(0.001f))
        return QStringLiteral("%7.4f");
    if (step < double(0.01f))
        return QStringLiteral("%7.3f");
    if (step < double(0.1f))
        return QStringLiteral("%7.2f");
    return QStringLiteral("%7.1f");
}

QString Graph::LimitCaption() const
{
    return m_ExtendedLimits ? QStringLiteral("Extended Limits")
           : m_ModifiedLimits ? QStringLiteral("Modified Limits")
                              : QStringLiteral("Control Limits");
}

int Graph::LimitCaptionLeft(DeviceContext* dc) const
{
    const int w = m_AreaWidth;
    // Where the chart has no caption the right edge of the area comes back, so the result then
    // marks no room as taken.
    if (m_Part != graph::kUpperChart || m_Count <= 0 || (m_pOwner && (m_pOwner->m_NoLimitLabels || m_pOwner->m_SideTableMode)))
        return m_AreaLeft + w;
    int tw = 0;
    MeasureText(LimitCaption(), Font(), TextHeight(24, 32, 6, 14), &tw, nullptr, dc);
    // Centred between plot and area edge, then held 5 units inside the right edge: m_PlotRight
    // 400, w 500 and tw 120 give min(390, 375) = 375, to which m_AreaLeft is added. A caption
    // wider than the area starts at its left.
    return m_AreaLeft + std::max(0, std::min((m_PlotRight + w) / 2 - tw / 2, w - tw - 5));
}

void Graph::DrawLimitCaption(DeviceContext* dc) const
{
    if (m_pOwner && (m_pOwner->m_NoLimitLabels || m_pOwner->m_SideTableMode))
        return;
    const QString text = LimitCaption();
    // The same TextHeight arguments as in LimitCaptionLeft: the position was reckoned from that
    // width, and the underline takes its length from tw.
    const int h = TextHeight(24, 32, 6, 14);
    int tw = 0, th = 0;
    MeasureText(text, Font(), h, &tw, &th, dc);
    const int x = LimitCaptionLeft(dc);
    TextOutSimple(text, x, m_PlotTop - th - 3, 0, platform::kTransparentBack, Font(), h, dc);
    DrawLine(x, m_PlotTop - 2, x + tw, m_PlotTop - 2, 0, 1, 0, dc);
}

// Centred on the label column, moved left to end inside the window; a label
// that would then reach the plot, which is copied over it, is left out.
void Graph::DrawLabel(DeviceContext* dc, const QString& text, int rowY, int lineY) const
{
    const int h = TextHeight(28, 32, 7, 12);
    int tw = 0, th = 0;
    MeasureText(text, Font(), h, &tw, &th, dc);
    const int x = std::min(m_Label2X - tw / 2, m_AreaLeft + m_AreaWidth - tw);
    if (x <= m_PlotRight + 1)
        return;
    TextOutSimple(text, x, rowY - th / 2, TextColour(), platform::kTransparentBack, Font(), h, dc);
    // The leader runs from the label left to the label column; a label
    // that reaches past the column's start would have it through its text.
    if (x - 2 > m_LabelX - 3)
        DrawLine(x - 2, rowY, m_LabelX - 3, lineY, m_GuideColour, m_LineWidth, 0, dc);
}

// Lines go to pass.target, whose coordinates are shifted by m_OriginX and m_OriginY, while the
// label goes to dc unshifted: y serves the range test and the label, ty the drawing. An oversized
// limit raises a message and does not stop the drawing.
void Graph::DrawLimit(const ChartPass& pass, DeviceContext* dc, double limit, int row, bool upper) const
{
    const int y = graph::ValueY(m_BaseY, limit, m_Min, m_YScale);
    if (std::fabs(limit) > kLimitTooLarge)
        platform::ShowDrawingMessage(QStringLiteral("Possible uclmax problem (a)."));
    const bool attribute = IsAttribute();
    const bool tableMode = m_pOwner && m_pOwner->m_DataTableMode;
    const int pw = m_PlotRight - m_PlotLeft;
    const int segment = std::max(1, attribute ? pw / std::max(m_PerScreen, 1) : pw / 15);
    const int x0 = m_PlotLeft - m_OriginX;
    const int xe = pass.xEnd - m_OriginX;
    const int ty = y - m_OriginY;
    const bool inside = y >= m_PlotTop && y <= m_PlotBottom;

    if (!attribute || tableMode) {
        if (inside) {
            // A single limit becomes a row of dashes: on a chart that is not an attribute chart,
            // pw 600 makes segment 40, and dashes run from x0 + 10 to x0 + 30, x0 + 50 to x0 + 70
            // and so on, clipped at xe - 2.
            const int n = (segment + xe) / segment;
            for (int k = 0; k < (upper ? n : n + 1); ++k) {
                const int x1 = x0 + 2 + segment / 5 + k * segment;
                const int x2 = std::min(x1 + segment / 2, xe - 2);
                // DrawBar3D swaps ends given in reverse, so a dash starting past the clip must be
                // skipped here or it would be drawn backwards.
                if (x2 > x1)
                    DrawBar3D(x1, ty, x2, ty, ChartPass::kGrey, m_LimitBarWidth, 0, pass.target);
            }
        }
    } else if (m_pOwner) {
        const std::vector<double>& limits = upper ? m_pOwner->m_SgUCL : m_pOwner->m_SgLCL;
        // The limits may be fewer than the chart's points; held keeps the reads below within both
        // counts.
        const int held = std::min<int>(int(limits.size()), m_Count);
        if (held > 0) {
            const double largest = *std::max_element(limits.begin(), limits.begin() + held);
            if (std::fabs(largest) > kLimitTooLarge)
                platform::ShowDrawingMessage(QStringLiteral("Possible uclmax problem (b)."));
        }
        for (int i = 0; i < pass.n; ++i) {
            const int j = pass.Index(i, m_FirstShown);
            if (j >= held)
                break;
            const int ly = graph::ValueY(m_BaseY, limits[j], m_Min, m_YScale);
            if (ly < m_PlotTop || ly > m_PlotBottom)
                continue;
            // The dash starts a fifth of a step left of its point. For i = 0 and a step of 40 that
            // is -8, so the start is held at x0.
            const int x1 = std::max(x0 + int((i - 0.2) * m_XStep), x0);
            const int x2 = std::min(x1 + segment / 2, xe);
            if (x2 > x1)
                DrawBar3D(x1, ly - m_OriginY, x2, ly - m_OriginY, ChartPass::kGrey, m_LimitBarWidth, 0, pass.target);
        }
    }
    // The label shows the limit passed in and depends on that value lying in the plot, even where
    // separate subgroup limits were drawn.
    if (inside && !(m_pOwner && (m_pOwner->m_NoLimitLabels || m_pOwner->m_SideTableMode)))
        DrawLabel(dc, Formatted(LimitFormat(*this, attribute), limit), m_LabelRowY[row], y);
}

void Graph::DrawCentreLine(const ChartPass& pass, DeviceContext* dc) const
{
    // The mean stands in for m_CL when the chart has extended or modified limits and the matching
    // option is set; either pair is enough.
    const bool meanCentre = (m_ExtendedLimits && pass.options.Has(options::keywords::kExtendedLineMean))
                            || (m_ModifiedLimits && pass.options.Has(options::keywords::kModifiedLineMean));
    const double centre = meanCentre ? m_MeanLine : m_CL;
    const int y = graph::ValueY(m_BaseY, centre, m_Min, m_YScale);
    const bool labels = !(m_pOwner && (m_pOwner->m_NoLimitLabels || m_pOwner->m_SideTableMode));
    const QString format = LimitFormat(*this, IsAttribute());
    if (y >= m_PlotTop && y <= m_PlotBottom) {
        DrawBar3D(m_PlotLeft - m_OriginX, y - m_OriginY, pass.xEnd - m_OriginX, y - m_OriginY, ChartPass::kGrey,
                  m_LimitBarWidth, 0, pass.target);
        if (labels)
            DrawLabel(dc, Formatted(format, centre), m_LabelRowY[1], y);
    }
    const bool tableMode = m_Printing && m_pOwner && m_pOwner->m_DataTableMode;
    if (!(m_ExtendedLimits || m_ModifiedLimits) || tableMode || !labels)
        return;
    QString prefix;
    // Plot 1 takes its prefix ahead of the chart type. For attribute charts the first letter of
    // the type decides, in upper or lower case, and an unlisted letter leaves the prefix empty.
    if (pass.plot == 1) {
        prefix = QStringLiteral("RBar: ");
    } else if (!IsAttribute()) {
        prefix = QStringLiteral("XDB: ");
    } else if (m_pOwner && !m_pOwner->m_ChartType.isEmpty()) {
        switch (m_pOwner->m_ChartType.at(0).toUpper().toLatin1()) {
        case 'P': prefix = QStringLiteral("PBar: "); break;
        case 'U': prefix = QStringLiteral("UBar: "); break;
        case 'N': prefix = QStringLiteral("NBar: "); break;
        case 'C': prefix = QStringLiteral("CBar: "); break;
        default: break;
        }
    }
    // The mean's label sits half way between two rows to keep off the centre line's own: rows at
    // 100, 140 and 180 give 120, or 160 when m_CL is greater than the mean.
    const int rowY = m_CL <= m_MeanLine ? (m_LabelRowY[0] + m_LabelRowY[1]) / 2
                                        : (m_LabelRowY[1] + m_LabelRowY[2]) / 2;
    DrawLabel(dc, prefix + Formatted(format, m_MeanLine), rowY,
              graph::ValueY(m_BaseY, m_MeanLine, m_Min, m_YScale));
}

bool Graph::HasValueAxis() const
{
    if (m_pOwner && m_pOwner->m_NoLimitLabels && !m_Printing)
        return false;
    if (m_Part == graph::kUpperChart || m_Part == graph::kLowerChart)
        return m_Count > 0;
    return m_Part == graph::kHistogramPage && !(m_pOwner && m_pOwner->m_HistogramMode == 2);
}

// Lower windows mark fewer scale lines; with every line marked, every
// second one is labelled.
int Graph::AxisLineEvery() const
{
    const int height = m_AreaHeight;
    return height < 200 ? 5 : height < 300 ? 4 : height < 400 ? 3 : height < 500 ? 2 : 1;
}

bool Graph::IsAxisLabelled(int line) const
{
    return AxisLineEvery() > 1 || line % 2 == 0;
}

QString Graph::AxisLabel(const QString& format, int line) const
{
    return Formatted(format, m_Min + line * m_Step);
}

// Walks the same lines with the same type height, format and tick length as DrawValueAxis; change
// both together, or labels begin left of the room reserved. A widest label of 40 in an area 500
// wide needs 40 + 2 + 15 = 57.
int Graph::ValueAxisRoom(DeviceContext* dc) const
{
    const int h = TextHeight(28, 32, 7, 12);
    const QString format = AxisFormat(*this, IsAttribute());
    int widest = 0;
    for (int k = 0; k < m_GridLines; k += AxisLineEvery()) {
        if (!IsAxisLabelled(k))
            continue;
        int tw = 0;
        MeasureText(AxisLabel(format, k), Font(), h, &tw, nullptr, dc);
        widest = std::max(widest, tw);
    }
    return widest + 2 + int(0.03 * m_AreaWidth);
}

void Graph::DrawValueAxis(DeviceContext* dc) const
{
    const int h = TextHeight(28, 32, 7, 12);
    const QString format = AxisFormat(*this, IsAttribute());
    const int tickEnd = m_PlotLeft - int(0.03 * m_AreaWidth);
    const int shortEnd = m_PlotLeft - int(0.015 * m_AreaWidth);
    const int tickWidth = m_Printing && m_PlotRight - m_PlotLeft > 300 ? 2 : 1;
    // A label keeps a gap of a quarter of its height to the one below it;
    // one that would crowd it, or would begin left of the window or page,
    // is left out, its scale line stays.
    std::optional<int> lastLabelY;
    for (int k = 0; k < m_GridLines; k += AxisLineEvery()) {
        const int y = m_BaseY - graph::PixelOffset(k * m_Step * m_YScale);
        if (!IsAxisLabelled(k)) {
            DrawLine(m_PlotLeft - 3, y, shortEnd, y, 0, 1, 0, dc);
            continue;
        }
        const QString text = AxisLabel(format, k);
        int tw = 0, th = 0;
        MeasureText(text, Font(), h, &tw, &th, dc);
        const int x = tickEnd - tw - 2;
        // For th 12 the distance must be at least 15, written in whole numbers as 4 * 15 >= 5 *
        // 12. lastLabelY moves on only when a label is drawn, so one left out does not push out
        // the next.
        if (x >= m_AreaLeft && (!lastLabelY || 4 * (*lastLabelY - y) >= 5 * th)) {
            TextOutSimple(text, x, y - th / 2, TextColour(), platform::kTransparentBack, Font(), h, dc);
            lastLabelY = y;
        }
        DrawLine(m_PlotLeft - 3, y, tickEnd, y, 0, tickWidth, 0, dc);
        // On paper a labelled line also crosses the plot; lines with a short tick have already
        // been passed over above.
        if (m_Printing)
            DrawLine(m_PlotLeft, y, m_PlotRight, y, 0, 1, 0, dc);
    }
}
