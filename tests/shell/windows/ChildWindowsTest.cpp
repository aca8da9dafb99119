// Child frames and view switching: icons, the View-as and new-window
// commands, conversion keeping the window's placement, the kept rectangle,
// and the menu that follows the active window.
#include "shell/MenuTables.h"
#include "tests/shell/windows/WindowsFixture.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

using Kind = CMultiDocTemplate::Kind;

// Each row fixes one rule of the lookup. The kind decides first: "XBAR" gives 215 for an Overview
// but 139 for a Chart. Matching is case sensitive, so "xbar" falls to 103, as do the empty word,
// "DUDUD" and an Entry with "Q". An Entry takes 128 for "EDIT" and for "E" alike.
TEST(ChildIcons, FollowTheViewClassThenTheFirstLetterOfTheWord)
{
    const struct {
        Kind kind;
        const char* word;
        int icon;
    } cases[] = {
        {Kind::Overview, "XBAR", 215}, {Kind::Chart, "C", 223},     {Kind::Chart, "N", 222},
        {Kind::Chart, "U", 221},       {Kind::Chart, "P", 220},     {Kind::Chart, "HIST", 140},
        {Kind::Entry, "EDIT", 128},    {Kind::Entry, "E", 128},     {Kind::Chart, "RAIN", 219},
        {Kind::Chart, "XBAR", 139},    {Kind::Chart, "S", 215},     {Kind::Chart, "", 103},
        {Kind::Chart, "xbar", 103},    {Kind::Chart, "DUDUD", 103}, {Kind::Entry, "Q", 103},
    };
    // The word is streamed into the failure text because the same expected icon, such as 103,
    // stands in several rows.
    for (const auto& c : cases)
        EXPECT_EQ(CmyMDIChildWnd::IconResourceFor(c.kind, c.word), c.icon) << c.word;
}

class ChildWindowsTest : public WindowsFixture {
protected:
    // subWindowList without an argument gives creation order, so comparing whole lists does not
    // depend on which window is active.
    QList<QMdiSubWindow*> Windows() const { return m_Frame.MdiArea()->subWindowList(); }

    // The child must not be null. A view that is no chart gives the marker text instead of a
    // failed cast, so a case table can expect it in the same column as real chart types.
    static QString ChartType(const CmyMDIChildWnd* child)
    {
        const auto* chart = dynamic_cast<const CChartViewBase*>(child->widget());
        return chart ? chart->m_ChartType : QStringLiteral("<no chart>");
    }

    // The ids come back in the order of the literal list below, not in menu order, and
    // expectations must be written that way: 32783 stands before 32778, and 32772 before 32775.
    QList<int> Checked()
    {
        QList<int> ids;
        for (int id : {32772, 32819, 32771, 32783, 32775, 32776, 32777, 32778})
            if (m_Frame.Commands().Action(id)->isChecked())
                ids << id;
        return ids;
    }

    // Settling after the command lets the new window's activation finish, which may change the
    // check marks. A test that needs the state the command itself leaves calls Commands().Trigger
    // directly. The result is taken before settling, so it tells only whether the command ran.
    bool Trigger(int id)
    {
        const bool done = m_Frame.Commands().Trigger(id);
        Settle();
        return done;
    }
};

