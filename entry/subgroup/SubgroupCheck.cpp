/*
 * Judges a subgroup's field texts and settles on one message, one field for the focus and whether
 * the subgroup may be stored. CheckSubgroup first gathers all field findings into a Scan in a
 * single pass, then weighs date, time, numbers, voids, attribute counts and required fields in
 * that order, which decides the message that wins. ReadDate and ReadTime do the parsing. Through
 * CheckedDate and ReadTime the statement composer reads a date and time just as the check did, so
 * the two must keep agreeing. Nothing is kept between calls.
 */
#include "entry/subgroup/SubgroupCheck.h"

#include "platform/os/Clock.h"
#include "platform/text/NumberText.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace entry {
namespace {

const QString kCancelHint = QStringLiteral("\n\nYou can press 'Cancel' if you don't want to save this Subgroup.");

int LeadingInt(const QString& text)
{
    return platform::ReadInteger(text.toStdString());
}

// A number the Part file can hold: "1e999" reads as infinity and is no
// valid number.
bool IsFiniteNumber(const QString& text)
{
    const std::optional<double> value = platform::ReadStrictNumber(text.toStdString());
    return value && std::isfinite(*value);
}

// The separators "-" and "/" of a date text.
qsizetype NextSeparator(const QString& date, qsizetype from)
{
    const qsizetype dash = date.indexOf('-', from), slash = date.indexOf('/', from);
    // Gives -1 when neither separator is left. The two kinds may be mixed in one date, as in
    // "25-10/04".
    if (dash < 0)
        return slash;
    return slash < 0 ? dash : std::min(dash, slash);
}

struct DateParts {
    int year = 0, month = 0, day = 0;
};

// The date's problem, or an empty text: two separators, then the year, the
// month and the day, each placed by the date order. `parts` receives the
// date read, the year with its century.
QString ReadDate(const QString& date, int dateStyle, DateParts* parts)
{
    // A third separator is refused as well as a missing one. A leading minus counts as a
    // separator, so "-5/10/04" fails here and not as a negative number.
    const qsizetype first = NextSeparator(date, 0);
    const qsizetype second = first < 0 ? -1 : NextSeparator(date, first + 1);
    if (first < 0 || second < 0 || NextSeparator(date, second + 1) >= 0)
        return QStringLiteral("Wrong number of dashes in date field.");
    const int a = LeadingInt(date.left(first));
    const int b = LeadingInt(date.mid(first + 1, second - first - 1));
    const int c = LeadingInt(date.mid(second + 1, 10));
    // Month/day/year is the default that the other two orders override: "25-10-04" gives a=25,
    // b=10, c=4, which style 1 turns into day 25, month 10, year 4.
    int year = c, month = a, day = b;
    if (dateStyle == 1)
        day = a, month = b;
    else if (dateStyle == 2)
        year = a, month = b, day = c;
    // Accepts 0 to 99, still without a century, and 1900 to 2100.
    if (year < 0 || year > 2100 || (year >= 100 && year < 1900))
        return QString::asprintf("Illegal value (%d) for Year.", year);
    if (month < 1 || month > 12)
        return QString::asprintf("Illegal value (%d) for Month.", month);
    // The century must be added before the day is checked, because the length of February depends
    // on the full year. The month must already be known good: an invalid QDate has 0 days in its
    // month, and the day would be blamed instead. `parts` is written only when every test has
    // passed.
    const int fullYear = year < 100 ? platform::FullYear(year) : year;
    if (day < 1 || day > QDate(fullYear, month, 1).daysInMonth())
        return QString::asprintf("Illegal value (%d) for Day.", day);
    *parts = {fullYear, month, day};
    return {};
}

QString TimeProblem(const QString& time, const QString& date)
{
    // Must come before ReadTime, which refuses hour 24 and would leave only the general message.
    // Despite the word "Warning", this text blocks storing like any other problem.
    if (time.startsWith(QStringLiteral("24")))
        return QStringLiteral("Warning: Time 24:00 is not the correct format for Midnight.\n\n"
                              "If you want to enter Midnight for the end of the day on %1, \n\n"
                              "use 0:00 instead and enter the Date to the day coming up.")
            .arg(date);
    // ReadTime takes a bare hour, but the length test here does not: "14" is refused, while "8am"
    // and "8:00" pass.
    if (time.size() < 3 || !ReadTime(time))
        return QStringLiteral("Time is not valid.");
    return {};
}

QString Plural(int count)
{
    return count > 1 ? QStringLiteral("s") : QString();
}

// Scan of the fields: what is empty, missing or not a number.
struct Scan {
    // Stands when there is no Date field. ReadDate refuses it in every date order, so a subgroup
    // without a date can't be stored; the empty default of `time` does the same for a missing
    // time.
    QString date = QStringLiteral("0/0/9999");
    QString time;
    int empties = 0;
    double pieces = 0;
    bool nonConformingEmpty = false;
    int missingReasons = 0;
    bool requiredEmpty = false;
    int firstOffender = -1;
    int badNumber = -1;

