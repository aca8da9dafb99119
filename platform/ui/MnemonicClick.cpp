#include "platform/ui/MnemonicClick.h"

#include <QAbstractButton>
#include <QShortcutEvent>

namespace platform {

bool MnemonicClick::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Shortcut)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    const auto* shortcut = static_cast<QShortcutEvent*>(event);
    // An ambiguous letter only moves the focus, as Qt does.
    if (!button || shortcut->isAmbiguous() || shortcut->key() != button->shortcut() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace platform