TEST_F(ChildWindowsTest, NewWindowsTakeTheirWordAsChartTypeIconAndCheckMark)
{
    // The marks form two groups, and the loop carries them from row to row. 32772, 32819, 32771
    // and 32783 replace one another; 32775 to 32778 do the same among themselves. So "P" leaves
    // {32772, 32775}, "C" moves only the second mark to 32778, and the entry window then swaps
    // 32772 for 32783.
    const struct {
        int id;
        const char* type;
        int icon;
        QList<int> checked;
    } cases[] = {
        {32773, "XBAR", 139, {32772}},        {32774, "RAIN", 219, {32819}}, {32797, "HIST", 140, {32771}},
        {32900, "P", 220, {32772, 32775}},    {32903, "C", 223, {32772, 32778}},
        {32798, "<no chart>", 128, {32783, 32778}},  // "EDIT" leaves the P..C marks
    };
    CQuorinDoc* doc = NewEntryDoc();
    OpenChart(doc);
    Settle();
    // As the command leaves them, before the new view's activation asks for
    // its toolbar.
    for (const auto& c : cases) {
        // A value the command would not leave by itself, so that finding "?" afterwards proves the
        // command wrote it, in every round.
        m_Frame.m_ChartKind = "V";
        ASSERT_TRUE(m_Frame.Commands().Trigger(c.id)) << c.id;
        CmyMDIChildWnd* created = m_Frame.ActiveChild();
        EXPECT_EQ(ChartType(created), c.type) << c.id;
        EXPECT_EQ(created->IconResource(), c.icon) << c.id;
        EXPECT_EQ(Checked(), c.checked) << c.id;
        EXPECT_EQ(m_Frame.m_ChartKind, "?") << c.id;
        EXPECT_EQ(CInitFrame::DocumentOf(created), doc) << c.id;
        // The word is "EDIT" for the entry window, whose type column holds the marker text of
        // ChartType rather than a chart type.
        EXPECT_EQ(m_App.m_NewViewWord, c.id == 32798 ? "EDIT" : c.type) << c.id;
    }
    // The chart opened at the start and one window for each of the six cases: a new-window command
    // neither replaces nor reuses a window.
    EXPECT_EQ(Windows().size(), 7);
}

TEST_F(ChildWindowsTest, ANewPChartWindowOpensBesideAnOpenPChart)
{
    CQuorinDoc* doc = NewEntryDoc(1, "P");
    OpenChart(doc);
    ASSERT_TRUE(Trigger(32900));
    // The second run starts with a P chart already in front. It must still add a window, giving 1
    // + 2 = 3, where a View-as command would bring back an open one.
    ASSERT_TRUE(Trigger(32900));
    EXPECT_EQ(Windows().size(), 3);
    EXPECT_TRUE(m_Frame.Commands().Action(32775)->isChecked());
}

TEST_F(ChildWindowsTest, ViewAsHistogramBringsBackTheOpenHistogram)
{
    CQuorinDoc* doc = NewEntryDoc();
    OpenChart(doc);
    ASSERT_TRUE(Trigger(32797));
    CmyMDIChildWnd* histogram = m_Frame.ActiveChild();
    // Minimized and then covered by the entry window below, the histogram has to be both restored
    // and activated for the command to count as bringing it back.
    histogram->showMinimized();
    ASSERT_TRUE(Trigger(32798));
    ASSERT_NE(m_Frame.ActiveChild(), histogram);
    // The marks as the entry window left them, to compare with those straight after the command.
    const QList<int> checked = Checked();

    // Run without settling on purpose: bringing a window back changes no marks by itself. They
    // move only once the histogram's activation has been handled, which the end of the test
    // checks.
    ASSERT_TRUE(m_Frame.Commands().Trigger(32771));
    EXPECT_EQ(m_Frame.ActiveChild(), histogram);
    EXPECT_FALSE(histogram->isMinimized());
    // The first chart, the histogram and the entry window: nothing was converted or added.
    EXPECT_EQ(Windows().size(), 3);
    EXPECT_EQ(Checked(), checked);
    // The histogram, once in front, marks its own item.
    Settle();
    EXPECT_EQ(Checked(), QList<int>{32771});
}

TEST_F(ChildWindowsTest, ViewAsDataEntryBringsBackTheOpenEntryWindow)
{
    CQuorinDoc* doc = NewEntryDoc();
    OpenChart(doc);
    ASSERT_TRUE(Trigger(32798));
    CmyMDIChildWnd* entry = m_Frame.ActiveChild();
    entry->showMaximized();
    // Puts another chart in front, so that the entry window must be found among the open ones and
    // is not simply the active window already.
    ASSERT_TRUE(Trigger(32773));
    ASSERT_TRUE(Trigger(32783));
    EXPECT_EQ(m_Frame.ActiveChild(), entry);
    // The first chart, the entry window and the chart from 32773. Had the command converted the
    // window in front, the entry window would not be the active one.
    EXPECT_EQ(Windows().size(), 3);
}

