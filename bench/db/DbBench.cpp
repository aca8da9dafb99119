// Reading a characteristic's subgroups and saving one subgroup: the two
// database paths a station runs most; and the typed UPDATEs of the SQL tool
// and Run an Update (by a date criterion, and correlated), each beside the
// same statement in the engine's own SQL.
#include "bench/support/Peers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace platform::db;

constexpr int kSubgroups = 8000;

// A Part file of 8000 subgroups of 10 columns: Date, Time, 5 samples, 3 texts.
// Kept in the temporary folder as QUORIN-BENCH.MDB, so the engine's own shell
// can read the same rows for comparison.
const std::string& BenchFile()
{
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "QUORIN-BENCH.MDB").string();
        std::filesystem::remove(p);
        Database db;
        db.Create(p);
        db.Execute("CREATE TABLE [Bore ---- Line 2] ([Date] DATETIME, [Time] DATETIME, [Sample 1] NUMBER, "
                   "[Sample 2] NUMBER, [Sample 3] NUMBER, [Sample 4] NUMBER, [Sample 5] NUMBER, [Shift] TEXT(10), "
                   "[Operator] TEXT(20), [Invalidated] TEXT(1), CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]))");
        Transaction t(db);
        for (int i = 0; i < kSubgroups; ++i) {
            int day = i / 24, hour = i % 24;
            std::string date = std::to_string(1 + day / 28 % 12) + "/" + std::to_string(1 + day % 28) + "/" +
                               std::to_string(2001 + day / 336);
            std::string v = std::to_string(10 + i % 7) + "." + std::to_string(i % 1000);
            db.Execute("INSERT INTO [Bore ---- Line 2] VALUES (#" + date + "#, #" + std::to_string(hour) + ":15:00#, " +
                       v + ", " + v + ", " + v + ", " + v + ", " + v + ", 'Shift " + std::to_string(i % 3) +
                       "', 'Operator " + std::to_string(i % 17) + "', 'N')");
        }
        t.Commit();
        return p;
    }();
    return path;
}

struct Subgroup {
    DateTime date, time;
    double samples[5];
    std::string texts[3];
};

void BM_ReadSubgroups(benchmark::State& state)
{
    Database db;
    db.Open(BenchFile());
    std::vector<Subgroup> subgroups(kSubgroups);
    for (auto _ : state) {
        Recordset rs(db);
        rs.Open("SELECT * FROM [Bore ---- Line 2] ORDER BY [Date] DESC,[Time] DESC");
        int n = 0;
        for (; !rs.IsEOF(); rs.MoveNext(), ++n) {
            Subgroup& s = subgroups[static_cast<std::size_t>(n)];
            s.date = rs.GetDateTime(0);
            s.time = rs.GetDateTime(1);
            for (int k = 0; k < 5; ++k) s.samples[k] = rs.GetDouble(2 + k);
            for (int k = 0; k < 3; ++k) s.texts[k] = rs.GetText(7 + k);
        }
        if (n != kSubgroups) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(subgroups.data());
    }
    state.SetItemsProcessed(state.iterations() * kSubgroups);
}
BENCHMARK(BM_ReadSubgroups)->Unit(benchmark::kMillisecond);

void BM_InsertSubgroup(benchmark::State& state)
{
    std::string path = (std::filesystem::temp_directory_path() / "QUORIN-BENCH-INSERT.MDB").string();
    std::filesystem::remove(path);
    Database db;
    db.Create(path);
    db.Execute("CREATE TABLE [Bore ---- Line 2] ([Date] DATETIME, [Time] DATETIME, [Sample 1] NUMBER, "
               "[Sample 2] NUMBER, [Sample 3] NUMBER, [Sample 4] NUMBER, [Sample 5] NUMBER, [Shift] TEXT(10), "
               "[Operator] TEXT(20), [Invalidated] TEXT(1), CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]))");
    long i = 0;
    for (auto _ : state) {
        long day = i / 86400, second = i % 86400;
        db.Execute("INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Sample 2], [Sample 3], [Sample 4], "
                   "[Sample 5], [Shift], [Operator]) VALUES ('1/" + std::to_string(1 + day % 28) + "/2005', '" +
                   std::to_string(second / 3600) + ":" + std::to_string(second / 60 % 60) + ":" +
                   std::to_string(second % 60) + "', 1.502, 1.498, 1.5, 1.501, 1.499, 'A', 'Ann')");
        ++i;
    }
    db.Close();
    std::filesystem::remove(path);
}
BENCHMARK(BM_InsertSubgroup)->Unit(benchmark::kMicrosecond);

// A typed statement through the translator, in a transaction rolled back
// after each run so that every run meets the same rows.
void RunJet(benchmark::State& state, const std::string& statement)
{
    Database db;
    db.Open(BenchFile());
    for (auto _ : state) {
        Transaction run(db);
        benchmark::DoNotOptimize(db.Execute(statement));
    }
}

// The same statement written in the engine's own SQL, run on the engine.
void RunPlain(benchmark::State& state, const std::string& sql)
{
    Database db;
    db.Open(BenchFile());
    for (auto _ : state) {
        Transaction run(db);
        if (sqlite3_exec(db.Handle(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(db.Handle()));
    }
}

void BM_UpdateByDate(benchmark::State& state)
{
    RunJet(state, "UPDATE [Bore ---- Line 2] SET [Sample 1] = [Sample 1] * 25.4 WHERE [Date] BETWEEN #3/28/2001# AND "
                  "#3/1/2001# AND [Time] > #8:00#");
}
BENCHMARK(BM_UpdateByDate)->Unit(benchmark::kMillisecond);

void BM_UpdateByDatePlain(benchmark::State& state)
{
    RunPlain(state, "UPDATE \"Bore ---- Line 2\" SET \"Sample 1\" = \"Sample 1\" * 25.4 WHERE \"Date\" BETWEEN "
                    "'2001-03-01 00:00:00' AND '2001-03-28 00:00:00' AND \"Time\" > '1899-12-30 08:00:00'");
}
BENCHMARK(BM_UpdateByDatePlain)->Unit(benchmark::kMillisecond);

// Each subgroup takes the largest first sample of its shift up to its date.
void BM_CorrelatedUpdate(benchmark::State& state)
{
    RunJet(state, "UPDATE [Bore ---- Line 2] SET [Sample 2] = (SELECT Max([Sample 1]) FROM [Bore ---- Line 2] AS [O] "
                  "WHERE [O].[Shift] = [Bore ---- Line 2].[Shift] AND [O].[Date] <= [Bore ---- Line 2].[Date])");
}
BENCHMARK(BM_CorrelatedUpdate)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CorrelatedUpdatePlain(benchmark::State& state)
{
    RunPlain(state, "UPDATE \"Bore ---- Line 2\" SET \"Sample 2\" = (SELECT max(\"Sample 1\") FROM \"Bore ---- Line 2\" "
                    "AS O WHERE O.\"Shift\" = \"Bore ---- Line 2\".\"Shift\" AND O.\"Date\" <= \"Bore ---- Line 2\".\"Date\")");
}
BENCHMARK(BM_CorrelatedUpdatePlain)->Unit(benchmark::kMillisecond)->Iterations(2);

const bool kPeers =
    benchpeers::Beside("typed UPDATE by a date criterion, 8,000 subgroups", "BM_UpdateByDate", "BM_UpdateByDatePlain",
                       1.5) &&
    benchpeers::Beside("typed correlated UPDATE, 8,000 subgroups", "BM_CorrelatedUpdate",
                       "BM_CorrelatedUpdatePlain", 1.5);

} // namespace
