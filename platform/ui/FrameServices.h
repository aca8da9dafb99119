#pragma once
// What views, dialogs, setup and report code ask of the main frame: its
// chart toolbar, its child windows, the subgroup pane, opening a document by
// name, the password gate, the entry form's two tool windows, a folder
// chooser and the Query Wizard's last query. The main frame installs itself
// at start-up, as it installs the prompt service and the modal runner; tests
// install a stand-in. Code below the shell reaches the frame only through
// this interface.
#include <QList>
#include <QRect>
#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace platform {

// What kind of view a child window holds.
enum class ChildViewKind { None, Entry, Chart, Overview };

// The subgroup information window's rectangle and those of its group box,
// titles, values, Close and View / Edit, in its client coordinates, as made.
struct InfoWindowLayout {
    QRect window, group, titles, data, close, viewEdit;
};

// The property in which a dialog names its help page ("attfile.html").
inline constexpr const char* kHelpPageProperty = "helpPage";

class FrameServices {
public:
    virtual ~FrameServices() = default;

    // Switches the main toolbar and the chart items of the View and Window
    // menus to a chart kind (0 variable, 1 attribute, 99 overview) and
    // checks the View item of `word`.
    virtual void SetChartToolbar(int chartKind, const QString& word) = 0;
    // Re-arranges the toolbars after a child opened or closed; true.
    virtual bool ReDrawTheButtons(bool keepChartBar) = 0;
    // After a view closed, once its window is gone: the main toolbar comes
    // back when no chart or entry window is left (`overview`: no window).
    virtual void RestoreToolbarAfterClose(bool overview) = 0;

    // Number of child windows of every kind; the walk below may hold more
    // windows than were counted while one is being made or closed.
    virtual int CountChildWindows() = 0;
    // The children from the active one down the z-order.
    virtual QList<QMdiSubWindow*> ChildWindowsFromActive() const = 0;
    virtual QMdiSubWindow* ActiveChildWindow() const = 0;
    virtual ChildViewKind ViewKindOf(const QMdiSubWindow* child) const = 0;
    virtual QMdiArea* MdiArea() const = 0;
    // Turns the active window into view `word` of kind `kind` of its
    // document (`newWindow` false), or opens a further window with it.
    virtual void OpenViewWindow(ChildViewKind kind, const QString& word, bool newWindow) = 0;

    // The subgroup pane follows the entry view in front; the menu and
    // toolbar commands take their enabled states anew.
    virtual void OnUpdateSubgroupPane() = 0;
    virtual void UpdateCommandStates() = 0;

    // Opens the document named "<Part file>,<characteristic key>" in a
    // window of its start-up view; false when none opened.
    virtual bool OpenDocumentFile(const QString& documentName) = 0;
    // The password gate: true when protected function `function` may run,
    // after a password prompt when the user's level is not on its list.
    virtual bool CheckFunctionAllowed(int function) = 0;
    // The characteristic editor on the document of the active window, as
    // Edit > Edit the current Characteristic runs it: behind the gate of
    // Edit Char, nothing when the gate says no.
    virtual void EditCharacteristic() = 0;

    // The entry form's tool windows: the attribute button pad and the
    // subgroup information window with the layout it had when made. The
    // frame makes each, with itself as parent, when it is first asked for
    // with Make, not at start-up; IfMade gives nullptr until then, for the
    // callers that only hide or cancel it.
    enum class ToolWindowUse { Make, IfMade };
    virtual QWidget* AttributePad(ToolWindowUse use = ToolWindowUse::Make) = 0;
    virtual QWidget* SubgroupInfoWindow(ToolWindowUse use = ToolWindowUse::Make) = 0;
    virtual InfoWindowLayout SubgroupInfoLayout() const = 0;

    // The main window, which takes the focus back from the tool windows.
    virtual QWidget* Window() = 0;

    // F1 in `dialog`: the help page of that dialog, or of its nearest topic,
    // in the frame's help window, which stays usable while it runs. A dialog
    // whose caption does not tell its page names it in the property
    // kHelpPageProperty.
    virtual void ShowHelpFor(QWidget* dialog) = 0;

    // A folder chosen in the folder chooser titled `prompt`; empty when the
    // user cancelled.
    virtual QString BrowseForFolder(const QString& prompt) = 0;

    // The Query Wizard's last result, kept for the program's run: the SELECT
    // of its condition, and under QUERY=G the condition itself, which the
    // next wizard and every Chart Options dialog start from.
    QString m_QuerySql;
    QString m_QueryText;
};

// Installs `frame`; nullptr removes it.
void InstallFrameServices(FrameServices* frame);
// The installed main frame, or nullptr before it is built and after it is gone.
FrameServices* Frame();

} // namespace platform
