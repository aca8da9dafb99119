#pragma once
// The program's one main window: an MDI frame whose children are the chart,
// subgroup entry and overview windows. It owns the toolbars, the status bar,
// the menus with their command table, and counts the open children by kind.
#include "platform/ui/AppWindow.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/FrameServices.h"
#include "shell/DocTemplate.h"

#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>

class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;
class CmyMDIChildWnd;
class CQuorinDoc;
class CQuorinApp;
class CEditCommandView;
namespace platform { class CPrintableView; }
namespace help { class CHelpWindow; }

// The main frame's title, before the user level is added to it.
inline constexpr const char* kFrameTitle = "Vantrel for Windows";

// The main frame is what the layers below reach as platform::Frame(): it
// installs itself when built (OnCreate) and leaves when destroyed.
class CInitFrame : public QMainWindow, public platform::FrameServices {
    Q_OBJECT
public:
    explicit CInitFrame(QWidget* parent = nullptr);
    ~CInitFrame() override;

    // How the frame makes the entry form's two tool windows with itself as
    // parent: the attribute button pad, and the subgroup information window
    // with its layout as made. The program registers them at start-up (app/).
    struct ToolWindowMakers {
        std::function<QWidget*(CInitFrame& frame)> attributePad;
        std::function<QWidget*(CInitFrame& frame, platform::InfoWindowLayout* made)> subgroupInfo;
    };
    static void RegisterToolWindowMakers(ToolWindowMakers makers);

    // Builds the bars, the menus, the tool windows and the timer, and
    // installs the frame; 0 on success.
    int OnCreate();

    // Number of MDI children; also sets the four kind counts.
    int CountChildWindows() override;
    // Re-arranges the toolbars after a child opened or closed.
    bool ReDrawTheButtons(bool bKeepChartBar) override;
    void RestoreToolbarAfterClose(bool overview) override;
    void SetChartToolbar(int nChartKind, const QString& word) override;
    void UpdateToolbarChecks(const QString& word);
    void DockControlBarLeftOf(QToolBar* bar, QToolBar* leftOf);
    void RedockToolbars();
    // The toolbars docked in `area`, in the order they line up.
    QList<QToolBar*> ToolbarsLinedUp(Qt::ToolBarArea area) const;

    // Text of the subgroup pane for an entry view.
    static QString SubgroupPaneText(bool newSubgroup, int totalSgs, int currentSubgroup);
    void SetSubgroupPane(const QString& text);
    QString SubgroupPane() const;
    // While an entry view is in front the subgroup pane shows its subgroup;
    // otherwise the pane keeps its text. Run on activation, and by the entry
    // view whenever it moves to another subgroup.
    void OnUpdateSubgroupPane() override;
    void UpdateCommandStates() override { m_Commands.UpdateStates(); }

    // Pane 0 of the status bar.
    void SetMessageText(const QString& text);
    QString MessageText() const;

    // The caption: the program's name, then the active document's title, or
    // the active window's title in brackets while that window is maximized.
    void OnUpdateFrameTitle();

    // File > Change Level and Passwords (command 202; ChangeUserLevelDlg.cpp).
    void OnChangeLevel();
    // Edit > Run an Update to change Subgroups (command 32813; setup/update).
    void OnRunUpdate();
    // File > Directory Summary (command 32875; reports/summary).
    void OnDirectorySummary();
    void OnDirCpkReport();
    // The subgroup choice of the active window (QueryCommands.cpp): View >
    // Query Wizard (32812) on the active document; Edit > Run an SQL Command
    // (32880) on the active window's Part file, or on one chosen when no
    // Part window is active; the windows of that file then load their
    // subgroups again. View > SGs and Chart Options (32806) on the active
    // document; a chart in front then shows its most recent subgroups.
    void RegisterQueryCommands();
    void OnQueryWizard();
    void OnSqlCommand();
    // File > Global Preferences (command 32829; setup/prefs).
    void OnGlobalPreferences();
    // View > View Part/Characteristic Info (command 32814; setup/partinfo),
    // for the Part file of the chart or entry window in front.
    void OnViewPartInfo();
    void OnChartOptions();

