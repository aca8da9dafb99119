#include "shell/DocTemplate.h"

#include "charts/overview/VtrDudud.h"
#include "charts/view/Quorinch.h"

#include "document/DocumentBase.h"
#include "document/Quorindoc.h"
#include "document/SubgroupListView.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QHash<int, CMultiDocTemplate::ViewMaker>& Makers()
{
    static QHash<int, CMultiDocTemplate::ViewMaker> makers;
    return makers;
}

// Shown for a view kind this build does not have yet: names the document and
// the kind, lists its subgroups, and places its frame as the view of that
// kind does.
class PlaceholderView : public QWidget, public CView, public CInitialUpdateView {
public:
    PlaceholderView(CMultiDocTemplate::Kind kind, CQuorinDoc* doc)
        : CView(this), m_Kind(kind), m_pDoc(doc), m_Heading(new QLabel(this))
    {
        auto* layout = new QVBoxLayout(this);
        m_Heading->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_Heading);
        m_List = new CSubgroupListView(this);
        layout->addWidget(m_List, 1);
    }

    // Once the last chart and entry window is gone, the main frame goes back
    // to its own toolbar.
    ~PlaceholderView() override
    {
        if (m_pMainFrame)
            m_pMainFrame->RestoreToolbarAfterClose(false);
    }

    void OnTitleChanged(const QString& title) override
    {
        CView::OnTitleChanged(title);
        static const char* const kinds[] = {"Data entry", "Chart", "Overview"};
        m_Heading->setText(QStringLiteral("%1 - %2 view").arg(title, kinds[int(m_Kind)]));
    }

    void OnUpdate(CView*, long) override { m_List->Fill(*m_pDoc); }

    // The subgroups are listed once the document is loaded. Each activation
    // of the frame will ask for this view's toolbar; the buttons are redrawn
    // keeping the chart set. A placement kept by the view being replaced
    // wins; otherwise a layout or the overview may have handed over the next
    // window's rectangle.
    void OnInitialUpdate() override
    {
        OnUpdate(nullptr, 0);
        CQuorinApp* app = QuorinApp();
        m_pMainFrame = app ? qobject_cast<CInitFrame*>(app->m_pMainWnd) : nullptr;
        if (auto* frame = qobject_cast<CmyMDIChildWnd*>(parentWidget()))
            connect(frame, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates before, Qt::WindowStates now) {
                        if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                            QTimer::singleShot(0, this, &PlaceholderView::ShowToolbar);
                    });
        if (m_pMainFrame)
            m_pMainFrame->ReDrawTheButtons(true);
        if (m_pDoc->m_EntryRectValid) {
            const DocRect& r = m_pDoc->m_EntryRect;
            MoveFrame(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
        } else if (app && !app->m_NextChartType.isEmpty()) {
            const int* r = app->m_NextChildRect;
            if (r[0] >= 0 && r[1] >= 0 && r[2] > 10 && r[3] > 10)
                MoveFrame(QRect(r[0], r[1], r[2], r[3]));
        }
    }

protected:
    // On activation, after the frame has shown the menu of the window in
    // front: the toolbar and the View items of this view's kind.
    virtual void ShowToolbar()
    {
        if (m_pMainFrame)
            m_pMainFrame->SetChartToolbar(m_pDoc->m_AttributeFlag, QStringLiteral("EDIT"));
    }

    void MoveFrame(const QRect& rect)
    {
        if (auto* frame = qobject_cast<CmyMDIChildWnd*>(parentWidget()))
            frame->setGeometry(rect);
    }

    CMultiDocTemplate::Kind m_Kind;
    CQuorinDoc* m_pDoc;
    QLabel* m_Heading;
    CSubgroupListView* m_List = nullptr;
    QPointer<CInitFrame> m_pMainFrame;
};

} // namespace

QWidget* CMultiDocTemplate::CreateView(CQuorinDoc* doc) const
{
    if (auto maker = Makers().value(int(m_Kind)))
        return maker(doc);
    if (m_Kind == Kind::Chart)
        return new CQuorinChart(doc);
    if (m_Kind == Kind::Overview)
        return new CVtrDudud(doc);
    auto* view = new PlaceholderView(m_Kind, doc);
    view->AttachDocument(doc);
    return view;
}

void CMultiDocTemplate::RegisterViewMaker(Kind kind, ViewMaker maker)
{
    Makers().insert(int(kind), std::move(maker));
}
