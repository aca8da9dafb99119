// The DOS conversion of a folder of 200 headers, each with a data file of
// 500 subgroups of 5 samples, into Part files, beside the sqlite3 shell
// inserting the same rows into the same tables, one transaction per table,
// as a whole process.
#include "bench/support/ChildProcess.h"
#include "bench/support/Peers.h"
#include "document/AppState.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Prompt.h"
#include "reports/dosconvert/DosConversion.h"
#include "reports/dosfiles/DosFileNames.h"
#include "reports/dosfiles/DosHeader.h"
#include "reports/dosfiles/DosRecord.h"
#include "reports/dosfiles/FieldFilePrompt.h"
#include "tests/support/ScopedAppState.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>

namespace {

constexpr int kHeaders = 200;
constexpr int kSubgroups = 500;
constexpr int kPartNumbers = 20;

// Pads the value and its CR LF with spaces to the fixed field size. The resize would also cut a
// longer value, so a value must leave two bytes for the CR LF.
std::string Field(const std::string& value)
{
    std::string field = value + "\r\n";
    field.resize(kDosFieldBytes, ' ');
    return field;
}

// Writes the fields in index order, a blank one where the map has no value, so that field i starts
// at i * kDosFieldBytes. Part numbers repeat every 20 headers: headers 1, 21, 41 and so on share
// PN-1, ten characteristics to a part.
std::string HeaderBytes(int n)
{
    std::map<int, std::string> values{{kDosPartNumber, "PN-" + std::to_string(n % kPartNumbers)},
                                      {kDosCharacteristic, "Char " + std::to_string(n)},
                                      {kDosDataKind, "S5,"},
                                      {kDosUpperSpec, "10.5"},
                                      {kDosTarget, "10.0"},
                                      {kDosLowerSpec, "9.5"},
                                      {kDosSubgroupCount, std::to_string(kSubgroups)},
                                      {kDosHistogramSigmas, "3"}};
    std::string bytes;
    for (int i = 0; i < kDosFieldsToConvert; ++i)
        bytes += Field(values.contains(i) ? values[i] : "");
    return bytes;
}

// Subgroup i: five a day, every two hours from 6:00, the samples about 10.
struct Subgroup {
    int month, day, hour;
    double samples[5];
};

Subgroup SubgroupOf(int i)
{
    // 140 is 5 times a day times 28 days, so the month steps just as the day wraps and no date and
    // time pair repeats, as the primary key of the script's tables demands. Subgroup 499 falls on
    // 4/16 at 14:00.
    Subgroup s{1 + i / 140, 1 + i / 5 % 28, 6 + i % 5 * 2, {}};
    for (int k = 0; k < 5; ++k)
        s.samples[k] = 10.0 + ((i * 7 + k * 3) % 21 - 10) / 100.0;
    return s;
}

// Lays one subgroup over a record of spaces at fixed columns. Each text must fit its column, since
// put overwrites whatever follows: "14:00" at 8 ends just before the name at 13, and "%6.2f" fills
// the six characters of a sample exactly.
std::string RecordBytes(int i)
{
    const Subgroup s = SubgroupOf(i);
    std::string record(kDosRecordBytes, ' ');
    const auto put = [&](std::size_t pos, const std::string& text) { record.replace(pos, text.size(), text); };
    put(0, platform::FormatText("%d/%d", s.month, s.day));
    put(8, platform::FormatText("%d:00", s.hour));
    put(13, "Ann  M1   Steel");
    for (int k = 0; k < 5; ++k)
        put(std::size_t(kDosSampleStart + 6 * k), platform::FormatText("%6.2f", s.samples[k]));
    record.replace(kDosRecordBytes - 2, 2, "\r\n");
    return record;
}

// The DOS folder, the working folder with the master Part files, and the
// sqlite3 script of the same rows, made once per run.
struct Folder {
    // Every header gets the same data bytes, and header and data file are paired by their number.
    // The script takes its rows from SubgroupOf too, so both sides store equal values. The stream
    // closes when the constructor ends, so the script is complete before a shell reads it.
    Folder()
    {
        QDir().mkpath(dos.filePath("dos"));
        for (const char* file : {"MR$$97.QDZ", "MR$$2000.QDZ"})
            QFile::copy(QUORIN_BINARY_DIR "/defaults/" + QString(file), dos.filePath(file));
        std::string data;
        for (int i = 0; i < kSubgroups; ++i)
            data += RecordBytes(i);
        std::ofstream script(Script().toStdString());
        for (int n = 1; n <= kHeaders; ++n) {
            const std::string name = std::to_string(n);
            std::ofstream(Dos("HEADR" + name), std::ios::binary) << HeaderBytes(n);
            std::ofstream(Dos("DATA" + name), std::ios::binary) << data;
            // The number keeps table names distinct, which the script needs because all 200 tables
            // go into one database, while the conversion spreads them over 20 Part files.
            ScriptTable(script, "Char " + name + " ---- process");
        }
    }