    // File > Create a New Part File (command 32794; NewPartFile.cpp).
    void OnNewPartFile();
    // The characteristic editor (CharacteristicEditor.cpp): the characteristic
    // sheet, then the characteristic written into the Part file named by
    // m_PartFilePath (`partFromFile`) or into the active window's Part file.
    // `create` false edits the active window's characteristic: its window
    // shows the result, under the new key when the key changed.
    void EditCharacteristicWizard(bool partFromFile, bool create);
    // File > Create a New Characteristic (command 32796) in the active
    // window's Part file.
    void OnNewCharacteristic();

    // The main-frame timer and View All Stations (StationTimer.cpp).
    // Timer 2's tick: the station-log watch, the overview redraw and, with
    // FILETIMER=ON, the gage text file.
    void StationTimer();
    // View > View All Stations (command 32868): opens the overview window or
    // brings it to the front.
    void OnViewAllStations();

    // Menu 3 while no document window is open, 129 while one is.
    void ShowMenu(int menuId);
    int ShownMenu() const { return m_ShownMenu; }
    QMenu* TopMenu(const QString& title) const;

    // Child frames and view switching (ChildWindows.cpp).
    // Opens the document named `name` ("<path>,<key>") with `pTemplate`: the
    // document reads its Part file and gets a window of the template's view;
    // nullptr when the document did not open (it has said why).
    CQuorinDoc* OpenDocumentWithTemplate(CMultiDocTemplate* pTemplate, const QString& name);
    // The open document's characteristic now has the key `key` in its Part
    // file: the document, its name and the titles of its windows take it.
    void RenameOpenDocument(CQuorinDoc& doc, const QString& key);
    // The characteristic `oldKey` of the Part file `partPath` was renamed to
    // `newKey`: every open document of it and the recent-file list follow.
    // Takes its texts by value: they may be members of a document it renames.
    void CharacteristicRenamed(QString partPath, QString oldKey, QString newKey);
    // A new, still hidden child frame with a new view of `doc`; nullptr when
    // the view could not be made.
    CmyMDIChildWnd* CreateChildFrame(CMultiDocTemplate* pTemplate, CQuorinDoc* doc);
    // Runs the view's initial update, then shows and activates the frame.
    void InitialUpdateFrame(CmyMDIChildWnd* child, bool visible);
    // Turns the active window into view `word` of its document
    // (bNewWindow false), or opens a further window with it (true).
    void OpenViewWindow(CMultiDocTemplate* pTemplate, CMultiDocTemplate::Kind viewClass, QString word,
                        bool bNewWindow);
    // The same with the application's template of the view kind.
    void OpenViewWindow(platform::ChildViewKind kind, const QString& word, bool newWindow) override;
    // "BEGIN" keeps the active child's rectangle in its document for the view
    // that replaces it; any other word drops it.
    void KeepChildRect(const QString& when);
    // The View-as (32772, 32819, 32771, 32775-32778, 32783) and new-window
    // (32773, 32774, 32797, 32900-32903, 32798) commands.
    void OnViewAs(int id);
    void OnNewWindowAs(int id);
    // The ids of those commands, in the order above.
    static QList<int> ViewAsCommandIds();
    static QList<int> NewWindowCommandIds();
    // Destroys a child frame without asking its view; the next child down
    // the z-order becomes active.
    void DestroyChild(CmyMDIChildWnd* child);
    // Asks the views of `children` whether they may close (a form offers
    // its unsaved subgroup for saving); false when one is to stay open.
    bool MayCloseChildren(const QList<CmyMDIChildWnd*>& children);
    CmyMDIChildWnd* ActiveChild() const;
    // The children from the active one down the z-order.
    QList<CmyMDIChildWnd*> ChildrenFromActive() const;
    // The same as the layers below see them.
    QMdiSubWindow* ActiveChildWindow() const override;
    QList<QMdiSubWindow*> ChildWindowsFromActive() const override;
    platform::ChildViewKind ViewKindOf(const QMdiSubWindow* child) const override;
    // The document shown in `child`, or nullptr.
    static CQuorinDoc* DocumentOf(const CmyMDIChildWnd* child);
    // The documents of the counted child windows, from the active one
    // through its following siblings.
    QList<const CQuorinDoc*> DocumentsFromActive();
    // The application's template of entry or chart windows.
    static CMultiDocTemplate* ViewTemplate(CMultiDocTemplate::Kind viewClass);
    // The File menu's recent-file entries in place of its "Recent File"
    // item (RecentFileMenu.cpp).
    void UpdateRecentFileMenu();
    // Opens entry `index` of the recent-file list; an entry that does not
    // open leaves the list.
    void OpenRecentFile(int index);

