// Cloning a Part file of 50 characteristics with 8,000 subgroups each (one
// in a hundred invalidated for good), beside copying the file and running
// the same deletions in the sqlite3 shell.
#include "bench/support/ChildProcess.h"
#include "setup/partdef/PartFileClone.h"
#include "tests/support/PartFiles.h"
#include "tests/support/ScopedAppState.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCharacteristics = 50;
constexpr int kSubgroups = 8000;

// The text is the characteristic's key and, in brackets, its table name in the SQL below: Key(7)
// gives "Dim 7 ---- Line".
QString Key(int c) { return QString("Dim %1 ---- Line").arg(c); }

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The source Part file, with its extension, made once per run.
const QString& Source()
{
    static const QString path = [] {
        const QString file = Folder().filePath("SOURCE.MDB");
        partfiles::CreatePartFile(file, "S-1");
        for (int c = 1; c <= kCharacteristics; ++c)
            partfiles::AddCharacteristic(file, partfiles::Characteristic(Key(c)));
        QStringList rows;
        for (int i = 0; i < kSubgroups; ++i) {
            // A hundred subgroups a day and 28 days a month keep the dates valid and each date and
            // time pair unique: row 7999 falls on day 79, written 3/24/2004 at 09:09:00.
            const int day = i / 100;
            const QString date = QString("%1/%2/2004").arg(1 + day / 28).arg(1 + day % 28);
            const QString time = QString::asprintf("%02d:%02d:00", i % 100 / 10, i % 10);
            rows << "INSERT INTO [" + Key(1) + "] VALUES (#" + date + "#, #" + time + "#, 10.1, 10.2, 10.3, 10.4, 10.5, 'A', '" +
                        (i % 100 == 0 ? "Z" : "N") + "')";
        }
        // Only the first table is filled value by value; the others copy it whole, so all tables
        // hold the same rows, 80 of them marked 'Z'.
        for (int c = 2; c <= kCharacteristics; ++c)
            rows << "INSERT INTO [" + Key(c) + "] SELECT * FROM [" + Key(1) + "]";
        partfiles::RunSql(file, rows);
        return file;
    }();
    return path;
}

QString Target() { return Folder().filePath("CLONE.MDB"); }

void BM_ClonePartFile(benchmark::State& state)
{
    testing_support::ScopedAppState app;
    const QString source = Source();
    for (auto _ : state) {
        // The last characteristic stands for the rest: of its 8,000 rows the clone must hold
        // exactly 8000 / 100 = 80, the ones marked 'Z'.
        if (!partdef::ClonePartFile(source, Target(), {"C-1"}) || partfiles::RowCount(Target(), Key(kCharacteristics)) != kSubgroups / 100)
            state.SkipWithError("the clone did not keep only the subgroups invalidated for good");
        state.PauseTiming();
        QFile::remove(Target());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClonePartFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CopyAndSqlite3ShellDeletes(benchmark::State& state)
{
    const QString sqlite3 = benchchild::Sqlite3Shell(state);
    if (sqlite3.isEmpty())
        return;
    // One transaction around the 50 deletions spares the shell a commit for each.
    QString deletes = "BEGIN;";
    // The NULL test is needed because NULL <> 'Z' is not true in SQL, so such rows would otherwise
    // stay.
    for (int c = 1; c <= kCharacteristics; ++c)
        deletes += "DELETE FROM [" + Key(c) + "] WHERE Invalidated IS NULL OR Invalidated <> 'Z';";
    deletes += "COMMIT;";
    const QString source = Source();
    for (auto _ : state) {
        // QFile::copy does not overwrite, so each round depends on the untimed removal at the end
        // of the one before.
        QFile::copy(source, Target());
        QProcess process;
        process.start(sqlite3, {"-batch", Target(), deletes});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            state.SkipWithError("the sqlite3 shell failed");
        state.PauseTiming();
        QFile::remove(Target());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyAndSqlite3ShellDeletes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