    // Keeps the lowest index, so the focus goes to the first field at fault in form order.
    void Offends(int i)
    {
        if (firstOffender < 0)
            firstOffender = i;
    }
};

Scan ScanFields(const SubgroupCheckInput& in)
{
    Scan s;
    const auto& fields = in.fields;
    for (int i = 0; i < int(fields.size()); ++i) {
        const SubgroupField& f = fields[i];
        const QString trimmed = f.text.trimmed();
        if (f.type == "Date" && f.name == "Date")
            s.date = f.text;
        if (f.type == "Date" && f.name == "Time")
            s.time = f.text;
        // A blank number is no bad number; blank samples are counted separately below. Only the
        // first bad field is kept, as the message names just one.
        if ((f.type == "number" || f.type == "sample") && !trimmed.isEmpty() && !IsFiniteNumber(trimmed) &&
            s.badNumber < 0)
            s.badNumber = i;
        if (!in.attribute && f.type == "sample" && trimmed.isEmpty()) {
            ++s.empties;
            s.Offends(i);
        }
        if (in.attribute && f.name == "# of pcs") {
            s.pieces = platform::ReadNumber(trimmed.toStdString());
            if (s.pieces <= 0)
                s.Offends(i);
        }
        if (in.attribute && f.name == "NC pcs" && trimmed.isEmpty()) {
            ++s.empties;
            s.nonConformingEmpty = true;
            s.Offends(i);
        }
        // The field right after a description is taken as its count, so the field order matters. A
        // blank "Desc_#" field followed by "2" lacks a reason; followed by "0" it does not.
        if (in.attribute && f.name.startsWith("Desc_#") && trimmed.isEmpty() && i + 1 < int(fields.size()) &&
            platform::ReadNumber(fields[i + 1].text.trimmed().toStdString()) > 0) {
            ++s.missingReasons;
            s.Offends(i);
        }
        if (f.name.toUpper().endsWith("(REQ)") && trimmed.isEmpty())
            s.requiredEmpty = true;
    }
    return s;
}

// Here the first problem found wins, unlike in CheckSubgroup, where later ones replace earlier
// ones.
QString AttributeProblem(const Scan& s)
{
    if (s.pieces <= 0)
        return QStringLiteral("The '# of pcs' field must be greater than zero.\n"
                              "This field must be filled out before saving this Subgroup.") + kCancelHint;
    if (s.nonConformingEmpty)
        return QStringLiteral("You didn't enter anything in the 'NC pcs' field.\n"
                              "This field must be filled out before saving this Subgroup.") + kCancelHint;
    if (s.missingReasons == 1)
        return QStringLiteral("You didn't enter a reason for one of the Non-Conformities.\n"
                              "This field must be filled out before saving this Subgroup.") + kCancelHint;
    if (s.missingReasons > 1)
        return QStringLiteral("You didn't enter reasons for %1 of the Non-Conformities.\n"
                              "These fields must be filled out before saving this Subgroup.")
                   .arg(s.missingReasons) + kCancelHint;
    return {};
}

} // namespace

