#include "setup/selection/SubgroupSelect.h"

#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "platform/os/Clock.h"
#include "setup/selection/SelectionDates.h"

#include <array>
#include <functional>

using namespace selection;

namespace {

// The WHERE clause and the title of one choice.
struct Clause {
    QString where;
    QString title;
};

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// "#m/d/y#" with every number plain, the year as written by LiteralYear.
QString PlainLiteral(const Date& date, int yearDigits)
{
    return QString("#%1/%2/%3#").arg(date.month).arg(date.day).arg(Text(LiteralYear(date.year, yearDigits)));
}

// Today as the system date text "MM/DD/YY".
QString TodayText(const Date& today)
{
    return QString::asprintf("%02d/%02d/", today.month, today.day) + Text(LiteralYear(today.year, 2));
}

// From the first day of `firstMonth` of `year` up to, not including, the
// first day of the month after `lastMonth`.
QString MonthRange(int firstMonth, int lastMonth, int year, bool twoDigitMonths)
{
    int next = lastMonth + 1, nextYear = year;
    if (next == 13) {
        next = 1;
        ++nextYear;
    }
    const auto month = [&](int m) { return twoDigitMonths ? QString::asprintf("%02d", m) : QString::number(m); };
    return " WHERE ( [Date] >= #" + month(firstMonth) + "/01/" + QString::number(year) + "# AND [Date] < #" +
           month(next) + "/01/" + QString::number(nextYear) + "# )";
}

QString QuarterRange(int quarter, int year)
{
    return MonthRange(3 * quarter - 2, 3 * quarter, year, true);
}

// Two digits of the year within its century, for the week title.
int TitleYear(int year)
{
    if (year >= 2000)
        return year - 2000;
    return year >= 1900 ? year - 1900 : year;
}

// A date of the week title in the user's date order.
QString TitleDate(const Date& d, int dateStyle)
{
    const int y = TitleYear(d.year);
    if (dateStyle == 1)
        return QString::asprintf("%02d-%02d-%02d", d.day, d.month, y);
    if (dateStyle == 2)
        return QString::asprintf("%02d-%02d-%02d", y, d.month, d.day);
    return QString::asprintf("%02d-%02d-%02d", d.month, d.day, y);
}

// The Sunday-to-Saturday week around `date`; the years of its dates are
// written with `yearDigits` digits.
Clause WeekClause(const Date& date, int weekday, int yearDigits, int dateStyle)
{
    const Week week = WeekOf(date, weekday);
    const Date& s = week.start;
    const Date& e = week.end;
    return {" WHERE ( [Date] >= " + PlainLiteral(s, yearDigits) + " AND [Date] <= " + PlainLiteral(e, yearDigits) + " )",
            "week " + TitleDate(s, dateStyle) + " through " + TitleDate(e, dateStyle)};
}

// The typed week date; its weekday is taken from a real date near it when
// the numbers make none.
Clause WeekOfClause(const QString& typed, int dateStyle)
{
    const TypedDate t = ReadTypedDate(typed.toStdString(), dateStyle);
    const Date date{WholeYear(t.year, t.yearDigits), t.month, t.day};
    const Date forWeekday{date.year >= 1600 && date.year <= 2399 ? date.year : 1980,
                          date.month >= 1 && date.month <= 12 ? date.month : 1,
                          date.day >= 1 && date.day <= 31 ? date.day : 1};
    // A year typed with up to two digits stays short, all numbers plain.
    return WeekClause(date, Weekday(forWeekday), t.yearDigits >= 3 ? t.yearDigits : 0, dateStyle);
}

Clause YearsClause(const QString& typed)
{
    QString text = typed.trimmed();
    if (const qsizetype comma = text.indexOf(','); comma > 0)
        text[comma] = '-';
    int first = 0, last = 0, firstDigits = 0, lastDigits = 0;
    QString from = text, to = text;
    if (ReadYearSpan(text.toStdString(), &first, &last, &firstDigits, &lastDigits)) {
        from = Text(LiteralYear(first, firstDigits));
        to = Text(LiteralYear(last, lastDigits));
    }
    // A text without a year reaches the engine as typed, which refuses it.
    return {" WHERE ( [Date] >= #01/01/" + from + "# AND [Date] <= #12/31/" + to + "# )", "Year of " + text};
}

Clause UserQueryClause(const QString& query)
{
    // An empty query selects every subgroup.
    if (query.trimmed().isEmpty())
        return {"", "User Query"};
    return {" WHERE ( " + query + " )", "User Query"};
}

// The choices in the order they are examined: whether each is selected and
// whether its dates come from the clock.
struct Choice {
    bool selected;
    bool fromClock;
};

std::array<Choice, 12> Choices(const CQuorinDoc& doc)
{
    return {{{doc.m_SelMostRecent, false},
             {doc.m_SelToday, true},
             {doc.m_SelYesterdayToday, true},
             {doc.m_SelYears, false},
             {doc.m_SelThisYear, true},
             {doc.m_SelThisMonth, true},
             {doc.m_SelThisWeek, true},
             {doc.m_SelWeekOf, false},
             {doc.m_SelThisQuarter, true},
             {doc.m_SelQuarter, false},
             {doc.m_SelMonth, false},
             {doc.m_SelUserQuery, false}}};
}

} // namespace

