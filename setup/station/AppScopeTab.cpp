/*
 * Moves the station settings between SCOPETAB.TXT and the application object, with a ScopeTab as
 * the carrier. Loading stores the file's values first and then works out the station file name and
 * the log folder from them. Saving copies back the values parsed from the record's text, so memory
 * and file agree on substitutes and joined lines.
 */
#include "setup/station/AppScopeTab.h"

#include "document/AppState.h"
#include "document/TextFiles.h"
#include "document/station/StationFiles.h"
#include "platform/os/PathResolver.h"
#include "setup/station/ScopeTab.h"

namespace {

// The file as it is spelt in the folder, whatever the case of its letters.
QString ScopeTabPath(const AppState& app)
{
    return QString::fromStdString(platform::ResolvePath((app.m_WorkingFolder + "/" + kScopeTabName).toStdString()));
}

ScopeTab ScopeTabOf(const AppState& app)
{
    // Filled by position, so the order here must be that of ScopeTab's members; they are all text,
    // and a swap would still compile.
    return {app.m_KenoviewMode, app.m_NodeId,     app.m_LogLocation, app.m_RefreshSeconds, app.m_DriveTable,
            app.m_SmtpServer,   app.m_MailFrom,   app.m_MailTo,      app.m_MailCc};
}

// Leaves the mode out: loading sets it separately, and saving keeps the application's own.
void StoreValues(const ScopeTab& settings, AppState& app)
{
    app.m_NodeId = settings.nodeId;
    app.m_LogLocation = settings.logLocation;
    app.m_RefreshSeconds = settings.refreshSeconds;
    app.m_DriveTable = settings.driveTable;
    app.m_SmtpServer = settings.smtpServer;
    app.m_MailFrom = settings.mailFrom;
    app.m_MailTo = settings.mailTo;
    app.m_MailCc = settings.mailCc;
}

} // namespace

bool LoadScopeTab(AppState& app)
{
    ScopeTab settings;
    const ScopeTabRead read = ReadScopeTab(ScopeTabPath(app), settings);
    if (read == ScopeTabRead::Failed)
        return false;
    app.m_KenoviewMode = settings.kenoviewMode;
    StoreValues(settings, app);
    // Needs the node ID, log location and drive table that were stored just above.
    DeriveStationValues(app);
    // Has to follow the derivation, which would otherwise leave a file name made from the notice
    // text in the node ID.
    if (read == ScopeTabRead::Missing)
        app.m_StationFile = kMissingStationFile;
    return true;
}

void DeriveStationValues(AppState& app)
{
    app.m_StationFile = StationFileName(app.m_NodeId);
    app.m_LogFolder = app.m_LogLocation.isEmpty() ? QString() : MapDrivePath(app.m_LogLocation, app.m_DriveTable);
}

bool SaveScopeTab(AppState& app)
{
    ScopeTab settings = ScopeTabOf(app);
    const bool written = WriteScopeTab(ScopeTabPath(app), settings);
    // The application holds what the file reads back as.
    StoreValues(ScopeTabFromLines(ScopeTabRecord(settings).split(QStringLiteral("\r\n"))), app);
    return written;
}