TEST_F(ChildWindowsTest, ViewAsXbarOnAttributeDataReplacesTheWindowWithoutMarks)
{
    CQuorinDoc* doc = NewEntryDoc(1, "P");
    CmyMDIChildWnd* old = OpenChart(doc);
    // Set by hand before the command, so the list at the end shows that this mark stayed and that
    // 32772 was not added.
    m_Frame.Commands().Action(32775)->setChecked(true);

    ASSERT_TRUE(Trigger(32772));
    ASSERT_EQ(Windows().size(), 1);
    CmyMDIChildWnd* created = m_Frame.ActiveChild();
    // The old window has left the area by now, so its pointer is only compared, not followed.
    EXPECT_NE(created, old);
    EXPECT_EQ(CInitFrame::DocumentOf(created), doc);
    EXPECT_EQ(ChartType(created), "P");  // the start-up letter: no word to take
    EXPECT_EQ(m_App.m_NewViewWord, "");
    EXPECT_EQ(created->IconResource(), 103);
    EXPECT_EQ(Checked(), QList<int>{32775});
    EXPECT_TRUE(m_Frame.m_bToolbarsReady);
}

// Converting closes one window and opens another on the same document. The new one must take over
// the show state, the normal rectangle and the record of the old one.
TEST_F(ChildWindowsTest, ConvertingKeepsTheWindowPlacementAndRecord)
{
    const struct {
        const char* name;
        int showCmd;
    } cases[] = {{"normal", SW_SHOWNORMAL}, {"minimized", SW_SHOWMINIMIZED}, {"maximized", SW_SHOWMAXIMIZED}};
    for (const auto& c : cases) {
        CQuorinDoc* doc = NewEntryDoc();
        CmyMDIChildWnd* old = OpenChart(doc);
        // A recognisable value put in the old window's record, to be found again in the new
        // window's record after the conversion.
        old->m_Record.m_Flag = 7;
        // Set while the window is still in its normal state, since this is the rectangle the
        // placement has to report even when the window is minimized or maximized afterwards.
        old->setGeometry(40, 30, 300, 200);
        if (c.showCmd == SW_SHOWMINIMIZED)
            old->showMinimized();
        if (c.showCmd == SW_SHOWMAXIMIZED)
            old->showMaximized();
        Settle();

        ASSERT_TRUE(Trigger(32819)) << c.name;
        CmyMDIChildWnd* created = m_Frame.ActiveChild();
        ASSERT_NE(created, old) << c.name;
        ASSERT_EQ(Windows().size(), 1) << c.name;
        EXPECT_EQ(ChartType(created), "RAIN") << c.name;
        // The placement is read instead of geometry(), because the geometry of a minimized or
        // maximized window is not its normal rectangle. All three cases expect the same 300 by 200
        // at (40, 30).
        const WindowPlacement placement = created->GetWindowPlacement();
        EXPECT_EQ(placement.showCmd, c.showCmd) << c.name;
        EXPECT_EQ(placement.normalPosition, QRect(40, 30, 300, 200)) << c.name;
        EXPECT_EQ(created->m_Record.GetFlag(), 7) << c.name;
        // The document holds the rectangle only during the conversion. Left valid, it would still
        // be there when the next window opens.
        EXPECT_FALSE(doc->m_EntryRectValid) << c.name;
        // The next case expects a single window, so this one's must be gone first.
        CloseAllWindows();
        Settle();
    }
}

