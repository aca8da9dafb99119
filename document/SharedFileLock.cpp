#include "document/SharedFileLock.h"

#include "document/TextFiles.h"
#include "platform/os/Clock.h"
#include "platform/os/PathResolver.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Longest wait for another station; an update holds the lock for
// milliseconds, so a lock held longer is not a neighbour's update.
constexpr int kWaitMs = 500;
// Pause between tries. QLockFile's own wait doubles its pause from 100 ms,
// which leaves a station waiting long behind a busy neighbour.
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

// The system's error that stands for a lock not taken.
int ErrorOf(const QLockFile& lock, const QString& lockPath)
{
    if (lock.error() == QLockFile::LockFailedError)
        return EWOULDBLOCK;
    return QFileInfo(QFileInfo(lockPath).absolutePath()).isDir() ? EACCES : ENOENT;
}

// Whether the lock's name is free or holds a regular file, as every station
// makes it. Anything else was planted: a FIFO (or a link to one) would hold
// the lock's read of its owner until some writer came.
bool MayHoldALock(const QString& lockPath)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(lockPath).constData(), &st) != 0 || S_ISREG(st.st_mode);
}

} // namespace

SharedFileLock::SharedFileLock(const QString& path)
    : m_lockPath(LockPathOf(path)), m_lock(m_lockPath)
{
    if (HeldHere().contains(m_lockPath)) {
        m_nested = true;
        return;
    }
    if (!MayHoldALock(m_lockPath)) {
        ReportWriteFailure(path, EWOULDBLOCK);
        return;
    }
    m_lock.setStaleLockTime(kStaleMs);
    platform::Clock& clock = platform::Clock::Instance();
    const std::int64_t deadline = clock.TickMs() + kWaitMs;
    while (!m_lock.tryLock(0)) {
        if (m_lock.error() != QLockFile::LockFailedError || clock.TickMs() >= deadline) {
            ReportWriteFailure(path, ErrorOf(m_lock, m_lockPath));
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
    m_lock.unlock();
    HeldHere().remove(m_lockPath);
}
