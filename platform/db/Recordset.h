#pragma once
// The rows of a SELECT (a "dynaset") or of a whole table (a "table-type"
// recordset), read at Open into memory so that the file is not held locked
// while the caller walks them. After Open the current row is the first one,
// or BOF and EOF are both true when there is none.
#include "platform/db/FieldValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

class Database;

class Recordset {
public:
    explicit Recordset(Database& db);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Opens on a Jet SELECT statement. A statement that returns no rows
    // (an INSERT ...) throws 3219; opening an open recordset closes it first.
    void Open(std::string_view jetSelect);
    // Opens on all rows of a table, given with or without brackets; a missing
    // table throws 3078.
    void OpenTable(std::string_view table);
    void Close() noexcept;
    bool IsOpen() const { return m_open; }

    bool IsBOF() const;
    bool IsEOF() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // The number of rows (exact at once, and after MoveLast as DAO has it).
    int GetRecordCount() const;

    int GetFieldCount() const;
    const std::string& GetFieldName(int index) const;
    // Index of a field name (case-blind); an unknown name throws 3265.
    int FieldIndex(std::string_view name) const;
    // The value in the current row; at BOF or EOF throws 3021, a bad index 3265.
    // Date/Time columns give date-time values.
    const FieldValue& GetValue(int index) const;
    const FieldValue& GetValue(std::string_view name) const;

    // Shortcuts of GetValue(...).As...(); texts of dates follow the database's date order.
    std::string GetText(int index) const;
    std::string GetText(std::string_view name) const;
    double GetDouble(int index) const { return GetValue(index).AsDouble(); }
    double GetDouble(std::string_view name) const { return GetValue(name).AsDouble(); }
    std::int16_t GetShort(int index) const { return GetValue(index).AsShort(); }
    std::int16_t GetShort(std::string_view name) const { return GetValue(name).AsShort(); }
    std::int32_t GetLong(int index) const { return GetValue(index).AsLong(); }
    std::int32_t GetLong(std::string_view name) const { return GetValue(name).AsLong(); }
    bool GetBool(int index) const { return GetValue(index).AsBool(); }
    bool GetBool(std::string_view name) const { return GetValue(name).AsBool(); }
    DateTime GetDateTime(int index) const;
    DateTime GetDateTime(std::string_view name) const;
    bool IsNull(int index) const { return GetValue(index).IsNull(); }
    bool IsNull(std::string_view name) const { return GetValue(name).IsNull(); }

private:
    void Load(const std::string& sql, std::string_view jetStatement);
    void CheckOpen() const;
    void DecodeRow() const;

    Database& m_db;
    bool m_open = false;
    std::vector<std::string> m_names;
    std::vector<bool> m_mayHoldDates;   // per field: canonical texts are date-time values
    // The rows packed one after another (a tag byte, then the value), so that
    // thousands of rows cost little more memory than their data.
    std::string m_data;
    std::vector<std::size_t> m_rowStart;
    int m_rows = 0;
    int m_current = 0;                  // -1 BOF, m_rows EOF
    mutable int m_decoded = -1;         // the row held in m_row
    mutable std::vector<FieldValue> m_row;
};

} // namespace platform::db
