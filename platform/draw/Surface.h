#pragma once
// The persistent image behind a view. The view draws on the image whenever
// its picture changes and its paint event only copies the image to the
// screen, so nothing paints on a widget outside its paint event.
//
// The drawing routines given no device context draw on the surface of the
// active view (ActiveWindowDC), as GDI code draws on the active window.
#include "platform/draw/PainterDC.h"

#include <functional>

class QPaintEvent;
class QWidget;

namespace platform {

class Surface {
public:
    // Backs `view` (the widget painted on: a scroll area's viewport) with an
    // image of its size; the image follows the view's size whenever it is
    // drawn on or painted.
    explicit Surface(QWidget* view, COLORREF background = kWhite);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    ImageDC& Dc();
    QWidget* View() const { return m_view; }
    // From the view's paintEvent: copies the area the event asks for.
    void Paint(QPaintEvent* event);
    // Asks for a paint event, after drawing on the image.
    void Update();

    // The surface backing `view`, or nullptr.
    static Surface* Of(const QWidget* view);

private:
    void FollowViewSize();

    QWidget* m_view;
    COLORREF m_background;
    ImageDC m_dc;
};

// Where drawing with no device context goes: the shell names the active
// view. By default the focus widget (or the active window) and its parents
// are searched for a surface.
using ActiveViewProvider = std::function<QWidget*()>;
void SetActiveViewProvider(ActiveViewProvider provider);

// GetDC / ReleaseDC of the active window: the device context of the active
// view's surface for the life of the object (nullptr when there is none);
// giving it back asks the view to repaint.
class ActiveWindowDC {
public:
    ActiveWindowDC();
    ~ActiveWindowDC();
    ActiveWindowDC(const ActiveWindowDC&) = delete;
    ActiveWindowDC& operator=(const ActiveWindowDC&) = delete;

    DeviceContext* Get() const { return m_surface ? &m_surface->Dc() : nullptr; }

private:
    Surface* m_surface;
};

} // namespace platform
