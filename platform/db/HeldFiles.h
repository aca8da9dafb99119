#pragma once
// The connections this program has open on each database file, so that a
// connection holding the file's write lock while the user decides (a
// question or a progress box on its thread) keeps the other connections of
// that thread from waiting for the lock in vain: the holder goes on only once
// their wait has ended, so they are refused at once instead of freezing the
// windows for the busy timeout. Connections of other threads wait as usual.
#include <string>

struct sqlite3;

namespace platform::db::heldfiles {

// `db` has opened `path` on this thread and waits `busyTimeoutMs` for a lock.
void Opened(sqlite3* db, const std::string& path, int busyTimeoutMs);
void Closed(sqlite3* db) noexcept;
void SetBusyTimeout(sqlite3* db, int busyTimeoutMs);

// `db` holds its file for the user's answer, or no longer does.
void Hold(sqlite3* db, bool held) noexcept;

// Another connection of this thread holds `db`'s file for the user's answer.
bool HeldElsewhere(sqlite3* db);

} // namespace platform::db::heldfiles
