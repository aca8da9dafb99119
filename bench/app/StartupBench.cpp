// The program as a whole process: from launch to the main window shown, and
// the whole road as a user meets it, started with "/FILE=" on a
// characteristic of 20,000 subgroups until its chart window has painted the
// 8,000 newest. Beside them the sqlite3 shell reading the same rows as a
// whole process, in the same run.
#include "bench/support/BenchPartFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void RunProcess(benchmark::State& state, const QString& program, const QStringList& arguments,
                const QProcessEnvironment& env, const QString& folder)
{
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            const QString why = program + " did not end cleanly: " + process.errorString();
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
    }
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

void BM_Sqlite3ShellReadsTheSameRows(benchmark::State& state)
{
    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    if (sqlite3.isEmpty()) {
        state.SkipWithError("no sqlite3 shell on this machine");
        return;
    }
    const QString select =
        "SELECT * FROM [" + benchfiles::kKey + "] ORDER BY [Date] DESC, [Time] DESC LIMIT 8000;";
    RunProcess(state, sqlite3, {"-batch", benchfiles::BenchPartFile() + ".MDB", select},
               QProcessEnvironment::systemEnvironment(), QDir::tempPath());
}
BENCHMARK(BM_Sqlite3ShellReadsTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
