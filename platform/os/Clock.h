#pragma once
// The one clock of the program: every wait, poll and time stamp goes through
// it, so tests can set the time and never sleep.
#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

struct LocalTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock time.
    virtual LocalTime Now() = 0;
    // Milliseconds from an arbitrary start; never goes back.
    virtual std::int64_t TickMs() = 0;
    // Waits `ms` milliseconds while the queued events keep being processed.
    virtual void Sleep(int ms) = 0;
    // Waits `ms` milliseconds handling no event: a wait that may come while
    // windows are being destroyed must not run what they queued.
    virtual void Pause(int ms) = 0;

    // The clock in use; a system clock unless a test installed another.
    static Clock& Instance();
    // Installs `clock` (not owned); nullptr puts the system clock back.
    static void Install(Clock* clock);

    // Processes the queued events once, as a pause (the user's input only
    // when PausesTakeUserInput()); set by the Qt layer, empty without one.
    static void SetEventPump(std::function<void()> pump);
    static void PumpEvents();
    // Queues a call for the event loop to make; set by the Qt layer.
    static void SetEventPoster(std::function<void(std::function<void()>)> poster);
};

// A pause is a wait that handles events (Sleep, PumpMessages) or a modal
// loop. The code that paused is still on the stack, using its windows and
// documents: nothing handled inside the pause may destroy them. A PauseScope
// marks one for its lifetime; pauses nest.
class PauseScope {
public:
    PauseScope();
    ~PauseScope();
    PauseScope(const PauseScope&) = delete;
    PauseScope& operator=(const PauseScope&) = delete;
};

// True while a pause is under way.
bool InPause();

// A modal loop (a box, a dialog, a drag) is a pause whose own window takes
// the user's input; a pause begun inside it holds that input again.
class ModalLoop : public PauseScope {
public:
    ModalLoop();
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
};

// True while the innermost pause is not a modal loop and does not take the
// user's input: keys and clicks for the windows wait.
bool PauseHoldsUserInput();

// The user's keys and clicks wait while a pause runs, and reach the window
// the program's own flow gives them to once it has returned: a key typed
// during the save of a subgroup goes to the next subgroup's first field.
// A long job whose own dialog takes its Cancel while it runs holds one of
// these for the run: its pauses handle the user's input.
class UserInputInPauses {
public:
    UserInputInPauses();
    ~UserInputInPauses();
    UserInputInPauses(const UserInputInPauses&) = delete;
    UserInputInPauses& operator=(const UserInputInPauses&) = delete;
};

// True while pauses handle the user's input.
bool PausesTakeUserInput();

// Runs `action` at once outside a pause. Inside one it waits: the event
// loop runs it once the outermost pause has returned and the code that
// paused has finished (later still if another pause has begun by then).
void AfterPauses(std::function<void()> action);

// Dispatches the queued events when `dispatch` is set, then waits
// `milliseconds` on the clock in use when that is above 0.
void PumpMessages(int milliseconds, bool dispatch);

// The year a year of one or two digits stands for: the year of that
// century nearest `clockYear`, from 50 years before it to 49 after, so the
// reading moves on with the clock and never runs out.
int FullYear(int shortYear, int clockYear);
// The same, nearest the year of the clock in use.
int FullYear(int shortYear);

// A clock for tests: time stands still until set or advanced, and Sleep
// advances it at once after processing the queued events (Pause without).
class ManualClock : public Clock {
public:
    explicit ManualClock(LocalTime start = {2004, 10, 25, 8, 0, 0, 0});
    LocalTime Now() override;
    std::int64_t TickMs() override { return m_tick; }
    void Sleep(int ms) override;
    void Pause(int ms) override { Advance(ms); }

    void Set(LocalTime t);
    void Advance(int ms);

private:
    std::chrono::sys_time<std::chrono::milliseconds> m_now;
    std::int64_t m_tick = 0;
};

// Installs a ManualClock for the lifetime of the object.
class ScopedManualClock : public ManualClock {
public:
    explicit ScopedManualClock(LocalTime start = {2004, 10, 25, 8, 0, 0, 0});
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
    ~ScopedManualClock() override;
};

} // namespace platform
