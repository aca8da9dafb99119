#include "platform/db/GuardedVfs.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace platform::db {
namespace {

constexpr const char* kName = "quorin";
constexpr std::string_view kOwnEndings[] = {"-journal", "-wal", "-shm"};

sqlite3_vfs* Base(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

// The database files opened through the layer: their journals are the only
// names it deletes or tells to exist.
std::mutex g_openedLock;
std::set<std::string>& Opened()
{
    static std::set<std::string> opened;
    return opened;
}

bool IsOpened(std::string_view name)
{
    const std::lock_guard<std::mutex> hold(g_openedLock);
    return Opened().count(std::string(name)) != 0;
}

// Whether `name` is the journal, write-ahead log or shared-memory file of a
// database opened through the layer.
bool IsOwnJournal(std::string_view name)
{
    for (std::string_view ending : kOwnEndings) {
        if (name.ends_with(ending) && IsOpened(name.substr(0, name.size() - ending.size())))
            return true;
    }
    return false;
}

// The system's open as the engine's own layer calls it.
using SystemOpen = int (*)(const char*, int, int);
SystemOpen g_systemOpen = nullptr;

// The device the engine's own layer reads its randomness from.
constexpr std::string_view kRandomDevice = "/dev/urandom";

// Whether the user `uid` may belong to `group`. `gid` is a group the user
// is known to be in (the group of a file the user made outside a setgid
// folder), or -1 where none is known.
bool InGroup(uid_t uid, gid_t gid, gid_t group)
{
    if (gid != gid_t(-1) && gid == group)
        return true;
    char buffer[4096];
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return false;
    gid_t groups[256];
    int count = 256;
    if (::getgrouplist(found->pw_name, found->pw_gid, groups, &count) < 0)
        return false;
    return std::find(groups, groups + count, group) != groups + count;
}

// Whether the user `uid` (of the known group `gid`, see InGroup) may write
// the database as its access list says, the list being read as the system
// reads it: a named entry of the user, else the entries of the user's
// groups (the file's own group among them), each within the list's mask,
// else everyone's rights. Nothing when the file has no list.
std::optional<bool> AccessListLetsWrite(const std::string& database, const struct stat& st, uid_t uid, gid_t gid)
{
    // The list's stored form: a version, then tag, rights and id of each
    // entry, each field little-endian.
    constexpr std::uint16_t kUser = 0x02, kOwningGroup = 0x04, kGroup = 0x08, kMask = 0x10, kWrite = 2;
    unsigned char value[4 + 8 * 64];
    const ssize_t size = ::getxattr(database.c_str(), "system.posix_acl_access", value, sizeof value);
    if (size < 4)
        return std::nullopt;
    const auto read16 = [&](ssize_t at) { return std::uint16_t(value[at] | value[at + 1] << 8); };
    const auto read32 = [&](ssize_t at) { return std::uint32_t(read16(at) | std::uint32_t(read16(at + 2)) << 16); };
    bool mask = true, named = false, namedWrites = false, inGroup = false, groupWrites = false;
    for (ssize_t at = 4; at + 8 <= size; at += 8) {
        const std::uint16_t tag = read16(at), perm = read16(at + 2);
        const std::uint32_t id = read32(at + 4);
        if (tag == kMask)
            mask = perm & kWrite;
        else if (tag == kUser && id == uid)
            named = true, namedWrites = perm & kWrite;
        else if ((tag == kOwningGroup && InGroup(uid, gid, st.st_gid)) || (tag == kGroup && InGroup(uid, gid, gid_t(id))))
            inGroup = true, groupWrites = groupWrites || (perm & kWrite);
    }
    if (named)
        return namedWrites && mask;
    if (inGroup)
        return groupWrites && mask;
    return (st.st_mode & S_IWOTH) != 0;
}

// The group of a journal tells a group of its maker unless it was taken
// from a setgid folder.
gid_t KnownGroupOfMaker(std::string_view database, const struct stat& journal)
{
    const std::string folder = std::filesystem::path(database).parent_path().string();
    struct stat st {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0)
        return gid_t(-1);
    return (st.st_mode & S_ISGID) && st.st_gid == journal.st_gid ? gid_t(-1) : journal.st_gid;
}

// A journal rolled back writes its pages into the database: one is played
// only when its owner could have written the database itself (this user,
// the database's owner, or a user its group, its access list or everyone
// may write it as).
// A journal another user planted in a shared folder would otherwise change
// a database that user may only read.
bool MadeByAWriter(const char* path, const struct stat& journal)
{
    const std::string_view name(path);
    std::string_view database;
    for (std::string_view ending : {std::string_view("-journal"), std::string_view("-wal")})
        if (name.ends_with(ending))
            database = name.substr(0, name.size() - ending.size());
    if (database.empty() || journal.st_uid == ::geteuid())
        return true;
    struct stat st {};
    if (::lstat(std::string(database).c_str(), &st) != 0)
        return false;
    if (journal.st_uid == st.st_uid)
        return true;
    const gid_t gid = KnownGroupOfMaker(database, journal);
    // Where the file has an access list, its mode's group bits are the
    // list's mask, not its group's rights.
    if (const std::optional<bool> listed = AccessListLetsWrite(std::string(database), st, journal.st_uid, gid))
        return *listed;
    if (InGroup(journal.st_uid, gid, st.st_gid))
        return st.st_mode & S_IWGRP;
    return st.st_mode & S_IWOTH;
}

// Every open of the engine's own layer: it never waits on a FIFO or a
// device, and keeps only a regular file (or the folder it opens to sync,
// or its randomness) and only a journal its database's writers left. That
// layer itself never follows a link at a file's own name.
int OpenWithoutWaiting(const char* path, int flags, int mode)
{
    const int fd = g_systemOpen(path, flags | O_NONBLOCK, mode);
    if (fd < 0)
        return fd;
    struct stat st {};
    const bool fstated = ::fstat(fd, &st) == 0;
    if (!fstated || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || (S_ISCHR(st.st_mode) && path == kRandomDevice))
        || (S_ISREG(st.st_mode) && !MadeByAWriter(path, st))) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    if (!(flags & O_NONBLOCK))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    // A super-journal is never opened: its list of names is another user's to write.
    if (flags & SQLITE_OPEN_SUPER_JOURNAL) {
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    const int rc = Base(vfs)->xOpen(Base(vfs), name, file, flags, outFlags);
    if (rc == SQLITE_OK && name && (flags & SQLITE_OPEN_MAIN_DB)) {
        const std::lock_guard<std::mutex> hold(g_openedLock);
        Opened().insert(name);
    }
    return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    if (!IsOwnJournal(name))
        return SQLITE_IOERR_DELETE;
    return Base(vfs)->xDelete(Base(vfs), name, syncDir);
}

// Any other name (a super-journal a journal names) is told absent: a journal
// naming one then counts as no hot journal and is dropped unplayed.
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* result)
{
    if (!IsOpened(name) && !IsOwnJournal(name)) {
        *result = 0;
        return SQLITE_OK;
    }
    return Base(vfs)->xAccess(Base(vfs), name, flags, result);
}

// The absolute name by the text alone: the system's layer resolves links,
// which would open a link's target in place of refusing the link.
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    std::string full = name;
    if (full.empty() || full.front() != '/') {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return SQLITE_CANTOPEN;
        full = std::string(cwd) + "/" + full;
    }
    if (full.size() + 1 > std::size_t(size))
        return SQLITE_CANTOPEN;
    std::memcpy(out, full.c_str(), full.size() + 1);
    return SQLITE_OK;
}

