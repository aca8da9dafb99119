// The plotted points of a control chart, the line joining them, the status
// they give the chart and the labels of the run boxes.
#include "charts/graph/ChartPass.h"

#include "charts/DrawingRoutines.h"
#include "charts/graph/GraphOwner.h"
#include "charts/stats/PointJudgement.h"
#include "document/options/OptionKeywords.h"

#include <algorithm>
#include <vector>

using platform::COLORREF;

namespace {

// Turns subgroup values into a joined line, coloured markers and a chart status. HasPoint and
// LimitsAt prepare what Judged needs, and both DrawPoints and SetStatus go through Judged, so
// marker colours and status follow the same zone test. Two indices run side by side: i counts
// positions in the drawn range, j = pass.Index(i, m_FirstShown) addresses the subgroup arrays.
// PointAt subtracts m_OriginX and m_OriginY, so PlotTarget must have set them before drawing, and
// DrawRunLabels needs the boxes DrawRuns left in the pass.
constexpr COLORREF kGreenPoint = 0x00FF00;
constexpr COLORREF kRedPoint = 0x0000FF;
constexpr COLORREF kYellowPoint = 0x00FFFF;
constexpr COLORREF kExcludedPoint = 0xFF8264;
constexpr COLORREF kOrange = 0x0080FF;
constexpr int kMaxPolylineSegments = 299;

// Draws one chain of joined points, in pieces the polyline routine takes.
void DrawChain(const std::vector<QPoint>& chain, COLORREF colour, int width, platform::DeviceContext* dc)
{
    // Neighbouring pieces share a point, so the line has no gap: 600 points make 599 segments,
    // drawn as 299, 299 and 1. A chain of no points or one point draws nothing.
    for (std::size_t from = 0; from + 1 < chain.size(); from += kMaxPolylineSegments) {
        const int count = int(std::min<std::size_t>(kMaxPolylineSegments, chain.size() - 1 - from));
        // Segments occupy elements 1 to count; element 0 stays zero, hence the extra slot.
        std::vector<int> x1(count + 1), y1(count + 1), x2(count + 1), y2(count + 1);
        for (int s = 1; s <= count; ++s) {
            x1[s] = chain[from + s - 1].x();
            y1[s] = chain[from + s - 1].y();
            x2[s] = chain[from + s].x();
            y2[s] = chain[from + s].y();
        }
        DrawPolyline(count, x1.data(), y1.data(), x2.data(), y2.data(), colour, width, 0, dc);
    }
}

} // namespace

// The missing mark differs between the upper and lower plot, so the answer depends on the pass. j
// must already be a valid subgroup index, as it is not checked here.
bool Graph::HasPoint(const ChartPass& pass, int j) const
{
    const double v = m_Values[j];
    return v != pass.missingMark && !graph::IsNoValue(v);
}

stats::PointLimits Graph::LimitsAt(int j) const
{
    stats::PointLimits common{m_UCL, m_LCL, m_CL};
    // An empty limit is removed rather than passed on as a number, so its stored value cannot take
    // part in the judgement.
    if (m_UclEmpty)
        common.upper.reset();
    if (m_LclEmpty)
        common.lower.reset();
    // Attribute charts with an owner go on to the per-subgroup limits; other charts judge each
    // point by the common ones.
    if (!IsAttribute() || !m_pOwner)
        return common;
    return stats::LimitsAt(common, m_pOwner->m_SgUCL, m_pOwner->m_SgLCL, j);
}

stats::PointZone Graph::Judged(const ChartPass& pass, int j) const
{
    // The upper plot asks for warnings on both sides of the centre line, the lower plot for those
    // above it.
    return stats::Judge(m_Values[j], LimitsAt(j), pass.band,
                        pass.plot == 0 ? stats::WarningSides::Both : stats::WarningSides::Above);
}

QPoint Graph::PointAt(const ChartPass& pass, int i) const
{
    const int j = pass.Index(i, m_FirstShown);
    return {graph::PositionX(m_FirstPointX, i, m_XStep) - m_OriginX,
            graph::ValueY(m_BaseY, m_Values[j], m_Min, m_YScale) - m_OriginY};
}

