// The main window as the shell benchmarks open documents in: an application
// object with both templates, no overview, no tiling, shown at 1280x1000.
#pragma once

#include "app/Composition.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"

struct BenchFrame {
    CQuorinApp app;
    CMultiDocTemplate entry{CMultiDocTemplate::Kind::Entry, 129};
    CMultiDocTemplate chart{CMultiDocTemplate::Kind::Chart, 129};
    CInitFrame frame;

    BenchFrame()
    {
        app.m_ScreenFont = "Arial";
        app.m_DateFormat = "%m/%d/%Y";
        app.m_KenoviewMode = "DISABLED";
        app.m_AutoTileOn = false;
        app.m_pEntryTemplate = &entry;
        app.m_pChartTemplate = &chart;
        app.m_pMainWnd = &frame;
    }

    // After whatever the bench adds to the application object.
    void Show()
    {
        RegisterViews();
        frame.OnCreate();
        frame.resize(1280, 1000);
        frame.show();
    }
};