sqlite3_vfs* Register()
{
    static sqlite3_vfs guarded = [] {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        g_systemOpen = reinterpret_cast<SystemOpen>(base->xGetSystemCall(base, "open"));
        base->xSetSystemCall(base, "open", reinterpret_cast<sqlite3_syscall_ptr>(OpenWithoutWaiting));
        sqlite3_vfs vfs = *base;
        vfs.zName = kName;
        vfs.pAppData = base;
        vfs.pNext = nullptr;
        vfs.xOpen = Open;
        vfs.xDelete = Delete;
        vfs.xAccess = Access;
        vfs.xFullPathname = FullPathname;
        return vfs;
    }();
    sqlite3_vfs_register(&guarded, 1);
    return &guarded;
}

} // namespace

bool JournalOfAWriter(const std::string& journal)
{
    struct stat st {};
    return ::lstat(journal.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || MadeByAWriter(journal.c_str(), st);
}

std::string JournalOwner(const std::string& journal)
{
    struct stat st {};
    if (::lstat(journal.c_str(), &st) != 0)
        return {};
    char buffer[4096];
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(st.st_uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_name;
    return std::to_string(st.st_uid);
}

const char* GuardedVfsName()
{
    static const sqlite3_vfs* vfs = Register();
    return vfs->zName;
}

} // namespace platform::db
