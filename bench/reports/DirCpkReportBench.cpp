// The Directory Cpk Report over a folder of Part files of 5 variable
// characteristics with 1,000 subgroups of 5 each, "Both Var and Attr", to
// PDF, as a process of its own: over 50 files and over 200 files (1,000,000
// subgroups), so that its peak memory shows whether it grows with the
// folder. Beside it, the sqlite3 shell reading the same rows in the same
// order, as one process, in the same run.
#include "bench/support/ChildProcess.h"
#include "bench/support/Peers.h"
#include "tests/support/PartFiles.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr int kCharacteristics = 5;
constexpr int kSubgroups = 1000;

QString Key(int c) { return QString("Dim %1 ---- Line").arg(c); }

QTemporaryDir& Root()
{
    static QTemporaryDir dir;
    return dir;
}

// One Part file, all its subgroups dated in October 2004; the others are
// copies of it with their own part numbers.
const QString& MasterFile()
{
    static const QString path = [] {
        const QString file = Root().filePath("MASTER.MDB");
        partfiles::CreatePartFile(file, "M-0");
        QStringList rows;
        for (int c = 1; c <= kCharacteristics; ++c) {
            partfiles::AddCharacteristic(file, partfiles::Characteristic(Key(c)));
            for (int i = 0; i < kSubgroups; ++i) {
                const QString date = QString("10/%1/2004").arg(1 + i / 40);
                const QString time = QString::asprintf("%02d:%02d:00", 8 + i % 40 / 10, i % 10);
                QStringList samples;
                for (int s = 0; s < 5; ++s)
                    samples << QString::number(10.0 + 0.01 * ((i * 7 + s * 13 + c) % 41 - 20), 'f', 2);
                rows << partfiles::SubgroupInsert(Key(c), date, time, samples, "Day");
            }
        }
        partfiles::RunSql(file, rows);
        return file;
    }();
    return path;
}

// The folder of `files` Part files, made once per run.
QString FolderOf(int files)
{
    static std::map<int, QString> folders;
    if (const auto found = folders.find(files); found != folders.end())
        return found->second;
    const QString folder = Root().filePath(QString("files%1").arg(files));
    QDir().mkpath(folder);
    for (int f = 1; f <= files; ++f) {
        const QString file = folder + QString("/PART%1.MDB").arg(f, 3, 10, QChar('0'));
        QFile::copy(MasterFile(), file);
        partfiles::RunSql(file, {QString("UPDATE [_QDZ1_Part Description] SET [Part Number] = 'P-%1'").arg(f)});
    }
    return folders[files] = folder;
}

void RunProcess(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    double peakMiB = 0.0;
    for (auto _ : state) {
        const long peak = benchchild::RunChild(program, arguments, env, Root().path());
        if (peak < 0) {
            state.SkipWithError((program + " did not end cleanly").toStdString().c_str());
            return;
        }
        peakMiB += peak / 1024.0;
    }
    state.counters["peak_MiB"] = benchmark::Counter(peakMiB, benchmark::Counter::kAvgIterations);
}

void BM_DirCpkReport(benchmark::State& state)
{
    const QString folder = FolderOf(int(state.range(0)));
    const QString pdf = Root().filePath("report.pdf");
    RunProcess(state, QUORIN_DIRCPK_RUN, {folder, pdf});
    if (QFile(pdf).size() == 0)
        state.SkipWithError("the report printed nothing");
}
BENCHMARK(BM_DirCpkReport)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Sqlite3ShellReadsTheFolder(benchmark::State& state)
{
    const QString sqlite3 = benchchild::Sqlite3Shell(state);
    if (sqlite3.isEmpty())
        return;
    const QString folder = FolderOf(int(state.range(0)));
    const QString script = Root().filePath(QString("read%1.sql").arg(state.range(0)));
    QFile out(script);
    out.open(QIODevice::WriteOnly);
    out.write(".output /dev/null\n");
    for (const QString& name : QDir(folder).entryList({"*.MDB"}, QDir::Files, QDir::Name)) {
        out.write((".open " + folder + "/" + name + "\n").toUtf8());
        for (int c = 1; c <= kCharacteristics; ++c)
            out.write(("SELECT * FROM [" + Key(c) + "] ORDER BY [Date] DESC, [Time] DESC;\n").toUtf8());
    }
    out.close();
    RunProcess(state, sqlite3, {"-batch", ":memory:", ".read " + script});
}
BENCHMARK(BM_Sqlite3ShellReadsTheFolder)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

const bool kPeers =
    benchpeers::Beside("Directory Cpk Report, 200 Part files of 5,000 subgroups, time", "BM_DirCpkReport/200",
                       "BM_Sqlite3ShellReadsTheFolder/200", 3.0)
    && benchpeers::Beside("Directory Cpk Report, peak memory over 200 files against 50", "BM_DirCpkReport/200",
                          "BM_DirCpkReport/50", 1.1, "peak_MiB");

} // namespace
