#pragma once
// The rows of a Jet SELECT stepped one at a time straight from the engine,
// for a reader that copies each row into records of its own: nothing is
// packed or decoded on the way. The engine holds a read lock on the file
// while the stream is open, which keeps the other stations from writing:
// read the rows in one go, then let the stream go.
#include "platform/db/EngineSupport.h"
#include "platform/db/FieldValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

class Database;

// A cell as the engine stores it: its text (UTF-8; a blob's bytes) or its
// number. The text is valid until the next step.
struct StoredCell {
    enum class Kind { Null, Number, Text, Blob };
    Kind kind = Kind::Null;
    std::string_view text;
    double number = 0;
};

class RowStream {
public:
    // Runs the statement up to its first row; fails as Recordset::Open does.
    RowStream(Database& db, std::string_view jetSelect);
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    // Past the last row (at once when there is none).
    bool IsEOF() const { return m_eof; }
    // Steps to the next row; at EOF throws 3021.
    void MoveNext();

    int GetFieldCount() const { return static_cast<int>(m_mayHoldDates.size()); }
    // The value in the current row as a recordset gives it; not at EOF.
    FieldValue GetValue(int index) const;
    // The cell with one look at the engine, for a reader of many rows: the
    // connection runs in the engine's multi-thread mode (no mutex of its
    // own), where a column's value object may be read as column_text reads
    // it. Inline, as a load reads tens of thousands.
    StoredCell Stored(int index) const
    {
        sqlite3_value* value = sqlite3_column_value(m_statement->Get(), index);
        switch (const int type = sqlite3_value_type(value)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return {StoredCell::Kind::Number, {}, static_cast<double>(sqlite3_value_int64(value))};
        case SQLITE_FLOAT:
            return {StoredCell::Kind::Number, {}, sqlite3_value_double(value)};
        default: {
            // A blob reads as its bytes, as column_text gives them.
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            const auto n = static_cast<std::size_t>(sqlite3_value_bytes(value));
            return {type == SQLITE_TEXT ? StoredCell::Kind::Text : StoredCell::Kind::Blob,
                    text ? std::string_view(text, n) : std::string_view(), 0};
        }
        }
    }
    // The column's declared type lets it hold date-times (stored as text).
    bool IsDateColumn(int index) const { return m_mayHoldDates[static_cast<std::size_t>(index)]; }

private:
    std::string m_path, m_jetStatement;
    std::unique_ptr<Statement> m_statement;
    std::vector<bool> m_mayHoldDates;
    bool m_eof = false;
};

} // namespace platform::db
