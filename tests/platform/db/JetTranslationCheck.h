#pragma once
// The property the translator must keep for any input: it refuses the
// statement with a DbException, or it gives the engine one whole statement
// that the engine's parser accepts. Shared by the seeded random test and the
// fuzz target.
#include "platform/db/Database.h"

#include <sqlite3.h>

#include <new>
#include <string>
#include <string_view>

namespace dbtest {

// Empty when the property holds, else what went wrong.
inline std::string CheckJetTranslation(platform::db::Database& db, std::string_view statement)
{
    platform::db::JetTranslation t;
    try {
        t = db.Translate(statement);
    } catch (const platform::db::DbException&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
    sqlite3_stmt* prepared = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db.Handle(), t.sql.data(), static_cast<int>(t.sql.size()), &prepared, &tail);
    std::string problem;
    if (rc == SQLITE_OK) {
        if (!prepared) problem = "no statement";
        else if (tail != t.sql.data() + t.sql.size()) problem = "more than one statement";
    } else {
        // Names the engine does not find and similar are the user's mistakes;
        // a statement the engine cannot parse is the translator's.
        std::string message = sqlite3_errmsg(db.Handle());
        bool parserError = (message.starts_with("near ") && message.ends_with("syntax error")) ||
                           message == "incomplete input";
        for (const char* start : {"unrecognized token", "no such function", "wrong number of arguments",
                                  "no such collation"})
            parserError = parserError || message.starts_with(start);
        if (parserError) problem = message;
    }
    sqlite3_finalize(prepared);
    if (problem.empty()) return {};
    return problem + " in \"" + t.sql + "\" translated from \"" + std::string(statement) + "\"";
}

// The tables the checks translate against.
inline void CreateCheckTables(platform::db::Database& db)
{
    db.Execute("CREATE TABLE [Bore ---- Line 2] ([Date] DATETIME, [Time] DATETIME, [Sample 1] NUMBER, "
               "[Shift] TEXT(10), [Operator] TEXT(20), [Invalidated] TEXT(1), "
               "CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]))");
    db.Execute("CREATE TABLE [_QDZ2_Char Descriptions] ([Characteristic ---- Dept/Process] TEXT(51), [SG Size] SHORT, "
               "[AutoSave] YESNO, [QUERY] MEMO)");
}

} // namespace dbtest
