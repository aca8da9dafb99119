#include "platform/db/GuardedVfs.h"

#include "platform/os/RegularFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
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
        if (name.size() > ending.size() && name.substr(name.size() - ending.size()) == ending
            && IsOpened(name.substr(0, name.size() - ending.size())))
            return true;
    }
    return false;
}

// Refuses a name that holds a link or anything but a regular file before the
// engine opens it: the system's open underneath follows a link and waits on
// a FIFO opened for reading.
bool MayOpen(const char* name)
{
    int error = 0;
    const int fd = platform::OpenRegularFile(name, error, platform::Links::Refuse);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return error == ENOENT;
}

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    // A super-journal is never opened: its list of names is another user's to write.
    if (flags & SQLITE_OPEN_SUPER_JOURNAL) {
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    const bool named = name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL));
    if (named && !MayOpen(name)) {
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

const char* GuardedVfsName()
{
    static const sqlite3_vfs* vfs = Register();
    return vfs->zName;
}

} // namespace platform::db
