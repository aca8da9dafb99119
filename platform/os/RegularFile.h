#pragma once
// Opening a file the program reads whole: only a regular file is opened.
#include <string>

namespace platform {

// Opens `resolved` (a path already found through ResolvePath) for reading
// when it names a regular file, or a link to one. The open does not wait: a
// FIFO, or a link to one, would otherwise hold it until some writer came.
// Returns the descriptor, in blocking mode again, or -1 with `error` set to
// the system's error (EISDIR for a folder, EACCES for anything else that is
// no regular file).
int OpenRegularFile(const std::string& resolved, int& error);

} // namespace platform
