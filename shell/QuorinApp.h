#pragma once
// The program's one application object: it is the state that every
// subsystem shares (document/AppState.h, installed as SharedState()), the
// main window the layers below reach (platform/ui/AppWindow.h), the host of
// the documents (document/DocumentHost.h), and it owns the gage manager.
//
// main() builds it right after the QApplication and destroys it before the
// QApplication goes, so the station log-off at destruction still has the GUI.
// The shell reaches it through QuorinApp(), as the framework's
// current-application pointer.
#include "document/AppState.h"
#include "document/DocumentHost.h"
#include "document/GageGuestList.h"
#include "entry/gage/CommManagerDlg.h"
#include "entry/gage/GageDelivery.h"
#include "platform/ui/AppWindow.h"
#include "shell/DocTemplate.h"
#include "shell/RecentFileList.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CQuorinApp;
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

class CQuorinApp : public AppState, public platform::AppWindow, public DocumentHost {
public:
    CQuorinApp();
    virtual ~CQuorinApp();
    CQuorinApp(const CQuorinApp&) = delete;
    CQuorinApp& operator=(const CQuorinApp&) = delete;

    // Start-up: false when the program is to end (after its message).
    bool InitInstance();
    // Exit: true when the program may end.
    bool SaveAllModified();
    // Set once the exit is certain. A start-up still under way stops at its
    // next step: the close may come in the event pumping of start-up, before
    // the event loop runs.
    bool m_Exiting = false;
    // The end a signal asks for: as a confirmed exit, without the question.
    void EndAtSignal();
    // The station file emptied, the alarm mail finished, input stopped:
    // the exit is certain.
    void ExitIsCertain();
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

    // Pane 0 of the main frame's status bar (nothing without a main frame).
    void SetStatusText(const QString& text) override;
    // The main window.
    QWidget* BoxOwner() const override;
    // A database statement shown in the "Database Error" dialog so the user
    // can copy it.
    void ShowStatementForCopy(const QString& sql) override;
    // The gage manager as documents sign up with it.
    GageGuestList& CommGuests() override;
    // The station file's line of a chart document: appended when it opens
    // (unless the overview opened it), emptied when it closes, given the new
    // key when its characteristic is renamed.
    void StationChartOpened(const CQuorinDoc& doc) override;
    void StationChartClosed(const CQuorinDoc& doc) override;
    void StationChartRenamed(const CQuorinDoc& doc, const QString& oldKey) override;
    QString FramePartFilePath() const override;
    void ForgetFrameChartKind() override;

    // Framework state relied on: the main window, the command line, the show
    // state of the main window, the help-file path (the program folder comes
    // from it).
    QMainWindow* m_pMainWnd = nullptr;
    QString m_lpCmdLine;
    int m_nCmdShow = 0;
    QString m_pszHelpFilePath;

    // Window opening.
    bool m_StartupDone = false;

    // Diagnostics and engine.
    int m_DebugFlags[9] = {};
    QString m_DaoVersion;

    // Windows and tiling.
    int m_ChildCreateCount = 0;
    int m_MdiClientWidth = 0;
    int m_MdiClientHeight = 0;

    // Document templates (owned by the document manager).
    CMultiDocTemplate* m_pChartTemplate = nullptr;
    CMultiDocTemplate* m_pChartTemplate3 = nullptr;
    CMultiDocTemplate* m_pEntryTemplate = nullptr;
    CMultiDocTemplate* m_pDududTemplate = nullptr;

    // Main-frame timer.
    int m_StationLogTick = 0;
    int m_OverviewTick = 0;

    // Operating system.
    OsVersionInfo m_OsVersion;

    // Screen metrics.
    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;
    int m_ScreenColors = 0;

    // Owned services. Each document opens its own database file, so there is
    // no workspace; there is no OLE server either.
    CCommManagerDlg m_CommManager;
    // Where the manager's readings go: the entry forms' delivery, which the
    // program makes at start-up (app/) before InitInstance; none in tests
    // that do not make it.
    std::unique_ptr<GageDelivery> m_pGageDelivery;

private:
    void LogStationOff();
    void DebugBox(const QString& text) const;
    void CreateTemplates();
    void ConnectPartFileDialog(CInitFrame* frame);
    bool ReadGlobalDatabase(CQuorinDoc& doc);
    void LogStationOn(CQuorinDoc& doc);
    void ApplyCommandLine(const startup::CommandLine& line);
    void TakeDateOrder();
    void OpenStartupLayout();
    void GlideToInitialPosition();
    CQuorinDoc* FindOpenDocument(CInitFrame* frame, int children, const QString& path, const QString& key);

    std::vector<std::unique_ptr<CMultiDocTemplate>> m_Templates;
};

