/*
 * Drives a main frame in process and checks what a user would see: menu items, toolbar buttons,
 * check marks, status bar panes, child window counts and the dialogs that commands open. Most
 * tests share a fixture that builds the frame and shows menu 129, then call the frame's methods
 * and compare the command ids held in the actions' data. Dialog tests queue a handler first,
 * because triggering the command runs the dialog to its end before returning. The subgroup text
 * and frame installation tests use no fixture: one calls a static function, the other needs to see
 * the state before a frame exists.
 */
#include "document/AppState.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/MenuTables.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedModals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Command ids of a menu in order, submenus flattened, separators left out.
QList<int> Ids(const QMenu* menu)
{
    QList<int> ids;
    for (QAction* action : menu->actions()) {
        // The submenu test comes first, so an item that opens a submenu gives its children's ids
        // at its own place and no id of its own. An item without numeric data would show up as 0.
        if (action->menu())
            ids += Ids(action->menu());
        else if (!action->isSeparator())
            ids << action->data().toInt();
    }
    return ids;
}

// Every item of a menu bar's menus, their submenus' items included.
QList<QAction*> Items(const QMenuBar* bar)
{
    QList<QAction*> items;
    // Menus still to be read, first in first out, so the walk goes level by level and needs no
    // recursion.
    QList<QMenu*> pending;
    for (QAction* top : bar->actions())
        if (top->menu())
            pending << top->menu();
    // The inner loop runs over the list that actions() returned, so appending to pending meanwhile
    // does not disturb it.
    while (!pending.isEmpty())
        for (QAction* action : pending.takeFirst()->actions()) {
            // An item that opens a submenu is both queued and listed. Separators are listed too,
            // so callers must cope with items that have no text.
            if (action->menu())
                pending << action->menu();
            items << action;
        }
    return items;
}

// Gives the raw text, with the & mnemonic and any key after a tab. The action is dereferenced
// unchecked, so the id must be one the frame has an action for.
QString ItemText(CInitFrame& frame, int id) { return frame.Commands().Action(id)->text(); }

class MainFrameTest : public ::testing::Test {
protected:
    // A failed assertion here is fatal, and the test body is then not run on a half-built frame.
    void SetUp() override
    {
        ASSERT_EQ(frame.OnCreate(), 0);
        frame.ShowMenu(129);
    }

    // Without a view the word is ignored. The MDI area takes ownership of the child, so the
    // returned pointer is only borrowed and must not be deleted by the test.
    CmyMDIChildWnd* AddChild(const QString& word, bool withView = true)
    {
        auto* child = new CmyMDIChildWnd;
        if (withView)
            child->SetView(new QLabel(word), word);
        frame.MdiArea()->addSubWindow(child);
        child->show();
        return child;
    }

    CInitFrame frame;
};

TEST_F(MainFrameTest, VariableKindTwiceInsertsTheChartItemsOnce)
{
    frame.SetChartToolbar(0, "XBAR");
    // The same kind again must change nothing; a second insertion would show as repeated ids in
    // the full list below.
    frame.SetChartToolbar(0, "XBAR");
    EXPECT_EQ(Ids(frame.TopMenu("View")),
              (QList<int>{59392, 59393, 32873, 32869, 32870, 32871, 32872, 32772, 32819, 32771, 32783,
                          32814, 32835, 32868, 32806, 32812}));
    EXPECT_EQ(Ids(frame.TopMenu("Window")).mid(0, 4), (QList<int>{32773, 32774, 32797, 32798}));
    EXPECT_EQ(ItemText(frame, 32771), "View as a &Histogram Chart");
    EXPECT_EQ(frame.ToolbarIds(frame.m_wndToolBar), shell::VariableButtonSet());
    EXPECT_EQ(frame.m_ChartKind, "V");
    EXPECT_TRUE(frame.Commands().Action(32772)->isChecked());
}

