#include "shell/Initfrm.h"

#include "charts/view/Quorinch.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "platform/os/Clock.h"
#include "platform/text/LineText.h"
#include "platform/ui/EditCommandView.h"
#include "platform/ui/ModalRunner.h"
#include "reports/cpk/DirCpkReportDlg.h"
#include "reports/summary/DirectorySummaryDlg.h"
#include "setup/prefs/GlobalPrefEditor.h"
#include "setup/partinfo/PartInfoSheet.h"
#include "reports/dosconvert/DosConvertCommand.h"
#include "setup/update/SubgroupUpdate.h"
#include "shell/ChildFrame.h"
#include "shell/MenuTables.h"
#include "shell/QuorinApp.h"
#include "shell/ShellCommands.h"
#include "shell/SplashWnd.h"
#include "shell/ToolbarIcons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

// View-as and new-window items that follow the chart kind.
const QList<int> kChartMenuItems = {32772, 32819, 32771, 32775, 32776, 32777, 32778,
                                    32773, 32774, 32797, 32900, 32901, 32902, 32903};
const QList<int> kViewChecks = {32772, 32819, 32771, 32783, 32775, 32776, 32777, 32778};

// The key-lock panes show their word only while the lock is on. Key events
// carry the keyboard's modifier state: Lock is the X11 and xkb caps-lock
// bit, Mod2 the usual num-lock bit; scroll lock has no bit of its own.
struct LockPane {
    int id;
    const char* text;
    unsigned mask;
};
const LockPane kLockPanes[] = {{59137, "CAP", 0x02}, {59138, "NUM", 0x10}, {59139, "SCRL", 0}};

class KeyLockWatch : public QObject {
public:
    explicit KeyLockWatch(QStatusBar* bar) : QObject(bar), m_pBar(bar) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const quint32 state = static_cast<QKeyEvent*>(event)->nativeModifiers();
        for (const LockPane& lock : kLockPanes)
            if (auto* pane = m_pBar->findChild<QLabel*>(QStringLiteral("id%1").arg(lock.id)))
                pane->setText(state & lock.mask ? lock.text : "");
        return false;
    }

private:
    QStatusBar* m_pBar;
};

// Esc that closes a menu of the menu bar leaves the menu bar as well: it
// would keep the keys with no title drawn highlighted, and Space or a
// letter would then open a menu the user does not see coming.
class MenuEscape : public QObject {
public:
    explicit MenuEscape(QMenuBar* bar) : QObject(bar), m_pBar(bar) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            QTimer::singleShot(0, m_pBar, [bar = m_pBar] {
                // Losing the focus ends the menu bar's keyboard mode, and
                // the focus goes back to where it was before the menu.
                if (bar->hasFocus())
                    bar->clearFocus();
            });
        return false;
    }

private:
    QMenuBar* m_pBar;
};

constexpr int kFirstTimerMs = 8000;

CInitFrame::ToolWindowMakers& ToolWindows()
{
    static CInitFrame::ToolWindowMakers makers;
    return makers;
}

} // namespace

void CInitFrame::RegisterToolWindowMakers(ToolWindowMakers makers)
{
    ToolWindows() = std::move(makers);
}

CInitFrame::CInitFrame(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(kFrameTitle);
}

void CInitFrame::OnUpdateFrameTitle()
{
    QString title = kFrameTitle;
    CmyMDIChildWnd* child = ActiveChild();
    if (child && child->isMaximized())
        title += " - [" + child->windowTitle() + "]";
    else if (const CQuorinDoc* doc = DocumentOf(child))
        title += " - " + doc->GetTitle();
    setWindowTitle(title);
}

// The child windows go first, while the frame is whole: their views and
// documents still reach it as they close, and no signal of the window area
// reaches the frame once its own part is gone.
CInitFrame::~CInitFrame()
{
    if (m_Timer)
        m_Timer->stop();
    if (m_MdiArea) {
        m_MdiArea->disconnect(this);
        qDeleteAll(m_MdiArea->subWindowList());
    }
    if (platform::Frame() == this)
        platform::InstallFrameServices(nullptr);
}

