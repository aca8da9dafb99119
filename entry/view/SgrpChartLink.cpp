// The chart of the same characteristic follows the subgroup the form shows.
#include "entry/view/SgrpView.h"

#include "charts/view/Quorinch.h"
#include "charts/view/SubgroupInfo.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/Prompt.h"

namespace {

bool IsProcessChart(const CQuorinChart* chart)
{
    return !chart->m_ChartType.isEmpty() && QStringLiteral("XRPUNC").contains(chart->m_ChartType.at(0));
}

} // namespace

// The linked chart, when it shows this document, highlights subgroup
// `number` (from 1, 0 none); `bringIntoView` has it scrolled there at its
// next paint.
void CSgrpView::MoveChartHighlight(int number, bool bringIntoView)
{
    CQuorinChart* chart = m_pApp ? m_pApp->m_pLinkedChart : nullptr;
    if (!chart || chart->GetDocument() != m_pQuorinDoc)
        return;
    m_pApp->m_HighlightedSubgroup = number;
    if (bringIntoView)
        m_pApp->m_HighlightScrollPending = -1;
    chart->Invalidate();
}

// A chart of another document lets go; the chart of this one highlights
// the subgroup on show (nothing while a new one is entered, when the link
// goes); with no link the process charts of this document take it up.
void CSgrpView::SyncChartHighlight()
{
    if (!m_pApp)
        return;
    platform::FrameServices* frame = MainFrame();
    auto* info = frame ? dynamic_cast<SubgroupInfoTarget*>(frame->SubgroupInfoWindow(platform::FrameServices::ToolWindowUse::IfMade)) : nullptr;
    CQuorinChart* chart = m_pApp->m_pLinkedChart;
    if (chart && chart->GetDocument() != m_pQuorinDoc) {
        m_pApp->m_HighlightedSubgroup = 0;
        chart->Invalidate();
        m_pApp->m_pLinkedChart = nullptr;
        if (info)
            info->OnCancel();
    } else if (chart) {
        if (info)
            info->OnCancel();
        m_pApp->m_HighlightedSubgroup = m_bNewSubgroup ? 0 : m_CurrentSubgroup + 1;
        m_pApp->m_HighlightScrollPending = -1;
        chart->Invalidate();
        if (m_bNewSubgroup)
            m_pApp->m_pLinkedChart = nullptr;
    }
    if (m_pApp->m_pLinkedChart || m_bNewSubgroup)
        return;
    if (!m_pQuorinDoc) {
        platform::AfxMessageBox("GOTTA QUIT!");
        return;
    }
    for (CView* view : m_pQuorinDoc->Views()) {
        auto* process = dynamic_cast<CQuorinChart*>(view);
        if (!process || !IsProcessChart(process))
            continue;
        m_pApp->m_HighlightedSubgroup = m_CurrentSubgroup + 1;
        m_pApp->m_pLinkedChart = process;
        process->Invalidate();
    }
}
