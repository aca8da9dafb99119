// Quorin: statistical process control on the shop floor.
#include "platform/ui/PlatformInit.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::InitPlatform(app);

    QMainWindow frame;
    frame.setWindowTitle("Quorin");
    frame.setCentralWidget(new QMdiArea(&frame));
    frame.resize(1024, 768);
    frame.show();
    if (qEnvironmentVariableIsSet("QUORIN_EXIT_AFTER_START"))
        return 0;
    return app.exec();
}
