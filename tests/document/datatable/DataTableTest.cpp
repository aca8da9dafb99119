// Loading subgroups into memory and deleting them.
#include "platform/os/Clock.h"
#include "tests/support/SpineFixture.h"

using namespace platform;
using namespace partfiles;

namespace {

// Exercises loading and deleting subgroups on real part files made for each test. Rows are queued
// with Add, written by Store, and read back after Open has connected the document and set its
// characteristic and fields. Read_DataTable then runs a newest-first statement and leaves the
// subgroups in memory oldest first, where SgText and SgValue reach them by index. The date
// settings in m_App decide how dates show. Message boxes are answered in advance through
// m_Prompts, which also records what was shown.
const QString kKey = "Bore ---- Lathe";
// Both keys sort descending because the load reverses the rows it receives: the last row returned
// ends up at index 0.
const QString kSelect = "SELECT * FROM [Bore ---- Lathe]  ORDER BY [Date] DESC,[Time] DESC";

// Base of the fixtures below. The usual order is Add, Store, Open, then Read_DataTable; a row that
// is added but not stored never reaches the table.
class DataTable : public SpineFixture {
protected:
    void SetUp() override
    {
        // Style and format describe the same date order, here month first, and have to be changed
        // together.
        m_App.m_DateStyle = 0;
        m_App.m_DateFormat = "%m/%d/%Y";
        CreatePartFile(Path("P1.MDB"), "123");
        AddCharTable(Path("P1.MDB"), kKey, 2);
    }
    // Needs the part file from SetUp. sgSize must match the number of sample columns in the table,
    // which is 2 for the one made there. Setting m_CurrentChar matters because Read_DataTable
    // refuses to run while it is empty.
    void Open(int sgSize = 2)
    {
        ASSERT_TRUE(m_Doc.OpenPartDatabase(Connect(Path("P1"))));
        m_Doc.m_CurrentChar = kKey;
        SetFieldList(m_Doc, sgSize);
    }
    // Only queues the insert. The date is given month first whatever order the application shows,
    // and an empty sample text stands for a missing value.
    void Add(const QString& date, const QString& time, const QStringList& samples, const QString& shift)
    {
        m_Rows << SubgroupInsert(kKey, date, time, samples, shift);
    }
    // The table as another program may write it: its key columns may hold
    // a Null and its texts any length.
    void UncheckedTable()
    {
        // The replacement has the same table name, so Open and the statements work on it
        // unchanged. Its "Shift" is 10 characters wide, the width the text test relies on.
        RunRawSql(Path("P1.MDB"), "DROP TABLE \"" + kKey + "\"");
        RunRawSql(Path("P1.MDB"), "CREATE TABLE \"" + kKey + "\" (\"Date\" DATETIME, \"Time\" DATETIME, "
                                  "\"Sample 1\" DOUBLE, \"Sample 2\" DOUBLE, \"Shift\" TEXT(10), "
                                  "\"Invalidated\" TEXT(1))");
    }
    // Writes the queue in one call and empties it, so that a later Store does not insert the same
    // rows twice.
    void Store()
    {
        RunSql(Path("P1.MDB"), m_Rows);
        m_Rows.clear();
    }
    // Date, time and shift of each loaded subgroup, oldest first.
    QStringList Loaded() const
    {
        QStringList rows;
        // Bounded by m_NumSgs and not by the size of the arrays, which hold a spare record. Text
        // fields 0, 1 and 2 are date, time and shift.
        for (int i = 0; i < m_Doc.m_NumSgs; ++i)
            rows << m_Doc.SgText(i, 0) + " " + m_Doc.SgText(i, 1) + " " + m_Doc.SgText(i, 2);
        return rows;
    }

