#pragma once
// Windows fit the screen they open on, down to the smallest shop-floor
// screens: a dialog whose controls need more room than the screen has keeps
// its OK / Cancel row in view and scrolls the rest.
#include <QSize>

class QWidget;

namespace platform {

// Makes `window` (a top-level widget, not shown yet or shown) at most `room`
// large. When its layout cannot shrink that far, everything but its last row
// or column of buttons (the one holding OK, Cancel or a button box) moves
// into a scroll area, once; a window without such a row is only made
// smaller. A window that fits is left as it is.
void FitWithin(QWidget* window, const QSize& room);

} // namespace platform
