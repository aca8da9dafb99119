#pragma once
// The values of the five Global Preferences pages, without their windows:
// the application's preference values, the special-option keywords the pages
// know, the user's free text of special options and this station's Kenoview
// and e-mail settings. The editor fills them from the application, the pages
// show and check them, and the editor writes them back.
#include <QString>

// "General".
struct GlobPrfGeneral {
    QString m_ReportTitle;
    int m_FullScreen = 0;
    int m_BackgroundShading = 0; // 0 Normal, 1 Medium, 2 Light
    int m_StdDevMethod = 0;      // 0 R/d2, 1 RMS
    QString m_ScreenFont;
    QString m_PrinterFont;
    int m_RememberQueries = 0;
    QString m_DataFolder;
    QString m_StartLayout;
    QString m_DrawingDriver;
    QString m_OocLogFile;
    int m_OocLog = 0;
    int m_AccessVersion = 0; // 0 Access 97, 1 Access 2000
};

// "Subgroup Entry". Choices of the combo boxes are indexes of their lists;
// -1 is no item.
struct GlobPrfEntry {
    int m_TimeFormat = 1;     // 0 am/pm, 1 24 hour
    int m_TimeStamp = 0;      // 0 when started, 1 when completed, 2 off
    int m_EnterAsTab = 0;
    int m_PlusDitto = 0;
    int m_NoAutoSave = 0;
    int m_CopyTrace = 0;
    int m_DeleteMany = 0;
    int m_DateSource = 0;     // 0 today, 1 the most recent subgroup's
    int m_TimeStampLock = 0;  // 0 none, 1 new subgroups, 2 always
    int m_TracePlaces = 2;    // 0 to 4
    QString m_DefaultSgSize;
    int m_DataEntryFont = 0;  // Normal, Small, Large, XLarge
    int m_NewSgColor = 0;     // Blue, Black, Green, Red
    int m_EditSgColor = 0;    // Red, Black, Blue, Green
};

// "Graphs and Layouts".
struct GlobPrfGraphs {
    QString m_ShiftSubgroups;
    QString m_TrendSubgroups;
    QString m_PaperTall;
    QString m_PaperWide;
    QString m_PaperLeft;
    QString m_LinesPerPage;
    QString m_ParetoSize;
    QString m_ParetoDirSize;
    QString m_RainbowGreen;
    QString m_BlankSheetSize;
    QString m_MostRecent;
    QString m_NotesFlagField;
    int m_PrintStats = 0;
    int m_OutOfSpecRed = 0;
    int m_NoMovingRange = 0;
    int m_ExtendedLineMean = 0;
    int m_ModifiedLineMean = 0;
    int m_PickAndChoose = 0;
    int m_CustomBlank = 0;
    int m_VariableChart = 0;  // 0 X-Bar R, 1 Median, 2 X-Bar S
    int m_TrendCheck = 0;     // 0 X only, 1 R only, 2 both
    int m_NonConformities = 0; // 0 decimal, 1 percent, 2 PPM
    int m_TitleBar = 0;       // File, Part No., Char ---- Dept, Char, Dept
    int m_GraphFont = 1;      // Small, Normal, Large, X-Large, the empty item
};

// "Input and Conversion".
struct GlobPrfInput {
    QString m_ConvertComm;
    QString m_CommOverride;
    QString m_CommDelay = QStringLiteral("0");
    int m_HotWindow = 0;
    int m_ConvertDebug = 0;
    int m_LaserMikeDebug = 0;
    int m_LaserMike192 = 0;
    int m_MitutoyoDp3 = 0;
    int m_FowlerCont1 = 0;
    int m_FowlerCont2 = 0;
    int m_FowlerCont3 = 0;
    int m_HotCom1 = 0;
    int m_HotCom2 = 0;
    int m_ShowGageRec = 0;
    QString m_ExtraOptions;
};

// "Kenoview Settings".
struct GlobPrfStation {
    int m_StationMode = 2; // 0 ENABLED, 1 MANAGER, 2 DISABLED
    QString m_NodeId;
    QString m_LogLocation;
    QString m_RefreshSeconds;
    QString m_DriveTable;
    QString m_SmtpServer;
    QString m_MailFrom;
    QString m_MailTo;
    QString m_MailCc;
};

struct GlobalPrefPages {
    GlobPrfGeneral general;
    GlobPrfEntry entry;
    GlobPrfGraphs graphs;
    GlobPrfInput input;
    GlobPrfStation station;
};
