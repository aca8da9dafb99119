#pragma once
// Indexes on case-blind text name the engine's own NOCASE, which folds only
// A to Z; every build and every tool that opens a file must find their rows
// in the same order. The program's folding of every alphabet (CASEBLIND) is
// never an index's order: a comparison that needs it names it and is served
// by reading the rows.
struct sqlite3;

namespace platform::db {

// The message a case-blind unique key of an open file refuses a row with.
inline constexpr const char* kCaseBlindKeyTaken = "case-blind key taken";

// For the writable database `db`: rebuilds, in the engine's NOCASE order,
// each case-blind index an earlier build stored in another order (an index
// in order is left as it is, so a file in order is never written; a rebuild
// the file refuses, under another station's lock, waits for the next open),
// and makes each unique one refuse, for this connection alone, a row whose
// key another row holds under CASEBLIND ("MASS" beside "Maß") with
// kCaseBlindKeyTaken. Never throws.
void PrepareCaseBlindKeys(sqlite3* db);

} // namespace platform::db