// Only the first comma becomes a colon and a space: "PN101,A,B ---- C" is shown as "PN101: A,B
// ---- C". A title without a comma stays as it is.
TEST_F(ChildWindowsTest, AChartWindowTextTakesAColonAfterThePartNumber)
{
    const struct {
        const char* title;
        const char* shown;
    } cases[] = {
        {"PN101,DIAMETER ---- STAMPING", "PN101: DIAMETER ---- STAMPING"},
        {"PN101", "PN101"},
        {"PN101,A,B ---- C", "PN101: A,B ---- C"},
    };
    for (const auto& c : cases) {
        CQuorinDoc* doc = NewEntryDoc();
        // The title is set before any window opens, so the new window finds it when it makes its
        // caption.
        doc->SetTitle(c.title);
        OpenChart(doc);
        ASSERT_TRUE(Trigger(32773));
        // The view and its child frame must carry the same text, so both are read.
        EXPECT_EQ(m_Frame.ActiveChild()->widget()->windowTitle(), c.shown);
        EXPECT_EQ(m_Frame.ActiveChild()->windowTitle(), c.shown);
    }
    // Only charts with a chart word take it.
    CQuorinDoc* doc = NewEntryDoc();
    doc->SetTitle("PN7,KEY");
    OpenChart(doc);
    // 32774 makes a RAIN chart, whose caption keeps the bare comma of the document title.
    ASSERT_TRUE(Trigger(32774));
    EXPECT_EQ(m_Frame.ActiveChild()->windowTitle(), "PN7,KEY");
}

TEST_F(ChildWindowsTest, AViewThatCannotBeMadeLeavesTheOldWindow)
{
    CQuorinDoc* doc = NewEntryDoc();
    CmyMDIChildWnd* old = OpenChart(doc);
    auto entryView = CMultiDocTemplate::RegisterViewMaker(Kind::Entry, [](CQuorinDoc*) { return nullptr; });
    const bool done = Trigger(32783);
    // Put back before the first assertion: a failing ASSERT leaves the test at once, and the maker
    // that returns null would then stay registered for the tests after it.
    CMultiDocTemplate::RegisterViewMaker(Kind::Entry, entryView);
    // The command still counts as carried out, although no window came of it.
    ASSERT_TRUE(done);
    EXPECT_EQ(Windows(), QList<QMdiSubWindow*>{old});
    EXPECT_EQ(CInitFrame::DocumentOf(old), doc);
    EXPECT_TRUE(m_Frame.m_bToolbarsReady);
}

// "ENTER" is a way of asking for the entry window, not a word of its own: the application keeps
// "EDIT", and the document is marked as just opened. A later opening with plain "EDIT" takes the
// mark off again.
TEST_F(ChildWindowsTest, EnterMarksTheDocumentJustOpened)
{
    CQuorinDoc* doc = NewEntryDoc();
    OpenChart(doc);
    m_Frame.OpenViewWindow(&m_EntryTemplate, Kind::Entry, "ENTER", true);
    EXPECT_TRUE(doc->m_JustOpened);
    EXPECT_EQ(m_App.m_NewViewWord, "EDIT");
    EXPECT_EQ(m_Frame.ActiveChild()->ViewKind(), ChildViewKind::Entry);
    m_Frame.OpenViewWindow(&m_EntryTemplate, Kind::Entry, "EDIT", true);
    EXPECT_FALSE(doc->m_JustOpened);
}

TEST_F(ChildWindowsTest, KeepChildRectHoldsTheNormalRectangleUntilEnd)
{
    CQuorinDoc* doc = NewEntryDoc();
    CmyMDIChildWnd* child = OpenChart(doc);
    child->setGeometry(12, 34, 200, 100);
    // Minimized so that the current geometry differs from the normal rectangle, which is the one
    // to be kept.
    child->showMinimized();
    m_Frame.KeepChildRect("BEGIN");
    EXPECT_TRUE(doc->m_EntryRectValid);
    // The stored right and bottom lie one past the rectangle, while QRect's corner points are
    // inside it. For left 12 and width 200 the stored right is 212, and the corner is 211; for top
    // 34 and height 100 the bottom is 134, and the corner 133.
    EXPECT_EQ(QRect(QPoint(doc->m_EntryRect.left, doc->m_EntryRect.top),
                    QPoint(doc->m_EntryRect.right - 1, doc->m_EntryRect.bottom - 1)),
              QRect(12, 34, 200, 100));
    m_Frame.KeepChildRect("END");
    EXPECT_FALSE(doc->m_EntryRectValid);
}

