// Repainting the chart window of a characteristic with 8,000 subgroups of 5
// samples: the statistics, the two plots and the header lines on the view's
// surface, as one paint after a new subgroup does; and the quicker repaint
// after a step through the subgroups.
#include "bench/charts/ChartRig.h"

#include <QBuffer>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

namespace {

using namespace chartbench;

// A full repaint; range(0) subgroups across the chart.
void BM_ChartRepaint8000(benchmark::State& state)
{
    ChartRig rig(int(state.range(0)));
    for (auto _ : state) {
        rig.doc.m_NewSgAdded = true;
        rig.chart->OnDraw();
        benchmark::DoNotOptimize(rig.chart->Statistics().m_Cpk);
    }
    if (rig.chart->m_LastShown != kSubgroups)
        state.SkipWithError("the newest subgroups were not shown");
}
BENCHMARK(BM_ChartRepaint8000)->Arg(25)->Arg(200)->Arg(8000)->Unit(benchmark::kMillisecond);

// The repaint after "-": the plots and the subgroups line only.
void BM_ChartStepRepaint8000(benchmark::State& state)
{
    ChartRig rig(25);
    rig.chart->OnDraw();
    for (auto _ : state) {
        rig.chart->OnChar("-");
        rig.chart->OnDraw();
        rig.chart->OnChar("+");
        rig.chart->OnDraw();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ChartStepRepaint8000)->Unit(benchmark::kMillisecond);

// Page 1 of a standard print job to a PDF at 300 dpi on Letter: the header,
// the statistics box and both charts; range(0) subgroups across the chart.
void BM_PrintPageOne8000(benchmark::State& state)
{
    ChartRig rig(int(state.range(0)));
    rig.app.m_PrinterFont = "Arial";
    rig.chart->OnDraw();
    std::size_t bytes = 0;
    for (auto _ : state) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&pdf);
            writer.setResolution(300);
            writer.setPageSize(QPageSize(QPageSize::Letter));
            writer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
            platform::PrinterDC dc(writer);
            platform::CPrintInfo info;
            info.m_rectDraw = QRect(0, 0, 2400, 3150);
            rig.chart->OnPrint(&dc, &info);
        }
        bytes = std::size_t(pdf.size());
    }
    if (bytes < 10000)
        state.SkipWithError("the page came out empty");
    state.counters["pdf_bytes"] = double(bytes);
}
BENCHMARK(BM_PrintPageOne8000)->Arg(25)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
