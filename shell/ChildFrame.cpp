/*
 * Gives each MDI child its icon, its view kind and, at times, a grid cell, and keeps the main
 * frame's layout in step as children are shown and closed. CInitFrame::CreateChildFrame calls
 * PreCreateWindow, Create and SetView in that order before the child joins the MDI area. Placement
 * depends on the application's creation count and auto tile settings, which all children share.
 */
#include "shell/ChildFrame.h"

#include "document/DocumentBase.h"
#include "platform/os/Clock.h"
#include "platform/ui/WindowIcons.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"

#include <QCloseEvent>
#include <QHash>
#include <QMenu>
#include <QPointer>

ChildViewKind KindOfTemplate(CMultiDocTemplate::Kind viewClass)
{
    switch (viewClass) {
    case CMultiDocTemplate::Kind::Entry: return ChildViewKind::Entry;
    case CMultiDocTemplate::Kind::Chart: return ChildViewKind::Chart;
    case CMultiDocTemplate::Kind::Overview: return ChildViewKind::Overview;
    }
    return ChildViewKind::None;
}

CmyMDIChildWnd::CmyMDIChildWnd(QWidget* parent) : CPlacedChildWindow(parent)
{
    // A closed window deletes itself, so code that may outlive the close needs a guarded pointer,
    // as closeEvent uses.
    setAttribute(Qt::WA_DeleteOnClose);
    // Ctrl+F4 is the main frame's Close the current Part File: the window's
    // own menu leaves it, which would make the key press neither.
    if (QMenu* menu = systemMenu())
        for (QAction* action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_F4)) > 0)
                action->setShortcuts(keys);
        }
}

// Only the first letter counts, and its case matters: "XBAR" gives 139 and "EDIT" 128. An empty
// word or a letter not in the table gives 103.
int CmyMDIChildWnd::IconResourceFor(CMultiDocTemplate::Kind viewClass, const QString& viewWord)
{
    if (viewClass == CMultiDocTemplate::Kind::Overview)
        return 215;
    static const QHash<QChar, int> byLetter = {{'C', 223}, {'N', 222}, {'U', 221}, {'P', 220}, {'H', 140},
                                               {'E', 128}, {'R', 219}, {'X', 139}, {'S', 215}};
    return viewWord.isEmpty() ? 103 : byLetter.value(viewWord.front(), 103);
}

// When this returns false `rect` is untouched and the caller sizes the window itself.
bool CmyMDIChildWnd::PreCreateWindow(CInitFrame& frame, QRect* rect)
{
    CQuorinApp* app = QuorinApp();
    if (!app)
        return false;
    ++app->m_ChildCreateCount;
    // The count has already been raised, so the children placed are numbers 2, 5, 8 and so on.
    // Children made while auto tile is off count too.
    if ((app->m_ChildCreateCount + 1) % 3 != 0 || !app->m_AutoTileOn)
        return false;

    const int n = frame.CountChildWindows();
    QSize cell;
    int across = 1;
    int cells = 1;
    frame.CalcNextWindowSize(n, &cell, &across, &cells);
    // Cells run row by row: with 3 across, index 4 is column 1 of row 1.
    auto cellRect = [&](int index) {
        return QRect((index % across) * cell.width(), (index / across) * cell.height(), cell.width(),
                     cell.height());
    };

    // With a tile size of 1, or no other child, the new window simply takes the cell after the
    // existing ones.
    int chosen = n;
    if (app->m_AutoTileSize > 1 && n > 0) {
        const QList<CmyMDIChildWnd*> children = frame.ChildrenFromActive();
        long long bestScore = 0;
        for (int index = 0; index < cells; ++index) {
            const QRect candidate = cellRect(index);
            long long overlap = 0;
            for (const CmyMDIChildWnd* child : children) {
                const QRect common = candidate.intersected(child->geometry());
                // Keeps the largest overlap with a single child, not the sum over all children.
                overlap = std::max(overlap, common.isEmpty() ? 0LL : 1LL * common.width() * common.height());
            }
            // A 200 by 100 cell with a worst overlap of 5000 scores 15000. The strict comparison
            // below keeps the earliest cell on a tie.
            const long long score = 1LL * candidate.width() * candidate.height() - overlap;
            if (index == 0 || score > bestScore) {
                bestScore = score;
                chosen = index;
            }
        }
    }
    *rect = cellRect(chosen);
    return true;
}

void CmyMDIChildWnd::Create(CMultiDocTemplate::Kind viewClass, const QString& viewWord)
{
    m_IconResource = IconResourceFor(viewClass, viewWord);
    setWindowIcon(platform::WindowIcon(m_IconResource));
}

// `pTemplate` is dereferenced at once and must not be null.
void CmyMDIChildWnd::SetView(QWidget* view, CMultiDocTemplate* pTemplate)
{
    m_pTemplate = pTemplate;
    m_Kind = KindOfTemplate(pTemplate->ViewKind());
    setWidget(view);
}

// The template pointer is left alone, so Template() stays null for a frame that was filled only
// this way.
void CmyMDIChildWnd::SetView(QWidget* view, const QString& word)
{
    if (word == "EDIT" || word == "ENTER")
        m_Kind = ChildViewKind::Entry;
    else if (word == "DUDUD")
        m_Kind = ChildViewKind::Overview;
    else
        m_Kind = ChildViewKind::Chart;
    setWidget(view);
}

ChildViewKind CmyMDIChildWnd::ViewKind() const
{
    return widget() ? m_Kind : ChildViewKind::None;
}

CInitFrame* CmyMDIChildWnd::MainFrame() const
{
    // Until the child is in the main frame, window() is the child itself and the cast gives null,
    // so callers test the result.
    return qobject_cast<CInitFrame*>(window());
}

void CmyMDIChildWnd::showEvent(QShowEvent* event)
{
    CPlacedChildWindow::showEvent(event);
    if (CInitFrame* frame = MainFrame(); frame && frame->m_bTileGrew)
        frame->RecalcLayout(true);
}

// A closed frame is gone from the MDI area once the base has accepted the
// close: the frame's layout is recalculated without it.
void CmyMDIChildWnd::closeEvent(QCloseEvent* event)
{
    // A close during a pause waits for the code that paused, which may be
    // this window's own, to finish with it.
    if (platform::InPause()) {
        event->ignore();
        // The window may be destroyed before the pauses end, hence the QPointer. The repeated
        // close runs this handler from the top and asks the view again.
        platform::AfterPauses([child = QPointer<CmyMDIChildWnd>(this)] {
            if (child)
                child->close();
        });
        return;
    }
    if (auto* view = dynamic_cast<CView*>(widget()); view && !view->MayClose()) {
        event->ignore();
        return;
    }
    // The base can still refuse the close; the layout is then left as it was.
    CPlacedChildWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (CInitFrame* frame = MainFrame())
        frame->RecalcLayout(true);
}
