// The Pareto chart of an attribute characteristic: the most frequent
// non-conformity descriptions as horizontal bars, largest first (the chart
// sorts them), each with its count and its own share of all of them.
#include "charts/graph/Graph.h"

#include "charts/DrawingRoutines.h"
#include "charts/graph/GraphOwner.h"
#include "charts/stats/ValueFormat.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "document/options/OptionText.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>

using platform::COLORREF;
using platform::DeviceContext;

namespace {

constexpr COLORREF kBarShadow = 0x808080;
constexpr COLORREF kScreenFrame = 0xC0C0C0;
constexpr COLORREF kBar = 0xFF8080;
constexpr int kDefaultRows = 10;

COLORREF PrintedFrameFill(int backgroundCode)
{
    switch (backgroundCode) {
    case 0:
        return 0xC0C0C0;
    case 1:
        return 0xE0E0E0;
    case 2:
        return 0xFFFFFF;
    default:
        return 0x0000FF;
    }
}

// The printed frame's border widens with the point size when asked to.
int PrintedFrameStyle(bool graded, int pointSize)
{
    if (!graded || pointSize < 8)
        return 103;
    if (pointSize <= 10)
        return 102;
    if (pointSize <= 13)
        return 103;
    if (pointSize <= 16)
        return 104;
    if (pointSize <= 24)
        return 105;
    if (pointSize <= 27)
        return 108;
    return 112;
}

} // namespace

void Graph::DrawPareto(DeviceContext* dc)
{
    Size(dc);
    Pareto(dc);
}

int Graph::ParetoRowsAsked() const
{
    const int asked = int(options::OptionText(SpecialOptions().toStdString())
                              .Number(options::keywords::kPareto).value_or(0.0));
    return std::max(asked, kDefaultRows);
}

QString Graph::ParetoLabel(int i, int height, DeviceContext* dc) const
{
    const QString colon = QStringLiteral(": ");
    int colonWidth = 0;
    MeasureText(colon, Font(), height, &colonWidth, nullptr, dc);
    const QString name = ElideText(m_Labels[i], Font(), height, m_PlotLeft - 2 - m_AreaLeft - colonWidth, dc);
    return name.isEmpty() ? QString() : name + colon;
}

// The labels of the rows that may be drawn, at the label height.
int Graph::ParetoLabelRoom(DeviceContext* dc) const
{
    const int count = m_Values[0] >= 1.0 ? int(std::min(m_Values[0], double(kMaxLabels - 1))) : 0;
    const int h = TextHeight(40, 40, 6, 12);
    int widest = 0;
    for (int i = 1; i <= std::min(count, ParetoRowsAsked()); ++i) {
        int tw = 0;
        MeasureText(m_Labels[i] + QStringLiteral(": "), Font(), h, &tw, nullptr, dc);
        widest = std::max(widest, tw);
    }
    return widest + 2;
}

