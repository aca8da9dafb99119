#include "shell/Startup.h"

#include "platform/text/NumberText.h"

namespace startup {

CommandLine ParseCommandLine(const QString& line)
{
    CommandLine c;
    const QString upper = line.toUpper();
    c.debugAll = upper.contains("/DEBUG=ALL");
    c.debugInit = c.debugAll || upper.contains("/DEBUG=INIT");
    c.debugDaoPath = upper.contains("/DEBUG=DAOPATH");

    int file = upper.indexOf("/FILE=");
    if (file >= 0) {
        c.hasFile = true;
        QStringList fields = upper.mid(file + 6).split(';');
        if (fields.size() >= 4) {
            c.fileValid = true;
            c.documentName = fields[0] + "," + fields[1] + " ---- " + fields[2];
        }
    }
    int folder = upper.indexOf("/FOLDER=");
    if (folder >= 0) {
        c.hasFolder = true;
        // The value runs to the next switch; paths hold "/" here, so a
        // switch starts at a blank followed by "/".
        QString value = upper.mid(folder + 8);
        int next = value.indexOf(" /");
        c.folder = (next >= 0 ? value.left(next) : value).trimmed();
    }
    return c;
}

QString OptionValueToComma(const QString& options, const QString& keyword)
{
    int at = options.indexOf(keyword, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    QString value = options.mid(at + keyword.size());
    int comma = value.indexOf(',');
    return comma >= 2 ? value.left(comma) : value;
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
    int left = value(0), top = value(1), width = value(2), height = value(3);
    if (left < 0 || top < 0 || width < 30 || height < 30)
        return false;
    *rect = QRect(left, top, width, height);
    return true;
}

} // namespace startup
