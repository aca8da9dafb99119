/*
 * Turns the path into a file URL and passes it to the desktop.
 */
#include "platform/ui/DesktopOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool OpenWithDefaultProgram(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace platform
