#pragma once
// The out-of-control log: one comma line per alarm, appended by every
// station that shares the file. No Qt.
#include <string>

namespace ooc {

struct OocLogEntry {
    std::string date;              // the subgroup's date text
    std::string time;              // hh:mm:ss as composed
    std::string reason;            // HiRge, LoRge, HiAvg or LoAvg
    std::string partNumber;
    std::string characteristicKey;
    std::string partFilePath;
    std::string note;              // "(blank)" when none was asked for
};

// The line with its CR LF: date, time, reason, "PN: ..." and "CH: ..." in
// double quotes, FILE: path, note. A path or note holding a comma or a
// double quote is put in double quotes, and quotes inside quotes are
// doubled, so that every line keeps seven fields.
std::string OocLogLine(const OocLogEntry& entry);

// File-error causes that the log's box reports.
enum OocLogCause : int {
    kLogWritten = 0,
    kLogGeneric = 1,
    kLogBadPath = 3,
    kLogAccessDenied = 5,
    kLogSharingViolation = 11,
    kLogDiskFull = 13,
};

// How long a station waits for another station's lock on the log.
inline constexpr int kLogLockWaitMs = 2000;
inline constexpr int kLogLockStepMs = 50;

// Appends `line` to the file at `path` (created when missing) under an
// exclusive advisory lock, waiting a bounded time on the program's clock
// for a lock held elsewhere. Returns kLogWritten or the cause of the
// failure; a failure writes nothing.
int AppendOocLogLine(const std::string& path, const std::string& line);

} // namespace ooc
