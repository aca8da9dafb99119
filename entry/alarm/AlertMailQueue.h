#pragma once
// The alarm's e-mails go out one after the other on a thread of their own,
// so that the window stays usable for the whole SMTP session (the library
// waits up to its reply wait for each answer). The outcome of each mail is
// told on the window's thread once its session has ended: the boxes of the
// design, nothing when it was sent.
#include "entry/alarm/MailExports.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace ooc {

// One message, with everything its session needs copied in.
struct AlertMail {
    MailExports* mail = nullptr;
    std::string host;
    int port = 0;            // 0: the library's SMTP port
    QString server;          // the setting as typed, for the connect box
    std::string logFile;     // the library's log, in the folder current at the alarm
    std::string from, to, cc;
    std::string body;
};

class AlertMailQueue {
public:
    // The library's reply wait, which the alert leaves as it is: the exit
    // waits no longer for a mail under way.
    static constexpr int kReplyWaitMs = 60000;

    // The one queue of the program; it lives until the process ends, so a
    // session given up at exit never outlives its queue.
    static AlertMailQueue& Instance();

    // Queues `mail` behind any mail under way; called on the window's thread.
    void Post(AlertMail mail);
    // A mail is queued, under way, or its outcome not told yet.
    bool Busy() const;
    // A mail is queued or under way.
    bool Sending() const;
    // At exit: waits on the program's clock, at most `boundMs`, for the
    // mails under way and queued, saying so in the status bar, and tells
    // their outcomes. A mail still under way then is given up with a box.
    void FinishAtExit(int boundMs = kReplyWaitMs);

private:
    AlertMailQueue() = default;
    void Run();
    // Shows the outcomes that have come in, in order.
    void TellOutcomes();

    mutable std::mutex m_Mutex;
    std::condition_variable m_Posted;
    std::deque<AlertMail> m_Waiting;
    std::deque<QString> m_Outcomes;  // box texts; empty for a mail sent
    int m_Untold = 0;                // posted, outcome not shown yet
    bool m_Sending = false;
    std::thread m_Worker;
};

// The session of one mail in the design's order of calls; gives the text
// of its box, empty when it was sent.
QString SendAlertMail(const AlertMail& mail);

} // namespace ooc
