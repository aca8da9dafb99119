// Seeded random statements: pieces of the dialect thrown together, and the
// dialect's own statements with characters changed. None may crash the
// translator or reach the engine half translated.
#include "DbTestSupport.h"
#include "JetTranslationCheck.h"
#include "JetTypedExpressions.h"

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Bare quotes, brackets, comment marks and calls left open, such as "Year(", stand among the whole
// words so that joined pieces can also end inside a string, a name or a call. The parentheses are
// listed twice and so drawn twice as often as a piece listed once. Adding or removing an entry
// changes which statements the fixed seed gives.
const char* const kPieces[] = {
    "SELECT", "*", "FROM", "[Bore ---- Line 2]", "[_QDZ2_Char Descriptions]", "WHERE", "ORDER BY", "DESC", "ASC",
    "GROUP BY", "HAVING", "DISTINCTROW", "DISTINCT", "TOP 3", "AS", "[X]", "INNER JOIN", "LEFT JOIN", "ON", "UNION",
    "INSERT INTO", "VALUES", "UPDATE", "UPDATE DISTINCTROW[Bore ---- Line 2]", "SET", "DELETE * FROM", "Delete * from",
    "CREATE TABLE", "[New ---- T\u00B7ble]", "DROP TABLE", "ALTER TABLE", "ADD COLUMN", "DROP COLUMN", "TEXT(10)",
    "text(5)", "DATETIME", "NUMBER", "MEMO", "YESNO", "SHORT", "COUNTER", "CONSTRAINT", "PRIMARY KEY", "NOT NULL",
    "UNIQUE", "DEFAULT", "[Date]", "[Time]", "[Sample 1]", "[Shift]", "[SHIFT]", "[Operator]", "Date", "Month(Date)",
    "Year(", "Month(", "Day(", "Hour(", "IsNull(", "IsNULL([SHIFT])", "Count('Date')", "Count(*)", "IIf(", "Mid(",
    "Left(", "Right(", "Val(", "Len(", "UCase(", "LCase(", "Trim(", "Abs(", "Int(", "Now()", "Date()", "Sum(",
    "Max(", "Weekday(", "(", ")", "(", ")", ",", ";", ".", "!", "=", "<>", "<", ">", "<=", ">=", "+", "-", "*", "/",
    "\\", "^", "&", "Mod", "LIKE", "NOT", "AND", "OR", "IS", "NULL", "Null", "BETWEEN", "IN", "EXISTS", "TRUE",
    "FALSE", "'A'", "'Ab*'", "'it''s'", "\"NULL\"", "\"x\"\"y\"", "'25/10/2004'", "'14:03:00'", "#3/9/4#",
    "#03/10/04#", "#14:03:00#", "#10/25/2004 2:03 PM#", "#13/45/2004#", "##", "1.502", "7", ".5", "1E3", "0",
    "--", "/*", "*/", "`", "\"", "'", "[", "]", "#", "?", "@x", ":y", "$1", "\t", "\n",
};

const char* const kStatements[] = {
    "SELECT * FROM [Bore ---- Line 2] WHERE [Shift] <> 'A' OR (IsNULL([SHIFT])) ORDER BY [Date] DESC,[Time] DESC",
    "SELECT Count('Date') AS [TotRecsTempFieldName] FROM [Bore ---- Line 2] ;",
    "DELETE * FROM [Bore ---- Line 2] WHERE (Month(Date) = 7) AND (Year(Date) = 2004)",
    "UPDATE DISTINCTROW[Bore ---- Line 2] SET [Date]='10/25/2004', [Time]='14:03:00', [Sample 1]=1.502 WHERE "
    "(([Date] LIKE #10/25/2004#) AND ([Time] LIKE #14:03:00#))",
    "INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Operator]) VALUES ('10/25/2004', '14:03:00', 1.502, 'Ann')",
    "CREATE TABLE [P] ([Date] DATETIME, [S] TEXT(10), CONSTRAINT myConstraint PRIMARY KEY ([Date]));",
    "SELECT IIf([Sample 1] > 1, Mid([Operator], 2, 1), UCase([Shift]) & 'x') FROM [Bore ---- Line 2] AS b "
    "INNER JOIN [_QDZ2_Char Descriptions] AS c ON b.[Shift] = c.[QUERY] WHERE [Operator] IN (SELECT [QUERY] FROM "
    "[_QDZ2_Char Descriptions])",
};

