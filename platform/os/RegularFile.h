#pragma once
// Opening, reading and replacing the files that other programs and stations
// may write: only a regular file is opened, never waiting on a FIFO or a
// device, a read stops at its bound, and a file is replaced whole (a new
// file beside it, renamed over it), never written in place.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include <sys/types.h>

namespace platform {

// Owns an open descriptor: closed when it goes, or when another takes its
// place.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    int Get() const { return m_fd; }
    void Reset(int fd = -1);
    // Closes now and tells the error of the close (a network file system may
    // report a failed write only there).
    int Close();

private:
    int m_fd = -1;
};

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

// Writes all of `bytes` to `fd`; the system's error, 0 when all was written
// (a write that takes nothing counts as a full disk).
int WriteOpenedFile(int fd, const std::string& bytes);

// Reads at most `maxBytes` from `fd`, a regular file opened here.
RegularFileRead ReadOpenedFile(int fd, std::size_t maxBytes);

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
// Sharing::Group is for a file every station of a shared folder writes,
// under the lock the caller holds: it is left writable by its group
// whatever the writer's umask, and written in place where the folder
// refuses a rename over it (a sticky folder, the file of another user).
enum class Sharing { Private, Group };
FileReplaceResult ReplaceRegularFile(const std::string& resolved, const std::string& bytes, Sync sync = Sync::Disk,
                                     Sharing sharing = Sharing::Private);

// Opens the regular file at `resolved` for writing at its end, making it
// (with `mode` less the umask) when the name is free. Never through a link,
// never waiting on a FIFO; -1 with `error` as OpenRegularFile tells it.
int OpenForAppending(const std::string& resolved, int& error, mode_t mode = 0666);

// Appends `bytes` to the file at `resolved` as OpenForAppending opens it:
// a record of what the program did, kept where its user asked. Returns the
// system's error, 0 when all was written.
int AppendToFile(const std::string& resolved, const std::string& bytes);

// Makes a new file at `resolved` and opens it for writing: exclusively, so
// never through a name that is already there (a planted link included).
int CreateNewFile(const std::string& resolved, int& error, mode_t mode = 0666);

// Gives the regular file at `resolved` the mode `change` makes of its
// present one; the change is made on the opened file itself, so a link or a
// name swapped meanwhile never passes it to another file. Returns the
// system's error, 0 when done (or nothing to change).
int ChangeFileMode(const std::string& resolved, const std::function<mode_t(mode_t)>& change);

// Removes the file (never a folder) at `resolved`, a name this program made;
// a link there is removed itself, never its target. Returns the system's
// error, 0 when removed or already gone.
int RemoveMadeFile(const std::string& resolved);

// Whether a file system of statfs's `type` is a local disk or memory one
// (ext4, XFS, Btrfs, tmpfs, F2FS): every use of its files goes through this
// kernel, so its leases and /proc/locks see every holder.
bool LocalFileSystem(unsigned long type);

// Whether a user other than this process's may write the file or folder at
// `resolved` (its owner is another user than this one or the administrator,
// or its group or everyone may write it):
// such a user can replace what this program keeps there.
bool OthersMayWrite(const std::string& resolved);

} // namespace platform
