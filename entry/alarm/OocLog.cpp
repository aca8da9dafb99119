#include "document/QuorinDoc.h"
#include "document/TextFiles.h"
#include "document/options/OptionKeywords.h"
#include "entry/alarm/OocLogFile.h"
#include "entry/alarm/OocParts.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"

namespace ooc {

QString OocLogPath(const OocSettings& settings)
{
    QString path = settings.workingFolder + "/ooclog.txt";
    const options::OptionText options(settings.specialOptions.toStdString());
    if (const auto named = options.Text(options::keywords::kOocLogName)) {
        // Upper-cased as every station reads it, so that all find one file.
        const QString upper = QString::fromStdString(options::UpperCased(*named));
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
    const int cause = AppendOocLogLine(OocLogPath(settings).toStdString(), OocLogLine(entry));
    if (cause != kLogWritten)
        platform::AfxMessageBox(QString("The ooclog.txt file could not be created, error code #%1.").arg(cause));
}

} // namespace ooc
