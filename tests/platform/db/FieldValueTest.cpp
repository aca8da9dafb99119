/*
 * Checks how stored values convert to each type and how date texts, serial numbers and canonical
 * forms convert into one another. Most tests are tables of cases whose expected results are texts,
 * so that a value, an error or "no date" can stand in the same column. Stored values make the full
 * trip through a real database file, while the date functions are called directly. Where a result
 * depends on the user's locale or the current year, the test fixes that surrounding first.
 */
#include "DbTestSupport.h"

#include "platform/db/DateTime.h"
#include "platform/db/FieldValue.h"
#include "platform/os/Clock.h"
#include "tests/platform/CommaLocale.h"

#include <cmath>

using namespace platform::db;
using dbtest::ErrorOf;

namespace {

// What each typed read gives, as text; "!n" stands for DbException n.
template <typename Read>
std::string Outcome(Read read)
{
    try {
        return read();
    } catch (const DbException& e) {
        // Turning the exception into text lets the table expect "!3464" in one column and a number
        // in the next.
        return "!" + std::to_string(e.Number());
    }
}

// One stored value with the result expected from each typed read.
struct ReadCase {
    const char* column;  // the column the value is stored in
    const char* stored;  // Jet literal put into it
    const char* text, *dbl, *shrt, *bln, *date;
    // Kept apart from the other expectations because a Null reads as empty text, 0 and the zero
    // date without an error; the converted values alone do not tell it from a real 0.
    bool isNull;
};

TEST(FieldValueTest, EveryTypedReadOfStoredValues)
{
    dbtest::TempFolder folder;
    Database db;
    db.Create(folder.File("READS.MDB"));
    // One column for each storage type. A row fills just its key and the column under test.
    db.Execute("CREATE TABLE [R] ([K] SHORT, [T] TEXT(20), [N] DOUBLE, [Y] YESNO, [D] DATETIME, "
               "CONSTRAINT pk PRIMARY KEY ([K]))");
    // Halves round to the even neighbour, 12.5 to 12 and 13.5 to 14. Numbers become dates as days
    // from 1899-12-30, so 12.5 is noon on 1900-01-11. 40000 is beyond the 32767 of a short and
    // overflows with 3349. Empty text is not Null and fails each conversion, and 'True' converts
    // to a boolean but not to a number.
    const ReadCase cases[] = {
        {"T", "Null", "", "0", "0", "0", "1899-12-30 00:00:00", true},
        {"Y", "TRUE", "-1", "-1", "-1", "1", "1899-12-29 00:00:00", false},
        {"Y", "1", "-1", "-1", "-1", "1", "1899-12-29 00:00:00", false},
        {"Y", "FALSE", "0", "0", "0", "0", "1899-12-30 00:00:00", false},
        {"T", "''", "", "!3464", "!3464", "!3464", "!3464", false},
        {"N", "12.5", "12.5", "12.5", "12", "1", "1900-01-11 12:00:00", false},
        {"N", "13.5", "13.5", "13.5", "14", "1", "1900-01-12 12:00:00", false},
        {"N", "-1", "-1", "-1", "-1", "1", "1899-12-29 00:00:00", false},
        {"N", "40000", "40000", "40000", "!3349", "1", "2009-07-06 00:00:00", false},
        {"T", "' 12.5 '", " 12.5 ", "12.5", "12", "1", "!3464", false},
        {"T", "'abc'", "abc", "!3464", "!3464", "!3464", "!3464", false},
        {"T", "'True'", "True", "!3464", "!3464", "1", "!3464", false},
        {"T", "'10/25/2004'", "10/25/2004", "!3464", "!3464", "!3464", "2004-10-25 00:00:00", false},
        {"D", "#10/25/2004 14:03:00#", "10/25/2004 14:03:00", "38285.5854166667", "!3349", "1",
         "2004-10-25 14:03:00", false},
        {"D", "#14:03:00#", "14:03:00", "0.585416666666667", "1", "1", "1899-12-30 14:03:00", false},
        {"D", "#3/9/4#", "03/09/2004", "38055", "!3349", "1", "2004-03-09 00:00:00", false},
    };
    int key = 0;
    for (const ReadCase& c : cases) {
        ++key;
        db.Execute("INSERT INTO [R] ([K], [" + std::string(c.column) + "]) VALUES (" + std::to_string(key) + ", " +
                   c.stored + ")");
        Recordset rs(db);
        // Reading back by key picks out the row just inserted among those of the earlier cases.
        rs.Open("SELECT [" + std::string(c.column) + "] FROM [R] WHERE [K] = " + std::to_string(key));
        ASSERT_FALSE(rs.IsEOF());
        const FieldValue& v = rs.GetValue(0);
        SCOPED_TRACE(std::string(c.column) + " = " + c.stored);
        // Fifteen significant digits hide the last binary digits of a time: 14:03:00 is compared
        // as 0.585416666666667.
        auto number = [](double d) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.15g", d);
            return std::string(buf);
        };
        EXPECT_EQ(Outcome([&] { return rs.GetText(0); }), c.text);
        EXPECT_EQ(Outcome([&] { return number(v.AsDouble()); }), c.dbl);
        EXPECT_EQ(Outcome([&] { return std::to_string(v.AsShort()); }), c.shrt);
        // A boolean prints as 1 although a stored TRUE reads as -1 when taken as a number.
        EXPECT_EQ(Outcome([&] { return std::to_string(v.AsBool()); }), c.bln);
        EXPECT_EQ(Outcome([&] { return v.AsDateTime().Canonical(); }), c.date);
        EXPECT_EQ(v.IsNull(), c.isNull);
    }
}

