/*
 * Finds the out-of-control log and adds one alarm's line to it. OocLogPath takes the file named in
 * the special options or falls back to ooclog.txt in the working folder; WriteOocLogLine appends
 * there and shows a box on failure, which its caller is not told of.
 */
#include "document/QuorinDoc.h"
#include "document/TextFiles.h"
#include "document/options/OptionKeywords.h"
#include "entry/alarm/OocLogFile.h"
#include "entry/alarm/OocParts.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"

#include <cerrno>

namespace ooc {

QString OocLogPath(const OocSettings& settings)
{
    QString path = settings.workingFolder + "/ooclog.txt";
    const options::OptionText options(settings.specialOptions.toStdString());
    if (const auto named = options.Text(options::keywords::kOocLogName)) {
        // Upper-cased as every station reads it, so that all find one file.
        const QString upper = QString::fromStdString(options::UpperCased(*named));
        // Whatever follows the extension is cut off: in "P:/OOC.TXT EXTRA" the match is at 6 and
        // the first 10 characters are kept. A name without .TXT, or with nothing before it, leaves
        // the default path.
        const int at = upper.indexOf(QLatin1String(".TXT"));
        if (at > 0)
            path = MapDrivePath(upper.left(at + 4), settings.driveTable);
    }
    return QString::fromStdString(platform::ResolvePath(path.toStdString()));
}

void WriteOocLogLine(const CQuorinDoc& doc, const entry::SavedSubgroup& saved, const QString& reason,
                     const QString& note, const OocSettings& settings)
{
    const OocLogEntry entry{saved.date.toStdString(), saved.time.toStdString(), reason.toStdString(),
                            doc.m_PartNumber.toStdString(), doc.m_CurrentChar.toStdString(),
                            doc.m_PartFilePath.toStdString(), note.toStdString()};
    const QString path = OocLogPath(settings);
    const int cause = AppendOocLogLine(path.toStdString(), OocLogLine(entry));
    if (cause == kLogWritten)
        return;
    // A full disk is told in words, as for every file the program writes.
    const QString words = cause == kLogDiskFull ? "\n\n " + FileFailureOf(ENOSPC, path).words : QString();
    platform::AfxMessageBox(QString("The ooclog.txt file could not be created, error code #%1.").arg(cause) + words);
}

} // namespace ooc
