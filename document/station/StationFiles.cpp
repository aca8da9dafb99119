#include "document/station/StationFiles.h"

#include "document/DocumentName.h"
#include "document/QuorinDoc.h"
#include "document/SharedFileLock.h"
#include "document/TextFiles.h"
#include "platform/os/Clock.h"
#include "platform/text/LineText.h"
#include "platform/text/NumberText.h"

#include <QDir>
#include <QStringList>

#include <utility>

namespace {

const QString kPartSeparator = QStringLiteral("****");

QString Format(const char* format, double value)
{
    return QString::fromStdString(platform::FormatText(format, value));
}

// The names (folder, file, key) keep their blanks in quotes; the stamps and
// the Cpk go as formatted, a Cpk's leading blank as other stations read it.
QString StationLine(const QStringList& fields)
{
    QStringList written;
    for (qsizetype i = 0; i < fields.size(); ++i)
        written << (i < 3 ? FieldText(fields[i]) : fields[i]);
    return written.join(u',');
}

QString FolderKey(const StationSettings& settings, const StationChart& chart)
{
    return MapDrivePath(chart.folder, settings.driveTable);
}

// Fields 1 to 3 of a line name this chart: the translated folder and the
// characteristic key exactly, and the same Part file in the chart's folder.
// The chart's names are compared as the lines hold them (a key stored with a
// line break is written with a blank).
bool Belongs(const QStringList& fields, const QString& folderKey, const StationChart& chart)
{
    using platform::text::OneLine;
    const QDir folder(chart.folder);
    return fields.value(0) == OneLine(folderKey) && fields.value(2) == OneLine(chart.currentChar)
        && SamePartFile(folder.filePath(SplitPartField(fields.value(1)).fileName),
                        folder.filePath(OneLine(chart.fileName)));
}

} // namespace

QString StationFileName(const QString& nodeId)
{
    QString name = nodeId;
    for (QChar c : QStringLiteral("*?/\\><\",:;|"))
        name.replace(c, u'_');
    return name + ".txt";
}

QString InLogFolder(const StationSettings& settings, const QString& name)
{
    const QString folder = settings.logFolder.isEmpty() ? settings.workingFolder : settings.logFolder;
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder + name : folder + u'/' + name;
}

QString StationFilePath(const StationSettings& settings)
{
    return InLogFolder(settings, settings.stationFile);
}

QString StationTimeStamp()
{
    const platform::LocalTime t = platform::Clock::Instance().Now();
    return QString::fromStdString(platform::FormatText("%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day,
                                                       t.year, t.hour, t.minute, t.second));
}

StationPartField SplitPartField(const QString& field)
{
    const qsizetype at = field.indexOf(kPartSeparator);
    if (at > 0)
        return {field.left(at), field.mid(at + kPartSeparator.size())};
    return {field, QStringLiteral("?")};
}

QString PartField(const QString& fileName, const QString& partNumber)
{
    return WithPartExtension(fileName) + kPartSeparator + partNumber;
}

StationChart StationChartOf(const CQuorinDoc& doc)
{
    return {doc.m_Folder, doc.m_FileName, doc.m_PartNumber, doc.m_CurrentChar};
}

void StationChartOpened(const StationSettings& settings, const StationChart& chart,
                        bool& openedFromOverview)
{
    // Cleared in every mode, so that a flag left by a chart opened from the
    // overview cannot keep a later chart off the file.
    const bool fromOverview = std::exchange(openedFromOverview, false);
    if (settings.kenoviewMode != kModeEnabled || fromOverview)
        return;
    const QString stamp = StationTimeStamp();
    const QString path = StationFilePath(settings);
    SharedFileLock lock(path);
    if (!lock.IsLocked())
        return;
    GP_Text_Write(path, kAppendLine,
                  {StationLine({FolderKey(settings, chart), PartField(chart.fileName, chart.partNumber),
                                chart.currentChar, stamp, QStringLiteral("0.000000"), stamp})});
}

void StationRefresh(const StationSettings& settings, const StationChart& chart, double cpk)
{
    if (settings.kenoviewMode != kModeEnabled)
        return;
    const QString now = StationTimeStamp();
    const QString folderKey = FolderKey(settings, chart);
    const QString path = StationFilePath(settings);
    SharedFileLock lock(path);
    if (!lock.IsLocked())
        return;
    QStringList lines;
    int status = kCauseNone;
    // A file that exists but cannot be read is left alone: writing it anew
    // would drop the lines of the other charts.
    if (!ReadAllTextLines(path, true, lines, &status) && status != kCauseFileNotFound)
        return;
    if (lines.isEmpty()) {
        GP_Text_Write(path, 1,
                      {StationLine({folderKey, PartField(chart.fileName, chart.partNumber),
                                    chart.currentChar, now, Format("%f", cpk), now})});
        return;
    }
    bool changed = false;
    for (QString& line : lines) {
        const QStringList fields = SplitFields(line, 4);
        if (!Belongs(fields, folderKey, chart))
            continue;
        line = StationLine({fields[0], PartField(SplitPartField(fields[1]).fileName, chart.partNumber),
                            fields[2], fields.value(3), Format("%6.3f", cpk), now});
        changed = true;
    }
    if (changed)
        GP_Text_Write(path, int(lines.size()), lines);
}

void StationChartClosed(const StationSettings& settings, const StationChart& chart)
{
    if (settings.kenoviewMode != kModeEnabled)
        return;
    const QString folderKey = FolderKey(settings, chart);
    const QString path = StationFilePath(settings);
    SharedFileLock lock(path);
    if (!lock.IsLocked())
        return;
    QStringList lines;
    if (!ReadAllTextLines(path, false, lines))
        return;
    bool changed = false;
    for (QString& line : lines) {
        if (!Belongs(SplitFields(line, 4), folderKey, chart))
            continue;
        // Emptied, not dropped: a file whose every chart closed still gets
        // one line written, and readers skip empty lines.
        line.clear();
        changed = true;
    }
    if (changed)
        GP_Text_Write(path, int(lines.size()), lines);
}

void StationChartRenamed(const StationSettings& settings, const StationChart& chart, const QString& oldKey)
{
    if (settings.kenoviewMode != kModeEnabled)
        return;
    StationChart before = chart;
    before.currentChar = oldKey;
    const QString folderKey = FolderKey(settings, before);
    const QString path = StationFilePath(settings);
    SharedFileLock lock(path);
    if (!lock.IsLocked())
        return;
    QStringList lines;
    if (!ReadAllTextLines(path, false, lines))
        return;
    bool changed = false;
    for (QString& line : lines) {
        QStringList fields = SplitFields(line, 6);
        if (!Belongs(fields, folderKey, before))
            continue;
        fields[2] = chart.currentChar;
        line = StationLine(fields);
        changed = true;
    }
    if (changed)
        GP_Text_Write(path, int(lines.size()), lines);
}

void ClearStationFile(const StationSettings& settings)
{
    if (settings.kenoviewMode == kModeDisabled)
        return;
    const QString path = StationFilePath(settings);
    SharedFileLock lock(path);
    if (!lock.IsLocked())
        return;
    GP_Text_Write(path, 1, {QString()});
}
