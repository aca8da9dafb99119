#include "platform/db/Database.h"

#include "platform/db/CaseBlindIndexes.h"
#include "platform/db/ColumnSql.h"
#include "platform/db/EngineSupport.h"
#include "platform/db/GuardedVfs.h"
#include "platform/db/HeldFiles.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/JournalName.h"
#include "platform/db/TextFold.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>

namespace platform::db {

// The tables of the file as the translator and the table-definition calls see
// them, read from the engine's catalogue and kept until another station or
// this one changes the schema.
class Database::Schema : public JetSchema {
public:
    explicit Schema(Database& db) : m_db(db) {}

    // Drops what was read when the file's schema changed since. `writing`:
    // the caller is about to write, so a lock is reported as a write's.
    void Refresh(bool writing = false)
    {
        Statement version(m_db.m_db, "PRAGMA schema_version", writing ? EngineAction::Write : EngineAction::Read,
                          m_db.m_path, "");
        version.Step();
        int v = sqlite3_column_int(version.Get(), 0);
        if (v != m_version) {
            m_version = v;
            m_names.clear();
            m_tables.clear();
            m_listed = false;
        }
    }

    const std::vector<std::string>& Names()
    {
        if (!m_listed) {
            Statement list(m_db.m_db,
                           "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                           "ESCAPE '\\'",
                           EngineAction::Read, m_db.m_path, "");
            m_names.clear();
            m_autoIncrement.clear();
            while (list.Step()) {
                std::string name = reinterpret_cast<const char*>(sqlite3_column_text(list.Get(), 0));
                const unsigned char* sql = sqlite3_column_text(list.Get(), 1);
                std::string upper = ToUpperText(sql ? reinterpret_cast<const char*>(sql) : "");
                if (upper.find("AUTOINCREMENT") != std::string::npos) m_autoIncrement.push_back(name);
                m_names.push_back(std::move(name));
            }
            std::sort(m_names.begin(), m_names.end(),
                      [](const std::string& a, const std::string& b) { return CompareCaseBlind(a, b) < 0; });
            m_listed = true;
        }
        return m_names;
    }

    const JetTable* FindTable(std::string_view name) override
    {
        const std::vector<std::string>& names = Names();
        auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return n == name; });
        if (it == names.end())
            it = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return EqualCaseBlind(n, name); });
        if (it == names.end()) return nullptr;
        auto cached = m_tables.find(*it);
        if (cached != m_tables.end()) return &cached->second;
        return &(m_tables[*it] = ReadTable(*it));
    }

private:
    JetTable ReadTable(const std::string& name)
    {
        JetTable table;
        table.name = name;
        bool autoIncrement = std::find(m_autoIncrement.begin(), m_autoIncrement.end(), name) != m_autoIncrement.end();
        Statement info(m_db.m_db, "PRAGMA table_info(" + QuoteIdentifier(name) + ")", EngineAction::Read,
                       m_db.m_path, "");
        while (info.Step()) {
            auto text = [&](int i) {
                const unsigned char* t = sqlite3_column_text(info.Get(), i);
                return std::string(t ? reinterpret_cast<const char*>(t) : "");
            };
            bool key = sqlite3_column_int(info.Get(), 5) != 0;
            table.columns.push_back(ColumnFromSchema(text(1), text(2), sqlite3_column_int(info.Get(), 3) != 0,
                                                     text(4), autoIncrement && key));
        }
        Statement indexes(m_db.m_db, "PRAGMA index_list(" + QuoteIdentifier(name) + ")", EngineAction::Read,
                          m_db.m_path, "");
        while (indexes.Step())
            table.indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(indexes.Get(), 1)));
        return table;
    }

    Database& m_db;
    int m_version = -1;
    bool m_listed = false;
    std::vector<std::string> m_names;
    std::vector<std::string> m_autoIncrement;
    std::map<std::string, JetTable> m_tables;
};

namespace {

constexpr int kApplicationId = 0x51524E31;  // "QRN1": a database file made by this program
int g_defaultBusyTimeoutMs = 10000;

// What stands at a name when it is no regular file, as a box tells it;
// empty for a regular file.
std::string OddKind(const struct stat& st)
{
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISLNK(st.st_mode)) return "a link to another file";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    return "no regular file";
}

// The same for a journal's name: empty also when nothing stands there.
std::string OddKindAt(const std::string& name)
{
    struct stat st{};
    return ::lstat(name.c_str(), &st) == 0 ? OddKind(st) : std::string();
}

