#pragma once
// The rows of a Jet SELECT stepped one at a time straight from the engine,
// for a reader that copies each row into records of its own: nothing is
// packed or decoded on the way. The engine holds a read lock on the file
// while the stream is open, which keeps the other stations from writing:
// read the rows in one go, then let the stream go.
#include "platform/db/EngineSupport.h"
#include "platform/db/FieldValue.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

class Database;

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
    // A text stored in a column that holds no dates, as the engine keeps it
    // (UTF-8), or an empty one for a Null; nothing for any other value.
    // Valid until the next step.
    std::optional<std::string_view> StoredText(int index) const;
    // A number as stored; nothing for any other value.
    std::optional<double> StoredNumber(int index) const;
    // A date-time stored as the engine's canonical text in a column that may
    // hold dates, or the zero date for a Null; nothing for any other value.
    std::optional<DateTime> StoredDate(int index) const;

private:
    std::string m_path, m_jetStatement;
    std::unique_ptr<Statement> m_statement;
    std::vector<bool> m_mayHoldDates;
    bool m_eof = false;
};

} // namespace platform::db
