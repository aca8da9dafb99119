#include "platform/ui/PlatformInit.h"

#include "platform/os/Clock.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <clocale>

namespace platform {

void InitPlatform(QApplication&)
{
    std::setlocale(LC_NUMERIC, "C");
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("MS Shell Dlg", "Liberation Sans");
    Clock::SetEventPump([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
}

} // namespace platform
