#include "entry/alarm/OutOfControlAlarm.h"

#include "document/AppState.h"
#include "document/Quorindoc.h"
#include "entry/alarm/OocParts.h"
#include "platform/sound/Sound.h"
#include "platform/ui/Prompt.h"
#include "setup/options/OptionKeywords.h"

#include <string>
#include <vector>

namespace ooc {
namespace {

constexpr int kMaxSamples = 100;

// The trimmed texts of the sample fields, in field order.
std::vector<std::string> SampleTexts(const CQuorinDoc& doc, const QStringList& texts)
{
    std::vector<std::string> samples;
    for (int i = 0; i < doc.m_NumFields && i < texts.size(); ++i) {
        if (!doc.m_FieldName[i].startsWith(QLatin1String("Sample")) || doc.m_FieldType[i] != QLatin1String("sample"))
            continue;
        if (int(samples.size()) == kMaxSamples) {
            platform::AfxMessageBox("OVERFLOW SAMPLE[100] (b) - contact QDZ!");
            continue;
        }
        samples.push_back(texts[i].trimmed().toStdString());
    }
    return samples;
}

void OutOfControlAlarm(CQuorinDoc& doc, const SavedSubgroup& saved, const QString& rowTime,
                       const OocSettings& settings, MailExports& mail)
{
    const std::vector<std::string> samples = SampleTexts(doc, saved.texts);
    const OocResult result = TestSubgroup(
        samples, {doc.m_SgSize, doc.m_SdRms, doc.m_FmtSamps.toStdString(), doc.m_FmtCalcs.toStdString()},
        {doc.m_UCLx, doc.m_LCLx, doc.m_UCLr, doc.m_LCLr});
    if (!result.OutOfControl())
        return;
    platform::PlaySound("ooc.wav", platform::SND_ASYNC);
    if (settings.smtpServer.contains(u'.'))
        OutOfControlEmail(doc, result, settings, mail);
    if (!options::OptionText(settings.specialOptions.toStdString()).Has(options::keywords::kOocLog))
        return;
    const QString reason = QString::fromStdString(result.reason);
    QString note = QStringLiteral("(blank)");
    if (options::OptionText(doc.m_SpecialInst.toStdString()).Has(options::keywords::kOocNote))
        note = OutOfControlNote(doc, saved, rowTime, reason, settings);
    WriteOocLogLine(doc, saved, reason, note, settings);
}

} // namespace

OocSettings OocSettingsOf(const AppState& app)
{
    return {app.m_SpecialOptions, app.m_WorkingFolder, app.m_DriveTable, app.m_DateStyle, app.m_SmtpServer,
            app.m_MailFrom, app.m_MailTo, app.m_MailCc, app.m_NodeId};
}

bool AfterSubgroupInserted(CQuorinDoc& doc, const SavedSubgroup& saved, const OocSettings& settings,
                           MailExports& mail)
{
    // The note's own statement clears the document's record of the INSERT.
    const QString rowTime = doc.m_InsertedTime.isEmpty() ? saved.timeText : doc.m_InsertedTime;
    if (doc.m_LimitsExtended)
        OutOfControlAlarm(doc, saved, rowTime, settings, mail);
    return AutomaticQuery(doc, saved.texts, settings.dateStyle);
}

} // namespace ooc