void Graph::Pareto(DeviceContext* dc)
{
    m_pApp = &SharedState();
    const COLORREF textColour = TextColour();
    int topN = ParetoRowsAsked();
    if (topN > kDefaultRows && m_pOwner && m_pOwner->m_pScrollBar)
        m_pOwner->m_pScrollBar->hide();

    // The categories the chart holds, within the labels there are.
    const double held = m_Values[0];
    const int count = held >= 1.0 ? int(std::min(held, double(kMaxLabels - 1))) : 0;
    const int pw = m_PlotRight - m_PlotLeft;
    m_XStep = graph::XStep(pw, m_PointSize, m_PerScreen);
    m_YScale = graph::YScale(m_PlotTop, m_PlotBottom, m_GridLines, m_Step);
    const int ph = m_PlotBottom - m_PlotTop;
    const int h1 = TextHeight(20, 20, 6, 18);
    const int h2 = TextHeight(40, 40, 6, 12);
    // Fewer rows where a label's capitals (five eighths of its height)
    // would come within 3 pixels of the next label's: the title says how
    // many are shown.
    while (topN > 1 && 8 * (ph / (topN + 1)) < 5 * h2 + 24)
        --topN;
    const QString title = m_Text + QString::asprintf(" (Top %d)", topN);
    const int rowH = ph / (topN + 1);
    const int depth = m_Printing ? 12 : m_PointSize + 1;
    const QString face = Font();

    if (m_Printing)
        DrawBox(m_PlotLeft, m_PlotTop, m_PlotRight, m_PlotBottom + depth - 1, m_ShadowDepth,
                PrintedFrameFill(m_pApp ? m_pApp->m_BackgroundColor : 0), kBarShadow,
                PrintedFrameStyle(m_PrintBorders, m_PointSize), 0, dc);
    else
        DrawBox(m_PlotLeft, m_PlotTop, m_PlotRight, m_PlotBottom + depth - 1, m_ShadowDepth, kScreenFrame, kBarShadow,
                0, 0, dc);
    DrawCentred(title, (m_PlotLeft + m_PlotRight) / 2, m_PlotTop - 1, m_AreaLeft, m_AreaLeft + m_AreaWidth, h1,
                textColour, dc);
    if (count <= 0)
        return;

    const CQuorinDoc* doc = m_pOwner ? m_pOwner->m_pDoc : nullptr;
    const std::string format = doc && !doc->m_FmtSamps.isEmpty() ? doc->m_FmtSamps.toStdString() : "%f";
    auto valueText = [&](double v) { return QString::fromStdString(stats::FormatValue(format, v)); };
    auto width = [&](const QString& text, int* cy = nullptr) {
        int cx = 0;
        MeasureText(text, face, h2, &cx, cy, dc);
        return cx;
    };

    // Bars grow 2 units per count, shrunk together when the largest and its
    // widest text would not fit across the plot.
    const int unit = std::max(0, ph / (3 * topN));
    const double largest = *std::max_element(m_Values.begin() + 1, m_Values.begin() + 1 + count);
    const int avail = pw - width(QStringLiteral("0")) - width(valueText(largest) + QStringLiteral(" (100.%)")) - 7;
    const double need = std::trunc(largest) * 2 * unit + unit / 2;
    const double scale = need > avail ? double(avail) / need : 1.0;

    for (int i = 1; i <= std::min(topN, count); ++i) {
        const int y = m_PlotTop + i * rowH;
        // Right-aligned to the plot; a name too long for the window's
        // margin ends in "...".
        int cy = 0;
        const QString label = ParetoLabel(i, h2, dc);
        const int lw = width(label, &cy);
        if (!label.isEmpty())
            TextOutSimple(label, m_PlotLeft - 2 - lw, y - cy / 2, textColour, platform::kTransparentBack, face, h2, dc);
        const double v = m_Values[i];
        if (v <= 0.0)
            continue;
        const int len = std::max(2, graph::PixelOffset(2 * unit * v * scale));
        DrawBox(m_PlotLeft + 1, y - unit, m_PlotLeft + len + 1, y + unit, unit / 2, kBar, kBarShadow, 0, 0, dc);
        // Each category's own share; the whole of it without a decimal.
        const QString share = v == m_TotalNc ? QStringLiteral(" (100%)")
                                             : QString::fromStdString(stats::FormatValue(" (%3.1f%%)", v * 100.0 / m_TotalNc));
        const QString text = valueText(v) + share;
        int tw = 0;
        MeasureText(text, face, h2, &tw, &cy, dc);
        // A plot too narrow for its largest bar's text leaves out what would
        // run out of the window.
        const int x = m_PlotLeft + len + unit / 2 + 3;
        if (x + tw <= m_AreaLeft + m_AreaWidth)
            TextOutSimple(text, x, y - cy / 2, textColour, platform::kTransparentBack, face, h2, dc);
    }
}
