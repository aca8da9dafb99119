#include "platform/db/Recordset.h"

#include "platform/db/ColumnSql.h"
#include "platform/db/Database.h"
#include "platform/db/EngineSupport.h"
#include "platform/db/TextFold.h"

#include <sqlite3.h>

namespace platform::db {
namespace {

bool IsDateColumn(const char* declType)
{
    return declType && EqualCaseBlind(declType, "DATETIME");
}

FieldValue ReadValue(sqlite3_stmt* stmt, int i, bool dateColumn)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL: return FieldValue();
    case SQLITE_INTEGER: return FieldValue::Integer(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT: return FieldValue::Real(sqlite3_column_double(stmt, i));
    default: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        std::string_view s(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
        if (dateColumn)
            if (auto d = DateTime::FromCanonical(s)) return FieldValue::Date(*d);
        return FieldValue::Text(std::string(s));
    }
    }
}

} // namespace

Recordset::Recordset(Database& db) : m_db(db) {}

Recordset::~Recordset() { Close(); }

void Recordset::Open(std::string_view jetSelect)
{
    Close();
    JetTranslation t = m_db.Translate(jetSelect);
    if (t.kind != JetStatementKind::Select)
        throw DbException(JetError::kInvalidOperation, "Invalid operation: '" + std::string(jetSelect) +
                                                           "' returns no rows to open a recordset on.");
    Load(t.sql, jetSelect);
}

void Recordset::OpenTable(std::string_view table)
{
    Close();
    m_db.CheckOpen();
    if (table.size() >= 2 && table.front() == '[' && table.back() == ']') table = table.substr(1, table.size() - 2);
    Load("SELECT * FROM " + QuoteIdentifier(m_db.ExistingTableName(table)), table);
}

// Reads every row at once: a statement left open would hold a read lock on
// the file and keep the other stations from writing.
void Recordset::Load(const std::string& sql, std::string_view jetStatement)
{
    Statement s(m_db.Handle(), sql, EngineAction::Read, m_db.Path(), jetStatement);
    int n = sqlite3_column_count(s.Get());
    std::vector<bool> dates(static_cast<std::size_t>(n));
    m_names.clear();
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(s.Get(), i);
        m_names.emplace_back(name ? name : "");
        dates[static_cast<std::size_t>(i)] = IsDateColumn(sqlite3_column_decltype(s.Get(), i));
    }
    m_values.clear();
    m_rows = 0;
    while (s.Step()) {
        for (int i = 0; i < n; ++i) m_values.push_back(ReadValue(s.Get(), i, dates[static_cast<std::size_t>(i)]));
        ++m_rows;
    }
    m_current = 0;
    m_open = true;
}

void Recordset::Close() noexcept
{
    m_open = false;
    m_names.clear();
    m_values.clear();
    m_rows = 0;
    m_current = 0;
}

void Recordset::CheckOpen() const
{
    if (!m_open) throw DbException(JetError::kNotOpen, "Object invalid or no longer set: the recordset is not open.");
}

bool Recordset::IsBOF() const
{
    CheckOpen();
    return m_rows == 0 || m_current < 0;
}

bool Recordset::IsEOF() const
{
    CheckOpen();
    return m_rows == 0 || m_current >= m_rows;
}

void Recordset::MoveFirst()
{
    CheckOpen();
    if (m_rows == 0) throw DbException(JetError::kNoCurrentRecord, "No current record.");
    m_current = 0;
}

void Recordset::MoveLast()
{
    CheckOpen();
    if (m_rows == 0) throw DbException(JetError::kNoCurrentRecord, "No current record.");
    m_current = m_rows - 1;
}

void Recordset::MoveNext()
{
    if (IsEOF()) throw DbException(JetError::kNoCurrentRecord, "No current record.");
    ++m_current;
}

void Recordset::MovePrevious()
{
    if (IsBOF()) throw DbException(JetError::kNoCurrentRecord, "No current record.");
    --m_current;
}

int Recordset::GetRecordCount() const
{
    CheckOpen();
    return m_rows;
}

int Recordset::GetFieldCount() const
{
    CheckOpen();
    return static_cast<int>(m_names.size());
}

const std::string& Recordset::GetFieldName(int index) const
{
    CheckOpen();
    if (index < 0 || index >= GetFieldCount())
        throw DbException(JetError::kItemNotFound, "Item not found in this collection: field " + std::to_string(index) + ".");
    return m_names[static_cast<std::size_t>(index)];
}

int Recordset::FieldIndex(std::string_view name) const
{
    CheckOpen();
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (EqualCaseBlind(m_names[i], name)) return static_cast<int>(i);
    throw DbException(JetError::kItemNotFound, "Item not found in this collection: no field is named '" +
                                                   std::string(name) + "'.");
}

const FieldValue& Recordset::GetValue(int index) const
{
    GetFieldName(index);
    if (m_current < 0 || m_current >= m_rows) throw DbException(JetError::kNoCurrentRecord, "No current record.");
    return m_values[static_cast<std::size_t>(m_current) * m_names.size() + static_cast<std::size_t>(index)];
}

const FieldValue& Recordset::GetValue(std::string_view name) const { return GetValue(FieldIndex(name)); }

std::string Recordset::GetText(int index) const { return GetValue(index).AsText(m_db.GetDateOrder()); }
std::string Recordset::GetText(std::string_view name) const { return GetValue(name).AsText(m_db.GetDateOrder()); }
DateTime Recordset::GetDateTime(int index) const { return GetValue(index).AsDateTime(m_db.GetDateOrder()); }
DateTime Recordset::GetDateTime(std::string_view name) const { return GetValue(name).AsDateTime(m_db.GetDateOrder()); }

} // namespace platform::db