// Even rounds join random pieces, and every other one of these puts them behind a WHERE; odd
// rounds damage a whole statement. Of 4000 rounds that makes 1000 conditions, 1000 loose strings
// of pieces and 2000 damaged statements, unless five failures end the loop sooner.
TEST(JetRandomTest, NoInputCrashesTheTranslatorOrReachesTheEngineHalfTranslated)
{
    // Declared before the database, so it is destroyed after it and outlasts the connection to the
    // file inside.
    dbtest::TempFolder folder;
    platform::db::Database db;
    db.Create(folder.File("RANDOM.MDB"));
    dbtest::CreateCheckTables(db);
    std::mt19937 random(20041025);
    // Gives 0 to n - 1, both included. n must be at least 1: with 0 the unsigned n - 1 would wrap
    // to the largest value.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    int failures = 0;
    for (int round = 0; round < 4000 && failures < 5; ++round) {
        std::string statement;
        if (round % 2 == 0) {
            std::size_t count = 1 + pick(14);
            // The space after each piece keeps neighbours from running together into one word.
            for (std::size_t k = 0; k < count; ++k) statement += std::string(kPieces[pick(std::size(kPieces))]) + " ";
            if (round % 4 == 0) statement = "SELECT * FROM [Bore ---- Line 2] WHERE " + statement;
        } else {
            statement = kStatements[pick(std::size(kStatements))];
            for (std::size_t edits = 1 + pick(4); edits > 0; --edits) {
                // The position may equal the length: an insertion then appends, and an erase
                // removes nothing instead of throwing.
                std::size_t at = pick(statement.size() + 1);
                switch (pick(3)) {
                case 0: statement.insert(at, kPieces[pick(std::size(kPieces))]); break;
                // Removes up to five characters, fewer where the statement ends first.
                case 1: statement.erase(at, pick(6)); break;
                // Any byte value can come up, including zero and bytes that are not valid UTF-8.
                default: statement.insert(at, 1, static_cast<char>(pick(256))); break;
                }
            }
        }
        std::string problem = dbtest::CheckJetTranslation(db, statement);
        // An empty text means the statement passed. ADD_FAILURE does not end the test, so later
        // rounds still run until five have failed.
        if (!problem.empty()) {
            ADD_FAILURE() << problem;
            ++failures;
        }
    }
}

// Expressions of every operator over every type of column: each keeps the
// type the engine's rules give it, from the translator to the values.
TEST(JetRandomTest, EveryExpressionKeepsItsTypeThroughTheEngine)
{
    dbtest::TempFolder folder;
    platform::db::Database db;
    db.Create(folder.File("TYPED.MDB"));
    dbtest::CreateTypedTable(db);
    std::mt19937 random(20041025);
    int failures = 0;
    for (int round = 0; round < 3000 && failures < 5; ++round) {
        std::vector<std::uint8_t> bytes(64);
        // Each round takes exactly 64 draws, however many bytes the expression uses, so a change
        // in how expressions are built leaves the bytes of later rounds as they were.
        for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
        dbtest::ByteSource in(bytes.data(), bytes.size());
        dbtest::TypedExpression e = dbtest::MakeTypedExpression(in, 1 + round % 4);
        // The last argument is true in every fifth round. As 4 and 5 share no factor, it meets
        // each value of 1 + round % 4 in turn: rounds 0, 5, 10 and 15 pair it with 1, 2, 3 and 4.
        std::string problem = dbtest::CheckTypedExpression(db, e, round % 5 == 0);
        if (!problem.empty()) {
            ADD_FAILURE() << problem;
            ++failures;
        }
    }
}

} // namespace
