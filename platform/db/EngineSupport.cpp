/*
 * Turns the engine's failures into exceptions and its result texts into field values. Statement
 * prepares in its constructor and advances in Step; both pass a failure to ThrowEngineError with
 * the connection's extended code. That function first looks for an error raised by one of the
 * layer's own SQL functions, then recasts a refused write as a full disk, then picks the exception
 * by the primary code. Constraint failures and unclassified ones go on to two helpers that search
 * the message, so those results depend on the engine's exact English wording.
 */
#include "platform/db/EngineSupport.h"

#include "platform/db/CaseBlindIndexes.h"
#include "platform/db/ColumnSql.h"
#include "platform/db/DbError.h"
#include "platform/db/HeldFiles.h"
#include "platform/db/TextFold.h"

#include <cerrno>
#include <charconv>

namespace platform::db {
namespace {

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The text after `marker` in the engine's message, up to its end.
std::string After(std::string_view message, std::string_view marker)
{
    std::size_t at = message.find(marker);
    // The engine puts the name last in the messages searched here, so "no such table: Parts" gives
    // "Parts". Testing for npos first matters, since adding the marker's length to it would wrap
    // round to a small offset.
    return at == std::string_view::npos ? std::string() : std::string(message.substr(at + marker.size()));
}

// Sorts failures that share a general result code by their wording. The first matching test wins,
// and text that matches none still ends in kEngineError with the message kept whole, so nothing
// returns to the caller. The quoted statement is the caller's Jet text, not the SQL given to the
// engine.
[[noreturn]] void ThrowStatementError(std::string_view message, std::string_view statement)
{
    std::string quoted = "'" + std::string(statement) + "'";
    if (Has(message, "no such table: "))
        throw DbException(JetError::kTableNotFound, "The database engine cannot find the input table or query '" +
                                                        After(message, "no such table: ") +
                                                        "'. Make sure it exists and that its name is spelled correctly.");
    // Jet takes an unknown name for a parameter that was given no value, hence this error kind.
    // The count is fixed at 1 because the engine's message names a single column.
    if (Has(message, "no such column: "))
        throw DbException(JetError::kTooFewParameters, "Too few parameters. Expected 1: no field is named '" +
                                                           After(message, "no such column: ") + "' in " + quoted + ".");
    if (Has(message, "has no column named "))
        throw DbException(JetError::kUnknownInsertField,
                          "The INSERT INTO statement contains the following unknown field name: '" +
                              After(message, "has no column named ") +
                              "'. Make sure you have typed the name correctly, and try the operation again.");
    // Covers both wordings of the engine: "table Parts has 3 columns but 2 values were supplied"
    // and "2 values for 3 columns".
    if (Has(message, "values were supplied") || Has(message, "values for"))
        throw DbException(JetError::kValueCount, "Number of query values and destination fields are not the same.");
    if (Has(message, "ambiguous column name: "))
        throw DbException(JetError::kAmbiguousField, "The specified field '" + After(message, "ambiguous column name: ") +
                                                         "' could refer to more than one table listed in the FROM clause.");
    if (Has(message, "misuse of aggregate") || Has(message, "aggregate functions are not allowed"))
        throw DbException(JetError::kAggregateMisuse, "An aggregate function stands where none is allowed in " + quoted + ".");
    // The name stands before the marker in "table Parts already exists" but at the end of the
    // other wording, so the whole message is quoted instead of a part cut out by After.
    if (Has(message, "already exists") || Has(message, "already another table"))
        throw DbException(JetError::kTableExists, "The table or index already exists: " + std::string(message) + ".");
    if (Has(message, "duplicate column name: "))
        throw DbException(JetError::kFieldExists, "Field '" + After(message, "duplicate column name: ") +
                                                      "' already exists in the table.");
    // The engine's whole-number arithmetic (Abs, Sum) beyond 64 bits.
    if (Has(message, "integer overflow")) throw DbException(JetError::kOverflow, "Overflow");
    // These are the engine's own limits, such as "Expression tree is too large", "parser stack
    // overflow" and "too many terms in compound SELECT".
    if (Has(message, "too large") || Has(message, "stack overflow") || Has(message, "too many"))
        throw DbException(JetError::kQueryTooComplex, "Query is too complex: " + quoted + ".");
    throw DbException(JetError::kEngineError, std::string(message) + " in " + quoted + ".");
}

// Needs the extended code: the primary SQLITE_CONSTRAINT alone matches none of the specific tests
// and would end as a validation rule failure.
[[noreturn]] void ThrowConstraintError(int rc, std::string_view message)
{
    // A trigger's RAISE text arrives as the whole message, so it is compared for equality. A
    // trigger that raises another text falls through to the validation rule below.
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE ||
        (rc == SQLITE_CONSTRAINT_TRIGGER && message == kCaseBlindKeyTaken))
        throw DbException(JetError::kDuplicateKey,
                          "The changes you requested to the table were not successful because they would create "
                          "duplicate values in the index, primary key, or relationship. Change the data in the field "
                          "or fields that contain duplicate data, remove the index, or redefine the index to permit "
                          "duplicate entries and try again.");
    // A failed CHECK is reported by its constraint's name. A name that starts with the size prefix
    // carries the field's name after it; a CHECK named otherwise is an ordinary validation rule.
    std::string sizeMarker = "CHECK constraint failed: " + std::string(kSizeCheckPrefix);
    if (rc == SQLITE_CONSTRAINT_CHECK && Has(message, sizeMarker))
        throw DbException(JetError::kFieldTooSmall, "The field '" + After(message, sizeMarker) +
                                                        "' is too small to accept the amount of data you attempted "
                                                        "to add. Try inserting or pasting less data.");
    // The engine names table and column, so "NOT NULL constraint failed: Parts.Name" reports the
    // field as 'Parts.Name'.
    if (rc == SQLITE_CONSTRAINT_NOTNULL)
        throw DbException(JetError::kRequired, "The field '" + After(message, "NOT NULL constraint failed: ") +
                                                   "' cannot contain a Null value because the Required property "
                                                   "for this field is set to True. Enter a value in this field.");
    throw DbException(JetError::kValidationRule,
                      "One or more values are prohibited by a rule of the table: " + std::string(message) + ".");
}

} // namespace

