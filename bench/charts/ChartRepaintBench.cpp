// Repainting the chart window of a characteristic with 8,000 subgroups of 5
// samples: the statistics, the two plots and the header lines on the view's
// surface, as one paint after a new subgroup does; and the quicker repaint
// after a step through the subgroups.
#include "charts/view/Quorinch.h"
#include "document/Quorindoc.h"
#include "tests/support/ScopedAppState.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kSubgroups = 8000;
constexpr int kSamples = 5;

// A document as the load leaves it: Date, Time, five samples, Invalidated.
void FillDocument(CQuorinDoc& doc, int chartWidth)
{
    doc.m_SgSize = kSamples;
    doc.m_USL = 10.8;
    doc.m_Target = 10.0;
    doc.m_LSL = 9.2;
    doc.m_ChartWidth = chartWidth;
    doc.m_FieldName = QStringList{"Date", "Time"};
    doc.m_FieldType = QStringList{"Date", "Date"};
    doc.m_FieldFormat = QStringList{"10,PR", "8,PR"};
    for (int k = 1; k <= kSamples; ++k) {
        doc.m_FieldName << QString("Sample %1").arg(k);
        doc.m_FieldType << "sample";
        doc.m_FieldFormat << "10,IR";
    }
    doc.m_FieldName << "Invalidated";
    doc.m_FieldType << "text";
    doc.m_FieldFormat << "1,";
    doc.m_NumFields = int(doc.m_FieldName.size());
    doc.m_NumTextFields = 3;
    doc.m_NumSamples = kSamples;
    doc.m_SgText.assign(std::size_t(kSubgroups + 1) * 3, QString());
    doc.m_SgValues.assign(std::size_t(kSubgroups + 1) * kSamples, 0.0);
    for (int sg = 0; sg < kSubgroups; ++sg) {
        doc.m_SgText[std::size_t(sg) * 3] = "10/25/2004";
        doc.m_SgText[std::size_t(sg) * 3 + 1] = QString::asprintf("%02d:%02d:00", sg / 60 % 24, sg % 60);
        doc.m_SgText[std::size_t(sg) * 3 + 2] = "N";
        for (int k = 0; k < kSamples; ++k)
            doc.m_SgValues[std::size_t(sg) * kSamples + k] = 10.0 + 0.3 * std::sin(sg * 0.37 + k);
    }
    doc.m_NumSgs = kSubgroups;
}

struct ChartRig {
    testing_support::ScopedAppState app;
    CQuorinDoc doc;
    CQuorinChart* chart;

    explicit ChartRig(int chartWidth)
    {
        app.m_ScreenFont = "Arial";
        app.m_KenoviewMode = "DISABLED";
        FillDocument(doc, chartWidth);
        chart = new CQuorinChart(&doc);
        chart->resize(1024, 768);
        chart->OnInitialUpdate();
    }
    ~ChartRig() { delete chart; }
};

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
