#pragma once
// A document name: the Part file's path, a comma and the characteristic key.
// A folder may hold a comma of its own ("Line 3, east"), and so may a key:
// the path ends at the first comma whose left side names an existing Part
// file, else at the first comma.
#include <QString>
#include <QStringList>
#include <optional>

struct DocumentName {
    QString path;  // as written, with or without the extension
    QString key;
};

// The overview's pseudo-document: it names no Part file.
inline const QString kOverviewDocument = QStringLiteral("Kenoview,Scan");

// Nothing when the name holds no comma.
std::optional<DocumentName> SplitDocumentName(const QString& name);

// `name` with a relative Part file path made whole from `folder`, so that it
// names the same file whichever folder is current later. Absolute and drive
// paths ("C:\..."), the overview, a name without a comma and an empty
// `folder` leave it as it is.
QString WholeDocumentName(const QString& name, const QString& folder);

// The file name of a Part file: the path itself when its name ends with
// ".MDB" or ".QDZ" (in any case), else the path with ".MDB" added.
QString WithPartExtension(const QString& path);

// Where a Part file named by a path (WithPartExtension) is: the file of
// exactly that name when it exists, else the one file of its folder whose
// name matches it case-blind, else (for a path given without extension, as
// earlier builds stored names) the one of those whose name before its
// extension is spelt as given. Several such files are never guessed among.
struct PartFileLookup {
    enum class Status { Found, Missing, Several };
    Status status = Status::Missing;
    QString path;         // as found on disk; else as asked for, with its extension
    QStringList several;  // the files that match, when several do
};
PartFileLookup LookUpPartFile(const QString& path);

// LookUpPartFile, and when several files match, a box that names them and
// asks for the one meant by its exact name.
PartFileLookup FindPartFile(const QString& path);

// How documents name the Part file `file` (a path with its extension): in
// their names, titles, the recent-file list, layouts and station lines.
// The extension ".MDB", as the program writes it, is left off, so that
// these names read as ever; any other (".mdb") stays: the name then leads
// back to exactly this file, never to a twin that differs in letter case.
QString DocumentPartPath(const QString& file);

// Whether `path` names an existing Part file (or several in letter case).
bool IsPartFile(const QString& path);

// Whether two paths, with or without the extension, name the same Part
// file (platform::SameFile): names that differ in letter case, the
// extension's too, are two files when both exist.
bool SamePartFile(const QString& a, const QString& b);

// Whether two characteristic keys (or field names) are the same name: the
// program's case folding makes every letter meet its other case.
bool SameName(const QString& a, const QString& b);
// The name as SameName compares it: equal for names that are the same.
QString FoldedName(const QString& name);

// Whether two document names name the same characteristic of the same Part
// file (keys compared whatever their letter case); names without a comma
// only when equal.
bool SameDocument(const QString& a, const QString& b);

// Whether a Part file may be made at `path` (with its extension): its own
// name leaves room beside it for its journal's (platform::db). When not, a
// box names the limit and asks for a shorter name.
bool PartFileNameFits(const QString& path);

// An existing Part file whose name leaves no room for its journal's is read
// only: when `path` (with its extension) is one, a box says why no change
// to it will be saved, and true is returned.
bool ReportReadOnlyPartFileName(const QString& path);
