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

// The box that follows the engine's message when the file cannot be opened.
inline constexpr const char* kOpenFailure = "Error Doing Open on GLOBAL$$.QDZ";

// Opens the file on `doc` (a document with a file open keeps it); a failed
// open is reported with `openFailure` (stop icon, no title) after the
// engine's message. False after the messages.
bool OpenFile(CQuorinDoc& doc, const QString& openFailure = kOpenFailure);

// OpenFile after checking that the file exists: a missing file is reported
// as the system-file error.
bool Open(CQuorinDoc& doc, const QString& openFailure = kOpenFailure);

} // namespace globaldb
