// The statements that store a subgroup, exactly as the Part file gets them.
#include "entry/subgroup/SubgroupStatement.h"
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

using entry::ComposeSubgroupStatements;
using entry::SubgroupRow;

namespace {

// The key stays 10/25/2004 14:03:00 whatever date and time are passed in, so a test can tell the
// row looked for in the WHERE part from the values written. The kept list is left empty, and an
// update then writes every field.
SubgroupRow Bore(bool newSubgroup, const QString& date, const QString& time, const QString& sample,
                 const QString& op)
{
    SubgroupRow row;
    row.table = "Bore ---- Line 2";
    row.fields = {{"Date", "Date", date}, {"Time", "Date", time}, {"Sample 1", "sample", sample},
                  {"Operator", "text", op}};
    row.newSubgroup = newSubgroup;
    row.keyMonth = 10, row.keyDay = 25, row.keyYear = 2004, row.keyTime = "14:03:00";
    return row;
}

} // namespace

TEST(SubgroupStatement, TheInsertAndTheUpdateOfASubgroup)
{
    // The seconds missing from "14:03" are filled in, and the result also carries the date and
    // time as written, apart from the SQL text.
    const auto insert = ComposeSubgroupStatements(Bore(true, "10/25/2004", "14:03", "1.502", "Ann"));
    EXPECT_EQ(insert.statements,
              QStringList{"INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Operator]) VALUES "
                          "('10/25/2004', '14:03:00', 1.502, 'Ann')"});
    EXPECT_EQ(insert.date, "10/25/2004");
    EXPECT_EQ(insert.time, "14:03:00");
    // The new values stand between quotes and the key between # signs, while a sample goes in bare
    // as a number.
    const auto update = ComposeSubgroupStatements(Bore(false, "10/25/2004", "14:03:00", "1.502", "Ann"));
    EXPECT_EQ(update.statements,
              QStringList{"UPDATE DISTINCTROW[Bore ---- Line 2] SET [Date]='10/25/2004', [Time]='14:03:00', "
                          "[Sample 1]=1.502, [Operator]='Ann' WHERE (([Date] LIKE #10/25/2004#) AND ([Time] LIKE "
                          "#14:03:00#))"});
}

TEST(SubgroupStatement, ValuesOfEveryKind)
{
    // A two-digit year is the year of its century nearest the clock's.
    const platform::ScopedManualClock clock({2026, 12, 14, 9, 0, 0, 0});
    struct Case {
        QString date, time, sample, op;
        // The text after VALUES, in the order of the columns; the rest of the statement is the
        // same for each case.
        QString values;
    };
    // With the clock in 2026, "75" becomes 2075 (49 years ahead, against 51 back) and "80" becomes
    // 1980 (46 back, against 54 ahead). 12:15 AM is hour 0 and 12:30 PM stays hour 12. An empty
    // time is written as midnight, but an incomplete date, an empty sample or an empty text as
    // Null. Numbers lose their plus sign and needless zeros, a quote is doubled, and a bar becomes
    // a slash.
    const Case cases[] = {
        {"10/25/2004", "1:05 pm", "+0012.5", "O'Neil|B", "('10/25/2004', '13:05:00', 12.5, 'O''Neil/B')"},
        {"10/25/04", "12:15 AM", "", "", "('10/25/2004', '00:15:00', Null, Null)"},
        {"10/25/85", "12:30 PM", "-0.250", "Bo", "('10/25/1985', '12:30:00', -0.25, 'Bo')"},
        {"10/5/80", "8:00", "1", "Bo", "('10/5/1980', '08:00:00', 1, 'Bo')"},
        {"10/5/75", "8:00", "1", "Bo", "('10/5/2075', '08:00:00', 1, 'Bo')"},
        {"10/5/81", "8:00", "1", "Bo", "('10/5/1981', '08:00:00', 1, 'Bo')"},
        {"1/", "07.45.10", "3", "Bo", "(Null, '07:45:10', 3, 'Bo')"},
        {"10/25/2004", "", "3", "Bo", "('10/25/2004', '00:00:00', 3, 'Bo')"},
    };
    for (const Case& c : cases) {
        const auto insert = ComposeSubgroupStatements(Bore(true, c.date, c.time, c.sample, c.op));
        // value(0) gives an empty text if no statement came back, so the case fails by comparison
        // instead of reading past the list.
        EXPECT_EQ(insert.statements.value(0),
                  "INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Operator]) VALUES " + c.values);
    }
}

