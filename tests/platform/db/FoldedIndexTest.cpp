// Files whose case-blind indexes were ordered by an earlier comparison of
// letters (the engine's own NOCASE, as sqlite3 and earlier builds of the
// program sort "ß" and "µ"): opened for writing, they find every row again.
#include "DbTestSupport.h"

#include <sys/stat.h>

#include <sqlite3.h>

using namespace platform::db;
using dbtest::ErrorOf;
using dbtest::Rows;

namespace {

// Runs statements on the file through the bare engine, whose NOCASE folds
// only A to Z: indexes it builds sort "ß" after "t" and "µ" before "a".
void RunBare(const std::string& path, const std::vector<std::string>& statements)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const std::string& sql : statements) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    sqlite3_close(db);
}

class FoldedIndexTest : public ::testing::Test {
protected:
    // A characteristic list with a unique case-blind key, its index then
    // rebuilt in the bare engine's order.
    static void MakeFile(const std::string& path, const std::vector<std::string>& keys)
    {
        {
            Database db;
            db.Create(path);
            db.Execute("CREATE TABLE [Chars] ([Key] TEXT(64), [Size] SHORT)");
            db.Execute("CREATE UNIQUE INDEX [ByKey] ON [Chars] ([Key])");
        }
        std::vector<std::string> statements;
        for (std::size_t i = 0; i < keys.size(); ++i)
            statements.push_back("INSERT INTO Chars VALUES ('" + keys[i] + "', " + std::to_string(i + 1) + ")");
        statements.push_back("REINDEX NOCASE");
        RunBare(path, statements);
    }

    dbtest::TempFolder folder;
    std::string path = folder.File("P1.MDB");
};

const std::vector<std::string> kMixedKeys = {"Mas ---- C", "Mast ---- B", "Maß ---- A", "µm ---- D", "Ätzen ---- E",
                                             "Zug ---- F"};

TEST_F(FoldedIndexTest, EveryKeyIsFoundAndAFoldedTwinRefused)
{
    MakeFile(path, kMixedKeys);
    Database db;
    db.Open(path);
    for (const std::string& key : kMixedKeys)
        EXPECT_EQ(Rows(db, "SELECT [Key] FROM [Chars] WHERE [Key] = '" + key + "'"), std::vector<std::string>{key});
    EXPECT_EQ(Rows(db, "SELECT [Size] FROM [Chars] WHERE [Key] = 'MASS ---- a'"), std::vector<std::string>{"3"});
    EXPECT_EQ(Rows(db, "SELECT [Size] FROM [Chars] WHERE [Key] = 'μM ---- d'"), std::vector<std::string>{"4"});
    EXPECT_EQ(ErrorOf([&] { db.Execute("INSERT INTO [Chars] ([Key], [Size]) VALUES ('MASS ---- A', 9)"); }),
              JetError::kDuplicateKey);
    EXPECT_EQ(Rows(db, "SELECT Count(*) FROM [Chars]"), std::vector<std::string>{"6"});
}

TEST_F(FoldedIndexTest, AFileInOrderOrReadOnlyIsNotWritten)
{
    // "Ä" sorts after "Z" either way: nothing to mend.
    MakeFile(path, {"Mas ---- C", "Mast ---- B", "Zug ---- F", "Ätzen ---- E"});
    const std::string before = dbtest::FileBytes(path);
    {
        Database db;
        db.Open(path);
        EXPECT_EQ(Rows(db, "SELECT [Size] FROM [Chars] WHERE [Key] = 'äTZEN ---- e'"), std::vector<std::string>{"4"});
    }
    EXPECT_EQ(dbtest::FileBytes(path), before);

    const std::string locked = folder.File("P2.MDB");
    MakeFile(locked, kMixedKeys);
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    const std::string lockedBefore = dbtest::FileBytes(locked);
    {
        Database db;
        db.Open(locked);
        EXPECT_EQ(Rows(db, "SELECT Count(*) FROM [Chars]"), std::vector<std::string>{"6"});
    }
    EXPECT_EQ(dbtest::FileBytes(locked), lockedBefore);
}

// A key made by a PRIMARY KEY constraint is an index of the engine's own
// naming: mended the same way.
TEST_F(FoldedIndexTest, AKeyConstraintIsRebuiltToo)
{
    {
        Database db;
        db.Create(path);
        db.Execute("CREATE TABLE [Ops] ([Name] TEXT(20), [N] SHORT, CONSTRAINT pk PRIMARY KEY ([Name], [N]))");
    }
    RunBare(path, {"INSERT INTO Ops VALUES ('Mast', 1)", "INSERT INTO Ops VALUES ('Maß', 1)",
                   "INSERT INTO Ops VALUES ('Mas', 1)", "INSERT INTO Ops VALUES ('µm', 2)", "REINDEX NOCASE"});
    Database db;
    db.Open(path);
    EXPECT_EQ(Rows(db, "SELECT [Name] FROM [Ops] WHERE [Name] = 'MASS' AND [N] = 1"), std::vector<std::string>{"Maß"});
    EXPECT_EQ(Rows(db, "SELECT [N] FROM [Ops] WHERE [Name] = 'μM'"), std::vector<std::string>{"2"});
    EXPECT_EQ(ErrorOf([&] { db.Execute("INSERT INTO [Ops] ([Name], [N]) VALUES ('mass', 1)"); }), JetError::kDuplicateKey);
}

// Two keys the earlier order kept apart and the folding makes one: the file
// opens with both rows, as it was.
TEST_F(FoldedIndexTest, KeysTheFoldingJoinsStayAsTheyWere)
{
    MakeFile(path, {"Maß ---- A", "MASS ---- A", "Mast ---- B"});
    const std::string before = dbtest::FileBytes(path);
    Database db;
    ASSERT_EQ(ErrorOf([&] { db.Open(path); }), 0);
    EXPECT_EQ(Rows(db, "SELECT [Key] FROM [Chars] ORDER BY [Size]"),
              (std::vector<std::string>{"Maß ---- A", "MASS ---- A", "Mast ---- B"}));
    db.Close();
    EXPECT_EQ(dbtest::FileBytes(path), before);
}

// StrComp tells keys apart that only the folding joins; without its third
// argument, or with 1, it compares case-blind.
TEST_F(FoldedIndexTest, StrCompComparesAsGivenOrCaseBlind)
{
    MakeFile(path, {"Maß ---- A", "MASS ---- A", "Mast ---- B"});
    Database db;
    db.Open(path);
    EXPECT_EQ(Rows(db, "SELECT [Size] FROM [Chars] WHERE StrComp([Key], 'MASS ---- A', 0) = 0"),
              std::vector<std::string>{"2"});
    EXPECT_EQ(Rows(db, "SELECT Count(*) FROM [Chars] WHERE StrComp([Key], 'mass ---- a') = 0"),
              std::vector<std::string>{"2"});
    EXPECT_EQ(Rows(db, "SELECT StrComp('Maß', 'Mast', 0), StrComp('Maß', 'Mast', 1), StrComp('b', 'A', 1), "
                       "IsNull(StrComp(Null, 'a'))"),
              std::vector<std::string>{"1|-1|1|-1"});
}

} // namespace