void Graph::DrawConnectingLine(const ChartPass& pass) const
{
    if (m_Printing && m_pOwner && m_pOwner->m_DataTableMode)
        return;
    const COLORREF colour = m_Printing || m_Rainbow ? 0 : ChartPass::kGrey;
    std::vector<QPoint> chain;
    for (int i = 0; i < pass.n; ++i) {
        const int j = pass.Index(i, m_FirstShown);
        // A subgroup whose flag is not 1 is passed over without breaking the chain. With subgroup
        // 3 of 4 flagged out, the line runs from 2 straight to 4; if 3 is regular but has no
        // value, the line stops at 2 and a new chain starts at 4.
        if (m_PointFlag[j] != 1)
            continue;
        if (!HasPoint(pass, j)) {
            DrawChain(chain, colour, m_CurveWidth, pass.target);
            chain.clear();
            continue;
        }
        chain.push_back(PointAt(pass, i));
    }
    DrawChain(chain, colour, m_CurveWidth, pass.target);
}

// Markers are gathered in parallel vectors and drawn by one DrawBoxEx call, so all vectors must
// grow together. The highlight band is drawn inside the loop and so lies under the markers, while
// the crosses follow afterwards and lie on top.
void Graph::DrawPoints(const ChartPass& pass) const
{
    const bool oosBlack = pass.plot == 0 && pass.options.Has(options::keywords::kOosBlack);
    const int marked = m_PointSize * 5 / 3;
    const int depth = std::max(1, m_PointSize / 2);
    const int bandTop = m_PlotTop - m_OriginY;
    const int bandBottom = m_PlotBottom + pass.depth - 1 - m_OriginY;
    std::vector<int> valid, left, top, right, bottom, depths;
    std::vector<COLORREF> fills, shadows;
    std::vector<QPoint> crosses, excluded;
    std::vector<int> crossSizes;
    for (int i = 0; i < pass.n; ++i) {
        const int j = pass.Index(i, m_FirstShown);
        if (!HasPoint(pass, j))
            continue;
        const bool regular = m_PointFlag[j] == 1;
        // Later tests override earlier ones: zone colour, rainbow white, black mark, excluded
        // colour, then highlight orange. An excluded subgroup that is also highlighted therefore
        // ends up orange.
        COLORREF fill = kGreenPoint, shadow = ChartPass::kGrey;
        const stats::PointZone zone = Judged(pass, j);
        if (regular && zone == stats::PointZone::Outside)
            fill = kRedPoint;
        else if (zone != stats::PointZone::Inside)
            fill = kYellowPoint;
        if (m_Rainbow) {
            fill = 0xFFFFFF;
            shadow = 0;
        }
        if (m_Printing)
            shadow = 0;
        if (oosBlack && m_MarkFlag[j] == 1) {
            fill = 0;
            shadow = ChartPass::kGrey;
        }
        if (!regular)
            fill = kExcludedPoint;
        const QPoint p = PointAt(pass, i);
        int half = m_PointSize;
        // highlightedSubgroup counts from 1 and j from 0; zero means no highlight.
        if (pass.highlightedSubgroup > 0 && j + 1 == pass.highlightedSubgroup) {
            fill = kOrange;
            half = marked;
            DrawBox(p.x() - m_PointSize, bandTop, p.x() + m_PointSize, bandBottom, depth, kOrange, shadow, 0, 0,
                    pass.target);
        }
        // The mark list may be shorter than the subgroup range, so its size is tested before the
        // lookup.
        if (m_pOwner && j < int(m_pOwner->m_SubgroupMark.size()) && m_pOwner->m_SubgroupMark[j]) {
            half = marked;
            crosses.push_back(p);
            crossSizes.push_back(half);
        }
        if (m_Printing && !regular)
            excluded.push_back(p);
        valid.push_back(1);
        left.push_back(p.x() - half);
        top.push_back(p.y() - half);
        right.push_back(p.x() + half);
        bottom.push_back(p.y() + half);
        depths.push_back(depth);
        fills.push_back(fill);
        shadows.push_back(shadow);
    }
    if (!valid.empty())
        DrawBoxEx(int(valid.size()), valid.data(), left.data(), top.data(), right.data(), bottom.data(),
                  depths.data(), fills.data(), shadows.data(), 0, 0, pass.target);
    const int crossWidth = std::max(2, m_CurveWidth / 2);
    for (std::size_t c = 0; c < crosses.size(); ++c) {
        const QPoint p = crosses[c];
        const int s = crossSizes[c];
        DrawLine(p.x() - s, p.y() - s, p.x() + s + 1, p.y() + s + 1, 0, crossWidth, 0, pass.target);
        DrawLine(p.x() - s, p.y() + s, p.x() + s + 1, p.y() - s - 1, 0, crossWidth, 0, pass.target);
    }
    const int e = std::max(3, m_PointSize / 2);
    for (const QPoint& p : excluded) {
        DrawLine(p.x() - e, p.y() - e, p.x() + e + 1, p.y() + e + 1, 0, 1, 0, pass.target);
        DrawLine(p.x() - e, p.y() + e, p.x() + e + 1, p.y() - e - 1, 0, 1, 0, pass.target);
    }
}

