// Tiling 100 child windows, and opening 99 copies of a window with auto
// tile on (each new window tiles all of them).
#include "app/Composition.h"
#include "document/QuorinDoc.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <benchmark/benchmark.h>

namespace {

// A shown main frame with the application object and a chart template.
struct Desk {
    Desk()
    {
        app.m_pChartTemplate = &chart;
        app.m_pMainWnd = &frame;
        RegisterViews();
        frame.OnCreate();
        frame.resize(1600, 1000);
        frame.show();
        QCoreApplication::processEvents();
    }
    ~Desk()
    {
        frame.MdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CmyMDIChildWnd* Open()
    {
        CmyMDIChildWnd* child = frame.CreateChildFrame(&chart, &doc);
        frame.InitialUpdateFrame(child, true);
        return child;
    }

    CQuorinApp app;
    CMultiDocTemplate chart{CMultiDocTemplate::Kind::Chart, 129};
    CQuorinDoc doc;
    CInitFrame frame;
};

void BM_Tile100Windows(benchmark::State& state)
{
    Desk desk;
    desk.app.m_AutoTileOn = false;
    for (int i = 0; i < 100; ++i)
        desk.Open();
    // The client width alternates, so every tiling moves every window.
    const int width = desk.app.m_MdiClientWidth;
    int round = 0;
    for (auto _ : state) {
        desk.app.m_MdiClientWidth = width - 100 * (++round % 2);
        desk.frame.m_LastTileCount = -1;
        desk.frame.TileChildWindows();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Tile100Windows)->Unit(benchmark::kMillisecond);

void BM_Open99CopiesTiling(benchmark::State& state)
{
    for (auto _ : state) {
        Desk desk;
        desk.app.m_AutoTileOn = true;
        desk.Open();
        desk.frame.OnOpenCopies(99);
        benchmark::DoNotOptimize(desk.frame.m_LastTileCount);
    }
}
BENCHMARK(BM_Open99CopiesTiling)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