// The database file keeps the errno of its failed write; the engine's own
// copy is read after the roll-back's calls may have changed errno, and is
// the only one left for a write of the journal (closed by then).
int SystemErrorOf(sqlite3* db)
{
    int fileErrno = 0;
    // Zero means that the file recorded no failure, so it is treated like a failed query and the
    // connection's own copy is used instead.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &fileErrno) == SQLITE_OK && fileErrno != 0)
        return fileErrno;
    return sqlite3_system_errno(db);
}

void ThrowEngineError(sqlite3* db, int rc, EngineAction action, std::string_view path, std::string_view statement)
{
    // Copied at once, because later calls on the connection, such as those in SystemErrorOf, may
    // replace the engine's text. Without a connection only the code's general description is
    // available.
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    std::string file = "'" + std::string(path) + "'";
    if (message.starts_with(kFunctionErrorPrefix)) {
        // With the prefix "jet:", the message "jet:6:Overflow" leaves "6:Overflow": from_chars
        // reads 6 and stops at the colon, and the text after it becomes the exception's message.
        // If the number or the colon is absent, the message is handled like any other engine
        // error.
        std::string_view rest = std::string_view(message).substr(kFunctionErrorPrefix.size());
        int number = JetError::kEngineError;
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        if (ec == std::errc() && end < rest.data() + rest.size() && *end == ':')
            throw DbException(number, std::string(end + 1));
    }
    // A write refused by the file-size limit (EFBIG), the file system
    // (ENOSPC) or a quota (EDQUOT) is a full disk for this file, whatever
    // the engine calls it.
    if (const int error = db ? SystemErrorOf(db) : 0;
        (rc & 0xFF) == SQLITE_IOERR && (error == EFBIG || error == ENOSPC || error == EDQUOT))
        rc = SQLITE_FULL;
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, or 8
    // * 256 + 19, and 19 is SQLITE_CONSTRAINT. The full rc is kept for ThrowConstraintError, which
    // needs the upper part.
    switch (rc & 0xFF) {
    case SQLITE_NOMEM:
        throw DbMemoryException();
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Changes only the wording, so the user learns that answering a waiting command frees the
        // file. The error number still depends on the action alone: kLockedByUser for a write,
        // kLocked for opening or reading.
        if (db && heldfiles::HeldElsewhere(db)) {
            const std::string holder = "a command of this station that waits for your answer";
            if (action == EngineAction::Write)
                throw DbException(JetError::kLockedByUser, "Could not update; currently locked by " + holder + ": " +
                                                               file + ". Answer it, then try again.");
            throw DbException(JetError::kLocked, "Could not use " + file + "; currently locked by " + holder +
                                                     ". Answer it, then try again.");
        }
        if (action == EngineAction::Write)
            throw DbException(JetError::kLockedByUser,
                              "Could not update; currently locked by another station: " + file + ".");
        throw DbException(JetError::kLocked, "Could not use " + file + "; currently locked by another station.");
    case SQLITE_READONLY:
        throw DbException(JetError::kReadOnly, "Cannot update. Database or object is read-only: " + file + ".");
    case SQLITE_NOTADB:
        throw DbException(JetError::kUnrecognizedFormat, "Unrecognized database format " + file + ".");
    case SQLITE_CORRUPT:
        throw DbException(JetError::kCannotOpen, "Cannot open database " + file +
                                                     ". It may not be a database that your application recognizes, "
                                                     "or the file may be corrupt.");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        throw DbException(JetError::kCannotOpenFile, "The database engine cannot open or write to the file " + file +
                                                         ". It is opened exclusively by another station, or you "
                                                         "need permission to view and write its data.");
    case SQLITE_INTERRUPT:
        throw DbException(JetError::kCanceled, "Operation canceled by user.");
    case SQLITE_FULL:
        throw DbException(JetError::kDiskFull, "Not enough space on disk for " + file + ".");
    case SQLITE_IOERR:
        throw DbException(JetError::kDiskError, "Disk or network error on " + file + ".");
    case SQLITE_CONSTRAINT:
        // Does not return, so control cannot run on into the default case.
        ThrowConstraintError(rc, message);
    default:
        ThrowStatementError(message, statement);
    }
}