void Graph::SetStatus(const ChartPass& pass)
{
    const bool attribute = IsAttribute();
    if (!attribute && pass.options.Has(options::keywords::kBoxColorCpk)) {
        // A Cpk of 0.9 gives 3, 1.2 gives 2, and exactly 1.33 gives 1.
        m_Status = m_Cpk < 1.0 ? 3 : m_Cpk < 1.33 ? 2 : 1;
    } else {
        // Walks the subgroups from the first, not just the drawn ones, so scrolling does not
        // change the status. m_Status is raised from its current value and not reset here, which
        // lets the lower plot add to the upper plot's result; 3 is the highest, so the loop stops
        // there.
        const int count = std::clamp(m_Count, 0, kMaxSubgroups);
        for (int j = 0; j < count && m_Status < 3; ++j) {
            if (m_PointFlag[j] != 1 || !HasPoint(pass, j))
                continue;
            const stats::PointZone zone = Judged(pass, j);
            if (zone == stats::PointZone::Outside)
                m_Status = 3;
            else if (zone == stats::PointZone::Warning)
                m_Status = std::max(m_Status, 2);
        }
    }
    m_WorstStatus = std::max(m_WorstStatus, m_Status);
}

void Graph::DrawRunLabels(const ChartPass& pass) const
{
    if (m_Printing && m_pOwner && m_pOwner->m_DataTableMode)
        return;
    const int h = TextHeight(28, 32, 7, 12);
    for (const RunBox& box : pass.runs) {
        const QString text = box.kind == 1 ? QStringLiteral("Shift") : QStringLiteral("Trend");
        int tw = 0, th = 0;
        MeasureText(text, Font(), h, &tw, &th, pass.target);
        // Run boxes are kept in window or page coordinates, so the origin is taken off here to
        // reach the target's own.
        const int cx = (box.left + box.right) / 2 - m_OriginX;
        const int cy = (box.top + box.bottom) / 2 - m_OriginY;
        TextOutSimple(text, cx - tw / 2, cy - th / 2, TextColour(), platform::kTransparentBack, Font(), h,
                      pass.target);
    }
}

void Graph::DrawTableSeparators(const ChartPass& pass, platform::DeviceContext* dc) const
{
    for (int i = 1; i < m_PerScreen; ++i) {
        // Separators fall midway between points: with the first point at 100 and a step of 40 they
        // stand at 120, 160 and so on.
        const int x = m_FirstPointX + int((i - 0.5) * m_XStep);
        DrawLine(x, m_PlotTop, x, m_PlotBottom + pass.depth, 0, 3, 0, dc);
    }
}
