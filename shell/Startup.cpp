#include "shell/Startup.h"

#include "platform/text/NumberText.h"

#include <algorithm>

namespace startup {
namespace {

// Far beyond any screen, and low enough that a corner plus a side cannot
// overflow.
constexpr int kMaxCoordinate = 1 << 20;
// The least side of a stored window, and the height of its title strip.
constexpr int kMinSide = 30;

} // namespace

CommandLine ParseCommandLine(const QString& line)
{
    CommandLine c;
    auto find = [&line](const char* name) { return int(line.indexOf(QLatin1String(name), 0, Qt::CaseInsensitive)); };
    c.debugAll = find("/DEBUG=ALL") >= 0;
    c.debugInit = c.debugAll || find("/DEBUG=INIT") >= 0;
    c.debugDaoPath = find("/DEBUG=DAOPATH") >= 0;

    // Values name files and the characteristic's row: they keep the case
    // they were typed in.
    const int file = find("/FILE=");
    if (file >= 0) {
        c.hasFile = true;
        QStringList fields = line.mid(file + 6).split(';');
        if (fields.size() >= 4) {
            c.fileValid = true;
            c.documentName = fields[0] + "," + fields[1] + " ---- " + fields[2];
        }
    }
    const int folder = find("/FOLDER=");
    if (folder >= 0) {
        c.hasFolder = true;
        // The value runs to the next switch; paths hold "/" here, so a
        // switch starts at a blank followed by "/".
        QString value = line.mid(folder + 8);
        int next = value.indexOf(" /");
        c.folder = (next >= 0 ? value.left(next) : value).trimmed();
    }
    return c;
}

int DateStyleOf(const QString& format)
{
    int day = format.indexOf('d');
    int month = format.indexOf('M');
    int year = format.indexOf('y');
    if (year >= 0 && (month < 0 || year < month) && (day < 0 || year < day))
        return 2;
    if (day >= 0 && month >= 0 && day < month)
        return 1;
    return 0;
}

int DateStyleOf(const QLocale& locale)
{
    return locale.language() == QLocale::C ? 0 : DateStyleOf(locale.dateFormat(QLocale::ShortFormat));
}

QString DateFormatOf(int dateStyle)
{
    switch (dateStyle) {
    case 1: return "%d/%m/%Y";
    case 2: return "%Y/%m/%d";
    }
    return "%m/%d/%Y";
}

bool ReadInitialPosition(const QStringList& lines, QRect* rect)
{
    if (lines.size() > 4)
        return false;
    auto value = [&](int i) { return platform::ReadInteger(lines.value(i).toStdString()); };
    const int left = value(0), top = value(1), width = value(2), height = value(3);
    auto within = [](int v, int least) { return v >= least && v <= kMaxCoordinate; };
    if (!within(left, 0) || !within(top, 0) || !within(width, kMinSide) || !within(height, kMinSide))
        return false;
    *rect = QRect(left, top, width, height);
    return true;
}

QRect PlaceOnScreen(const QRect& target, const QList<QRect>& screens)
{
    const QRect titleStrip(target.topLeft(), QSize(target.width(), std::min(target.height(), kMinSide)));
    if (screens.isEmpty()
        || std::any_of(screens.cbegin(), screens.cend(), [&](const QRect& s) { return s.intersects(titleStrip); }))
        return target;
    const QRect& screen = screens.first();
    const QSize size = target.size().boundedTo(screen.size());
    const int left = std::clamp(target.left(), screen.left(), screen.left() + screen.width() - size.width());
    const int top = std::clamp(target.top(), screen.top(), screen.top() + screen.height() - size.height());
    return QRect(QPoint(left, top), size);
}

} // namespace startup