TEST_F(MainFrameTest, AttributeKindReplacesTheVariableItems)
{
    frame.SetChartToolbar(0, "XBAR");
    // Changing the kind must first take out the items the kind before it put in, or both sets
    // would stand side by side.
    frame.SetChartToolbar(1, "P");
    QList<int> view = Ids(frame.TopMenu("View"));
    EXPECT_FALSE(view.contains(32772));
    // Seven fixed ids, 59392 to 32872, come first in the View menu, so index 7 is where the chart
    // items begin. The fifth id, 32783, also follows the variable items and marks the end of the
    // inserted run.
    EXPECT_EQ(view.mid(7, 5), (QList<int>{32775, 32776, 32777, 32778, 32783}));
    EXPECT_EQ(Ids(frame.TopMenu("Window")).mid(0, 5), (QList<int>{32900, 32901, 32902, 32903, 32798}));
    EXPECT_EQ(ItemText(frame, 32902), "New &N Chart Window");
    EXPECT_EQ(frame.ToolbarIds(frame.m_wndToolBar), shell::AttributeButtonSet());
    EXPECT_TRUE(frame.Commands().Action(32775)->isChecked());
    EXPECT_FALSE(frame.Commands().Action(32772)->isChecked());
}

TEST_F(MainFrameTest, OverviewKindLeavesOnlyTheEntryItems)
{
    frame.SetChartToolbar(0, "XBAR");
    // Kind 99 comes after a variable chart so that there are items to remove, not just none to
    // insert.
    frame.SetChartToolbar(99, "DUDUD");
    QList<int> view = Ids(frame.TopMenu("View"));
    for (int id : {32772, 32819, 32771, 32775, 32776, 32777, 32778})
        EXPECT_FALSE(view.contains(id)) << id;
    EXPECT_TRUE(view.contains(32783));
    EXPECT_EQ(Ids(frame.TopMenu("Window")).mid(0, 1), QList<int>{32798});
    EXPECT_FALSE(Ids(frame.TopMenu("Window")).contains(32773));
    EXPECT_EQ(frame.ToolbarIds(frame.m_wndToolBar), shell::MainButtonSet());
    EXPECT_EQ(frame.m_ChartKind, "S");
}

TEST_F(MainFrameTest, ChecksFollowTheFirstLetterOfTheViewWord)
{
    frame.SetChartToolbar(1, "P");
    // An expected id of 0 equals none of the ids tested, so those words must leave everything
    // unchecked. The lower-case "xbar" is such a case: the match is case-sensitive.
    const QList<QPair<QString, int>> cases = {
        {"XBAR", 32772}, {"EDIT", 32783}, {"RAIN", 32819}, {"HIST", 32771},
        {"U", 32776},    {"C", 32778},    {"DUDUD", 0},    {"xbar", 0}, {"", 0},
    };
    // The cases share one frame, so each also proves that the check before it was cleared: after
    // XBAR sets 32772, EDIT must set 32783 and unset 32772.
    for (const auto& [word, checked] : cases) {
        frame.UpdateToolbarChecks(word);
        for (int id : {32772, 32819, 32771, 32783, 32775, 32776, 32777, 32778})
            EXPECT_EQ(frame.Commands().Action(id)->isChecked(), id == checked) << word.toStdString() << " " << id;
    }
}

TEST_F(MainFrameTest, ChildrenAreCountedByKind)
{
    AddChild("DUDUD");
    EXPECT_EQ(frame.CountChildWindows(), 1);
    EXPECT_EQ(frame.m_nNonDududChildren, 0);
    EXPECT_EQ(frame.m_nDududChildren, 1);

    AddChild("XBAR");
    AddChild("ENTER");
    AddChild("RAIN", false);  // a frame without a view counts in no kind
    // Four windows are one DUDUD, one chart, one entry and one without a view. The last is in the
    // total but not among the two non-DUDUD children, XBAR and ENTER.
    EXPECT_EQ(frame.CountChildWindows(), 4);
    EXPECT_EQ(frame.m_nNonDududChildren, 2);
    EXPECT_EQ(frame.m_nChartChildren, 1);
    EXPECT_EQ(frame.m_nEntryChildren, 1);
    EXPECT_EQ(frame.m_nDududChildren, 1);
}

