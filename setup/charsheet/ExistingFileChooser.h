#pragma once
// The file choosers beside the file names of the setup pages: the chosen
// file is shown in the page's edit when it exists; a missing one is named in
// a box and the edit keeps its text.
#include <QString>

class QLineEdit;
class QWidget;

struct ExistingFileChoice {
    QString defExt;
    QString fileName;   // the name proposed
    QString wildcard;   // a chosen path holding it chooses nothing
    QString filter;     // in the file dialog's "Description|pattern|...||" form
    QString title;
    QString fileKind;   // "Drawing File" in "Sorry, unable to find the Drawing File '%s'. ..."
    // When set: a chosen path not ending so, in any case, gets it, and the
    // file so named must exist too.
    QString extension = {};
    // The box for that file missing, "%1" its path; empty: the box above.
    QString missingWithExtension = {};
};

// Runs the file dialog owned by `page`; the chosen file goes into `edit`.
void ChooseExistingFile(QWidget* page, QLineEdit* edit, const ExistingFileChoice& choice);