TEST(FieldValueTest, NumbersIgnoreTheUserLocale)
{
    // Has to be in force before any of the conversions below, which must go on using the point as
    // decimal sign.
    testing_support::ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no localedef on this machine";
    EXPECT_EQ(FieldValue::Real(1.502).AsText(), "1.502");
    EXPECT_EQ(FieldValue::Real(5.0).AsText(), "5");
    EXPECT_EQ(FieldValue::Real(1e20).AsText(), "1E+20");
    EXPECT_EQ(FieldValue::Text("2.5").AsDouble(), 2.5);

    dbtest::TempFolder folder;
    Database db;
    db.Create(folder.File("LOCALE.MDB"));
    db.Execute("CREATE TABLE [R] ([N] DOUBLE, [T] TEXT(20))");
    // Text goes into the number column and a number into the text column, so both directions of
    // conversion run under the comma locale.
    db.Execute("INSERT INTO [R] ([N], [T]) VALUES ('1.25', 0.5)");
    // Val stops at the first character that is no part of a number, giving 3.5 for '3.5x'. The
    // condition also compares a number with a text.
    EXPECT_EQ(dbtest::Rows(db, "SELECT [N], [T], Val('3.5x'), [N] & '' FROM [R] WHERE [N] = '1.25'"),
              std::vector<std::string>{"1.25|0.5|3.5|1.25"});
}

struct ParseCase {
    const char* text;
    // The order to try first, not a strict demand: a text that makes no date in it may still be
    // read in another.
    DateOrder order;
    const char* canonical;  // "" when the text is no date
};

