// The SELECT, title and load count of each subgroup choice, and the
// subgroups the document loads with that SELECT.
#include "setup/selection/SubgroupSelect.h"

#include "platform/os/Clock.h"
#include "tests/support/SpineFixture.h"

#include <functional>
#include <tuple>

using namespace platform;
using namespace partfiles;

namespace {

// The key holds no point, so the table name in kFrom is the key unchanged; a key with points has
// its own test below.
const QString kKey = "Bore ---- Lathe";
// The trailing blank belongs to the statement. Conditions start with a blank of their own, so a
// full statement has two blanks before WHERE and one without a condition ends in a blank.
const QString kFrom = "SELECT * FROM [Bore ---- Lathe] ";

using Choose = std::function<void(CQuorinDoc&)>;

// Taking a pointer to member lets one helper serve the choices that need nothing but their flag.
// Like the helpers after it, it sets a flag and clears none, so a document used for a second
// choice must have its earlier flag reset first.
Choose Pick(bool CQuorinDoc::*choice)
{
    return [choice](CQuorinDoc& doc) { doc.*choice = true; };
}
// The count is given as a positive number; the minus sign seen in loadCount is added by
// BuildSubgroupSelect.
Choose MostRecent(int count)
{
    return [count](CQuorinDoc& doc) {
        doc.m_SelMostRecent = true;
        doc.m_MostRecentCount = count;
    };
}
// m_YearsText is shared: Quarter and Month below write their year into the same field, and the
// flag decides how it is read.
Choose Years(const QString& text)
{
    return [text](CQuorinDoc& doc) {
        doc.m_SelYears = true;
        doc.m_YearsText = text;
    };
}
Choose WeekOf(const QString& text)
{
    return [text](CQuorinDoc& doc) {
        doc.m_SelWeekOf = true;
        doc.m_WeekText = text;
    };
}
// The quarter counts from 1: Quarter(4, "2004") is expected to start on 10/01/2004. The years text
// may be a range, a two-digit year or empty.
Choose Quarter(int quarter, const QString& years)
{
    return [=](CQuorinDoc& doc) {
        doc.m_SelQuarter = true;
        doc.m_QuarterIndex = quarter;
        doc.m_YearsText = years;
    };
}
// The month counts from 1, so 12 is December and its upper bound falls in the next year.
Choose Month(int month, const QString& years)
{
    return [=](CQuorinDoc& doc) {
        doc.m_SelMonth = true;
        doc.m_MonthIndex = month;
        doc.m_YearsText = years;
    };
}
Choose UserQuery(const QString& query)
{
    return [query](CQuorinDoc& doc) {
        doc.m_SelUserQuery = true;
        doc.m_Query = query;
    };
}

// The hour is arbitrary: the expected statements and titles hold dates and no times.
LocalTime Day(int year, int month, int day)
{
    return {year, month, day, 9, 30, 0, 0};
}

// Pins the clock to Wednesday 10 March 2004 and prepares one document. Tests of the statement
// alone need no database; tests of loading call Store first, then set a choice, then call Load.
class SubgroupSelection : public SpineFixture {
protected:
    SubgroupSelection()
    {
        // Style 0 reads and writes the month first, 1 the day first and 2 the year first, as the
        // titles in the week date tests show.
        m_App.m_DateStyle = 0;
        m_App.m_DateFormat = "%m/%d/%Y";
        m_Doc.m_CurrentChar = kKey;
        // A leftover title that no choice produces, so a test can tell a title that was cleared
        // from one that was not touched.
        m_Doc.m_SelectionTitle = "xxx";
    }

