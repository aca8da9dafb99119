#pragma once
// The alarm's e-mails go out one after the other on a thread of their own,
// so that the window stays usable for the whole SMTP session (the library
// waits up to its reply wait for each answer). The outcome of each mail is
// told on the window's thread once its session has ended: nothing when it
// was sent, else the status bar at once and the box of the design as soon
// as it takes the keyboard from no one typing a subgroup.
#include "entry/alarm/MailExports.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class QCoreApplication;

namespace ooc {

// One message, with everything its session needs copied in. The session
// thread touches nothing else: no Qt, nothing the program's exit destroys.
struct AlertMail {
    MailExports* mail = nullptr;
    std::string host;
    int port = 0;            // 0: the library's SMTP port
    std::string server;      // the setting as typed, for the connect box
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
    // A box of an outcome waits while `typing` holds (the user is typing a
    // subgroup it would take the keys from).
    void HoldBoxesWhile(std::function<bool()> typing);
    // What held the boxes back may have ended: they are shown once the
    // events queued now are handled, outside any pause, unless it still holds.
    void ShowHeldBoxesSoon();
    // At exit: waits on the program's clock, at most `boundMs`, for the
    // mails under way and queued, saying so in the status bar, and tells
    // their outcomes. A mail still under way then is given up with a box.
    void FinishAtExit(int boundMs = kReplyWaitMs);

private:
    AlertMailQueue() = default;
    void Run();
    // Takes the outcomes that have come in, in order: the status bar tells
    // each failure at once, its box waits its turn.
    void TakeOutcomes();
    // The boxes waiting, in order, unless `whatever` is false and the user
    // is typing a subgroup.
    void ShowHeldBoxes(bool whatever);
    // The application object is going: no more calls are posted to it.
    static void ForgetApplication();

    mutable std::mutex m_Mutex;
    std::condition_variable m_Posted;
    std::deque<AlertMail> m_Waiting;
    std::deque<std::string> m_Outcomes; // box texts; empty for a mail sent
    int m_Untold = 0;                   // posted, outcome not shown yet
    bool m_Sending = false;
    QCoreApplication* m_App = nullptr;  // the application the outcomes are posted to
    std::thread m_Worker;
    // Window thread only.
    std::deque<QString> m_HeldBoxes;
    std::function<bool()> m_Typing;
    bool m_ShowPosted = false;
    bool m_FocusWatched = false;
};

// The session of one mail in the design's order of calls; gives the text
// of its box, empty when it was sent. No Qt: it runs on the mail's thread.
std::string SendAlertMail(const AlertMail& mail);

} // namespace ooc