// The path and Jet statement are kept as views for the messages of later Step calls, so the caller
// must keep both texts alive as long as it steps. The SQL is needed only during construction, and
// its length is passed, so it need not end in a null character.
Statement::Statement(sqlite3* db, std::string_view sql, EngineAction action, std::string_view path,
                     std::string_view jetStatement)
    : m_db(db), m_action(action), m_path(path), m_jetStatement(jetStatement)
{
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    // When a constructor throws, the destructor does not run; nothing leaks, because a failed
    // prepare leaves m_stmt null. The extended code is asked for separately, since the returned
    // one may be only the primary code.
    if (rc != SQLITE_OK) ThrowEngineError(db, sqlite3_extended_errcode(db), action, path, jetStatement);
}

bool MayHoldDates(const char* declType)
{
    return !declType || EqualCaseBlind(declType, "DATETIME");
}

FieldValue EngineText(std::string_view text, bool mayHoldDates)
{
    std::optional<DateTime> date;
    // Text that is not a canonical date stays text, so an odd value in a date column can still be
    // read.
    if (mayHoldDates) date = DateTime::FromCanonical(text);
    return date ? FieldValue::Date(*date) : FieldValue::Text(std::string(text));
}

std::string_view EngineTextOf(sqlite3_stmt* stmt, int index)
{
    // The text must be fetched before its length, as fetching may convert the value and change its
    // byte count. A database Null gives a null pointer and so an empty view. The view points into
    // the engine's memory and must be copied before the statement is stepped again or finalised.
    const unsigned char* text = sqlite3_column_text(stmt, index);
    const int n = sqlite3_column_bytes(stmt, index);
    return text ? std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n)) : std::string_view();
}

bool Statement::Step()
{
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Read straight after the failing step, before another call on the connection can replace the
    // code.
    ThrowEngineError(m_db, sqlite3_extended_errcode(m_db), m_action, m_path, m_jetStatement);
}

} // namespace platform::db
