#pragma once
// A write statement translated and prepared once, then run again and again
// with its values bound in place of its "?" marks: for many rows of one
// table, where each value goes in as it is, never spliced into the text, so
// no apostrophe, "|" or ";" of a value can change the statement. A value
// meets its column as a literal would: a text put into a Date/Time column is
// read as a date in the database's date order, a text put into a number
// column as a number; one that cannot be throws 3464. It serves the
// database that prepared it while that stays open, and must not outlive it.
#include "platform/db/FieldValue.h"
#include "platform/db/JetTranslator.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace platform::db {

class Database;
class Statement;

class BoundStatement {
public:
    ~BoundStatement();
    BoundStatement(BoundStatement&&) noexcept;
    BoundStatement& operator=(BoundStatement&&) noexcept;

    // Number of "?" marks.
    int ParameterCount() const { return static_cast<int>(m_types.size()); }
    // The value of mark `index` (from 0) for the next Execute; a Null value
    // stores Null.
    void Bind(int index, const FieldValue& value);
    // Runs the statement with the values bound, all or nothing, and clears
    // them; returns the number of rows changed. Throws DbException.
    int Execute();
    // The statement as the program wrote it.
    const std::string& Text() const { return m_jetSql; }

private:
    friend class Database;
    BoundStatement(Database& db, std::string jetSql, JetTranslation translation);

    Database* m_db;
    std::string m_jetSql;
    sqlite3* m_handle; // the connection it was prepared on
    std::vector<JetParameterType> m_types;
    std::unique_ptr<Statement> m_statement;
};

} // namespace platform::db
