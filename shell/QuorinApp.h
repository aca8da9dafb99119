#pragma once
// The program's one application object: the state that every subsystem
// shares (global preferences, folders, user level and passwords, station and
// e-mail settings, the chart link, the next window of a layout) and the
// services it owns (the database workspace, the gage manager).
//
// main() builds it right after the QApplication and destroys it before the
// QApplication goes, so the station log-off at destruction still has the GUI.
// Code everywhere reaches it through QuorinApp(), as the framework's
// current-application pointer; the accessor is inline so that the lower
// libraries need no link to the shell.
#include "document/GageGuestList.h"
#include "entry/gage/CommManagerDlg.h"
#include "shell/DocTemplate.h"
#include "shell/RecentFileList.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CQuorinApp;
struct StationSettings;
class CQuorinChart;
class CQuorinDoc;
class CInitFrame;
class QListWidget;
class QMainWindow;
class QWidget;
namespace startup { struct CommandLine; }

namespace quorin_app_detail {
inline CQuorinApp* g_app = nullptr;
}

// The application object, or nullptr before it is built and after it is gone.
inline CQuorinApp* QuorinApp() { return quorin_app_detail::g_app; }

// Version of the operating system, as start-up reads it; a first number of
// 4 or more selects the explorer-style file dialog.
struct OsVersionInfo {
    int majorVersion = 0;
    int minorVersion = 0;
    int buildNumber = 0;
};

class CQuorinApp {
public:
    CQuorinApp();
    virtual ~CQuorinApp();
    CQuorinApp(const CQuorinApp&) = delete;
    CQuorinApp& operator=(const CQuorinApp&) = delete;

    // Start-up: false when the program is to end (after its message).
    bool InitInstance();
    // Exit: true when the program may end.
    bool SaveAllModified();
    // Help > About.
    void OnAppAbout();
    // Opens the document named "<Part file>,<characteristic key>" in a
    // window of its start-up view.
    bool OpenDocumentFile(const QString& documentName);
    // The same, giving the document opened or found (nullptr when none).
    CQuorinDoc* OpenDocumentByName(const QString& name);
    // Admits document names and "Part #:" names to the recent-file list.
    bool AddToRecentFileList(const QString& name);
    RecentFileList m_RecentFiles;
    // Whether a Ctrl key is held down now.
    virtual bool IsCtrlKeyDown() const;

    // The display form of a subgroup time: trimmed, and with SGTIME=AMPM in
    // the special options on the 12-hour clock. `style` is not read.
    void FormatSubgroupTime(int style, const QString& time, QString* result) const;

    // Pane 0 of the main frame's status bar (nothing without a main frame).
    virtual void SetStatusText(const QString& text);
    // A database statement shown in the "Database Error" dialog so the user
    // can copy it.
    virtual void ShowStatementForCopy(const QString& sql);
    // The gage manager as documents sign up with it.
    virtual GageGuestList& CommGuests();

    // This station's overview settings as the station files and the station
    // log take them.
    StationSettings Station() const;
    // The station file's line of a chart document: appended when it opens
    // (unless the overview opened it), emptied when it closes.
    void StationChartOpened(const CQuorinDoc& doc);
    void StationChartClosed(const CQuorinDoc& doc);

    // Global database (bodies with the global database tables).
    bool ExecuteGlobalSQL(const QString& statement);
    bool ReadUserDefinedDescTable(QListWidget* list, const QString& style);
    void ReportSystemFileError(const QString& fileName);

    // Password gate: *allowed is set TRUE when function `function` may run,
    // after a password prompt when the user's level is not on its list
    // (UserLevels.cpp).
    void CheckFunctionAllowed(int function, bool* allowed);

    // Framework state relied on: the main window, the command line, the show
    // state of the main window, the help-file path (the program folder comes
    // from it).
    QMainWindow* m_pMainWnd = nullptr;
    QString m_lpCmdLine;
    int m_nCmdShow = 0;
    QString m_pszHelpFilePath;

    // Window opening.
    QString m_NewViewWord;
    bool m_StartupDone = false;

    // Levels and passwords.
    QString m_FunctionNames[100];
    QString m_FunctionLevels[100];
    int m_FunctionCount = 0;
    QString m_SupervisorPassword;
    QString m_AdministratorPassword;
    QString m_UserLevel;

    // Diagnostics and engine.
    int m_DebugFlags[9] = {};
    QString m_DaoVersion;

