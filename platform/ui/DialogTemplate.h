#pragma once
// Dialog templates are Qt Designer files resources/dialogs/dlg<N>.ui; every
// control's objectName is "id<number>", the design's control id. Code finds
// controls by those numbers.
#include <QAbstractButton>
#include <QDialog>
#include <QWidget>

class QLineEdit;

namespace platform {

// The design's ids of the standard buttons.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

QString ControlName(int id);

// The child of `parent` whose objectName is "id<id>", or nullptr.
QWidget* FindControl(const QWidget* parent, int id);

template <typename T>
T* Control(const QWidget* parent, int id)
{
    return qobject_cast<T*>(FindControl(parent, id));
}

// Clicks the button with `id` (tests and default buttons); false when there
// is none or it is disabled.
bool PressButton(const QWidget* parent, int id);

// Connects buttons 1 (OK) and 2 (Cancel) of a template to accept/reject
// with the design's results IDOK and IDCANCEL.
void ConnectStandardButtons(QDialog& dialog);

// Centres `window`, once it has its size, over its parent's window (the
// main window for a dialog without a parent; its screen when that is not
// shown) and keeps it inside the screen's
// available area, made to fit that area first (FitWithin); a window that
// still does not fit starts at its top-left. The modal runner places every
// dialog so before showing it.
void CenterInParent(QWidget* window);

// A line edit grows to show its whole text (a long path, say), to at most
// three quarters of its screen's width; it never shrinks.
void WidenToShowText(QLineEdit* box);

// Where a window of `frame` size centred over `over` starts, kept inside
// `available`.
QPoint CentredWithin(const QSize& frame, const QRect& over, const QRect& available);

} // namespace platform
