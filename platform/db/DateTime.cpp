/*
 * Converts date-times between their fields, the canonical text, a day serial and the texts users
 * or statements write. Calendar work goes through a day count in both directions, so serials need
 * no tables of years. Text readers advance a position only when their part matches; the caller can
 * therefore try a date, then a time, from the same spot, and refuses the text if anything is left
 * over. The readers here check their result against the calendar before returning it, while the
 * writers print whatever fields they are given.
 */
#include "platform/db/DateTime.h"

#include "platform/os/Clock.h"

#include <cmath>
#include <cstdio>

namespace platform::db {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long DaysFromCivil(int y, int m, int d)
{
    // Years are counted from March, so a leap day falls at the end of its year and the month
    // formula below needs no leap test.
    y -= m <= 2;
    // Integer division rounds toward zero; the -399 makes it round down for years before 0.
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, through the same March-based years.
void CivilFromDays(long z, int& y, int& m, int& d)
{
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    // Takes the leap days out of the day count first, so that dividing by 365 gives the right year
    // on the last day of a leap year too.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February are months 10 and 11 of a March-based year, so they belong to the next
    // calendar year.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Comes to -25569; subtracting it turns a 1970-based day count into a serial.
const long kZeroDay = DaysFromCivil(1899, 12, 30);

// A run of decimal digits at `i` (at most 9); its value and length.
bool ReadDigits(std::string_view s, std::size_t& i, int& value, int& length)
{
    // Nine digits fit an int. A tenth stays unread and makes the caller fail on what follows.
    std::size_t start = i;
    value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 9)
        value = value * 10 + (s[i++] - '0');
    length = static_cast<int>(i - start);
    return length > 0;
}

void SkipBlanks(std::string_view s, std::size_t& i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

// The engine's reading of a year of 1, 2, 3 or 4 digits.
int EngineYear(int value, int digits)
{
    // The digit count decides, not the value: "50" is expanded, while "0050" stays 50 and is
    // refused by ValidDate.
    return digits <= 2 ? platform::FullYear(value) : value;
}

bool ValidDate(int y, int m, int d)
{
    // The month is tested before DaysInMonth uses it as an array index.
    return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// "a/b/c" with "/", "-" or "." between the numbers. With `yearIfMissing`
// (0: the year is required) "a/b" is month/day of that year.
bool ParseDatePart(std::string_view s, std::size_t& i, DateOrder order, int yearIfMissing, DateTime& out)
{
    int v[3], len[3];
    std::size_t j = i;
    int parts = 0;
    for (; parts < 3; ++parts) {
        std::size_t before = j;
        if (parts > 0) {
            if (j >= s.size() || (s[j] != '/' && s[j] != '-' && s[j] != '.')) break;
            ++j;
        }
        if (!ReadDigits(s, j, v[parts], len[parts])) {
            // Steps back before the separator, so that the check below sees it and refuses
            // "3/10/".
            if (parts == 2 && yearIfMissing) j = before;
            break;
        }
    }
    int y, m, d;
    if (parts == 2 && yearIfMissing && len[0] <= 2 && len[1] <= 2) {
        if (j < s.size() && (s[j] == '/' || s[j] == '-' || s[j] == '.')) return false;  // "3/10/" lacks its year
        y = yearIfMissing;
        m = v[0];
        d = v[1];
    } else if (parts != 3) {
        return false;
    } else if (len[0] >= 3 || order == DateOrder::YearMonthDay) {
        y = EngineYear(v[0], len[0]);
        m = v[1];
        d = v[2];
    } else {
        y = EngineYear(v[2], len[2]);
        m = order == DateOrder::MonthDayYear ? v[0] : v[1];
        d = order == DateOrder::MonthDayYear ? v[1] : v[0];
    }
    // Refuses a text with a long number at both ends, such as "2004/10/025".
    if (parts == 3 && len[2] >= 3 && len[0] >= 3) return false;
    if (!ValidDate(y, m, d)) {
        // "25/10/2004" in month/day/year order gives month 25; exchanged, it is 25 October.
        if (!ValidDate(y, d, m)) return false;
        std::swap(m, d);  // the engine's fallback when only the other order gives a date
    }
    // Written only on success: after a failure the caller goes on with `out` and `i` untouched.
    out.year = y;
    out.month = m;
    out.day = d;
    i = j;
    return true;
}

bool MatchWord(std::string_view s, std::size_t& i, char first)
{
    // Setting bit 0x20 lowers an ASCII letter, so `first` must be lower case. The "m" is optional:
    // "8:00 p" is read too.
    if (i >= s.size() || (s[i] | 0x20) != first) return false;
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] | 0x20) == 'm') ++j;
    i = j;
    return true;
}

// "h:mm[:ss]" with an optional AM/PM.
bool ParseTimePart(std::string_view s, std::size_t& i, DateTime& out)
{
    std::size_t j = i;
    int h, m, sec = 0, len;
    if (!ReadDigits(s, j, h, len) || len > 2) return false;
    if (j >= s.size() || s[j] != ':') return false;
    ++j;
    if (!ReadDigits(s, j, m, len) || len > 2) return false;
    if (j < s.size() && s[j] == ':') {
        ++j;
        if (!ReadDigits(s, j, sec, len) || len > 2) return false;
    }
    // Looks past blanks with a second position; without an AM/PM the blanks stay unread for the
    // caller.
    std::size_t k = j;
    SkipBlanks(s, k);
    if (MatchWord(s, k, 'a')) {
        if (h < 1 || h > 12) return false;
        // 12 AM is hour 0 and 12 PM stays 12; "13:00 PM" is refused.
        if (h == 12) h = 0;
        j = k;
    } else if (MatchWord(s, k, 'p')) {
        if (h < 1 || h > 12) return false;
        if (h < 12) h += 12;
        j = k;
    }
    if (h > 23 || m > 59 || sec > 59) return false;
    out.hour = h;
    out.minute = m;
    out.second = sec;
    i = j;
    return true;
}

} // namespace

