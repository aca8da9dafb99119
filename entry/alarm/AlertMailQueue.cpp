/*
 * Sends alarm e-mails one at a time on a worker thread and reports their outcomes on the window's
 * thread. Post queues a mail, Run sends it and stores the outcome, and TakeOutcomes turns a
 * failure into a status text and a held box. m_Mutex guards what both threads touch; the held
 * boxes and their flags belong to the window's thread alone. m_Untold rises with each Post and
 * falls once a mail is sent and noted, its box is closed, or it is dropped at exit.
 */
#include "entry/alarm/AlertMailQueue.h"

#include "platform/os/Clock.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Prompt.h"

#include <QApplication>

namespace ooc {
namespace {

constexpr int kExitStepMs = 50;

void MailBox(const QString& text) { platform::AfxMessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION); }

} // namespace

AlertMailQueue& AlertMailQueue::Instance()
{
    // Left undeleted: the worker does not return, and destroying a joinable std::thread would call
    // std::terminate.
    static AlertMailQueue* queue = new AlertMailQueue;
    return *queue;
}

void AlertMailQueue::Post(AlertMail mail)
{
    std::lock_guard lock(m_Mutex);
    m_Waiting.push_back(std::move(mail));
    ++m_Untold;
    if (!m_App && QCoreApplication::instance()) {
        m_App = QCoreApplication::instance();
        qAddPostRoutine(&AlertMailQueue::ForgetApplication);
    }
    // The first mail starts the worker. Run needs the mutex held here and tests the queue before
    // it sleeps, so a notification that comes too early loses no mail.
    if (!m_Worker.joinable())
        m_Worker = std::thread([this] { Run(); });
    m_Posted.notify_one();
}

// Called first thing in the application object's destruction: a session
// that ends later is not told, and touches nothing of the application.
void AlertMailQueue::ForgetApplication()
{
    AlertMailQueue& queue = Instance();
    // Run posts its call under this same lock, so it either posts before the pointer is cleared or
    // finds it null.
    std::lock_guard lock(queue.m_Mutex);
    queue.m_App = nullptr;
}

bool AlertMailQueue::Busy() const
{
    std::lock_guard lock(m_Mutex);
    return m_Untold > 0;
}

bool AlertMailQueue::Sending() const
{
    std::lock_guard lock(m_Mutex);
    return m_Sending || !m_Waiting.empty();
}

// The worker never ends: at exit a session may still wait for its server.
// It uses only this queue and the library, which the exit leaves alone.
void AlertMailQueue::Run()
{
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Posted.wait(lock, [this] { return !m_Waiting.empty(); });
        const AlertMail mail = std::move(m_Waiting.front());
        m_Waiting.pop_front();
        // Set under the same lock as the pop, so Sending() sees no gap between a waiting mail and
        // one under way.
        m_Sending = true;
        lock.unlock();
        std::string outcome = SendAlertMail(mail);
        lock.lock();
        m_Sending = false;
        m_Outcomes.push_back(std::move(outcome));
        if (m_App)
            QMetaObject::invokeMethod(m_App, [this] { TakeOutcomes(); }, Qt::QueuedConnection);
    }
}

void AlertMailQueue::TakeOutcomes()
{
    for (;;) {
        std::string outcome;
        {
            std::lock_guard lock(m_Mutex);
            if (m_Outcomes.empty())
                break;
            outcome = std::move(m_Outcomes.front());
            m_Outcomes.pop_front();
            // A sent mail is settled here; a failed one stays counted until its box has been
            // closed.
            if (outcome.empty())
                --m_Untold;
        }
        if (outcome.empty())
            continue;
        const QString box = QString::fromStdString(outcome);
        platform::SetStatusText("Alarm e-mail not sent: " + box.simplified());
        m_HeldBoxes.push_back(box);
    }
    ShowHeldBoxesSoon();
}

void AlertMailQueue::HoldBoxesWhile(std::function<bool()> typing) { m_Typing = std::move(typing); }

void AlertMailQueue::ShowHeldBoxesSoon()
{
    if (m_HeldBoxes.empty() || m_ShowPosted || !QCoreApplication::instance())
        return;
    // Leaving the form is one end of typing: each move of the focus looks again.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()); app && !m_FocusWatched) {
        QObject::connect(app, &QApplication::focusChanged, app, [this] { ShowHeldBoxesSoon(); });
        m_FocusWatched = true;
    }
    m_ShowPosted = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
            platform::AfterPauses([this] {
                // Cleared before the boxes are shown, so that boxes held back again can be
                // scheduled by a later move of the focus.
                m_ShowPosted = false;
                ShowHeldBoxes(false);
            });
        },
        Qt::QueuedConnection);
}

void AlertMailQueue::ShowHeldBoxes(bool whatever)
{
    while (!m_HeldBoxes.empty()) {
        if (!whatever && m_Typing && m_Typing())
            return;
        const QString box = m_HeldBoxes.front();
        // Taken off the queue before it is shown, so a call arriving while the box is open cannot
        // show it twice.
        m_HeldBoxes.pop_front();
        MailBox(box);
        std::lock_guard lock(m_Mutex);
        --m_Untold;
    }
}

void AlertMailQueue::FinishAtExit(int boundMs)
{
    if (!Busy())
        return;
    platform::Clock& clock = platform::Clock::Instance();
    if (Sending()) {
        platform::SetStatusText(QStringLiteral("Waiting up to %1 seconds for the alarm's e-mail to be sent ...")
                                    .arg(boundMs / 1000));
        const std::int64_t start = clock.TickMs();
        while (Sending() && clock.TickMs() - start < boundMs)
            clock.Pause(kExitStepMs);
    }
    // Called directly, so the outcomes are told without relying on the calls Run has queued to the
    // event loop.
    TakeOutcomes();
    ShowHeldBoxes(true);
    bool givenUp = false;
    {
        std::lock_guard lock(m_Mutex);
        // Read before the waiting mails are dropped, since they too are given up. With one mail
        // under way and two waiting, the count goes from 3 to 1 and the box appears once.
        givenUp = m_Untold > 0;
        m_Untold -= int(m_Waiting.size());
        m_Waiting.clear();
    }
    if (givenUp)
        MailBox("The alarm's e-mail could not be sent before the exit: its server did not answer in time.");
    platform::SetStatusText(QString());
}

} // namespace ooc
