/*
 * Runs a query once, packs its rows into one byte string and serves field values from that copy.
 * Both ways of opening first close the recordset, then go through Load, which fills the names, the
 * date flags, the packed data and the row offsets. The move methods change only the current
 * position; the first GetValue on a row unpacks the whole row into a cache that later calls on
 * that row share. The database object is held by reference and must outlive the recordset.
 */
#include "platform/db/Recordset.h"

#include "platform/db/ColumnSql.h"
#include "platform/db/Database.h"
#include "platform/db/EngineSupport.h"
#include "platform/db/TextFold.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>

namespace platform::db {
namespace {

// The tag byte ahead of each packed value. PackValue writes it and DecodeRow chooses from it how
// many bytes to read, so the two must change together.
enum Tag : char { kNull, kInteger, kReal, kText };

template <typename T>
void Put(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Copies with memcpy because a value behind a one-byte tag can lie at an unaligned offset; `at`
// moves past it.
template <typename T>
T Get(const std::string& in, std::size_t& at)
{
    T value;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

void PackValue(sqlite3_stmt* stmt, int i, std::string& out)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL:
        out += kNull;
        break;
    case SQLITE_INTEGER:
        out += kInteger;
        Put(out, static_cast<std::int64_t>(sqlite3_column_int64(stmt, i)));
        break;
    case SQLITE_FLOAT:
        out += kReal;
        Put(out, sqlite3_column_double(stmt, i));
        break;
    default: {
        const std::string_view text = EngineTextOf(stmt, i);
        out += kText;
        // The length goes first, so the text may hold zero bytes. A row of the integer 7 and the
        // text "ab" takes 1+8 and 1+4+2 bytes, so the next row starts 16 bytes further on.
        Put(out, static_cast<std::uint32_t>(text.size()));
        out.append(text);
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
    // [Part] becomes Part; the size test keeps a lone bracket from counting as both ends.
    if (table.size() >= 2 && table.front() == '[' && table.back() == ']') table = table.substr(1, table.size() - 2);
    // A table opened whole gives its rows in the order they were stored.
    Load("SELECT * FROM " + QuoteIdentifier(m_db.ExistingTableName(table)) + " ORDER BY rowid", table);
}

// Reads every row at once: a statement left open would hold a read lock on
// the file and keep the other stations from writing.
void Recordset::Load(const std::string& sql, std::string_view jetStatement)
{
    Statement s(m_db.Handle(), sql, EngineAction::Read, m_db.Path(), jetStatement);
    int n = sqlite3_column_count(s.Get());
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(s.Get(), i);
        m_names.emplace_back(name ? name : "");
        m_mayHoldDates.push_back(MayHoldDates(sqlite3_column_decltype(s.Get(), i)));
    }
    while (s.Step()) {
        m_rowStart.push_back(m_data.size());
        for (int i = 0; i < n; ++i) PackValue(s.Get(), i, m_data);
        ++m_rows;
    }
    m_row.resize(static_cast<std::size_t>(n));
    // Set last, so that an exception during loading leaves the recordset closed; the next Open
    // clears what was already filled in.
    m_open = true;
}

void Recordset::DecodeRow() const
{
    std::size_t at = m_rowStart[static_cast<std::size_t>(m_current)];
    for (std::size_t i = 0; i < m_row.size(); ++i) {
        switch (m_data[at++]) {
        case kNull:
            m_row[i] = FieldValue();
            break;
        case kInteger:
            m_row[i] = FieldValue::Integer(Get<std::int64_t>(m_data, at));
            break;
        case kReal:
            m_row[i] = FieldValue::Real(Get<double>(m_data, at));
            break;
        default: {
            std::uint32_t length = Get<std::uint32_t>(m_data, at);
            std::string_view text(m_data.data() + at, length);
            at += length;
            m_row[i] = EngineText(text, m_mayHoldDates[i]);
        }
        }
    }
    m_decoded = m_current;
}

void Recordset::Close() noexcept
{
    m_open = false;
    m_names.clear();
    m_mayHoldDates.clear();
    m_data.clear();
    m_rowStart.clear();
    m_row.clear();
    m_rows = 0;
    m_current = 0;
    // Without this reset, a row 0 decoded earlier would pass for row 0 of the next load, and
    // GetValue would skip decoding it.
    m_decoded = -1;
}

void Recordset::CheckOpen() const
{
    if (!m_open) throw DbException(JetError::kNotOpen, "Object invalid or no longer set: the recordset is not open.");
}

bool Recordset::IsBOF() const
{
    CheckOpen();
    // An empty result stands at position 0, so the row count must be tested for BOF to hold.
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

// Steps from BOF to the first row and from the last row to EOF: with 3 rows, position 2 becomes 3,
// and only a further call throws.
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

// Where two fields share a name, the leftmost one is found.
int Recordset::FieldIndex(std::string_view name) const
{
    CheckOpen();
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (EqualCaseBlind(m_names[i], name)) return static_cast<int>(i);
    throw DbException(JetError::kItemNotFound, "Item not found in this collection: no field is named '" +
                                                   std::string(name) + "'.");
}

// The reference points into the one cached row: reading a value after a move overwrites it, and
// Close ends its life.
const FieldValue& Recordset::GetValue(int index) const
{
    // Called for its checks alone: an open recordset and an index in range.
    GetFieldName(index);
    if (m_current < 0 || m_current >= m_rows) throw DbException(JetError::kNoCurrentRecord, "No current record.");
    if (m_decoded != m_current) DecodeRow();
    return m_row[static_cast<std::size_t>(index)];
}

const FieldValue& Recordset::GetValue(std::string_view name) const { return GetValue(FieldIndex(name)); }

std::string Recordset::GetText(int index) const { return GetValue(index).AsText(m_db.GetDateOrder()); }
std::string Recordset::GetText(std::string_view name) const { return GetValue(name).AsText(m_db.GetDateOrder()); }
DateTime Recordset::GetDateTime(int index) const { return GetValue(index).AsDateTime(m_db.GetDateOrder()); }
DateTime Recordset::GetDateTime(std::string_view name) const { return GetValue(name).AsDateTime(m_db.GetDateOrder()); }

} // namespace platform::db