TEST(DateTimeTest, DateTextsAreReadInTheGivenOrder)
{
    // Two-digit years are those of their century nearest the clock's year.
    const platform::ScopedManualClock clock({2026, 12, 14, 9, 0, 0, 0});
    // Seen from 2026, 75 is 2075, 49 years ahead, against 51 years back for 1975. For 76 both
    // centuries are 50 years away and the earlier one wins. A date that starts with a four-digit
    // year is read year first whatever the order, and a time without a date falls on 1899-12-30.
    const ParseCase cases[] = {
        {"10/25/2004", DateOrder::MonthDayYear, "2004-10-25 00:00:00"},
        {"25/10/2004", DateOrder::DayMonthYear, "2004-10-25 00:00:00"},
        {"2004/10/25", DateOrder::YearMonthDay, "2004-10-25 00:00:00"},
        {"3/7/2004", DateOrder::DayMonthYear, "2004-07-03 00:00:00"},
        {"3/7/2004", DateOrder::MonthDayYear, "2004-03-07 00:00:00"},
        // Only the other order makes a date: the engine takes that one.
        {"25/10/2004", DateOrder::MonthDayYear, "2004-10-25 00:00:00"},
        {"3/9/4", DateOrder::MonthDayYear, "2004-03-09 00:00:00"},
        {"03/10/04", DateOrder::MonthDayYear, "2004-03-10 00:00:00"},
        {"12/01/29", DateOrder::MonthDayYear, "2029-12-01 00:00:00"},
        {"12/01/30", DateOrder::MonthDayYear, "2030-12-01 00:00:00"},
        {"12/01/75", DateOrder::MonthDayYear, "2075-12-01 00:00:00"},
        {"12/01/76", DateOrder::MonthDayYear, "1976-12-01 00:00:00"},
        {"12/01/85", DateOrder::MonthDayYear, "1985-12-01 00:00:00"},
        {"10-25-2004", DateOrder::MonthDayYear, "2004-10-25 00:00:00"},
        {"2004-10-25", DateOrder::DayMonthYear, "2004-10-25 00:00:00"},
        {"2004-10-25 14:03:00", DateOrder::MonthDayYear, "2004-10-25 14:03:00"},
        {"14:03:00", DateOrder::MonthDayYear, "1899-12-30 14:03:00"},
        {"8:05", DateOrder::MonthDayYear, "1899-12-30 08:05:00"},
        {"2:03:04 PM", DateOrder::MonthDayYear, "1899-12-30 14:03:04"},
        {"12:00:00 am", DateOrder::MonthDayYear, "1899-12-30 00:00:00"},
        {"10/25/2004 2:03 pm", DateOrder::MonthDayYear, "2004-10-25 14:03:00"},
        {" 10/25/2004 ", DateOrder::MonthDayYear, "2004-10-25 00:00:00"},
        {"2/29/2004", DateOrder::MonthDayYear, "2004-02-29 00:00:00"},
        {"2/29/2005", DateOrder::MonthDayYear, ""},
        {"13/13/2004", DateOrder::MonthDayYear, ""},
        {"24:00:00", DateOrder::MonthDayYear, ""},
        {"10/25", DateOrder::MonthDayYear, ""},
        {"abc", DateOrder::MonthDayYear, ""},
        {"", DateOrder::MonthDayYear, ""},
        {"10/25/2004x", DateOrder::MonthDayYear, ""},
    };
    for (const ParseCase& c : cases) {
        std::optional<DateTime> d = ParseDateText(c.text, c.order);
        // A missing result is compared as empty text, so refused and accepted texts share one
        // check.
        EXPECT_EQ(d ? d->Canonical() : "", c.canonical) << c.text;
    }
}

// A #...# literal is month/day[/year]; without its year it lies in the year given.
TEST(DateTimeTest, LiteralsWithoutTheirYearLieInTheCurrentYear)
{
    // A time alone does not take the given year but stays on the zero date. A separator with
    // nothing after it is refused, and so is a year with only a month.
    const std::pair<const char*, const char*> cases[] = {
        {"3/10", "2004-03-10 00:00:00"},
        {"12/31", "2004-12-31 00:00:00"},
        {"12-31", "2004-12-31 00:00:00"},
        {"03/01 8:00", "2004-03-01 08:00:00"},
        {"12/31 2:03 PM", "2004-12-31 14:03:00"},
        {"2/29", "2004-02-29 00:00:00"},
        {"3/10/99", "1999-03-10 00:00:00"},
        {"8:00", "1899-12-30 08:00:00"},
        {"2/30", ""},
        {"3/10/", ""},
        {"3/", ""},
        {"2004/3", ""},
        {"3/10 x", ""},
    };
    for (const auto& [text, canonical] : cases) {
        // The year is passed in, so the cases without one give the same result whenever the test
        // runs. 2004 is a leap year, which lets 2/29 through.
        std::optional<DateTime> d = ParseDateLiteral(text, 2004);
        EXPECT_EQ(d ? d->Canonical() : "", canonical) << text;
    }
    // The same text as above fails in a year without that day; it does not roll over to March 1.
    EXPECT_FALSE(ParseDateLiteral("2/29", 2005));
    // Quoted texts put into Date/Time columns still need their year.
    EXPECT_FALSE(ParseDateText("3/10", DateOrder::MonthDayYear));
}

