#include "charts/view/ScatterMate.h"

#include "charts/stats/ChartStatistics.h"
#include "charts/view/ChartInput.h"
#include "charts/view/Quorinch.h"
#include "charts/view/SamplePositions.h"
#include "document/AppState.h"
#include "document/FrameDocuments.h"
#include "document/QuorinDoc.h"
#include "platform/ui/FrameServices.h"

#include <QMdiSubWindow>

namespace chartview {

namespace {
constexpr int kTagLength = 3;
} // namespace

std::optional<QString> ScatterTag(const QString& formula)
{
    const QString upper = formula.toUpper();
    const qsizetype at = upper.indexOf("#SW");
    if (at < 0)
        return std::nullopt;
    return upper.mid(at + 3, kTagLength);
}

bool NamesScatterTag(const QString& formula, const QString& tag)
{
    for (qsizetype at = formula.indexOf("#P"); at >= 0; at = formula.indexOf("#P", at + 1))
        if (formula.mid(at + 2, kTagLength) == tag)
            return true;
    return false;
}

QString ScatterSubtitle(const QString& up, const QString& across)
{
    return QStringLiteral("Vertical Axis: %1    /   Horizontal Axis: %2").arg(up, across);
}

} // namespace chartview

// The first child frame, from the active one down the window order, whose
// active view is a chart of a document naming this chart's tag; this
// chart's own frame is among them.
void CQuorinChart::FindScatterMate()
{
    m_MateFound = false;
    m_pMateDoc = nullptr;
    m_pMateView = nullptr;
    const std::optional<QString> tag = chartview::ScatterTag(m_pDoc->m_MathFormula);
    platform::FrameServices* frame = platform::Frame();
    if (!tag || !frame)
        return;
    const int count = frame->CountChildWindows();
    const QList<QMdiSubWindow*> children = frame->ChildWindowsFromActive();
    for (int i = 0; i < std::min<int>(count, int(children.size())); ++i) {
        CQuorinDoc* doc = DocumentOfWindow(children[i]);
        auto* view = dynamic_cast<CQuorinChart*>(children[i]->widget());
        if (doc && view && chartview::NamesScatterTag(doc->m_MathFormula, *tag)) {
            m_pMateDoc = doc;
            m_pMateView = view;
            m_MateFound = true;
            return;
        }
    }
}

// The mate's samples beside this characteristic's, paired by subgroup date
// and time and position, and its tolerance limits, computed from its document
// as its histogram page would; the caption names the two axes.
void CQuorinChart::HandOverMate(const chartview::PositionedSamples& ours, const QString& options)
{
    m_MateValues.clear();
    m_MateSampleCount = 0;
    m_Graph.m_Text2.clear();
    if (!m_MateFound)
        return;
    chartview::ChartInput input;
    chartview::FillChartInput(*m_pMateDoc, 'H', options, m_pApp && m_pApp->m_MedianMode, input);
    const stats::StatisticsBlock mate = stats::ComputeStatistics(input.in);
    m_MateValues = chartview::PairedMateSlots(ours, chartview::ValidSamplesByPosition(*m_pMateDoc, mate));
    m_MateSampleCount = mate.m_NumValidSamples;
    m_MateUSL = mate.m_USL;
    m_MateTarget = mate.m_Target;
    m_MateLSL = mate.m_LSL;
    m_MateTolerance = mate.m_Tolerance;
    m_Graph.m_Text2 = chartview::ScatterSubtitle(m_pMateDoc->m_CurrentChar, m_pDoc->m_CurrentChar);
}
