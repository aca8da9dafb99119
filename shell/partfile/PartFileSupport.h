#pragma once
// What the Part-file and characteristic commands share: the Part-file
// dialog as they show it, the windows open on a file or characteristic,
// the deletion of a Part file with its journal, and a temporary document's
// characteristic list as the chooser takes it.
#include <QList>
#include <QString>

#include <optional>

class CInitFrame;
class CmyMDIChildWnd;
class CQuorinDoc;
class QWidget;

namespace partfile {

// The connect string through which a document opens the Part file `path`.
QString ConnectString(const QString& path);

// The Part-file dialog of a command: its title and OK text, with the
// characteristics button when `withCharacteristics`. The chosen path, also
// left in the frame's m_PartFilePath; empty when the user cancelled or
// chose only the pattern "*.mdb".
QString ChoosePartFile(CInitFrame& frame, const QString& title, const QString& okText, bool withCharacteristics);

// The box of a Part file that is not there.
void ReportPartFileNotFound(const QString& path);

// The Part file a chosen path names (FindPartFile), as found on disk;
// nothing after the box that says none or several match.
std::optional<QString> FoundPartFile(const QString& path);

// The password gate for protected function `function`.
bool FunctionAllowed(int function);

// The windows whose document shows the Part file `partPath` (the same file,
// as SamePartFile tells) or, with a `key`, that characteristic of it.
QList<CmyMDIChildWnd*> WindowsOf(CInitFrame& frame, const QString& partPath, const QString& key = {});

// A file or characteristic about to be deleted must not stay open in a
// window: when windows show it the user is asked to close them. False when
// they stay open; otherwise their documents have closed the file.
bool CloseWindowsFirst(CInitFrame& frame, const QString& partPath, const QString& key = {});

// True when `path` is a file but no database at all (not one that another
// station holds or that is damaged).
bool IsNoDatabase(const QString& path);

// Asks whether the Part file of `doc`, which has no characteristic, gets
// one now. Yes leaves the Part file's own fields (Date, Time and its
// traceability fields) in the application's field list, ready for the
// characteristic editor: true. No, or a field list that could not be read
// (it has said why): false.
bool OfferFirstCharacteristic(CQuorinDoc& doc);

// Shows the chooser on the characteristics listed by the temporary
// document `doc`, several to be chosen. False on Cancel; otherwise the
// document's list holds the names chosen, possibly none.
bool ChooseCharacteristics(CQuorinDoc& doc, QWidget* parent);

} // namespace partfile
