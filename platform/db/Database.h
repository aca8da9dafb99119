#pragma once
// A database file, opened the way several stations share Part files in one
// folder: not exclusive, read-write, rollback journal (never WAL, which fails
// across network file systems), a busy timeout while another station writes,
// foreign keys off. Statements are Jet SQL; each passes through the Jet
// translator before the engine sees it. Every failure throws DbException.
#include "platform/db/BoundStatement.h"
#include "platform/db/DateTime.h"
#include "platform/db/DbError.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/TableDef.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace platform::db {

class Recordset;

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file. A missing file throws 3024, a file that is not a
    // database 3343 (3049 when damaged), a file another station holds locked
    // past the busy timeout 3218. Opening an open database closes it first.
    // A file that may not be written, or whose name leaves no room for its
    // journal's (JournalNameFits), is opened read-only.
    void Open(const std::string& path);
    // Makes a new, empty database file; an existing file throws 3204.
    void Create(const std::string& path);
    // Closes the file; rolls back an unfinished transaction. Never throws.
    void Close() noexcept;
    bool IsOpen() const { return m_db != nullptr; }
    const std::string& Path() const { return m_path; }

    // Milliseconds a statement waits for another station's lock (default 10000).
    void SetBusyTimeout(int ms);
    // The wait of every database opened from now on (tests shorten it).
    static void SetDefaultBusyTimeout(int ms);
    // The order in which quoted date texts put into Date/Time columns are read
    // and dates read as text are written (default month/day/year).
    void SetDateOrder(DateOrder order) { m_dateOrder = order; }
    DateOrder GetDateOrder() const { return m_dateOrder; }

    // Runs one Jet statement with failure on error: it takes effect whole or
    // not at all. A second statement after ";" is refused (3142). Returns the
    // number of rows changed.
    int Execute(std::string_view jetSql);
    // Translates and prepares a statement whose values are bound per run in
    // place of its "?" marks (Execute refuses such a statement: 3061).
    BoundStatement Prepare(std::string_view jetSql);

    // Transactions for writes that must happen all or nothing; they nest.
    // BeginTrans waits (busy timeout) for the write lock of the file.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int TransactionDepth() const { return m_transDepth; }

    // Marks this connection's transaction as held while the user decides
    // about it, or no longer (UserHold): the program's other connections to
    // the file on this thread, which could only wait for the lock in vain,
    // are refused at once (3260 or 3218, saying this station holds it).
    void HoldForUser(bool held) noexcept;
    // Another connection of this thread holds the file for the user's answer.
    bool HeldForUserElsewhere() const;

    // While a statement runs, `cancel` is asked now and then (every few
    // thousand steps of the engine); true stops the statement, which then
    // throws 3059 and changes nothing. An empty function asks nothing.
    void SetProgressHandler(std::function<bool()> cancel);

    // Changes whenever another connection (another station, another window
    // on the same file) commits a write to the file; the writes of this one
    // leave it as it is.
    std::int64_t DataVersion();
    // Rows inserted, updated or deleted through this connection since it
    // opened, rolled back or not.
    std::int64_t RowsChanged() const;
    // The row number of the last row this connection inserted; 0 for none.
    std::int64_t LastInsertedRow() const;

    // Table definitions. Names are matched case-blind.
    // The user tables, internal tables of the engine left out, sorted case-blind.
    std::vector<std::string> TableNames();
    bool HasTable(std::string_view name);
    // The columns of a table in their order; a missing table throws 3078.
    std::vector<ColumnDef> Columns(std::string_view table);
    // Appends a column; an existing name throws 3191. A required column needs
    // a default value; a counter cannot be added.
    void AddColumn(std::string_view table, const ColumnDef& column);
    // Keeps rows, keys and column definitions; an existing new name throws 3010.
    void RenameTable(std::string_view from, std::string_view to);
    void DropTable(std::string_view table);

    // The engine's handle, for the recordsets of this database.
    sqlite3* Handle() const { return m_db; }
    // Translates a Jet statement into the engine's SQL with this file's tables.
    JetTranslation Translate(std::string_view jetSql);

private:
    class Schema;
    friend class Recordset;

    void OpenFile(const std::string& path, int flags);
    void Configure();
    void RunRaw(const char* sql);
    void CheckOpen() const;
    // A statement that writes, translated; a SELECT throws 3065.
    JetTranslation TranslateWrite(std::string_view jetSql);
    // The stored name of a table given case-blind; a missing table throws 3078.
    std::string ExistingTableName(std::string_view table);

    sqlite3* m_db = nullptr;
    std::string m_path;
    DateOrder m_dateOrder = DateOrder::MonthDayYear;
    int m_busyTimeoutMs;
    int m_transDepth = 0;
    std::unique_ptr<Schema> m_schema;
    std::function<bool()> m_cancel;
};

// Rolls back unless committed: for a block of writes that must happen together.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) { m_db.BeginTrans(); }
    ~Transaction() {
        if (!m_done) {
            try { m_db.Rollback(); } catch (...) {}
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() { m_db.CommitTrans(); m_done = true; }

private:
    Database& m_db;
    bool m_done = false;
};

// Holds a database's transaction for the user's answer while it lives.
class UserHold {
public:
    explicit UserHold(Database& db) : m_db(db) { m_db.HoldForUser(true); }
    ~UserHold() { m_db.HoldForUser(false); }
    UserHold(const UserHold&) = delete;
    UserHold& operator=(const UserHold&) = delete;

private:
    Database& m_db;
};

} // namespace platform::db