TEST(DateTimeTest, SerialsAndFormats)
{
    DateTime d{2004, 10, 25, 14, 3, 0};
    // The whole part counts days and the fraction is the time: 14:03:00 is 50,580 of 86,400
    // seconds, or 0.5854167. The tolerance is far below one second.
    EXPECT_NEAR(d.ToSerial(), 38285.585416666667, 1e-9);
    EXPECT_EQ(DateTime::FromSerial(d.ToSerial())->Canonical(), "2004-10-25 14:03:00");
    // Before the zero date the fraction still counts forward within its day: -1.25 is day -1 plus
    // a quarter of a day, 06:00 on the 29th, and not 18:00 on the 28th.
    EXPECT_EQ(DateTime::FromSerial(-1.25)->Canonical(), "1899-12-29 06:00:00");
    EXPECT_EQ(DateTime{}.ToSerial(), 0);
    EXPECT_TRUE(DateTime::Zero().IsZero());
    // A serial beyond the range of dates gives no value instead of a wrapped one.
    EXPECT_FALSE(DateTime::FromSerial(1e12));
    EXPECT_EQ(FormatDateTime(d, "%d/%m/%Y %I:%M:%S %p"), "25/10/2004 02:03:00 PM");
    EXPECT_EQ(FormatDateTime(d, "%y%%"), "04%");
    EXPECT_EQ(DateTimeText(d, DateOrder::YearMonthDay), "2004/10/25 14:03:00");
    EXPECT_LT(*DateTime::FromCanonical("2004-12-31 23:59:59"), *DateTime::FromCanonical("2005-01-01 00:00:00"));
    EXPECT_FALSE(DateTime::FromCanonical("2004-13-01 00:00:00"));
}

TEST(DateTimeTest, OnlyTheCanonicalFormsOfARealDateTimeReadAsCanonical)
{
    // The form is fixed in width: two digits for each part, exactly one blank or T before the
    // time, seconds required, and no sign or trailing blank. A date alone means midnight. Years
    // run from 0100 to 9999, with both ends accepted and 0099 refused.
    const std::pair<const char*, const char*> cases[] = {
        {"2004-10-25 14:03:09", "2004-10-25 14:03:09"},
        {"2004-10-25T14:03:09", "2004-10-25 14:03:09"},
        {"2004-10-25", "2004-10-25 00:00:00"},
        {"1899-12-30 00:00:00", "1899-12-30 00:00:00"},
        {"2004-02-29 23:59:59", "2004-02-29 23:59:59"},
        {"0100-01-01 00:00:00", "0100-01-01 00:00:00"},
        {"9999-12-31 23:59:59", "9999-12-31 23:59:59"},
        {"2005-02-29 00:00:00", ""},
        {"0099-12-31 00:00:00", ""},
        {"2004-00-10 00:00:00", ""},
        {"2004-10-00", ""},
        {"2004-10-25 24:00:00", ""},
        {"2004-10-25 23:60:00", ""},
        {"2004-10-25 23:00:60", ""},
        {"2004-10-25 8:00:00", ""},
        {"2004-10-25 08:00", ""},
        {"2004-10-25 08:00:00 ", ""},
        {"2004-10-25  08:00:00", ""},
        {"2004/10/25 08:00:00", ""},
        {"2004-10-25x08:00:00", ""},
        {"2004-1a-25 08:00:00", ""},
        {"+004-10-25 08:00:00", ""},
        {"2004-10-25 -8:00:00", ""},
        {"2004-10-2", ""},
        {"10/25/2004", ""},
        {"", ""},
    };
    for (const auto& [text, canonical] : cases) {
        const std::optional<DateTime> d = DateTime::FromCanonical(text);
        EXPECT_EQ(d ? d->Canonical() : "", canonical) << text;
    }
    // Formatting does not share the four-digit limit of the canonical form: the year is written in
    // full, and %y keeps its last two digits, 45.
    EXPECT_EQ(FormatDateTime(DateTime{12345, 1, 2, 3, 4, 5}, "%Y %y %I%p"), "12345 45 03AM");
    // Midnight is hour 12 on the twelve-hour clock and 00 on the other.
    EXPECT_EQ(FormatDateTime(DateTime{2004, 1, 2, 0, 4, 5}, "%I:%M %p|%H"), "12:04 AM|00");
}

} // namespace
