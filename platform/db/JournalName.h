#pragma once
// A database file's rollback journal lies beside it under the file's own
// name with "-journal" added. A folder takes names of a limited length, so
// a file whose name leaves no room for that ending can be read but never
// changed.
#include <cstddef>
#include <string>

namespace platform::db {

// The most bytes the own name of a database file in the folder of `path`
// may have: the folder's limit of a name less the journal's ending.
std::size_t LongestDatabaseName(const std::string& path);

// Whether the own name of the file at `path` leaves room for its journal's.
bool JournalNameFits(const std::string& path);

} // namespace platform::db