TEST(SubgroupStatement, YearsCompletedByTheDateOrderAndDotsInTheTableName)
{
    SubgroupRow row = Bore(true, "25/10/04", "14:03", "1", "Ann");
    row.dateStyle = 1;
    // A dot in the table name is written as the middle dot U+00B7, also inside the brackets.
    row.table = "Dia. 2 ---- Line 2";
    row.fields.push_back({"Invalidated", "text", ""});
    // The Invalidated column takes its value from this flag and not from the field's text: the
    // text is empty both times, yet 'Y' and then 'N' is written, never Null.
    row.invalidated = true;
    EXPECT_EQ(ComposeSubgroupStatements(row).statements.value(0),
              QString("INSERT INTO [Dia\u00B7 2 ---- Line 2] ([Date], [Time], [Sample 1], [Operator], [Invalidated]) "
                      "VALUES ('25/10/2004', '14:03:00', 1, 'Ann', 'Y')"));
    // The year is completed at the front this time: "04/10/25" is written as 2004/10/25, so the
    // order of the date style is kept in the value.
    row.dateStyle = 2;
    row.fields[0].text = "04/10/25";
    row.invalidated = false;
    EXPECT_EQ(ComposeSubgroupStatements(row).statements.value(0),
              QString("INSERT INTO [Dia\u00B7 2 ---- Line 2] ([Date], [Time], [Sample 1], [Operator], [Invalidated]) "
                      "VALUES ('2004/10/25', '14:03:00', 1, 'Ann', 'N')"));
}

// 126 fields go into one UPDATE; the 127th into a second with the same key.
TEST(SubgroupStatement, AnUpdateOfManyFieldsIsWrittenInTwoParts)
{
    for (int count : {126, 127}) {
        SubgroupRow row = Bore(false, "10/25/2004", "14:03:00", "1", "Ann");
        // Bore gives fields 0 to 3, so each added name carries its own index: 126 fields end with
        // T125, 127 with T126.
        while (int(row.fields.size()) < count)
            row.fields.push_back({QString("T%1").arg(row.fields.size()), "text", "x"});
        const auto update = ComposeSubgroupStatements(row);
        // Stops the test if the number is wrong, since the lines below index into the list.
        ASSERT_EQ(update.statements.size(), count == 126 ? 1 : 2);
        EXPECT_TRUE(update.statements[0].endsWith("[T125]='x' WHERE (([Date] LIKE #10/25/2004#) AND ([Time] LIKE "
                                                  "#14:03:00#))"));
        if (count == 127) {
            EXPECT_EQ(update.statements[1], "UPDATE DISTINCTROW[Bore ---- Line 2] SET [T126]='x' WHERE (([Date] LIKE "
                                            "#10/25/2004#) AND ([Time] LIKE #14:03:00#))");
        }
    }
}

// The date goes in as the check reads it: whatever follows its numbers (a
// dropped "1/1/04'+'") never reaches the statement. Other texts are quoted.
TEST(SubgroupStatement, TheDateGoesInAsTheCheckReadsItAndEveryTextIsQuoted)
{
    const struct {
        QString date;
        int dateStyle;
        // The date as it must stand in the statement, quotes included, or Null.
        QString value;
    } cases[] = {
        {"1/1/04'+'", 0, "'1/1/2004'"},
        {"10-25-04", 0, "'10/25/2004'"},
        {"01/05/2004", 0, "'1/5/2004'"},
        {"25/10/04' OR 1=1", 1, "'25/10/2004'"},
        {"04/10/25", 2, "'2004/10/25'"},
        {"13/45/2004'", 0, "Null"},
        {"'", 0, "Null"},
    };
    // Leading zeros go ("01/05/2004" becomes 1/5/2004) and the parts come out joined by slashes. A
    // date with an impossible month or with no numbers at all is written as Null as a whole, not
    // in part.
    for (const auto& c : cases) {
        SubgroupRow row = Bore(true, c.date, "14:03", "1", "Ann");
        row.dateStyle = c.dateStyle;
        const auto insert = ComposeSubgroupStatements(row);
        EXPECT_EQ(insert.statements.value(0),
                  "INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Operator]) VALUES (" + c.value +
                      ", '14:03:00', 1, 'Ann')")
            << c.date.toStdString();
    }
    SubgroupRow row = Bore(true, "10/25/2004", "14:03", "1", "Ann");
    // The type "Date" alone does not make a field the subgroup's date: under another name its text
    // is kept as typed, with each quote doubled.
    row.fields.push_back({"Checked", "Date", "1/2/04'+'"});
    EXPECT_TRUE(ComposeSubgroupStatements(row).statements.value(0).endsWith(", '1/2/04''+''')"));
}