TEST_F(ChildWindowsTest, TheMenuFollowsTheActiveWindowsTemplate)
{
    // Menu 3 belongs both to the frame without windows and to the overview, and 129 to charts.
    // Activating a window is enough to switch, so the menu is read without settling until the
    // windows are closed.
    EXPECT_EQ(m_Frame.ShownMenu(), 3);
    CmyMDIChildWnd* chart = OpenChart(NewEntryDoc());
    EXPECT_EQ(m_Frame.ShownMenu(), 129);
    CmyMDIChildWnd* overview = Open(NewEntryDoc(), &m_DududTemplate);
    EXPECT_EQ(m_Frame.ShownMenu(), 3);
    m_Frame.MdiArea()->setActiveSubWindow(chart);
    EXPECT_EQ(m_Frame.ShownMenu(), 129);
    chart->close();
    overview->close();
    Settle();
    EXPECT_EQ(m_Frame.ShownMenu(), 3);
}

// The window in front decides the main toolbar and the chart items of the
// View and Window menus; with the last chart or entry window gone the frame's
// own toolbar returns.
TEST_F(ChildWindowsTest, TheToolbarFollowsTheWindowInFront)
{
    // Gives the command ids of the View menu's plain items in menu order; submenus and separators
    // are left out. The checks below skip the first two items with mid(2, ...) and look only at
    // the chart items.
    auto viewMenu = [this] {
        QList<int> ids;
        for (QAction* action : m_Frame.TopMenu("View")->actions())
            if (!action->menu() && !action->isSeparator())
                ids << action->data().toInt();
        return ids;
    };
    CmyMDIChildWnd* variable = OpenChart(NewEntryDoc(0, "X"));
    Settle();
    EXPECT_EQ(m_Frame.ToolbarIds(m_Frame.m_wndToolBar), shell::VariableButtonSet());
    EXPECT_TRUE(m_Frame.m_wndWindowBar->isVisible());
    EXPECT_TRUE(m_Frame.m_wndSubgroupBar->isVisible());
    // Variable data shows four items here and attribute data five. Both end with the data entry
    // item, 32783.
    EXPECT_EQ(viewMenu().mid(2, 4), (QList<int>{32772, 32819, 32771, 32783}));
    EXPECT_EQ(Checked(), QList<int>{32772});

    OpenChart(NewEntryDoc(1, "C"));
    Settle();
    EXPECT_EQ(m_Frame.ToolbarIds(m_Frame.m_wndToolBar), shell::AttributeButtonSet());
    EXPECT_EQ(viewMenu().mid(2, 5), (QList<int>{32775, 32776, 32777, 32778, 32783}));
    EXPECT_EQ(Checked(), QList<int>{32778});
    // The entry window of an attribute document moves the mark but keeps the attribute buttons, so
    // the button set follows the kind of data and not the kind of view.
    ASSERT_TRUE(Trigger(32798));
    EXPECT_EQ(Checked(), QList<int>{32783});
    EXPECT_EQ(m_Frame.ToolbarIds(m_Frame.m_wndToolBar), shell::AttributeButtonSet());

    m_Frame.MdiArea()->setActiveSubWindow(variable);
    Settle();
    EXPECT_EQ(m_Frame.ToolbarIds(m_Frame.m_wndToolBar), shell::VariableButtonSet());
    EXPECT_EQ(Checked(), QList<int>{32772});

    // The charts are still open behind the overview, yet the main buttons return: the window in
    // front decides, not what else is open.
    Open(NewEntryDoc(), &m_DududTemplate);
    Settle();
    EXPECT_EQ(m_Frame.ToolbarIds(m_Frame.m_wndToolBar), shell::MainButtonSet());
    EXPECT_EQ(m_Frame.m_ChartKind, "S");
    ASSERT_TRUE(Trigger(32782));  // Close ALL windows: the overview stays
    EXPECT_EQ(Windows().size(), 1);
    EXPECT_EQ(m_Frame.ToolbarIds(m_Frame.m_wndToolBar), shell::MainButtonSet());
    EXPECT_FALSE(m_Frame.m_wndWindowBar->isVisible());
    EXPECT_FALSE(m_Frame.m_wndSubgroupBar->isVisible());
    EXPECT_TRUE(m_Frame.m_wndToolBar->isVisible());
}