int CInitFrame::OnCreate()
{
    m_LayoutCharacteristic.clear();
    m_MdiArea = new QMdiArea(this);
    setCentralWidget(m_MdiArea);
    CreateCommands();
    RegisterWindowCommands();
    RegisterCopyAndTextSizeCommands();
    RegisterPrintCommands();
    RegisterLayoutCommands();
    RegisterPartFileCommands();
    RegisterQueryCommands();
    RegisterHelpCommands();
    RegisterPictureCommands();

    m_wndToolBar = CreateToolBar("Toolbar");
    LoadButtonSet(m_wndToolBar, shell::MainButtonSet());
    CreateStatusBar();
    m_wndSubgroupBar = CreateToolBar("Subgroups");
    m_wndWindowBar = CreateToolBar("Windows");
    DockControlBarLeftOf(m_wndSubgroupBar, m_wndToolBar);
    DockControlBarLeftOf(m_wndWindowBar, m_wndSubgroupBar);
    m_wndSubgroupBar->hide();
    m_wndWindowBar->hide();
    m_bToolbarsReady = true;
    platform::InstallFrameServices(this);

    ShowMenu(3);
    m_ChartKind = "?";
    m_Timer = new QTimer(this);
    m_Timer->setInterval(kFirstTimerMs);
    connect(m_Timer, &QTimer::timeout, this, &CInitFrame::StationTimer);
    m_Timer->start();
    CSplashWnd::ShowSplashScreen(this);
    return 0;
}

// The pad is hidden until an entry window of an attribute characteristic
// attaches it.
QWidget* CInitFrame::AttributePad(ToolWindowUse use)
{
    if (!m_pAttributePad && use == ToolWindowUse::Make && ToolWindows().attributePad)
        m_pAttributePad = ToolWindows().attributePad(*this);
    return m_pAttributePad;
}

QWidget* CInitFrame::SubgroupInfoWindow(ToolWindowUse use)
{
    if (!m_pSubgroupInfo && use == ToolWindowUse::Make)
        CreateSubgroupInfoWindow();
    return m_pSubgroupInfo;
}

void CInitFrame::CreateSubgroupInfoWindow()
{
    if (!ToolWindows().subgroupInfo)
        return;
    platform::InfoWindowLayout made;
    m_pSubgroupInfo = ToolWindows().subgroupInfo(*this, &made);
    m_InfoWindowRect = made.window;
    m_InfoGroupRect = made.group;
    m_InfoTitlesRect = made.titles;
    m_InfoDataRect = made.data;
    m_InfoCloseRect = made.close;
    m_InfoViewEditRect = made.viewEdit;
}

platform::InfoWindowLayout CInitFrame::SubgroupInfoLayout() const
{
    return {m_InfoWindowRect, m_InfoGroupRect, m_InfoTitlesRect, m_InfoDataRect, m_InfoCloseRect, m_InfoViewEditRect};
}

bool CInitFrame::OpenDocumentFile(const QString& documentName)
{
    return ::OpenDocumentFile(documentName);
}

bool CInitFrame::CheckFunctionAllowed(int function)
{
    bool allowed = false;
    ::CheckFunctionAllowed(function, &allowed);
    return allowed;
}

// The folder chooser owned by the frame: folders only, opened on the
// current directory, the folder under the cursor shown as a status line
// below the list. It leaves the current directory alone.
QString CInitFrame::BrowseForFolder(const QString& prompt)
{
    QFileDialog chooser(this, prompt, QDir::currentPath());
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    chooser.setFileMode(QFileDialog::Directory);
    auto* status = new QLabel(QDir::toNativeSeparators(QDir::currentPath()), &chooser);
    status->setObjectName("folderStatus");
    if (auto* grid = qobject_cast<QGridLayout*>(chooser.layout()))
        grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
    const auto show = [status](const QString& path) { status->setText(QDir::toNativeSeparators(path)); };
    connect(&chooser, &QFileDialog::currentChanged, status, show);
    connect(&chooser, &QFileDialog::directoryEntered, status, show);
    if (platform::RunModal(chooser) != QDialog::Accepted)
        return {};
    return chooser.selectedFiles().value(0);
}

