#pragma once
// The date-time value of Date/Time columns. Stored in the database as the
// canonical text "YYYY-MM-DD HH:MM:SS"; a time of day alone lies on the zero
// date 1899-12-30, a date alone at 00:00:00. Canonical texts sort and compare
// in time order.
#include <optional>
#include <string>
#include <string_view>

namespace platform::db {

// The order in which a date text is read and written: 0 month/day/year,
// 1 day/month/year, 2 year/month/day (the application's date style).
enum class DateOrder { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2 };

struct DateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;

    // The zero date-time 1899-12-30 00:00:00 (what a Null reads as).
    static DateTime Zero() { return {}; }
    bool IsZero() const { return *this == Zero(); }
    // Year 100 to 9999, a real day of its month, a time within the day.
    bool IsValid() const;

    // "YYYY-MM-DD HH:MM:SS".
    std::string Canonical() const;
    // Reads "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS";
    // nothing for any other text or an invalid date.
    static std::optional<DateTime> FromCanonical(std::string_view text);

    // Days since 1899-12-30, the fraction being the time of day (negative
    // dates count back, the fraction still forward, as the engine keeps them).
    double ToSerial() const;
    static std::optional<DateTime> FromSerial(double serial);

    friend bool operator==(const DateTime&, const DateTime&) = default;
    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// Formats with the strftime conversions %Y %y %m %d %H %I %M %S %p %%
// (other characters are copied), in the C locale: "%m/%d/%Y" gives 10/25/2004.
std::string FormatDateTime(const DateTime& value, std::string_view format);

// Reads a date and/or time text as the engine converts a quoted text into a
// Date/Time column: a date of three numbers separated by "/", "-" or "." in
// `order` (when that gives no valid date but the other of day and month first
// does, that one), years of 1 or 2 digits as 200y / 20yy (00-29) / 19yy (30-99);
// a time "h:mm[:ss]" with an optional AM/PM; both, date first; or a canonical
// text. Nothing when the text is no date or time.
std::optional<DateTime> ParseDateText(std::string_view text, DateOrder order);

// Reads the content of a #...# literal of a statement: as ParseDateText in
// month/day/year order whatever the application's order, where a date of
// month and day alone ("3/10", "12/31 8:00") lies in `currentYear`.
std::optional<DateTime> ParseDateLiteral(std::string_view text, int currentYear);

// The text the engine gives for a date-time read as text: the date in `order`
// ("%m/%d/%Y", "%d/%m/%Y", "%Y/%m/%d"), the time "%H:%M:%S", the date alone
// at midnight, the time alone on the zero date.
std::string DateTimeText(const DateTime& value, DateOrder order);

} // namespace platform::db