    // Window arrangement (WindowArrangement.cpp).
    // Registers the view-switching, arrangement and recent-file commands,
    // shows the menu of the active child's template and follows the MDI
    // client's size; called once by OnCreate.
    void RegisterWindowCommands();
    // The grid for n windows: cell size, number across, number of cells.
    bool CalcNextWindowSize(int n, QSize* cell, int* across, int* cells);
    // Tiles the children when their number grew since the last tiling.
    void TileChildWindows();
    void RecalcLayout(bool bNotify);
    void OnSetPreviewMode(bool preview);
    void OnAutoTileNow();
    void OnAutoTileOn();
    void OnAutoTileOptions();
    void OnCloseAllWindows();
    void OnCloseAllButOne();
    void OnMinimizeAll();
    // Window > Tile Horizontally (rows) or Tile Vertically (columns): the
    // windows that are not icons share the client, the active one first.
    void OnMdiTile(bool vertical);
    // Window > Arrange Icons: the icons line up along the client's bottom.
    void OnMdiIconArrange();
    // Window > Close the active window: closes the active document, every
    // window of it.
    void OnCloseActiveDocument();
    // Opens 7, 34 or 99 further windows of the active child's document.
    void OnOpenCopies(int copies);

    // Layouts (Layouts.cpp): save the screen as a layout file, open one
    // (m_LayoutToOpen, when set, names it without asking), delete one, and
    // the hot keys Alt+1 .. Alt+8 with "01" .. "08".
    void OnLayoutSave();
    void OnLayoutOpen();
    void OnLayoutDelete();
    void OnLayoutKey(const QString& nn);

    // Part-file and document commands (partfile/): File > Open, Close the
    // current Part File, Delete a Part File, Change Identification, Delete a
    // Characteristic from a Part; Redraw all Views, Edit the current Part
    // Info and Enter Histogram Notes on the active window's document.
    void RegisterPartFileCommands();
    void OnOpenPartFile();
    void OnClosePartFile();
    void OnDeletePartFile();
    void OnChangeIdentification();
    void OnDeleteCharacteristic();
    // The document of the active chart or entry window, or nullptr.
    CQuorinDoc* ActiveDocument() const;

    // File > Print, Print Preview, Print Setup (PrintCommands.cpp): the view
    // of the active window that prints, or nullptr.
    platform::CPrintableView* ActivePrintableView() const;

    // Help > Help Topics, Using Help, and the help of the window in front
    // (F1, Shift+F1, the toolbar's "?") in the program's help window
    // (HelpCommands.cpp).
    void RegisterHelpCommands();
    // The help page of the active window's kind; the contents without one.
    QString HelpPageOfActiveWindow() const;
    void ShowHelp(const QString& page);
    // The help window once a help command has made it, else nullptr.
    help::CHelpWindow* HelpWindow() const;

    // View > View Picture (32835) with its update handler, and Edit >
    // Insert New Object (57856), which explains that charts hold no objects
    // of other programs (PictureCommands.cpp).
    void RegisterPictureCommands();
    void OnViewPicture();
    bool OnUpdateViewPicture() const;
    // Puts Insert New Object in the Edit menu while a chart or the overview
    // is in front, and takes it out otherwise; run on each activation.
    void UpdateInsertObjectItem();

    // Edit > Copy and View > Text Size (CopyAndTextSize.cpp).
    // Puts a picture of the active view's client area on the clipboard.
    void CopyWindowToClipboard();
    // Sets the application's text size (0 Global Default, 1 Small, 2 Normal,
    // 3 Large, 4 Extra Large) and has every child window drawn again.
    void OnTextSize(int textSize);
    // The check mark on the text-size item of the current size only.
    void UpdateTextSizeChecks();
    // Update handler of the text-size items: the marks follow the size.
    bool OnUpdateTextSize();
    void RepaintAllChildren();

    QMdiArea* MdiArea() const override { return m_MdiArea; }

    // What the layers below ask of the frame beside its windows: opening a
    // document by name and the password gate (both the application's), the
    // entry form's tool windows, the frame itself and the folder chooser.
    bool OpenDocumentFile(const QString& documentName) override;
    bool CheckFunctionAllowed(int function) override;
    void EditCharacteristic() override;
    QWidget* AttributePad(ToolWindowUse use = ToolWindowUse::Make) override;
    QWidget* SubgroupInfoWindow(ToolWindowUse use = ToolWindowUse::Make) override;
    platform::InfoWindowLayout SubgroupInfoLayout() const override;
    QWidget* Window() override { return this; }
    QString BrowseForFolder(const QString& prompt) override;
    void ShowHelpFor(QWidget* dialog) override;
    platform::CommandTable& Commands() { return m_Commands; }
    QList<int> ToolbarIds(const QToolBar* bar) const;

