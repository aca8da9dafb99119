// Statements prepared once and run per row with bound values: each value goes
// in as it is, meets its column as a literal would, and a refused row leaves
// the statement ready for the next.
#include "DbTestSupport.h"

using namespace platform::db;
using dbtest::ErrorOf;
using dbtest::Rows;

namespace {

// The marks are bound by position from 0: date, time, sample, shift.
const char* const kInsert = "INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Shift]) VALUES (?, ?, ?, ?)";

// Gives each test a new database with one table. The key over date and time and the ten-character
// shift are the limits that the refused rows run into.
class BoundStatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.Create(folder.File("P1.MDB"));
        db.Execute("CREATE TABLE [Bore ---- Line 2] ([Date] DATETIME, [Time] DATETIME, [Sample 1] NUMBER, "
                   "[Shift] TEXT(10), CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]));");
    }

    // One row through `statement`; the engine error number, 0 when it went in.
    static int Insert(BoundStatement& statement, const std::vector<FieldValue>& values)
    {
        // Binds only as many marks as there are values, so a short list leaves the last ones
        // unbound and their columns null. A refusal by Bind or by Execute comes back as the error
        // number.
        return ErrorOf([&] {
            for (std::size_t i = 0; i < values.size(); ++i)
                statement.Bind(int(i), values[i]);
            EXPECT_EQ(statement.Execute(), 1);
        });
    }

    // Each row becomes one string with "|" between its columns and nothing for a null. Sorting by
    // the key keeps the result independent of the order of insertion.
    std::vector<std::string> Stored()
    {
        return Rows(db, "SELECT [Date], [Time], [Sample 1], [Shift] FROM [Bore ---- Line 2] ORDER BY [Date], [Time]");
    }

    // Declared before the database so that it is destroyed after it, when the file in the folder
    // is no longer in use.
    dbtest::TempFolder folder;
    Database db;
};

TEST_F(BoundStatementTest, ValuesGoInAsTheyAreAndMeetTheirColumns)
{
    BoundStatement insert = db.Prepare(kInsert);
    EXPECT_EQ(insert.ParameterCount(), 4);
    const DateTime date = *DateTime::FromCanonical("1993-03-07 00:00:00");
    const struct {
        std::vector<FieldValue> values;
        const char* stored;
    } cases[] = {
        {{FieldValue::Date(date), FieldValue::Text("09:05:00"), FieldValue::Real(-0.125), FieldValue::Text("O'Neil")},
         "03/07/1993|09:05:00|-0.125|O'Neil"},
        // Texts of a date and a number are read as such; what looks like SQL stays text.
        {{FieldValue::Text("03/07/1993"), FieldValue::Text("09:05:01"), FieldValue::Text("12.5"),
          FieldValue::Text("a|b;'c")},
         "03/07/1993|09:05:01|12.5|a|b;'c"},
        {{FieldValue::Text("12/31/1999"), FieldValue::Text("07:00:00"), FieldValue(), FieldValue::Text("'; DROP")},
         "12/31/1999|07:00:00||'; DROP"},
    };
    // The one prepared statement serves all the cases, so each run also shows that the values
    // before it were replaced.
    for (const auto& c : cases)
        EXPECT_EQ(Insert(insert, c.values), 0) << c.stored;
    // The cases are listed in key order, which lets them be compared directly with the sorted
    // rows.
    EXPECT_EQ(Stored(), (std::vector<std::string>{cases[0].stored, cases[1].stored, cases[2].stored}));
    // A null and an empty text would look the same in the rows above; this count shows that the
    // unset sample was stored as null.
    EXPECT_EQ(Rows(db, "SELECT count(*) FROM [Bore ---- Line 2] WHERE [Sample 1] IS NULL"),
              std::vector<std::string>{"1"});
}

