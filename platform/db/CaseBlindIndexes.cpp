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

// The indexes with at least one key column of the NOCASE collation.
std::vector<Index> CaseBlindIndexes(sqlite3* db)
{
    const char* sql = "SELECT m.name, m.tbl_name, x.name, x.coll, x.desc FROM sqlite_master AS m, "
                      "pragma_index_xinfo(m.name) AS x WHERE m.type = 'index' AND x.key = 1 "
                      "ORDER BY m.name, x.seqno";
    std::vector<Index> all;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string name = Text(stmt, 0);
            if (all.empty() || all.back().name != name)
                all.push_back({name, Text(stmt, 1), {}, false});
            all.back().expression |= sqlite3_column_type(stmt, 2) == SQLITE_NULL;
            all.back().keys.push_back({Text(stmt, 2), Text(stmt, 3), sqlite3_column_int(stmt, 4) != 0});
        }
    }
    sqlite3_finalize(stmt);
    std::vector<Index> caseBlind;
    for (const Index& index : all) {
        bool nocase = false;
        for (const KeyColumn& key : index.keys)
            nocase |= sqlite3_stricmp(key.collation.c_str(), "NOCASE") == 0;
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

} // namespace

void RebuildMisorderedCaseBlindIndexes(sqlite3* db)
{
    for (const Index& index : CaseBlindIndexes(db)) {
        if (!AnyRow(db, MisorderQuery(index)))
            continue;
        // A failed rebuild (a unique index the folding would make hold one
        // key twice, another station's lock) rolls back and leaves the file.
        sqlite3_exec(db, ("REINDEX main." + QuoteIdentifier(index.name)).c_str(), nullptr, nullptr, nullptr);
    }
}

} // namespace platform::db
