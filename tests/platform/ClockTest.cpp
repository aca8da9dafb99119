#include "platform/os/Clock.h"

#include <gtest/gtest.h>

using platform::Clock;

TEST(ManualClock, SleepAdvancesTimeAtOnceAcrossMidnightAndPumpsEvents)
{
    int pumped = 0;
    Clock::SetEventPump([&] { ++pumped; });
    {
        platform::ScopedManualClock clock({2004, 12, 31, 23, 59, 59, 500});
        Clock::Instance().Sleep(700);
        auto t = Clock::Instance().Now();
        EXPECT_EQ(t.year, 2005);
        EXPECT_EQ(t.month, 1);
        EXPECT_EQ(t.day, 1);
        EXPECT_EQ(t.hour, 0);
        EXPECT_EQ(t.second, 0);
        EXPECT_EQ(t.millisecond, 200);
        EXPECT_EQ(Clock::Instance().TickMs(), 700);
        EXPECT_EQ(pumped, 1);
    }
    Clock::SetEventPump({});
    EXPECT_GT(Clock::Instance().Now().year, 2020);  // the system clock is back
}
