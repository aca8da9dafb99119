#pragma once
// A new Part file made as a copy of an existing one: its characteristics,
// settings and traceability fields, the identification typed for it, and
// none of the subgroups but those kept for good (invalidated with 'Z').
#include <QString>

#include <functional>

namespace partdef {

// The identification typed in the part definition dialog; an empty text
// but the part number keeps the source's.
struct PartIdentity {
    QString partNumber{}, description{}, customerName{}, customerCode{}, revision{};
};

// Copies the database `source` into `buildPath`, the file under
// construction of the Part file `target` (all with the extension); false
// after the message "The error ... occurred while copying the file" that
// names `source` and `target`.
bool CopyPartFile(const QString& source, const QString& buildPath, const QString& target);

// Copies `source` under a name of its own, makes the copy the new Part file
// (its identification and the emptying written together) and only then gives
// it the name `target`, replacing a file there. Any failure removes the copy
// after the message that says why; false then. A clone stopped on the way
// leaves nothing under `target`.
bool ClonePartFile(const QString& source, const QString& target, const PartIdentity& typed);

// The steps after which a clone may be stopped: the copy made, the copy
// changed and committed. Tests stop the process there.
enum class CloneStep { Copied, Committed };
void SetCloneStepHook(std::function<void(CloneStep)> hook);

} // namespace partdef