    // A Part file whose characteristic has one subgroup on each date
    // (month/day/year), shift "B" on those listed in `shiftB`, "A" on the rest.
    void Store(const QStringList& dates, const QStringList& shiftB = {})
    {
        CreatePartFile(Path("P1.MDB"), "123");
        // The 2 here, the two values in each row and the 2 given to SetFieldList belong together;
        // change them as one.
        AddCharTable(Path("P1.MDB"), kKey, 2);
        QStringList rows;
        // The rows share one time of day, so their order after loading rests on the date alone and
        // the dates passed in should differ.
        for (const QString& date : dates)
            rows << SubgroupInsert(kKey, date, "08:00:00", {"1", "2"}, shiftB.contains(date) ? "B" : "A");
        RunSql(Path("P1.MDB"), rows);
        // A failed ASSERT leaves Store but not the calling test, which then goes on with a
        // document that has no open file.
        ASSERT_TRUE(m_Doc.OpenPartDatabase(Connect(Path("P1"))));
        SetFieldList(m_Doc, 2);
    }

    // Loads with the choice's statement as the Chart Options dialog runs it;
    // the dates of the subgroups loaded, oldest first.
    QStringList Load()
    {
        // The statement is built anew at each call, so changes to the flags, the clock or the date
        // style since the last load take effect.
        const SubgroupSelect select = BuildSubgroupSelect(m_Doc);
        // The sort clause is appended here because the built statement carries none. Newest first
        // is what lets a limited count keep the latest subgroups, while the document still numbers
        // them from the oldest at index 0. EXPECT is used since ASSERT cannot stand in a function
        // that returns a value.
        EXPECT_TRUE(m_Doc.Read_DataTable(select.statement + " ORDER BY [Date] DESC,[Time] DESC ; ", select.loadCount, 1));
        QStringList dates;
        // Column 0 is the date in the application's format, not as it was stored: with the day
        // first, 02/29/2004 comes back as 29/02/2004.
        for (int i = 0; i < m_Doc.m_NumSgs; ++i)
            dates << m_Doc.SgText(i, 0);
        return dates;
    }