bool DateTime::IsValid() const
{
    return ValidDate(year, month, day) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
           second >= 0 && second <= 59;
}

std::string DateTime::Canonical() const
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::optional<DateTime> DateTime::FromCanonical(std::string_view t)
{
    // The digits t[at, at + n) as a number; -1 when one is no digit, which
    // no valid date-time holds.
    auto number = [&](std::size_t at, std::size_t n) {
        int value = 0;
        for (std::size_t k = at; k < at + n; ++k) {
            // A character below "0" wraps to a large unsigned number, so one comparison catches
            // both sides.
            const unsigned digit = static_cast<unsigned char>(t[k]) - unsigned('0');
            if (digit > 9) return -1;
            value = value * 10 + static_cast<int>(digit);
        }
        return value;
    };
    const bool withTime = t.size() == 19;
    // The length is tested first, which keeps the fixed positions read here and below inside the
    // text.
    if ((t.size() != 10 && !withTime) || t[4] != '-' || t[7] != '-') return std::nullopt;
    if (withTime && ((t[10] != ' ' && t[10] != 'T') || t[13] != ':' || t[16] != ':')) return std::nullopt;
    DateTime d;
    d.year = number(0, 4);
    d.month = number(5, 2);
    d.day = number(8, 2);
    if (withTime) {
        d.hour = number(11, 2);
        d.minute = number(14, 2);
        d.second = number(17, 2);
    }
    if (!d.IsValid()) return std::nullopt;
    return d;
}

double DateTime::ToSerial() const
{
    long days = DaysFromCivil(year, month, day) - kZeroDay;
    double frac = (hour * 3600 + minute * 60 + second) / 86400.0;
    // The time is added away from zero: 06:00 on 1899-12-29 is day -1 and gives -1.25, not -0.75.
    return days < 0 ? days - frac : days + frac;
}

std::optional<DateTime> DateTime::FromSerial(double serial)
{
    // Must precede the cast to long, which is undefined for NaN or a number out of range.
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0) return std::nullopt;
    double whole = std::trunc(serial);
    long days = static_cast<long>(whole);
    long secs = std::lround(std::fabs(serial - whole) * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        days += serial < 0 ? -1 : 1;
    }
    DateTime d;
    CivilFromDays(days + kZeroDay, d.year, d.month, d.day);
    d.hour = static_cast<int>(secs / 3600);
    d.minute = static_cast<int>(secs / 60 % 60);
    d.second = static_cast<int>(secs % 60);
    // Rounding to whole seconds can pass the last day: 2958465.999999 becomes year 10000 and is
    // refused here.
    if (!d.IsValid()) return std::nullopt;
    return d;
}

