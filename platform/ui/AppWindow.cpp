/*
 * Keeps one pointer to the installed window and forwards status texts and owner requests to it
 * while it is set.
 */
#include "platform/ui/AppWindow.h"

namespace platform {

namespace {
AppWindow* g_window = nullptr;
} // namespace

void InstallAppWindow(AppWindow* window)
{
    g_window = window;
}

void SetStatusText(const QString& text)
{
    if (g_window)
        g_window->SetStatusText(text);
}

QWidget* BoxOwner()
{
    return g_window ? g_window->BoxOwner() : nullptr;
}

} // namespace platform