    // Fixes the present at 9:00 on 26 October 2004, which is what "Today" in a selection resolves
    // to. Declared before the document, it is in place before the document is built and outlives
    // it.
    ScopedManualClock m_Clock{{2004, 10, 26, 9, 0, 0, 0}};
    CQuorinDoc m_Doc;
    // Inserts waiting for the next Store.
    QStringList m_Rows;
};

// The rows are added out of date order, so the order in memory can only come from the statement
// and the reversal. Three subgroups loaded make four records with the spare one, and at 2 samples
// each that is 8 values.
TEST_F(DataTable, SubgroupsArriveNewestFirstAndAreHeldOldestFirst)
{
    Add("10/25/2004", "08:00:00", {"1.5", ""}, "A");
    Add("10/26/2004", "07:30:00", {"2.5", "3.5"}, "");
    Add("10/25/2004", "14:05:09", {"", "4"}, "B");
    Store();
    Open();
    ASSERT_TRUE(m_Doc.Read_DataTable(kSelect, 0, 1));
    EXPECT_EQ(Loaded(), (QStringList{"10/25/2004 08:00:00 A", "10/25/2004 14:05:09 B", "10/26/2004 07:30:00 "}));
    EXPECT_EQ(m_Doc.SgValue(0, 0), 1.5);
    // An empty sample becomes the marker value and keeps its place, so the other sample of the
    // subgroup does not shift.
    EXPECT_EQ(m_Doc.SgValue(0, 1), CQuorinDoc::kMissingValue);
    EXPECT_EQ(m_Doc.SgValue(1, 0), CQuorinDoc::kMissingValue);
    EXPECT_EQ(m_Doc.SgValue(2, 1), 3.5);
    EXPECT_EQ(m_Doc.SgText(1, 3), "N");  // Invalidated
    EXPECT_EQ(m_Doc.m_NumSgs, 3);
    EXPECT_EQ(m_Doc.m_NumSgsRead, 3);
    EXPECT_EQ(m_Doc.m_TotalSgs, 3);
    EXPECT_TRUE(m_Doc.m_DataArraysAllocated);
    // One record more than loaded.
    EXPECT_EQ(m_Doc.m_SgValues.size(), 4u * 2);
    EXPECT_EQ(m_Doc.m_SgTexts.Count(), 4);
    EXPECT_EQ(m_Doc.m_SgTexts.Slots(), 4);
    // The statement has no condition to rewrite, so it is kept exactly as given.
    EXPECT_EQ(m_Doc.m_DataSQL, kSelect);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(DataTable, DatesFollowTheApplicationsDateOrder)
{
    Add("10/25/2004", "08:00:00", {"1", "2"}, "A");
    Store();
    Open();
    // Style 0 is month first, 1 day first and 2 year first. One stored row is read again under
    // each.
    const std::pair<int, const char*> styles[] = {{0, "10/25/2004"}, {1, "25/10/2004"}, {2, "2004/10/25"}};
    for (const auto& [style, shown] : styles) {
        m_App.m_DateStyle = style;
        // The style doubles as the index into the list of formats, which keeps the two in step.
        m_App.m_DateFormat = QStringList{"%m/%d/%Y", "%d/%m/%Y", "%Y/%m/%d"}[style];
        ASSERT_TRUE(m_Doc.Read_DataTable(kSelect, 0, 1));
        EXPECT_EQ(m_Doc.SgText(0, 0), shown);
    }
}

// A format with %y still shows four digits, and the century comes from the stored date: 1985 and
// 2030 both keep theirs, although 2030 lies after the test's clock.
TEST_F(DataTable, ADateWithATwoDigitYearGetsItsCentury)
{
    Add("04/15/2005", "08:00:00", {"1", "2"}, "A");
    Add("12/01/1985", "08:00:00", {"1", "2"}, "A");
    Add("01/02/2030", "08:00:00", {"1", "2"}, "A");
    Store();
    Open();
    m_App.m_DateFormat = "%m/%d/%y";
    ASSERT_TRUE(m_Doc.Read_DataTable(kSelect, 0, 1));
    EXPECT_EQ(Loaded(), (QStringList{"12/01/1985 08:00:00 A", "04/15/2005 08:00:00 A", "01/02/2030 08:00:00 A"}));
    // With the year in front, the century has to be placed at the start of the text instead of the
    // end.
    m_App.m_DateStyle = 2;
    m_App.m_DateFormat = "%y/%m/%d";
    ASSERT_TRUE(m_Doc.Read_DataTable(kSelect, 0, 1));
    EXPECT_EQ(m_Doc.SgText(0, 0), "1985/12/01");
    EXPECT_EQ(m_Doc.SgText(1, 0), "2005/04/15");
}

TEST_F(DataTable, TheZeroDateIsAnEmptyText)
{
    // The key columns hold no Null: a date never entered is the zero date.
    RunSql(Path("P1.MDB"), {"INSERT INTO [" + kKey + "] ([Date],[Time],[Sample 1]) VALUES (#12/30/1899#, #08:00:00#, 1)"});
    Open();
    ASSERT_TRUE(m_Doc.Read_DataTable(kSelect, 0, 1));
    ASSERT_EQ(m_Doc.m_NumSgs, 1);
    // Only the date is blank. The time is stored on that same zero day and must still show.
    EXPECT_EQ(m_Doc.SgText(0, 0), "");
    EXPECT_EQ(m_Doc.SgText(0, 1), "08:00:00");
}

// One stored date and time with the texts expected for them. The stored forms are pasted into the
// insert as they stand, so they carry their own quotes, or none for Null and for a plain day
// number.
struct StoredWhenCase {
    const char* date;  // as stored, SQL
    const char* time;
    const char* shown;         // under "%m/%d/%Y"
    const char* shownWithTime; // under "%m/%d/%Y %H:%M"
    const char* shownTime;
};

// Rows of a day store the same date: a date or time stored as the one
// before it shows as that one did, and every other stored form as ever.
TEST_F(DataTable, EachStoredFormOfADateOrTimeShowsWhateverTheRowBeforeIt)
{
    // In load order (newest first) the rows come as listed: "Sample 1"
    // orders them.
    const StoredWhenCase cases[] = {
        {"'2004-10-25 00:00:00'", "'1899-12-30 08:00:00'", "10/25/2004", "10/25/2004 00:00", "08:00:00"},
        {"'2004-10-25 00:00:00'", "'1899-12-30 00:00:00'", "10/25/2004", "10/25/2004 00:00", "00:00:00"},
        {"Null", "'1899-12-30 00:00:00'", "", "", "00:00:00"},
        {"'2004-10-25 00:00:00'", "'1899-12-30 09:00:00'", "10/25/2004", "10/25/2004 00:00", "09:00:00"},
        {"'2004-10-25 14:30:00'", "'1899-12-30 09:00:00'", "10/25/2004", "10/25/2004 14:30", "09:00:00"},
        {"'2004-10-25 25:00:00'", "'1899-12-30 10:00:00'", "", "", "10:00:00"},
        {"'2004-10-25 00:00:00'", "'1899-12-30 10:00:00'", "10/25/2004", "10/25/2004 00:00", "10:00:00"},
        {"'10/25/2004'", "'1899-12-30 11:00:00'", "10/25/2004", "10/25/2004 00:00", "11:00:00"},
        {"'10/25/2004'", "'1899-12-30'", "10/25/2004", "10/25/2004 00:00", "00:00:00"},
        {"'2004-10-25'", "'2004-10-25 12:00:00'", "10/25/2004", "10/25/2004 00:00", "12:00:00"},
        {"38285", "'8:05 PM'", "10/25/2004", "10/25/2004 00:00", "20:05:00"},
        {"'2004-10-26 00:00:00'", "'1899-12-30 25:00:00'", "10/26/2004", "10/26/2004 00:00", ""},
        {"'2004-10-26 00:00:00'", "'1899-12-30 23:59:59'", "10/26/2004", "10/26/2004 00:00", "23:59:59"},
        {"'2004-10-26T00:00:00'", "'1899-12-30 23:59:59'", "10/26/2004", "10/26/2004 00:00", "23:59:59"},
        {"'1899-12-30 00:00:00'", "'1899-12-30 23:59:59'", "", "", "23:59:59"},
    };
    // The strict table would not take the Null date among the cases.
    UncheckedTable();
    const int n = int(std::size(cases));
    // "Sample 1" counts down from n, so sorting it descending returns the rows as listed: of 15
    // cases, the first gets 15 and the last gets 1. Sorting by date would separate the neighbours
    // this test is about.
    for (int i = 0; i < n; ++i)
        RunRawSql(Path("P1.MDB"),
                  QString("INSERT INTO \"%1\" (\"Date\", \"Time\", \"Sample 1\") VALUES (%2, %3, %4)")
                      .arg(kKey, cases[i].date, cases[i].time)
                      .arg(n - i));
    Open();
    // The second pass reads the same rows with a format that shows the time of day, where a date
    // stored with 14:30 must differ from the midnight row before it.
    for (const bool withTime : {false, true}) {
        const char* format = withTime ? "%m/%d/%Y %H:%M" : "%m/%d/%Y";
        SCOPED_TRACE(format);
        m_App.m_DateFormat = format;
        // Drops the box recorded in the first pass, as exactly one is expected for each read.
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        ASSERT_TRUE(m_Doc.Read_DataTable("SELECT * FROM [" + kKey + "] ORDER BY [Sample 1] DESC", 0, 1));
        ASSERT_EQ(m_Doc.m_NumSgs, n);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            // Memory holds the reverse of the load order: of 15 rows, case 0 sits at index 14.
            const int sg = n - 1 - i;
            EXPECT_EQ(m_Doc.SgText(sg, 0), withTime ? cases[i].shownWithTime : cases[i].shown);
            EXPECT_EQ(m_Doc.SgText(sg, 1), cases[i].shownTime);
        }
        // The date and the time that are none are counted as unreadable.
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        // The two are the date with hour 25 and the time with hour 25. The Null date and the zero
        // date also show as empty, but they are not counted.
        EXPECT_TRUE(m_Prompts.Shown()[0].text.startsWith("2 value(s) of the characteristic"))
            << m_Prompts.Shown()[0].text.toStdString();
    }
}

// A text field shows its stored text trimmed and cut to its width, in
// whatever form another program stored it.
TEST_F(DataTable, EachStoredFormOfATextIsTrimmedAndCutToItsWidth)
{
    // SQL literal and expected text. Trimming comes before the cut: in the accented case, cutting
    // to 10 first would count the leading blank and leave only nine letters.
    const std::pair<const char*, const char*> cases[] = {
        {"'A'", "A"},
        {"Null", ""},
        {"'  B \t'", "B"},
        {"'ABCDEFGHIJKL'", "ABCDEFGHIJ"},
        {"' M\u00fcller '", "M\u00fcller"},
        // Beyond its width in characters, not bytes.
        {"' \u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9'",
         "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"},
        {"X'4142'", "AB"},
        {"12.5", "12.5"},
        {"''", ""},
    };
    UncheckedTable();
    const int n = int(std::size(cases));
    // The row number goes into the minutes, and "Sample 1" counts down to fix the load order as in
    // the test above.
    for (int i = 0; i < n; ++i)
        RunRawSql(Path("P1.MDB"), QString("INSERT INTO \"%1\" (\"Date\", \"Time\", \"Sample 1\", \"Shift\") "
                                          "VALUES ('2004-10-25 00:00:00', '1899-12-30 08:%2:00', %3, %4)")
                                      .arg(kKey)
                                      .arg(i, 2, 10, QChar('0'))
                                      .arg(n - i)
                                      .arg(QString::fromUtf8(cases[i].first)));
    Open();
    ASSERT_TRUE(m_Doc.Read_DataTable("SELECT * FROM [" + kKey + "] ORDER BY [Sample 1] DESC", 0, 1));
    ASSERT_EQ(m_Doc.m_NumSgs, n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(m_Doc.SgText(n - 1 - i, 2), QString::fromUtf8(cases[i].second)) << cases[i].first;
    // A Null or empty text is a normal value and raises no message, unlike an unreadable date or
    // time.
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// Rows stored, the count passed to Read_DataTable, and the subgroups expected. A negative count
// asks for at most that many of the newest, and 0 sets no such limit.
struct CountCase {
    int rows;
    int count;
    int loaded;
};

TEST_F(DataTable, TheMostRecentAreLoaded)
{
    const CountCase cases[] = {{30, -50, 30}, {1000, -50, 50}, {30, 0, 30}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.rows);
        // The cases share one table, so rows from the one before must go first.
        RunSql(Path("P1.MDB"), {"DELETE * FROM [" + kKey + "]"});
        // The row number becomes a time in seconds, which gives each row its own time and makes a
        // higher number newer.
        for (int i = 0; i < c.rows; ++i)
            Add("10/25/2004", QString::asprintf("%02d:%02d:%02d", i / 3600, i / 60 % 60, i % 60), {"1", "2"}, "A");
        Store();
        Open();
        ASSERT_TRUE(m_Doc.Read_DataTable(kSelect, c.count, 1));
        EXPECT_EQ(m_Doc.m_NumSgs, c.loaded);
        // The total covers the whole table, so it stays at 1000 when only 50 are loaded.
        EXPECT_EQ(m_Doc.m_TotalSgs, c.rows);
        // The newest row is the last one in memory.
        const int newest = c.rows - 1;
        // For 1000 rows the newest is number 999, or 00:16:39, found at index 49 of the 50 loaded.
        EXPECT_EQ(m_Doc.SgText(c.loaded - 1, 1),
                  QString::asprintf("%02d:%02d:%02d", newest / 3600, newest / 60 % 60, newest % 60));
        // The next case opens the part file again through Open.
        m_Doc.ClosePartDatabase();
    }
}

TEST_F(DataTable, FewerRowsThanCountedAreLoadedOldestFirstAndCounted)
{
    // TOP hands back fewer rows than the count without a condition finds, as
    // when another station deletes subgroups between the count and the read.
    for (int i = 0; i < 10; ++i)
        Add("10/25/2004", QString::asprintf("08:%02d:00", i), {QString::number(i), "1"}, "A");
    Store();
    Open();
    // The read returns the rows of 08:09, 08:08 and 08:07 although 10 were counted. The oldest of
    // them must still land at index 0, with no gap for the seven that did not come.
    ASSERT_TRUE(m_Doc.Read_DataTable("SELECT TOP 3 * FROM [" + kKey + "] ORDER BY [Date] DESC,[Time] DESC", 0, 1));
    EXPECT_EQ(m_Doc.m_NumSgs, 3);
    EXPECT_EQ(Loaded(), (QStringList{"10/25/2004 08:07:00 A", "10/25/2004 08:08:00 A", "10/25/2004 08:09:00 A"}));
    // "Sample 1" holds the row number, so 7 and 9 show that the values moved together with their
    // texts.
    EXPECT_EQ(m_Doc.SgValue(0, 0), 7.0);
    EXPECT_EQ(m_Doc.SgValue(2, 0), 9.0);
}

// Rows stored, samples in a subgroup, and subgroups expected in memory.
struct CapCase {
    int rows;
    int sgSize;
    int loaded;
};

TEST_F(DataTable, ALoadIsCappedAt8000SubgroupsAnd48000Values)
{
    // The tighter cap decides. Size 5 would allow 48000 / 5 = 9600 subgroups but stops at 8000,
    // and size 10 stops at 48000 / 10 = 4800. Size 6 meets both caps exactly, and as nothing is
    // cut its load limit stays 0.
    const CapCase cases[] = {{20000, 5, 8000}, {9000, 10, 4800}, {8000, 6, 8000}};
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.sgSize);
        const QString key = QString("Cap %1 ---- Test").arg(c.sgSize);
        // Each size gets a table of its own, since the number of sample columns differs.
        AddCharTable(Path("P1.MDB"), key, c.sgSize);
        QStringList samples;
        for (int s = 0; s < c.sgSize; ++s)
            samples << QString::number(s);
        QStringList rows;
        // A day takes 1000 rows, so 20000 rows run from 1/1/2004 to 1/20/2004. Times within a day
        // do not repeat.
        for (int i = 0; i < c.rows; ++i)
            rows << SubgroupInsert(key, QString("1/%1/2004").arg(1 + i / 1000),
                                   QString::asprintf("%02d:%02d:%02d", i % 1000 / 3600, i % 1000 / 60 % 60, i % 60),
                                   samples, "A");
        RunSql(Path("P1.MDB"), rows);
        // A new document for each case, so no arrays or limits carry over from the previous size.
        CQuorinDoc doc;
        ASSERT_TRUE(doc.OpenPartDatabase(Connect(Path("P1"))));
        doc.m_CurrentChar = key;
        SetFieldList(doc, c.sgSize);
        ASSERT_TRUE(doc.Read_DataTable("SELECT * FROM [" + key + "]  ORDER BY [Date] DESC,[Time] DESC", 0, 1));
        EXPECT_EQ(doc.m_NumSgs, c.loaded);
        // The count is not capped: 20000 is reported although 8000 are held.
        EXPECT_EQ(doc.m_TotalSgs, c.rows);
        // The charts say when the caps cut the selection.
        EXPECT_EQ(doc.m_LoadLimit, c.loaded < c.rows ? c.loaded : 0);
    }
}