TEST_F(MainFrameTest, ButtonsFollowTheChildrenLeft)
{
    // A child widget reports itself visible only when its window is shown too, so the visibility
    // checks below depend on this.
    frame.show();
    AddChild("XBAR");
    ASSERT_TRUE(frame.ReDrawTheButtons(false));
    EXPECT_EQ(frame.ToolbarIds(frame.m_wndToolBar), shell::VariableButtonSet());
    EXPECT_EQ(frame.ToolbarIds(frame.m_wndWindowBar), shell::WindowButtonSet());
    EXPECT_EQ(frame.ToolbarIds(frame.m_wndSubgroupBar), shell::SubgroupButtonSet());
    EXPECT_TRUE(frame.m_wndWindowBar->isVisible());

    // The Qt::Tool flag makes this a window of its own, while the parent still deletes it with the
    // frame.
    auto* info = new QWidget(&frame, Qt::Tool);
    frame.m_pSubgroupInfo = info;
    info->show();
    // With the chart still open, another redraw must leave the info window alone; it goes only
    // once the chart has gone.
    ASSERT_TRUE(frame.ReDrawTheButtons(false));
    EXPECT_TRUE(info->isVisible());

    frame.MdiArea()->closeAllSubWindows();
    AddChild("DUDUD");
    ASSERT_TRUE(frame.ReDrawTheButtons(false));
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(frame.ToolbarIds(frame.m_wndToolBar), shell::MainButtonSet());
    EXPECT_FALSE(frame.m_wndWindowBar->isVisible());
    EXPECT_FALSE(frame.m_wndSubgroupBar->isVisible());
    EXPECT_TRUE(frame.m_wndToolBar->isVisible());
}

TEST_F(MainFrameTest, MenusAndTooltipsCarryTheirTexts)
{
    EXPECT_EQ(ItemText(frame, 57665), "E&xit Vantrel for Windows\tAlt+F4");
    EXPECT_EQ(frame.Commands().Action(32800)->toolTip(), "Go to the First subgroup");
    // Swaps the whole menu bar, so a title found only in the other bar now gives a null menu.
    frame.ShowMenu(3);
    EXPECT_EQ(frame.TopMenu("Edit"), nullptr);
    EXPECT_EQ(Ids(frame.TopMenu("Layouts")), (QList<int>{32836, 32842, 32840, 32843}));
    // The frame's own commands need no window.
    EXPECT_TRUE(frame.Commands().Action(32833)->isEnabled());
    EXPECT_TRUE(frame.Commands().Action(57665)->isEnabled());
}

// The key a menu line shows after its text is never the key of another
// command, in either menu bar.
TEST_F(MainFrameTest, NoMenuLineShowsAnotherCommandsKey)
{
    for (int menu : {3, 129}) {
        frame.ShowMenu(menu);
        for (QAction* action : Items(frame.menuBar())) {
            // Takes what follows the first tab and drops the blanks: "E&xit Vantrel for
            // Windows\tAlt+F4" gives Alt+F4. A line without a tab gives an empty sequence and is
            // skipped.
            const QKeySequence shown(action->text().section('\t', 1).remove(' '));
            if (shown.isEmpty())
                continue;
            // A key shown in a menu but absent from the accelerator table passes unnoticed; only a
            // key belonging to a different command fails.
            for (const shell::Accelerator& key : shell::Accelerators())
                if (QKeySequence(key.keys) == shown) {
                    EXPECT_EQ(key.id, action->data().toInt()) << menu << " " << action->text().toStdString();
                }
        }
    }
    EXPECT_EQ(ItemText(frame, 57609), "Print Pre&view");
}

