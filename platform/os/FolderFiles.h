#pragma once
// The files of a folder, read by their bytes. Qt's own listing leaves out a
// name that is not valid UTF-8, so a file named on an older system would go
// unseen.
#include <QString>
#include <QStringList>

namespace platform {

// The names of the files in `folder` (no folders; names that begin with "."
// too: a Part file may be named so), in no particular order. A name whose bytes are not UTF-8 is given as the Latin-1
// text that ResolvePath leads back to it; where that text belongs to another
// file of the folder, it is given with U+FFFD for the bytes that cannot be
// read, which opens nothing and so is reported by whoever tries.
QStringList FileNamesIn(const QString& folder);

} // namespace platform
