#pragma once
// Keys (and clicks) as a fast typist or a keyboard-style gage sends them
// while the program is busy: they wait in the window system's queue, in their order,
// and the event loop hands each to whatever has the focus when it gets
// there. (Links Qt6::GuiPrivate.)
#include <QString>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace testing_support {

inline void QueueKey(QWindow* window, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
{
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyRelease, key, modifiers, text);
}

// Each character as its key on the main keyboard; "\r" is Enter, "\t" Tab.
inline void QueueTyping(QWindow* window, const QString& text)
{
    for (QChar c : text) {
        if (c == u'\r')
            QueueKey(window, Qt::Key_Return);
        else if (c == u'\t')
            QueueKey(window, Qt::Key_Tab);
        else
            QueueKey(window, c.toUpper().unicode(), {}, QString(c));
    }
}

// A click of the left button in the middle of `widget`, queued to its window.
inline void QueueClick(QWidget* widget)
{
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    QWindow* window = widget->window()->windowHandle();
    const QPointF local = widget->mapTo(widget->window(), widget->rect().center());
    const QPointF global = widget->mapToGlobal(widget->rect().center());
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                     QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                     QEvent::MouseButtonRelease);
}

} // namespace testing_support
