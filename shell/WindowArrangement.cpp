// Arranging the child windows: the auto-tile grid, tiling when the number of
// windows grew, and the Window menu's close, minimize and copy commands.
#include "shell/Initfrm.h"

#include "document/QuorinDoc.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "shell/AutoTileOptionsDlg.h"
#include "shell/ChildFrame.h"
#include "shell/QuorinApp.h"

#include <QActionEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <cmath>

namespace {

// Follows the MDI client's size as the frame's size handling does: the
// application keeps the client size and the layout is recalculated.
class ClientSizeWatch : public QObject {
public:
    explicit ClientSizeWatch(CInitFrame* frame) : QObject(frame), m_pFrame(frame) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            if (CQuorinApp* app = QuorinApp()) {
                const QSize size = static_cast<QWidget*>(watched)->size();
                app->m_MdiClientWidth = size.width();
                app->m_MdiClientHeight = size.height();
                m_pFrame->RecalcLayout(true);
            }
        return false;
    }

private:
    CInitFrame* m_pFrame;
};

// The menus are rebuilt whenever the frame swaps them; each File menu brings
// its recent-file entries up to date when it opens.
class MenuWatch : public QObject {
public:
    explicit MenuWatch(CInitFrame* frame) : QObject(frame), m_pFrame(frame) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ActionAdded)
            if (QMenu* menu = static_cast<QActionEvent*>(event)->action()->menu())
                connect(menu, &QMenu::aboutToShow, m_pFrame, &CInitFrame::UpdateRecentFileMenu,
                        Qt::UniqueConnection);
        return false;
    }

private:
    CInitFrame* m_pFrame;
};

} // namespace

void CInitFrame::RegisterWindowCommands()
{
    for (int id : ViewAsCommandIds())
        m_Commands.SetHandler(id, [this, id] {
            // Choosing a checkable item toggles its mark before the command
            // runs; the command alone decides the marks.
            QAction* action = m_Commands.Action(id);
            action->setChecked(!action->isChecked());
            OnViewAs(id);
        });
    for (int id : NewWindowCommandIds())
        m_Commands.SetHandler(id, [this, id] { OnNewWindowAs(id); });

    m_Commands.SetHandler(32781, [this] { OnAutoTileNow(); });
    m_Commands.SetHandler(32779, [this] { OnAutoTileOn(); });
    m_Commands.SetCheckHook(32779, [] { return QuorinApp() && QuorinApp()->m_AutoTileOn; });
    m_Commands.SetHandler(32780, [this] { OnAutoTileOptions(); });
    m_Commands.SetHandler(32782, [this] { OnCloseAllWindows(); });
    m_Commands.SetHandler(32792, [this] { OnCloseAllButOne(); });
    m_Commands.SetHandler(32799, [this] { OnMinimizeAll(); });
    m_Commands.SetHandler(32786, [this] { OnOpenCopies(7); });
    m_Commands.SetHandler(32787, [this] { OnOpenCopies(34); });
    m_Commands.SetHandler(32793, [this] { OnOpenCopies(99); });
    RegisterRecentFileCommands();

    m_MdiArea->viewport()->installEventFilter(new ClientSizeWatch(this));
    menuBar()->installEventFilter(new MenuWatch(this));
    // The active child's template names the menu; with no child left the
    // frame's own menu returns.
    connect(m_MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (auto* child = qobject_cast<CmyMDIChildWnd*>(sub)) {
            ShowMenu(child->Template() ? child->Template()->ResourceId() : 129);
            // The commands the window in front takes follow it.
            m_Commands.UpdateStates();
            UpdateInsertObjectItem();
        } else if (m_MdiArea->subWindowList().isEmpty()) {
            ShowMenu(3);
            UpdateInsertObjectItem();
        }
        OnUpdateSubgroupPane();
        OnUpdateFrameTitle();
    });
}

