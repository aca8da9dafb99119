// Writing statements: the repair of duplicate subgroup times, the second
// try, and the report of a write that failed.
#include "tests/support/SpineFixture.h"

#include "platform/sound/Sound.h"
#include "platform/ui/DialogTemplate.h"

using namespace platform;
using namespace partfiles;

namespace {

// Checks how ExecuteWriteSQL deals with statements the Part file rejects. An insert at a time
// already stored is moved to the next free second, and any other failure is tried once more and
// then reported. The tests first write rows to take certain times, then send a colliding statement
// and compare m_InsertedTime with what Times() finds in the file. m_InsertedTime holds the time a
// subgroup was moved to and is empty when it went in as written. This key names the table, the
// document's current characteristic and the target of the inserts, which must agree.
const QString kKey = "Bore ---- Lathe";

class WriteSql : public SpineFixture {
protected:
    void SetUp() override
    {
        CreatePartFile(Path("P1.MDB"), "123");
        AddCharTable(Path("P1.MDB"), kKey, 1);
        ASSERT_TRUE(m_Doc.OpenPartDatabase(Connect(Path("P1"))));
        m_Doc.m_CurrentChar = kKey;
    }
    static QString Insert(const QString& time, const QString& sample = "1.5")
    {
        // The date is fixed, so equal times collide. The time stands as "#hh:mm:ss#" text in the
        // VALUES list, the form the repair is able to move.
        return "INSERT INTO [" + kKey + "] ([Date],[Time],[Sample 1],[Shift],[Invalidated]) VALUES (#10/25/2004#,#" +
               time + "#," + sample + ",'A','N')";
    }
    // The times stored on 10/25/2004, in order.
    QStringList Times()
    {
        // Reads through a connection of its own, so the result shows what reached the file and not
        // what the document believes.
        db::Database file;
        file.Open(Path("P1.MDB").toStdString());
        db::Recordset rs(file);
        rs.Open(("SELECT [Time] FROM [" + kKey + "] ORDER BY [Time]").toStdString());
        QStringList times;
        for (; !rs.IsEOF(); rs.MoveNext())
            times << QString::fromStdString(db::FormatDateTime(rs.GetDateTime(0), "%H:%M:%S"));
        return times;
    }

