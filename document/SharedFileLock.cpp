#include "document/SharedFileLock.h"

#include "document/TextFiles.h"
#include "platform/os/Clock.h"
#include "platform/os/PathResolver.h"

#include <QHash>
#include <QSet>

#include <cerrno>
#include <utility>
#include <vector>

namespace {

// Longest wait for another station; an update holds the lock for
// milliseconds, so a lock held longer is not a neighbour's update.
constexpr int kWaitMs = 500;
// Pause between tries: a busy neighbour holds the lock for milliseconds.
constexpr int kRetryMs = 5;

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

// Boxes waiting for the last lock held here to go.
std::vector<std::function<void()>>& Deferred()
{
    static std::vector<std::function<void()>> tells;
    return tells;
}

// A neighbour waiting for a lock tries every kRetryMs; a process that
// updates the same file again and again, taking the lock back the moment it
// let it go, could leave it no moment to take it until its wait ran out. So
// a process that has taken a lock back at once kBusyTakes times in a row
// then leaves it free for kTurnMs, long enough for any waiting neighbour to
// try at least once: busy stations take turns, whatever the file system
// tells of who read the lock, and a few updates in a row never wait.
constexpr int kTurnMs = 2 * kRetryMs;
constexpr int kBusyTakes = 10;

struct LastRelease {
    std::int64_t at = 0;
    int quickTakes = 0; // taken back within kTurnMs of letting go, in a row
};

QHash<QString, LastRelease>& Releases()
{
    static QHash<QString, LastRelease> releases;
    return releases;
}

void GiveNeighboursATurn(const QString& lockPath, platform::Clock& clock)
{
    const auto release = Releases().find(lockPath);
    if (release == Releases().end())
        return;
    const std::int64_t since = clock.TickMs() - release->at;
    if (since < 0 || since >= kTurnMs) {
        release->quickTakes = 0;
        return;
    }
    if (++release->quickTakes < kBusyTakes)
        return;
    release->quickTakes = 0;
    clock.Pause(int(kTurnMs - since));
}

} // namespace

SharedFileLock::SharedFileLock(const QString& path)
    : m_lockPath(LockPathOf(path)), m_lock(m_lockPath.toStdString())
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
    Releases()[m_lockPath].at = platform::Clock::Instance().TickMs();
    HeldHere().remove(m_lockPath);
    if (!HeldHere().isEmpty())
        return;
    for (std::vector<std::function<void()>> tells = std::exchange(Deferred(), {}); const auto& tell : tells)
        tell();
}

bool SharedFileLock::HeldFor(const QString& path)
{
    return HeldHere().contains(LockPathOf(path));
}

void SharedFileLock::TellWhenFree(std::function<void()> tell)
{
    if (HeldHere().isEmpty())
        tell();
    else
        Deferred().push_back(std::move(tell));
}
