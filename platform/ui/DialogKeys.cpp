/*
 * Gives a dialog its starting keyboard state: a default button and a focused first field, each
 * filled in only where the dialog has none yet. Controls, and any default or focus of the dialog's
 * own, must therefore be in place before PrepareDialogKeys runs.
 */
#include "platform/ui/DialogKeys.h"

#include "platform/ui/DialogTemplate.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace platform {
namespace {

// Widget kinds not ruled out here count as inputs, check boxes and combo boxes included.
bool TakesValue(const QWidget* w)
{
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w) || qobject_cast<const QTabBar*>(w) ||
        qobject_cast<const QTabWidget*>(w) || qobject_cast<const QScrollArea*>(w))
        return false;
    const auto* edit = qobject_cast<const QLineEdit*>(w);
    return !edit || !edit->isReadOnly();
}

} // namespace

QWidget* FirstInput(QWidget* within)
{
    // The focus chain is a ring through the whole window, so widgets outside `within` are skipped
    // and coming back to it ends the search. isVisibleTo also works before the dialog is shown.
    for (QWidget* w = within->nextInFocusChain(); w && w != within; w = w->nextInFocusChain())
        if (within->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(within) && TakesValue(w))
            return w;
    return nullptr;
}

void PrepareDialogKeys(QDialog& dialog)
{
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    if (std::none_of(buttons.begin(), buttons.end(), [](const QPushButton* b) { return b->isDefault(); }))
        if (auto* ok = Control<QPushButton>(&dialog, kIdOk))
            ok->setDefault(true);
    if (!dialog.focusWidget())
        if (QWidget* first = FirstInput(&dialog))
            first->setFocus();
}

} // namespace platform