void CInitFrame::CreateCommands()
{
    QSet<int> added;
    auto addEntries = [&](const QList<shell::MenuDef>& menu) {
        for (const auto& def : menu)
            for (const auto& entry : def.entries)
                if (entry.id > 0 && !added.contains(entry.id)) {
                    m_Commands.Add(entry.id, entry.text)->setStatusTip(shell::StatusPromptOf(entry.id));
                    added.insert(entry.id);
                }
    };
    addEntries(shell::MainMenu129());
    addEntries(shell::MainMenu3());
    // Items that only SetChartToolbar inserts, and toolbar-only commands.
    for (int id : {32775, 32776, 32777, 32778, 32900, 32901, 32902, 32903, 57669})
        m_Commands.Add(id, QString());
    for (int id : kViewChecks)
        m_Commands.Action(id)->setCheckable(true);
    for (const QList<int>* set : {&shell::VariableButtonSet(), &shell::AttributeButtonSet(),
                                  &shell::WindowButtonSet(), &shell::SubgroupButtonSet()})
        for (int id : *set)
            if (id) {
                QAction* action = m_Commands.Add(id, QString());
                action->setIcon(shell::ToolbarIcon(id));
                action->setIconVisibleInMenu(false);
                action->setToolTip(shell::ToolTipOf(id));
            }
    for (const auto& key : shell::Accelerators()) {
        QAction* action = m_Commands.Add(key.id, QString());
        QList<QKeySequence> keys = action->shortcuts();
        keys << QKeySequence(key.keys);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    // Ctrl+F6 and Ctrl+Shift+F6 step through the child windows.
    for (const bool next : {true, false}) {
        auto* step = new QAction(this);
        step->setShortcut(QKeySequence(next ? QStringLiteral("Ctrl+F6") : QStringLiteral("Ctrl+Shift+F6")));
        step->setShortcutContext(Qt::WindowShortcut);
        connect(step, &QAction::triggered, m_MdiArea,
                next ? &QMdiArea::activateNextSubWindow : &QMdiArea::activatePreviousSubWindow);
        addAction(step);
    }
    m_Commands.SetHandler(59392, [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); });
    m_Commands.SetHandler(59393, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    m_Commands.SetCheckHook(59392, [this] { return m_wndToolBar && m_wndToolBar->isVisible(); });
    m_Commands.SetCheckHook(59393, [this] { return statusBar()->isVisible(); });
    m_Commands.SetHandler(57650, [this] { m_MdiArea->cascadeSubWindows(); });
    m_Commands.SetHandler(57651, [this] { OnMdiTile(false); });
    m_Commands.SetHandler(57652, [this] { OnMdiTile(true); });
    m_Commands.SetHandler(57649, [this] { OnMdiIconArrange(); });
    m_Commands.SetHandler(57602, [this] { OnCloseActiveDocument(); });
    m_Commands.SetHandler(57665, [this] { close(); });
    m_Commands.SetHandler(202, [this] { OnChangeLevel(); });
    m_Commands.SetHandler(32813, [this] { OnRunUpdate(); });
    m_Commands.SetHandler(32875, [this] { OnDirectorySummary(); });
    m_Commands.SetHandler(32833, [this] { OnDirCpkReport(); });
    m_Commands.SetHandler(32829, [this] { OnGlobalPreferences(); });
    m_Commands.SetHandler(32814, [this] { OnViewPartInfo(); });
    m_Commands.SetEnableHook(32814, [this] {
        const CmyMDIChildWnd* child = ActiveChild();
        const ChildViewKind kind = child ? child->ViewKind() : ChildViewKind::None;
        return kind == ChildViewKind::Chart || kind == ChildViewKind::Entry;
    });
    m_Commands.SetHandler(32794, [this] { OnNewPartFile(); });
    m_Commands.SetHandler(32796, [this] { OnNewCharacteristic(); });
    m_Commands.SetHandler(32868, [this] { OnViewAllStations(); });
    m_Commands.SetHandler(32832, [] { ConvertDosFiles(); });
    m_Commands.SetHandler(57664, [] {
        if (CQuorinApp* app = QuorinApp())
            app->OnAppAbout();
    });
    // Go to Subgroup, Save and Delete, Cut and Paste belong to the entry view
    // in front.
    for (int id : {32800, 32801, 32802, 32803, 32808, 32809, 32810, 57635, 57637}) {
        m_Commands.SetHandler(id, [this, id] {
            if (auto* view = ActiveEditCommandView())
                view->OnEditCommand(id);
        });
        m_Commands.SetEnableHook(id, [this, id] {
            bool enabled = false;
            const auto* view = ActiveEditCommandView();
            return view && view->OnUpdateEditCommand(id, &enabled) && enabled;
        });
    }
}

CEditCommandView* CInitFrame::ActiveEditCommandView() const
{
    CmyMDIChildWnd* child = ActiveChild();
    return child ? dynamic_cast<CEditCommandView*>(child->widget()) : nullptr;
}

QToolBar* CInitFrame::CreateToolBar(const QString& name)
{
    auto* bar = new QToolBar(name, this);
    bar->setObjectName(name);
    bar->setIconSize(QSize(16, 15));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    bar->setFloatable(true);
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

void CInitFrame::CreateStatusBar()
{
    m_MessagePane = new QLabel(this);
    m_MessagePane->setObjectName("id0");
    // What a gage or the sample service sends is shown as it is, never as markup.
    m_MessagePane->setTextFormat(Qt::PlainText);
    // A long text is cut at the pane's edge rather than widening the window.
    m_MessagePane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(m_MessagePane, 1);
    m_SubgroupPane = new QLabel(this);
    m_SubgroupPane->setObjectName("id59141");
    m_SubgroupPane->setMinimumWidth(m_SubgroupPane->fontMetrics().horizontalAdvance("New Subgroup: #            "));
    statusBar()->addPermanentWidget(m_SubgroupPane);
    for (const LockPane& lock : kLockPanes) {
        auto* pane = new QLabel(this);
        pane->setObjectName(QStringLiteral("id%1").arg(lock.id));
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(lock.text) + 4);
        statusBar()->addPermanentWidget(pane);
    }
    qApp->installEventFilter(new KeyLockWatch(statusBar()));
}

// A bar that already holds the set keeps its buttons: reloading it would
// lay out and paint the same buttons again.
void CInitFrame::LoadButtonSet(QToolBar* bar, const QList<int>& ids)
{
    if (ToolbarIds(bar) == ids)
        return;
    bar->clear();
    for (int id : ids) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        bar->addAction(m_Commands.Action(id));
    }
}

