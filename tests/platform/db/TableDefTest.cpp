/*
 * Exercises table definitions against a real database file: listing, describing, adding columns,
 * renaming, dropping, and noticing changes made through another connection. SetUp creates the file
 * with one keyed table holding one row, and the tests then change the schema and read it back
 * through the same object. Refusals are checked by the error number that ErrorOf yields for a
 * lambda. Names are often passed in a different case from the stored one, because lookups must
 * ignore case while listings keep the stored spelling.
 */
#include "DbTestSupport.h"

using namespace platform::db;
using dbtest::ErrorOf;
using dbtest::Rows;

namespace {

class TableDefTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.Create(folder.File("DEFS.MDB"));
        db.Execute("CREATE TABLE [O\u00B7D\u00B7 ---- Grinding] ([Date] DATETIME, [Time] DATETIME, [Sample 1] NUMBER, "
                   "[Shift] TEXT(10), CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]))");
        // Shift is left out, so the row holds a value only in the key columns and Sample 1. The
        // rename test inserts this same date and time again to provoke a key clash.
        db.Execute("INSERT INTO [O\u00B7D\u00B7 ---- Grinding] ([Date], [Time], [Sample 1]) VALUES (#1/2/2004#, #3:04:05#, 7)");
    }

    // Members are destroyed in reverse order, so db goes before the folder holding its file; keep
    // this order.
    dbtest::TempFolder folder;
    Database db;
};

TEST_F(TableDefTest, ListingLeavesInternalTablesOutAndKeepsNamesAsStored)
{
    // A counter table makes the engine keep an internal table of its own.
    db.Execute("CREATE TABLE [Log] ([Id] COUNTER, [Text] MEMO)");
    db.Execute("INSERT INTO [Log] ([Text]) VALUES ('x')");
    db.Execute("CREATE TABLE [_QDZ1_Part Description] ([Part Number] TEXT(35))");
    // The expected order is neither creation order, since SetUp made the Grinding table first, nor
    // raw byte order, where '_' (0x5F) would follow 'L' (0x4C).
    EXPECT_EQ(db.TableNames(),
              (std::vector<std::string>{"_QDZ1_Part Description", "Log", "O\u00B7D\u00B7 ---- Grinding"}));
    EXPECT_TRUE(db.HasTable("o\u00B7d\u00B7 ---- GRINDING"));
    // Only case is ignored: a full stop does not match the middle dot.
    EXPECT_FALSE(db.HasTable("O.D. ---- Grinding"));
}

TEST_F(TableDefTest, ColumnsKeepTheirJetTypes)
{
    db.Execute("CREATE TABLE [All] ([Id] COUNTER, [T] TEXT(25) NOT NULL, [M] MEMO, [N] NUMBER, [D] DOUBLE, "
               "[S] SHORT, [L] LONG, [Y] YESNO, [B] BIT, [W] DATETIME, [U] Text)");
    struct Expect { const char* name; JetType type; int size; bool required; };
    const Expect expected[] = {
        {"Id", JetType::Counter, 255, false}, {"T", JetType::Text, 25, true},     {"M", JetType::Memo, 255, false},
        {"N", JetType::Double, 255, false},   {"D", JetType::Double, 255, false}, {"S", JetType::Short, 255, false},
        {"L", JetType::Long, 255, false},     {"Y", JetType::YesNo, 255, false},  {"B", JetType::YesNo, 255, false},
        {"W", JetType::DateTime, 255, false}, {"U", JetType::Text, 255, false},
    };
    std::vector<ColumnDef> columns = db.Columns("all");
    // An assertion that stops the test, because the loop indexes expected by the size of columns.
    ASSERT_EQ(columns.size(), std::size(expected));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].name, expected[i].name);
        EXPECT_EQ(columns[i].type, expected[i].type) << columns[i].name;
        // Size is compared for Text alone; the 255 listed for other types is a filler. U, declared
        // without a length, must report 255.
        if (columns[i].type == JetType::Text) {
            EXPECT_EQ(columns[i].size, expected[i].size);
        }
        EXPECT_EQ(columns[i].required, expected[i].required) << columns[i].name;
    }
    EXPECT_EQ(ErrorOf([&] { db.Columns("Missing"); }), JetError::kTableNotFound);
}

