/*
 * Runs the preferences sheet on a copy of the shared state and writes it back after OK and a
 * second permission check. RunGlobalPreferences loads the pages and shows them;
 * SaveGlobalPreferences then stores the preferences and station settings, logs the station change,
 * refreshes the active document's views and writes the files. The state must be stored first,
 * because the logging, SaveScopeTab and ApplyFolderOption are handed that state.
 */
#include "setup/prefs/GlobalPrefEditor.h"

#include "document/AppState.h"
#include "document/FrameDocuments.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "document/station/StationSettings.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/Prompt.h"
#include "setup/charsheet/CQDZPropertySheet.h"
#include "setup/prefs/DataFolder.h"
#include "setup/prefs/GlobalPrefModel.h"
#include "setup/prefs/GlobalPrefSheet.h"
#include "setup/prefs/PreferenceTests.h"
#include "setup/prefs/StationChange.h"
#include "setup/station/AppScopeTab.h"

namespace {

// The protected functions "View Global Pref" and "Save Global Pref".
constexpr int kViewFunction = 1;
constexpr int kSaveFunction = 2;

void StorePreferences(const GlobalPrefPages& pages, AppState& app)
{
    const GlobPrfGeneral& general = pages.general;
    app.m_ReportTitle = general.m_ReportTitle;
    app.m_FullScreen = general.m_FullScreen;
    app.m_BackgroundColor = general.m_BackgroundShading;
    app.m_StdDevType = general.m_StdDevMethod;
    app.m_ScreenFont = general.m_ScreenFont;
    app.m_PrinterFont = general.m_PrinterFont;
    app.m_ShiftSubgroups = pages.graphs.m_ShiftSubgroups;
    app.m_TrendSubgroups = pages.graphs.m_TrendSubgroups;
    // The text is built anew from the fields of the pages, not patched, and must be in place
    // before the median test reads it.
    app.m_SpecialOptions = RebuildSpecialOptions(pages);
    // The charts take the median mode from the application.
    app.m_MedianMode = options::OptionText(app.m_SpecialOptions.toStdString()).Has(options::keywords::kMedian);
}

void StoreStation(const GlobPrfStation& station, AppState& app)
{
    app.m_KenoviewMode = StationModeWord(station.m_StationMode);
    app.m_NodeId = station.m_NodeId.trimmed();
    app.m_LogLocation = station.m_LogLocation;
    app.m_RefreshSeconds = station.m_RefreshSeconds;
    app.m_DriveTable = station.m_DriveTable;
    app.m_SmtpServer = station.m_SmtpServer;
    app.m_MailFrom = station.m_MailFrom;
    app.m_MailTo = station.m_MailTo;
    app.m_MailCc = station.m_MailCc;
    // Runs last, on the complete set of station fields.
    DeriveStationValues(app);
}

void SaveGlobalPreferences(const GlobalPrefPages& pages, AppState& app, platform::FrameServices& frame)
{
    StorePreferences(pages, app);
    // Taken before StoreStation overwrites the settings; otherwise the log could not tell old from
    // new.
    const StationSettings before = StationOf(app);
    StoreStation(pages.station, app);
    LogStationChange(before, app);
    if (CQuorinDoc* doc = ActiveDocumentOf(&frame))
        doc->UpdateAllViews(nullptr, 0);
    CQuorinDoc global;
    global.WriteGlobalPreferences();
    SaveScopeTab(app);
    ApplyFolderOption(app);
}

} // namespace

void RunGlobalPreferences(AppState& app, platform::FrameServices& frame)
{
    if (!frame.CheckFunctionAllowed(kViewFunction))
        return;
    // Edited as a copy, so Cancel leaves the state untouched. It is declared before the sheet
    // because the pages refer into it and must be gone first.
    GlobalPrefPages pages = LoadGlobalPrefPages(app);
    CQDZPropertySheet sheet("Global Preferences");
    sheet.m_ShowOK = 1;
    sheet.m_OKEnabled = 1;
    AddGlobalPrefPages(sheet, pages);
    // The right to save is asked for only after OK.
    if (sheet.DoModal() != platform::IDOK || !frame.CheckFunctionAllowed(kSaveFunction))
        return;
    RunPreferenceTests(pages.input.m_ExtraOptions);
    SaveGlobalPreferences(pages, app, frame);
}
