#pragma once
// The MDI child frame of every chart, entry and overview window: one view,
// the window's settings record, its icon by view word, where it is placed
// when created, and what it tells the main frame when shown or closed.
#include "platform/ui/FrameServices.h"
#include "platform/ui/WindowPlacement.h"
#include "shell/DocTemplate.h"

class CInitFrame;

// The kinds of view and the placements of child windows, as the layers
// below see them.
using platform::ChildViewKind;
using platform::PlacementFromLayout;
using platform::SW_SHOWMAXIMIZED;
using platform::SW_SHOWMINIMIZED;
using platform::SW_SHOWNORMAL;
using platform::WindowPlacement;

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

class CmyMDIChildWnd : public platform::CPlacedChildWindow {
    Q_OBJECT
public:
    explicit CmyMDIChildWnd(QWidget* parent = nullptr);

    // The icon resource of a new child: by its view kind, then by the first
    // letter of the view word it is created for.
    static int IconResourceFor(CMultiDocTemplate::Kind viewClass, const QString& viewWord);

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

    ChildFrameRecord m_Record;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CInitFrame* MainFrame() const;

    CMultiDocTemplate* m_pTemplate = nullptr;
    ChildViewKind m_Kind = ChildViewKind::None;
    int m_IconResource = 0;
};
