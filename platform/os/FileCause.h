#pragma once
// The causes of a failed file operation, as the boxes that report one number
// and word them: a system error of a failed open or read is told as one of
// these, whatever the platform.
#include <string>
#include <string_view>

// Numbered as the boxes' words are.
enum class FileCause : int {
    None = 0,
    Generic = 1,
    FileNotFound = 2,
    BadPath = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidFile = 6,
    RemoveCurrentDir = 7,
    DirectoryFull = 8,
    BadSeek = 9,
    HardIO = 10,
    SharingViolation = 11,
    LockViolation = 12,
    DiskFull = 13,
    EndOfFile = 14,
};

// The words of a cause; empty for None and unknown codes.
std::string FileExceptionText(FileCause cause);

// The cause of a failed open or read of `path` with the system error `error`.
FileCause FileCauseFromErrno(int error, std::string_view path);
