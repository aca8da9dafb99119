#pragma once
// Where a child window stands: its show state and its normal rectangle in
// MDI client coordinates, as layouts keep it and views hand it over, and the
// MDI child window that takes such a placement.
#include <QMdiSubWindow>
#include <QPoint>
#include <QRect>
#include <QString>

namespace platform {

// Show commands of a window placement.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;

// A child window's placement (the minimized and maximized positions are kept
// for layouts; the MDI area decides where those windows go).
struct WindowPlacement {
    int length = 44;
    int flags = 0;
    int showCmd = SW_SHOWNORMAL;
    QPoint minPosition{-1, -1};
    QPoint maxPosition{-1, -1};
    QRect normalPosition;
};

// A placement as a layout file keeps it: eleven numbers in the order length,
// flags, show command, minimized x and y, maximized x and y, normal top,
// bottom, left and right.
WindowPlacement PlacementFromLayout(const QString numbers[11]);

// An MDI child window that keeps its normal rectangle while minimized or
// maximized, and shows itself as a placement says.
class CPlacedChildWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CPlacedChildWindow(QWidget* parent = nullptr);

    WindowPlacement GetWindowPlacement() const;
    // Takes the placement's normal rectangle now and its show state when
    // shown (ShowAsPlaced), or at once when already visible.
    void SetWindowPlacement(const WindowPlacement& placement);
    void ShowAsPlaced();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void KeepNormalRect();

    int m_ShowCmd = SW_SHOWNORMAL;
    QRect m_NormalRect;
};

} // namespace platform
