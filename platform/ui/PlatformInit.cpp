#include "platform/ui/PlatformInit.h"

#include "platform/os/Clock.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/MnemonicClick.h"
#include "platform/ui/PlainTexts.h"

#include <QApplication>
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
    // Timers, paints, posted calls and the gages' input go on in a pause;
    // the keys and clicks wait in their order until it has returned.
    Clock::SetEventPump([] { QCoreApplication::processEvents(); });
    app.installEventFilter(new MnemonicClick(&app));
    app.installEventFilter(new HeldInput(&app));
    KeepLabelsPlain(app);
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