// What stands at the file's own name: a link there is not followed.
bool FileExists(const std::string& path, bool& isEmpty, bool& isReadOnly, std::string& oddKind)
{
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return false;
    oddKind = OddKind(st);
    isEmpty = st.st_size == 0;
    // Marked read-only for its owner: never written, whoever runs the program.
    isReadOnly = (st.st_mode & S_IWUSR) == 0;
    return true;
}

} // namespace

Database::Database() : m_busyTimeoutMs(g_defaultBusyTimeoutMs) {}

void Database::SetDefaultBusyTimeout(int ms) { g_defaultBusyTimeoutMs = ms; }

Database::~Database() { Close(); }

void Database::Open(const std::string& path)
{
    Close();
    bool empty = false, readOnly = false;
    std::string oddKind;
    if (path.empty() || !FileExists(path, empty, readOnly, oddKind))
        throw DbException(JetError::kFileNotFound, "Could not find file '" + path + "'.");
    // A link, a FIFO or a device where a database should stand was put there
    // by someone else: never followed nor waited on.
    if (!oddKind.empty())
        throw DbException(JetError::kCannotOpenFile,
                          "The database engine cannot open the file '" + path + "': it is " + oddKind + ".");
    // The same where its journal would stand: the engine refuses it too, but
    // would tell only that the file cannot be opened.
    for (const char* ending : {"-journal", "-wal"}) {
        const std::string companion = path + ending;
        if (const std::string kind = OddKindAt(companion); !kind.empty())
            throw DbException(JetError::kCannotOpenFile, "The database engine cannot open the file '" + path
                                                             + "': its journal '" + companion + "' is " + kind + ".");
    }
    // The journal may be all that makes the file whole again: the words
    // keep anyone from deleting it to get the file open.
    if (const std::string journal = path + "-journal"; !JournalOfAWriter(journal)) {
        const std::string owner = JournalOwner(journal);
        throw DbException(JetError::kCannotOpenFile,
                          "The database engine cannot open the file '" + path + "': its journal '" + journal
                              + "' was left by the user " + owner + ", who may not change it. Do not delete the "
                              "journal: if " + owner + " changed the file, it is whole only with it. Ask the "
                              "administrator to let " + owner + " change the file, then open it again.");
    }
    // The engine takes an empty file for an empty database; it is none.
    if (empty) throw DbException(JetError::kUnrecognizedFormat, "Unrecognized database format '" + path + "'.");
    // A file without room beside it for its journal could take no change.
    OpenFile(path, readOnly || !JournalNameFits(path) ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
}

void Database::Create(const std::string& path)
{
    Close();
    bool empty = false, readOnly = false;
    std::string oddKind;
    if (FileExists(path, empty, readOnly, oddKind))
        throw DbException(JetError::kDatabaseExists, "Database '" + path + "' already exists.");
    OpenFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        RunRaw(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
    } catch (...) {
        Close();
        throw;
    }
}

void Database::OpenFile(const std::string& path, int flags)
{
    sqlite3* db = nullptr;
    // A connection serves one thread: the engine need not lock it on every
    // call (a load reads tens of thousands of values).
    int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, GuardedVfsName());
    if (rc != SQLITE_OK) {
        int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        ThrowEngineError(nullptr, code, EngineAction::Open, path, "");
    }
    m_db = db;
    m_path = path;
    heldfiles::Opened(m_db, m_path, m_busyTimeoutMs);
    try {
        Configure();
    } catch (...) {
        Close();
        throw;
    }
}

void Database::Configure()
{
    sqlite3_extended_result_codes(m_db, 1);
    // A double-quoted name is never taken for a text: a misspelt column is an error.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    RegisterJetFunctions(m_db, &m_dateOrder);
    m_schema = std::make_unique<Schema>(*this);
    // Reading the catalogue tells a database from another file and waits out a lock.
    // A load reads each page of a characteristic about once: a cache of 512
    // KiB in place of 2 MiB keeps a station with several files open small,
    // and the system's file cache serves the rest.
    for (const char* sql : {"SELECT count(*) FROM sqlite_master", "PRAGMA journal_mode = DELETE",
                            "PRAGMA foreign_keys = OFF", "PRAGMA cache_size = -512"}) {
        Statement s(m_db, sql, EngineAction::Open, m_path, "");
        while (s.Step()) {
        }
    }
    // The rebuild of an index waits for no other station: a file held at
    // this moment opens as it is and is mended at a later open.
    if (!sqlite3_db_readonly(m_db, "main")) {
        heldfiles::SetBusyTimeout(m_db, 0);
        PrepareCaseBlindKeys(m_db);
        heldfiles::SetBusyTimeout(m_db, m_busyTimeoutMs);
    }
}

