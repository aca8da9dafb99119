#pragma once
// Pieces of start-up that are plain functions of their input, so they can be
// checked one by one.
#include <QList>
#include <QLocale>
#include <QRect>
#include <QString>
#include <QStringList>

namespace startup {

// Command-line switches, found in any letter case; their values as typed.
struct CommandLine {
    bool debugInit = false;      // /DEBUG=INIT (and ALL): progress boxes
    bool debugAll = false;       // /DEBUG=ALL
    bool debugDaoPath = false;   // /DEBUG=DAOPATH
    bool hasFile = false;        // /FILE= present
    bool fileValid = false;      // with its three ";"-ended fields
    QString documentName;        // part + "," + characteristic + " ---- " + dept
    bool hasFolder = false;
    QString folder;              // /FOLDER= value, up to the next switch
};
CommandLine ParseCommandLine(const QString& line);

// The date style of the locale's short date format: 0 month first, 1 day
// first, 2 year first; and the matching strftime format.
int DateStyleOf(const QString& localeShortDateFormat);
// The date style of `locale`: month first without a locale of the user's
// (unset, C, POSIX, C.UTF-8), whatever order Qt's own C locale writes.
int DateStyleOf(const QLocale& locale);
QString DateFormatOf(int dateStyle);

// InitialPosition.txt read into a rectangle; false when it is to be ignored:
// more than four lines, a corner left of or above the screens, a side under
// 30 pixels, or any value beyond 1,048,576 (no screen has such coordinates).
bool ReadInitialPosition(const QStringList& lines, QRect* rect);

// Where a window stored at `target` goes: where it was stored when its title
// strip (its top 30 pixels) shows on one of `screens`; else moved onto the
// first of them, its size kept where it fits there, cut to it where not.
QRect PlaceOnScreen(const QRect& target, const QList<QRect>& screens);

} // namespace startup
