#pragma once
// A key pressed and released as the window system hands it to a window:
// shortcuts are looked up as for the user's key, which a key event sent to
// a widget skips. Qt exports the entry point for its own test library.
#include <QString>
#include <QWindow>

Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace testing_support {

inline void PressWindowKey(QWindow* window, int key, Qt::KeyboardModifiers modifiers)
{
    qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers);
}

} // namespace testing_support
