#include "platform/db/HeldFiles.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::db::heldfiles {

namespace {

// One connection. A file is known by its device and inode, whatever name
// or link each connection opened it by.
struct Connection {
    sqlite3* db;
    dev_t device;
    ino_t inode;
    bool known;
    std::thread::id thread;
    int busyTimeoutMs;
    bool held = false;
};

std::mutex g_mutex;
std::vector<Connection> g_connections;

std::vector<Connection>::iterator Find(sqlite3* db)
{
    return std::find_if(g_connections.begin(), g_connections.end(), [db](const Connection& c) { return c.db == db; });
}

bool SameFile(const Connection& a, const Connection& b)
{
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

bool HeldBesides(const Connection& c)
{
    return std::any_of(g_connections.begin(), g_connections.end(), [&c](const Connection& other) {
        return other.db != c.db && other.held && other.thread == c.thread && SameFile(other, c);
    });
}

// Each connection of this thread waits its own busy timeout, or not at all
// while another holds its file. Those of other threads are theirs to touch.
void ApplyWaits()
{
    for (const Connection& c : g_connections)
        if (c.thread == std::this_thread::get_id())
            sqlite3_busy_timeout(c.db, HeldBesides(c) ? 0 : c.busyTimeoutMs);
}

} // namespace

void Opened(sqlite3* db, const std::string& path, int busyTimeoutMs)
{
    struct stat st{};
    const bool known = ::stat(path.c_str(), &st) == 0;
    std::lock_guard lock(g_mutex);
    g_connections.push_back({db, st.st_dev, st.st_ino, known, std::this_thread::get_id(), busyTimeoutMs});
    ApplyWaits();
}

void Closed(sqlite3* db) noexcept
{
    std::lock_guard lock(g_mutex);
    auto it = Find(db);
    if (it == g_connections.end()) return;
    g_connections.erase(it);
    ApplyWaits();
}

void SetBusyTimeout(sqlite3* db, int busyTimeoutMs)
{
    std::lock_guard lock(g_mutex);
    auto it = Find(db);
    if (it == g_connections.end()) return;
    it->busyTimeoutMs = busyTimeoutMs;
    ApplyWaits();
}

void Hold(sqlite3* db, bool held) noexcept
{
    std::lock_guard lock(g_mutex);
    auto it = Find(db);
    if (it == g_connections.end()) return;
    it->held = held;
    ApplyWaits();
}

bool HeldElsewhere(sqlite3* db)
{
    std::lock_guard lock(g_mutex);
    auto it = Find(db);
    return it != g_connections.end() && HeldBesides(*it);
}

} // namespace platform::db::heldfiles
