#include "platform/ui/ModalRunner.h"

#include "platform/ui/AppWindow.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FrameServices.h"
#include "platform/os/Clock.h"

#include <QShortcut>

namespace platform {
namespace {

ModalHandler& InstalledModalHandler()
{
    static ModalHandler handler;
    return handler;
}

// F1 and Shift+F1 in the dialog ask the main frame for its help page.
void OfferHelpKeys(QDialog& dialog)
{
    const QString name = QStringLiteral("helpKey");
    if (dialog.findChild<QShortcut*>(name, Qt::FindDirectChildrenOnly))
        return;
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F1), QKeySequence(Qt::SHIFT | Qt::Key_F1)}) {
        auto* shortcut = new QShortcut(key, &dialog);
        shortcut->setObjectName(name);
        QObject::connect(shortcut, &QShortcut::activated, &dialog, [&dialog] {
            if (FrameServices* frame = Frame())
                frame->ShowHelpFor(&dialog);
        });
    }
}

} // namespace

int RunModal(QDialog& dialog)
{
    // A dialog made without a parent belongs to the main window, as boxes
    // do: it stays over it, and the main window and its active child window
    // have the focus again when it closes.
    if (QWidget* owner = BoxOwner(); owner && !dialog.parentWidget() && owner != &dialog)
        dialog.setParent(owner, dialog.windowFlags() | Qt::Dialog);
    CenterInParent(&dialog);
    OfferHelpKeys(dialog);
    PrepareDialogKeys(dialog);
    const ModalLoop modalLoop;
    if (!InstalledModalHandler())
        return dialog.exec();
    // The dialog is shown modal (not exec'd) so that its show-time set-up
    // runs, and the windows behind it are blocked, as for the user before
    // the handler looks at it.
    const bool wasShowModal = dialog.testAttribute(Qt::WA_ShowModal);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    dialog.show();
    int result = InstalledModalHandler()(dialog);
    dialog.hide();
    dialog.setAttribute(Qt::WA_ShowModal, wasShowModal);
    return result;
}

void SetModalHandler(ModalHandler handler) { InstalledModalHandler() = std::move(handler); }

} // namespace platform
