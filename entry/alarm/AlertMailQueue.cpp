#include "entry/alarm/AlertMailQueue.h"

#include "platform/os/Clock.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Prompt.h"

#include <QCoreApplication>

namespace ooc {
namespace {

constexpr int kExitStepMs = 50;

void MailBox(const QString& text) { platform::AfxMessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION); }

} // namespace

AlertMailQueue& AlertMailQueue::Instance()
{
    static AlertMailQueue* queue = new AlertMailQueue;
    return *queue;
}

void AlertMailQueue::Post(AlertMail mail)
{
    std::lock_guard lock(m_Mutex);
    m_Waiting.push_back(std::move(mail));
    ++m_Untold;
    if (!m_Worker.joinable())
        m_Worker = std::thread([this] { Run(); });
    m_Posted.notify_one();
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
void AlertMailQueue::Run()
{
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Posted.wait(lock, [this] { return !m_Waiting.empty(); });
        const AlertMail mail = std::move(m_Waiting.front());
        m_Waiting.pop_front();
        m_Sending = true;
        lock.unlock();
        const QString outcome = SendAlertMail(mail);
        lock.lock();
        m_Sending = false;
        m_Outcomes.push_back(outcome);
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [this] { TellOutcomes(); }, Qt::QueuedConnection);
    }
}

void AlertMailQueue::TellOutcomes()
{
    for (;;) {
        QString outcome;
        {
            std::lock_guard lock(m_Mutex);
            if (m_Outcomes.empty())
                return;
            outcome = m_Outcomes.front();
            m_Outcomes.pop_front();
        }
        if (!outcome.isEmpty())
            MailBox(outcome);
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
    TellOutcomes();
    bool givenUp = false;
    {
        std::lock_guard lock(m_Mutex);
        givenUp = m_Untold > 0;
        m_Untold -= int(m_Waiting.size());
        m_Waiting.clear();
    }
    if (givenUp)
        MailBox("The alarm's e-mail could not be sent before the exit: its server did not answer in time.");
    platform::SetStatusText(QString());
}

} // namespace ooc
