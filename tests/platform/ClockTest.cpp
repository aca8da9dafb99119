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

// What waits for the pauses runs from the event loop (here: the calls the
// poster collected, run by hand), never inside a pause nor in the code that
// paused; a pause begun before the event loop came to it delays it again.
TEST(AfterPauses, WaitsForTheOutermostPauseAndThenTheEventLoop)
{
    std::vector<std::function<void()>> posted;
    Clock::SetEventPoster([&](std::function<void()> call) { posted.push_back(std::move(call)); });
    const auto turnEventLoop = [&] {
        std::vector<std::function<void()>> calls;
        calls.swap(posted);
        for (auto& call : calls)
            call();
    };
    std::vector<std::string> done;

    platform::AfterPauses([&] { done.push_back("outside"); });
    EXPECT_EQ(done, std::vector<std::string>{"outside"});
    EXPECT_FALSE(platform::InPause());

    {
        const platform::PauseScope outer;
        {
            const platform::PauseScope inner;
            EXPECT_TRUE(platform::InPause());
            platform::AfterPauses([&] { done.push_back("first"); });
            platform::AfterPauses([&] { done.push_back("second"); });
        }
        EXPECT_TRUE(posted.empty());
    }
    done.push_back("paused code ends");
    EXPECT_EQ(done.size(), 2u);
    {
        // The event loop comes to the call inside a new pause: it waits for that one too.
        const platform::PauseScope another;
        turnEventLoop();
        EXPECT_EQ(done.size(), 2u);
    }
    turnEventLoop();
    EXPECT_EQ(done, (std::vector<std::string>{"outside", "paused code ends", "first", "second"}));
    EXPECT_TRUE(posted.empty());
    Clock::SetEventPoster({});
}

// Every wait on the clock is a pause for what it handles.
TEST(AfterPauses, EveryWaitThatHandlesEventsIsAPause)
{
    std::vector<bool> inPause;
    Clock::SetEventPump([&] { inPause.push_back(platform::InPause()); });
    {
        platform::ScopedManualClock clock;
        Clock::Instance().Sleep(10);
        platform::PumpMessages(0, true);
        platform::PumpMessages(5, false);
        Clock::PumpEvents();
    }
    Clock::SetEventPump({});
    EXPECT_EQ(inPause, std::vector<bool>(4, true));
    EXPECT_FALSE(platform::InPause());
}

// A year of one or two digits is the year of its century nearest the
// clock's, from 50 years before it to 49 after, in every century.
TEST(FullYear, IsTheNearestYearOfItsCentury)
{
    const struct {
        int clockYear, shortYear, full;
    } cases[] = {
        {2026, 26, 2026}, {2026, 80, 1980}, {2026, 75, 2075}, {2026, 76, 1976}, {2026, 0, 2000},
        {2026, 99, 1999}, {2026, 5, 2005},  {2051, 0, 2100},  {2051, 1, 2001}, {2051, 99, 2099},
        {2100, 49, 2149}, {2100, 50, 2050}, {2004, 80, 1980}, {2004, 53, 2053}, {2004, 54, 1954},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FullYear(c.shortYear, c.clockYear), c.full) << c.clockYear << " " << c.shortYear;
    const platform::ScopedManualClock clock({2026, 12, 14, 9, 0, 0, 0});
    EXPECT_EQ(platform::FullYear(80), 1980);
    EXPECT_EQ(platform::FullYear(30), 2030);
}
