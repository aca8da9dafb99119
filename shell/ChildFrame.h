#pragma once
// The MDI child frame of every chart, entry and overview window: one view,
// the window's settings record, its icon by view word, where it is placed
// when created, and what it tells the main frame when shown or closed.
#include "shell/DocTemplate.h"

#include <QMdiSubWindow>
#include <QPoint>
#include <QRect>

class CInitFrame;

// What kind of view a child frame holds.
enum class ChildViewKind { None, Entry, Chart, Overview };
ChildViewKind KindOfTemplate(CMultiDocTemplate::Kind viewClass);

// The settings record of a child window. Assigning one record to another
// copies the flag only.
class ChildFrameRecord {
public:
    ChildFrameRecord() = default;
    ChildFrameRecord(const ChildFrameRecord& other) : m_Flag(other.m_Flag) {}
    ChildFrameRecord& operator=(const ChildFrameRecord& other)
    {
        m_Flag = other.m_Flag;
        return *this;
    }
    int GetFlag() const { return m_Flag; }

    int m_Flag = 0;
};

// Show commands of a window placement.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;

// A child window's placement: its show state and its normal rectangle in
// MDI client coordinates (the minimized and maximized positions are kept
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

class CmyMDIChildWnd : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CmyMDIChildWnd(QWidget* parent = nullptr);

    // The icon resource of a new child: by its view kind, then by the first
    // letter of the view word it is created for.
    static int IconResourceFor(CMultiDocTemplate::Kind viewClass, const QString& viewWord);
    static QIcon IconOf(int resource);

    // Counts the child in the application's creation count and, for every
    // third child created while auto tile is on, puts the grid cell it is to
    // take in `rect` and returns true.
    bool PreCreateWindow(CInitFrame& frame, QRect* rect);
    // Takes the icon of the view class and word.
    void Create(CMultiDocTemplate::Kind viewClass, const QString& viewWord);

    // Puts `view` into the frame; its kind follows `pTemplate`.
    void SetView(QWidget* view, CMultiDocTemplate* pTemplate);
    // The same for a view made outside a template; the kind follows the
    // view word ("EDIT"/"ENTER" entry, "DUDUD" overview, else chart).
    void SetView(QWidget* view, const QString& word);
    ChildViewKind ViewKind() const;
    CMultiDocTemplate* Template() const { return m_pTemplate; }
    int IconResource() const { return m_IconResource; }

    WindowPlacement GetWindowPlacement() const;
    // Takes the placement's normal rectangle now and its show state when
    // shown (ShowAsPlaced), or at once when already visible.
    void SetWindowPlacement(const WindowPlacement& placement);
    void ShowAsPlaced();

    ChildFrameRecord m_Record;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CInitFrame* MainFrame() const;
    void KeepNormalRect();

    CMultiDocTemplate* m_pTemplate = nullptr;
    ChildViewKind m_Kind = ChildViewKind::None;
    int m_IconResource = 0;
    int m_ShowCmd = SW_SHOWNORMAL;
    QRect m_NormalRect;
};
