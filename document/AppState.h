#pragma once
// The state that every subsystem shares: global preferences, folders, user
// level and passwords, station and e-mail settings, the chart link, the
// window a layout is rebuilding. The application object is one and fills it
// at start-up; the layers below the shell read it through SharedState().
#include <QFont>
#include <QString>
#include <QStringList>

class CQuorinChart;

// The preferences row of GLOBAL$$.QDZ.
struct GlobalPreferences {
    QString m_ReportTitle;
    int m_FullScreen = 0;
    QString m_ShiftSubgroups;
    QString m_TrendSubgroups;
    QString m_SpecialOptions;
    int m_BackgroundColor = 0;
    QString m_ScreenFont;
    QString m_PrinterFont;
    int m_StdDevType = 0;
    int m_AutoTileSize = 0;
    int m_AutoTileType = 0;
    bool m_AutoTileOn = false;
};

struct AppFolders {
    QString m_ProgramFolder;
    QString m_WorkingFolder;
    QString m_DataFolder;
    bool m_KeepPartFilePath = false;
};

// Levels and passwords: the user's level ("1" to "3") and, per protected
// function, the list of levels that may run it.
struct UserLevels {
    QString m_FunctionNames[100];
    QString m_FunctionLevels[100];
    int m_FunctionCount = 0;
    QString m_SupervisorPassword;
    QString m_AdministratorPassword;
    QString m_UserLevel;
    // Wrong password tries in a row, at the level dialog and the gate.
    int m_WrongPasswords = 0;
};

// Overview and e-mail settings of SCOPETAB.TXT, and this station's log-on.
struct OverviewSettings {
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
};

// The link between the data-entry view and its chart.
struct ChartLink {
    int m_HighlightedSubgroup = 0;
    int m_HighlightScrollPending = 0;
    CQuorinChart* m_pLinkedChart = nullptr;
    bool m_MedianMode = false;
};

// The next window rebuilt from a layout.
struct NextWindow {
    QString m_NewViewWord;
    int m_NextChildRect[4] = {};
    QString m_NextChartType;
    QString m_NextChildIconic;
    QString m_OpeningLayout;
    QString m_NextChildPlacement[11];
    QString m_LayoutToOpen;
};

// Part creation: the default traceability fields and the field list.
struct PartCreation {
    QString m_NewPartFilePath;
    QString m_DefaultFields[51];
    QString m_DefaultFieldsToSave[51];
    QStringList m_FieldList;
};

// Page, fonts and the display of dates: 0 month/day/year, 1 day/month/year,
// 2 year/month/day, and the matching format.
struct DisplaySettings {
    int m_PaperTall = 0;
    int m_PaperWide = 0;
    int m_PrintUnit = 0;
    QFont m_hFixedFont;
    int m_TextSize = 0;
    int m_DateStyle = 0;
    QString m_DateFormat;
};

// Flags of running work shared across the program, and gage input.
struct RunFlags {
    bool m_OpenedFromOverview = false;
    bool m_DirReportRunning = false;
    bool m_DirReportCancel = false;
    bool m_ShowFieldWarnings = false;
    bool m_CommSuspended = false;
    int m_FileDataLine = 0;
    // Times any field of an entry form lost the focus (shown for tracing).
    int m_KillFocusCount = 0;
};

struct AppState : GlobalPreferences, AppFolders, UserLevels, OverviewSettings, ChartLink, NextWindow,
                  PartCreation, DisplaySettings, RunFlags {};

// The state installed last (the application object's), or a default state
// of its own when none is.
AppState& SharedState();
// Installs `state` (the application object, or a test's); nullptr goes back
// to the default state.
void InstallSharedState(AppState* state);

// The display form of a subgroup time: trimmed, and with SGTIME=AMPM in the
// special options on the 12-hour clock. `style` is not read.
void FormatSubgroupTime(const AppState& app, int style, const QString& time, QString* result);

// The master new Part files are copied from: MR$$2000.QDZ with
// "ACCESSVER=2000" in the special options, else MR$$97.QDZ, in the working
// folder (found whatever its letter case).
QString MasterPartFile(const AppState& app);
