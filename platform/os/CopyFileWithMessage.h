#pragma once
// The program's one file copy (new Part files from the master, cloned Part
// files, converted data files): a failure comes back as the numbered code
// and words the messages around it show.
#include <QString>

// Copies `source` to `target`, replacing an existing target. On success
// *pError is 0, *pErrorText empty and the copy is writable by its owner (a
// read-only master gives a writable Part file). On failure *pError is the
// code and *pErrorText its words ("File not found", "Path not found", ...).
void CopyFileWithMessage(const QString& source, const QString& target, unsigned long* pError,
                         QString* pErrorText);

namespace platform {

// The numbered code of a failed copy for the system's errno.
unsigned long CopyErrorCode(int errnoValue);
// The words for a code: "File not found" for 2, ..., else "Number %d".
QString CopyErrorText(unsigned long code);

} // namespace platform
