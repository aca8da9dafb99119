#include "platform/ui/MnemonicClick.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcutEvent>

namespace platform {
namespace {

// The form the focus is in: the MDI child window that holds it (the active
// one when the focus rests on the MDI area or the main window itself), else
// its window unless that is a main window, whose menu bar keeps its letters.
QWidget* FormOf(QWidget* focus)
{
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w))
            return w;
        if (auto* area = qobject_cast<QMdiArea*>(w))
            return area->activeSubWindow();
        if (!w->isWindow())
            continue;
        if (!qobject_cast<QMainWindow*>(w))
            return w;
        auto* area = w == focus ? w->findChild<QMdiArea*>() : nullptr;
        return area ? area->activeSubWindow() : nullptr;
    }
    return nullptr;
}

// The shown and enabled button of the focused form whose letter `event` is,
// when no other control of the form has that letter: a letter shared within
// the form is left to Qt, which moves the focus between its controls.
QAbstractButton* FormButton(QObject* watched, const QKeyEvent* event)
{
    auto* focus = qobject_cast<QWidget*>(watched);
    QWidget* const focused = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!focus || focus != focused || event->modifiers() != Qt::AltModifier)
        return nullptr;
    QWidget* form = FormOf(focus);
    if (!form)
        return nullptr;
    const QKeySequence key(event->modifiers() | event->key());
    QList<QWidget*> lettered;
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
        if (button->shortcut() == key && button->isVisible() && button->isEnabled())
            lettered << button;
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->buddy() && QKeySequence::mnemonic(label->text()) == key && label->isVisible())
            lettered << label;
    return lettered.size() == 1 ? qobject_cast<QAbstractButton*>(lettered.first()) : nullptr;
}

} // namespace

bool MnemonicClick::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken as a key by the focused control, the letter passes by the
        // shortcuts of the menu bar and comes back as the key press below.
        if (FormButton(watched, static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        if (QAbstractButton* button = FormButton(watched, static_cast<QKeyEvent*>(event))) {
            button->click();
            return true;
        }
        return false;
    case QEvent::Shortcut: {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        // An ambiguous letter only moves the focus, as Qt does.
        if (!button || shortcut->isAmbiguous() || shortcut->key() != button->shortcut() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
    default:
        return false;
    }
}

} // namespace platform
