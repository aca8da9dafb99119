#include "platform/ui/PlatformInit.h"

#include "platform/os/Clock.h"
#include "platform/ui/MnemonicClick.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QFontDatabase>
#include <qpa/qwindowsysteminterface.h>
#include <clocale>
#include <csignal>

namespace platform {

void InitPlatform(QApplication& app)
{
    std::setlocale(LC_NUMERIC, "C");
    // A write past the file-size limit a site's shell or service manager set
    // fails with EFBIG, reported as a full disk, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("MS Shell Dlg", "Liberation Sans");
    // Keys and clicks stay in the window system's queue, in their order,
    // until the pause has returned; timers, paints, posted calls and the
    // gages' input go on.
    Clock::SetEventPump([] {
        QCoreApplication::processEvents(PausesTakeUserInput() ? QEventLoop::AllEvents
                                                              : QEventLoop::ExcludeUserInputEvents);
    });
    app.installEventFilter(new MnemonicClick(&app));
    Clock::SetEventPoster([](std::function<void()> call) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
    });
}

void ServeWaitingUserInput()
{
    if (InPause() && !PausesTakeUserInput())
        return;
    QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
}

FontDatabaseFill::FontDatabaseFill() : m_Thread([] { QFontDatabase::families(); }) {}

FontDatabaseFill::~FontDatabaseFill()
{
    m_Thread.join();
}

} // namespace platform
