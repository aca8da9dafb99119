#include "platform/os/RegularFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void FileDescriptor::Reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

int FileDescriptor::Close()
{
    const int result = ::close(m_fd);
    m_fd = -1;
    return result == 0 ? 0 : errno;
}

namespace {

constexpr std::size_t kReadChunk = 65536;
constexpr int kNameTries = 100;

int NotRegularError(mode_t mode)
{
    if (S_ISLNK(mode))
        return ELOOP;
    return S_ISDIR(mode) ? EISDIR : EACCES;
}

bool WriteAll(int fd, const std::string& bytes, int& error)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// A new file of a name of its own in `folder`, made exclusively (never
// through a name that is already there, a planted link included).
int CreateBeside(const std::string& resolved, std::string& newPath, int& error)
{
    static std::atomic<unsigned> serial{0};
    for (int i = 0; i < kNameTries; ++i) {
        newPath = resolved + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + ".new";
        const int fd = ::open(newPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            error = fd >= 0 ? 0 : errno;
            return fd;
        }
    }
    error = EEXIST;
    return -1;
}

// Opens without waiting on a FIFO or a device, then keeps the descriptor
// only when it is a regular file, in blocking mode again. Where links are
// refused, a file that has another name too is refused as a link is: a hard
// link planted in a shared folder names a file elsewhere as surely as a
// symbolic one, and a kernel on another host of a network folder may have
// let another user make it.
int OpenChecked(const std::string& resolved, int flags, mode_t mode, int& error)
{
    const int fd = ::open(resolved.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0) {
        // A FIFO opened for writing without a reader, or a device without its driver.
        error = errno == ENXIO || errno == ENODEV ? EACCES : errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ((flags & O_NOFOLLOW) && st.st_nlink > 1)) {
        error = S_ISREG(st.st_mode) ? ELOOP : NotRegularError(st.st_mode);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    error = 0;
    return fd;
}

} // namespace

int OpenRegularFile(const std::string& resolved, int& error, Links links)
{
    return OpenChecked(resolved, O_RDONLY | (links == Links::Refuse ? O_NOFOLLOW : 0), 0, error);
}

int OpenForAppending(const std::string& resolved, int& error, mode_t mode)
{
    return OpenChecked(resolved, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, mode, error);
}

int AppendToFile(const std::string& resolved, const std::string& bytes)
{
    int error = 0;
    FileDescriptor fd(OpenForAppending(resolved, error));
    if (fd.Get() < 0 || !WriteAll(fd.Get(), bytes, error))
        return error;
    return fd.Close();
}

int CreateNewFile(const std::string& resolved, int& error, mode_t mode)
{
    return OpenChecked(resolved, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode, error);
}

int ChangeFileMode(const std::string& resolved, const std::function<mode_t(mode_t)>& change)
{
    int error = 0;
    const FileDescriptor fd(OpenRegularFile(resolved, error, Links::Refuse));
    struct stat st {};
    if (fd.Get() < 0)
        return error;
    if (::fstat(fd.Get(), &st) != 0)
        return errno;
    const mode_t wanted = change(st.st_mode & 07777) & 07777;
    if (wanted != (st.st_mode & 07777) && ::fchmod(fd.Get(), wanted) != 0)
        return errno;
    return 0;
}

int RemoveMadeFile(const std::string& resolved)
{
    if (::unlink(resolved.c_str()) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

bool LocalFileSystem(unsigned long type)
{
    switch (type) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

bool OthersMayWrite(const std::string& resolved)
{
    struct stat st {};
    if (::stat(resolved.c_str(), &st) != 0)
        return false;
    return (st.st_uid != ::geteuid() && st.st_uid != 0) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

RegularFileRead ReadRegularFile(const std::string& resolved, std::size_t maxBytes, Links links)
{
    RegularFileRead read;
    const FileDescriptor fd(OpenRegularFile(resolved, read.error, links));
    return fd.Get() < 0 ? read : ReadOpenedFile(fd.Get(), maxBytes);
}

int WriteOpenedFile(int fd, const std::string& bytes)
{
    int error = 0;
    return WriteAll(fd, bytes, error) ? 0 : error;
}

RegularFileRead ReadOpenedFile(int fd, std::size_t maxBytes)
{
    RegularFileRead read;
    // One byte past the bound tells a longer file from one of exactly the bound.
    char chunk[kReadChunk];
    for (;;) {
        const std::size_t want = std::min(kReadChunk, maxBytes + 1 - read.bytes.size());
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            read.error = errno;
            read.bytes.clear();
            return read;
        }
        if (n == 0)
            return read;
        read.bytes.append(chunk, std::size_t(n));
        if (read.bytes.size() > maxBytes) {
            read.bytes.resize(maxBytes);
            read.whole = false;
            return read;
        }
    }
}

namespace {

// Writes the file over in place: the way left where a rename over it is
// refused.
FileReplaceResult WriteInPlace(const std::string& resolved, const std::string& bytes, Sync sync)
{
    int error = 0;
    FileDescriptor fd(OpenChecked(resolved, O_WRONLY | O_NOFOLLOW, 0, error));
    if (fd.Get() < 0)
        return {ReplaceStage::NotCreated, error};
    if (!WriteAll(fd.Get(), bytes, error) || ::ftruncate(fd.Get(), off_t(bytes.size())) != 0
        || (sync == Sync::Disk && ::fsync(fd.Get()) != 0) || (error = fd.Close()) != 0)
        return {ReplaceStage::NotWritten, error != 0 ? error : errno};
    return {};
}

} // namespace

FileReplaceResult ReplaceRegularFile(const std::string& resolved, const std::string& bytes, Sync sync,
                                     Sharing sharing)
{
    struct stat old {};
    const bool existed = ::lstat(resolved.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode))
        return {ReplaceStage::NotCreated, NotRegularError(old.st_mode)};
    // A file its owner made read-only stays as it is, as it would for a
    // write in place.
    if (existed && ::faccessat(AT_FDCWD, resolved.c_str(), W_OK, AT_EACCESS) != 0)
        return {ReplaceStage::NotCreated, errno};
    if (!existed && errno != ENOENT)
        return {ReplaceStage::NotCreated, errno};
    std::string newPath;
    int error = 0;
    FileDescriptor fd(CreateBeside(resolved, newPath, error));
    if (fd.Get() < 0)
        return {ReplaceStage::NotCreated, error};
    const mode_t groupWrite = sharing == Sharing::Group ? 0660 : 0;
    const mode_t mode = (existed ? old.st_mode & 07777 : 0) | groupWrite;
    if ((mode != 0 && ::fchmod(fd.Get(), mode) != 0) || !WriteAll(fd.Get(), bytes, error)
        || (sync == Sync::Disk && ::fsync(fd.Get()) != 0) || (error = fd.Close()) != 0) {
        if (error == 0)
            error = errno;
        ::unlink(newPath.c_str());
        return {ReplaceStage::NotWritten, error};
    }
    if (::rename(newPath.c_str(), resolved.c_str()) != 0) {
        error = errno;
        ::unlink(newPath.c_str());
        if (sharing == Sharing::Group && existed && (error == EPERM || error == EACCES))
            return WriteInPlace(resolved, bytes, sync);
        return {ReplaceStage::NotWritten, error};
    }
    return {};
}

} // namespace platform