void Database::Close() noexcept
{
    if (!m_db) return;
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    heldfiles::Closed(m_db);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
    m_transDepth = 0;
    m_schema.reset();
    m_cancel = nullptr;
}

void Database::SetBusyTimeout(int ms)
{
    m_busyTimeoutMs = ms;
    if (m_db) heldfiles::SetBusyTimeout(m_db, ms);
}

void Database::HoldForUser(bool held) noexcept
{
    if (m_db) heldfiles::Hold(m_db, held);
}

bool Database::HeldForUserElsewhere() const
{
    return m_db && heldfiles::HeldElsewhere(m_db);
}

void Database::CheckOpen() const
{
    if (!m_db) throw DbException(JetError::kNotOpen, "Object invalid or no longer set: the database is not open.");
}

void Database::RunRaw(const char* sql)
{
    Statement s(m_db, sql, EngineAction::Write, m_path, sql);
    while (s.Step()) {
    }
}

std::int64_t Database::DataVersion()
{
    CheckOpen();
    Statement s(m_db, "PRAGMA data_version", EngineAction::Read, m_path, "PRAGMA data_version");
    return s.Step() ? sqlite3_column_int64(s.Get(), 0) : 0;
}

void Database::SetProgressHandler(std::function<bool()> cancel)
{
    m_cancel = std::move(cancel);
    if (!m_db) return;
    constexpr int kSteps = 4000;
    sqlite3_progress_handler(
        m_db, m_cancel ? kSteps : 0,
        m_cancel ? +[](void* self) { return static_cast<Database*>(self)->m_cancel() ? 1 : 0; } : nullptr, this);
}

std::int64_t Database::RowsChanged() const
{
    return m_db ? sqlite3_total_changes64(m_db) : 0;
}

std::int64_t Database::LastInsertedRow() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

JetTranslation Database::Translate(std::string_view jetSql)
{
    CheckOpen();
    m_schema->Refresh();
    return TranslateJet(jetSql, *m_schema, m_dateOrder);
}

JetTranslation Database::TranslateWrite(std::string_view jetSql)
{
    CheckOpen();
    m_schema->Refresh(true);
    JetTranslation t = TranslateJet(jetSql, *m_schema, m_dateOrder);
    if (t.kind == JetStatementKind::Select)
        throw DbException(JetError::kCannotExecuteSelect, "Cannot execute a select query: '" + std::string(jetSql) + "'.");
    return t;
}

int Database::Execute(std::string_view jetSql)
{
    JetTranslation t = TranslateWrite(jetSql);
    if (!t.parameters.empty())
        throw DbException(JetError::kTooFewParameters, "Too few parameters. Expected " +
                                                           std::to_string(t.parameters.size()) + ": '" +
                                                           std::string(jetSql) + "'.");
    // All or nothing: the statement runs in a transaction of its own, or in a
    // savepoint inside the caller's transaction.
    BeginTrans();
    try {
        Statement s(m_db, t.sql, EngineAction::Write, m_path, jetSql);
        while (s.Step()) {
        }
        int changed = sqlite3_changes(m_db);
        CommitTrans();
        return changed;
    } catch (...) {
        try {
            Rollback();
        } catch (...) {
        }
        throw;
    }
}

BoundStatement Database::Prepare(std::string_view jetSql)
{
    return BoundStatement(*this, std::string(jetSql), TranslateWrite(jetSql));
}

void Database::BeginTrans()
{
    CheckOpen();
    if (m_transDepth == 0 && !sqlite3_get_autocommit(m_db)) RunRaw("ROLLBACK");  // the engine's own, left over
    // IMMEDIATE takes the write lock at once, waiting for it within the busy
    // timeout; a deferred start could fail at its first write without waiting.
    RunRaw(m_transDepth == 0 ? "BEGIN IMMEDIATE" : ("SAVEPOINT quorin_" + std::to_string(m_transDepth)).c_str());
    ++m_transDepth;
}

