#pragma once
// An advisory lock that stations sharing a folder take around each
// read-modify-write of a shared text file (the station log, a station file),
// so that two stations updating it at once lose nothing.
#include "platform/os/LockFile.h"

#include <QString>

#include <functional>

class SharedFileLock {
public:
    // Takes the lock of path, the file "<path>.lock" beside it. A station
    // holds it only for the moment of one update, so the wait is short and
    // handles no event (it may come in the middle of a paint or a close).
    // When the lock cannot be taken within the wait, its file cannot be
    // made, or its name holds anything but a regular file (a FIFO, a folder,
    // a link), the update is a failed write: the writer's box tells it here and
    // IsLocked() is false, so that the caller writes nothing.
    explicit SharedFileLock(const QString& path);
    ~SharedFileLock();
    SharedFileLock(const SharedFileLock&) = delete;
    SharedFileLock& operator=(const SharedFileLock&) = delete;

    bool IsLocked() const { return m_locked || m_nested; }

    // Whether this process holds the lock of `path`: the file is shared
    // between stations.
    static bool HeldFor(const QString& path);
    // Runs `tell` (a box) once this process holds no lock, so that no
    // station waits on a box left open here; at once when none is held.
    static void TellWhenFree(std::function<void()> tell);

private:
    QString m_lockPath;
    platform::LockFile m_lock;
    bool m_locked = false;
    bool m_nested = false;
};
