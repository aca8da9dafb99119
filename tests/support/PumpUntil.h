#pragma once
// Waiting for what other processes or the event loop do: the events are
// processed as the event loop does, until a condition holds, bounded, never
// sleeping. Not a pause of the program: what waits for the pauses to end runs.
#include <QCoreApplication>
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
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

} // namespace testing_support
