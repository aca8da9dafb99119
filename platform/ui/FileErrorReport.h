#pragma once
// The program's standard report of a failed file operation: one box naming
// the file and what went wrong.
#include <QString>

namespace platform {

// The report's text for a system error number (errno) on `path`.
QString FileErrorText(const QString& path, int error);

// Deletes the file `path` (found whatever the letter case); a failure is
// reported in a box. False when the file is still there.
bool DeleteFileReporting(const QString& path);

} // namespace platform
