#pragma once
// Copies of database files (new Part files from the master, cloned Part
// files): made by the engine as one committed state of the source, never as
// raw bytes that another station may be changing underneath.
#include <optional>
#include <string>

namespace platform::db {

// Why a copy failed: the engine error number (3024 no source, 3218 source
// locked, 3026 disk full, ...), the system's error of the file operation
// that failed (errno, 0 when the engine's own), and the engine's words.
struct CopyFailure {
    int number = 0;
    int systemError = 0;
    std::string description;
};

// Writes the committed state of the database `source` into the new file
// `target`, replacing a file of that name. The source is read under one read
// transaction, waiting out another station's write lock within the busy
// timeout. A source that cannot be read leaves `target` as it was; a failure
// on the way leaves nothing there.
std::optional<CopyFailure> CopyDatabaseFile(const std::string& source, const std::string& target);

// Removes a database file and its rollback journal.
void RemoveDatabaseFile(const std::string& path);

} // namespace platform::db
