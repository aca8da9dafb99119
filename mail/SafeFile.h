// The library's one way to open a file. The current folder may be one that
// other users write: a link there is never followed, a FIFO or a device is
// never waited on, and only a regular file is ever read or written.
#pragma once

namespace zmx {

// Opens the regular file at `path` for reading; -1 (errno set) otherwise.
int OpenFileForReading(const char* path);
// Opens the regular file at `path` for writing, made with `mode` less the
// umask when absent and emptied when present; -1 (errno set) otherwise.
int OpenFileForWriting(const char* path, int mode);

}  // namespace zmx
