/*
 * Runs a SELECT and keeps its statement open, so that each value is read straight from the row the
 * engine stands on. The constructor already steps to the first row, MoveNext steps onward and
 * records the end, and GetValue converts by the type the engine reports for the cell.
 */
#include "platform/db/RowStream.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace platform::db {

RowStream::RowStream(Database& db, std::string_view jetSelect) : m_path(db.Path()), m_jetStatement(jetSelect)
{
    JetTranslation t = db.Translate(jetSelect);
    if (t.kind != JetStatementKind::Select)
        throw DbException(JetError::kInvalidOperation, "Invalid operation: '" + m_jetStatement +
                                                           "' returns no rows to open a recordset on.");
    m_statement = std::make_unique<Statement>(db.Handle(), t.sql, EngineAction::Read, m_path, m_jetStatement);
    const int n = sqlite3_column_count(m_statement->Get());
    for (int i = 0; i < n; ++i)
        m_mayHoldDates.push_back(MayHoldDates(sqlite3_column_decltype(m_statement->Get(), i)));
    // Stepping here makes IsEOF right before any MoveNext: a result without rows starts at its
    // end.
    m_eof = !m_statement->Step();
}

// A stream reads its rows once: the pages it brought into the engine's
// cache go back with it, and the file stays open.
RowStream::~RowStream()
{
    // The connection must be taken from the statement before the reset destroys it; memory is
    // released afterwards, when the statement no longer holds pages.
    sqlite3* db = sqlite3_db_handle(m_statement->Get());
    m_statement.reset();
    sqlite3_db_release_memory(db);
}

void RowStream::MoveNext()
{
    if (m_eof)
        throw DbException(JetError::kNoCurrentRecord, "No current record.");
    m_eof = !m_statement->Step();
}

FieldValue RowStream::GetValue(int index) const
{
    sqlite3_stmt* stmt = m_statement->Get();
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_NULL:
        return FieldValue();
    case SQLITE_INTEGER:
        return FieldValue::Integer(sqlite3_column_int64(stmt, index));
    case SQLITE_FLOAT:
        return FieldValue::Real(sqlite3_column_double(stmt, index));
    default:
        return EngineText(EngineTextOf(stmt, index), m_mayHoldDates[static_cast<std::size_t>(index)]);
    }
}

} // namespace platform::db
