#pragma once
// What the entry form's save runs for a new subgroup whose row went in: the
// out-of-control test and alarm (sound, e-mail, note, log line) when the
// characteristic's limits are the extended ones, then the automatic query.
#include "entry/alarm/MailExports.h"
#include "entry/subgroup/SubgroupStatement.h"

#include <QString>
#include <QStringList>

struct AppState;
class CQuorinDoc;

namespace ooc {

// The station's values that the alarm reads.
struct OocSettings {
    QString specialOptions;
    QString workingFolder;
    QString driveTable;
    int dateStyle = 0;     // 0 month/day/year, 1 day/month/year, 2 year/month/day
    QString smtpServer;    // "host", or "host:port" for a relay on another port
    QString mailFrom;
    QString mailTo;
    QString mailCc;
    QString nodeId;        // the station name
};

// The settings as the shared state holds them.
OocSettings OocSettingsOf(const AppState& app);

// Runs after the INSERT of a new subgroup went in; reads the time the row
// was finally stored under from the document's m_InsertedTime. Returns
// false when the automatic query could not load its selection: the save
// ends there, after the box.
bool AfterSubgroupInserted(CQuorinDoc& doc, const entry::SavedSubgroup& saved, const OocSettings& settings,
                           MailExports& mail = LibraryMailExports());

} // namespace ooc
