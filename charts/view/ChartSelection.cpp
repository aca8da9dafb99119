// The chart view's mouse: choosing a subgroup by a click, the step orders of
// the keys and the scroll bar, the histogram page's mode caption, the
// re-read on the right button.
#include "charts/view/Quorinch.h"

#include "charts/view/SubgroupDetail.h"
#include "charts/view/SubgroupInfo.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QMdiArea>
#include <QMouseEvent>

namespace {

enum class Family { None, Process, Histogram };

Family FamilyOf(const QString& chartType)
{
    const QChar c = chartType.isEmpty() ? QChar() : chartType.at(0).toUpper();
    if (QStringLiteral("XRPUNC").contains(c))
        return Family::Process;
    return c == 'H' ? Family::Histogram : Family::None;
}

QRect ScreenRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

} // namespace

void CQuorinChart::SelectSubgroup(unsigned, int x, int y)
{
    const Family family = FamilyOf(m_ChartType);
    m_QuickRedraw = false;
    if (family == Family::Process) {
        if (x != kStepRequest)
            ClickSubgroup(x, y);
        else if (y == -1 || y == -2 || y == -3)
            StepSubgroups(y);
        return;
    }
    if (family == Family::Histogram && m_HotRect.contains(x, y)) {
        const bool scatter = m_pDoc->m_MathFormula.toUpper().contains("#SW");
        m_HistogramMode = m_HistogramMode == 0 ? (scatter ? 2 : 1) : 0;
        Invalidate();
    }
}

// The window moves one subgroup when there is one further that way; the bar
// follows and the charts are drawn again, without the header lines unless
// the window was moved elsewhere.
void CQuorinChart::StepSubgroups(int order)
{
    if (order == -1 && m_FirstShown > 1)
        --m_FirstShown;
    else if (order == -2 && m_FirstShown + m_ChartWidth - 1 < m_NumSgs)
        ++m_FirstShown;
    m_QuickRedraw = order != -3;
    SyncScrollBar();
    Invalidate();
}

// A click on the plots; the subgroup pane names what it chose.
void CQuorinChart::ClickSubgroup(int x, int y)
{
    if (!m_pApp)
        return;
    const bool highlighted = m_pApp->m_HighlightedSubgroup > 0;
    if (m_pApp->m_pLinkedChart == this)
        m_pApp->m_HighlightedSubgroup = 0;
    const int hit = m_Graph.SubgroupAtPoint(x, y, 0, m_ScreenPlots);
    ClickedSubgroup(hit, highlighted);
    if (platform::FrameServices* frame = platform::Frame())
        frame->OnUpdateSubgroupPane();
}

// A hit links this chart to the entry side with the subgroup highlighted; a
// miss unlinks it and closes the information window.
void CQuorinChart::ClickedSubgroup(int hit, bool highlighted)
{
    if (hit > 0) {
        CQuorinChart* linked = m_pApp->m_pLinkedChart;
        if (linked && linked != this)
            linked->Invalidate();
        m_pApp->m_pLinkedChart = this;
        ShowSubgroupInfo(hit);
        m_QuickRedraw = true;
        Invalidate();
        return;
    }
    if (m_pApp->m_pLinkedChart == this) {
        if (SubgroupInfoTarget* info = SubgroupInfo(platform::FrameServices::ToolWindowUse::IfMade))
            info->OnCancel();
        m_pApp->m_pLinkedChart = nullptr;
    }
    if (highlighted)
        Invalidate();
}

SubgroupInfoTarget* CQuorinChart::SubgroupInfo(platform::FrameServices::ToolWindowUse use) const
{
    platform::FrameServices* frame = platform::Frame();
    return frame ? dynamic_cast<SubgroupInfoTarget*>(frame->SubgroupInfoWindow(use)) : nullptr;
}

void CQuorinChart::ShowSubgroupInfo(int number)
{
    const chartview::SubgroupPanel panel = chartview::BuildSubgroupPanel(*m_pDoc, number, *m_pApp);
    SubgroupInfoTarget* info = SubgroupInfo(platform::FrameServices::ToolWindowUse::Make);
    if (!info)
        return;
    const QWidget* client = platform::Frame()->MdiArea()->viewport();
    info->ShowPanel(panel, ScreenRect(this), ScreenRect(client));
}

// The open information window of this chart's highlighted subgroup shows
// the document's rows as they are now; a subgroup no longer loaded closes it.
void CQuorinChart::RefreshSubgroupInfo()
{
    if (!m_pApp || m_pApp->m_pLinkedChart != this)
        return;
    platform::FrameServices* frame = platform::Frame();
    const QWidget* window = frame ? frame->SubgroupInfoWindow(platform::FrameServices::ToolWindowUse::IfMade) : nullptr;
    if (!window || !window->isVisible())
        return;
    const int number = m_pApp->m_HighlightedSubgroup;
    if (number < 1)
        return;
    if (number <= m_pDoc->m_NumSgs)
        ShowSubgroupInfo(number);
    else if (SubgroupInfoTarget* info = SubgroupInfo(platform::FrameServices::ToolWindowUse::IfMade))
        info->OnCancel();
}

void CQuorinChart::OnMouseMove(unsigned, QPoint point)
{
    if (FamilyOf(m_ChartType) == Family::Histogram && m_HotRect.contains(point)) {
        if (!m_HotCursor) {
            m_PrevCursor = cursor();
            m_HotCursor = true;
        }
        setCursor(Qt::PointingHandCursor);
    } else if (m_HotCursor) {
        setCursor(m_PrevCursor);
        m_HotCursor = false;
    }
}

void CQuorinChart::OnRButtonDown(unsigned, QPoint)
{
    if (!m_pApp
        || !options::OptionText(m_pApp->m_SpecialOptions.toStdString()).Has(options::keywords::kRightClickRedraw))
        return;
    m_pDoc->m_NewSgAdded = true;
    const int count = m_pDoc->m_SelMostRecent ? -m_pDoc->m_MostRecentCount : 0;
    if (!m_pDoc->Read_DataTable(m_pDoc->m_DataSQL, count, 1))
        platform::AfxMessageBox("Doing Read_DataTable, Got SQL Error: ", platform::MB_ICONSTOP);
}

void CQuorinChart::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_DragStart = p;
        SelectSubgroup(0, p.x(), p.y());
    }
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(0, p);
    QWidget::mousePressEvent(event);
}

void CQuorinChart::OnLButtonDblClk(unsigned, QPoint point)
{
    if (point.x() > 10 || point.y() > 10)
        return;
    m_pDoc = static_cast<CQuorinDoc*>(GetDocument());
    m_pDoc->WriteDefaultFields(CQuorinDoc::kOpenCharacteristicEditor);
}

// The press of the double click has selected already: the double click
// does not press again.
void CQuorinChart::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(0, event->position().toPoint());
    event->accept();
}

void CQuorinChart::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    OnMouseMove(0, p);
    if (!(event->buttons() & Qt::LeftButton))
        m_DragStart.reset();
    else if (m_DragStart && (p - *m_DragStart).manhattanLength() >= QApplication::startDragDistance()) {
        m_DragStart.reset();
        StartPictureDrag();
    }
    QWidget::mouseMoveEvent(event);
}
