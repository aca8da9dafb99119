#pragma once
// Indexes on case-blind text keep their rows in the order of the comparison
// that built them. A file indexed by an earlier comparison of letters (the
// engine's own NOCASE, which sorts "ß" after "t" and "µ" before "a") finds
// and refuses the wrong rows under the program's folding until the index is
// rebuilt.
struct sqlite3;

namespace platform::db {

// Rebuilds each case-blind index of the writable database `db` whose rows
// are out of the folding's order; an index already in order, or one the
// folding cannot rebuild (two unique keys it makes equal), is left as it is,
// so a file in order is never written. Never throws.
void RebuildMisorderedCaseBlindIndexes(sqlite3* db);

} // namespace platform::db
