#include "platform/ui/HeldInput.h"

#include "platform/os/Clock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <qpa/qwindowsysteminterface.h>

namespace platform {
namespace {

HeldInput*& TheFilter()
{
    static HeldInput* filter = nullptr;
    return filter;
}

QWidget* WidgetOf(QWindow* window)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

} // namespace

HeldInput::HeldInput(QObject* parent) : QObject(parent) { TheFilter() = this; }

HeldInput::~HeldInput()
{
    if (TheFilter() == this)
        TheFilter() = nullptr;
}

HeldInput* HeldInput::Instance() { return TheFilter(); }

int HeldInput::Drop()
{
    int keys = 0;
    for (const Held& held : m_Held)
        keys += held.event->type() == QEvent::KeyPress ? 1 : 0;
    m_Held.clear();
    m_HeldKeys.clear();
    m_HeldButtons = {};
    return keys;
}

// Input waits during a pause that holds it, and behind input already
// waiting, so that nothing overtakes what was typed before it.
bool HeldInput::Holds() const
{
    if (PauseHoldsUserInput())
        return true;
    return !InPause() && !m_Replaying && !m_Held.empty();
}

bool HeldInput::eventFilter(QObject* watched, QEvent* event)
{
    // The window system hands input to a window first; what it passes on
    // to its widgets is the same input.
    auto* window = qobject_cast<QWindow*>(watched);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A key that waits is no shortcut yet: it is looked up when it is
        // handed on.
        if (!Holds())
            return false;
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (!window || !Holds())
            return false;
        m_HeldKeys.insert(static_cast<QKeyEvent*>(event)->key());
        Hold(window, *static_cast<QInputEvent*>(event));
        return true;
    case QEvent::KeyRelease:
        // A release goes to the widget that saw its press.
        if (!window || !m_HeldKeys.remove(static_cast<QKeyEvent*>(event)->key()))
            return false;
        Hold(window, *static_cast<QInputEvent*>(event));
        return true;
    case QEvent::MouseButtonPress:
        if (!window || !Holds())
            return false;
        m_HeldButtons |= static_cast<QMouseEvent*>(event)->button();
        Hold(window, *static_cast<QInputEvent*>(event));
        return true;
    case QEvent::MouseButtonDblClick:
        // Made again from the presses when they are handed on.
        return window && (m_HeldButtons & static_cast<QMouseEvent*>(event)->button());
    case QEvent::MouseButtonRelease: {
        if (!window)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_HeldButtons & mouse->button()) {
            m_HeldButtons &= ~mouse->button();
            Hold(window, *mouse);
            return true;
        }
        if (PauseHoldsUserInput() && mouse->button() == Qt::LeftButton) {
            AfterPauses([self = QPointer<HeldInput>(this), w = QPointer<QWindow>(window), at = mouse->position()] {
                if (self)
                    self->ReleaseLeftPressed(w, at);
            });
        }
        return false;
    }
    case QEvent::Wheel:
        if (!window || !Holds())
            return false;
        Hold(window, *static_cast<QInputEvent*>(event));
        return true;
    default:
        return false;
    }
}

void HeldInput::Hold(QWindow* window, const QInputEvent& event)
{
    m_Held.push_back({window, std::unique_ptr<QInputEvent>(event.clone())});
    if (m_ReplayPosted)
        return;
    m_ReplayPosted = true;
    AfterPauses([self = QPointer<HeldInput>(this)] {
        if (self)
            self->Replay();
    });
}

// A press whose release came during a pause is no click: the button that
// took the press after the pause is drawn up again.
void HeldInput::ReleaseLeftPressed(QWindow* window, QPointF position)
{
    QWidget* top = window ? WidgetOf(window) : nullptr;
    if (!top || (QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    for (QWidget* w = top->childAt(position.toPoint()); w; w = w->parentWidget())
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isDown())
            button->setDown(false);
}

// One at a time: what one of them starts (a save, a box) comes before the
// next, and a pause it begins holds the rest again.
void HeldInput::Replay()
{
    m_ReplayPosted = false;
    while (!m_Held.empty() && !InPause()) {
        Held next = std::move(m_Held.front());
        m_Held.pop_front();
        m_Replaying = true;
        Deliver(next.window, *next.event);
        m_Replaying = false;
    }
}

void HeldInput::Deliver(QWindow* window, const QInputEvent& event)
{
    using Now = QWindowSystemInterface::SynchronousDelivery;
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Keys go to the window that has the focus by then.
        const auto& key = static_cast<const QKeyEvent&>(event);
        QWindow* target = QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : window;
        if (target)
            QWindowSystemInterface::handleKeyEvent<Now>(target, event.type(), key.key(), key.modifiers(), key.text(),
                                                        key.isAutoRepeat(), ushort(key.count()));
        return;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        if (window)
            QWindowSystemInterface::handleMouseEvent<Now>(window, mouse.position(), mouse.globalPosition(),
                                                          mouse.buttons(), mouse.button(), event.type(),
                                                          mouse.modifiers());
        return;
    }
    case QEvent::Wheel: {
        std::unique_ptr<QEvent> wheel(event.clone());
        if (window)
            QCoreApplication::sendEvent(window, wheel.get());
        return;
    }
    default:
        return;
    }
}

QString UnusedKeysNotice(int keys)
{
    return keys == 1 ? QStringLiteral("1 key typed ahead was not used.")
                     : QStringLiteral("%1 keys typed ahead were not used.").arg(keys);
}

} // namespace platform
