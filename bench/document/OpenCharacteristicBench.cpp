// Opening a characteristic whose table holds 20,000 subgroups of 5 samples
// and 3 text fields: the Part file, its descriptions and the load of the
// 8,000 newest subgroups.
#include "bench/support/BenchPartFile.h"
#include "document/QuorinDoc.h"
#include "tests/support/ScopedAppState.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

using benchfiles::BenchPartFile;
using benchfiles::kKey;

void BM_OpenCharacteristic(benchmark::State& state)
{
    const QString startFolder = QDir::currentPath();
    testing_support::ScopedAppState app;
    app.m_DateFormat = "%m/%d/%Y";
    app.m_KenoviewMode = "DISABLED";
    const QString name = BenchPartFile() + "," + kKey;
    for (auto _ : state) {
        CQuorinDoc doc;
        if (!doc.OnOpenDocument(name) || doc.m_NumSgs != 8000)
            state.SkipWithError("the characteristic did not load 8000 subgroups");
        benchmark::DoNotOptimize(doc.m_SgValues.data());
    }
    QDir::setCurrent(startFolder);
}
BENCHMARK(BM_OpenCharacteristic)->Unit(benchmark::kMillisecond);

// The load alone, on the open document: the count, the select of the 8,000
// newest rows and their conversion into the arrays.
void BM_LoadSubgroups(benchmark::State& state)
{
    const QString startFolder = QDir::currentPath();
    testing_support::ScopedAppState app;
    app.m_DateFormat = "%m/%d/%Y";
    app.m_KenoviewMode = "DISABLED";
    CQuorinDoc doc;
    if (!doc.OnOpenDocument(BenchPartFile() + "," + kKey))
        state.SkipWithError("the characteristic did not open");
    const QString select = doc.m_DataSQL;
    for (auto _ : state) {
        if (!doc.Read_DataTable(select, 0, 1) || doc.m_NumSgs != 8000)
            state.SkipWithError("the load did not give 8000 subgroups");
        benchmark::DoNotOptimize(doc.m_SgValues.data());
    }
    QDir::setCurrent(startFolder);
}
BENCHMARK(BM_LoadSubgroups)->Unit(benchmark::kMillisecond);

} // namespace
