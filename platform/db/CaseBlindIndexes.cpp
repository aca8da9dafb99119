#include "platform/db/CaseBlindIndexes.h"

#include "platform/db/ColumnSql.h"
#include "platform/db/EngineSupport.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace platform::db {
namespace {

struct KeyColumn {
    std::string name;
    std::string collation;
    bool descending = false;
};

struct Index {
    std::string name;
    std::string table;
    std::vector<KeyColumn> keys;
    bool expression = false;
    bool unique = false;
};

std::string Text(sqlite3_stmt* stmt, int column) { return std::string(EngineTextOf(stmt, column)); }

// Runs `sql`; true when it gave at least one row (false on any failure).
bool AnyRow(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    const bool row = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return row;
}

bool IsNoCase(const KeyColumn& key) { return sqlite3_stricmp(key.collation.c_str(), "NOCASE") == 0; }

// The indexes on columns with at least one key column of the NOCASE collation.
std::vector<Index> CaseBlindIndexes(sqlite3* db)
{
    const char* sql = "SELECT m.name, m.tbl_name, x.name, x.coll, x.desc, l.\"unique\" FROM sqlite_master AS m "
                      "JOIN pragma_index_list(m.tbl_name) AS l ON l.name = m.name, pragma_index_xinfo(m.name) AS x "
                      "WHERE m.type = 'index' AND x.key = 1 ORDER BY m.name, x.seqno";
    std::vector<Index> all;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string name = Text(stmt, 0);
            if (all.empty() || all.back().name != name)
                all.push_back({name, Text(stmt, 1), {}, false, sqlite3_column_int(stmt, 5) != 0});
            all.back().expression |= sqlite3_column_type(stmt, 2) == SQLITE_NULL;
            all.back().keys.push_back({Text(stmt, 2), Text(stmt, 3), sqlite3_column_int(stmt, 4) != 0});
        }
    }
    sqlite3_finalize(stmt);
    std::vector<Index> caseBlind;
    for (const Index& index : all) {
        bool nocase = false;
        for (const KeyColumn& key : index.keys)
            nocase |= IsNoCase(key);
        if (nocase && !index.expression)
            caseBlind.push_back(index);
    }
    return caseBlind;
}

// A query giving a row when some entry of the index, read in its stored
// order, sorts before the entry stored ahead of it.
std::string MisorderQuery(const Index& index)
{
    std::string columns, order, misordered;
    std::string equalSoFar;
    for (std::size_t i = 0; i < index.keys.size(); ++i) {
        const KeyColumn& key = index.keys[i];
        const std::string c = "c" + std::to_string(i), p = "p" + std::to_string(i);
        const std::string name = QuoteIdentifier(key.name), collate = " COLLATE " + QuoteIdentifier(key.collation);
        const std::string sort = name + collate + (key.descending ? " DESC" : "");
        columns += name + " AS " + c + ", lag(" + name + ") OVER w AS " + p + ", ";
        order += (i ? ", " : "") + sort;
        misordered += std::string(i ? " OR " : "") + "(" + equalSoFar + p + (key.descending ? " < " : " > ") + c +
                      collate + ")";
        equalSoFar += p + " = " + c + collate + " AND ";
    }
    columns.resize(columns.size() - 2);
    return "SELECT 1 FROM (SELECT " + columns + " FROM " + QuoteIdentifier(index.table) + " INDEXED BY " +
           QuoteIdentifier(index.name) + " WINDOW w AS (ORDER BY " + order + ")) WHERE " + misordered + " LIMIT 1";
}

// "k1 = NEW.k1 COLLATE CASEBLIND AND k2 = NEW.k2 ...": another row under
// the key of `row` (NEW or OLD), its case-blind columns compared by the folding.
std::string SameKey(const Index& index, const std::string& row = "NEW")
{
    std::string same;
    for (const KeyColumn& key : index.keys) {
        const std::string name = QuoteIdentifier(key.name);
        same += (same.empty() ? "" : " AND ") + name + " = " + row + "." + name +
                (IsNoCase(key) ? " COLLATE CASEBLIND" : "");
    }
    return same;
}

void Run(sqlite3* db, const std::string& sql) { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

// The key of the row `row` (NEW or OLD) as one exact text.
std::string ExactKey(const Index& index, const std::string& row)
{
    std::string key;
    for (const KeyColumn& column : index.keys)
        key += (key.empty() ? "" : " || ',' || ") + std::string("quote(") + row + "." + QuoteIdentifier(column.name) + ")";
    return key;
}

// Triggers of the connection alone refuse a row, inserted or given a new
// key, whose key another row holds under the folding. A key this connection
// took out of the table while another row held it under the folding (one of
// two keys an earlier tool left joined) may come back as it was: rewriting
// it makes no new pair. A key taken out while it had no twin never comes
// back beside one made since.
void GuardKey(sqlite3* db, const Index& index)
{
    const std::string table = "main." + QuoteIdentifier(index.table);
    const std::string released = "temp.caseblind_released";
    const std::string indexName = QuoteLiteral(index.name);
    const std::string ofIndex = "(SELECT 1 FROM " + released + " WHERE idx = " + indexName + " AND key = ";
    // A trigger's statements name their table without its schema.
    const std::string release = " WHEN EXISTS (SELECT 1 FROM " + table + " WHERE rowid <> OLD.rowid AND " +
                                SameKey(index, "OLD") + ") BEGIN INSERT INTO caseblind_released VALUES (" +
                                indexName + ", " + ExactKey(index, "OLD") + "); END";
    const std::string refuse = " AND NOT EXISTS " + ofIndex + ExactKey(index, "NEW") + ") BEGIN SELECT RAISE(ABORT, '" +
                               kCaseBlindKeyTaken + "'); END";
    std::string columns;
    for (const KeyColumn& key : index.keys)
        columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(key.name);
    const auto trigger = [&](const char* what) {
        return "CREATE TEMP TRIGGER IF NOT EXISTS " + QuoteIdentifier(std::string("caseblind ") + what + " " + index.name);
    };
    Run(db, "CREATE TEMP TABLE IF NOT EXISTS " + released + " (idx TEXT, key TEXT)");
    Run(db, trigger("insert") + " BEFORE INSERT ON " + table + " WHEN EXISTS (SELECT 1 FROM " + table + " WHERE " +
                SameKey(index) + ")" + refuse);
    Run(db, trigger("update") + " BEFORE UPDATE OF " + columns + " ON " + table + " WHEN " + ExactKey(index, "NEW") +
                " IS NOT " + ExactKey(index, "OLD") + " AND EXISTS (SELECT 1 FROM " + table +
                " WHERE rowid <> OLD.rowid AND " + SameKey(index) + ")" + refuse);
    Run(db, trigger("delete") + " AFTER DELETE ON " + table + release);
    Run(db, trigger("rekey") + " AFTER UPDATE OF " + columns + " ON " + table + release);
}

} // namespace

void PrepareCaseBlindKeys(sqlite3* db)
{
    for (const Index& index : CaseBlindIndexes(db)) {
        if (AnyRow(db, MisorderQuery(index)))
            Run(db, "REINDEX main." + QuoteIdentifier(index.name));
        if (index.unique)
            GuardKey(db, index);
    }
}

} // namespace platform::db
