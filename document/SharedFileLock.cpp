#include "document/SharedFileLock.h"

#include "document/TextFiles.h"
#include "platform/os/Clock.h"
#include "platform/os/PathResolver.h"

#include <QHash>
#include <QSet>

#include <cerrno>

namespace {

// Longest wait for another station; an update holds the lock for
// milliseconds, so a lock held longer is not a neighbour's update.
constexpr int kWaitMs = 500;
// Pause between tries: a busy neighbour holds the lock for milliseconds.
constexpr int kRetryMs = 5;
// A lock file older than this was left by a station that died holding it.
constexpr int kStaleMs = 15000;

QString LockPathOf(const QString& path)
{
    return QString::fromStdString(platform::ResolvePath(path.toStdString())) + ".lock";
}

// Lock files this process holds. A message box shown under a lock runs the
// event loop, and a repaint may then update the same file again: that nested
// update goes on under the lock already held instead of waiting for itself.
QSet<QString>& HeldHere()
{
    static QSet<QString> held;
    return held;
}

// When this process last let go of each lock. A neighbour waiting for a lock
// tries every kRetryMs; a process that updates the same file again and again
// and took the lock back at once would leave it no moment to take it. So a
// lock let go here is not taken again here within kTurnMs, long enough for
// any waiting neighbour to try at least once: the stations take turns,
// whatever the file system tells of who read the lock.
constexpr int kTurnMs = 2 * kRetryMs;

QHash<QString, std::int64_t>& ReleasedAt()
{
    static QHash<QString, std::int64_t> released;
    return released;
}

void GiveNeighboursATurn(const QString& lockPath, platform::Clock& clock)
{
    const auto released = ReleasedAt().constFind(lockPath);
    if (released == ReleasedAt().cend())
        return;
    const std::int64_t since = clock.TickMs() - *released;
    if (since >= 0 && since < kTurnMs)
        clock.Pause(int(kTurnMs - since));
}

} // namespace

SharedFileLock::SharedFileLock(const QString& path)
    : m_lockPath(LockPathOf(path)), m_lock(m_lockPath.toStdString(), kStaleMs)
{
    if (HeldHere().contains(m_lockPath)) {
        m_nested = true;
        return;
    }
    platform::Clock& clock = platform::Clock::Instance();
    GiveNeighboursATurn(m_lockPath, clock);
    const std::int64_t deadline = clock.TickMs() + kWaitMs;
    int error = 0;
    for (;;) {
        const platform::LockFile::Outcome outcome = m_lock.TryLock(error);
        if (outcome == platform::LockFile::Outcome::Taken)
            break;
        // Something planted under the lock's name is no holder that will
        // ever let go: the update fails at once.
        if (outcome != platform::LockFile::Outcome::Held || clock.TickMs() >= deadline) {
            ReportWriteFailure(path, outcome == platform::LockFile::Outcome::Failed ? error : EWOULDBLOCK);
            return;
        }
        clock.Pause(kRetryMs);
    }
    m_locked = true;
    HeldHere().insert(m_lockPath);
}

SharedFileLock::~SharedFileLock()
{
    if (!m_locked)
        return;
    m_lock.Unlock();
    ReleasedAt().insert(m_lockPath, platform::Clock::Instance().TickMs());
    HeldHere().remove(m_lockPath);
}