    // Children and their kinds, as CountChildWindows left them.
    int m_nNonDududChildren = 0;
    int m_nEntryChildren = 0;
    int m_nChartChildren = 0;
    int m_nDududChildren = 0;
    CmyMDIChildWnd* m_pLastDududChild = nullptr;
    // The reader's box of the station log the timer last showed: a log that
    // stays unreadable is told once, not at every check.
    QString m_StationLogFailureTold;

    bool m_bTileGrew = false;
    bool m_bInPreview = false;
    bool m_bToolbarsReady = false;
    // A close confirmed during a pause waits for the pause's code to finish.
    bool m_CloseWaiting = false;
    QString m_LayoutCharacteristic;
    QString m_PartFilePath;
    QString m_LayoutPath;
    QString m_ChartKind;
    int m_LastTileCount = -1;
    int m_RenameMode = 0;

    // The two modeless tool windows of subgroup entry (the attribute button
    // pad and the subgroup information window); the registered makers make
    // them with this frame as parent. The information window is hidden when
    // the last chart or entry window closes.
    QWidget* m_pAttributePad = nullptr;
    QWidget* m_pSubgroupInfo = nullptr;
    // A modal dialog the help window stayed over may take it along when it goes.
    QPointer<help::CHelpWindow> m_pHelpWindow;
    // The information window's rectangle and those of its group box, titles,
    // values, Close and View / Edit as made, in its client coordinates; the
    // window grows from these by the lines it shows.
    QRect m_InfoWindowRect, m_InfoGroupRect, m_InfoTitlesRect, m_InfoDataRect, m_InfoCloseRect, m_InfoViewEditRect;

    QToolBar* m_wndToolBar = nullptr;
    QToolBar* m_wndWindowBar = nullptr;
    QToolBar* m_wndSubgroupBar = nullptr;

protected:
    // Closing the frame asks the application whether the program may end.
    void closeEvent(QCloseEvent* event) override;

signals:
    // Timer 2: first after 8 s, then 2 s after each tick.
    void timerTick();

private:
    void MarkNewView(CmyMDIChildWnd* created, const QString& word);
    void RegisterRecentFileCommands();
    void RegisterCopyAndTextSizeCommands();
    void RegisterPrintCommands();
    void RegisterLayoutCommands();
    QList<CmyMDIChildWnd*> WindowsOfLayout(const QString& upperPath) const;
    void SetAsideOpenWindows(const QString& upperPath);
    int ReadLayoutEntries(const QString& text, const QString& upperPath);
    bool OpenLayoutEntry(CQuorinApp& app, QStringList fields, const QString& upperPath);
    bool OpenLayoutOverview(const QStringList& fields);
    void OpenTextFile(const QString& path);
    void CreateCommands();
    // The subgroup information window, hidden, with its rectangles noted.
    void CreateSubgroupInfoWindow();
    void LoadButtonSet(QToolBar* bar, const QList<int>& ids);
    QToolBar* CreateToolBar(const QString& name);
    void CreateStatusBar();
    void RemoveMenuItems(const QList<int>& ids);
    void InsertMenuItems(int beforeId, const QList<QPair<int, QString>>& items);
    QMenu* MenuHolding(int id) const;
    // The active child's view when it takes Edit menu commands itself.
    CEditCommandView* ActiveEditCommandView() const;

    platform::CommandTable m_Commands;
    QMdiArea* m_MdiArea = nullptr;
    QLabel* m_MessagePane = nullptr;
    QLabel* m_SubgroupPane = nullptr;
    QTimer* m_Timer = nullptr;
    int m_ShownMenu = 0;
    QObject* m_pMenuEscape = nullptr;
    // The Edit menu made for Insert New Object where the menu has none.
    QPointer<QMenu> m_pInsertObjectMenu;
};

// The main frame, as the window that owns boxes (nullptr before it is built).
inline CInitFrame* TheMainFrame()
{
    return qobject_cast<CInitFrame*>(platform::BoxOwner());
}
