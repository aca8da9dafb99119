// Case-blind keys in files whose indexes were ordered by the engine's own
// NOCASE (sqlite3, other tools, the builds before the folding) or by the
// folding of every alphabet (builds that stored it under NOCASE): each is
// found in either, read-only, under another connection's write lock or
// writable, and a file the program wrote passes the bare engine's check.
#include "DbTestSupport.h"

#include "platform/db/TextFold.h"

#include <sys/stat.h>

#include <sqlite3.h>

using namespace platform::db;
using dbtest::ErrorOf;
using dbtest::Rows;

namespace {

// A connection of the bare engine, without any function of the program.
class Bare {
public:
    explicit Bare(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &m_db), SQLITE_OK); }
    ~Bare() { sqlite3_close(m_db); }
    void Run(const std::string& sql)
    {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    std::string Text(const std::string& sql)
    {
        sqlite3_stmt* stmt = nullptr;
        std::string text;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return text;
    }
    // Rebuilds the case-blind indexes in the order of the folding, as a
    // build that put the folding in the place of NOCASE did.
    void ReindexByTheFolding()
    {
        sqlite3_create_collation(m_db, "NOCASE", SQLITE_UTF8, nullptr, [](void*, int n1, const void* s1, int n2, const void* s2) {
            return CompareCaseBlind(std::string_view(static_cast<const char*>(s1), std::size_t(n1)),
                                    std::string_view(static_cast<const char*>(s2), std::size_t(n2)));
        });
        Run("REINDEX NOCASE");
    }
    sqlite3* Get() { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

enum class Order { Engine, Folding };
enum class Access { ReadOnly, WriteLocked, Writable };

// Keys the two orders place apart: "ß" sorts after "t" and "µ" before "a"
// in the engine's NOCASE, beside "ss" and "μ" in the folding.
const std::vector<std::string> kKeys = {"Außendurchmesser ---- Drehen", "Fußbreite ---- Fräsen",
                                        "Rauheit äußere ---- Schleifen", "Gehäuse ---- Montage",
                                        "Mas ---- C", "Mast ---- B", "Maß ---- A", "µm ---- D", "Zug ---- F",
                                        "Aussen ---- Drehen"};

class FoldedIndexTest : public ::testing::TestWithParam<std::tuple<Order, Access>> {
protected:
    // A characteristic list with a unique case-blind key, filled by the bare
    // engine and indexed in `order`.
    void MakeFile(Order order, const std::vector<std::string>& keys)
    {
        {
            Database db;
            db.Create(path);
            db.Execute("CREATE TABLE [Chars] ([Key] TEXT(64), [Size] SHORT, CONSTRAINT pk PRIMARY KEY ([Key]))");
        }
        Bare bare(path);
        for (std::size_t i = 0; i < keys.size(); ++i)
            bare.Run("INSERT INTO Chars VALUES ('" + keys[i] + "', " + std::to_string(i + 1) + ")");
        if (order == Order::Folding)
            bare.ReindexByTheFolding();
    }

    std::string Integrity() { return Bare(path).Text("PRAGMA integrity_check"); }

    dbtest::TempFolder folder;
    std::string path = folder.File("P1.MDB");
};

TEST_P(FoldedIndexTest, EveryKeyIsFoundInEitherOrderAndTheFileStaysSoundForTheEngine)
{
    const auto [order, access] = GetParam();
    MakeFile(order, kKeys);
    const std::string before = dbtest::FileBytes(path);
    if (access == Access::ReadOnly) {
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    }
    Bare other(path);
    if (access == Access::WriteLocked)
        other.Run("BEGIN IMMEDIATE; INSERT INTO Chars VALUES ('Other ---- X', 99)");
    Database db;
    db.SetBusyTimeout(50);
    ASSERT_EQ(ErrorOf([&] { db.Open(path); }), 0);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        EXPECT_EQ(Rows(db, "SELECT [Size] FROM [Chars] WHERE StrComp([Key], '" + kKeys[i] + "', 0) = 0"),
                  std::vector<std::string>{std::to_string(i + 1)}) << kKeys[i];
    }
    EXPECT_EQ(Rows(db, "SELECT [Size] FROM [Chars] WHERE StrComp([Key], 'AUSSENDURCHMESSER ---- drehen', 1) = 0"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(Rows(db, "SELECT [Size] FROM [Chars] WHERE StrComp([Key], 'μM ---- d', 1) = 0"),
              std::vector<std::string>{"8"});
    if (access != Access::Writable) {
        if (access == Access::WriteLocked)
            other.Run("ROLLBACK");
        db.Close();
        EXPECT_TRUE(dbtest::FileBytes(path) == before);
        return;
    }
    db.Execute("INSERT INTO [Chars] ([Key], [Size]) VALUES ('Öse ---- G', 11)");
    db.Execute("UPDATE [Chars] SET [Key] = 'Maße ---- A' WHERE [Size] = 7");
    db.Close();
    EXPECT_EQ(Integrity(), "ok");
    EXPECT_EQ(Bare(path).Text("SELECT Size FROM Chars WHERE Key = 'FUßBREITE ---- fräsen'"), "2");
    EXPECT_EQ(Bare(path).Text("SELECT count(*) FROM Chars INDEXED BY sqlite_autoindex_Chars_1 WHERE Key >= ''"), "11");
}

INSTANTIATE_TEST_SUITE_P(OrdersAndAccess, FoldedIndexTest,
                         ::testing::Combine(::testing::Values(Order::Engine, Order::Folding),
                                            ::testing::Values(Access::ReadOnly, Access::WriteLocked, Access::Writable)));

class FoldedKeys : public FoldedIndexTest {};

// A key the folding joins to another is refused as a duplicate, inserted or
// given by a change, and the file stays as it was.
TEST_F(FoldedKeys, AKeyTheFoldingJoinsToAnotherIsRefused)
{
    MakeFile(Order::Engine, kKeys);
    const std::string before = dbtest::FileBytes(path);
    Database db;
    db.Open(path);
    for (const char* sql : {"INSERT INTO [Chars] ([Key], [Size]) VALUES ('MASS ---- a', 20)",
                            "INSERT INTO [Chars] ([Key], [Size]) VALUES ('AUSSENDURCHMESSER ---- DREHEN', 20)",
                            "UPDATE [Chars] SET [Key] = 'gehÄuse ---- montage' WHERE [Size] = 5",
                            "UPDATE [Chars] SET [Key] = 'µM ---- D' WHERE [Size] = 9"})
        EXPECT_EQ(ErrorOf([&] { db.Execute(sql); }), JetError::kDuplicateKey) << sql;
    db.Close();
    EXPECT_TRUE(dbtest::FileBytes(path) == before);
    // A key changed to another spelling of itself is its own.
    db.Open(path);
    db.Execute("UPDATE [Chars] SET [Key] = 'MASS ---- A' WHERE [Size] = 7");
    EXPECT_EQ(Rows(db, "SELECT [Key] FROM [Chars] WHERE [Size] = 7"), std::vector<std::string>{"MASS ---- A"});
}

// Two keys that only the folding joins, made by another tool: the file opens
// as it was and each row is reached by its own key.
TEST_F(FoldedKeys, KeysTheFoldingJoinsStayAsTheyWere)
{
    MakeFile(Order::Engine, {"Maß ---- A", "MASS ---- A", "Mast ---- B"});
    const std::string before = dbtest::FileBytes(path);
    Database db;
    ASSERT_EQ(ErrorOf([&] { db.Open(path); }), 0);
    EXPECT_EQ(Rows(db, "SELECT [Size] FROM [Chars] WHERE StrComp([Key], 'Maß ---- A', 0) = 0"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(Rows(db, "SELECT [Size] FROM [Chars] WHERE StrComp([Key], 'MASS ---- A', 0) = 0"),
              std::vector<std::string>{"2"});
    db.Close();
    EXPECT_TRUE(dbtest::FileBytes(path) == before);

    // Each row may be rewritten under its own key; no third spelling joins them.
    db.Open(path);
    {
        Transaction rewrite(db);
        db.Execute("DELETE * FROM [Chars] WHERE StrComp([Key], 'Maß ---- A', 0) = 0");
        db.Execute("INSERT INTO [Chars] ([Key], [Size]) VALUES ('Maß ---- A', 11)");
        rewrite.Commit();
    }
    db.Execute("UPDATE [Chars] SET [Key] = 'MASS ---- A', [Size] = 12 WHERE StrComp([Key], 'MASS ---- A', 0) = 0");
    EXPECT_EQ(ErrorOf([&] { db.Execute("INSERT INTO [Chars] ([Key], [Size]) VALUES ('mass ---- a', 13)"); }),
              JetError::kDuplicateKey);
    EXPECT_EQ(Rows(db, "SELECT [Key], [Size] FROM [Chars] ORDER BY [Size]"),
              (std::vector<std::string>{"Mast ---- B|3", "Maß ---- A|11", "MASS ---- A|12"}));
}

// A key this connection took out of a file where it had no twin does not
// come back beside a twin made since: moved away, its twin made, moved back.
TEST_F(FoldedKeys, AKeyMovedAwayComesNotBackBesideATwinMadeSince)
{
    MakeFile(Order::Engine, {"Maß ---- A", "Mast ---- B"});
    Database db;
    db.Open(path);
    db.Execute("UPDATE [Chars] SET [Key] = 'Other ---- X' WHERE [Size] = 1");
    db.Execute("INSERT INTO [Chars] ([Key], [Size]) VALUES ('MASS ---- A', 3)");
    EXPECT_EQ(ErrorOf([&] { db.Execute("UPDATE [Chars] SET [Key] = 'Maß ---- A' WHERE [Size] = 1"); }),
              JetError::kDuplicateKey);
    db.Execute("DELETE * FROM [Chars] WHERE [Size] = 2");
    db.Execute("INSERT INTO [Chars] ([Key], [Size]) VALUES ('Mast ---- B', 4)");
    EXPECT_EQ(ErrorOf([&] { db.Execute("INSERT INTO [Chars] ([Key], [Size]) VALUES ('MAST ---- b', 5)"); }),
              JetError::kDuplicateKey);
    EXPECT_EQ(Rows(db, "SELECT [Key], [Size] FROM [Chars] ORDER BY [Size]"),
              (std::vector<std::string>{"Other ---- X|1", "MASS ---- A|3", "Mast ---- B|4"}));
}

// StrComp tells keys apart that only the folding joins; without its third
// argument, or with 1, it compares case-blind.
TEST_F(FoldedKeys, StrCompComparesAsGivenOrCaseBlind)
{
    MakeFile(Order::Engine, {"Maß ---- A", "MASS ---- A", "Mast ---- B"});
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
