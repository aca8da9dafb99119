#include "platform/os/LockFile.h"

#include "platform/os/RegularFile.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The longest lock file read: three short lines and what Qt adds after them.
constexpr std::size_t kMaxLockBytes = 1024;

std::string HostName()
{
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

std::string Content()
{
    return std::to_string(::getpid()) + "\n" + program_invocation_short_name + "\n" + HostName() + "\n";
}

// Whether the holder a lock file names is a process of this host that ended.
bool HolderGone(const std::string& content)
{
    const std::size_t first = content.find('\n');
    const std::size_t second = first == std::string::npos ? first : content.find('\n', first + 1);
    const std::size_t third = second == std::string::npos ? second : content.find('\n', second + 1);
    if (third == std::string::npos)
        return false;
    const long pid = std::strtol(content.substr(0, first).c_str(), nullptr, 10);
    return pid > 0 && content.substr(second + 1, third - second - 1) == HostName() && ::kill(pid_t(pid), 0) != 0
        && errno == ESRCH;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

LockFile::LockFile(std::string path, int staleMs) : m_Path(std::move(path)), m_StaleMs(staleMs) {}

LockFile::~LockFile() { Unlock(); }

LockFile::Outcome LockFile::TryLock(int& error)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = CreateNewFile(m_Path, error, 0644);
        if (fd >= 0) {
            error = WriteOpenedFile(fd, Content());
            if (error != 0) {
                ::close(fd);
                RemoveMadeFile(m_Path);
                return Outcome::Failed;
            }
            // Held as QLockFile holds it, so that its stale-lock removal
            // on this host leaves a live holder's file alone.
            ::flock(fd, LOCK_EX | LOCK_NB);
            m_Fd = fd;
            error = 0;
            return Outcome::Taken;
        }
        if (error != EEXIST)
            return Outcome::Failed;
        const Outcome found = RemoveStale();
        if (found != Outcome::Taken)
            return found;
    }
    return Outcome::Held;
}

void LockFile::Unlock()
{
    if (m_Fd < 0)
        return;
    struct stat mine {}, now {};
    if (::fstat(m_Fd, &mine) == 0 && ::lstat(m_Path.c_str(), &now) == 0 && SameFile(mine, now))
        RemoveMadeFile(m_Path);
    ::close(m_Fd);
    m_Fd = -1;
}

// A lock file whose holder ended on this host, or that is older than the
// stale time, is removed (Taken: the name is free again); the file is read through a descriptor of the
// regular file itself and removed only while its name still holds it.
LockFile::Outcome LockFile::RemoveStale()
{
    int error = 0;
    const int fd = OpenRegularFile(m_Path, error, Links::Refuse);
    if (fd < 0)
        return error == ENOENT ? Outcome::Taken : Outcome::Planted;
    struct stat st {};
    bool stale = false;
    if (::fstat(fd, &st) == 0) {
        const RegularFileRead read = ReadOpenedFile(fd, kMaxLockBytes);
        const double ageMs = std::difftime(std::time(nullptr), st.st_mtime) * 1000;
        stale = (m_StaleMs > 0 && ageMs > m_StaleMs) || (read.error == 0 && HolderGone(read.bytes));
    }
    struct stat now {};
    stale = stale && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(m_Path.c_str(), &now) == 0 && SameFile(st, now)
            && RemoveMadeFile(m_Path) == 0;
    ::close(fd);
    return stale ? Outcome::Taken : Outcome::Held;
}

} // namespace platform
