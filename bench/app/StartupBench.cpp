// From launch to the main window shown: the program starts in a prepared
// working folder and ends as soon as its window is up.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_LaunchToMainWindow(benchmark::State& state)
{
    QTemporaryDir folder;
    for (const char* name : {"GLOBAL$$.QDZ", "MR$$97.QDZ", "MR$$2000.QDZ"})
        QFile::copy(QString(QUORIN_BINARY_DIR "/defaults/") + name, folder.filePath(name));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUORIN_EXIT_AFTER_START", "1");
    env.insert("XDG_CONFIG_HOME", folder.path());
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder.path());
        program.start(QUORIN_BINARY_DIR "/app/quorin", {});
        if (!program.waitForFinished(30000) || program.exitCode() != 0)
            state.SkipWithError("the program did not start and end cleanly");
    }
}
BENCHMARK(BM_LaunchToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