QList<int> CInitFrame::ToolbarIds(const QToolBar* bar) const
{
    QList<int> ids;
    for (QAction* action : bar->actions())
        ids << (action->isSeparator() ? 0 : action->data().toInt());
    return ids;
}

void CInitFrame::ShowMenu(int menuId)
{
    if (m_ShownMenu == menuId)
        return;
    m_ShownMenu = menuId;
    QMenuBar* bar = menuBar();
    bar->clear();
    if (!m_pMenuEscape)
        m_pMenuEscape = new MenuEscape(bar);
    for (const auto& def : menuId == 3 ? shell::MainMenu3() : shell::MainMenu129()) {
        QList<QMenu*> stack{bar->addMenu(def.title)};
        stack.front()->installEventFilter(m_pMenuEscape);
        for (const auto& entry : def.entries) {
            if (entry.id == -1)
                stack << stack.back()->addMenu(entry.text);
            else if (entry.id == -2)
                stack.removeLast();
            else if (entry.id == 0)
                stack.back()->addSeparator();
            else
                stack.back()->addAction(m_Commands.Action(entry.id));
        }
    }
    m_Commands.UpdateStates();
}

QMenu* CInitFrame::TopMenu(const QString& title) const
{
    for (QAction* action : menuBar()->actions())
        if (action->menu() && action->text().remove('&') == title)
            return action->menu();
    return nullptr;
}

