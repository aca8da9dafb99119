#pragma once
// A document name: the Part file's path, a comma and the characteristic key.
// A folder may hold a comma of its own ("Line 3, east"), and so may a key:
// the path ends at the first comma whose left side names an existing Part
// file, else at the first comma.
#include <QString>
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

// Whether `path` names an existing Part file: ".MDB" is added unless the
// path ends with it (in any case).
bool IsPartFile(const QString& path);

// The path without its ".MDB" extension, when it has one.
QString WithoutPartExtension(const QString& path);

// Whether two paths, with or without the extension, name the same Part
// file (platform::SameFile): names that differ in letter case are two files
// when both exist.
bool SamePartFile(const QString& a, const QString& b);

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
