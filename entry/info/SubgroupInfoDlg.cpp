/*
 * Fills, sizes and places a small window describing one chart subgroup, and leads from it to that
 * subgroup's entry form. ShowPanel stretches the layout the main frame recorded, through GrowBy,
 * and puts the texts in the labels. The highlighted subgroup in the shared AppState ties the
 * window to the chart: OnCancel clears it, and OnViewEdit turns it into a number for
 * ShowInEntryViews. MainFrame gives null when the frame is not this window's parent.
 */
#include "entry/info/SubgroupInfoDlg.h"

#include "charts/view/Quorinch.h"
#include "document/AppState.h"
#include "document/FrameDocuments.h"
#include "document/QuorinDoc.h"
#include "entry/view/SgrpView.h"
#include "platform/ui/DialogTemplate.h"
#include "ui_dlg135.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kCloseText = 0xFF800000;    // dark red
constexpr QRgb kViewEditText = 0xFF008000; // dark green

QRect InClient(const QWidget* control) { return control->geometry(); }

// The height `lines` lines of text take in `label`, as it draws them.
int LinesHeight(const QLabel* label, int lines)
{
    // Three lines are measured as three X's with line feeds between them; a count of 0 or less is
    // measured as one line.
    const QString text = QStringLiteral("X\n").repeated(std::max(lines, 1) - 1) + "X";
    return label->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), int(label->alignment()), text).height();
}

void ColourText(QWidget* control, QRgb colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::ButtonText, colour);
    control->setPalette(palette);
}

} // namespace

CSubgroupInfoDlg::CSubgroupInfoDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    Ui::dlg135 form;
    form.setupUi(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_GroupBox = form.id1016;
    m_pTitles = form.id1014;
    m_pData = form.id1015;
    // QLabel guesses the format by default; plain text keeps a title or value that looks like
    // markup from being drawn as such.
    m_pTitles->setTextFormat(Qt::PlainText);
    m_pData->setTextFormat(Qt::PlainText);
    connect(form.id1013, &QPushButton::clicked, this, &CSubgroupInfoDlg::OnViewEdit);
    connect(form.id2, &QPushButton::clicked, this, &CSubgroupInfoDlg::OnCancel);
    OnCtlColor();
    // The template's placeholder texts stay until the first panel.
    m_Titles.clear();
    m_Data.clear();
}

platform::FrameServices* CSubgroupInfoDlg::MainFrame() const
{
    platform::FrameServices* frame = platform::Frame();
    return frame && frame->Window() == parentWidget() ? frame : nullptr;
}

platform::InfoWindowLayout CSubgroupInfoDlg::CurrentLayout() const
{
    // Moves the outer frame into client coordinates, like the control rectangles: a client area at
    // (100, 130) in a frame at (96, 100) gives a corner of (-4, -30).
    const QRect frame = frameGeometry().translated(-geometry().topLeft());
    return {frame,
            InClient(m_GroupBox),
            InClient(m_pTitles),
            InClient(m_pData),
            InClient(platform::FindControl(this, platform::kIdCancel)),
            InClient(platform::FindControl(this, 1013))};
}

void CSubgroupInfoDlg::UpdateData(bool save)
{
    if (save) {
        m_Titles = m_pTitles->text();
        m_Data = m_pData->text();
    } else {
        m_pTitles->setText(m_Titles);
        m_pData->setText(m_Data);
    }
}

// Black on yellow, with the buttons' texts in their own colours on the
// usual button face.
void CSubgroupInfoDlg::OnCtlColor()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kYellow);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    ColourText(platform::FindControl(this, platform::kIdCancel), kCloseText);
    ColourText(platform::FindControl(this, 1013), kViewEditText);
}

// The statics grow by the height the panel's further lines take in the
// titles' font, so that every line shows; the buttons move down by as much.
void CSubgroupInfoDlg::ShowPanel(const chartview::SubgroupPanel& panel, const QRect& chart, const QRect& client)
{
    // Noted before hide(), after which isVisible() would be false and the window would be placed
    // anew for each panel.
    const bool wasVisible = isVisible();
    const QPoint notedPos = wasVisible ? geometry().topLeft() : QPoint(0, 0);
    const int notedHeight = wasVisible ? height() : 0;
    hide();
    platform::FrameServices* frame = MainFrame();
    if (!frame)
        return;
    const int extra = LinesHeight(m_pTitles, panel.count) - LinesHeight(m_pTitles, 1);
    const QRect made = frame->SubgroupInfoLayout().window;
    const QSize size(made.width(), made.height() + extra);
    setGeometry(QRect(notedPos, size));
    // A visible window whose height stays the same keeps the place the user gave it, and its
    // controls already fit.
    if (!wasVisible || notedHeight != size.height()) {
        GrowBy(extra);
        move(chartview::InfoWindowPosition(size, chart, client));
    }
    m_Titles = panel.titles;
    m_Data = panel.values;
    UpdateData(false);
    // Changing a window flag hides the window in Qt, so show() has to come after it.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
}

