#pragma once
// Small routines shared by the document's database operations.
#include "document/options/OptionText.h"

#include <QString>

struct AppState;

namespace platform::db {
class Database;
class DbException;
class Recordset;
} // namespace platform::db

namespace docsupport {

// The special options, for the option reader.
options::OptionText Options(const AppState* app);
bool HasOption(const AppState* app, const options::OptionKeyword& keyword);

// The engine's description of a failure, for the boxes.
QString Description(const platform::db::DbException& e);

// A column of the recordset's current row as text.
QString Text(const platform::db::Recordset& rs, int index);
QString Text(const platform::db::Recordset& rs, const char* name);

// Whether the characteristic descriptions hold a row under exactly `key`
// (stored form) and another whose key is the same name only to the case
// folding ("Mass" beside "Maß", made by a build that could not open the
// one). Statements on `key`'s row then take the row of exactly that key, so
// that each keeps its own; otherwise they match case-blind, as older files
// may spell a key. False when the descriptions cannot be read.
bool HasFoldedTwin(platform::db::Database& database, const QString& key);

// The condition on the description key that picks the row of `key`, given
// in the statement as `operand` (a quoted literal or "?"): case-blind in
// every alphabet, or exactly `key` beside a folded twin. It compares through
// StrComp, which no index serves, so the row is found whatever order a
// build or tool stored the key's index in.
QString KeyMatch(platform::db::Database& database, const QString& key, const QString& operand);
// KeyMatch with `key` itself quoted as the operand.
QString KeyCondition(platform::db::Database& database, const QString& key);

// A text ready for its quoted literal; an empty text goes in as one blank,
// as "'% 1s'" formats it.
QString Padded(const QString& text);

// Where the condition of a subgroup SELECT begins: behind one of the forms
// "] WHERE [", "] WHERE (", "]  WHERE (", "]  WHERE [" after the statement's
// first character. Both -1 without one.
struct ConditionPlace {
    qsizetype tableEnd = -1; // just behind the "]" of the table name
    qsizetype start = -1;
};
ConditionPlace FindCondition(const QString& statement);

// The condition of a subgroup SELECT up to " ORDER BY [", trimmed; empty
// without one.
QString SelectCondition(const QString& statement);

// Clears the floating-point status flags unless the options hold NOCLEAR87.
void ClearFloatStatus(const AppState* app);

// "SQL: " + the first 18 characters + " ... " + the last 55 + ".   ", for
// the status bar.
QString StatusSql(const QString& sql);

// "<" + the statement with "\n " after each character whose 0-based
// position is a non-zero multiple of 80 + ">".
QString DisplayStatement(const QString& sql);

// The integrity box of a subgroup size the characteristic cannot be read by.
void ReportInvalidSgSize();

} // namespace docsupport
