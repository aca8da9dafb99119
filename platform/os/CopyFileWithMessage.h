#pragma once
// The program's one copy of a database file (new Part files from the master,
// cloned Part files, converted data files): made as a database, so that the
// copy is one committed state of the source whatever other stations write;
// a failure leaves nothing at the target and comes back as the numbered code
// and words the messages around it show.
#include <QString>

// Copies `source` to `target`, replacing an existing target. On success
// *pError is 0, *pErrorText empty and the copy is writable by its owner (a
// read-only master gives a writable Part file). On failure *pError is the
// code and *pErrorText its words ("File not found", "Path not found", ...,
// "Locking Violation" for a source locked past the busy wait, "Disk Full"),
// or the engine's words for a source that is no sound database.
void CopyFileWithMessage(const QString& source, const QString& target, unsigned long* pError,
                         QString* pErrorText);

namespace platform {

// The numbered code of a failed copy for the system's errno.
unsigned long CopyErrorCode(int errnoValue);
// The words for a code: "File not found" for 2, ..., else "Number %d".
QString CopyErrorText(unsigned long code);

} // namespace platform