// A selection, the condition the document keeps from it, and the subgroups it must load.
struct RewriteCase {
    const char* condition;    // after "SELECT * FROM [Bore ---- Lathe] "
    const char* query;        // m_Query found
    QStringList loaded;       // oldest first
};

TEST_F(DataTable, TheStatementIsRewrittenBeforeItRuns)
{
    Add("10/25/2004", "08:00:00", {"1", "2"}, "A");
    // This row has no shift and must still pass the condition [Shift] <> 'A'.
    Add("10/25/2004", "09:00:00", {"1", "2"}, "");
    Add("10/26/2004", "08:00:00", {"1", "2"}, "B");
    Add("10/26/2004", "10:00:00", {"1", "2"}, "A");
    Store();
    Open();
    // The rewrites covered: an equals sign after [Time] becomes LIKE, with or without a blank
    // before it; Today becomes the clock's date; and the word WHERE and the outer brackets are
    // dropped from the kept condition. Other conditions come through unchanged.
    const RewriteCase cases[] = {
        {"WHERE [Time]=#08:00:00#", "[Time] LIKE #08:00:00#", {"10/25/2004 08:00:00 A", "10/26/2004 08:00:00 B"}},
        {"WHERE [Time] =#10:00:00#", "[Time] LIKE #10:00:00#", {"10/26/2004 10:00:00 A"}},
        {"WHERE [Date]=Today", "[DATE]=#10/26/2004#", {"10/26/2004 08:00:00 B", "10/26/2004 10:00:00 A"}},
        {"WHERE [Shift] <> 'A'", "[Shift] <> 'A'", {"10/25/2004 09:00:00 ", "10/26/2004 08:00:00 B"}},
        {" WHERE ([Shift] = 'B')", "[Shift] = 'B'", {"10/26/2004 08:00:00 B"}},
        {" WHERE [Shift] = 'A'", "[Shift] = 'A'", {"10/25/2004 08:00:00 A", "10/26/2004 10:00:00 A"}},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.condition);
        const QString sql = "SELECT * FROM [" + kKey + "] " + c.condition + " ORDER BY [Date] DESC,[Time] DESC";
        // The same document loads again for each case, so a subgroup left from the previous one
        // would show up in Loaded.
        ASSERT_TRUE(m_Doc.Read_DataTable(sql, 0, 1));
        EXPECT_EQ(m_Doc.m_Query, c.query);
        EXPECT_EQ(Loaded(), c.loaded);
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// The selection's condition is found after the table's name, whatever the
// name or the condition's texts hold.
TEST_F(DataTable, ANameOrTextHoldingSqlWordsKeepsTheSelection)
{
    // The name ends in "where", which a search of the whole statement for that word, ignoring
    // case, would find before the real condition.
    const QString key = "Bore ---- Somewhere";
    AddCharTable(Path("P1.MDB"), key, 2);
    m_Rows << SubgroupInsert(key, "10/25/2004", "08:00:00", {"1", "2"}, "A")
           << SubgroupInsert(key, "10/25/2004", "09:00:00", {"1", "2"}, "b")
           << SubgroupInsert(key, "10/26/2004", "08:00:00", {"1", "2"}, "a");
    Store();
    ASSERT_TRUE(m_Doc.OpenPartDatabase(Connect(Path("P1"))));
    m_Doc.m_CurrentChar = key;
    SetFieldList(m_Doc, 2);
    // The first condition also shows that texts compare without regard to case, as 'a' finds both
    // "A" and "a". The second holds SQL words inside its quotes, which must not be taken for the
    // end of the condition.
    const struct {
        QString condition;
        QStringList loaded;
    } cases[] = {
        {"WHERE ([Shift] = 'a')", {"10/25/2004 08:00:00 A", "10/26/2004 08:00:00 a"}},
        {"WHERE ([Shift] <> 'where ORDER BY')", {"10/25/2004 08:00:00 A", "10/25/2004 09:00:00 b", "10/26/2004 08:00:00 a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition.toStdString());
        const QString sql = "SELECT * FROM [" + key + "] " + c.condition + " ORDER BY [Date] DESC,[Time] DESC";
        ASSERT_TRUE(m_Doc.Read_DataTable(sql, 0, 1));
        EXPECT_EQ(Loaded(), c.loaded);
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(DataTable, GetAllRunsTheLastStatementAgain)
{
    Add("10/25/2004", "08:00:00", {"1", "2"}, "A");
    Add("10/26/2004", "08:00:00", {"1", "2"}, "B");
    Store();
    Open();
    ASSERT_TRUE(m_Doc.Read_DataTable("SELECT * FROM [" + kKey + "] WHERE [Shift] = 'B' ORDER BY [Date] DESC,[Time] DESC", 0, 1));
    // Added after the first load, so it can appear only if "GetAll" queries the table again. The
    // condition on shift B must also still apply.
    RunSql(Path("P1.MDB"), {SubgroupInsert(kKey, "10/27/2004", "08:00:00", {"1", "2"}, "B")});
    ASSERT_TRUE(m_Doc.Read_DataTable("GetAll", 0, 1));
    EXPECT_EQ(Loaded(), (QStringList{"10/26/2004 08:00:00 B", "10/27/2004 08:00:00 B"}));
    // The total ignores the condition: three rows in the table, two of them loaded.
    EXPECT_EQ(m_Doc.m_TotalSgs, 3);

    m_Prompts.Answer(IDOK);
    // Without a characteristic the read stops with a message and returns false, even though an
    // earlier statement exists to repeat.
    m_Doc.m_CurrentChar.clear();
    EXPECT_FALSE(m_Doc.Read_DataTable("GetAll", 0, 1));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "m_CurrentChar not set in Read_DataTable");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Serious Error");
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
}

// The third argument is the starting record, and only 1 is accepted. Anything else gives a message
// and a failed read.
TEST_F(DataTable, AStartingRecordOtherThanOneIsRefused)
{
    Open();
    m_Prompts.Answer(IDOK);
    EXPECT_FALSE(m_Doc.Read_DataTable(kSelect, 0, 2));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Should handle StartingRec here, ending...");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Unfinished...");
}

// Starts with one subgroup already in memory, so that a count of 0 afterwards proves the read
// emptied the document.
class SelectionWarnings : public DataTable {
protected:
    void SetUp() override
    {
        DataTable::SetUp();
        Add("10/25/2004", "08:00:00", {"1", "2"}, "A");
        Store();
        Open();
        ASSERT_TRUE(m_Doc.Read_DataTable(kSelect, 0, 1));
        ASSERT_EQ(m_Doc.m_NumSgs, 1);
    }
    // The table has no [Operator] column, while the statement is otherwise well formed.
    const QString m_Sql = "SELECT * FROM [" + kKey + "] WHERE [Operator] = 'X' ORDER BY [Date] DESC,[Time] DESC";
    const QString m_Warning = "WARNING. There is no field named 'Operator' in this Part File.\n\n"
                              "Therefore, no subgroups will be used.";
};

TEST_F(SelectionWarnings, ASelectionOnAFieldThePartFileLacksLoadsNothing)
{
    m_Prompts.Answer(IDOK);
    // A missing field is not a failed read: the call returns true with no subgroups, and the
    // condition is still kept in m_Query.
    EXPECT_TRUE(m_Doc.Read_DataTable(m_Sql, 0, 1));
    EXPECT_EQ(m_Doc.m_NumSgs, 0);
    EXPECT_EQ(m_Doc.m_Query, "[Operator] = 'X'");
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, m_Warning);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
    EXPECT_EQ(m_Prompts.Shown()[0].Buttons(), unsigned(MB_OK));
}

TEST_F(SelectionWarnings, DuringADirectoryReportTheWarningsCanBeTurnedOff)
{
    m_App.m_DirReportRunning = true;
    m_App.m_ShowFieldWarnings = true;
    // Two answers for three reads. Yes keeps the warnings on for the second read, and No turns
    // them off before the third, which must show no box.
    m_Prompts.Answer({IDYES, IDNO});
    EXPECT_TRUE(m_Doc.Read_DataTable(m_Sql, 0, 1));
    EXPECT_TRUE(m_App.m_ShowFieldWarnings);
    EXPECT_TRUE(m_Doc.Read_DataTable(m_Sql, 0, 1));
    EXPECT_FALSE(m_App.m_ShowFieldWarnings);
    EXPECT_TRUE(m_Doc.Read_DataTable(m_Sql, 0, 1));  // no box now
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[0].text, m_Warning + "\n\nDo you want to see warnings on the remaining files? ");
    EXPECT_EQ(m_Prompts.Shown()[0].Buttons(), unsigned(MB_YESNO));
    // Turning the warning off changes only the message; the selection still loads nothing.
    EXPECT_EQ(m_Doc.m_NumSgs, 0);
}

TEST_F(SelectionWarnings, ASelectionTheDatabaseRefusesLoadsNothingAndSaysSo)
{
    // [Shift] exists, so the check for missing fields has nothing to object to, and it is the
    // database that rejects the operator.
    const QString sql = "SELECT * FROM [" + kKey + "] WHERE [Shift] === 'X' ORDER BY [Date] DESC,[Time] DESC";
    // Two boxes follow one another: the database's error with the statement, then the warning that
    // no subgroups will be used. The read still returns true.
    m_Prompts.Answer({IDOK, IDOK});
    EXPECT_TRUE(m_Doc.Read_DataTable(sql, 0, 1));
    EXPECT_EQ(m_Doc.m_NumSgs, 0);
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_TRUE(m_Prompts.Shown()[0].text.startsWith("An error occurred trying to Select data using the following statement:"));
    EXPECT_EQ(m_Prompts.Shown()[1].text, "WARNING. The selection of subgroups could not be run on this Part File.\n\n"
                                         "Therefore, no subgroups will be used.");
}

// Keeps the document open on a table of 8 subgroups. The dates are chosen so that day, month and
// year deletions remove different numbers of them.
class DeletingSubgroups : public DataTable {
protected:
    void SetUp() override
    {
        DataTable::SetUp();
        Refill();
        Open();
    }
    // Two subgroups on each of 3/7/2004, 3/8/2004, 7/3/2004 and 3/7/2005.
    void Refill()
    {
        // Empties the table first, so that a call after a deletion restores exactly the 8 rows.
        RunSql(Path("P1.MDB"), {"DELETE * FROM [" + kKey + "]"});
        for (const char* date : {"3/7/2004", "3/8/2004", "7/3/2004", "3/7/2005"})
            for (const char* time : {"08:00:00", "09:00:00"})
                Add(date, time, {"1", "2"}, "A");
        Store();
    }
};

// The deletion mode and how many of the 8 subgroups it must leave.
struct DeleteCase {
    int mode;
    int left;
};

TEST_F(DeletingSubgroups, TheDateIsReadMonthFirstUnderEveryDateOrder)
{
    // 3/7/2004 is the 7th of March: one subgroup, the day, March 2004, the year 2004.
    const DeleteCase cases[] = {{0, 7}, {1, 6}, {2, 4}, {3, 2}};
    // Mode 2 tells the date orders apart. March 2004 holds four subgroups and leaves 4, but the
    // same text read day first would mean July 2004, which holds two and would leave 6.
    for (int style : {0, 1, 2}) {
        for (const DeleteCase& c : cases) {
            SCOPED_TRACE(QString("style %1 mode %2").arg(style).arg(c.mode).toStdString());
            m_App.m_DateStyle = style;
            ASSERT_TRUE(m_Doc.DeleteSubgroups("3/7/2004", "08:00:00", "", "", c.mode));
            EXPECT_EQ(m_Doc.CountSubgroups(), c.left);
            // Each case counts from the full set, so the deleted rows are put back.
            Refill();
        }
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(DeletingSubgroups, TheStatementsAreShownInTheStatusBarWhenAsked)
{
    // The option is found among others in the list and in either letter case: lower here, capitals
    // below.
    m_App.m_SpecialOptions = "x, showsqlreaddatatable, y";
    const QString select = "SELECT * FROM [" + kKey + "] WHERE [Time]=#08:00:00# ORDER BY [Date] DESC,[Time] DESC";
    ASSERT_TRUE(m_Doc.Read_DataTable(select, 0, 1));
    // Guards the call to last() below, which needs a list that is not empty.
    ASSERT_FALSE(m_App.m_StatusTexts.isEmpty());
    // The text shown is the rewritten statement, with LIKE in place of the equals sign that was
    // passed in.
    EXPECT_EQ(m_App.m_StatusTexts.last(), "SQL: SELECT * FROM [Bore ---- Lathe] WHERE [Time] LIKE #08:00:00# "
                                   "ORDER BY [Date] DESC,[Time] DESC.   ");

    m_App.m_SpecialOptions = "SHOWSQLDELETESG";
    ASSERT_TRUE(m_Doc.DeleteSubgroups("3/7/2004", "08:00:00", "", "", 3));
    const QString statement = "DELETE * FROM [" + kKey + "] WHERE ( Year(Date) = 2004)";
    // A deletion is shown in shortened form: its first 18 characters, dots, and its last 55, so
    // the condition at the end stays readable.
    EXPECT_EQ(m_App.m_StatusTexts.last(), "SQL: " + statement.left(18) + " ... " + statement.right(55) + ".   ");
}

TEST_F(DeletingSubgroups, AnUnknownModeIsRefusedByTheDatabaseAndReported)
{
    m_Prompts.Answer(IDOK);
    // Modes 0 to 3 are the ones used above. With 4 the call reports the database's error and
    // returns false.
    EXPECT_FALSE(m_Doc.DeleteSubgroups("3/7/2004", "08:00:00", "", "", 4));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_TRUE(m_Prompts.Shown()[0].text.startsWith(
        "An error occurred trying to Delete a record using the following statement:\n\n\t'<>'\n\nThe error was: \n\n\t'"));
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Deleting a Record");
    // The refused deletion leaves all 8 subgroups in place.
    EXPECT_EQ(m_Doc.CountSubgroups(), 8);
}

} // namespace
