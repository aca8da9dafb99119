#pragma once
// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C, the terminal
// gone) end the program in order rather than at once. The handler only
// writes to a pipe; `end` runs where the program takes its events: in the
// event loop, or in the event pumping of start-up.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace platform {

class EndOnSignals : public QObject {
public:
    explicit EndOnSignals(std::function<void()> end);
    // The signals end the program at once again.
    ~EndOnSignals() override;
    EndOnSignals(const EndOnSignals&) = delete;
    EndOnSignals& operator=(const EndOnSignals&) = delete;

private:
    void Take();

    std::function<void()> m_End;
    QSocketNotifier* m_Notifier = nullptr;
};

} // namespace platform