QMenu* CInitFrame::MenuHolding(int id) const
{
    QList<QMenu*> pending;
    for (QAction* action : menuBar()->actions())
        if (action->menu())
            pending << action->menu();
    while (!pending.isEmpty()) {
        QMenu* menu = pending.takeFirst();
        for (QAction* action : menu->actions()) {
            if (action->menu())
                pending << action->menu();
            else if (!action->isSeparator() && action->data().toInt() == id)
                return menu;
        }
    }
    return nullptr;
}

int CInitFrame::CountChildWindows()
{
    m_nNonDududChildren = m_nEntryChildren = m_nChartChildren = m_nDududChildren = 0;
    const auto children = m_MdiArea->subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow* sub : children) {
        auto* child = qobject_cast<CmyMDIChildWnd*>(sub);
        ChildViewKind kind = child ? child->ViewKind() : ChildViewKind::None;
        if (kind == ChildViewKind::None)
            continue;
        if (kind == ChildViewKind::Overview) {
            ++m_nDududChildren;
            m_pLastDududChild = child;
            continue;
        }
        ++m_nNonDududChildren;
        if (kind == ChildViewKind::Entry)
            ++m_nEntryChildren;
        else
            ++m_nChartChildren;
    }
    return int(children.size());
}

void CInitFrame::RestoreToolbarAfterClose(bool overview)
{
    QTimer::singleShot(0, this, [this, overview] {
        const int children = CountChildWindows();
        if ((overview ? children : m_nNonDududChildren) < 1)
            ReDrawTheButtons(false);
    });
}

bool CInitFrame::ReDrawTheButtons(bool bKeepChartBar)
{
    if (!m_bToolbarsReady)
        return true;
    CountChildWindows();
    if (m_nNonDududChildren == 0 && !bKeepChartBar) {
        if (m_pSubgroupInfo)
            m_pSubgroupInfo->hide();
        LoadButtonSet(m_wndToolBar, shell::MainButtonSet());
        m_wndWindowBar->hide();
        m_wndSubgroupBar->hide();
    } else {
        // The set of the chart kind in front stays: SetChartToolbar reloads
        // only when the kind changes, so loading the variable set over an
        // attribute chart's set would leave it wrong.
        LoadButtonSet(m_wndToolBar, m_ChartKind == "A" ? shell::AttributeButtonSet() : shell::VariableButtonSet());
        LoadButtonSet(m_wndWindowBar, shell::WindowButtonSet());
        LoadButtonSet(m_wndSubgroupBar, shell::SubgroupButtonSet());
        m_wndWindowBar->show();
        m_wndSubgroupBar->show();
        RedockToolbars();
    }
    m_wndToolBar->show();
    RedockToolbars();
    return true;
}

void CInitFrame::RemoveMenuItems(const QList<int>& ids)
{
    for (int id : ids)
        while (QMenu* menu = MenuHolding(id))
            menu->removeAction(m_Commands.Action(id));
}

void CInitFrame::InsertMenuItems(int beforeId, const QList<QPair<int, QString>>& items)
{
    QMenu* menu = MenuHolding(beforeId);
    if (!menu)
        return;
    QAction* before = m_Commands.Action(beforeId);
    for (const auto& [id, text] : items) {
        QAction* action = m_Commands.Action(id);
        action->setText(text);
        menu->insertAction(before, action);
    }
}

