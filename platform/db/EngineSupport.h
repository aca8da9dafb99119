#pragma once
// What the database and recordset share about the engine: a prepared
// statement that finalises itself, and the translation of the engine's
// failures into DbException with the error numbers callers know.
#include "platform/db/DateTime.h"
#include "platform/db/FieldValue.h"

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace platform::db {

// What was being done when the engine failed: a file locked by another
// station is reported one way while reading, another while writing.
enum class EngineAction { Open, Read, Write };

// The errno of `db`'s last failed file operation, as it was at the failing call.
int SystemErrorOf(sqlite3* db);

// Throws the DbException (or DbMemoryException) for result code `rc` of `db`.
[[noreturn]] void ThrowEngineError(sqlite3* db, int rc, EngineAction action, std::string_view path,
                                   std::string_view statement);

// Error texts raised by the layer's SQL functions start with this prefix,
// then the error number and ":", so the number survives the engine.
inline constexpr std::string_view kFunctionErrorPrefix = "jet:";

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql, EngineAction action, std::string_view path,
              std::string_view jetStatement);
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while a row is there; throws on failure.
    bool Step();
    sqlite3_stmt* Get() const { return m_stmt; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    EngineAction m_action;
    std::string_view m_path;
    std::string_view m_jetStatement;
};

// Date/Time columns, and expressions (no declared type) such as Max([Date])
// or Now(), give canonical texts as date-time values; text columns never do.
bool MayHoldDates(const char* declType);
// A text the engine gave: a date-time value where the column may hold dates
// and the text is canonical, else the text.
FieldValue EngineText(std::string_view text, bool mayHoldDates);
// Column `index` of the statement's current row as text.
std::string_view EngineTextOf(sqlite3_stmt* stmt, int index);

// Registers the case-blind collation and the functions the translator calls
// (jet_like, jet_year, ...); `order` is read at each call.
void RegisterJetFunctions(sqlite3* db, const DateOrder* order);

} // namespace platform::db
