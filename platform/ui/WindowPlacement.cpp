/*
 * Carries a child window's placement between layout numbers, the WindowPlacement struct and the
 * live window. SetWindowPlacement stores the show command and ShowAsPlaced applies it, at once for
 * a visible window, later for a hidden one. Move and resize events keep m_NormalRect current,
 * which GetWindowPlacement falls back on while the window is minimized or maximized.
 */
#include "platform/ui/WindowPlacement.h"

namespace platform {

WindowPlacement PlacementFromLayout(const QString numbers[11])
{
    int v[11];
    for (int i = 0; i < 11; ++i)
        v[i] = numbers[i].toInt();
    WindowPlacement p;
    p.length = v[0];
    p.flags = v[1];
    p.showCmd = v[2];
    p.minPosition = QPoint(v[3], v[4]);
    p.maxPosition = QPoint(v[5], v[6]);
    // The stored right and bottom lie one past the rectangle, while QRect's corner points are
    // inclusive: left 10 and right 110 give corners 10 and 109, a width of 100.
    p.normalPosition = QRect(QPoint(v[9], v[7]), QPoint(v[10] - 1, v[8] - 1));
    return p;
}

CPlacedChildWindow::CPlacedChildWindow(QWidget* parent) : QMdiSubWindow(parent) {}

WindowPlacement CPlacedChildWindow::GetWindowPlacement() const
{
    WindowPlacement placement;
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    placement.normalPosition = normal ? geometry() : m_NormalRect;
    if (windowState() & Qt::WindowMinimized) {
        placement.showCmd = SW_SHOWMINIMIZED;
        placement.minPosition = pos();
    } else if (windowState() & Qt::WindowMaximized) {
        placement.showCmd = SW_SHOWMAXIMIZED;
    }
    return placement;
}

void CPlacedChildWindow::SetWindowPlacement(const WindowPlacement& placement)
{
    m_ShowCmd = placement.showCmd;
    if (!isVisible()) {
        setGeometry(placement.normalPosition);
        m_NormalRect = placement.normalPosition;
        return;
    }
    // Back to normal first, so that the rectangle is set as the normal one before the window is
    // minimized or maximized again.
    showNormal();
    setGeometry(placement.normalPosition);
    ShowAsPlaced();
}

void CPlacedChildWindow::ShowAsPlaced()
{
    if (m_ShowCmd == SW_SHOWMINIMIZED)
        showMinimized();
    else if (m_ShowCmd == SW_SHOWMAXIMIZED)
        showMaximized();
    else
        show();
}

// The normal rectangle follows the window while it is neither minimized nor
// maximized, so a placement taken later still knows it.
void CPlacedChildWindow::KeepNormalRect()
{
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        m_NormalRect = geometry();
}

void CPlacedChildWindow::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    KeepNormalRect();
}

void CPlacedChildWindow::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    KeepNormalRect();
}

} // namespace platform