TEST_F(TableDefTest, AddedColumnsTakeTheirDefaultsAndLimits)
{
    db.AddColumn("O\u00B7D\u00B7 ---- Grinding", {"QUERY", JetType::Text, 255, false, std::nullopt});
    db.AddColumn("O\u00B7D\u00B7 ---- Grinding", {"AutoTile Size", JetType::Short, 255, true, "4"});
    db.AddColumn("O\u00B7D\u00B7 ---- Grinding", {"System Options", JetType::Memo, 255, false, "None"});
    db.AddColumn("O\u00B7D\u00B7 ---- Grinding", {"Flag", JetType::YesNo, 255, false, "True"});
    // The row from SetUp predates these columns, so it must receive their defaults: nothing for
    // QUERY, and -1 for a YesNo given True.
    EXPECT_EQ(Rows(db, "SELECT [QUERY], [AutoTile Size], [System Options], [Flag] FROM [O\u00B7D\u00B7 ---- Grinding]"),
              std::vector<std::string>{"|4|None|-1"});
    std::vector<ColumnDef> columns = db.Columns("O\u00B7D\u00B7 ---- Grinding");
    // Four columns from SetUp plus four added, which puts AutoTile Size at index 5 and System
    // Options at 6.
    ASSERT_EQ(columns.size(), 8u);
    EXPECT_EQ(columns[5].defaultValue, "4");
    EXPECT_EQ(columns[6].defaultValue, "None");
    EXPECT_EQ(ErrorOf([&] { db.AddColumn("O\u00B7D\u00B7 ---- Grinding", {"query", JetType::Text, 10, false, {}}); }),
              JetError::kFieldExists);
    EXPECT_EQ(ErrorOf([&] { db.AddColumn("Missing", {"X", JetType::Text, 10, false, {}}); }), JetError::kTableNotFound);
    // The default itself is checked against the type: "many" is no Short.
    EXPECT_EQ(ErrorOf([&] { db.AddColumn("O\u00B7D\u00B7 ---- Grinding", {"N", JetType::Short, 0, false, "many"}); }),
              JetError::kTypeMismatch);
    db.AddColumn("O\u00B7D\u00B7 ---- Grinding", {"Short", JetType::Text, 3, false, {}});
    EXPECT_EQ(ErrorOf([&] { db.Execute("UPDATE [O\u00B7D\u00B7 ---- Grinding] SET [Short] = 'four'"); }),
              JetError::kFieldTooSmall);
}

TEST_F(TableDefTest, RenameKeepsRowsAndPrimaryKey)
{
    db.RenameTable("O\u00B7D\u00B7 ---- Grinding", "Bore ---- Grinding");
    EXPECT_EQ(db.TableNames(), std::vector<std::string>{"Bore ---- Grinding"});
    EXPECT_EQ(Rows(db, "SELECT [Date], [Time], [Sample 1] FROM [Bore ---- Grinding]"),
              std::vector<std::string>{"01/02/2004|03:04:05|7"});
    // Repeats the key of the existing row, so it fails only if the primary key survived the
    // rename.
    EXPECT_EQ(ErrorOf([&] {
                  db.Execute("INSERT INTO [Bore ---- Grinding] ([Date], [Time]) VALUES (#1/2/2004#, #3:04:05#)");
              }),
              JetError::kDuplicateKey);
    // A new name that differs in case only.
    db.RenameTable("Bore ---- Grinding", "BORE ---- GRINDING");
    EXPECT_EQ(db.TableNames(), std::vector<std::string>{"BORE ---- GRINDING"});
    db.Execute("CREATE TABLE [Other] ([X] TEXT(1))");
    EXPECT_EQ(ErrorOf([&] { db.RenameTable("Other", "bore ---- grinding"); }), JetError::kTableExists);
    EXPECT_EQ(ErrorOf([&] { db.RenameTable("Missing", "New"); }), JetError::kTableNotFound);
}

TEST_F(TableDefTest, DropRemovesTheTable)
{
    db.DropTable("o\u00B7d\u00B7 ---- grinding");
    EXPECT_TRUE(db.TableNames().empty());
    EXPECT_EQ(ErrorOf([&] { db.DropTable("O\u00B7D\u00B7 ---- Grinding"); }), JetError::kTableNotFound);
}

TEST_F(TableDefTest, SchemaChangedByAnotherStationIsSeen)
{
    Database other;
    other.Open(folder.File("DEFS.MDB"));
    // Listing before the change makes the next count meaningful: a list kept from here would still
    // give 1.
    EXPECT_EQ(other.TableNames().size(), 1u);
    db.Execute("CREATE TABLE [Bore ---- Line 2] ([Date] DATETIME, [Time] DATETIME)");
    EXPECT_EQ(other.TableNames().size(), 2u);
    // The new table's Date/Time columns take quoted dates at once.
    other.Execute("INSERT INTO [bore ---- line 2] ([Date], [Time]) VALUES ('10/25/2004', '14:03:00')");
    // Finds the row only if the quoted text was stored in the form a date literal compares with.
    EXPECT_EQ(Rows(db, "SELECT [Date] FROM [Bore ---- Line 2] WHERE [Date] = #10/25/2004#"),
              std::vector<std::string>{"10/25/2004"});
}

} // namespace
