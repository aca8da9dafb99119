/*
 * Drives the database layer against real files in a temporary folder and checks results, error
 * numbers and message texts. Every test starts from one table holding one committed row, and the
 * expected counts and key clashes build on that row. Statements run through the fixture's
 * connection; further connections, a raw SQLite handle and a second thread play the other users of
 * the file. Outcomes are reduced to plain values, an error number or rows joined as text, so that
 * a refusal and its lack of side effects can be checked one after the other.
 */
#include "DbTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <thread>

using namespace platform::db;
using dbtest::ErrorOf;
using dbtest::Rows;

namespace {

// The tests lean on details of this table: the key over date and time makes a second row of the
// same moment a duplicate, TEXT(10) sets the length limit, and [Shift] stands fifth, so its field
// index is 4.
const char* const kCreateChar =
    "CREATE TABLE [Bore ---- Line 2] ([Date] DATETIME, [Time] DATETIME, [Sample 1] NUMBER, [Sample 2] NUMBER, "
    "[Shift] TEXT(10), [Invalidated] TEXT(1), CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]));";

class DatabaseTest : public ::testing::Test {
protected:
    // The row stored here has the key 10/25/2004 14:03:00 and the shift 'Ann'. Changing either
    // breaks the duplicate-key tests and the many checks that expect 'Ann' or a count of 1.
    void SetUp() override
    {
        path = folder.File("P1.MDB");
        db.Create(path);
        db.Execute(kCreateChar);
        db.Execute("INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Shift]) "
                   "VALUES (#10/25/2004#, #14:03:00#, 1.502, 'Ann')");
    }

