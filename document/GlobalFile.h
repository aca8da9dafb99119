#pragma once
// Reaching GLOBAL$$.QDZ in the working folder through a document.
#include <QString>

struct AppState;
class CQuorinDoc;
class QListWidget;

namespace globaldb {

inline constexpr const char* kFileName = "GLOBAL$$.QDZ";

// The working folder's GLOBAL$$.QDZ, and its connect string.
QString Path(const AppState* app);
QString Connect(const AppState* app);

// The box that follows the engine's message when the file cannot be opened.
inline constexpr const char* kOpenFailure = "Error Doing Open on GLOBAL$$.QDZ";

// Opens the file on `doc` (a document with a file open keeps it); a failed
// open is reported with `openFailure` (stop icon, no title) after the
// engine's message. False after the messages.
bool OpenFile(CQuorinDoc& doc, const QString& openFailure = kOpenFailure);

// OpenFile after checking that the file exists: a missing file is reported
// as the system-file error.
bool Open(CQuorinDoc& doc, const QString& openFailure = kOpenFailure);

// Runs one writing statement on the file; false when it failed (the failure
// has been shown).
bool ExecuteGlobalSQL(const QString& statement);
// Fills `list` with the catalogue of user fields in the form `style`; false
// when the file could not be opened.
bool ReadUserDefinedDescTable(QListWidget* list, const QString& style);
// The box of a system file that cannot be opened (GLOBAL$$.QDZ only).
void ReportSystemFileError(const QString& fileName);

} // namespace globaldb
