// Saving a typed subgroup of 5 samples into a characteristic that holds
// 8,000 subgroups, with its chart open: the INSERT, the arrays brought up to
// date, the chart's repaint and the fresh subgroup that follows. Beside it
// the floor: SQLite itself inserting one row into the same table and
// reading the 8,000 newest.
#include "bench/shell/BenchFrame.h"
#include "bench/support/Peers.h"
#include "document/QuorinDoc.h"
#include "entry/view/SgrpView.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/os/Clock.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"
#include "tests/support/PartFiles.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMdiArea>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const QString kKey = "Bench ---- Save";

// Returns the path without its extension, as the document opener takes it; the SQLite benchmark
// adds ".MDB" itself.
QString MakePartFile(const QTemporaryDir& dir)
{
    const QString file = dir.filePath("SAVE.MDB");
    partfiles::CreatePartFile(file, "B-2");
    partfiles::Characteristic c{kKey};
    c.style = 4; // no most-recent limit
    partfiles::AddCharacteristic(file, c);
    QStringList rows{"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG'"};
    // Each day takes 25 rows and each month 700, so row 7999 is 12/12/2004 at 07:19:00. All stored
    // rows therefore lie before 12/31/2004, the date both benchmarks insert, and every new row is
    // the newest.
    for (int i = 0; i < 8000; ++i)
        rows << partfiles::SubgroupInsert(kKey, QString("%1/%2/2004").arg(1 + i / 700).arg(1 + i / 25 % 28),
                                          QString::asprintf("%02d:%02d:00", i % 24, i % 60),
                                          {"10.1", "10.2", "10.3", "10.4", QString::number(10 + i % 7)}, "A");
    partfiles::RunSql(file, rows);
    return dir.filePath("SAVE");
}

void BM_SaveSubgroupWith8000Stored(benchmark::State& state)
{
    QTemporaryDir dir;
    // Declared before the application object, so the fixed time is in place when that is built and
    // outlasts it. It lies in the year of the stored rows.
    platform::ScopedManualClock clock{{2004, 12, 30, 8, 0, 0, 0}};
    BenchFrame bench;
    bench.Show();
    CInitFrame& frame = bench.frame;
    // The name passed is the path without extension, a comma and the key.
    CQuorinDoc* doc = bench.app.OpenDocumentByName(MakePartFile(dir) + "," + kKey);
    QCoreApplication::processEvents();
    const QList<CSgrpView*> views = frame.MdiArea()->findChildren<CSgrpView*>();
    // Without exactly 8,000 loaded subgroups the timing would describe another load, so the
    // benchmark is skipped rather than measured.
    if (!doc || views.isEmpty() || doc->m_NumSgs != 8000) {
        state.SkipWithError("the characteristic did not open with 8000 subgroups");
        return;
    }
    CSgrpView* view = views[0];
    int second = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The position in this list is the field index: date, time, five samples, shift. The
        // counter gives each save its own time, 75 becoming 23:01:15, and repeats only after 3,600
        // rounds.
        const QStringList texts = {"12/31/2004", QString::asprintf("23:%02d:%02d", second / 60 % 60, second % 60),
                                   "10.1", "10.2", "10.3", "10.4", "10.5", "B"};
        ++second;
        for (int i = 0; i < texts.size(); ++i)
            view->FieldEdit(i)->SetWindowText(texts[i]);
        state.ResumeTiming();
        if (!view->SaveSubgroup())
            state.SkipWithError("the subgroup was not stored");
        // Repaints the save has queued run here, inside the timed part; without this call they
        // would slip out of the measurement.
        QCoreApplication::processEvents();
        state.PauseTiming();
        view->NewSubgroup();
        state.ResumeTiming();
    }
    // The windows are closed while the application object, the frame and the temporary folder
    // still exist.
    frame.MdiArea()->closeAllSubWindows();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_SaveSubgroupWith8000Stored)->Unit(benchmark::kMillisecond);

// Each round inserts a row with the same sample values as the save benchmark and then reads the
// newest 8,000 through the bare SQLite API, with no document or window involved.
void BM_SqliteInsertAndReadNewest8000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = MakePartFile(dir) + ".MDB";
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK) {
        state.SkipWithError("the Part file did not open");
        // SQLite usually hands back a handle even when opening fails, so it has to be closed on
        // this path too.
        sqlite3_close(db);
        return;
    }
    const std::string table = "[" + StoredTableName(kKey).toStdString() + "]";
    // The table grows by a row each round, but the limit keeps the amount read at 8,000.
    const std::string newest = "SELECT * FROM " + table + " ORDER BY [Date] DESC, [Time] DESC LIMIT 8000";
    int second = 0, rows = 0;
    for (auto _ : state) {
        // Dates are stored as text with a midnight time, and times as text on the day 1899-12-30.
        // With the year first and fixed widths, text order is also time order, which the ORDER BY
        // relies on.
        const std::string insert = "INSERT INTO " + table + " ([Date], [Time], [Sample 1], [Sample 2], [Sample 3], "
                                   "[Sample 4], [Sample 5], [Shift], [Invalidated]) VALUES ('2004-12-31 00:00:00', "
                                   + QString::asprintf("'1899-12-30 23:%02d:%02d'", second / 60 % 60, second % 60).toStdString()
                                   + ", 10.1, 10.2, 10.3, 10.4, 10.5, 'B', 'N')";
        ++second;
        // No transaction is open, so SQLite commits this row by itself and the commit is part of
        // the measured time.
        sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, newest.c_str(), -1, &select, nullptr);
        const int columns = sqlite3_column_count(select);
        double sum = 0.0;
        rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            // Every column is fetched, text by its length and the rest as numbers, and the sum is
            // kept so that the reading cannot be optimized away.
            for (int i = 0; i < columns; ++i) {
                if (sqlite3_column_type(select, i) == SQLITE_TEXT)
                    sum += sqlite3_column_bytes(select, i);
                else
                    sum += sqlite3_column_double(select, i);
            }
            ++rows;
        }
        sqlite3_finalize(select);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    if (rows != 8000)
        state.SkipWithError("the newest rows were not read");
}
BENCHMARK(BM_SqliteInsertAndReadNewest8000)->Unit(benchmark::kMillisecond);

// Initializing this constant registers the comparison before main runs. Both names must match the
// benchmark functions; the save may take at most twice the time of its peer.
const bool kPeers = benchpeers::Beside("save with 8,000 stored (save, arrays, repaint)", "BM_SaveSubgroupWith8000Stored",
                                       "BM_SqliteInsertAndReadNewest8000", 2.0);

} // namespace
