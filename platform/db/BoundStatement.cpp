/*
 * Feeds values into one prepared statement, row after row. Bind picks the form in which the engine
 * gets each value from the type the translator gave that mark, and Execute steps the statement to
 * its end and readies it for the next row. Both refuse to run once the database has another
 * connection or none. Execute drops the bindings even when it fails, so each run needs its values
 * bound anew; a mark left unbound counts as Null.
 */
#include "platform/db/BoundStatement.h"

#include "platform/db/Database.h"
#include "platform/db/EngineSupport.h"

namespace platform::db {

// The members are built in the order the class declares them, so m_jetSql is already filled when
// m_statement takes it; the moved-from jetSql could not serve there.
BoundStatement::BoundStatement(Database& db, std::string jetSql, JetTranslation translation)
    : m_db(&db), m_jetSql(std::move(jetSql)), m_handle(db.Handle()), m_types(std::move(translation.parameters)),
      m_statement(std::make_unique<Statement>(db.Handle(), translation.sql, EngineAction::Write, db.Path(), m_jetSql))
{
}

BoundStatement::~BoundStatement() = default;
BoundStatement::BoundStatement(BoundStatement&&) noexcept = default;
BoundStatement& BoundStatement::operator=(BoundStatement&&) noexcept = default;

void BoundStatement::Bind(int index, const FieldValue& value)
{
    if (m_db->Handle() != m_handle)
        throw DbException(JetError::kNotOpen, "Object invalid or no longer set: the database is not open.");
    if (index < 0 || index >= ParameterCount())
        throw DbException(JetError::kInvalidOperation, "The statement has no value " + std::to_string(index + 1) +
                                                           " to bind: '" + m_jetSql + "'.");
    sqlite3_stmt* stmt = m_statement->Get();
    // The engine counts marks from 1: index 0 binds slot 1.
    const int slot = index + 1;
    int rc = SQLITE_OK;
    const auto bindText = [&](const std::string& text) {
        // SQLITE_TRANSIENT makes the engine copy the text, which may be a temporary gone before
        // Execute steps.
        return sqlite3_bind_text(stmt, slot, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    };
    if (value.IsNull()) {
        rc = sqlite3_bind_null(stmt, slot);
    } else {
        switch (m_types[std::size_t(index)]) {
        case JetParameterType::Date:
            rc = bindText(value.AsDateTime(m_db->GetDateOrder()).Canonical());
            break;
        case JetParameterType::Number:
            rc = sqlite3_bind_double(stmt, slot, value.AsDouble());
            break;
        case JetParameterType::Text:
            rc = bindText(value.AsText(m_db->GetDateOrder()));
            break;
        // With no type for the mark, the value's own kind decides: an Integer 5 is bound as 5.0.
        case JetParameterType::Any:
            if (value.GetKind() == FieldValue::Kind::Double || value.GetKind() == FieldValue::Kind::Integer)
                rc = sqlite3_bind_double(stmt, slot, value.AsDouble());
            else if (value.GetKind() == FieldValue::Kind::DateTime)
                rc = bindText(value.AsDateTime().Canonical());
            else
                rc = bindText(value.AsText());
            break;
        }
    }
    if (rc != SQLITE_OK)
        ThrowEngineError(m_db->Handle(), rc, EngineAction::Write, m_db->Path(), m_jetSql);
}

int BoundStatement::Execute()
{
    if (m_db->Handle() != m_handle)
        throw DbException(JetError::kNotOpen, "Object invalid or no longer set: the database is not open.");
    sqlite3_stmt* stmt = m_statement->Get();
    // One statement changes its rows whole or not at all: the engine undoes
    // a refused one itself, inside a transaction or not.
    try {
        while (m_statement->Step()) {
        }
    } catch (...) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        throw;
    }
    // A reset alone would keep the old values bound.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return sqlite3_changes(m_db->Handle());
}

} // namespace platform::db
