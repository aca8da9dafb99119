// main() of the benchmarks: one widget application for all of them, offscreen
// unless a display is asked for; the figures beside their peers close the run.
#include "bench/support/Peers.h"
#include "platform/ui/PlatformInit.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <iostream>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The documents a benchmark opens go into a recent list of its own, not
    // into the user's File menu.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    QApplication app(argc, argv);
    platform::InitPlatform(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchpeers::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintComparisons(std::cout);
    benchmark::Shutdown();
    return 0;
}