namespace {

// `value` as printf's "%0<digits>d" writes it (`digits` 2 or 4): the usual
// ones digit by digit, a load of dates costs thousands of these.
void AppendPadded(std::string& out, int value, int digits)
{
    if (value < 0 || value > (digits == 4 ? 9999 : 99)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*d", digits, value);
        out += buf;
        return;
    }
    if (digits == 4) {
        out += char('0' + value / 1000);
        out += char('0' + value / 100 % 10);
        // Leaves the last two digits to the code shared with the short form: 2004 writes "20",
        // then "04".
        value %= 100;
    }
    out += char('0' + value / 10);
    out += char('0' + value % 10);
}

} // namespace

std::string FormatDateTime(const DateTime& v, std::string_view format)
{
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A "%" at the very end has no conversion letter and is copied.
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        char c = format[++i];
        switch (c) {
        case 'Y': AppendPadded(out, v.year, 4); break;
        case 'y': AppendPadded(out, v.year % 100, 2); break;
        case 'm': AppendPadded(out, v.month, 2); break;
        case 'd': AppendPadded(out, v.day, 2); break;
        case 'H': AppendPadded(out, v.hour, 2); break;
        // Hours 0 and 12 both show as 12, hour 13 as 01.
        case 'I': AppendPadded(out, v.hour % 12 == 0 ? 12 : v.hour % 12, 2); break;
        case 'M': AppendPadded(out, v.minute, 2); break;
        case 'S': AppendPadded(out, v.second, 2); break;
        case 'p': out += v.hour < 12 ? "AM" : "PM"; break;
        case '%': out += '%'; break;
        default:
            // An unknown conversion is kept as written, with its "%".
            out += '%';
            if (c)
                out += c;
            break;
        }
    }
    return out;
}

namespace {

std::optional<DateTime> ParseDateTime(std::string_view text, DateOrder order, int yearIfMissing)
{
    // Tried first, so canonical text reads the same whatever `order` says.
    if (auto canonical = DateTime::FromCanonical(text)) return canonical;
    std::size_t i = 0;
    SkipBlanks(text, i);
    DateTime d;
    bool hasDate = ParseDatePart(text, i, order, yearIfMissing, d);
    if (hasDate) {
        std::size_t j = i;
        SkipBlanks(text, j);
        // A time after a date needs a blank between them. If it does not parse, `i` stays behind
        // the date and the leftover text fails the whole reading.
        if (j > i && ParseTimePart(text, j, d)) i = j;
    } else if (!ParseTimePart(text, i, d)) {
        return std::nullopt;
    }
    SkipBlanks(text, i);
    if (i != text.size()) return std::nullopt;
    return d;
}

} // namespace

std::optional<DateTime> ParseDateText(std::string_view text, DateOrder order)
{
    // Year 0 makes a date of two numbers fail.
    return ParseDateTime(text, order, 0);
}

std::optional<DateTime> ParseDateLiteral(std::string_view text, int currentYear)
{
    // "2/29" gives nothing when `currentYear` is no leap year.
    return ParseDateTime(text, DateOrder::MonthDayYear, currentYear);
}

std::string DateTimeText(const DateTime& v, DateOrder order)
{
    // Indexed by the numeric value of DateOrder, so both must keep the same sequence.
    static const char* const formats[] = {"%m/%d/%Y", "%d/%m/%Y", "%Y/%m/%d"};
    bool midnight = v.hour == 0 && v.minute == 0 && v.second == 0;
    bool zeroDate = v.year == 1899 && v.month == 12 && v.day == 30;
    // The zero date at midnight does not come here and is written as a date, "12/30/1899" in month
    // order.
    if (zeroDate && !midnight) return FormatDateTime(v, "%H:%M:%S");
    std::string text = FormatDateTime(v, formats[static_cast<int>(order)]);
    if (!midnight) text += FormatDateTime(v, " %H:%M:%S");
    return text;
}

} // namespace platform::db
