// Short date literals of a typed condition get the current year.
#include "setup/update/SqlDates.h"

#include "platform/os/Clock.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using platform::LocalTime;
using platform::ScopedManualClock;

namespace {

struct DateCase {
    int year;
    QString typed;
    QString completed;
};

TEST(RewriteSqlDates, CompletesMonthAndDayLiteralsAfterDate)
{
    const DateCase cases[] = {
        {2004, "[DATE] > #1/01# AND [DATE] < #3/31#", "[DATE] > #1/01/4# AND [DATE] < #3/31/4#"},
        {2010, "[DATE] > #1/01# AND [DATE] < #3/31#", "[DATE] > #1/01/10# AND [DATE] < #3/31/10#"},
        // A two-digit year is read nearest the clock's: 30 is 2030 in 2030.
        {2030, "[DATE] = #12/31#", "[DATE] = #12/31/30#"},
        {2004, "[DATE] = #12/31#", "[DATE] = #12/31/4#"},
        {2004, "  [DATE] = #12/31#   ", "[DATE] = #12/31/4#"},
        // Literals that have their year are left alone.
        {2004, "[DATE] = #12/31/99#", "[DATE] = #12/31/99#"},
        {2004, "[DATE] = #1/1/04#", "[DATE] = #1/1/04#"},
        {2004, "[DATE] = #1/1/4#", "[DATE] = #1/1/4#"},
        // The word in any letter case, and only its first literal.
        {2004, "[Date] = #1/31#", "[Date] = #1/31/4#"},
        {2026, "[date] = #12/31#", "[date] = #12/31/26#"},
        {2004, "[DATE] = #1/31# AND [TIME] > #8:00#", "[DATE] = #1/31/4# AND [TIME] > #8:00#"},
        {2004, "[TIME] > #8:00# AND [DATE] = #1/31#", "[TIME] > #8:00# AND [DATE] = #1/31/4#"},
        // A time as the first literal after DATE is no date to complete.
        {2004, "[DATE] > 0 AND [TIME] > #8:00#", "[DATE] > 0 AND [TIME] > #8:00#"},
        {2004, "[DATE] = #1/31", "[DATE] = #1/31"},
        {2004, "[DATE] > 0", "[DATE] > 0"},
        {2004, "[Sample 1] = [Sample 1] * 4", "[Sample 1] = [Sample 1] * 4"},
        {2004, "   ", ""},
        {2004, "", ""},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ScopedManualClock clock(LocalTime{c.year, 6, 15, 12, 0, 0, 0});
        EXPECT_EQ(RewriteSqlDates(c.typed), c.completed);
    }
}

} // namespace
