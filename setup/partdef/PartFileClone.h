#pragma once
// A new Part file made as a copy of an existing one: its characteristics,
// settings and traceability fields, the identification typed for it, and
// none of the subgroups but those kept for good (invalidated with 'Z').
#include <QString>

namespace partdef {

// The identification typed in the part definition dialog; an empty text
// but the part number keeps the source's.
struct PartIdentity {
    QString partNumber, description, customerName, customerCode, revision;
};

// Copies `source` to `target` (both with the extension), replacing a
// file there; false after the message "The error ... occurred while copying
// the file".
bool CopyPartFile(const QString& source, const QString& target);

// Copies `source` to `target` and makes the copy the new Part file, its
// identification and the emptying written together. Any failure removes
// the copy after the message that says why; false then.
bool ClonePartFile(const QString& source, const QString& target, const PartIdentity& typed);

} // namespace partdef
