// Laying out and drawing an 8,000-subgroup control chart (upper and lower
// plots) on a 1024 x 768 window image, as one chart repaint does.
#include "charts/graph/Graph.h"
#include "charts/graph/GraphOwner.h"
#include "document/QuorinDoc.h"
#include "platform/draw/PainterDC.h"
#include "tests/support/ScopedAppState.h"

#include <QScrollBar>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int kSubgroups = 8000;

// Sets up one Graph without a chart view: the owner supplies the document, window and scroll bar
// that the view would. SetPart must run before the first Size or Draw, as the constructor leaves
// limits and values unset.
struct ChartRig {
    testing_support::ScopedAppState app;
    CQuorinDoc doc;
    QWidget window;
    GraphOwner owner;
    // Declared last and so destroyed first, while the owner, window and document it is tied to
    // still exist.
    std::unique_ptr<Graph> graph = std::make_unique<Graph>();

    explicit ChartRig(int perScreen)
    {
        app.m_ScreenFont = QStringLiteral("Arial");
        app.m_ShiftSubgroups = QStringLiteral("7");
        app.m_TrendSubgroups = QStringLiteral("6");
        doc.m_SgSize = 5;
        window.resize(1024, 768);
        owner.m_pDoc = &doc;
        owner.m_pWindow = &window;
        // The window is the parent and deletes the scroll bar.
        owner.m_pScrollBar = new QScrollBar(Qt::Horizontal, &window);
        owner.m_ChartType = QStringLiteral("X");
        graph->SetOwner(&owner);
        graph->m_GridLines = 11;
        graph->m_Count = kSubgroups;
        graph->m_PerScreen = perScreen;
        graph->m_Shown = perScreen;
        // Subgroups are numbered from 1 here: with 25 across, 7976 to 8000 are shown, the newest
        // ones.
        graph->m_FirstShown = kSubgroups - perScreen + 1;
        graph->m_Last = kSubgroups;
        graph->m_Text = QStringLiteral("X-Bar Chart");
    }

    // Upper chart of means around 10, lower chart of ranges around 2.
    void SetPart(int part)
    {
        // The same Graph serves both plots, so part, limits and values have to change together.
        const bool upper = part == graph::kUpperChart;
        graph->m_Part = part;
        graph->m_UCL = upper ? 13.0 : 4.2;
        graph->m_CL = upper ? 10.0 : 2.0;
        graph->m_LCL = upper ? 7.0 : 0.0;
        graph->m_MeanLine = graph->m_CL;
        for (int i = 0; i < kSubgroups; ++i) {
            // The wave stays within 1.6 either way, so means lie between 7.44 and 12.56 and ranges
            // between 0.56 and 3.44, inside their limits.
            const double wave = std::sin(i * 0.37) + 0.6 * std::sin(i * 0.011);
            graph->m_Values[i] = upper ? 10.0 + 1.6 * wave : 2.0 + 0.9 * wave;
            // The flag is 0 at 0, 97, 194 and so on up to 7954, and 1 at the other points.
            graph->m_PointFlag[i] = i % 97 ? 1 : 0;
        }
    }
};

void BM_GraphLayout8000(benchmark::State& state)
{
    ChartRig rig(25);
    rig.SetPart(graph::kUpperChart);
    platform::ImageDC window({1024, 768});
    for (auto _ : state) {
        rig.graph->Size(&window);
        benchmark::DoNotOptimize(rig.graph->m_Step);
    }
}
BENCHMARK(BM_GraphLayout8000)->Unit(benchmark::kMicrosecond);

// Layout and drawing of both plots; range(0) subgroups across the window.
void BM_GraphDraw8000(benchmark::State& state)
{
    ChartRig rig(int(state.range(0)));
    platform::ImageDC window({1024, 768});
    for (auto _ : state) {
        for (int part : {graph::kUpperChart, graph::kLowerChart}) {
            // Filling 8,000 values is not part of a repaint, so the clock stops for it.
            state.PauseTiming();
            rig.SetPart(part);
            state.ResumeTiming();
            rig.graph->Draw(&window);
        }
    }
}
BENCHMARK(BM_GraphDraw8000)->Arg(25)->Arg(200)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