bool ChoiceFollowsClock(const CQuorinDoc& doc)
{
    for (const Choice& c : Choices(doc))
        if (c.selected)
            return c.fromClock;
    return false;
}

QString NewestFirst(const SubgroupSelect& select)
{
    return select.statement + " ORDER BY [Date] DESC,[Time] DESC ; ";
}

SubgroupSelect BuildSubgroupSelect(CQuorinDoc& doc)
{
    const platform::LocalTime now = platform::Clock::Instance().Now();
    const Date today{now.year, now.month, now.day};
    const int year = today.year;
    const int dateStyle = doc.m_pApp->m_DateStyle;

    // In the order of Choices().
    const std::function<Clause()> clauses[] = {
        [&] { return Clause{"", QString::asprintf("Most recent %d SGs", doc.m_MostRecentCount)}; },
        [&] { return Clause{" WHERE ( [Date] = #" + TodayText(today) + "# )", "Today's SGs"}; },
        [&] {
            return Clause{" WHERE ( [Date] = #" + TodayText(today) + "# OR [Date] = " + PlainLiteral(Yesterday(today), 0) + " )",
                          "Yesterday & Today"};
        },
        [&] { return YearsClause(doc.m_YearsText); },
        [&] {
            const QString y = QString::number(year);
            return Clause{" WHERE ( [Date] >= #01/01/" + y + "# AND [Date] <= #12/31/" + y + "# )", "This Year"};
        },
        [&] { return Clause{MonthRange(today.month, today.month, year, false), "This Month"}; },
        [&] { return WeekClause(today, Weekday(today), 4, dateStyle); },
        [&] { return WeekOfClause(doc.m_WeekText, dateStyle); },
        [&] { return Clause{QuarterRange((today.month + 2) / 3, year), "This Quarter"}; },
        [&] {
            const int y = LastYearOf(doc.m_YearsText.toStdString());
            return Clause{QuarterRange(doc.m_QuarterIndex, y),
                          QString("Quarter %1 of %2").arg(doc.m_QuarterIndex).arg(y)};
        },
        [&] {
            const int y = LastYearOf(doc.m_YearsText.toStdString());
            return Clause{MonthRange(doc.m_MonthIndex, doc.m_MonthIndex, y, true),
                          QString::asprintf("Month of %02d-%d", doc.m_MonthIndex, y)};
        },
        [&] { return UserQueryClause(doc.m_Query); },
    };

    SubgroupSelect select;
    select.statement = "SELECT * FROM [" + StoredTableName(doc.m_CurrentChar) + "] ";
    doc.m_SelectionTitle.clear();
    const std::array<Choice, 12> choices = Choices(doc);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (!choices[i].selected)
            continue;
        const Clause c = clauses[i]();
        select.statement += c.where;
        doc.m_SelectionTitle = c.title;
        select.chosen = true;
        break;
    }
    select.loadCount = doc.m_SelMostRecent ? -doc.m_MostRecentCount : 0;
    return select;
}
