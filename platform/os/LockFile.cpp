#include "platform/os/LockFile.h"

#include "platform/os/RegularFile.h"

#include <cerrno>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {
namespace {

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

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the open file still stands at `path`: a holder that let go
// meanwhile may have removed it.
bool StillAt(int fd, const std::string& path)
{
    struct stat mine {}, now {};
    return ::fstat(fd, &mine) == 0 && ::lstat(path.c_str(), &now) == 0 && SameFile(mine, now);
}

// Whether /proc/locks sees every lock on the folder's files: a local file
// system whose inode numbers are the ones locked. Over a network or a
// user-space or stacked file system a holder may go unseen.
bool LocksListedHere(const std::string& path)
{
    struct statfs fs {};
    return ::statfs(path.c_str(), &fs) == 0 && LocalFileSystem(static_cast<unsigned long>(fs.f_type));
}

// Whether any process may hold a lock on the file of `inode`: a lock on
// any file of that number counts, for the device /proc/locks shows need
// not be the one stat() gives.
bool MayBeLocked(ino_t inode)
{
    constexpr std::size_t kListBytes = std::size_t(16) << 20;
    const RegularFileRead list = ReadRegularFile("/proc/locks", kListBytes, Links::Refuse);
    if (list.error != 0 || !list.whole)
        return true;
    std::istringstream locks(list.bytes);
    const std::string suffix = ':' + std::to_string(inode);
    for (std::string word; locks >> word;)
        if (word.size() > suffix.size() && word.ends_with(suffix) && word.find(':') < word.size() - suffix.size())
            return true;
    return false;
}

// A lock file this user may not open tells nothing by itself. Where no
// process holds a lock on it, its holder is gone, and in a folder where
// this station may remove it, it goes: the next try makes it anew.
bool RemovedUnheld(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !LocksListedHere(path) || MayBeLocked(st.st_ino))
        return false;
    struct stat now {};
    return ::lstat(path.c_str(), &now) == 0 && SameFile(st, now) && ::unlink(path.c_str()) == 0;
}

// A lock file its maker's umask kept from the group (an earlier build's,
// or one whose maker died before opening it to the group) is opened to it
// by its owner's next station, so that a sticky folder, where no other
// station may remove it, does not keep it from the others.
void OpenToGroup(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 0660) != 0660)
        ::fchmod(fd, 0664);
}

} // namespace

LockFile::LockFile(std::string path) : m_Path(std::move(path)) {}

LockFile::~LockFile() { Unlock(); }

LockFile::Outcome LockFile::TryLock(int& error)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int made = CreateNewFile(m_Path, error, 0664);
        if (made >= 0)
            return TakeMade(made, error);
        if (error != EEXIST)
            return Outcome::Failed;
        const int fd = OpenRegularFile(m_Path, error, Links::Refuse);
        if (fd < 0) {
            if (error == ENOENT || (error == EACCES && RemovedUnheld(m_Path)))
                continue;
            // A file this user may not open may be another's lock; a link
            // or anything else is no lock at all.
            return error == EACCES && IsRegularFile(m_Path) ? Outcome::Held : Outcome::Planted;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return Outcome::Held;
        }
        if (StillAt(fd, m_Path)) {
            OpenToGroup(fd);
            m_Fd = fd;
            error = 0;
            return Outcome::Taken;
        }
        ::close(fd);
    }
    return Outcome::Held;
}

// Every station may open and lock the file whatever the maker's umask; in
// a setgid folder its group is the folder's.
LockFile::Outcome LockFile::TakeMade(int fd, int& error)
{
    ::fchmod(fd, 0664);
    // A station that opened it at once may have locked it first: it is
    // theirs; and once let go, it was removed, and the lock on it holds
    // nothing: the next try goes on the file at the name.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !StillAt(fd, m_Path)) {
        ::close(fd);
        return Outcome::Held;
    }
    error = WriteOpenedFile(fd, Content());
    if (error != 0) {
        ::close(fd);
        RemoveMadeFile(m_Path);
        return Outcome::Failed;
    }
    m_Fd = fd;
    return Outcome::Taken;
}

// The file is removed while it is still locked, so that a station that
// opened it meanwhile finds its lock on a removed file and tries again. A
// file this station may not remove (a sticky folder) is left: its lock is
// what holds.
void LockFile::Unlock()
{
    if (m_Fd < 0)
        return;
    if (StillAt(m_Fd, m_Path))
        RemoveMadeFile(m_Path);
    ::close(m_Fd);
    m_Fd = -1;
}

} // namespace platform
