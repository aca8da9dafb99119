#pragma once
// Small routines shared by the document's database operations.
#include <QString>

class CQuorinApp;

namespace docsupport {

// The special options, upper-cased for keyword tests.
QString Options(const CQuorinApp* app);
bool HasOption(const CQuorinApp* app, const char* keyword);

// Clears the floating-point status flags unless the options hold NOCLEAR87.
void ClearFloatStatus(const CQuorinApp* app);

// "SQL: " + the first 18 characters + " ... " + the last 55 + ".   ", for
// the status bar.
QString StatusSql(const QString& sql);

// "<" + the statement with "\n " after each character whose 0-based
// position is a non-zero multiple of 80 + ">".
QString DisplayStatement(const QString& sql);

} // namespace docsupport