QString CheckedDate(const QString& text, int dateStyle)
{
    DateParts d;
    if (!ReadDate(text, dateStyle, &d).isEmpty())
        return {};
    // "%d" drops leading zeros: "04-03-09" in style 2 becomes "2004/3/9".
    if (dateStyle == 1)
        return QString::asprintf("%d/%d/%d", d.day, d.month, d.year);
    if (dateStyle == 2)
        return QString::asprintf("%d/%d/%d", d.year, d.month, d.day);
    return QString::asprintf("%d/%d/%d", d.month, d.day, d.year);
}

std::optional<TimeParts> ReadTime(const QString& text)
{
    // Seconds need minutes before them, and the M of AM/PM may be left out. A group that did not
    // match converts to 0, so "8" reads as 8:00:00.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,2})(?:[:.](\d{1,2})(?:[:.](\d{1,2}))?)?\s*([AaPp][Mm]?)?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    TimeParts t{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    if (t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    const QString half = m.captured(4).toUpper();
    // Twelve is the special case: "12:30 pm" stays 12:30 and "12:30 am" becomes 0:30, while
    // "1:05p" becomes 13:05. An hour of 13 or more ignores the suffix.
    if (half.startsWith('P') && t.hour <= 11)
        t.hour += 12;
    else if (half.startsWith('A') && t.hour == 12)
        t.hour = 0;
    return t;
}

// Every problem replaces the message of the one before, so the last one
// found is shown; empty samples allowed as voids give way to any other.
SubgroupCheckResult CheckSubgroup(const SubgroupCheckInput& in)
{
    const Scan s = ScanFields(in);
    const bool allowVoids = in.mathFormula.toUpper().contains(QStringLiteral("ALLOWVOIDS"));
    DateParts date;
    QString message = ReadDate(s.date, in.dateStyle, &date);
    if (const QString time = TimeProblem(s.time, s.date); !time.isEmpty())
        message = time;
    if (s.badNumber >= 0)
        message = QStringLiteral("The field '%1' does not hold a valid number.\n"
                                 "This field must be filled out with a number before saving this Subgroup.")
                      .arg(in.fields[s.badNumber].name) + kCancelHint;
    // Kept apart from `message` because allowed voids are only a notice: in `message` they would
    // block storing.
    QString voids;
    if (!in.attribute && s.empties > 0)
        voids = allowVoids ? QStringLiteral("You didn't enter any data in %1 sample field%2.\n\n"
                                            "HOWEVER, you may still save this subgroup \n"
                                            "because you have chosen to allow 'voids'.")
                                 .arg(s.empties)
                                 .arg(Plural(s.empties))
                           : QStringLiteral("You didn't enter any data in %1 sample field%2.\n"
                                            "All sample fields must be filled out before saving this Subgroup.")
                                     .arg(s.empties)
                                     .arg(Plural(s.empties)) + kCancelHint;
    if (!allowVoids && !voids.isEmpty())
        message = voids;
    // Attribute problems do not replace an earlier message; they are looked at only when date,
    // time and numbers are in order.
    if (in.attribute && message.isEmpty())
        message = AttributeProblem(s);
    if (s.requiredEmpty)
        message = QStringLiteral("You didn't enter a required field(s) \n"
                                 "These fields must be filled out before saving this Subgroup.") + kCancelHint;

    SubgroupCheckResult result;
    // A bad number may have been found and its message since replaced by the one on voids or
    // required fields. The focus must follow the message shown, so the text's opening is tested;
    // no other message here starts this way.
    const bool numberShown = s.badNumber >= 0 && message.startsWith(QStringLiteral("The field '"));
    // Without an offender, as with a wrong date alone, the -1 becomes field 0.
    result.field = numberShown ? s.badNumber : std::max(s.firstOffender, 0);
    if (!message.isEmpty()) {
        result.mayStore = false;
        result.message = message;
    } else if (!voids.isEmpty()) {
        result.message = voids;
        // Only allowed voids get here, since refused ones already stand in `message`. The empties
        // must stay below the subgroup size: of 5 samples, 4 may be empty but not all 5.
        result.mayStore = s.empties < in.sgSize;
    }
    return result;
}

} // namespace entry
