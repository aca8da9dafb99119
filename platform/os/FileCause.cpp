/*
 * Turns a system error into a numbered cause, and a cause into the words shown for it. The number
 * is the only link between the two steps: it is the index into the table of words.
 */
#include "platform/os/FileCause.h"

#include "platform/os/PathResolver.h"

#include <array>
#include <cerrno>
#include <filesystem>

namespace {

// The order must follow the values of FileCause: DiskFull is 13 and takes the entry at index 13,
// counted from the empty one at 0.
constexpr std::array<const char*, 15> kCauseWords = {
    "",
    "An unspecified error occurred.",
    "The file could not be located.",
    "All or part of the path is invalid.",
    "The permitted number of open files was exceeded.",
    "The file could not be accessed.",
    "There was an attempt to use an invalid file handle.",
    "The current working directory cannot be removed.",
    "There are no more directory entries.",
    "There was an error trying to set the file pointer.",
    "There was a hardware error.",
    "SHARE.EXE was not loaded, or a shared region was locked.",
    "There was an attempt to lock a region that was already locked.",
    "The disk is full.",
    "The end of file was reached.",
};

// A path's folder, or "." for a bare name.
std::string FolderOf(std::string_view path)
{
    // A bare name has an empty parent path; "." stands for the working folder, where such a name
    // is looked up.
    const std::filesystem::path folder = std::filesystem::path(std::string(path)).parent_path();
    return folder.empty() ? "." : folder.string();
}

} // namespace

std::string FileExceptionText(FileCause cause)
{
    const int code = static_cast<int>(cause);
    // The range is tested before the table is read, since a cast can give a FileCause any number.
    return code > 0 && code < int(kCauseWords.size()) ? kCauseWords[code] : "";
}

FileCause FileCauseFromErrno(int error, std::string_view path)
{
    switch (error) {
    // For "parts/a.mdb" the answer is FileNotFound if "parts" exists, else BadPath. The disk is
    // asked now, after the failure, not at the time of it.
    case ENOENT:
        // A missing folder is a bad path, a missing file in a folder that
        // exists is a file not found.
        return platform::PathExists(FolderOf(platform::NormalizeSeparators(path)))
            ? FileCause::FileNotFound : FileCause::BadPath;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP:
        return FileCause::BadPath;
    case EMFILE: case ENFILE:
        return FileCause::TooManyOpenFiles;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ENXIO: case ENODEV:
        return FileCause::AccessDenied;
    case EBADF:
        return FileCause::InvalidFile;
    case EIO:
        return FileCause::HardIO;
    case EBUSY: case ETXTBSY:
        return FileCause::SharingViolation;
    case ENOSPC: case EDQUOT: case EFBIG:
        return FileCause::DiskFull;
    default:
        return FileCause::Generic;
    }
}