// A second attribute chart keeps the attribute toolbar of the first.
TEST_F(ChildWindowsTest, AnotherAttributeChartKeepsTheAttributeToolbar)
{
    OpenChart(NewEntryDoc(1, "P"));
    Settle();
    ASSERT_EQ(m_Frame.ToolbarIds(m_Frame.m_wndToolBar), shell::AttributeButtonSet());
    OpenChart(NewEntryDoc(1, "C"));
    Settle();
    EXPECT_EQ(m_Frame.ToolbarIds(m_Frame.m_wndToolBar), shell::AttributeButtonSet());
    // The mark of the P chart, 32775, must be gone: one mark is left after the second chart
    // settles.
    EXPECT_EQ(Checked(), QList<int>{32778});
}

// The main window's caption names the active document, or the maximized
// window in brackets.
// Counts the times the frame's bars are taken off the window.
class BarHides : public QObject {
public:
    // Grows by one for each Hide event of any object this filter is installed on.
    int hides = 0;

protected:
    // Returning false passes the event on, so watching the bars does not change how they behave.
    bool eventFilter(QObject*, QEvent* event) override
    {
        hides += event->type() == QEvent::Hide;
        return false;
    }
};

// A chart of the kind in front leaves the bars as they stand: the same
// buttons in the same order, the bars never taken off, only the check mark
// moves.
TEST_F(ChildWindowsTest, AChartOfTheKindInFrontKeepsTheBarsAsTheyStand)
{
    OpenChart(NewEntryDoc(0, "X"));
    Settle();
    const QList<QToolBar*> bars = {m_Frame.m_wndToolBar, m_Frame.m_wndSubgroupBar, m_Frame.m_wndWindowBar};
    // Collects the button widgets themselves, not their ids. A bar cleared and filled again with
    // the same commands would have new widgets and fail the comparison.
    auto buttons = [&] {
        QList<QWidget*> widgets;
        for (QToolBar* bar : bars)
            for (QAction* action : bar->actions())
                widgets << bar->widgetForAction(action);
        return widgets;
    };
    const QList<QWidget*> before = buttons();
    // Installed only after the first chart has settled, so what the bars do while they first come
    // up is not counted.
    BarHides passes;
    for (QToolBar* bar : bars)
        bar->installEventFilter(&passes);

    OpenChart(NewEntryDoc(0, "R"));
    Settle();
    EXPECT_EQ(buttons(), before);
    EXPECT_EQ(passes.hides, 0);
    EXPECT_EQ(m_Frame.ToolbarIds(m_Frame.m_wndToolBar), shell::VariableButtonSet());
    EXPECT_EQ(m_Frame.ToolbarsLinedUp(Qt::TopToolBarArea), bars);
    // The one visible change: the mark goes from the "X" chart's 32772 to the "R" chart's 32819.
    EXPECT_EQ(Checked(), QList<int>{32819});
}

