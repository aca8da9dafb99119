#pragma once
// The main window as code below the shell reaches it: pane 0 of its status
// bar and its place as the owner of boxes and dialogs. The shell installs it
// at start-up, as it does the prompt service and the modal runner.
#include <QString>

class QWidget;

namespace platform {

class AppWindow {
public:
    virtual ~AppWindow() = default;
    virtual void SetStatusText(const QString& text) = 0;
    virtual QWidget* BoxOwner() const = 0;
};

// Installs `window`; nullptr removes it.
void InstallAppWindow(AppWindow* window);
// Pane 0 of the status bar; nothing without a window.
void SetStatusText(const QString& text);
// The window that owns boxes and dialogs, or nullptr without one.
QWidget* BoxOwner();

} // namespace platform
