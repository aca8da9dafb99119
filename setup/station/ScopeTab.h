#pragma once
// SCOPETAB.TXT in the working folder: this station's settings that are not
// shared through GLOBAL$$.QDZ. Nine CR LF lines, one value each in the order
// of ScopeTab's members. The reader takes the values by position among the
// non-empty lines, so the writer never leaves a line empty: an empty value is
// written as its substitute ("(none)", "99" for the refresh period).
#include <QString>
#include <QStringList>

inline const QString kScopeTabName = QStringLiteral("SCOPETAB.TXT");

struct ScopeTab {
    QString kenoviewMode = QStringLiteral("DISABLED"); // "ENABLED", "MANAGER" or "DISABLED"
    QString nodeId;         // station name
    QString logLocation;    // folder of the station log, before drive translation
    QString refreshSeconds; // overview refresh period in seconds, as typed
    QString driveTable;
    QString smtpServer;     // of the out-of-control e-mail
    QString mailFrom;
    QString mailTo;
    QString mailCc;
};

// The settings of a station whose working folder holds no SCOPETAB.TXT.
ScopeTab MissingScopeTab();

// Values by position among the lines that are not blank; a missing line gives
// an empty value. The mode counts only as the exact word "ENABLED" or
// "MANAGER"; the other values lose the blanks around them. A location or
// drive table of "(none)" reads as empty (the working folder, no
// translation); the other values keep "(none)" as their text.
ScopeTab ScopeTabFromLines(const QStringList& lines);

// Makes each of the eight values one line that the reader finds again at its
// place: line breaks inside a value (the drive table is typed in a multi-line
// box) become commas, the separator of its entries; a value left empty or
// blank becomes its substitute.
void PrepareScopeTabValues(ScopeTab& settings);

// The file's content without its final CR LF: the mode word ("DISABLED"
// unless the mode is exactly "ENABLED" or "MANAGER") and the eight values,
// joined by CR LF.
QString ScopeTabRecord(const ScopeTab& settings);

enum class ScopeTabRead { Read, Missing, Failed };

// Reads at most 50 lines of the file at path. Missing: settings become
// MissingScopeTab(). Failed: the file cannot be read or holds no setting;
// a message box has said so.
ScopeTabRead ReadScopeTab(const QString& path, ScopeTab& settings);

// Prepares the values (they stay prepared in settings) and replaces the file
// at path with them in one rename, creating it when missing. Failures are
// reported in a message box; false when nothing was written.
bool WriteScopeTab(const QString& path, ScopeTab& settings);
