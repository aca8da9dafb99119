#include "document/station/StationLog.h"

#include "document/SharedFileLock.h"
#include "document/TextFiles.h"
#include "document/station/StationFiles.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"

#include <QStringList>

#include <filesystem>

namespace {

using namespace platform;

// Where this station's line stands in the log, as far as the state cares.
struct LogPlan {
    qsizetype line = -1;        // the line taken, or -1
    bool otherRunsOnly = false; // only OffLine lines of other runs of this node ID
    bool conflict = false;      // a Running line of this node ID met by "Running"
    QString runningSince;       // its log-on time
};

LogPlan PlanUpdate(const QStringList& lines, const StationSettings& settings, const QString& state)
{
    LogPlan plan;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = SplitFields(lines[i], 4);
        if (fields.value(0) != settings.nodeId)
            continue;
        // A line of another start time belongs to a later run that took the
        // node ID over: logging this run off must not touch it.
        if (state == kStateOffLine && fields.value(2) != settings.startTime) {
            plan.otherRunsOnly = true;
            continue;
        }
        plan.conflict = state == kStateRunning && fields.value(1) == kStateRunning;
        plan.runningSince = fields.value(2);
        plan.line = i;
        break;
    }
    return plan;
}

// The log's lines without the blank ones (a station's removed line).
bool ReadLog(const QString& path, bool quiet, QStringList& lines, int& status)
{
    const bool ok = ReadAllTextLines(path, quiet, lines, &status);
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    return ok;
}

QString LogLine(const StationSettings& settings, const QString& state)
{
    return QStringList{QuotedField(settings.nodeId), state, settings.startTime, FieldText(settings.workingFolder)}
        .join(u',');
}

void TellLogMissing(const QString& path, const QString& state)
{
    MessageBox(QStringLiteral("It appears that the DududLog.txt file does not yet exist:\n\n   %1   \n\n"
                              "Vantrel will attempt to create it now. ")
                   .arg(path),
               QStringLiteral("Kenoview Error.  Parameter = %1").arg(state),
               MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

bool KickOtherStation(const StationSettings& settings, const QString& since)
{
    const QString text =
        QStringLiteral("WARNING: Another Station with the same Node ID: \n\n\t %1 \n\nis currently running.  "
                       "It Logged On at %2.  Do you want to kick the other Station off?\n\n"
                       "HINT: Be sure that no two Stations have the same Node ID defined in their Global "
                       "Preferences.")
            .arg(settings.nodeId, since);
    return MessageBox(text, QStringLiteral("Possible Station Conflict"),
                      MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL)
        == IDYES;
}

// Reads the log as it stands, with the reader's boxes, and asks the conflict
// question; false when nothing is to be written. Runs before the lock is
// taken, so that no station waits on a box left open here.
bool MayUpdate(const QString& path, const StationSettings& settings, const QString& state)
{
    QStringList lines;
    int status = kCauseNone;
    if (!ReadLog(path, false, lines, status))
        return false;
    const LogPlan plan = PlanUpdate(lines, settings, state);
    return !plan.conflict || KickOtherStation(settings, plan.runningSince);
}

// The update itself, on the log read again under the lock.
void WriteUpdate(const QString& path, StationSettings& settings, const QString& state)
{
    QStringList lines;
    int status = kCauseNone;
    if (!ReadLog(path, true, lines, status) && status != kCauseFileNotFound)
        return;
    const LogPlan plan = PlanUpdate(lines, settings, state);
    if (plan.line < 0 && (plan.otherRunsOnly || state == kStateDeleteMe))
        return;
    if (plan.line >= 0 && state == kStateOffLine)
        settings.startTime = StationTimeStamp();
    const QString line = state == kStateDeleteMe ? QStringLiteral(" ") : LogLine(settings, state);
    if (plan.line >= 0)
        lines[plan.line] = line;
    else
        lines << line;
    GP_Text_Write(path, int(lines.size()), lines);
}

// Whether anything stands under the log's name, a link that leads nowhere
// included: that is no missing log but one the reader refuses with its box.
bool LogPresent(const QString& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(ResolvePath(path.toStdString()), error));
}

} // namespace

QString PasswordLogPath(const StationSettings& settings)
{
    return InLogFolder(settings, QStringLiteral("PasswordLog.txt"));
}

void LogWrongMaintenancePassword(const StationSettings& settings)
{
    StationSettings stamped = settings;
    stamped.startTime = StationTimeStamp();
    const QString path = PasswordLogPath(settings);
    // An append reads the log and replaces it whole: another station's
    // append in between would be lost without the lock.
    SharedFileLock lock(path);
    if (lock.IsLocked())
        GP_Text_Write(path, kAppendLine, {LogLine(stamped, QStringLiteral("Wrong maintenance password"))});
}

QString StationLogPath(const StationSettings& settings)
{
    return InLogFolder(settings, QStringLiteral("DududLog.txt"));
}

int UpdateKenoviewLOG(StationSettings& settings, const QString& state)
{
    const QString path = StationLogPath(settings);
    if (!LogPresent(path)) {
        if (state == kStateDeleteMe)
            return 1;
        TellLogMissing(path, state);
    } else if (!MayUpdate(path, settings, state)) {
        return 1;
    }
    SharedFileLock lock(path);
    if (lock.IsLocked())
        WriteUpdate(path, settings, state);
    return 1;
}
