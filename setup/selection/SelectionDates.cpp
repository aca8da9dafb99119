/*
 * Turns typed dates and years into numbers and works out the days and weeks around them. Typed
 * text is cut into runs of digits that keep their length, because the length decides whether a
 * number can be a year and whether its century has to be supplied. Date steps go through a day
 * count, except in WeekOf, which carries over month ends by hand. ReadTypedDate and ReadYearSpan
 * accept loose text; IsWeekDate and IsYearsText are the strict checks. No state is kept between
 * calls, though short years depend on the clock.
 */
#include "setup/selection/SelectionDates.h"

#include "platform/db/DateTime.h"
#include "platform/os/Clock.h"

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

namespace selection {
namespace {

using namespace std::chrono;

// The day is added as a count from the first of the month, so one past the month's end runs on:
// February 31, 2005 becomes March 3. The month itself must be 1 to 12.
sys_days DayOf(const Date& date)
{
    return sys_days{year{date.year} / month(unsigned(date.month)) / 1} + days{date.day - 1};
}

Date DateOf(sys_days day)
{
    const year_month_day ymd{day};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

// A run of digits: its value (as far as an int holds it) and its length.
struct Digits {
    int value = 0;
    // Goes on counting after value has stopped growing.
    int count = 0;
};

std::vector<Digits> DigitRuns(std::string_view text)
{
    std::vector<Digits> runs;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        Digits run;
        // Only the first nine digits enter the value, which keeps it below 1,000,000,000 and so
        // within an int.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++run.count)
            if (run.count < 9)
                run.value = run.value * 10 + (text[i] - '0');
        runs.push_back(run);
    }
    return runs;
}

// The leading digits of one part of a typed date; none read as 0.
Digits LeadingDigits(std::string_view part)
{
    std::size_t n = 0;
    while (n < part.size() && part[n] >= '0' && part[n] <= '9')
        ++n;
    // The text is cut at the first character that is no digit, so "12a34" gives 12 with a count of
    // 2, and "a5" gives a count of 0.
    const std::vector<Digits> runs = DigitRuns(part.substr(0, n));
    return runs.empty() ? Digits{} : runs.front();
}

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

int Weekday(const Date& date)
{
    return int(weekday{DayOf(date)}.c_encoding());
}

int MonthLength(int y, int m)
{
    // The calendar type needs a real month, so others are answered before it is built.
    if (m < 1 || m > 12)
        return 31;
    return int(unsigned(year_month_day_last{year{y} / month(unsigned(m)) / last}.day()));
}

Date Yesterday(const Date& today)
{
    // Going through the day count carries over months and leap days: March 1, 2004 gives February
    // 29, 2004.
    return DateOf(DayOf(today) - days{1});
}

Week WeekOf(const Date& date, int weekday)
{
    Week week{date, date};
    // For Wednesday, September 1, 2004 (weekday 3) the start is day -2 and the end day 4; the
    // start then becomes 31 - 2 = August 29. The end has to be taken from the start before that
    // correction.
    week.start.day = date.day - weekday;
    week.end.day = week.start.day + 6;
    // A start at 0 or below puts the end at day 6 at most, so a week crosses only one of the two
    // month ends and a single branch is enough.
    if (week.start.day <= 0) {
        if (--week.start.month == 0) {
            week.start.month = 12;
            --week.start.year;
        }
        week.start.day += MonthLength(week.start.year, week.start.month);
    } else if (week.end.day > MonthLength(date.year, date.month)) {
        // For Thursday, December 30, 2004 the end is day 32, which becomes January 1, 2005.
        week.end.day -= MonthLength(date.year, date.month);
        if (++week.end.month == 13) {
            week.end.month = 1;
            ++week.end.year;
        }
    }
    return week;
}

std::string LiteralYear(int year, int digits)
{
    const std::string whole = std::to_string(year);
    if (digits >= 3)
        return whole;
    char text[16];
    // The second modulo brings a negative remainder into 0 to 99. The year 2004 gives "04" for two
    // digits and "4" for fewer.
    std::snprintf(text, sizeof text, digits == 2 ? "%02d" : "%d", ((year % 100) + 100) % 100);
    // A year far from the clock's reads back in another century: keep the short
    // form only where it lands in the year meant.
    const auto read = platform::db::ParseDateText("1/1/" + std::string(text), platform::db::DateOrder::MonthDayYear);
    // A text that cannot be read back also falls to the whole year.
    return read && read->year == year ? std::string(text) : whole;
}

int WholeYear(int year, int digits)
{
    // A count of 0, a year that was not typed, is also completed by FullYear.
    return digits <= 2 ? platform::FullYear(year) : year;
}

TypedDate ReadTypedDate(std::string_view text, int dateStyle)
{
    text = Trimmed(text);
    Digits part[3];
    for (Digits& p : part) {
        // Missing parts are read from an empty text and stay 0 with a count of 0; whatever follows
        // a third separator is ignored.
        const std::size_t end = text.find_first_of("-/.");
        p = LeadingDigits(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    // part[0..2] as typed; which is which follows the date order, and a
    // long first number is a year in any order.
    Digits month = part[0], day = part[1], year = part[2];
    // In year-first order a third number of three or more digits is still taken as the year, so
    // "1/2/2004" is read there as January 2.
    if (part[0].count >= 3 || (dateStyle == 2 && part[2].count <= 2)) {
        year = part[0];
        month = part[1];
        day = part[2];
    } else if (dateStyle == 1) {
        day = part[0];
        month = part[1];
    }
    // As the engine reads dates: when only the other order makes a month of
    // it, the user typed that order.
    if ((month.value < 1 || month.value > 12) && day.value >= 1 && day.value <= 12)
        std::swap(month, day);
    // In month-first order "25/3/04" arrives here as month 3, day 25. The numbers are not checked
    // against the calendar; the length of the year goes along so that a caller can complete it or
    // write it equally short.
    return {month.value, day.value, year.value, year.count};
}

bool IsWeekDate(std::string_view text, int dateStyle)
{
    std::string_view rest = Trimmed(text);
    for (int part = 0; part < 3; ++part) {
        const std::size_t end = rest.find_first_of("-/.");
        // A separator has to follow the first two parts and must not follow the third: "1/2" fails
        // at the second part, "1/2/3/4" at the third.
        if ((end == std::string_view::npos) != (part == 2))
            return false;
        const std::string_view number = rest.substr(0, end);
        // Each part must be digits throughout, so a blank after a separator is refused although
        // ReadTypedDate would read that part as 0.
        if (number.empty() || number.size() > 4 || LeadingDigits(number).count != int(number.size()))
            return false;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const TypedDate t = ReadTypedDate(text, dateStyle);
    if (t.yearDigits == 3 || t.month < 1 || t.month > 12 || t.day < 1)
        return false;
    // The year is completed first because February depends on it: "2/29/2004" passes and
    // "2/29/2003" does not.
    return t.day <= MonthLength(WholeYear(t.year, t.yearDigits), t.month);
}

bool IsYearsText(std::string_view text)
{
    text = Trimmed(text);
    const auto isYear = [](std::string_view y) {
        return (y.size() == 2 || y.size() == 4) && LeadingDigits(y).count == int(y.size());
    };
    const std::size_t join = text.find_first_of("-,");
    if (join == std::string_view::npos)
        return isYear(text);
    // Only the first joiner splits the text, so in "2003-04-05" the right side is "04-05", which
    // is no year.
    return isYear(Trimmed(text.substr(0, join))) && isYear(Trimmed(text.substr(join + 1)));
}

bool ReadYearSpan(std::string_view text, int* first, int* last, int* firstDigits, int* lastDigits)
{
    const std::vector<Digits> runs = DigitRuns(text);
    // The four results are left untouched when there is no digit.
    if (runs.empty())
        return false;
    *first = WholeYear(runs.front().value, runs.front().count);
    *firstDigits = runs.front().count;
    *last = WholeYear(runs.back().value, runs.back().count);
    *lastDigits = runs.back().count;
    return true;
}

int LastYearOf(std::string_view text)
{
    // In "03-04" the last run, 04, counts; without a digit the answer is what FullYear makes of 0.
    const std::vector<Digits> runs = DigitRuns(text);
    return runs.empty() ? platform::FullYear(0) : WholeYear(runs.back().value, runs.back().count);
}

} // namespace selection