// Bars moved out of their order come back behind the main toolbar when
// the buttons are redrawn.
TEST_F(ChildWindowsTest, MovedBarsComeBackIntoLine)
{
    OpenChart(NewEntryDoc(0, "X"));
    Settle();
    QToolBar* main = m_Frame.m_wndToolBar;
    QToolBar* subgroups = m_Frame.m_wndSubgroupBar;
    QToolBar* windows = m_Frame.m_wndWindowBar;
    const QList<QToolBar*> bars = {main, subgroups, windows};
    // removeToolBar also hides the bar, so it must be shown again after it is inserted at its new
    // place.
    const auto moveBefore = [this](QToolBar* bar, QToolBar* before) {
        m_Frame.removeToolBar(bar);
        m_Frame.insertToolBar(before, bar);
        bar->show();
    };
    const struct {
        const char* name;
        QToolBar* bar;
        QToolBar* before;
        QList<QToolBar*> moved;
    } cases[] = {
        {"window bar first", windows, main, {windows, main, subgroups}},
        {"window bar before the subgroup bar", windows, subgroups, {main, windows, subgroups}},
    };
    for (const auto& c : cases) {
        moveBefore(c.bar, c.before);
        // Proves that the move really broke the order; otherwise the check after the redraw would
        // pass without testing anything. Each case starts from the order that the redraw of the
        // one before restored.
        ASSERT_EQ(m_Frame.ToolbarsLinedUp(Qt::TopToolBarArea), c.moved) << c.name;
        m_Frame.ReDrawTheButtons(true);
        EXPECT_EQ(m_Frame.ToolbarsLinedUp(Qt::TopToolBarArea), bars) << c.name;
        // Lining the bars up may take them off the window for a moment, so each must also be
        // visible at the end.
        for (QToolBar* bar : bars)
            EXPECT_TRUE(bar->isVisible()) << c.name << " " << bar->objectName().toStdString();
    }
}

TEST_F(ChildWindowsTest, TheCaptionNamesTheActiveDocument)
{
    CQuorinDoc* first = NewEntryDoc();
    first->SetTitle("PN101,WIDTH ---- PRESS");
    CQuorinDoc* second = NewEntryDoc();
    second->SetTitle("PN102,BORE ---- LATHE");
    CmyMDIChildWnd* one = OpenChart(first);
    OpenChart(second);
    EXPECT_EQ(m_Frame.windowTitle(), "Vantrel for Windows - PN102,BORE ---- LATHE");
    // Activation alone must change the caption, so it is read without settling.
    m_Frame.MdiArea()->setActiveSubWindow(one);
    EXPECT_EQ(m_Frame.windowTitle(), "Vantrel for Windows - PN101,WIDTH ---- PRESS");
    // The brackets come with the maximized state and go with it, while the same window stays
    // active.
    one->showMaximized();
    EXPECT_EQ(m_Frame.windowTitle(), "Vantrel for Windows - [PN101,WIDTH ---- PRESS]");
    one->showNormal();
    EXPECT_EQ(m_Frame.windowTitle(), "Vantrel for Windows - PN101,WIDTH ---- PRESS");
    CloseAllWindows();
    Settle();
    EXPECT_EQ(m_Frame.windowTitle(), "Vantrel for Windows");
}

// A subgroup entry view as the subgroup pane reads it.
class EntryView : public QLabel, public CView, public CSgrpViewBase {
public:
    // QLabel stands first among the bases, so the widget part is already built when CView is
    // handed this object.
    explicit EntryView(CQuorinDoc* doc) : CView(this) { AttachDocument(doc); }
};

TEST_F(ChildWindowsTest, TheSubgroupPaneShowsTheSubgroupOfTheEntryViewInFront)
{
    CQuorinDoc* doc = NewEntryDoc();
    doc->m_TotalSgs = 25;
    auto* view = new EntryView(doc);
    // Set before the window is activated, because activation is what fills the pane for the first
    // check. With 25 subgroups stored, the new one is number 26.
    view->m_bNewSubgroup = true;
    auto* entry = new CmyMDIChildWnd;
    entry->SetView(view, "EDIT");
    m_Frame.MdiArea()->addSubWindow(entry);
    entry->show();
    m_Frame.MdiArea()->setActiveSubWindow(entry);
    EXPECT_EQ(m_Frame.SubgroupPane(), "New Subgroup: 26");

    view->m_bNewSubgroup = false;
    // The index counts from zero, so 0 is shown as "#1".
    view->m_CurrentSubgroup = 0;
    // Changing the view's fields tells nobody, so the pane has to be updated by hand.
    m_Frame.OnUpdateSubgroupPane();
    EXPECT_EQ(m_Frame.SubgroupPane(), "Subgroup #1");

    OpenChart(doc);  // a chart in front names the subgroup it highlights: none
    EXPECT_EQ(m_Frame.SubgroupPane(), "");
}

} // namespace
