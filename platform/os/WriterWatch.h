#pragma once
// Follows one open file through the kernel's file events, to tell whether
// a program that had it open for writing has closed it since it last wrote
// to it. A read lease says the same only to the file's owner and only on a
// local file system; these events reach every reader. The events are a
// hint: a program that opened the file before the watch began and closes it
// later is seen, one that closed it before is not.
#include "platform/os/RegularFile.h"

namespace platform {

class WriterWatch {
public:
    WriterWatch();
    // Watches the file open as `fd` from now on, in place of the one before.
    // Its name may change or go meanwhile: the watch follows the file.
    void Follow(int fd);
    // No file is watched.
    void Forget();
    // Whether a writer closed the followed file after the last write seen.
    bool ClosedAfterLastWrite();

private:
    void Drain();

    FileDescriptor m_Events;
    int m_Watch = -1;
    bool m_Closed = false;
};

} // namespace platform
