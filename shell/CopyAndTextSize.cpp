// Edit > Copy and View > Text Size: main-frame commands that act on the
// child windows as a whole.
#include "shell/Initfrm.h"

#include "document/DocumentBase.h"
#include "document/options/OptionKeywords.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EditCommandView.h"
#include "platform/ui/EditCopyView.h"
#include "platform/ui/Prompt.h"
#include "shell/ChildFrame.h"
#include "shell/QuorinApp.h"

#include <QAbstractScrollArea>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

constexpr int kCopy = 57634;
// The text-size commands in the order of their values: Global Default,
// Small, Normal, Large, Extra Large.
constexpr int kTextSizeIds[] = {32873, 32869, 32870, 32871, 32872};
constexpr const char* kCopyFailed = "Edit / Copy failed";

int CurrentTextSize()
{
    const CQuorinApp* app = QuorinApp();
    return app ? app->m_TextSize : 0;
}

QRect ScreenRect(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

// A scroll area draws in its viewport: that is the client area copied.
QWidget* ClientArea(QWidget* view)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(view);
    return area ? area->viewport() : view;
}

// What the keys Alt+V, Z do: open the View menu, then its Text Size submenu.
void OpenTextSizeMenu(QMenuBar* bar)
{
    for (QAction* top : bar->actions()) {
        if (!top->menu() || top->text() != "&View")
            continue;
        bar->setActiveAction(top);
        for (QAction* item : top->menu()->actions())
            if (item->menu() && item->text() == "Text Si&ze")
                top->menu()->setActiveAction(item);
        return;
    }
}

} // namespace

void CInitFrame::RegisterCopyAndTextSizeCommands()
{
    // The active view takes Copy first when it copies by itself.
    m_Commands.SetHandler(kCopy, [this] {
        CmyMDIChildWnd* child = ActiveChild();
        if (auto* view = child ? dynamic_cast<CEditCopyView*>(child->widget()) : nullptr)
            view->OnEditCopy();
        else
            CopyWindowToClipboard();
    });
    // A view that takes the Edit menu's commands says whether Copy is open.
    m_Commands.SetEnableHook(kCopy, [this] {
        bool enabled = true;
        const auto* view = ActiveEditCommandView();
        return !view || !view->OnUpdateEditCommand(kCopy, &enabled) || enabled;
    });
    for (int size = 0; size < int(std::size(kTextSizeIds)); ++size) {
        m_Commands.Action(kTextSizeIds[size])->setCheckable(true);
        m_Commands.SetHandler(kTextSizeIds[size], [this, size] { OnTextSize(size); });
    }
    m_Commands.SetCheckHook(kTextSizeIds[0], [this] { return OnUpdateTextSize(); });
}

void CInitFrame::CopyWindowToClipboard()
{
    CmyMDIChildWnd* child = ActiveChild();
    QWidget* view = child ? child->widget() : nullptr;
    if (!view)
        return;
    if (!platform::OpenClipboard()) {
        platform::MessageBox("Unable to get access to the Windows Clipboard.", kCopyFailed);
        return;
    }
    // Each failure after the opening gives the clipboard back.
    auto fail = [](const char* text) {
        platform::MessageBox(text, kCopyFailed);
        platform::CloseClipboard();
    };
    if (!platform::EmptyClipboard())
        return fail("Unable to empty the Windows Clipboard.");

    const QRect copied = ScreenRect(view), shown = ScreenRect(m_MdiArea->viewport());
    if (copied.top() < shown.top() || copied.left() < shown.left() || copied.bottom() > shown.bottom()
        || copied.right() > shown.right())
        platform::MessageBox("WARNING!  The Window being copied is not entirely shown!\n\n"
                             "The Clipboard Image may be incorrect.",
                             "Copy Window to Clipboard", platform::MB_ICONEXCLAMATION);

    QWidget* client = ClientArea(view);
    QImage picture(client->size(), QImage::Format_RGB32);
    if (picture.isNull())
        return fail("Unable to create a compatible bitmap.");
    client->render(&picture);
    if (!platform::SetClipboardImage(picture))
        return fail("Unable to copy to the clipboard.");
    if (!platform::CloseClipboard())
        platform::MessageBox("Unable to close the clipboard.", kCopyFailed);
}

void CInitFrame::OnTextSize(int textSize)
{
    CQuorinApp* app = QuorinApp();
    if (!app)
        return;
    app->m_TextSize = textSize;
    UpdateTextSizeChecks();
    RepaintAllChildren();
    // The menu opens again once the command is over, so that another size
    // can be tried at once.
    if (options::OptionText(app->m_SpecialOptions.toStdString()).Has(options::keywords::kStickyCheck))
        QTimer::singleShot(0, this, [this] { OpenTextSizeMenu(menuBar()); });
}

void CInitFrame::UpdateTextSizeChecks()
{
    const int current = CurrentTextSize();
    for (int size = 0; size < int(std::size(kTextSizeIds)); ++size)
        m_Commands.Action(kTextSizeIds[size])->setChecked(size == current);
}

bool CInitFrame::OnUpdateTextSize()
{
    UpdateTextSizeChecks();
    return CurrentTextSize() == 0;
}

// A view draws its picture anew when told that its document changed; an
// invalidated window asks it for the same.
void CInitFrame::RepaintAllChildren()
{
    for (CmyMDIChildWnd* child : ChildrenFromActive()) {
        child->update();
        if (auto* view = dynamic_cast<CView*>(child->widget()))
            view->OnUpdate(nullptr, 0);
        else if (child->widget())
            child->widget()->update();
    }
}
