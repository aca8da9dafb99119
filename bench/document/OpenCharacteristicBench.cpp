// Opening a characteristic whose table holds 20,000 subgroups of 5 samples
// and 3 text fields: the Part file, its descriptions and the load of the
// 8,000 newest subgroups.
#include "document/Quorindoc.h"
#include "tests/document/spine/PartFiles.h"
#include "tests/support/ScopedAppState.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kKey = "Bench ---- Load";

// The Part file, made once for every run of the benchmark.
const QString& BenchPartFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QList<partfiles::Field> fields = {
            {"Shift", "text", "10,PIR"}, {"Operator", "text", "12,PIR"}, {"Lot", "text", "8,PIR"}};
        const QString file = dir.filePath("BENCH.MDB");
        partfiles::CreatePartFile(file, "B-1", fields);
        partfiles::Characteristic c{kKey};
        c.sgSize = 5;
        c.style = 4;  // this year: no most-recent limit
        partfiles::AddCharacteristic(file, c, fields);
        QStringList rows;
        for (int i = 0; i < 20000; ++i) {
            const QString date = QString("%1/%2/2004").arg(1 + i / 1000 % 12).arg(1 + i / 12000 * 14 + i % 1000 / 100);
            const QString time = QString::asprintf("%02d:%02d:%02d", i % 100 / 10, i % 10, 0);
            QString row = "INSERT INTO [" + kKey + "] VALUES (#" + date + "#, #" + time + "#";
            for (int s = 0; s < 5; ++s)
                row += QString(", %1.%2").arg(10 + s).arg(i % 97);
            row += ", 'A', 'OP" + QString::number(i % 7) + "', 'L" + QString::number(i % 31) + "', 'N')";
            rows << row;
        }
        partfiles::RunSql(file, rows);
        return dir.filePath("BENCH");
    }();
    return path;
}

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
