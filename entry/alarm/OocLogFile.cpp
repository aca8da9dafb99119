#include "entry/alarm/OocLogFile.h"

#include "entry/alarm/PlainText.h"
#include "platform/os/Clock.h"
#include "platform/os/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ooc {
namespace {

std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// A free field stays bare unless it would split the line or open a quote.
std::string Field(const std::string& text)
{
    return text.find_first_of(",\"") == std::string::npos ? text : Quoted(text);
}

int CauseOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return kLogBadPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case ELOOP: // a link where the log should be
    case EISDIR:
        return kLogAccessDenied;
    case EWOULDBLOCK:
        return kLogSharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kLogDiskFull;
    default:
        return kLogGeneric;
    }
}

bool LockWithin(int fd, int boundMs)
{
    platform::Clock& clock = platform::Clock::Instance();
    const std::int64_t start = clock.TickMs();
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (clock.TickMs() - start >= boundMs) {
            errno = EWOULDBLOCK;
            return false;
        }
        clock.Sleep(kLogLockStepMs);
    }
    return true;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

} // namespace

// The entry stays one line: control characters in its fields become blanks.
std::string OocLogLine(const OocLogEntry& e)
{
    const std::string line = e.date + ',' + e.time + ',' + e.reason + ',' + Quoted("PN: " + e.partNumber) + ',' +
                             Quoted("CH: " + e.characteristicKey) + ',' + Field("FILE: " + e.partFilePath) + ',' +
                             Field(e.note);
    return BlankControls(line) + "\r\n";
}

int AppendOocLogLine(const std::string& path, const std::string& line)
{
    int error = 0;
    const int fd = platform::OpenForAppending(path, error);
    if (fd < 0)
        return CauseOf(error);
    int cause = kLogWritten;
    if (!LockWithin(fd, kLogLockWaitMs)) {
        cause = CauseOf(errno);
    } else {
        // A line cut short by a full disk is taken back, so the log never
        // holds half a line that the next one would run on from.
        const off_t end = lseek(fd, 0, SEEK_END);
        if (!WriteAll(fd, line)) {
            cause = CauseOf(errno);
            if (end >= 0)
                (void)!ftruncate(fd, end);
        }
    }
    if (close(fd) != 0 && cause == kLogWritten)
        cause = CauseOf(errno);
    return cause;
}

} // namespace ooc