void CInitFrame::SetChartToolbar(int nChartKind, const QString& word)
{
    if (!MenuHolding(32868))
        return;
    RemoveMenuItems(kChartMenuItems);
    if (nChartKind == 0) {
        if (m_ChartKind != "V")
            LoadButtonSet(m_wndToolBar, shell::VariableButtonSet());
        InsertMenuItems(32783, {{32772, "View as a &Xbar R Chart"},
                                {32819, "View as a &Rainbow Chart"},
                                {32771, "View as a &Histogram Chart"}});
        InsertMenuItems(32798, {{32773, "New &X-bar R Window"},
                                {32774, "New &Rainbow Window"},
                                {32797, "New &Histogram Window"}});
        m_ChartKind = "V";
    } else if (nChartKind == 1) {
        if (m_ChartKind != "A")
            LoadButtonSet(m_wndToolBar, shell::AttributeButtonSet());
        InsertMenuItems(32783, {{32775, "View as a &P Chart"},
                                {32776, "View as a &U Chart"},
                                {32777, "View as a &N Chart"},
                                {32778, "View as a &C Chart"}});
        InsertMenuItems(32798, {{32900, "New &P Chart Window"},
                                {32901, "New &U Chart Window"},
                                {32902, "New &N Chart Window"},
                                {32903, "New &C Chart Window"}});
        m_ChartKind = "A";
    } else if (nChartKind == 99) {
        LoadButtonSet(m_wndToolBar, shell::MainButtonSet());
        m_ChartKind = "S";
    }
    UpdateToolbarChecks(word);
    RedockToolbars();
}

void CInitFrame::UpdateToolbarChecks(const QString& word)
{
    for (int id : kViewChecks)
        m_Commands.Action(id)->setChecked(false);
    static const QHash<QChar, int> byLetter = {{'E', 32783}, {'X', 32772}, {'R', 32819}, {'H', 32771},
                                               {'P', 32775}, {'U', 32776}, {'N', 32777}, {'C', 32778}};
    if (!word.isEmpty() && byLetter.contains(word.front()))
        m_Commands.Action(byLetter.value(word.front()))->setChecked(true);
}

void CInitFrame::DockControlBarLeftOf(QToolBar* bar, QToolBar* leftOf)
{
    // Toolbars added to an area line up from the left in the order added, so
    // re-adding `bar` after `leftOf` puts it just to its right.
    Qt::ToolBarArea area = toolBarArea(leftOf);
    bool hidden = bar->isHidden();
    removeToolBar(bar);
    addToolBar(area, bar);
    bar->setVisible(!hidden);
}

QList<QToolBar*> CInitFrame::ToolbarsLinedUp(Qt::ToolBarArea area) const
{
    QList<QToolBar*> bars;
    for (int i = 0; const QLayoutItem* item = layout()->itemAt(i); ++i)
        if (auto* bar = qobject_cast<QToolBar*>(item->widget()); bar && !bar->isFloating() && toolBarArea(bar) == area)
            bars << bar;
    return bars;
}

// The subgroup and window bars go last in the main toolbar's area, on its
// last line, in that order. Bars that stand so already are left alone:
// taking them out and back would lay out and paint them again.
void CInitFrame::RedockToolbars()
{
    const QList<QToolBar*> bars = {m_wndToolBar, m_wndSubgroupBar, m_wndWindowBar};
    for (QToolBar* bar : bars)
        if (bar->isFloating() || toolBarArea(bar) != toolBarArea(m_wndToolBar))
            return;
    const QList<QToolBar*> last = bars.mid(1);
    const QList<QToolBar*> linedUp = ToolbarsLinedUp(toolBarArea(m_wndToolBar));
    if (linedUp.mid(linedUp.size() - last.size()) == last && !toolBarBreak(m_wndSubgroupBar)
        && !toolBarBreak(m_wndWindowBar))
        return;
    for (QToolBar* bar : last) {
        bool visible = !bar->isHidden();
        removeToolBar(bar);
        addToolBar(toolBarArea(m_wndToolBar), bar);
        bar->setVisible(visible);
    }
}