// An update writes only what the user changed: a stored text the form
// could not show as it is, or a sample stored with more places than shown,
// stays as stored.
TEST(SubgroupStatement, AnUpdateLeavesOutTheFieldsKeptAsShown)
{
    SubgroupRow row = Bore(false, "10/25/2004", "14:03:00", "1.502", "Ann");
    row.fields.push_back({"Invalidated", "text", ""});
    // One entry for each field, in the same order; true leaves the field out of the SET part. Only
    // entry 2 is false, so only Sample 1 is written.
    row.kept = {true, true, false, true, true};
    EXPECT_EQ(ComposeSubgroupStatements(row).statements,
              QStringList{"UPDATE DISTINCTROW[Bore ---- Line 2] SET [Sample 1]=1.502 WHERE (([Date] LIKE "
                          "#10/25/2004#) AND ([Time] LIKE #14:03:00#))"});
    // With nothing changed there is no statement at all, rather than an UPDATE with an empty SET
    // part.
    row.kept = {true, true, true, true, true};
    EXPECT_TRUE(ComposeSubgroupStatements(row).statements.isEmpty());
}

// Whatever the user changed, the date and time written are those the form
// holds, read as the save writes them: the subgroup is found under them.
TEST(SubgroupStatement, AnUpdateGivesTheDateAndTimeOfTheFormChangedOrNot)
{
    const struct {
        QString date, time;
        // Entries 0 and 1 stand for Date and Time. The last case keeps both, and "2:03 pm" must
        // still come back as 14:03:00.
        std::vector<bool> kept;
        QString writtenDate, writtenTime;
    } cases[] = {
        {"10/25/2004", "3:00 pm", {true, false, true, true}, "10/25/2004", "15:00:00"},
        {"11/2/04", "14:03:00", {false, true, true, true}, "11/2/2004", "14:03:00"},
        {"11/3/2004", "1:30 PM", {false, false, true, true}, "11/3/2004", "13:30:00"},
        {"10/25/2004", "2:03 pm", {true, true, false, true}, "10/25/2004", "14:03:00"},
    };
    for (const auto& c : cases) {
        SubgroupRow row = Bore(false, c.date, c.time, "1.5", "Ann");
        row.kept = c.kept;
        const auto update = ComposeSubgroupStatements(row);
        EXPECT_EQ(update.date, c.writtenDate) << c.date.toStdString();
        EXPECT_EQ(update.time, c.writtenTime) << c.time.toStdString();
    }
}

// A second part finds the row where the first part moved it: under the
// date and time just written, month first whatever the date order.
TEST(SubgroupStatement, TheSecondPartOfAnUpdateFindsTheRowWhereTheFirstPutIt)
{
    const struct {
        QString date, time;
        int dateStyle;
        // True when date and time were not changed; the first part then leaves the row under its
        // old key, and the second must look there.
        bool keyKept;
        QString where;
    } cases[] = {
        {"11/3/2004", "15:00:00", 0, false, "(([Date] LIKE #11/3/2004#) AND ([Time] LIKE #15:00:00#))"},
        {"3/11/2004", "14:03:00", 1, false, "(([Date] LIKE #11/3/2004#) AND ([Time] LIKE #14:03:00#))"},
        {"2004/11/3", "14:03:00", 2, false, "(([Date] LIKE #11/3/2004#) AND ([Time] LIKE #14:03:00#))"},
        {"10/25/2004", "14:03:00", 0, true, "(([Date] LIKE #10/25/2004#) AND ([Time] LIKE #14:03:00#))"},
    };
    for (const auto& c : cases) {
        SubgroupRow row = Bore(false, c.date, c.time, "1", "Ann");
        row.dateStyle = c.dateStyle;
        while (row.fields.size() < 127)
            row.fields.push_back({QString("T%1").arg(row.fields.size()), "text", "x"});
        row.kept.assign(row.fields.size(), false);
        // The split goes by the position of a field, not by how many are written: with date and
        // time kept, the first part sets only 124 fields, and T126 still goes into the second.
        row.kept[0] = row.kept[1] = c.keyKept;
        const auto update = ComposeSubgroupStatements(row);
        ASSERT_EQ(update.statements.size(), 2);
        // The first part always looks for the old key, since the row has not moved yet.
        EXPECT_TRUE(update.statements[0].endsWith(
            "WHERE (([Date] LIKE #10/25/2004#) AND ([Time] LIKE #14:03:00#))"));
        // Under date style 1 the form's "3/11/2004" is the third of November, so the second part
        // has to look for #11/3/2004#.
        EXPECT_EQ(update.statements[1], "UPDATE DISTINCTROW[Bore ---- Line 2] SET [T126]='x' WHERE " + c.where)
            << c.date.toStdString();
    }
}