void Database::CommitTrans()
{
    CheckOpen();
    if (m_transDepth == 0)
        throw DbException(JetError::kNoTransaction,
                          "You tried to commit or rollback a transaction without first beginning a transaction.");
    if (m_transDepth == 1) {
        RunRaw("COMMIT");
    } else {
        RunRaw(("RELEASE quorin_" + std::to_string(m_transDepth - 1)).c_str());
    }
    --m_transDepth;
}

void Database::Rollback()
{
    CheckOpen();
    if (m_transDepth == 0)
        throw DbException(JetError::kNoTransaction,
                          "You tried to commit or rollback a transaction without first beginning a transaction.");
    --m_transDepth;
    if (sqlite3_get_autocommit(m_db)) {
        m_transDepth = 0;  // the engine already rolled the whole transaction back
        return;
    }
    if (m_transDepth == 0) {
        RunRaw("ROLLBACK");
    } else {
        std::string name = "quorin_" + std::to_string(m_transDepth);
        RunRaw(("ROLLBACK TO " + name).c_str());
        RunRaw(("RELEASE " + name).c_str());
    }
}

std::vector<std::string> Database::TableNames()
{
    CheckOpen();
    m_schema->Refresh();
    return m_schema->Names();
}

bool Database::HasTable(std::string_view name)
{
    CheckOpen();
    m_schema->Refresh();
    return m_schema->FindTable(name) != nullptr;
}

namespace {

const JetTable& Existing(JetSchema& schema, std::string_view name)
{
    const JetTable* table = schema.FindTable(name);
    if (!table)
        throw DbException(JetError::kTableNotFound, "The database engine cannot find the input table or query '" +
                                                        std::string(name) +
                                                        "'. Make sure it exists and that its name is spelled correctly.");
    return *table;
}

} // namespace

std::string Database::ExistingTableName(std::string_view table)
{
    CheckOpen();
    m_schema->Refresh();
    return Existing(*m_schema, table).name;
}

std::vector<ColumnDef> Database::Columns(std::string_view table)
{
    CheckOpen();
    m_schema->Refresh();
    return Existing(*m_schema, table).columns;
}

void Database::AddColumn(std::string_view tableName, const ColumnDef& column)
{
    CheckOpen();
    m_schema->Refresh();
    const JetTable& table = Existing(*m_schema, tableName);
    for (const ColumnDef& c : table.columns)
        if (EqualCaseBlind(c.name, column.name))
            throw DbException(JetError::kFieldExists,
                              "Field '" + column.name + "' already exists in table '" + table.name + "'.");
    if (column.type == JetType::Counter || (column.type == JetType::Text && (column.size < 1 || column.size > 255)) ||
        column.name.empty())
        throw DbException(JetError::kInvalidOperation, "Invalid field definition '" + column.name + "'.");
    if (column.required && !column.defaultValue)
        throw DbException(JetError::kRequired, "The new field '" + column.name +
                                                   "' is required and needs a default value for the rows it gets.");
    std::string sql = "ALTER TABLE " + QuoteIdentifier(table.name) + " ADD COLUMN " + ColumnSql(column);
    Transaction t(*this);
    RunRaw(sql.c_str());
    t.Commit();
}

void Database::RenameTable(std::string_view from, std::string_view to)
{
    CheckOpen();
    m_schema->Refresh();
    std::string old = Existing(*m_schema, from).name;
    if (to.empty()) throw DbException(JetError::kInvalidOperation, "A table needs a name.");
    const JetTable* clash = m_schema->FindTable(to);
    if (clash && clash->name != old)
        throw DbException(JetError::kTableExists, "Table '" + std::string(to) + "' already exists.");
    Transaction t(*this);
    if (clash) {
        // The engine refuses a new name that differs in case only: pass through another.
        std::string step = old + " (renaming)";
        RunRaw(("ALTER TABLE " + QuoteIdentifier(old) + " RENAME TO " + QuoteIdentifier(step)).c_str());
        old = step;
    }
    RunRaw(("ALTER TABLE " + QuoteIdentifier(old) + " RENAME TO " + QuoteIdentifier(to)).c_str());
    t.Commit();
}

void Database::DropTable(std::string_view table)
{
    CheckOpen();
    m_schema->Refresh();
    std::string name = Existing(*m_schema, table).name;
    Transaction t(*this);
    RunRaw(("DROP TABLE " + QuoteIdentifier(name)).c_str());
    t.Commit();
}

} // namespace platform::db
