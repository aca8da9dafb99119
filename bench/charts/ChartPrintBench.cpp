// Printing the chart window of a characteristic with 8,000 subgroups to a
// PDF at 300 dpi on Letter paper: the standard job (the chart page and 67
// listing pages of 120 subgroups) and the long report (161 pages of its
// table and mini-charts).
#include "bench/charts/ChartRig.h"
#include "platform/print/PrintJob.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace chartbench;

void PrintJob(benchmark::State& state, bool longReport, int pages)
{
    ChartRig rig(25);
    rig.app.m_PrinterFont = "Arial";
    rig.doc.m_LongReport = longReport;
    // The listing shows the date and the time: 12 blocks of 10 a page.
    for (QString& format : rig.doc.m_FieldFormat)
        if (format == "10,IR")
            format = "10,I";
    rig.chart->OnDraw();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("job.pdf"));
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    for (auto _ : state) {
        platform::CPrintInfo info;
        info.m_bPreview = true;
        info.m_pPrinter = &printer;
        rig.chart->OnPreparePrinting(&info);
        rig.chart->OnBeginPrinting(nullptr, &info);
        platform::PrintPages(*rig.chart, info, printer);
        rig.chart->OnEndPrinting(nullptr, &info);
    }
    if (rig.chart->m_PrintPageCount != pages)
        state.SkipWithError("the job did not have its pages");
    state.SetItemsProcessed(state.iterations() * pages);
}

void BM_PrintStandardJob8000(benchmark::State& state) { PrintJob(state, false, 68); }
BENCHMARK(BM_PrintStandardJob8000)->Unit(benchmark::kMillisecond);

void BM_PrintLongReport8000(benchmark::State& state) { PrintJob(state, true, 161); }
BENCHMARK(BM_PrintLongReport8000)->Unit(benchmark::kMillisecond);

} // namespace