QString CInitFrame::SubgroupPaneText(bool newSubgroup, int totalSgs, int currentSubgroup)
{
    return newSubgroup ? QStringLiteral("New Subgroup: %1").arg(totalSgs + 1)
                       : QStringLiteral("Subgroup #%1").arg(currentSubgroup + 1);
}

void CInitFrame::SetSubgroupPane(const QString& text) { m_SubgroupPane->setText(text); }

QString CInitFrame::SubgroupPane() const { return m_SubgroupPane->text(); }

// The subgroup of the window in front: an entry view's, or the subgroup a
// chart highlights (none when it highlights none).
void CInitFrame::OnUpdateSubgroupPane()
{
    CmyMDIChildWnd* child = ActiveChild();
    const CQuorinDoc* doc = DocumentOf(child);
    if (!doc)
        return;
    if (const auto* view = dynamic_cast<const CSgrpViewBase*>(child->widget())) {
        m_SubgroupPane->setEnabled(true);
        SetSubgroupPane(SubgroupPaneText(view->m_bNewSubgroup, doc->m_TotalSgs, view->m_CurrentSubgroup));
        return;
    }
    const auto* chart = dynamic_cast<const CQuorinChart*>(child->widget());
    if (!chart)
        return;
    const ChartLink& link = SharedState();
    const int highlighted = link.m_pLinkedChart == chart ? link.m_HighlightedSubgroup : 0;
    SetSubgroupPane(highlighted > 0 ? SubgroupPaneText(false, doc->m_TotalSgs, highlighted - 1) : QString());
}

void CInitFrame::OnRunUpdate()
{
    RunSubgroupUpdate(DocumentOf(ActiveChild()));
}

void CInitFrame::OnDirectorySummary()
{
    CDirectorySummaryDlg dialog(this);
    dialog.DoModal();
}

void CInitFrame::OnDirCpkReport()
{
    CDirCpkReportDlg dialog(this);
    dialog.DoModal();
}

void CInitFrame::OnGlobalPreferences()
{
    RunGlobalPreferences(SharedState(), *this);
}

void CInitFrame::OnViewPartInfo()
{
    if (CQuorinDoc* doc = DocumentOf(ActiveChild()))
        ShowPartInformation(*doc);
}

// Pane 0 stays one line whatever it is given (a gage's commands going out
// hold carriage returns): control characters show as blanks. A new text is
// painted at once: a set-up download blocks the event loop while it shows
// the characters going out.
void CInitFrame::SetMessageText(const QString& text)
{
    const QString line = platform::text::ReplaceControlCharacters(text, u' ');
    if (line == m_MessagePane->text())
        return;
    m_MessagePane->setText(line);
    m_MessagePane->repaint();
}

QString CInitFrame::MessageText() const { return m_MessagePane->text(); }

// The exit is asked for at once, so that start-up and long loops see it and
// stop; during a pause the windows close only once the code that paused has
// finished with them.
void CInitFrame::closeEvent(QCloseEvent* event)
{
    CQuorinApp* app = QuorinApp();
    if (app && !app->m_Exiting && !app->SaveAllModified()) {
        event->ignore();
        return;
    }
    if (platform::InPause()) {
        event->ignore();
        if (!m_CloseWaiting)
            platform::AfterPauses([frame = QPointer<CInitFrame>(this)] {
                if (frame) {
                    frame->m_CloseWaiting = false;
                    frame->close();
                }
            });
        m_CloseWaiting = true;
        return;
    }
    m_MdiArea->closeAllSubWindows();
    event->accept();
}
