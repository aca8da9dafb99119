#pragma once
// Windows fit the screen they open on, down to the smallest shop-floor
// screens: a dialog whose controls need more room than the screen has keeps
// its OK / Cancel row in view and scrolls the rest.
#include <QSize>

class QWidget;

namespace platform {

// Makes `window` (a top-level widget, not shown yet or shown) at most `room`
// large. When its layout cannot shrink that far, its controls move into a
// scroll area, once, all but its buttons: the last row or column of its
// layout when that holds OK, Cancel or a button box and fits the room, else
// OK and Cancel (or the button box) alone, in a row of their own below. A
// window without such buttons is only made smaller. A window that fits is
// left as it is.
void FitWithin(QWidget* window, const QSize& room);

} // namespace platform
