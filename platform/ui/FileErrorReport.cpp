/*
 * Turns errno values into one-sentence messages and shows one in a box when deleting a file fails.
 */
#include "platform/ui/FileErrorReport.h"

#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

QString FileErrorText(const QString& path, int error)
{
    const char* text;
    switch (error) {
    case ENOENT: text = "%1 was not found."; break;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: text = "%1 contains an invalid path."; break;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: text = "Access to %1 was denied."; break;
    case EBUSY:
    case ETXTBSY: text = "A sharing violation occurred while accessing %1."; break;
    case EIO: text = "A hardware I/O error was reported while accessing %1."; break;
    case ENOSPC: text = "Disk full while accessing %1."; break;
    default: text = "An unexpected error occurred while accessing %1."; break;
    }
    return QString::fromLatin1(text).arg(path);
}

// A file already missing counts as a failure too: ENOENT brings up the "was not found" box and the
// result is false.
bool DeleteFileReporting(const QString& path)
{
    // Only unlink uses the resolved path; the box names the file as the caller wrote it.
    std::string resolved = platform::ResolvePath(path.toStdString());
    if (::unlink(resolved.c_str()) == 0)
        return true;
    // Saved first, since building and showing the box may overwrite errno.
    int error = errno;
    platform::AfxMessageBox(FileErrorText(path, error), platform::MB_ICONEXCLAMATION);
    return false;
}

} // namespace platform
