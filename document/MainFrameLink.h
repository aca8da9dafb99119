#pragma once
// The main frame as the document layer reaches it: found by its class name
// and cast, so the document library needs no link to the shell's frame.
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"

#include <QMainWindow>

inline CInitFrame* MainFrame(const CQuorinApp* app)
{
    QMainWindow* window = app ? app->m_pMainWnd : nullptr;
    return window && window->inherits("CInitFrame") ? static_cast<CInitFrame*>(window) : nullptr;
}
