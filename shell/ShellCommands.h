#pragma once
// The password gate and opening a document by name, as the shell calls them;
// the layers below reach both through platform::FrameServices, which the
// main frame implements with these.
#include <QString>

// Password gate: *allowed is set true when function `function` may run,
// after a password prompt when the user's level is not on its list.
void CheckFunctionAllowed(int function, bool* allowed);

// Opens the document named "<Part file>,<characteristic key>" in a window of
// its start-up view; false when none opened.
bool OpenDocumentFile(const QString& documentName);