bool CInitFrame::CalcNextWindowSize(int n, QSize* cell, int* across, int* cells)
{
    const CQuorinApp* app = QuorinApp();
    const int width = app ? app->m_MdiClientWidth : 0;
    const int height = app ? app->m_MdiClientHeight : 0;
    // A tile size below 1 (a damaged preference) counts as 1.
    const int k = app && app->m_AutoTileOn ? std::max(app->m_AutoTileSize, 1) : 1;
    int count = ((n - 1) / k + 1) * k;
    if (count < 1)
        count = 1;
    const int down = std::max(int(std::sqrt(double(count))), 1);
    int wide = count / down;
    if (wide * down != count) {
        ++wide;
        ++count;
    }
    int tall = down;
    if (width < height)
        std::swap(wide, tall);
    *cell = QSize(width / wide, height / tall);
    *across = wide;
    *cells = count;
    return true;
}

void CInitFrame::TileChildWindows()
{
    const int n = CountChildWindows();
    if (n == 0)
        return;
    // The active child takes the last cell, the bottom-most the first.
    QList<CmyMDIChildWnd*> order = ChildrenFromActive().mid(0, n);
    std::reverse(order.begin(), order.end());
    QSize cell;
    int across = 1;
    int cells = 1;
    CalcNextWindowSize(n, &cell, &across, &cells);
    m_bTileGrew = n > m_LastTileCount;
    if (n <= m_LastTileCount) {
        m_LastTileCount = n;
        return;
    }
    m_LastTileCount = n;
    CmyMDIChildWnd* active = ActiveChild();
    for (int i = 0; i < order.size(); ++i) {
        const QRect rect((i % across) * cell.width(), (i / across) * cell.height(), cell.width(), cell.height());
        CmyMDIChildWnd* child = order[i];
        // An icon only moves; a maximized window would hide the grid.
        if (child->isMinimized()) {
            child->move(rect.topLeft());
            continue;
        }
        if (child->isMaximized())
            child->showNormal();
        child->setGeometry(rect);
    }
    if (active)
        m_MdiArea->setActiveSubWindow(active);
}

void CInitFrame::RecalcLayout(bool)
{
    CQuorinApp* app = QuorinApp();
    if (m_bInPreview || !app)
        return;
    m_Commands.Action(32779)->setChecked(app->m_AutoTileOn);
    if (app->m_AutoTileOn)
        TileChildWindows();
}

void CInitFrame::OnSetPreviewMode(bool preview)
{
    m_bInPreview = preview;
}

void CInitFrame::OnAutoTileNow()
{
    m_LastTileCount = -1;
    TileChildWindows();
}

void CInitFrame::OnAutoTileOn()
{
    CQuorinApp* app = QuorinApp();
    if (!app)
        return;
    app->m_AutoTileOn = !app->m_AutoTileOn;
    m_Commands.Action(32779)->setChecked(app->m_AutoTileOn);
    if (!app->m_AutoTileOn)
        return;
    m_LastTileCount = -1;
    TileChildWindows();
}

void CInitFrame::OnAutoTileOptions()
{
    CAutoTileOptionsDlg dialog(this);
    if (platform::RunModal(dialog) != platform::kIdOk)
        return;
    CQuorinDoc doc;
    doc.WriteGlobalPreferences();
    m_LastTileCount = -1;
    TileChildWindows();
}

// Every window but the overview goes; a frame without a view goes too.
void CInitFrame::OnCloseAllWindows()
{
    const int n = CountChildWindows();
    QList<CmyMDIChildWnd*> doomed;
    for (CmyMDIChildWnd* child : ChildrenFromActive().mid(0, n))
        if (child->ViewKind() != ChildViewKind::Overview)
            doomed << child;
    if (!MayCloseChildren(doomed))
        return;
    m_nNonDududChildren = int(doomed.size());
    for (CmyMDIChildWnd* child : doomed)
        DestroyChild(child);
}

