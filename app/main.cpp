// Quorin: statistical process control on the shop floor.
#include "app/Composition.h"
#include "charts/view/Quorinch.h"
#include "platform/dde/DdeSampleServer.h"
#include "platform/ui/EndOnSignals.h"
#include "platform/ui/PlatformInit.h"
#include "shell/QuorinApp.h"
#include "shell/SplashWnd.h"

#include <QApplication>
#include <QMainWindow>
#include <QTextStream>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace {

// Ends the program once the first chart window has painted: the whole road
// from launch to a drawn chart, for the benchmarks. The chart may paint while
// start-up still runs, before the event loop could be told to quit.
class ExitAfterFirstChart : public QObject {
public:
    bool Painted() const { return m_Painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_Painted && event->type() == QEvent::Paint && dynamic_cast<CQuorinChart*>(watched)) {
            m_Painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool m_Painted = false;
};

// The main window and every window in it go before the application object,
// whichever way main() ends: the splash's drawing thread is joined with its
// window, and nothing draws once the application's fonts are gone.
class MainWindowGoesFirst {
public:
    explicit MainWindowGoesFirst(CQuorinApp& app) : m_App(app) {}
    ~MainWindowGoesFirst()
    {
        delete m_App.m_pMainWnd;
        m_App.m_pMainWnd = nullptr;
    }
    MainWindowGoesFirst(const MainWindowGoesFirst&) = delete;
    MainWindowGoesFirst& operator=(const MainWindowGoesFirst&) = delete;

private:
    CQuorinApp& m_App;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    platform::InitPlatform(qapp);
    const platform::FontDatabaseFill fontDatabase;
    // Qt's raster engine splits a long line or fill across its global thread
    // pool, starting a thread per core at the first paint; for the first
    // windows' small fills the threads cost more than they save. Start-up
    // keeps the pool to one thread until the event loop turns.
    QThreadPool::globalInstance()->setMaxThreadCount(1);

    const QStringList args = qapp.arguments().mid(1);
    for (const QString& arg : args)
        if (arg.compare("/Embedding", Qt::CaseInsensitive) == 0 || arg.compare("/Automation", Qt::CaseInsensitive) == 0
            || arg.compare("-Embedding", Qt::CaseInsensitive) == 0 || arg.compare("-Automation", Qt::CaseInsensitive) == 0) {
            QTextStream(stdout) << "This build of Quorin has no OLE server; " << arg << " starts nothing.\n";
            return 0;
        }

    CSplashWnd::EnableSplashScreen(true);
    ExitAfterFirstChart exitAfterFirstChart;
    if (qEnvironmentVariableIsSet("QUORIN_EXIT_AFTER_FIRST_CHART"))
        qapp.installEventFilter(&exitAfterFirstChart);

    // The application object lives inside main(), so that its station
    // log-off at destruction still has the windows.
    CQuorinApp app;
    const MainWindowGoesFirst mainWindow(app);
    const platform::EndOnSignals endOnSignals([&app] { app.EndAtSignal(); });
    ComposeProgram(app);
    app.m_lpCmdLine = args.join(' ');
    // An exit the user confirmed during start-up ends the program as the
    // exit from the event loop does.
    if (!app.InitInstance())
        return app.m_Exiting ? 0 : 1;
    if (qEnvironmentVariableIsSet("QUORIN_EXIT_AFTER_START"))
        return 0;
    // Start-up is over at the first turn of the event loop: the fill threads
    // come back, and samples from other programs go to the gage manager as
    // port 8 (joining the session bus waits on the bus daemon, so it waits
    // until start-up has shown its windows).
    QTimer::singleShot(0, &qapp, [] {
        QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
        CDdeSampleServer::Start([](const QString& text) {
            CQuorinApp* app = QuorinApp();
            return app && app->m_CommManager.TakeSample(text);
        });
    });
    return exitAfterFirstChart.Painted() ? 0 : qapp.exec();
}