    // An empty name gives the folder itself with a trailing slash, which BM_DosConversion uses for
    // its scan.
    std::string Dos(const std::string& name) const { return dos.filePath("dos/" + QString::fromStdString(name)).toStdString(); }
    QString Script() const { return dos.filePath("rows.sql"); }

    static void ScriptTable(std::ofstream& script, const std::string& table)
    {
        script << "CREATE TABLE \"" << table
               << "\" (\"Date\" DATETIME NOT NULL, \"Time\" DATETIME NOT NULL, \"Sample 1\" DOUBLE, \"Sample 2\" "
                  "DOUBLE, \"Sample 3\" DOUBLE, \"Sample 4\" DOUBLE, \"Sample 5\" DOUBLE, \"Shift\" TEXT, "
                  "\"Inspector\" TEXT, \"Machine\" TEXT, \"Material\" TEXT, \"Lot Ctrl #\" TEXT, \"Operator\" TEXT, "
                  "\"T1\" TEXT, \"T2\" TEXT, \"T3\" TEXT, \"T4\" TEXT, \"T5\" TEXT, \"Invalidated\" TEXT, "
                  "PRIMARY KEY (\"Date\", \"Time\"));\nBEGIN;\n";
        for (int i = 0; i < kSubgroups; ++i) {
            const Subgroup s = SubgroupOf(i);
            // There is no column list, so the 19 values must follow the order of the CREATE TABLE
            // above. Two decimals match the rounding of the samples in the DOS records.
            script << platform::FormatText("INSERT INTO \"%s\" VALUES ('1993-%02d-%02d 00:00:00', '1899-12-30 "
                                           "%02d:00:00', %.2f, %.2f, %.2f, %.2f, %.2f, '', 'Ann', 'M1', 'Steel', "
                                           "'', '', '', '', '', '', '', 'N');\n",
                                           table.c_str(), s.month, s.day, s.hour, s.samples[0], s.samples[1],
                                           s.samples[2], s.samples[3], s.samples[4]);
        }
        script << "COMMIT;\n";
    }

    QTemporaryDir dos;
};

// Built on the first call, which both benchmarks make before their timed loop, so writing the
// files is not measured.
const Folder& TheFolder()
{
    static const Folder folder;
    return folder;
}

void BM_DosConversion(benchmark::State& state)
{
    const Folder& folder = TheFolder();
    testing_support::ScopedAppState app;
    app.m_WorkingFolder = folder.dos.path();
    // Answers every prompt with OK, as nobody is there to do it. It is set before the scan and
    // cleared after the loop, so that it does not stay in force for later benchmarks in the
    // process.
    platform::SetPromptHandler([](const platform::PromptRecord&) { return int(platform::IDOK); });
    const std::string dos = folder.Dos("");
    // Scanning and arranging happen once, outside the loop; the time covers only building the
    // conversion and running it.
    DosScan scan = ScanDosHeaders(dos, FindDosHeaderFiles(dos), PromptMessages(), {});
    ArrangeDosTree(scan.tree, kAllStages);
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder for each run, so that no run meets the Part files of the one before. It is
        // declared ahead of the conversion and therefore outlives it.
        QTemporaryDir dest;
        state.ResumeTiming();
        DosConversion conversion(scan.tree, scan.files, dest.path() + "/");
        if (conversion.Run() != 0 || conversion.m_PartFiles.size() != kPartNumbers)
            state.SkipWithError("the conversion did not make every Part file");
    }
    platform::SetPromptHandler({});
    state.counters["rows"] = double(kHeaders) * kSubgroups;
}
BENCHMARK(BM_DosConversion)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Sqlite3ShellInsertsTheSameRows(benchmark::State& state)
{
    const QString sqlite3 = benchchild::Sqlite3Shell(state);
    if (sqlite3.isEmpty())
        return;
    const Folder& folder = TheFolder();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dest;
        state.ResumeTiming();
        // The database file must be new each time, because the script's CREATE TABLE statements
        // fail on tables that already exist. The time includes starting and ending the shell.
        if (benchchild::RunChild(sqlite3, {"-batch", dest.filePath("rows.db"), ".read " + folder.Script()},
                                 QProcessEnvironment::systemEnvironment(), dest.path()) < 0)
            state.SkipWithError("the sqlite3 shell did not end cleanly");
    }
}
BENCHMARK(BM_Sqlite3ShellInsertsTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The constant exists for the call in its initialiser, which runs during static initialisation.
// The benchmarks are named by string, so renaming a function means changing it here as well.
const bool kPeers = benchpeers::Beside("DOS conversion of 200 x 500 subgroups, time", "BM_DosConversion",
                                       "BM_Sqlite3ShellInsertsTheSameRows", 5.0);

} // namespace