// A menu item under the pointer puts its command's prompt in the status bar,
// as the menu bar's own menus report it there.
TEST_F(MainFrameTest, QueryAndUpdateItemsPromptInTheStatusBar)
{
    frame.show();
    // The item with an empty prompt comes last, so a message left over from an earlier item would
    // be caught.
    const struct {
        const char* menu;
        int id;
        QString prompt;
    } cases[] = {
        {"View", 32812, "Choose this option to bring up a form where you can enter a Query to select which subgroups "
                        "you wish to view."},
        {"Edit", 32813, "Choose this option to bring up a form where you can enter a Query to select subgroups and "
                        "UPDATE their values"},
        {"View", 32814, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QMenu* menu = frame.TopMenu(c.menu);
        ASSERT_NE(menu, nullptr);
        // Opens the menu from the bar as a user would, so that the prompt takes the same route
        // through the menu bar's own menus.
        frame.menuBar()->setActiveAction(menu->menuAction());
        ASSERT_TRUE(menu->isVisible());
        menu->setActiveAction(frame.Commands().Action(c.id));
        EXPECT_EQ(frame.statusBar()->currentMessage(), c.prompt);
        menu->close();
    }
}

TEST(SubgroupPane, ShowsTheNewOrCurrentSubgroup)
{
    // A new subgroup is numbered one past the count, 25 + 1 = 26, and the current index plays no
    // part. Otherwise the zero-based index is shown plus one, so 0 reads as #1.
    EXPECT_EQ(CInitFrame::SubgroupPaneText(true, 25, 3), "New Subgroup: 26");
    EXPECT_EQ(CInitFrame::SubgroupPaneText(false, 25, 0), "Subgroup #1");
}

// The key-lock panes show their word only while that lock is on, as the
// keyboard's state in the key events says.
TEST_F(MainFrameTest, KeyLockPanesShowOnlyTheLocksThatAreOn)
{
    // Each pane is a label whose object name is "id" and its number, such as id59137. The lookup
    // result is used unchecked, so the panes must exist by then.
    auto pane = [this](int id) { return frame.findChild<QLabel*>(QStringLiteral("id%1").arg(id))->text(); };
    EXPECT_EQ(pane(59137), "");
    EXPECT_EQ(pane(59138), "");
    // The last argument is the native modifier state. The Qt modifiers stay empty, so the locks
    // can be read only from that value.
    QKeyEvent capsAndNum(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier, 0, 0, 0x12);
    QCoreApplication::sendEvent(&frame, &capsAndNum);
    EXPECT_EQ(pane(59137), "CAP");
    EXPECT_EQ(pane(59138), "NUM");
    EXPECT_EQ(pane(59139), "");
    // An ordinary key press without the lock bits must clear the panes too, not just an event of
    // the lock key itself.
    QKeyEvent none(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 0, 0, 0x01);
    QCoreApplication::sendEvent(&frame, &none);
    EXPECT_EQ(pane(59137), "");
    EXPECT_EQ(pane(59138), "");
}

TEST_F(MainFrameTest, PartInfoIsOfferedOnChartAndEntryWindowsOnly)
{
    frame.show();
    auto offered = [this] {
        // The enabled flag is stored in the action, so it must be refreshed before it is read.
        frame.Commands().UpdateStates();
        return frame.Commands().Action(32814)->isEnabled();
    };
    EXPECT_FALSE(offered());
    for (const auto& [word, expected] : {std::pair("DUDUD", false), std::pair("XBAR", true), std::pair("ENTER", true)}) {
        // Earlier children stay open, so the result has to follow the active window and not just
        // any window present.
        frame.MdiArea()->setActiveSubWindow(AddChild(word));
        EXPECT_EQ(offered(), expected) << word;
    }
}

TEST_F(MainFrameTest, TheMessagePaneStaysOneLineAndDoesNotWidenTheWindow)
{
    const int minimumWidth = frame.minimumSizeHint().width();
    const int paneHeight = frame.statusBar()->sizeHint().height();
    // The carriage return and the line feed each become one blank, so every line break turns into
    // two. The 2000 letters would stretch the window if the pane asked for the width of its text.
    frame.SetMessageText("Sending to device: ; set-up\r\nRES 3\r\n" + QString(2000, 'X'));
    EXPECT_EQ(frame.MessageText(), "Sending to device: ; set-up  RES 3  " + QString(2000, 'X'));
    EXPECT_EQ(frame.minimumSizeHint().width(), minimumWidth);
    EXPECT_EQ(frame.statusBar()->sizeHint().height(), paneHeight);
}

// The views below the shell reach the frame once it is built, and no longer
// once it is gone.
TEST(FrameServicesOfTheMainFrame, TheBuiltFrameIsInstalledUntilItGoes)
{
    EXPECT_EQ(platform::Frame(), nullptr);
    {
        CInitFrame frame;
        // Construction alone does not install the frame; OnCreate does.
        EXPECT_EQ(platform::Frame(), nullptr) << "not before it is built";
        ASSERT_EQ(frame.OnCreate(), 0);
        EXPECT_EQ(platform::Frame(), &frame);
    }
    EXPECT_EQ(platform::Frame(), nullptr);
}

TEST_F(MainFrameTest, ChildWindowsKeepTheirKindsForTheLayersBelow)
{
    CmyMDIChildWnd* entry = AddChild("EDIT");
    CmyMDIChildWnd* chart = AddChild("XBAR");
    frame.MdiArea()->setActiveSubWindow(chart);
    platform::FrameServices& services = frame;
    EXPECT_EQ(services.ActiveChildWindow(), chart);
    // The active window leads although it was added last, so this is not the order of creation.
    EXPECT_EQ(services.ChildWindowsFromActive(), (QList<QMdiSubWindow*>{chart, entry}));
    EXPECT_EQ(services.ViewKindOf(entry), platform::ChildViewKind::Entry);
    EXPECT_EQ(services.ViewKindOf(chart), platform::ChildViewKind::Chart);
    // Without a view the word never reaches the child, so its kind is None.
    EXPECT_EQ(services.ViewKindOf(AddChild("DUDUD", false)), platform::ChildViewKind::None);
}

// File > Directory Summary runs the report's dialog over the frame; its
// Cancel closes it while no run is under way.
TEST_F(MainFrameTest, DirectorySummaryRunsItsDialog)
{
    testing_support::ScriptedModals modals;
    // The handler must be queued before the trigger, since Trigger returns only after the dialog
    // has closed.
    modals.Then([&](QDialog& d) {
        EXPECT_EQ(d.parentWidget(), &frame);
        return testing_support::PressAndResult(d, 2);
    });
    EXPECT_TRUE(frame.Commands().Trigger(32875));
    EXPECT_EQ(modals.Titles(), QStringList{"Directory Summary Report"});
}

// File > Directory Cpk Report runs its dialog over the frame; the report
// state is set while it is open.
TEST_F(MainFrameTest, DirectoryCpkReportRunsItsDialog)
{
    testing_support::ScriptedModals modals;
    modals.Then([&](QDialog& d) {
        EXPECT_EQ(d.parentWidget(), &frame);
        // Checked inside the handler because the state holds only while the dialog is open; after
        // Trigger returns it must be off again.
        EXPECT_TRUE(SharedState().m_DirReportRunning);
        return testing_support::PressAndResult(d, 2);
    });
    EXPECT_TRUE(frame.Commands().Trigger(32833));
    EXPECT_EQ(modals.Titles(), QStringList{"Directory Cpk Report"});
    EXPECT_FALSE(SharedState().m_DirReportRunning);
}

// The folder chooser shows folders only, under the prompt as its title,
// opens on the current folder with the folder under the cursor as status
// text, and gives the folder chosen, or nothing when cancelled; the current
// folder stays.
TEST_F(MainFrameTest, BrowseForFolderGivesTheChosenFolderOrNothing)
{
    QTemporaryDir parent;
    ASSERT_TRUE(QDir(parent.path()).mkdir("DATA"));
    const QString data = QDir(parent.path()).filePath("DATA");
    // The current folder belongs to the whole process, so it is kept here and put back at the end,
    // before the temporary folder is removed.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(parent.path());
    const QString prompt = "Please choose the directory which contains the\nVantrel Data Files you wish to convert.";
    testing_support::ScriptedModals modals;
    modals.Then([&](QDialog& d) {
        auto& chooser = static_cast<QFileDialog&>(d);
        EXPECT_EQ(chooser.windowTitle(), prompt);
        EXPECT_EQ(chooser.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(chooser.testOption(QFileDialog::ShowDirsOnly));
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir(chooser.directory()).canonicalPath(), QDir(parent.path()).canonicalPath());
        auto* status = chooser.findChild<QLabel*>("folderStatus");
        // A fatal assertion cannot be used in a lambda that returns a value, hence the plain check
        // followed by an if.
        EXPECT_NE(status, nullptr);
        if (status) {
            EXPECT_TRUE(status->isVisibleTo(&chooser));
            EXPECT_EQ(QDir(status->text()).canonicalPath(), QDir(parent.path()).canonicalPath());
            // Stands in for moving the cursor onto the folder, which must update the status text
            // in native separators.
            Q_EMIT chooser.currentChanged(data);
            EXPECT_EQ(status->text(), QDir::toNativeSeparators(data));
        }
        chooser.selectFile(data);
        // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
        // possible, and being virtual it still runs the file dialog's own version.
        static_cast<QDialog&>(chooser).accept();
        return chooser.result();
    });
    // The handlers are used in order: the first answers the first call with the folder, this one
    // cancels the second.
    modals.Then([](QDialog& d) {
        d.reject();
        return d.result();
    });
    EXPECT_EQ(frame.BrowseForFolder(prompt), data);
    EXPECT_EQ(frame.BrowseForFolder(prompt), QString());
    EXPECT_EQ(modals.Pending(), 0);
    EXPECT_EQ(QDir::currentPath(), parent.path()) << "the chooser leaves the current folder alone";
    QDir::setCurrent(previous);
}

} // namespace
