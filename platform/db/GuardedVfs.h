#pragma once
// Every database file reaches the engine through this file-system layer over
// the system's own. Part files lie in folders other users write, so a name
// there may have been planted: the layer opens the database and its journal
// only as regular files standing at their own names (never through a link,
// never a FIFO or a device), never opens or deletes the other file a journal
// may name (a multi-file transaction's list, which this program never makes),
// and deletes nothing but an open database's own journal files. A journal
// this program's own crash left still rolls the database back.

#include <string>

namespace platform::db {

// Whether the journal at `journal` (a database's name and "-journal") was
// left by a user who could have written its database: only such a journal
// is ever played back. True when no regular file stands there.
bool JournalOfAWriter(const std::string& journal);
// The name of the user who owns the journal at `journal` (the user's number
// where the system names none).
std::string JournalOwner(const std::string& journal);

// The layer's name for sqlite3_open_v2. Registers it, as the default too,
// on the first call.
const char* GuardedVfsName();

} // namespace platform::db
