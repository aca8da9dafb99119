#include "document/SharedFileLock.h"

#include "platform/os/PathResolver.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QThread>

namespace {

// Longest wait for another station; an update holds the lock for milliseconds.
constexpr int kWaitMs = 10000;
// Pause between tries. QLockFile's own wait doubles its pause from 100 ms,
// which leaves a station waiting long behind a busy neighbour.
constexpr int kRetryMs = 3;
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

} // namespace

SharedFileLock::SharedFileLock(const QString& path)
    : m_lockPath(LockPathOf(path)), m_lock(m_lockPath)
{
    if (HeldHere().contains(m_lockPath)) {
        m_nested = true;
        return;
    }
    m_lock.setStaleLockTime(kStaleMs);
    // A real wait: other processes hold the lock, so the program's clock
    // (stood still in tests) cannot measure it, and pumping events here would
    // let this process update the file again in the middle of this update.
    for (QDeadlineTimer deadline(kWaitMs); !m_lock.tryLock(0);) {
        if (deadline.hasExpired() || m_lock.error() != QLockFile::LockFailedError)
            return;
        QThread::msleep(kRetryMs);
    }
    m_locked = true;
    HeldHere().insert(m_lockPath);
}

SharedFileLock::~SharedFileLock()
{
    if (!m_locked)
        return;
    m_lock.unlock();
    HeldHere().remove(m_lockPath);
}
