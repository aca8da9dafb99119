/*
 * Tells the time, waits, and counts the nested pauses of each thread to decide when deferred work
 * may run. A PauseScope raises the depth for its lifetime; when the outermost one ends, the
 * actions AfterPauses kept go to the poster, and RunWaiting runs them unless another pause is then
 * under way. Pump, poster and installed clock are shared by the threads, while depth, modal depths
 * and waiting actions belong to one thread.
 */
#include "platform/os/Clock.h"

#include <ctime>
#include <thread>
#include <vector>

namespace platform {
namespace {

std::function<void()>& Pump()
{
    static std::function<void()> pump;
    return pump;
}

std::function<void(std::function<void()>)>& Poster()
{
    static std::function<void(std::function<void()>)> poster;
    return poster;
}

struct Pauses {
    int depth = 0;
    int userInput = 0;
    // Set while a RunWaiting is queued, so that further pauses ending before it runs do not queue
    // a second one.
    bool posted = false;
    std::vector<int> modalDepths;
    std::vector<std::function<void()>> waiting;
};

// A pause of another thread holds no window of the event loop's thread.
Pauses& ThePauses()
{
    thread_local Pauses pauses;
    return pauses;
}

void RunWaiting()
{
    Pauses& pauses = ThePauses();
    // Cleared before the depth is tested: otherwise the end of the pause under way would take the
    // call as still queued, and the actions would stay waiting.
    pauses.posted = false;
    if (pauses.depth > 0)
        return; // posted again when this pause has returned
    // The list is emptied first, because an action may pause or call AfterPauses and so add to it
    // while the loop runs.
    std::vector<std::function<void()>> actions;
    actions.swap(pauses.waiting);
    for (auto& action : actions)
        action();
}

// The actions wait for the event loop, not for the end of the pause: the
// code that paused goes on with its windows when the pause returns.
void PostWaiting()
{
    Pauses& pauses = ThePauses();
    if (pauses.waiting.empty() || pauses.posted)
        return;
    if (!Poster()) {
        RunWaiting();
        return;
    }
    pauses.posted = true;
    Poster()(RunWaiting);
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
        // Held over the whole wait: with only the scopes inside PumpEvents the depth could fall to
        // 0 between two naps, and waiting actions would be released in the middle of the wait.
        const PauseScope pause;
        // Short naps keep the windows alive during a long wait.
        std::int64_t end = TickMs() + (ms > 0 ? ms : 0);
        // Events are pumped before the time is tested, so even Sleep(0) handles them once. With 12
        // ms left and quick handlers the naps are about 5, 5 and 2 ms.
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
    if (!Pump())
        return;
    const PauseScope pause;
    Pump()();
}

void Clock::SetEventPoster(std::function<void(std::function<void()>)> poster) { Poster() = std::move(poster); }

PauseScope::PauseScope() { ++ThePauses().depth; }

PauseScope::~PauseScope()
{
    if (--ThePauses().depth == 0)
        PostWaiting();
}

bool InPause() { return ThePauses().depth > 0; }

// What the user typed during the pause a box or dialog comes in is taken
// in first, as the pause takes it, so that it waits behind the box instead
// of being refused by the windows the box blocks.
namespace {

bool HoldsAtDepth(int depth)
{
    // A modal loop at depth 1 records 1: at depth 1 the input is let through, while a Sleep inside
    // the loop makes the depth 2, which is above 1, and holds it.
    const Pauses& pauses = ThePauses();
    const int modal = pauses.modalDepths.empty() ? 0 : pauses.modalDepths.back();
    return depth > modal && pauses.userInput == 0;
}

} // namespace

ModalLoop::ModalLoop()
{
    // The base PauseScope has already counted this loop, so the depth less 1 is that of the pause
    // around it. The pump must come before the push, while that pause still holds the input.
    if (HoldsAtDepth(ThePauses().depth - 1))
        Clock::PumpEvents();
    ThePauses().modalDepths.push_back(ThePauses().depth);
}

ModalLoop::~ModalLoop() { ThePauses().modalDepths.pop_back(); }

bool PauseHoldsUserInput() { return HoldsAtDepth(ThePauses().depth); }

UserInputInPauses::UserInputInPauses() { ++ThePauses().userInput; }

UserInputInPauses::~UserInputInPauses() { --ThePauses().userInput; }

bool PausesTakeUserInput() { return ThePauses().userInput > 0; }

void AfterPauses(std::function<void()> action)
{
    // Outside a pause the action runs at once, even ahead of earlier ones still queued for the
    // event loop.
    if (!InPause()) {
        action();
        return;
    }
    ThePauses().waiting.push_back(std::move(action));
}

void PumpMessages(int milliseconds, bool dispatch)
{
    const PauseScope pause;
    if (dispatch)
        Clock::PumpEvents();
    if (milliseconds > 0)
        Clock::Instance().Sleep(milliseconds);
}

int FullYear(int shortYear, int clockYear)
{
    // The short year is first put in the clock's century, then moved by 100 if out of range. With
    // the clock at 2004, 60 gives 2060, above 2053, so 1960; with the clock at 2060, 5 gives 2005,
    // below 2010, so 2105.
    const int year = clockYear - clockYear % 100 + shortYear % 100;
    if (year > clockYear + 49)
        return year - 100;
    if (year < clockYear - 50)
        return year + 100;
    return year;
}

int FullYear(int shortYear) { return FullYear(shortYear, Clock::Instance().Now().year); }

ManualClock::ManualClock(LocalTime start) { Set(start); }

LocalTime ManualClock::Now()
{
    using namespace std::chrono;
    // Rounds down, not towards zero, so that a time before 1970 still has a time of day that is
    // not negative.
    auto day = floor<days>(m_now);
    year_month_day ymd(day);
    hh_mm_ss hms(m_now - day);
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
            int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count()),
            int(hms.subseconds().count())};
}

void ManualClock::Sleep(int ms)
{
    const PauseScope pause;
    PumpEvents();
    Advance(ms);
}

void ManualClock::Set(LocalTime t)
{
    using namespace std::chrono;
    // The fields are stored without a time zone, so Now gives back the same ones. The tick count
    // stays as it is: setting the date back does not turn TickMs back.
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
    // A clock installed since then stays in use.
    if (&Instance() == this)
        Install(nullptr);
}

} // namespace platform
