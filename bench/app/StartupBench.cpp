// The program as a whole process: from launch to the main window shown, and
// the whole road as a user meets it, started with "/FILE=" on a
// characteristic of 20,000 subgroups until its chart window has painted the
// 8,000 newest. Beside them the floor, a minimal Qt Widgets program built
// here that ends after its first paint, and the sqlite3 shell reading the
// same rows as a whole process, in the same run. Each reports its peak
// resident memory.
#include "bench/support/BenchPartFile.h"
#include "bench/support/ChildProcess.h"
#include "bench/support/Peers.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void RunProcess(benchmark::State& state, const QString& program, const QStringList& arguments,
                const QProcessEnvironment& env, const QString& folder)
{
    double peakMiB = 0.0;
    for (auto _ : state) {
        const long peak = benchchild::RunChild(program, arguments, env, folder);
        if (peak < 0) {
            state.SkipWithError((program + " did not end cleanly").toStdString().c_str());
            return;
        }
        peakMiB += peak / 1024.0;
    }
    state.counters["peak_MiB"] = benchmark::Counter(peakMiB, benchmark::Counter::kAvgIterations);
}

// Runs the program in a working folder with the default files, ending it at
// the moment `exitWhen` names.
void RunQuorin(benchmark::State& state, const char* exitWhen, const QStringList& arguments)
{
    QTemporaryDir folder;
    for (const char* name : {"GLOBAL$$.QDZ", "MR$$97.QDZ", "MR$$2000.QDZ"})
        QFile::copy(QString(QUORIN_BINARY_DIR "/defaults/") + name, folder.filePath(name));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert(exitWhen, "1");
    env.insert("XDG_CONFIG_HOME", folder.path());
    RunProcess(state, QUORIN_BINARY_DIR "/app/quorin", arguments, env, folder.path());
}

void BM_LaunchToMainWindow(benchmark::State& state)
{
    RunQuorin(state, "QUORIN_EXIT_AFTER_START", {});
}
BENCHMARK(BM_LaunchToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WholeRoadToFirstChart(benchmark::State& state)
{
    const QStringList key = benchfiles::kKey.split(" ---- ");
    RunQuorin(state, "QUORIN_EXIT_AFTER_FIRST_CHART",
              {"/FILE=" + benchfiles::BenchPartFile() + ";" + key[0] + ";" + key[1] + ";"});
}
BENCHMARK(BM_WholeRoadToFirstChart)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MinimalQtFirstPaint(benchmark::State& state)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    RunProcess(state, QUORIN_BINARY_DIR "/bench/app/quorin_first_paint", {}, env, QDir::tempPath());
}
BENCHMARK(BM_MinimalQtFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Sqlite3ShellReadsTheSameRows(benchmark::State& state)
{
    const QString sqlite3 = benchchild::Sqlite3Shell(state);
    if (sqlite3.isEmpty())
        return;
    const QString select =
        "SELECT * FROM [" + benchfiles::kKey + "] ORDER BY [Date] DESC, [Time] DESC LIMIT 8000;";
    RunProcess(state, sqlite3, {"-batch", benchfiles::BenchPartFile() + ".MDB", select},
               QProcessEnvironment::systemEnvironment(), QDir::tempPath());
}
BENCHMARK(BM_Sqlite3ShellReadsTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(10);

const bool kPeers =
    benchpeers::Beside("launch with /FILE= to the first chart painted, time", "BM_WholeRoadToFirstChart",
                       "BM_MinimalQtFirstPaint", 2.0)
    && benchpeers::Beside("launch with /FILE= to the first chart painted, peak memory", "BM_WholeRoadToFirstChart",
                          "BM_MinimalQtFirstPaint", 1.5, "peak_MiB");

} // namespace