    CQuorinDoc m_Doc;
};

struct RepairCase {
    QStringList taken;
    const char* time;
    const char* written;
};

TEST_F(WriteSql, ATakenTimeIsMovedToTheNextFreeSecond)
{
    // The move carries over: 10:15:59 goes to the next minute and 10:59:59 to the next hour. In
    // the last row 08:00:02 is a gap between taken seconds and is used, rather than the time after
    // 08:00:04.
    const RepairCase cases[] = {
        {{"10:15:59"}, "10:15:59", "10:16:00"},
        {{"10:59:59"}, "10:59:59", "11:00:00"},
        {{"07:00:00", "07:00:01", "07:00:02"}, "07:00:00", "07:00:03"},
        // The first free second, also when later ones are taken.
        {{"08:00:00", "08:00:01", "08:00:03", "08:00:04"}, "08:00:00", "08:00:02"},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.time);
        for (const QString& t : c.taken)
            ASSERT_TRUE(m_Doc.ExecuteWriteSQL(Insert(t)));
        EXPECT_TRUE(m_Doc.ExecuteWriteSQL(Insert(c.time)));
        EXPECT_EQ(m_Doc.m_InsertedTime, c.written);
        EXPECT_TRUE(Times().contains(c.written));
        // Empties the table so that the taken times of one case cannot affect the next.
        EXPECT_TRUE(m_Doc.ExecuteWriteSQL("DELETE * FROM [" + kKey + "]"));
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// Takes `count` seconds from 07:00:00 on, in one go.
void TakeSeconds(const QString& path, int count)
{
    QStringList inserts;
    // The hour is fixed at 07, so count may be at most 3600. With 150 the last time is 07:02:29,
    // from i = 149.
    for (int i = 0; i < count; ++i)
        inserts << SubgroupInsert(kKey, "10/25/2004", QString::asprintf("07:%02d:%02d", i / 60, i % 60), {"1"}, "A");
    RunSql(path, inserts);
}

// However many seconds are taken, the subgroup goes in at the first free
// one after them, and the next subgroups of the same time each one later.
TEST_F(WriteSql, EveryTakenSecondIsPassedOverHoweverManyThereAre)
{
    TakeSeconds(Path("P1.MDB"), 150);
    EXPECT_TRUE(m_Doc.ExecuteWriteSQL(Insert("07:00:00", "2.5")));
    EXPECT_EQ(m_Doc.m_InsertedTime, "07:02:30");
    // Each insert asks for 07:00:00 and lands one second after the one before: the first at
    // 07:02:31, the 200th at 07:05:50.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(m_Doc.ExecuteWriteSQL(Insert("07:00:00", QString::number(i))));
    EXPECT_EQ(m_Doc.m_InsertedTime, "07:05:50");
    // A time among the taken ones goes after them too; a free time stays.
    EXPECT_TRUE(m_Doc.ExecuteWriteSQL(Insert("07:03:00", "3.5")));
    EXPECT_EQ(m_Doc.m_InsertedTime, "07:05:51");
    EXPECT_TRUE(m_Doc.ExecuteWriteSQL(Insert("06:59:59", "4.5")));
    // A free time is written unchanged, and the 07:05:51 of the previous write must not linger
    // here.
    EXPECT_EQ(m_Doc.m_InsertedTime, "");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    QStringList times = Times();
    // 150 prepared rows, 1 moved, 200 in the loop and the last 2 make 353.
    ASSERT_EQ(times.size(), 353);
    EXPECT_EQ(times.first(), "06:59:59");
    EXPECT_EQ(times.last(), "07:05:51");
    // removeDuplicates returns how many entries it removed, so 0 means that no time is stored
    // twice.
    EXPECT_EQ(times.removeDuplicates(), 0);
}

TEST_F(WriteSql, ATakenLastSecondOfTheDayIsUnfixableAndNothingIsWritten)
{
    ASSERT_TRUE(m_Doc.ExecuteWriteSQL(Insert("23:59:59")));
    m_Prompts.Answer(IDOK);
    // The next second would belong to another day, and the repair does not change the date.
    EXPECT_FALSE(m_Doc.ExecuteWriteSQL(Insert("23:59:59", "2.5")));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "UNFIXABLE ERROR! \n\nThere is a duplicate TimeStamp at 23:59:59");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Duplicate Time at 23:59:59");
    EXPECT_EQ(Times(), QStringList{"23:59:59"});
}

TEST_F(WriteSql, ATakenTimeWithoutATimeTextToMoveIsReportedAndNotWritten)
{
    // 0.5 is half a day and is stored as 12:00:00, so the same statement sent twice collides
    // without containing a time text.
    const QString dayFraction = "INSERT INTO [" + kKey + "] ([Date],[Time],[Sample 1]) VALUES (#10/25/2004#,0.5,1)";
    const QString copy = "INSERT INTO [" + kKey + "] ([Date],[Time],[Sample 1]) SELECT [Date],[Time],[Sample 1] FROM [" +
                         kKey + "]";
    const struct {
        const char* name;
        QString first;  // takes the time
        QString second; // collides, with no "VALUES (" time to move
    } cases[] = {
        {"time as a day fraction", dayFraction, dayFraction},
        {"rows copied without VALUES", Insert("12:00:00"), copy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_Doc.ExecuteWriteSQL(c.first));
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        testing_support::ScriptedModals modals;
        // Has to be set up before the write, as a modal dialog holds the call until it is closed.
        modals.Press(kIdOk);
        EXPECT_FALSE(m_Doc.ExecuteWriteSQL(c.second));
        // A single box: a collision that cannot be moved goes straight to the final report,
        // without the offer to try again that other failures get.
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Inserting the data on the second try.");
        EXPECT_EQ(Times(), QStringList{"12:00:00"});
        ASSERT_TRUE(m_Doc.ExecuteWriteSQL("DELETE * FROM [" + kKey + "]"));
    }
}

TEST_F(WriteSql, AnyOtherFailureIsTriedAgainThenReportedWithTheStatement)
{
    ClearSoundRequests();
    // Longer than 80 characters, so that the shown statement is folded.
    const QString sql = "INSERT INTO [No Such Table] ([Date],[Time],[Sample 1]) VALUES (#10/25/2004#,#08:00:00#,12.25)";
    // The fold comes after 81 characters, so a shorter statement would leave the second line
    // untested.
    ASSERT_GT(sql.size(), 81);
    // One answer for the offer to try again, one for the final report.
    m_Prompts.Answer({IDOK, IDOK});

    EXPECT_FALSE(m_Doc.ExecuteWriteSQL(sql));

    EXPECT_EQ(SoundRequests(), QStringList{"uh-oh.wav ASYNC"});
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    // Cuts the engine's description out of the stored text and drops the closing line break. Both
    // tries fail for the same reason, so it serves for both boxes.
    const QString description = m_Doc.m_DaoErrorText.section("The error was: \n\n\t", 1).chopped(1);
    EXPECT_FALSE(description.isEmpty());
    EXPECT_EQ(m_Prompts.Shown()[0].text, "The first write attempt failed. \n\nThe error was: \n\n\t" + description +
                                             "\n\nClick OK to try again ...");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error");
    const QString folded = "<" + sql.left(81) + "\n " + sql.mid(81) + ">";
    EXPECT_EQ(m_Prompts.Shown()[1].text, "An error occurred trying to Insert data using the following statement:\n\n" +
                                             folded + "\n\nThe error was: \n\n\t" + description + "\n");
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "Error Inserting the data on the second try.");
    EXPECT_EQ(m_Prompts.Shown()[1].Icon(), unsigned(MB_ICONEXCLAMATION));
    // The statement goes to the "Database Error" dialog for copying.
    EXPECT_EQ(m_App.m_Copied, QStringList{sql});
}

TEST_F(WriteSql, TheStatementIsShownInTheStatusBarWhenAsked)
{
    m_App.m_SpecialOptions = "x, showsqlwritedatatable, y";
    const QString sql = Insert("08:00:00");
    EXPECT_TRUE(m_Doc.ExecuteWriteSQL(sql));
    ASSERT_FALSE(m_App.m_StatusTexts.isEmpty());
    // Shows the first 18 and the last 55 characters; the test statement is longer than these 73,
    // so its middle is left out.
    EXPECT_EQ(m_App.m_StatusTexts.last(), "SQL: " + sql.left(18) + " ... " + sql.right(55) + ".   ");
}

} // namespace