    // Folders.
    QString m_ProgramFolder;
    QString m_WorkingFolder;
    QString m_DataFolder;

    // Windows and tiling.
    int m_ChildCreateCount = 0;
    int m_MdiClientWidth = 0;
    int m_MdiClientHeight = 0;
    int m_AutoTileSize = 0;
    int m_AutoTileType = 0;
    int m_KillFocusCount = 0;
    bool m_KeepPartFilePath = false;
    bool m_AutoTileOn = false;

    // Document templates (owned by the document manager).
    CMultiDocTemplate* m_pChartTemplate = nullptr;
    CMultiDocTemplate* m_pChartTemplate3 = nullptr;
    CMultiDocTemplate* m_pEntryTemplate = nullptr;
    CMultiDocTemplate* m_pDududTemplate = nullptr;

    // Part creation.
    QString m_NewPartFilePath;
    QString m_DefaultFields[51];
    QString m_DefaultFieldsToSave[51];
    QStringList m_FieldList;

    // Chart link between the data-entry view and its chart.
    int m_HighlightedSubgroup = 0;
    int m_HighlightScrollPending = 0;
    CQuorinChart* m_pLinkedChart = nullptr;
    bool m_MedianMode = false;

    // Main-frame timer.
    int m_StationLogTick = 0;
    int m_OverviewTick = 0;

    // Gage input.
    int m_FileDataLine = 0;

    // Operating system.
    OsVersionInfo m_OsVersion;

    // Global preferences.
    QString m_ReportTitle;
    int m_FullScreen = 0;
    QString m_ShiftSubgroups;
    QString m_TrendSubgroups;
    QString m_SpecialOptions;
    int m_BackgroundColor = 0;
    QString m_ScreenFont;
    QString m_PrinterFont;
    int m_StdDevType = 0;

    // Printing.
    int m_PaperTall = 0;
    int m_PaperWide = 0;
    int m_PrintUnit = 0;

    // Dates: 0 month/day/year, 1 day/month/year, 2 year/month/day, and the
    // matching format.
    int m_DateStyle = 0;
    QString m_DateFormat;

    // Flags shared across the program.
    bool m_OpenedFromOverview = false;
    bool m_DirReportRunning = false;
    bool m_DirReportCancel = false;
    bool m_ShowFieldWarnings = false;

    // Screen metrics.
    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;
    int m_ScreenColors = 0;

    // Gage input, continued.
    bool m_CommSuspended = false;

    // Next window rebuilt from a layout.
    int m_NextChildRect[4] = {};
    QString m_NextChartType;
    QString m_NextChildIconic;
    QString m_OpeningLayout;
    QString m_NextChildPlacement[11];
    QString m_LayoutToOpen;

    // Fonts and text.
    QFont m_hFixedFont;
    int m_TextSize = 0;

    // Overview and e-mail settings.
    QString m_KenoviewMode;
    QString m_NodeId;
    QString m_LogLocation;
    QString m_LogFolder;
    QString m_RefreshSeconds;
    QString m_DriveTable;
    // "NEVER" until the station logs on, so that a start-up that ends before
    // the log-on leaves the station log alone at exit.
    QString m_StartTime = QStringLiteral("NEVER");
    QString m_StationFile;
    QString m_SmtpServer;
    QString m_MailFrom;
    QString m_MailTo;
    QString m_MailCc;

    // Owned services. Each document opens its own database file, so there is
    // no workspace; there is no OLE server either.
    CCommManagerDlg m_CommManager;

private:
    void LogStationOff();
    void DebugBox(const QString& text) const;
    void CreateTemplates();
    void ConnectPartFileDialog(CInitFrame* frame);
    bool ReadGlobalDatabase(CQuorinDoc& doc);
    void ApplyFolderOption(const QString& upperOptions);
    void LogStationOn(CQuorinDoc& doc);
    void ApplyCommandLine(const startup::CommandLine& line);
    void TakeDateOrder();
    void OpenStartupLayout();
    void GlideToInitialPosition();
    CQuorinDoc* FindOpenDocument(CInitFrame* frame, int children, const QString& path, const QString& key);

    std::vector<std::unique_ptr<CMultiDocTemplate>> m_Templates;
};

// Dispatches the queued events when `dispatch` is set, then waits
// `milliseconds` on the program's clock when that is above 0.
void PumpMessages(int milliseconds, bool dispatch);

// Centres `window` over its parent's client area, never left of or above the
// screen's origin.
void CenterInParent(QWidget* window);