TEST_F(BoundStatementTest, ARefusedRowChangesNothingAndTheNextGoesIn)
{
    BoundStatement insert = db.Prepare(kInsert);
    const FieldValue date = FieldValue::Text("03/07/1993");
    // This row has to be in place first, because the first refused row repeats its key.
    ASSERT_EQ(Insert(insert, {date, FieldValue::Text("10:00:00"), FieldValue::Real(1), FieldValue::Text("A")}), 0);
    // Each row breaks one rule: a repeated key, "12 5" as a number, month 13, fifteen characters
    // for a column of ten, and a null in the key. Apart from the first, the times are new, so a
    // duplicate key cannot hide the error that is meant.
    const struct {
        std::vector<FieldValue> values;
        int error;
    } refused[] = {
        {{date, FieldValue::Text("10:00:00"), FieldValue::Real(2), FieldValue::Text("B")}, JetError::kDuplicateKey},
        {{date, FieldValue::Text("10:00:01"), FieldValue::Text("12 5"), FieldValue::Text("C")},
         JetError::kTypeMismatch},
        {{FieldValue::Text("13/45/1993"), FieldValue::Text("10:00:02"), FieldValue::Real(3), FieldValue::Text("D")},
         JetError::kTypeMismatch},
        {{date, FieldValue::Text("10:00:03"), FieldValue::Real(4), FieldValue::Text("longer than ten")},
         JetError::kFieldTooSmall},
        {{date, FieldValue(), FieldValue::Real(5), FieldValue::Text("E")}, JetError::kRequired},
    };
    for (const auto& r : refused)
        EXPECT_EQ(Insert(insert, r.values), r.error);
    // Values of a refused row are not carried to the next.
    EXPECT_EQ(Insert(insert, {date, FieldValue::Text("10:00:04")}), 0);
    // The last row has neither the sample 5 nor the shift "E" of the refused row before it; both
    // columns are null.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"03/07/1993|10:00:00|1|A", "03/07/1993|10:00:04||"}));
}

TEST_F(BoundStatementTest, RowsFollowTheTransactionTheyRunIn)
{
    BoundStatement insert = db.Prepare(kInsert);
    {
        // This block ends without Commit, so its row is undone when the transaction is destroyed.
        // Only the row of the second block, which commits, is stored.
        Transaction transaction(db);
        EXPECT_EQ(Insert(insert, {FieldValue::Text("1/2/2001"), FieldValue::Text("08:00:00")}), 0);
    }
    {
        Transaction transaction(db);
        EXPECT_EQ(Insert(insert, {FieldValue::Text("1/3/2001"), FieldValue::Text("08:00:00")}), 0);
        transaction.Commit();
    }
    EXPECT_EQ(Stored(), std::vector<std::string>{"01/03/2001|08:00:00||"});
}

TEST_F(BoundStatementTest, AValueMeetsTheColumnItIsComparedWith)
{
    db.Execute("INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Shift]) VALUES (#3/7/1993#, #9:05#, 'A')");
    BoundStatement update = db.Prepare("UPDATE [Bore ---- Line 2] SET [Shift] = ? WHERE [Date] = ? AND [Time] = ?");
    // Positions follow the marks through the text of the statement, so 0 is the new shift and 1
    // and 2 are the two conditions.
    update.Bind(0, FieldValue::Text("B"));
    update.Bind(1, FieldValue::Text("3/7/1993"));
    update.Bind(2, FieldValue::Text("9:05"));
    // One changed row shows that "3/7/1993" and "9:05" were read as a date and a time before
    // comparing; as plain text they would not match the stored values.
    EXPECT_EQ(update.Execute(), 1);
    EXPECT_EQ(Stored(), std::vector<std::string>{"03/07/1993|09:05:00||B"});
}

TEST_F(BoundStatementTest, MarksAreRefusedWhereNoValueIsBound)
{
    // Execute on the database has no way to pass values, so the marks are refused there. Prepare
    // in turn refuses a SELECT, marks or not.
    EXPECT_EQ(ErrorOf([&] { db.Execute(kInsert); }), JetError::kTooFewParameters);
    EXPECT_EQ(ErrorOf([&] { db.Prepare("SELECT * FROM [Bore ---- Line 2] WHERE [Shift] = ?"); }),
              JetError::kCannotExecuteSelect);
    BoundStatement insert = db.Prepare(kInsert);
    // With four marks the positions run from 0 to 3, so 4 is one past the end.
    EXPECT_EQ(ErrorOf([&] { insert.Bind(4, FieldValue::Text("x")); }), JetError::kInvalidOperation);
    db.Close();
    // The statement object outlives the connection, but binding to it after Close reports that the
    // database is not open.
    EXPECT_EQ(ErrorOf([&] { insert.Bind(0, FieldValue::Text("x")); }), JetError::kNotOpen);
}

} // namespace
