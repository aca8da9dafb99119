// Printing the chart window of a characteristic with 8,000 subgroups to a
// PDF at 300 dpi on Letter paper: the standard job (the chart page and 67
// listing pages of 120 subgroups) and the long report (161 pages of its
// table and mini-charts). Beside the standard job, R's pdf() device drawing
// one X-bar and range chart of the same data, as a whole Rscript run,
// where R is installed.
#include "bench/charts/ChartRig.h"
#include "bench/support/ChildProcess.h"
#include "bench/support/Peers.h"
#include "platform/print/PrintJob.h"

#include <QPrinter>
#include <QStandardPaths>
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

// The same subgroups as the rig's, their means and ranges drawn as two
// control charts with their limits on one Letter page.
const char* const kRControlChart = R"(
x <- outer(0:7999, 0:4, function(s, k) 10 + 0.3 * sin(s * 0.37 + k))
means <- rowMeans(x)
ranges <- apply(x, 1, function(r) max(r) - min(r))
xbar <- mean(means)
rbar <- mean(ranges)
pdf(file = commandArgs(TRUE)[1], width = 8.5, height = 11)
par(mfrow = c(2, 1))
plot(means, type = "o", pch = 20, cex = 0.3, main = "X-Bar Chart", xlab = "Subgroup", ylab = "Mean")
abline(h = c(xbar + 0.577 * rbar, xbar, xbar - 0.577 * rbar), col = c("red", "black", "red"))
plot(ranges, type = "o", pch = 20, cex = 0.3, main = "Range Chart", xlab = "Subgroup", ylab = "Range")
abline(h = c(2.114 * rbar, rbar, 0), col = c("red", "black", "red"))
invisible(dev.off())
)";

void BM_RPdfControlChart8000(benchmark::State& state)
{
    const QString rscript = QStandardPaths::findExecutable("Rscript");
    if (rscript.isEmpty()) {
        state.SkipWithError("no R on this machine");
        return;
    }
    QTemporaryDir dir;
    for (auto _ : state) {
        if (benchchild::RunChild(rscript, {"-e", kRControlChart, dir.filePath("chart.pdf")},
                                 QProcessEnvironment::systemEnvironment(), dir.path()) < 0) {
            state.SkipWithError("Rscript did not end cleanly");
            return;
        }
    }
}
BENCHMARK(BM_RPdfControlChart8000)->Unit(benchmark::kMillisecond);

const bool kPeers = benchpeers::Beside("standard print job of 8,000 subgroups, 68 pages, to PDF",
                                       "BM_PrintStandardJob8000", "BM_RPdfControlChart8000", 1.0);

} // namespace
