#pragma once
// Waiting for what other processes or the event loop do: the event pump
// runs until a condition holds, bounded, never sleeping.
#include "platform/os/Clock.h"

#include <QDeadlineTimer>
#include <functional>

namespace testing_support {

// Runs the event pump until `done` holds, for at most `ms`.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 2000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        platform::Clock::PumpEvents();
    }
    return true;
}

} // namespace testing_support
