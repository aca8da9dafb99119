#pragma once
// Opening, reading and replacing the files that other programs and stations
// may write: only a regular file is opened, never waiting on a FIFO or a
// device, a read stops at its bound, and a file is replaced whole (a new
// file beside it, renamed over it), never written in place.
#include <cstddef>
#include <string>

namespace platform {

// Whether a symbolic link at the file's own name is followed. Files of a
// folder that other users write (the shared station-log folder) are taken
// only when they stand there themselves: a link there could point anywhere.
enum class Links { Follow, Refuse };

// Opens `resolved` (a path already found through ResolvePath) for reading
// when it names a regular file (or, with Links::Follow, a link to one). The
// open does not wait: a FIFO, or a link to one, would otherwise hold it until
// some writer came. Returns the descriptor, in blocking mode again, or -1
// with `error` set to the system's error (EISDIR for a folder, ELOOP for a
// refused link, EACCES for anything else that is no regular file).
int OpenRegularFile(const std::string& resolved, int& error, Links links = Links::Follow);

struct RegularFileRead {
    std::string bytes; // at most the bound
    bool whole = true; // false when the file held more than the bound
    int error = 0;     // the system's error when it could not be read
};

// Reads at most `maxBytes` of the regular file at `resolved`, opened as
// OpenRegularFile opens it; memory stays within the bound whatever the file.
RegularFileRead ReadRegularFile(const std::string& resolved, std::size_t maxBytes,
                                Links links = Links::Follow);

enum class ReplaceStage { Done, NotCreated, NotWritten };

struct FileReplaceResult {
    ReplaceStage stage = ReplaceStage::Done;
    int error = 0; // the system's error of the failing step
};

// Writes `bytes` as the whole new content of `resolved`: a new file in the
// same folder (keeping the old file's permissions, or the umask's for a new
// one), synced as `sync` says and renamed over the old one, so that a reader
// sees the old or the new content and a failure (a full disk, a folder that
// takes no new file) leaves the old file as it was. A name that holds anything but a
// regular file (a link, a FIFO, a folder) is refused (ELOOP for a link,
// EACCES otherwise) and left alone, and so is a file this process may not
// write.
//
// Sync::Disk has the new content on the disk before it takes the name, so
// that a power cut leaves the old or the new; Sync::System only hands it to
// the system, which is enough against a killed process and much quicker.
enum class Sync { Disk, System };
FileReplaceResult ReplaceRegularFile(const std::string& resolved, const std::string& bytes, Sync sync = Sync::Disk);

} // namespace platform
