// The whole road as a user meets it: the program started with "/FILE=" on a
// characteristic of 20,000 subgroups, until its chart window has painted the
// 8,000 newest; beside it the sqlite3 shell reading the same rows as a whole
// process, in the same run.
#include "bench/support/BenchPartFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Each iteration is one whole process, from start to exit, so launching it is part of the measured
// time. The first failure skips the benchmark with an error and ends the loop.
void RunProcess(benchmark::State& state, const QString& program, const QStringList& arguments,
                const QProcessEnvironment& env, const QString& folder)
{
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        // The output is discarded unread; otherwise QProcess would collect the 8,000 printed rows
        // in this process's memory.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        // A program that never started or is still running after 60 seconds fails at the wait,
        // before its exit code is looked at. Returning then destroys the QProcess, which kills a
        // child still running.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            const QString why = program + " did not end cleanly: " + process.errorString() + " "
                                + QString::number(process.exitCode());
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
    }
}

void BM_WholeRoadToFirstChart(benchmark::State& state)
{
    const QString part = benchfiles::BenchPartFile();
    // All iterations share this folder, so files the program leaves in one run are there in the
    // next. It is removed when the function returns.
    QTemporaryDir folder;
    for (const char* name : {"GLOBAL$$.QDZ", "MR$$97.QDZ", "MR$$2000.QDZ"})
        QFile::copy(QString(QUORIN_BINARY_DIR "/defaults/") + name, folder.filePath(name));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Makes the program quit by itself after the first chart has painted; without it the wait
    // would time out.
    env.insert("QUORIN_EXIT_AFTER_FIRST_CHART", "1");
    env.insert("XDG_CONFIG_HOME", folder.path());
    // The key holds two names around the separator, and they follow the file as
    // "/FILE=part;first;second;".
    const QStringList key = benchfiles::kKey.split(" ---- ");
    RunProcess(state, QUORIN_BINARY_DIR "/app/quorin", {"/FILE=" + part + ";" + key[0] + ";" + key[1] + ";"}, env,
               folder.path());
}
BENCHMARK(BM_WholeRoadToFirstChart)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Sqlite3ShellReadsTheSameRows(benchmark::State& state)
{
    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    if (sqlite3.isEmpty()) {
        state.SkipWithError("no sqlite3 shell on this machine");
        return;
    }
    const QString part = benchfiles::BenchPartFile();
    // The brackets quote the table name, which has spaces and dashes in it.
    const QString select =
        "SELECT * FROM [" + benchfiles::kKey + "] ORDER BY [Date] DESC, [Time] DESC LIMIT 8000;";
    RunProcess(state, sqlite3, {"-batch", part + ".MDB", select}, QProcessEnvironment::systemEnvironment(),
               QDir::tempPath());
}
BENCHMARK(BM_Sqlite3ShellReadsTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
