#pragma once
// A lock file beside a shared file, made and read as QLockFile makes and
// reads it (the holder's process id, program and host, one a line), so that
// stations on one network folder keep excluding each other. It is made only
// exclusively and read only when a regular file stands at its own name, so
// a link, a FIFO or a folder planted there never passes the lock elsewhere
// nor holds a station in a read that waits.
#include <string>

namespace platform {

class LockFile {
public:
    // `staleMs`: a lock file older than this was left by a holder that died.
    LockFile(std::string path, int staleMs);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    enum class Outcome { Taken, Held, Planted, Failed };
    // Taken; Held while another holder has it; Planted when anything but a
    // regular file stands at the name (no holder will ever free it); Failed
    // with the system's `error` of making the file (a full disk, a folder
    // that may not be written).
    Outcome TryLock(int& error);
    // Removes the lock file, when this holder made it and it is still there.
    void Unlock();

private:
    Outcome RemoveStale();

    std::string m_Path;
    int m_StaleMs;
    int m_Fd = -1;
};

} // namespace platform