    // Declared before the connection on purpose: members are destroyed in reverse order, so the
    // connection goes first and the folder is removed after it.
    dbtest::TempFolder folder;
    std::string path;
    Database db;
};

TEST_F(DatabaseTest, OpenTellsMissingFileNonDatabaseAndLockedFileApart)
{
    Database other;
    // Opening must not create the file: SQLite's plain open call would make a new database under a
    // missing name.
    EXPECT_EQ(ErrorOf([&] { other.Open(folder.File("NONE.MDB")); }), JetError::kFileNotFound);
    EXPECT_FALSE(other.IsOpen());

    dbtest::WriteFile(folder.File("TEXT.MDB"), "Part number,Description\r\nthis is no database at all, only text\r\n");
    EXPECT_EQ(ErrorOf([&] { other.Open(folder.File("TEXT.MDB")); }), JetError::kUnrecognizedFormat);
    // SQLite itself accepts a file of zero bytes as a new, empty database, so this case needs a
    // refusal of its own beside the one for foreign content.
    dbtest::WriteFile(folder.File("EMPTY.MDB"), "");
    EXPECT_EQ(ErrorOf([&] { other.Open(folder.File("EMPTY.MDB")); }), JetError::kUnrecognizedFormat);

    // Another station in the middle of writing holds the file locked.
    sqlite3* station = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &station), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once instead of at the first write. The DELETE stays
    // uncommitted and is undone by the later ROLLBACK, which is why 'Ann' can still be read at the
    // end.
    ASSERT_EQ(sqlite3_exec(station, "BEGIN EXCLUSIVE; DELETE FROM \"Bore ---- Line 2\";", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The lock is held until this same thread rolls back, so waiting cannot succeed; a short limit
    // just keeps the test quick.
    other.SetBusyTimeout(50);
    EXPECT_EQ(ErrorOf([&] { other.Open(path); }), JetError::kLocked);
    db.SetBusyTimeout(50);
    // One and the same lock is reported by what was attempted: opening the file gives kLocked,
    // changing rows on an open connection gives kLockedByUser.
    EXPECT_EQ(ErrorOf([&] { db.Execute("DELETE * FROM [Bore ---- Line 2]"); }), JetError::kLockedByUser);
    sqlite3_exec(station, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(station);

    // The same object that failed to open three files and a locked one must open normally now, so
    // a failed Open leaves no state in the way.
    other.Open(path);
    EXPECT_TRUE(other.IsOpen());
    EXPECT_EQ(Rows(other, "SELECT [Shift] FROM [Bore ---- Line 2]"), std::vector<std::string>{"Ann"});
    other.Close();
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(ErrorOf([&] { other.Execute("DELETE * FROM [Bore ---- Line 2]"); }), JetError::kNotOpen);
}

// A connection holding the file for the user's answer: the other
// connections of its thread, under any name of the file, are refused at once
// with a text that names this station; another thread's connection is
// another station's; once the hold ends, the others wait and write again.
TEST_F(DatabaseTest, AFileHeldForTheUsersAnswerRefusesThisThreadsOtherConnectionsAtOnce)
{
    // The file's own name is never a link (that is refused): another name
    // for it here runs through a link to its folder.
    const std::string via = folder.File("via");
    std::filesystem::create_directory_symlink(std::filesystem::path(path).parent_path(), via);
    // Differs from the fixture's path as text but leads to the same file, so the hold has to be
    // recognised by the file and not by the spelling of its name.
    const std::string link = via + "/" + std::filesystem::path(path).filename().string();
    Database holder;
    holder.Open(link);
    // Returns the number and text of the error, or "done" when nothing was thrown, so an act that
    // is wrongly let through fails the comparison instead of passing unnoticed.
    const auto refusal = [](const std::function<void()>& act) {
        try {
            act();
        } catch (const DbException& e) {
            return std::to_string(e.Number()) + " " + e.Description();
        }
        return std::string("done");
    };
    const std::string held = "a command of this station that waits for your answer";
    {
        // The hold is declared after the transaction and therefore ends first when the block is
        // left. The transaction is then rolled back, because Commit was not called.
        Transaction run(holder);
        UserHold hold(holder);
        // Every page of the file changed: the holder has it exclusively.
        holder.Execute("UPDATE [Bore ---- Line 2] SET [Shift] = 'Bob'");
        holder.Execute("CREATE TABLE [Pad] ([Text] MEMO)");
        for (int i = 0; i < 40; ++i)
            holder.Execute("INSERT INTO [Pad] VALUES ('" + std::string(20000, 'p') + "')");
        // The holder belongs to this very thread, so it could not let go of the file while a call
        // here sat waiting. A long timeout must therefore not lead to a wait.
        db.SetBusyTimeout(10000);
        // The message names the file as the refused connection opened it, not by the link that the
        // holder used.
        EXPECT_EQ(refusal([&] { db.Execute("DELETE * FROM [Bore ---- Line 2]"); }),
                  "3260 Could not update; currently locked by " + held + ": '" + path + "'. Answer it, then try again.");
        // Reading is refused as well as writing, but with 3218 in place of 3260 and its own
        // wording.
        EXPECT_EQ(refusal([&] { Rows(db, "SELECT [Shift] FROM [Bore ---- Line 2]"); }),
                  "3218 Could not use '" + path + "'; currently locked by " + held + ". Answer it, then try again.");
        Database late;
        // A connection that is first opened during the hold is refused too. Five characters are
        // enough to compare the number and the blank after it.
        EXPECT_EQ(refusal([&] { late.Open(path); }).substr(0, 5), "3218 ");
        std::string elsewhere;
        // The hold counts for the thread that made it, so from here the lock must be described as
        // another station's. The immediate join keeps the captured locals alive and makes the
        // result ready for the check below.
        std::thread([&] {
            Database station;
            station.SetBusyTimeout(0);
            elsewhere = refusal([&] { station.Open(path); });
        }).join();
        EXPECT_EQ(elsewhere, "3218 Could not use '" + path + "'; currently locked by another station.");
    }
    // 'Bob' was written inside the transaction that has just been rolled back, so the old value is
    // there again.
    EXPECT_EQ(Rows(db, "SELECT [Shift] FROM [Bore ---- Line 2]"), std::vector<std::string>{"Ann"});
    // The hold over, the transaction still open: the others wait again.
    Transaction run(holder);
    holder.Execute("UPDATE [Bore ---- Line 2] SET [Shift] = 'Bob'");
    // With no wait allowed, the ordinary lock is reported at once, and its wording shows that the
    // hold no longer applies although the holder is still the same connection.
    db.SetBusyTimeout(0);
    EXPECT_EQ(refusal([&] { db.Execute("DELETE * FROM [Bore ---- Line 2]"); }),
              "3260 Could not update; currently locked by another station: '" + path + "'.");
    run.Commit();
    // Execute returns the number of rows affected. The connection that was refused before now
    // finds the lock released by the commit and deletes the one row.
    EXPECT_EQ(db.Execute("DELETE * FROM [Bore ---- Line 2]"), 1);
}

TEST_F(DatabaseTest, CreateRefusesAnExistingFile)
{
    Database other;
    EXPECT_EQ(ErrorOf([&] { other.Create(path); }), JetError::kDatabaseExists);
    // The count is read through the first connection and shows that the refused Create did not
    // empty or replace the file.
    EXPECT_EQ(Rows(db, "SELECT Count(*) FROM [Bore ---- Line 2]"), std::vector<std::string>{"1"});
}

TEST_F(DatabaseTest, DuplicateKeyGives3022AndLeavesTheTableAsItWas)
{
    int error = ErrorOf([&] {
        // The key is given as quoted texts here and as # literals in the fixture. Both have to be
        // stored as the same date and time, or the duplicate would slip through.
        db.Execute("INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Shift]) "
                   "VALUES ('10/25/2004', '14:03:00', 9.9, 'Bob')");
    });
    EXPECT_EQ(error, JetError::kDuplicateKey);
    EXPECT_EQ(Rows(db, "SELECT [Date], [Time], [Sample 1], [Shift] FROM [Bore ---- Line 2]"),
              std::vector<std::string>{"10/25/2004|14:03:00|1.502|Ann"});
    // A failed statement must not leave a transaction of its own open behind it.
    EXPECT_EQ(db.TransactionDepth(), 0);
}

TEST_F(DatabaseTest, StatementTakesEffectWholeOrNotAtAll)
{
    // 'Bernadette' fills the ten characters exactly. With '-x' added it needs twelve and fails,
    // while 'Ann-x' with five would fit, so a statement applied row by row would leave the first
    // row changed.
    db.Execute("INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Shift]) VALUES (#10/26/2004#, #08:00:00#, 'Bernadette')");
    // The second row would outgrow TEXT(10); the first must not change either.
    EXPECT_EQ(ErrorOf([&] { db.Execute("UPDATE [Bore ---- Line 2] SET [Shift] = [Shift] & '-x'"); }),
              JetError::kFieldTooSmall);
    EXPECT_EQ(Rows(db, "SELECT [Shift] FROM [Bore ---- Line 2] ORDER BY [Date]"),
              (std::vector<std::string>{"Ann", "Bernadette"}));
}

TEST_F(DatabaseTest, TextLongerThanItsSizeIsRefusedWith3163)
{
    // Each call uses the same key. The insert of the dots can therefore succeed only if the
    // refused one before it stored nothing.
    auto insert = [&](const std::string& shift) {
        db.Execute("INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Shift]) VALUES (#1/2/2005#, #1:00#, '" + shift + "')");
    };
    // Eleven characters, one more than the column takes.
    EXPECT_EQ(ErrorOf([&] { insert("ABCDEFGHIJK"); }), JetError::kFieldTooSmall);
    // Limits count characters: ten middle dots are twenty bytes.
    EXPECT_EQ(ErrorOf([&] { insert("\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7"); }), 0);
    EXPECT_EQ(Rows(db, "SELECT [Shift] FROM [Bore ---- Line 2] WHERE [Date] = #1/2/2005#"),
              std::vector<std::string>{"\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7"});
    try {
        // The row of dots now occupies this key, so the text breaks two rules at once; the message
        // must still be the one that names the field.
        insert("ABCDEFGHIJK");
        FAIL();
    } catch (const DbException& e) {
        EXPECT_NE(e.Description().find("'Shift'"), std::string::npos) << e.Description();
    }
}

TEST_F(DatabaseTest, SecondStatementInOneCallIsRefusedAndNothingRuns)
{
    // The first statement is valid by itself, yet it must not run either: the text is refused as a
    // whole, and 'Ann' is still there afterwards.
    EXPECT_EQ(ErrorOf([&] {
                  db.Execute("DELETE * FROM [Bore ---- Line 2]; DROP TABLE [Bore ---- Line 2]");
              }),
              JetError::kTrailingCharacters);
    EXPECT_EQ(Rows(db, "SELECT [Shift] FROM [Bore ---- Line 2];"), std::vector<std::string>{"Ann"});
    // A single closing semicolon, even with blanks around it, is no second statement. The 0 stands
    // for no error.
    EXPECT_EQ(ErrorOf([&] { db.Execute("DELETE * FROM [Bore ---- Line 2] ; "); }), 0);
}

TEST_F(DatabaseTest, ErrorNumbersOfStatements)
{
    struct Case { const char* statement; int error; };
    // An unknown name in a condition counts as a parameter without a value, whereas in an INSERT
    // column list it is an unknown field. Table and column names clash regardless of case, and
    // Null is refused for [Time] because it belongs to the primary key.
    const Case cases[] = {
        {"DELETE * FROM [No Such Table]", JetError::kTableNotFound},
        {"UPDATE [Bore ---- Line 2] SET [Shift] = 'B' WHERE [Operator] = 'X'", JetError::kTooFewParameters},
        {"INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Operator]) VALUES (#1/1/2004#, #1:00#, 'x')",
         JetError::kUnknownInsertField},
        {"INSERT INTO [Bore ---- Line 2] ([Date], [Time]) VALUES (#1/1/2004#, #1:00#, 'x')", JetError::kValueCount},
        {"DELETE * FROM [Bore ---- Line 2] WHERE [Shift] = = 'A'", JetError::kSyntaxInExpression},
        {"INSERT INTO [Bore ---- Line 2] ([Date] VALUES (#1/1/2004#)", JetError::kSyntaxInInsert},
        {"INSERT INTO [Bore ---- Line 2] ([Date], [Time]) VALUES ('no date', #1:00#)", JetError::kTypeMismatch},
        {"SELECT * FROM [Bore ---- Line 2]", JetError::kCannotExecuteSelect},
        {"CREATE TABLE [bore ---- line 2] ([x] TEXT(5))", JetError::kTableExists},
        {"ALTER TABLE [Bore ---- Line 2] ADD COLUMN [shift] TEXT(3)", JetError::kFieldExists},
        {"INSERT INTO [Bore ---- Line 2] ([Date], [Time]) VALUES (#1/1/2004#, Null)", JetError::kRequired},
        {"GRANT ALL ON [Bore ---- Line 2]", JetError::kInvalidStatement},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { db.Execute(c.statement); }), c.error) << c.statement;
    // None of the refused statements may have added or removed a row, including those that fail
    // only when their values are converted.
    EXPECT_EQ(Rows(db, "SELECT Count(*) FROM [Bore ---- Line 2]"), std::vector<std::string>{"1"});
}

TEST_F(DatabaseTest, SyntaxErrorDescriptionNamesTheStatement)
{
    // The closing parenthesis is left out. The description is expected to quote the entire
    // statement, not just the condition.
    const std::string statement = "DELETE * FROM [Bore ---- Line 2] WHERE ([Shift] = 'A'";
    try {
        db.Execute(statement);
        FAIL();
    } catch (const DbException& e) {
        EXPECT_EQ(e.Number(), JetError::kSyntaxInExpression);
        EXPECT_EQ(e.Description(), "Syntax error in query expression '" + statement + "'.");
    }
}

TEST_F(DatabaseTest, TransactionsCommitRollBackAndNest)
{
    db.BeginTrans();
    db.Execute("DELETE * FROM [Bore ---- Line 2]");
    db.Rollback();
    EXPECT_EQ(Rows(db, "SELECT [Shift] FROM [Bore ---- Line 2]"), std::vector<std::string>{"Ann"});

    db.BeginTrans();
    db.Execute("UPDATE [Bore ---- Line 2] SET [Shift] = 'Eve'");
    // The inner level deletes the row and its rollback brings it back with 'Eve', the outer
    // level's change. The insert that follows depends on this: it meets a duplicate key only
    // because the row exists again.
    db.BeginTrans();
    db.Execute("DELETE * FROM [Bore ---- Line 2]");
    db.Rollback();  // the inner one only
    // A failing statement inside the transaction undoes itself, not the transaction.
    EXPECT_EQ(ErrorOf([&] { db.Execute("INSERT INTO [Bore ---- Line 2] ([Date], [Time]) VALUES (#10/25/2004#, #14:03#)"); }),
              JetError::kDuplicateKey);
    db.CommitTrans();
    EXPECT_EQ(Rows(db, "SELECT [Shift] FROM [Bore ---- Line 2]"), std::vector<std::string>{"Eve"});
    // The commit before closed the outermost level, so there is nothing left to commit.
    EXPECT_EQ(ErrorOf([&] { db.CommitTrans(); }), JetError::kNoTransaction);

    {
        Transaction t(db);
        db.Execute("DELETE * FROM [Bore ---- Line 2]");
    }  // left without Commit: rolled back
    EXPECT_EQ(Rows(db, "SELECT [Shift] FROM [Bore ---- Line 2]"), std::vector<std::string>{"Eve"});
}

TEST_F(DatabaseTest, TextComparesCaseBlindInEveryAlphabet)
{
    // SQLite's built-in NOCASE folds only the ASCII letters, so a word beginning with Ä shows
    // whether the comparison goes beyond them.
    db.Execute("INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Shift]) VALUES (#1/1/2005#, #1:00#, 'Ärger')");
    EXPECT_EQ(Rows(db, "SELECT [Shift] FROM [Bore ---- Line 2] WHERE [Shift] = 'ANN'"), std::vector<std::string>{"Ann"});
    EXPECT_EQ(Rows(db, "SELECT [SHIFT] FROM [BORE ---- LINE 2] WHERE [SHIFT] = 'ÄRGER'"), std::vector<std::string>{"Ärger"});
    // The upper-case result still equals a lower-case literal: the comparison ignores case for
    // computed values too, not only for stored columns.
    EXPECT_EQ(Rows(db, "SELECT [Shift] FROM [Bore ---- Line 2] WHERE UCase([Shift]) = 'ärger'"),
              std::vector<std::string>{"Ärger"});
}

TEST_F(DatabaseTest, RecordsetWalksRowsAndCounts)
{
    // Each value equals its day, so the position in the recordset can be told from the number
    // read. With the fixture's row of 2004 the table holds five rows, of which the query's date
    // limit leaves four.
    for (int day = 1; day <= 4; ++day)
        db.Execute("INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1]) VALUES (#3/" + std::to_string(day) +
                   "/2005#, #8:00#, " + std::to_string(day) + ")");
    Recordset rs(db);
    rs.Open("SELECT [Sample 1] AS [S] FROM [Bore ---- Line 2] WHERE [Date] >= #3/1/2005# ORDER BY [Date] DESC");
    EXPECT_FALSE(rs.IsBOF());
    EXPECT_EQ(rs.GetFieldCount(), 1);
    EXPECT_EQ(rs.GetFieldName(0), "S");
    // The descending order puts day 4 first, and the field is found although its name is written
    // in the other case.
    EXPECT_EQ(rs.GetDouble("s"), 4);
    rs.MoveLast();
    EXPECT_EQ(rs.GetRecordCount(), 4);
    EXPECT_EQ(rs.GetDouble(0), 1);
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    // Past the last row a read throws instead of returning the last value again; MoveFirst then
    // makes the recordset usable once more.
    EXPECT_EQ(ErrorOf([&] { rs.GetDouble(0); }), JetError::kNoCurrentRecord);
    rs.MoveFirst();
    EXPECT_EQ(rs.GetDouble(0), 4);
    // Once a column has an alias, its original name no longer finds it.
    EXPECT_EQ(ErrorOf([&] { rs.GetValue("Sample 1"); }), JetError::kItemNotFound);

    rs.Open("SELECT * FROM [Bore ---- Line 2] WHERE [Shift] = 'Nobody'");
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.GetRecordCount(), 0);
    // A recordset takes only statements that return rows. The count of 5 below confirms that the
    // DELETE was refused before it ran.
    EXPECT_EQ(ErrorOf([&] { rs.Open("DELETE * FROM [Bore ---- Line 2]"); }), JetError::kInvalidOperation);
    EXPECT_EQ(Rows(db, "SELECT Count(*) FROM [Bore ---- Line 2]"), std::vector<std::string>{"5"});

    Recordset table(db);
    // The table name may come in brackets and in another case.
    table.OpenTable("[bore ---- line 2]");
    table.MoveLast();
    EXPECT_EQ(table.GetRecordCount(), 5);
    EXPECT_EQ(table.GetFieldName(4), "Shift");
    EXPECT_EQ(ErrorOf([&] { table.OpenTable("[Other ---- Line]"); }), JetError::kTableNotFound);
}

TEST_F(DatabaseTest, RecordsetDoesNotHoldTheFileLocked)
{
    Recordset rs(db);
    rs.Open("SELECT * FROM [Bore ---- Line 2]");
    Database other;
    other.Open(path);
    other.SetBusyTimeout(50);
    // The recordset is still open on its row here, yet the delete gets its lock within the short
    // wait. The next check reads 'Ann' from a row that the file no longer holds, so the recordset
    // must not go back to the file for it.
    EXPECT_EQ(other.Execute("DELETE * FROM [Bore ---- Line 2]"), 1);
    EXPECT_EQ(rs.GetText("Shift"), "Ann");
}

// A write that the file-size limit refuses, whether it grows the file or
// changes pages past the limit (the journal's copy of them refused first),
// is a full disk from the first try on; the file is as it was and no
// journal is left once it is closed.
TEST_F(DatabaseTest, AWriteRefusedForRoomIsAFullDiskFromTheFirstTry)
{
    db.Execute("CREATE TABLE [Pad] ([Text] MEMO)");
    for (int i = 0; i < 30; ++i)
        db.Execute("INSERT INTO [Pad] VALUES ('" + std::string(2000, char('a' + i % 26)) + "')");
    // Taken after the padding, some 60,000 characters of text, so that both limits below follow
    // the real size of the file.
    const auto size = std::filesystem::file_size(path);
    const auto refusal = [&](const std::string& statement) {
        try {
            db.Execute(statement);
        } catch (const DbException& e) {
            return std::to_string(e.Number()) + " " + e.Description();
        }
        return std::string("stored");
    };
    const struct {
        const char* what;
        std::uintmax_t limit;
        std::string statement;
    } cases[] = {
        {"growing the file", size + 1000, "INSERT INTO [Pad] VALUES ('" + std::string(30000, 'z') + "')"},
        {"changing pages past the limit", size / 2, "UPDATE [Pad] SET [Text] = 'short'"},
    };
    const std::string full = std::to_string(JetError::kDiskFull) + " Not enough space on disk for '" + path + "'.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Lives in its own block, so the limit is lifted before the file is opened again and
            // the next case starts without it.
            const testing_support::ScopedFileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.IsSet());
            EXPECT_EQ(refusal(c.statement), full) << "first try";
            // The repeat guards against a first failure that leaves the connection in a state
            // where the next one is reported differently.
            EXPECT_EQ(refusal(c.statement), full) << "second try";
            // Closed while the limit is still in force, so the clean-up of the journal has to work
            // without room to write.
            db.Close();
        }
        EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
        db.Open(path);
        // Covers both cases with one number: a stored insert would give 31, a stored update 0.
        EXPECT_EQ(Rows(db, "SELECT Count(*) FROM [Pad] WHERE [Text] <> 'short'"), std::vector<std::string>{"30"});
    }
}

} // namespace
