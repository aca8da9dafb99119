#include "platform/os/Clock.h"

#include <ctime>
#include <thread>

namespace platform {
namespace {

std::function<void()>& Pump()
{
    static std::function<void()> pump;
    return pump;
}

class SystemClock : public Clock {
public:
    LocalTime Now() override
    {
        using namespace std::chrono;
        auto now = system_clock::now();
        std::time_t t = system_clock::to_time_t(now);
        std::tm tm{};
        localtime_r(&t, &tm);
        int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms};
    }

    std::int64_t TickMs() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void Sleep(int ms) override
    {
        // Short naps keep the windows alive during a long wait.
        std::int64_t end = TickMs() + (ms > 0 ? ms : 0);
        for (;;) {
            PumpEvents();
            std::int64_t left = end - TickMs();
            if (left <= 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(left < 5 ? left : 5));
        }
    }

    void Pause(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms > 0 ? ms : 0)); }
};

Clock*& Installed()
{
    static Clock* clock = nullptr;
    return clock;
}

} // namespace

Clock& Clock::Instance()
{
    static SystemClock system;
    return Installed() ? *Installed() : system;
}

void Clock::Install(Clock* clock) { Installed() = clock; }

void Clock::SetEventPump(std::function<void()> pump) { Pump() = std::move(pump); }

void Clock::PumpEvents()
{
    if (Pump())
        Pump()();
}

void PumpMessages(int milliseconds, bool dispatch)
{
    if (dispatch)
        Clock::PumpEvents();
    if (milliseconds > 0)
        Clock::Instance().Sleep(milliseconds);
}

ManualClock::ManualClock(LocalTime start) { Set(start); }

LocalTime ManualClock::Now()
{
    using namespace std::chrono;
    auto day = floor<days>(m_now);
    year_month_day ymd(day);
    hh_mm_ss hms(m_now - day);
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
            int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count()),
            int(hms.subseconds().count())};
}

void ManualClock::Sleep(int ms)
{
    PumpEvents();
    Advance(ms);
}

void ManualClock::Set(LocalTime t)
{
    using namespace std::chrono;
    sys_days day = year_month_day(year(t.year), month(unsigned(t.month)), std::chrono::day(unsigned(t.day)));
    m_now = day + hours(t.hour) + minutes(t.minute) + seconds(t.second) + milliseconds(t.millisecond);
}

void ManualClock::Advance(int ms)
{
    if (ms <= 0)
        return;
    m_now += std::chrono::milliseconds(ms);
    m_tick += ms;
}

ScopedManualClock::ScopedManualClock(LocalTime start) : ManualClock(start) { Install(this); }

ScopedManualClock::~ScopedManualClock()
{
    if (&Instance() == this)
        Install(nullptr);
}

} // namespace platform
