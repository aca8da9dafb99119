#pragma once
// A lock file beside a shared file. The lock is the flock(2) held on it:
// a file that can be opened and locked is free, whatever its age, owner,
// mode or content, so that a holder that died never blocks the others and
// no station's clock is weighed against another's file times. It is made
// group-writable whatever the maker's umask, holds the holder's process id,
// program and host for the reader's sake, and is opened only when a
// regular file stands at its own name, so a link, a FIFO or a folder
// planted there never passes the lock elsewhere nor holds a station in a
// read that waits. A lock file this user may not open (its maker's umask
// kept it from the group) is removed where no process of this system holds
// a lock on it and the folder lets this station remove it; its owner's
// next station opens it to the group.
#include <string>

namespace platform {

class LockFile {
public:
    explicit LockFile(std::string path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    enum class Outcome { Taken, Held, Planted, Failed };
    // Taken; Held while another holder has it (or a file stands there that
    // this user may neither open nor remove); Planted when anything but a regular file
    // stands at the name (no holder will ever free it); Failed with the
    // system's `error` of making the file (a full disk, a folder that may not
    // be written).
    Outcome TryLock(int& error);
    // Lets go, removing the lock file where this station may.
    void Unlock();

private:
    Outcome TakeMade(int fd, int& error);

    std::string m_Path;
    int m_Fd = -1;
};

} // namespace platform
