/*
 * Converts the station's settings to nine lines of text and back, and reads and writes the file
 * that holds them. Because reading drops blank lines and then counts, a value is found only if
 * each one before it filled exactly one line. Writing therefore prepares the values first and
 * builds the record from the result. The preparation changes the caller's settings, so the caller
 * can see what was put in the record.
 */
#include "setup/station/ScopeTab.h"

#include "document/TextFiles.h"
#include "platform/os/PathResolver.h"
#include "platform/text/LineText.h"
#include "platform/ui/Prompt.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kMaxLines = 50;
const QString kNone = QStringLiteral("(none)");
const QString kNoRefresh = QStringLiteral("99");

bool IsBlank(const QString& line) { return line.trimmed().isEmpty(); }

QString ModeWord(const QString& mode)
{
    return mode == "ENABLED" || mode == "MANAGER" ? mode : QStringLiteral("DISABLED");
}

// Joins the non-blank lines of a value with commas: "a\r\n\r\n b " becomes "a,b". A value of
// blanks or line breaks alone gives the substitute. Text without a line break keeps its outer
// blanks; the reader trims them.
QString OneLine(const QString& value, const QString& substitute)
{
    QString line = value;
    if (value.contains(u'\n') || value.contains(u'\r')) {
        QStringList parts = value.split(QRegularExpression("[\r\n]+"));
        for (QString& part : parts)
            part = part.trimmed();
        // Breaks at the start or end of the value, and lines of blanks, leave empty parts that
        // would show up as stray commas.
        parts.removeAll(QString());
        line = parts.join(u',');
    }
    return IsBlank(line) ? substitute : line;
}

// The substitute of an empty location or drive table means none: the working
// folder, no translation. The other values keep the substitute as their text.
QString NoneAsEmpty(const QString& value)
{
    return value.compare(kNone, Qt::CaseInsensitive) == 0 ? QString() : value;
}

} // namespace

ScopeTab MissingScopeTab()
{
    ScopeTab settings;
    // The node ID carries the notice; the mode stays at its default, DISABLED, and the other
    // values stay empty.
    settings.nodeId = "No SCOPETAB.TXT file.";
    return settings;
}

ScopeTab ScopeTabFromLines(const QStringList& lines)
{
    QStringList present;
    for (const QString& line : lines)
        if (!IsBlank(line))
            present << line;
    // An index past the end yields an empty string, so a file of three lines leaves everything
    // from the refresh period on empty.
    auto value = [&](int i) { return present.value(i).trimmed(); };
    ScopeTab settings;
    // The mode line is passed untrimmed, unlike the others: "ENABLED " with a trailing blank
    // counts as DISABLED.
    settings.kenoviewMode = ModeWord(present.value(0));
    settings.nodeId = value(1);
    settings.logLocation = NoneAsEmpty(value(2));
    settings.refreshSeconds = value(3);
    settings.driveTable = NoneAsEmpty(value(4));
    settings.smtpServer = value(5);
    settings.mailFrom = value(6);
    settings.mailTo = value(7);
    settings.mailCc = value(8);
    return settings;
}

void PrepareScopeTabValues(ScopeTab& settings)
{
    for (QString* value : {&settings.nodeId, &settings.logLocation, &settings.driveTable, &settings.smtpServer,
                           &settings.mailFrom, &settings.mailTo, &settings.mailCc})
        *value = OneLine(*value, kNone);
    // Kept out of the loop because its substitute is a number, not "(none)".
    settings.refreshSeconds = OneLine(settings.refreshSeconds, kNoRefresh);
}

QString ScopeTabRecord(const ScopeTab& settings)
{
    // The order must match the indexes in ScopeTabFromLines.
    QStringList lines{ModeWord(settings.kenoviewMode), settings.nodeId, settings.logLocation,
                      settings.refreshSeconds, settings.driveTable, settings.smtpServer,
                      settings.mailFrom, settings.mailTo, settings.mailCc};
    // A setting with a line break would shift every line after it.
    for (QString& line : lines)
        line = platform::text::OneLine(line);
    return lines.join(QStringLiteral("\r\n"));
}

ScopeTabRead ReadScopeTab(const QString& path, ScopeTab& settings)
{
    // Tested before reading so that an absent file gets its own result, which start-up accepts,
    // while a failed read ends the program.
    if (!platform::PathExists(path.toStdString())) {
        settings = MissingScopeTab();
        return ScopeTabRead::Missing;
    }
    QStringList lines;
    if (!GP_Text_Read(path, kMaxLines, false, lines))
        return ScopeTabRead::Failed;
    // Also true for a file without any lines, so an empty file fails like one of blank lines. The
    // settings are left untouched.
    if (std::all_of(lines.cbegin(), lines.cend(), IsBlank)) {
        // Without its settings the station could not tell the overview who it
        // is; say why the program stops rather than stopping silently.
        platform::MessageBox(QStringLiteral("The station settings file %1 holds no settings.\n\n"
                                            "Its first line must name the overview mode (ENABLED, MANAGER or DISABLED), "
                                            "the next lines the node ID, the station log folder, the refresh period, "
                                            "the drive table and the e-mail settings.\n\n"
                                            "Correct or remove the file, then start the program again.")
                                 .arg(QDir::toNativeSeparators(path)),
                             QStringLiteral("Error in SCOPETAB.TXT"), platform::MB_ICONSTOP);
        return ScopeTabRead::Failed;
    }
    settings = ScopeTabFromLines(lines);
    return ScopeTabRead::Read;
}

bool WriteScopeTab(const QString& path, ScopeTab& settings)
{
    // Must precede ScopeTabRecord, which writes an empty value as an empty line; the reader would
    // skip that line and take each later value one place too early.
    PrepareScopeTabValues(settings);
    // One record, so that the writer's record-length warning weighs the
    // whole file.
    return GP_Text_Write(path, 1, {ScopeTabRecord(settings)});
}
