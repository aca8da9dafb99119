#pragma once
// What views and dialogs ask of the application beyond the shared state
// (document/AppState.h): the password gate and opening a document by name.
#include <QString>

// Password gate: *allowed is set true when function `function` may run,
// after a password prompt when the user's level is not on its list.
void CheckFunctionAllowed(int function, bool* allowed);

// Opens the document named "<Part file>,<characteristic key>" in a window of
// its start-up view; false when none opened.
bool OpenDocumentFile(const QString& documentName);
