#pragma once
// An advisory lock that stations sharing a folder take around each
// read-modify-write of a shared text file (the station log, a station file),
// so that two stations updating it at once lose nothing.
#include <QLockFile>
#include <QString>

class SharedFileLock {
public:
    // Waits for the lock of path, the file "<path>.lock" beside it. A station
    // holds it only for the moment of one update; after the wait bound, or
    // where the lock file cannot be made (a read-only folder), the update goes
    // ahead unlocked rather than not at all.
    explicit SharedFileLock(const QString& path);
    ~SharedFileLock();
    SharedFileLock(const SharedFileLock&) = delete;
    SharedFileLock& operator=(const SharedFileLock&) = delete;

    bool IsLocked() const { return m_locked || m_nested; }

private:
    QString m_lockPath;
    QLockFile m_lock;
    bool m_locked = false;
    bool m_nested = false;
};
