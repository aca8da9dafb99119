#pragma once
// The calendar arithmetic of the subgroup choices: yesterday, the Sunday to
// Saturday week around a date, a typed week date read in the application's
// date order, the years named in the "Year(s):" box, and years written so
// that the engine reads date literals as the day that is meant. No Qt.
#include <string>
#include <string_view>

namespace selection {

struct Date {
    int year = 0;  // the whole year, 2004 not 4
    int month = 0;
    int day = 0;
};

// 0 Sunday to 6 Saturday; a day beyond the end of its month counts on into
// the next month.
int Weekday(const Date& date);

// 28 to 31; 31 for a month outside 1..12.
int MonthLength(int year, int month);

Date Yesterday(const Date& today);

// The week from the Sunday on or before (month, day, year) to the Saturday
// six days later, both included. `weekday` is the weekday of that date.
struct Week {
    Date start;
    Date end;
};
Week WeekOf(const Date& date, int weekday);

// The year of a #m/d/y# literal as written with `digits` digits: with 3 or
// more the whole year; else `year` modulo 100, two-digit when `digits` is 2
// and plain otherwise, as long as the engine reads that back as `year`, and
// the whole year when it would read another century.
std::string LiteralYear(int year, int digits);

// A week date as typed in the "Week of:" box: three numbers separated by "-",
// "/" or ".", read in the application's date order (0 month/day/year, 1
// day/month/year, 2 year/month/day); a first number of three or more digits
// is the year in any order, and day and month change places when only that
// makes a month. Parts that are no number read as 0.
struct TypedDate {
    int month = 0;
    int day = 0;
    int year = 0;        // as typed
    int yearDigits = 0;  // how many digits the year was typed with
};
TypedDate ReadTypedDate(std::string_view text, int dateStyle);

// Whether a "Week of:" text is a day the statement can select: three
// numbers (the year of 1, 2 or 4 digits) separated by "-", "/" or ".", in
// the application's date order, that make a real date.
bool IsWeekDate(std::string_view text, int dateStyle);

// The year a typed year means: one or two digits the year of their century
// nearest the clock's, more as typed.
int WholeYear(int year, int digits);

// The first and the last year named in a "Year(s):" text such as "04",
// "2004", "03-04", "2003,2004": the first and the last run of digits, each
// the year a typed year means; false when the text holds no digit.
bool ReadYearSpan(std::string_view text, int* first, int* last, int* firstDigits, int* lastDigits);

// Whether a "Year(s):" text names years the statement can use: a year of 2
// or 4 digits, or two such years joined by "-" or ",", blanks around them
// allowed.
bool IsYearsText(std::string_view text);

// The year named last in the "Year(s):" text: its last run of digits as a
// typed year; 2000 when the text holds no digit.
int LastYearOf(std::string_view text);

} // namespace selection