    // Declared before m_Doc, so the clock is already fixed when the document is constructed and
    // still fixed when it is destroyed.
    ScopedManualClock m_Clock{Day(2004, 3, 10)};
    CQuorinDoc m_Doc;
};

// One expected statement and title for a given day. The condition includes its leading blank and
// is empty where the statement has no WHERE.
struct StatementCase {
    LocalTime today;
    Choose choose;
    QString where;  // after "SELECT * FROM [table] "
    QString title;
};

// The choices write their dates in different forms, and the table fixes each one to the character.
// Months and quarters end before the first day of the next period, which spares them the month's
// length; years and weeks include their last day.
TEST_F(SubgroupSelection, EachChoiceBecomesItsStatementAndTitle)
{
    // The week of this day runs from Sunday 3/7 to Saturday 3/13.
    const LocalTime wednesday = Day(2004, 3, 10);
    // Yesterday is written without padding, so 2004 becomes 4, and 1 March gives 2/29 in 2004 but
    // 2/28 in 2003. A week typed with a two-digit year keeps the short form. In a years text a
    // comma becomes a hyphen in the title and outer blanks go, while blanks around a typed hyphen
    // stay. A quarter with the range 2003-2004 takes the last year, 2004; with no year it takes
    // 2000, and 99 means 1999.
    const StatementCase cases[] = {
        {wednesday, Pick(&CQuorinDoc::m_SelToday), " WHERE ( [Date] = #03/10/04# )", "Today's SGs"},
        {wednesday, Pick(&CQuorinDoc::m_SelYesterdayToday), " WHERE ( [Date] = #03/10/04# OR [Date] = #3/9/4# )",
         "Yesterday & Today"},
        {Day(2004, 3, 1), Pick(&CQuorinDoc::m_SelYesterdayToday), " WHERE ( [Date] = #03/01/04# OR [Date] = #2/29/4# )",
         "Yesterday & Today"},
        {Day(2003, 3, 1), Pick(&CQuorinDoc::m_SelYesterdayToday), " WHERE ( [Date] = #03/01/03# OR [Date] = #2/28/3# )",
         "Yesterday & Today"},
        {Day(2004, 1, 1), Pick(&CQuorinDoc::m_SelYesterdayToday), " WHERE ( [Date] = #01/01/04# OR [Date] = #12/31/3# )",
         "Yesterday & Today"},
        {wednesday, Pick(&CQuorinDoc::m_SelThisYear), " WHERE ( [Date] >= #01/01/2004# AND [Date] <= #12/31/2004# )",
         "This Year"},
        {wednesday, Pick(&CQuorinDoc::m_SelThisMonth), " WHERE ( [Date] >= #3/01/2004# AND [Date] < #4/01/2004# )",
         "This Month"},
        {Day(2004, 12, 15), Pick(&CQuorinDoc::m_SelThisMonth), " WHERE ( [Date] >= #12/01/2004# AND [Date] < #1/01/2005# )",
         "This Month"},
        {wednesday, Pick(&CQuorinDoc::m_SelThisWeek), " WHERE ( [Date] >= #3/7/2004# AND [Date] <= #3/13/2004# )",
         "week 03-07-04 through 03-13-04"},
        {Day(2004, 3, 3), Pick(&CQuorinDoc::m_SelThisWeek), " WHERE ( [Date] >= #2/29/2004# AND [Date] <= #3/6/2004# )",
         "week 02-29-04 through 03-06-04"},
        {Day(2004, 2, 29), Pick(&CQuorinDoc::m_SelThisWeek), " WHERE ( [Date] >= #2/29/2004# AND [Date] <= #3/6/2004# )",
         "week 02-29-04 through 03-06-04"},
        {wednesday, Pick(&CQuorinDoc::m_SelThisQuarter), " WHERE ( [Date] >= #01/01/2004# AND [Date] < #04/01/2004# )",
         "This Quarter"},
        {Day(2004, 12, 15), Pick(&CQuorinDoc::m_SelThisQuarter),
         " WHERE ( [Date] >= #10/01/2004# AND [Date] < #01/01/2005# )", "This Quarter"},
        {wednesday, WeekOf("3/5/04"), " WHERE ( [Date] >= #2/29/4# AND [Date] <= #3/6/4# )",
         "week 02-29-04 through 03-06-04"},
        {wednesday, WeekOf("12-30-2003"), " WHERE ( [Date] >= #12/28/2003# AND [Date] <= #1/3/2004# )",
         "week 12-28-03 through 01-03-04"},
        {wednesday, WeekOf("01-01-2004"), " WHERE ( [Date] >= #12/28/2003# AND [Date] <= #1/3/2004# )",
         "week 12-28-03 through 01-03-04"},
        {wednesday, Years("2003,2004"), " WHERE ( [Date] >= #01/01/2003# AND [Date] <= #12/31/2004# )",
         "Year of 2003-2004"},
        {wednesday, Years(" 2003-2004 "), " WHERE ( [Date] >= #01/01/2003# AND [Date] <= #12/31/2004# )",
         "Year of 2003-2004"},
        {wednesday, Years("2003 - 2004"), " WHERE ( [Date] >= #01/01/2003# AND [Date] <= #12/31/2004# )",
         "Year of 2003 - 2004"},
        {wednesday, Years("03-04"), " WHERE ( [Date] >= #01/01/03# AND [Date] <= #12/31/04# )", "Year of 03-04"},
        {wednesday, Years("04"), " WHERE ( [Date] >= #01/01/04# AND [Date] <= #12/31/04# )", "Year of 04"},
        {Day(2026, 3, 10), Years("80"), " WHERE ( [Date] >= #01/01/80# AND [Date] <= #12/31/80# )", "Year of 80"},
        {Day(2026, 3, 10), Years("75"), " WHERE ( [Date] >= #01/01/75# AND [Date] <= #12/31/75# )", "Year of 75"},
        {wednesday, Years("2004"), " WHERE ( [Date] >= #01/01/2004# AND [Date] <= #12/31/2004# )", "Year of 2004"},
        {wednesday, Quarter(1, "2004"), " WHERE ( [Date] >= #01/01/2004# AND [Date] < #04/01/2004# )",
         "Quarter 1 of 2004"},
        {wednesday, Quarter(4, "2003-2004"), " WHERE ( [Date] >= #10/01/2004# AND [Date] < #01/01/2005# )",
         "Quarter 4 of 2004"},
        {wednesday, Quarter(2, ""), " WHERE ( [Date] >= #04/01/2000# AND [Date] < #07/01/2000# )", "Quarter 2 of 2000"},
        {wednesday, Quarter(3, "99"), " WHERE ( [Date] >= #07/01/1999# AND [Date] < #10/01/1999# )", "Quarter 3 of 1999"},
        {wednesday, Month(3, "2004"), " WHERE ( [Date] >= #03/01/2004# AND [Date] < #04/01/2004# )", "Month of 03-2004"},
        {wednesday, Month(12, "2004"), " WHERE ( [Date] >= #12/01/2004# AND [Date] < #01/01/2005# )",
         "Month of 12-2004"},
        {wednesday, UserQuery("[Shift] = 'B'"), " WHERE ( [Shift] = 'B' )", "User Query"},
        {wednesday, UserQuery(""), "", "User Query"},
    };
    for (const StatementCase& c : cases) {
        SCOPED_TRACE(c.title.toStdString() + " " + c.where.toStdString());
        // The clock must be set before the statement is built, since that is when today's date is
        // read.
        m_Clock.Set(c.today);
        // A fresh document for each case, because a flag left from the case before could win over
        // the new one.
        CQuorinDoc doc;
        doc.m_CurrentChar = kKey;
        c.choose(doc);
        const SubgroupSelect select = BuildSubgroupSelect(doc);
        EXPECT_EQ(select.statement, kFrom + c.where);
        EXPECT_EQ(doc.m_SelectionTitle, c.title);
        // Zero means no limit; the loading test gets its whole file back with it.
        EXPECT_EQ(select.loadCount, 0);
        // Chosen tells that a flag was set, not that there is a condition: the empty user query
        // counts as a choice although its statement has no WHERE.
        EXPECT_TRUE(select.chosen);
    }
}

// The limit cannot be seen in the statement, so a caller that drops loadCount would load the whole
// table.
TEST_F(SubgroupSelection, MostRecentLimitsTheCountInsteadOfTheStatement)
{
    MostRecent(25)(m_Doc);
    const SubgroupSelect select = BuildSubgroupSelect(m_Doc);
    EXPECT_EQ(select.statement, kFrom);
    // 25 is handed on as -25. Load passes such a count to the reader unchanged, and with 3 the
    // loading test gets the three newest subgroups.
    EXPECT_EQ(select.loadCount, -25);
    EXPECT_TRUE(select.chosen);
    EXPECT_EQ(m_Doc.m_SelectionTitle, "Most recent 25 SGs");
}

TEST_F(SubgroupSelection, WithoutAChoiceTheBareSelectHasNoTitle)
{
    // A query text without m_SelUserQuery must have no effect: the flag decides, not the text.
    m_Doc.m_Query = "[Shift] = 'B'";
    const SubgroupSelect select = BuildSubgroupSelect(m_Doc);
    EXPECT_EQ(select.statement, kFrom);
    EXPECT_EQ(select.loadCount, 0);
    EXPECT_FALSE(select.chosen);
    // The title set in the constructor has to be replaced by an empty one, or the chart would keep
    // the name of an earlier selection.
    EXPECT_EQ(m_Doc.m_SelectionTitle, "");
}

// An Access table name cannot hold a point, so both points of the key become U+00B7 in the table
// name. The blank after the first one stays.
TEST_F(SubgroupSelection, AKeyWithAPointNamesItsTableWithTheMiddleDot)
{
    m_Doc.m_CurrentChar = "Dia. 1.5 ---- Lathe";
    Pick(&CQuorinDoc::m_SelToday)(m_Doc);
    EXPECT_EQ(BuildSubgroupSelect(m_Doc).statement,
              QString::fromUtf8("SELECT * FROM [Dia\u00B7 1\u00B75 ---- Lathe]  WHERE ( [Date] = #03/10/04# )"));
}

TEST_F(SubgroupSelection, OfTwoSelectedChoicesTheFirstCounts)
{
    // The order of these two calls does not matter, as they merely set flags; BuildSubgroupSelect
    // tests the day's flag before the user query's.
    Pick(&CQuorinDoc::m_SelToday)(m_Doc);
    UserQuery("[Shift] = 'B'")(m_Doc);
    EXPECT_EQ(BuildSubgroupSelect(m_Doc).statement, kFrom + " WHERE ( [Date] = #03/10/04# )");
    EXPECT_EQ(m_Doc.m_SelectionTitle, "Today's SGs");
}

// A typed week date follows the application's date order; a first number of
// four digits is the year in any order, and a day typed where the month
// belongs changes places with it. The title writes the week in that order.
TEST_F(SubgroupSelection, AWeekDateIsReadInTheApplicationsDateOrder)
{
    // 30 December 2003 is a Tuesday, so its week starts on Sunday 28 December and ends on Saturday
    // 3 January of the next year.
    const QString whole = " WHERE ( [Date] >= #12/28/2003# AND [Date] <= #1/3/2004# )";
    // The same week when the year was typed with two digits: 2003 and 2004 shrink to 3 and 4.
    const QString twoDigits = " WHERE ( [Date] >= #12/28/3# AND [Date] <= #1/3/4# )";
    // Date style, typed text, expected condition. In style 0, 30/12/2003 cannot have 30 as its
    // month, so the two numbers trade places; in style 2, 12-30-2003 is still understood although
    // its year comes last.
    const std::tuple<int, const char*, QString> typed[] = {
        {0, "12/30/2003", whole}, {1, "30/12/2003", whole},  {1, "30-12-03", twoDigits}, {2, "2003/12/30", whole},
        {2, "03-12-30", twoDigits}, {0, "2003-12-30", whole}, {1, "2003-12-30", whole},  {2, "12-30-2003", whole},
        {0, "30/12/2003", whole},   {1, "12/30/2003", whole},
    };
    // Indexed by date style. The order changes in the title alone; the dates in the statement stay
    // month first.
    const QString titles[] = {"week 12-28-03 through 01-03-04", "week 28-12-03 through 03-01-04",
                              "week 03-12-28 through 04-01-03"};
    for (const auto& [style, text, where] : typed) {
        SCOPED_TRACE(text);
        m_App.m_DateStyle = style;
        WeekOf(text)(m_Doc);
        EXPECT_EQ(BuildSubgroupSelect(m_Doc).statement, kFrom + where);
        EXPECT_EQ(m_Doc.m_SelectionTitle, titles[style]);
    }
}

TEST_F(SubgroupSelection, AWeekDateThatFitsEitherOrderIsReadInTheApplicationsOrder)
{
    // Read month first this is Monday 3 May, in the week of 2 to 8 May; read day first it is
    // Friday 5 March, in the week of 29 February to 6 March.
    WeekOf("05/03/2004")(m_Doc);
    EXPECT_EQ(BuildSubgroupSelect(m_Doc).statement, kFrom + " WHERE ( [Date] >= #5/2/2004# AND [Date] <= #5/8/2004# )");
    EXPECT_EQ(m_Doc.m_SelectionTitle, "week 05-02-04 through 05-08-04");
    // Only the style changes, not the typed text, which shows that the text is interpreted when
    // the statement is built and not when it is entered.
    m_App.m_DateStyle = 1;
    EXPECT_EQ(BuildSubgroupSelect(m_Doc).statement, kFrom + " WHERE ( [Date] >= #2/29/2004# AND [Date] <= #3/6/2004# )");
    EXPECT_EQ(m_Doc.m_SelectionTitle, "week 29-02-04 through 06-03-04");
}

// The engine reads a two-digit year as the program does, nearest the
// clock's year: the short form stays wherever it gives back the year meant.
TEST_F(SubgroupSelection, AYearTheEngineWouldReadInAnotherCenturyIsWrittenWhole)
{
    // Seen from 2004, 35 means 2035, 31 years away, rather than 1935, 69 years away, so the short
    // form is kept. 1950 is 54 years back while 2050 is 46 ahead, so 50 would be taken for 2050
    // and the year needs its four digits. The week of 01/01/00 crosses the century and has 99 on
    // one side and 0 on the other.
    const StatementCase cases[] = {
        {Day(2035, 3, 10), Pick(&CQuorinDoc::m_SelToday), " WHERE ( [Date] = #03/10/35# )", "Today's SGs"},
        {Day(2035, 3, 10), Pick(&CQuorinDoc::m_SelYesterdayToday),
         " WHERE ( [Date] = #03/10/35# OR [Date] = #3/9/35# )", "Yesterday & Today"},
        {Day(2000, 1, 1), Pick(&CQuorinDoc::m_SelYesterdayToday), " WHERE ( [Date] = #01/01/00# OR [Date] = #12/31/99# )",
         "Yesterday & Today"},
        {Day(2051, 6, 15), Pick(&CQuorinDoc::m_SelThisYear),
         " WHERE ( [Date] >= #01/01/2051# AND [Date] <= #12/31/2051# )", "This Year"},
        {Day(2004, 3, 10), WeekOf("01/05/35"), " WHERE ( [Date] >= #12/31/34# AND [Date] <= #1/6/35# )",
         "week 12-31-34 through 01-06-35"},
        {Day(2004, 3, 10), WeekOf("01/04/00"), " WHERE ( [Date] >= #1/2/0# AND [Date] <= #1/8/0# )",
         "week 01-02-00 through 01-08-00"},
        {Day(2004, 3, 10), WeekOf("01/01/00"), " WHERE ( [Date] >= #12/26/99# AND [Date] <= #1/1/0# )",
         "week 12-26-99 through 01-01-00"},
        {Day(2004, 3, 10), Years("35"), " WHERE ( [Date] >= #01/01/35# AND [Date] <= #12/31/35# )", "Year of 35"},
        {Day(2004, 3, 10), Month(1, "1950"), " WHERE ( [Date] >= #01/01/1950# AND [Date] < #02/01/1950# )",
         "Month of 01-1950"},
    };
    for (const StatementCase& c : cases) {
        SCOPED_TRACE(c.where.toStdString());
        m_Clock.Set(c.today);
        CQuorinDoc doc;
        doc.m_CurrentChar = kKey;
        c.choose(doc);
        EXPECT_EQ(BuildSubgroupSelect(doc).statement, kFrom + c.where);
        EXPECT_EQ(doc.m_SelectionTitle, c.title);
    }
}

// Has no day of its own, unlike StatementCase: these cases run on the fixture's 10 March 2004.
struct LoadCase {
    Choose choose;
    QStringList loaded;  // oldest first
};

TEST_F(SubgroupSelection, TheDocumentLoadsTheChosenSubgroups)
{
    // The dates sit in pairs on both sides of the bounds: Saturday 12/27 and Sunday 12/28, 01/03
    // and 01/04, 03/13 and 03/14, 03/31 and 04/01, 12/31 and 01/01. A bound that is off by one day
    // therefore adds or loses a subgroup. The two of shift B are apart, so no date range could
    // select just them.
    Store({"12/27/2003", "12/28/2003", "01/03/2004", "01/04/2004", "02/28/2004", "02/29/2004", "03/06/2004",
           "03/07/2004", "03/09/2004", "03/10/2004", "03/13/2004", "03/14/2004", "03/31/2004", "04/01/2004",
           "12/31/2004", "01/01/2005"},
          {"02/29/2004", "03/09/2004"});
    const LoadCase cases[] = {
        {Pick(&CQuorinDoc::m_SelToday), {"03/10/2004"}},
        {Pick(&CQuorinDoc::m_SelYesterdayToday), {"03/09/2004", "03/10/2004"}},
        {Pick(&CQuorinDoc::m_SelThisWeek), {"03/07/2004", "03/09/2004", "03/10/2004", "03/13/2004"}},
        {Pick(&CQuorinDoc::m_SelThisMonth),
         {"03/06/2004", "03/07/2004", "03/09/2004", "03/10/2004", "03/13/2004", "03/14/2004", "03/31/2004"}},
        {Pick(&CQuorinDoc::m_SelThisQuarter),
         {"01/03/2004", "01/04/2004", "02/28/2004", "02/29/2004", "03/06/2004", "03/07/2004", "03/09/2004",
          "03/10/2004", "03/13/2004", "03/14/2004", "03/31/2004"}},
        {Pick(&CQuorinDoc::m_SelThisYear),
         {"01/03/2004", "01/04/2004", "02/28/2004", "02/29/2004", "03/06/2004", "03/07/2004", "03/09/2004",
          "03/10/2004", "03/13/2004", "03/14/2004", "03/31/2004", "04/01/2004", "12/31/2004"}},
        {WeekOf("12-30-2003"), {"12/28/2003", "01/03/2004"}},
        {WeekOf("3/5/04"), {"02/29/2004", "03/06/2004"}},
        {Years("2003,2004"),
         {"12/27/2003", "12/28/2003", "01/03/2004", "01/04/2004", "02/28/2004", "02/29/2004", "03/06/2004",
          "03/07/2004", "03/09/2004", "03/10/2004", "03/13/2004", "03/14/2004", "03/31/2004", "04/01/2004",
          "12/31/2004"}},
        {Years("05"), {"01/01/2005"}},
        {Quarter(4, "2004"), {"12/31/2004"}},
        {Quarter(2, "04"), {"04/01/2004"}},
        {Month(2, "2004"), {"02/28/2004", "02/29/2004"}},
        {Month(12, "2003"), {"12/27/2003", "12/28/2003"}},
        {MostRecent(3), {"04/01/2004", "12/31/2004", "01/01/2005"}},
        {UserQuery("[Shift] = 'B'"), {"02/29/2004", "03/09/2004"}},
        {UserQuery(""),
         {"12/27/2003", "12/28/2003", "01/03/2004", "01/04/2004", "02/28/2004", "02/29/2004", "03/06/2004",
          "03/07/2004", "03/09/2004", "03/10/2004", "03/13/2004", "03/14/2004", "03/31/2004", "04/01/2004",
          "12/31/2004", "01/01/2005"}},
    };
    for (const LoadCase& c : cases) {
        // The document is reused because it holds the open part file, so the flags must be cleared
        // by hand. A new choice flag has to be added to this chain, or it would leak into the
        // cases after it.
        m_Doc.m_SelMostRecent = m_Doc.m_SelToday = m_Doc.m_SelYesterdayToday = m_Doc.m_SelYears =
            m_Doc.m_SelThisYear = m_Doc.m_SelThisQuarter = m_Doc.m_SelThisMonth = m_Doc.m_SelThisWeek =
                m_Doc.m_SelQuarter = m_Doc.m_SelMonth = m_Doc.m_SelWeekOf = m_Doc.m_SelUserQuery = false;
        c.choose(m_Doc);
        SCOPED_TRACE(BuildSubgroupSelect(m_Doc).statement.toStdString());
        EXPECT_EQ(Load(), c.loaded);
    }
    // A statement the engine refuses would show a box, so silence confirms that it accepted the
    // whole table of cases.
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(SubgroupSelection, TheLoaderFindsTheConditionOfTheStatement)
{
    Store({"03/09/2004", "03/10/2004"});
    Pick(&CQuorinDoc::m_SelToday)(m_Doc);
    EXPECT_EQ(Load(), QStringList{"03/10/2004"});
    // Loading leaves the bare condition in m_Query, without WHERE and the outer brackets. It is
    // the field a user query is typed into, so a load overwrites that text.
    EXPECT_EQ(m_Doc.m_Query, "[Date] = #03/10/04#");
    EXPECT_EQ(m_Doc.m_SelectionTitle, "Today's SGs");
}

TEST_F(SubgroupSelection, AYearsTextWithoutAYearIsRefusedByTheEngine)
{
    Store({"03/10/2004"});
    Years("last")(m_Doc);
    // Both boxes need an answer queued before Load runs.
    m_Prompts.Answer({IDOK, IDOK});
    // Load also expects Read_DataTable to return true, so a refused selection counts as a
    // completed read with no subgroups, not as a failed one.
    EXPECT_EQ(Load(), QStringList{});
    EXPECT_EQ(m_Doc.m_SelectionTitle, "Year of last");
    // ASSERT rather than EXPECT, because the next lines index into the list of texts.
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_TRUE(m_Prompts.Texts()[0].startsWith("An error occurred trying to Select data using the following statement:"));
    EXPECT_TRUE(m_Prompts.Texts()[0].contains("#01/01/last#"));
    EXPECT_EQ(m_Prompts.Texts()[1],
              "WARNING. The selection of subgroups could not be run on this Part File.\n\nTherefore, no subgroups will be used.");
}

TEST_F(SubgroupSelection, AWeekTypedDayFirstLoadsThatWeek)
{
    m_App.m_DateStyle = 1;
    m_App.m_DateFormat = "%d/%m/%Y";
    // Holds the edges of both readings of 05/03/2004 and the days just outside the March week.
    // Read month first, the text would load the two dates in May instead.
    Store({"02/28/2004", "02/29/2004", "03/06/2004", "03/07/2004", "05/02/2004", "05/08/2004"});
    WeekOf("05/03/2004")(m_Doc);
    EXPECT_EQ(Load(), (QStringList{"29/02/2004", "06/03/2004"}));
    EXPECT_EQ(m_Doc.m_SelectionTitle, "week 29-02-04 through 06-03-04");
}

TEST_F(SubgroupSelection, DatesOfTheNextCenturyLoadTheirOwnSubgroups)
{
    // The same days a century apart: a two-digit year taken for 1935 would load the wrong half of
    // the file.
    Store({"01/01/1935", "03/09/1935", "03/10/1935", "01/01/2035", "03/09/2035", "03/10/2035"});
    m_Clock.Set(Day(2035, 3, 10));
    Pick(&CQuorinDoc::m_SelYesterdayToday)(m_Doc);
    EXPECT_EQ(Load(), (QStringList{"03/09/2035", "03/10/2035"}));
    // With two flags set the order of the checks would decide, so the earlier choice is withdrawn
    // before the next is made.
    m_Doc.m_SelYesterdayToday = false;
    // The week runs from 12/31/34 to 1/6/35, and 01/01/2035 is the one stored date inside it.
    WeekOf("01/01/35")(m_Doc);
    EXPECT_EQ(Load(), QStringList{"01/01/2035"});
    m_Doc.m_SelWeekOf = false;
    Years("35")(m_Doc);
    EXPECT_EQ(Load(), (QStringList{"01/01/2035", "03/09/2035", "03/10/2035"}));
}

TEST_F(SubgroupSelection, YesterdayAtTheTurnOfTheCenturyIsTheLastDayOf1999)
{
    // 12/30/1999 must stay out; it lies one day before the range that 12/31/99 and 01/01/00 name.
    Store({"12/30/1999", "12/31/1999", "01/01/2000"});
    m_Clock.Set(Day(2000, 1, 1));
    Pick(&CQuorinDoc::m_SelYesterdayToday)(m_Doc);
    EXPECT_EQ(Load(), (QStringList{"12/31/1999", "01/01/2000"}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

} // namespace