// The children from the active one down the z-order, all but the last.
void CInitFrame::OnCloseAllButOne()
{
    const QList<CmyMDIChildWnd*> doomed = ChildrenFromActive().mid(0, CountChildWindows() - 1);
    if (!MayCloseChildren(doomed))
        return;
    for (CmyMDIChildWnd* child : doomed)
        DestroyChild(child);
}

// A minimized child stays active here, so the children are minimized from
// the active one down the z-order rather than by taking the active one anew.
void CInitFrame::OnMinimizeAll()
{
    const int n = CountChildWindows();
    for (CmyMDIChildWnd* child : ChildrenFromActive().mid(0, n))
        child->showMinimized();
}

// Up to three windows stand side by side (or one above the other); more
// form a grid of about as many lines as windows per line, and a line with
// fewer windows gives each of them more room.
void CInitFrame::OnMdiTile(bool vertical)
{
    QList<CmyMDIChildWnd*> windows;
    for (CmyMDIChildWnd* child : ChildrenFromActive())
        if (!child->isMinimized())
            windows << child;
    const int n = int(windows.size());
    if (n == 0)
        return;
    const QSize client = m_MdiArea->viewport()->size();
    const int lines = n <= 3 ? n : int(std::ceil(std::sqrt(double(n))));
    const int along = vertical ? client.width() : client.height();
    const int across = vertical ? client.height() : client.width();
    int placed = 0;
    for (int line = 0; line < lines; ++line) {
        // The later lines take the windows left over.
        const int count = (n - placed) / (lines - line);
        for (int i = 0; i < count; ++i) {
            const int a = line * along / lines;
            const int b = i * across / count;
            const int lineSize = (line + 1) * along / lines - a;
            const int size = (i + 1) * across / count - b;
            CmyMDIChildWnd* child = windows[placed + i];
            if (child->isMaximized())
                child->showNormal();
            child->setGeometry(vertical ? QRect(a, b, lineSize, size) : QRect(b, a, size, lineSize));
        }
        placed += count;
    }
}

void CInitFrame::OnMdiIconArrange()
{
    const QSize client = m_MdiArea->viewport()->size();
    QPoint at(0, client.height());
    int rowHeight = 0;
    for (QMdiSubWindow* sub : m_MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        const QSize icon = sub->size();
        if (at.x() > 0 && at.x() + icon.width() > client.width()) {
            at = QPoint(0, at.y() - rowHeight);
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, icon.height());
        sub->move(at.x(), at.y() - icon.height());
        at.rx() += icon.width();
    }
}

void CInitFrame::OnCloseActiveDocument()
{
    CmyMDIChildWnd* active = ActiveChild();
    CQuorinDoc* doc = DocumentOf(active);
    if (!doc) {
        m_MdiArea->closeActiveSubWindow();
        return;
    }
    for (CmyMDIChildWnd* child : ChildrenFromActive())
        if (DocumentOf(child) == doc)
            child->close();
}

// Copies are further windows of the active window's kind on its document.
// Seven copies open untiled; 34 and 99 tile as they open, on a grid of all
// of them when the window was alone.
void CInitFrame::OnOpenCopies(int copies)
{
    CQuorinApp* app = QuorinApp();
    CmyMDIChildWnd* active = ActiveChild();
    CQuorinDoc* doc = DocumentOf(active);
    if (!app || !doc || !active->Template())
        return;
    CMultiDocTemplate* pTemplate = active->Template();
    const bool tileOn = app->m_AutoTileOn;
    const int tileSize = app->m_AutoTileSize;
    if (CountChildWindows() == 1)
        app->m_AutoTileSize = copies + 1;
    app->m_AutoTileOn = copies != 7;
    for (int i = 0; i < copies; ++i)
        if (CmyMDIChildWnd* child = CreateChildFrame(pTemplate, doc))
            InitialUpdateFrame(child, true);
    if (copies == 7)
        update();
    app->m_AutoTileOn = tileOn;
    app->m_AutoTileSize = tileSize;
}