void CSubgroupInfoDlg::GrowBy(int extra)
{
    // Starts from the recorded rectangles, not the current ones, so growth does not add up from
    // panel to panel. The frame is not tested here: the caller must have done so, as ShowPanel
    // does.
    const platform::InfoWindowLayout made = MainFrame()->SubgroupInfoLayout();
    const auto lower = [extra](QRect r) { return r.adjusted(0, 0, 0, extra); };
    m_pTitles->setGeometry(lower(made.titles));
    m_pData->setGeometry(lower(made.data));
    m_GroupBox->setGeometry(lower(made.group));
    platform::FindControl(this, platform::kIdCancel)->setGeometry(made.close.translated(0, extra));
    platform::FindControl(this, 1013)->setGeometry(made.viewEdit.translated(0, extra));
}

// QDialog comes here for Escape and the caption's close button, so these clear the highlight too.
void CSubgroupInfoDlg::reject() { OnCancel(); }

void CSubgroupInfoDlg::OnCancel()
{
    hide();
    AppState& app = SharedState();
    // Cleared before Invalidate(), so that the repaint finds no highlighted subgroup.
    app.m_HighlightedSubgroup = 0;
    if (app.m_pLinkedChart)
        app.m_pLinkedChart->Invalidate();
    if (platform::FrameServices* frame = MainFrame())
        frame->OnUpdateSubgroupPane();
}

// The subgroup goes to every entry window of the chart's document, which
// need not be the one in front; with none, one is opened for it beside the
// chart.
void CSubgroupInfoDlg::OnViewEdit()
{
    hide();
    AppState& app = SharedState();
    CQuorinChart* chart = app.m_pLinkedChart;
    // With a chart, the highlight is a point that the graph turns into a subgroup number; without
    // one, it is taken as the number itself.
    const int number = chart ? chart->m_Graph.SubgroupAtPoint(app.m_HighlightedSubgroup, 0, 1)
                              : app.m_HighlightedSubgroup;
    platform::FrameServices* frame = MainFrame();
    CQuorinDoc* doc = chart ? dynamic_cast<CQuorinDoc*>(chart->GetDocument()) : ActiveDocumentOf(frame);
    if (!frame || !doc || number < 1 || number > doc->m_NumSgs)
        return;
    const auto entry = platform::ChildViewKind::Entry;
    const bool found = ShowInEntryViews(doc, number);
    auto* chartWindow = chart ? qobject_cast<QMdiSubWindow*>(chart->parentWidget()) : nullptr;
    // With no entry window yet, the chart's window comes to the front first, so that its document
    // is the active one when the frame opens the view.
    if (!found && chartWindow && chartWindow->mdiArea())
        chartWindow->mdiArea()->setActiveSubWindow(chartWindow);
    frame->OpenViewWindow(entry, QStringLiteral("EDIT"), !found);
    if (found)
        return;
    app.m_HighlightedSubgroup = number;
    // The second pass finds the window just opened and brings it to the subgroup.
    if (ShowInEntryViews(doc, number))
        frame->OpenViewWindow(entry, QStringLiteral("EDIT"), false);
}

bool CSubgroupInfoDlg::ShowInEntryViews(CQuorinDoc* doc, int number)
{
    bool found = false;
    const QList<CView*> views = doc->Views();
    for (CView* v : views) {
        auto* view = dynamic_cast<CSgrpView*>(v);
        auto* child = view ? qobject_cast<QMdiSubWindow*>(view->parentWidget()) : nullptr;
        if (!child)
            continue;
        found = true;
        if (QMdiArea* area = child->mdiArea())
            area->setActiveSubWindow(child);
        view->CancelEdit();
        // Numbers start at 1 and indexes at 0: subgroup 5 is index 4.
        view->m_CurrentSubgroup = number - 1;
        view->ShowSubgroup(number - 1);
        view->viewport()->update();
        view->SyncChartHighlight();
        if (child->isMinimized())
            child->showNormal();
    }
    if (platform::FrameServices* frame = MainFrame())
        frame->OnUpdateSubgroupPane();
    return found;
}

void CSubgroupInfoDlg::FocusMainFrame()
{
    // Activating the frame's window gives the keyboard back to the widget that last had it there.
    if (platform::FrameServices* frame = MainFrame())
        frame->Window()->activateWindow();
}

void CSubgroupInfoDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    FocusMainFrame();
}

// Showing the window brings a repaint, so the focus goes back even without a move or a click.
void CSubgroupInfoDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    FocusMainFrame();
}

void CSubgroupInfoDlg::mouseReleaseEvent(QMouseEvent* event)
{
    FocusMainFrame();
    QDialog::mouseReleaseEvent(event);
}
