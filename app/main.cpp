// Quorin: statistical process control on the shop floor.
#include "platform/ui/PlatformInit.h"
#include "shell/QuorinApp.h"
#include "shell/SplashWnd.h"

#include <QApplication>
#include <QMainWindow>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    platform::InitPlatform(qapp);

    const QStringList args = qapp.arguments().mid(1);
    for (const QString& arg : args)
        if (arg.compare("/Embedding", Qt::CaseInsensitive) == 0 || arg.compare("/Automation", Qt::CaseInsensitive) == 0
            || arg.compare("-Embedding", Qt::CaseInsensitive) == 0 || arg.compare("-Automation", Qt::CaseInsensitive) == 0) {
            QTextStream(stdout) << "This build of Quorin has no OLE server; " << arg << " starts nothing.\n";
            return 0;
        }

    CSplashWnd::EnableSplashScreen(true);

    // The application object lives inside main(), so that its station
    // log-off at destruction still has the windows.
    CQuorinApp app;
    app.m_lpCmdLine = args.join(' ');
    if (!app.InitInstance()) {
        delete app.m_pMainWnd;
        app.m_pMainWnd = nullptr;
        return 1;
    }
    if (qEnvironmentVariableIsSet("QUORIN_EXIT_AFTER_START"))
        return 0;
    int status = qapp.exec();
    delete app.m_pMainWnd;
    app.m_pMainWnd = nullptr;
    return status;
}
