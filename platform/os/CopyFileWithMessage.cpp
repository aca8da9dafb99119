#include "platform/os/CopyFileWithMessage.h"

#include "platform/os/PathResolver.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

unsigned long CopyErrorCode(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM: return 5;
    case EROFS: return 19;
    case EIO: return 29;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 112;
    default: return static_cast<unsigned long>(errnoValue);
    }
}

QString CopyErrorText(unsigned long code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Path not found";
    case 5: return "Access was denied";
    case 15: return "Invalid Drive Specified";
    case 19: return "Write Protected";
    case 29: return "Write Fault";
    case 30: return "Read Fault";
    case 31: return "General Failure";
    case 32: return "Sharing Violation";
    case 33: return "Locking Violation";
    case 53: return "Bad Network Path";
    case 54: return "Network Busy";
    case 112: return "Disk Full";
    default: return QString("Number %1").arg(code);
    }
}

} // namespace platform

namespace {

// ENOENT names the source when it is missing; otherwise it is the target's
// folder, which the design reports as a path not found.
int FailureErrno(const fs::path& source, const std::error_code& error)
{
    if (error.value() == ENOENT && fs::exists(source))
        return ENOTDIR;
    return error.value();
}

} // namespace

void CopyFileWithMessage(const QString& source, const QString& target, unsigned long* pError,
                         QString* pErrorText)
{
    const fs::path from = platform::ResolvePath(source.toStdString());
    const fs::path to = platform::ResolvePath(target.toStdString());
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    if (error) {
        *pError = platform::CopyErrorCode(FailureErrno(from, error));
        *pErrorText = platform::CopyErrorText(*pError);
        return;
    }
    *pError = 0;
    pErrorText->clear();
}
