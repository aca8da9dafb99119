#include "platform/os/CopyFileWithMessage.h"

#include "platform/db/DatabaseCopy.h"
#include "platform/db/DbError.h"
#include "platform/os/PathResolver.h"
#include "platform/os/RegularFile.h"

#include <cerrno>
#include <unistd.h>
#include <filesystem>
#include <optional>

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
    case ENAMETOOLONG: return 206;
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
    case 206: return "File name too long";
    default: return QString("Number %1").arg(code);
    }
}

} // namespace platform

namespace {

namespace db = platform::db;

// Why the system will not make `target`, or 0 where it would.
int CreateError(const fs::path& target)
{
    int error = 0;
    const int fd = platform::CreateNewFile(target.string(), error, 0644);
    if (fd < 0)
        return error == EEXIST ? 0 : error;
    ::close(fd);
    platform::RemoveMadeFile(target.string());
    return 0;
}

// The numbered code of a failed copy: the system's error where a file
// operation failed, else the engine's reason. The engine's last error of a
// target that could not be made comes from its retry to read it, which
// finds no file: the system is asked why it cannot be made (a missing
// target folder is a path not found, not a missing file).
unsigned long FailureCode(const fs::path& source, const fs::path& target, const db::CopyFailure& failure)
{
    if (failure.systemError == ENOENT && fs::exists(source)) {
        std::error_code ignored;
        if (fs::is_directory(target.parent_path(), ignored))
            if (const int why = CreateError(target); why != 0 && why != ENOENT)
                return platform::CopyErrorCode(why);
        return platform::CopyErrorCode(ENOTDIR);
    }
    if (failure.systemError != 0)
        return platform::CopyErrorCode(failure.systemError);
    switch (failure.number) {
    case db::JetError::kFileNotFound: return 2;
    case db::JetError::kCannotOpenFile:
    case db::JetError::kReadOnly: return 5;
    case db::JetError::kLocked:
    case db::JetError::kLockedByUser: return 33;
    case db::JetError::kDiskFull: return 112;
    default: return 0;
    }
}

} // namespace

void CopyFileWithMessage(const QString& source, const QString& target, unsigned long* pError,
                         QString* pErrorText)
{
    const fs::path from = platform::ResolvePath(source.toStdString());
    const fs::path to = platform::ResolvePath(target.toStdString());
    const std::optional<db::CopyFailure> failure = db::CopyDatabaseFile(from.string(), to.string());
    if (!failure) {
        *pError = 0;
        pErrorText->clear();
        return;
    }
    *pError = FailureCode(from, to, *failure);
    // A source that is no sound database is told in the engine's words.
    *pErrorText = *pError != 0 ? platform::CopyErrorText(*pError) : QString::fromStdString(failure->description);
    if (*pError == 0)
        *pError = static_cast<unsigned long>(failure->number);
}
