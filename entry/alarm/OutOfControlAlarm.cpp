/*
 * Runs what follows the saving of a subgroup: the test against the control limits, the alarm if it
 * fails, and then the automatic query. AfterSubgroupInserted is the entry point. An alarm plays a
 * sound, then sends the e-mail, asks for the note and writes the log line as far as the settings
 * call for them.
 */
#include "entry/alarm/OutOfControlAlarm.h"

#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "entry/alarm/OocParts.h"
#include "platform/sound/Sound.h"
#include "platform/ui/Prompt.h"

#include <string>
#include <vector>

namespace ooc {
namespace {

constexpr int kMaxSamples = 100;

// The trimmed texts of the sample fields, in field order.
std::vector<std::string> SampleTexts(const std::vector<entry::SubgroupField>& fields)
{
    std::vector<std::string> samples;
    for (const entry::SubgroupField& f : fields) {
        if (!f.name.startsWith(QLatin1String("Sample")) || f.type != QLatin1String("sample"))
            continue;
        // From the 101st sample on, each one shows the box and is left out of the test.
        if (int(samples.size()) == kMaxSamples) {
            platform::AfxMessageBox("OVERFLOW SAMPLE[100] (b) - contact QDZ!");
            continue;
        }
        samples.push_back(f.text.trimmed().toStdString());
    }
    return samples;
}

// What the chart plots for a subgroup, and its limits judge.
Plotted PlottedBy(const CQuorinDoc& doc, const OocSettings& settings)
{
    const options::OptionText global(settings.specialOptions.toStdString());
    // Subgroups of fewer than two samples do not use this option, as a single value has no sample
    // standard deviation.
    return {doc.m_pApp && doc.m_pApp->m_MedianMode, global.Has(options::keywords::kXBarS) && doc.m_SgSize >= 2};
}

void OutOfControlAlarm(CQuorinDoc& doc, const entry::SavedSubgroup& saved, const QString& rowTime,
                       const OocSettings& settings, MailExports& mail)
{
    const std::vector<std::string> samples = SampleTexts(saved.fields);
    const OocResult result = TestSubgroup(
        samples, {doc.m_SgSize, doc.m_SdRms, doc.m_FmtSamps.toStdString(), doc.m_FmtCalcs.toStdString()},
        {doc.m_UCLx, doc.m_LCLx, doc.m_UCLr, doc.m_LCLr}, PlottedBy(doc, settings));
    if (!result.OutOfControl())
        return;
    platform::PlaySound("ooc.wav", platform::SND_ASYNC);
    // A dot is what marks the setting as a server: "mail.local" sends the e-mail, an empty text or
    // "localhost" does not.
    if (settings.smtpServer.contains(u'.'))
        OutOfControlEmail(doc, result, settings, mail);
    if (!options::OptionText(settings.specialOptions.toStdString()).Has(options::keywords::kOocLog))
        return;
    const QString reason = QString::fromStdString(result.reason);
    QString note = QStringLiteral("(blank)");
    // The note is asked for only when the log is on, and before the line is written, because the
    // line carries it.
    if (options::OptionText(doc.m_SpecialInst.toStdString()).Has(options::keywords::kOocNote))
        note = OutOfControlNote(doc, saved, rowTime, reason, settings);
    WriteOocLogLine(doc, saved, reason, note, settings);
}

} // namespace

OocSettings OocSettingsOf(const AppState& app)
{
    // The values are matched to the members of OocSettings by position, so the order here must
    // follow the struct.
    return {app.m_SpecialOptions, app.m_WorkingFolder, app.m_DriveTable, app.m_DateStyle, app.m_SmtpServer,
            app.m_MailFrom, app.m_MailTo, app.m_MailCc, app.m_NodeId};
}

bool AfterSubgroupInserted(CQuorinDoc& doc, const entry::SavedSubgroup& saved, const OocSettings& settings,
                           MailExports& mail)
{
    // The note's own statement clears the document's record of the INSERT.
    const QString rowTime = doc.m_InsertedTime.isEmpty() ? saved.time : doc.m_InsertedTime;
    if (doc.m_LimitsExtended)
        OutOfControlAlarm(doc, saved, rowTime, settings, mail);
    // Runs whether or not there were limits to test, and it alone decides the result; a failed
    // e-mail or log line does not change it.
    return AutomaticQuery(doc, saved.fields, settings.dateStyle);
}

} // namespace ooc
