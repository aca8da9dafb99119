#pragma once
// Reaching GLOBAL$$.QDZ in the working folder through a document.
#include <QString>

class CQuorinApp;
class CQuorinDoc;

namespace globaldb {

inline constexpr const char* kFileName = "GLOBAL$$.QDZ";

// The working folder's GLOBAL$$.QDZ, and its connect string.
QString Path(const CQuorinApp* app);
QString Connect(const CQuorinApp* app);

// Opens the file on `doc` after checking that it exists: a missing file is
// reported as the system-file error, a failed open with `openFailure` (stop
// icon, no title). False after the message.
bool Open(CQuorinDoc& doc, const QString& openFailure);

} // namespace globaldb
