// The subgroup the user chose in a window of a characteristic, and the
// selection he chose, while another window reads the subgroups again: the
// highlight, the information window, the entry form and the status pane
// keep that subgroup by its date and time, or let it go when it is gone; a
// failed selection stays failed; a table changed or dropped under the
// windows closes them.
#include "entry/info/SubgroupInfoDlg.h"
#include "tests/app/subgroup_changes/SubgroupChangesFixture.h"

using namespace subgroup_changes;

namespace {

constexpr int kViewEditId = 1013;
const QString kChosen = "11/20/2026 08:45:00"; // subgroup 45 of 60, shift A
const QString kCountedSample1 = "SELECT [Date], [Time] FROM [" + kKey + "] WHERE [Sample 1] = 9.5";

class ChosenSubgroupTest : public SubgroupChangesFixture {
protected:
    CQuorinChart* Xbar() const { return dynamic_cast<CQuorinChart*>(m_Windows[0]->widget()); }

    CSubgroupInfoDlg* Info()
    {
        return dynamic_cast<CSubgroupInfoDlg*>(m_Frame.SubgroupInfoWindow(FrameServices::ToolWindowUse::IfMade));
    }

    // The values the information window shows; empty when it is closed.
    QString InfoShown()
    {
        CSubgroupInfoDlg* info = Info();
        return info && info->isVisible() ? info->m_Data : QString();
    }

    // The date and time of the subgroup the X-bar window highlights; empty
    // for none.
    QString Highlighted() const
    {
        const int h = m_App.m_pLinkedChart == Xbar() ? m_App.m_HighlightedSubgroup : 0;
        return h > 0 ? m_Doc->SgText(h - 1, 0) + " " + m_Doc->SgText(h - 1, 1) : QString();
    }

    // The subgroups read again by a right click, as RIGHTCLICKREDRAW allows.
    void RightClick(CQuorinChart* chart)
    {
        m_App.m_SpecialOptions = "RIGHTCLICKREDRAW";
        const QPoint p(10, 10);
        QMouseEvent press(QEvent::MouseButtonPress, p, chart->mapToGlobal(p), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &press);
        m_App.m_SpecialOptions.clear();
    }
};

// A path that reads the subgroups again and where the chosen subgroup is
// afterwards: its date and time when still held, empty when gone.
struct ChosenCase {
    const char* name;
    std::function<void()> run;
    QString heldAfter;
};

// Subgroup 45 (of 11/20/2026) or subgroup 5 (of 11/01/2026, on the first
// screenful paged to) is clicked in the X-bar window; each path runs from
// the second window.
TEST_P(ChosenSubgroupTest, TheHighlightAndItsInformationStayWithTheSubgroupChosen)
{
    const struct {
        int number;
        ChosenCase path;
    } cases[] = {
        {45, {"the most recent 30", [&] { ChooseMostRecent("30"); }, kChosen}},
        {5, {"the most recent 30", [&] { ChooseMostRecent("30"); }, ""}},
        {45, {"the most recent 12", [&] { ChooseMostRecent("12"); }, ""}},
        {45, {"an SQL delete of the older subgroups",
              [&] { RunSqlTool("DELETE * FROM [" + kKey + "] WHERE [Date] < #11/20/2026#"); }, kChosen}},
        {45, {"an SQL delete of the subgroup chosen",
              [&] { RunSqlTool("DELETE * FROM [" + kKey + "] WHERE [Time] = #08:45:00#"); }, ""}},
        {45, {"the query of shift A", [&] { ChooseQuery("[Shift]='A'"); }, kChosen}},
        {45, {"the query of shift B", [&] { ChooseQuery("[Shift]='B'"); }, ""}},
        {45, {"Run an Update", [&] { RunUpdate("[Shift] <> ''"); }, kChosen}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("subgroup %1, %2").arg(c.number).arg(c.path.name).toStdString());
        StoreSubgroups();
        ASSERT_TRUE(OpenWindows());
        if (c.number < kStored - kWidth) {
            Xbar()->m_FirstShown = 1;
            Xbar()->Invalidate();
            RepaintAll();
        }
        Click(Xbar(), c.number);
        ASSERT_EQ(m_App.m_HighlightedSubgroup, c.number);
        const QString chosen = Highlighted();
        const QString before = InfoShown();
        ASSERT_FALSE(before.isEmpty());
        Activate(m_Windows[1]);
        c.path.run();
        Settle();
        RepaintAll();
        EXPECT_EQ(m_Prompts.Unanswered(), 0) << m_Prompts.Texts().join("|").toStdString();
        EXPECT_EQ(m_Modals.Pending(), 0);
        EXPECT_EQ(Highlighted(), c.path.heldAfter);
        // The window names the same subgroup, with its values as now stored.
        EXPECT_EQ(InfoShown().section('\n', 0, 1), c.path.heldAfter.isEmpty() ? QString() : before.section('\n', 0, 1));
        // The X-bar window in front names the subgroup it highlights.
        Activate(m_Windows[0]);
        EXPECT_EQ(m_Frame.SubgroupPane(), c.path.heldAfter.isEmpty()
                                              ? QString()
                                              : QString("Subgroup #%1").arg(m_App.m_HighlightedSubgroup));
        if (c.number == 45) {
            EXPECT_EQ(chosen, kChosen);
        }
        m_Prompts.Clear();
        CloseAll();
    }
}

// Diameter's subgroup is clicked, then the window of another characteristic
// of the Part file is brought to the front: View / Edit opens Diameter's
// subgroup in Diameter's entry form.
TEST_P(ChosenSubgroupTest, ViewEditOpensTheSubgroupOfTheChartClicked)
{
    StoreSubgroups();
    const QString other = "SURFACE ---- TURNING";
    partfiles::AddCharacteristic(Path(), partfiles::Characteristic(other));
    partfiles::RunSql(Path(), {partfiles::SubgroupInsert(other, "11/20/2026", "08:45:00", {"5", "5", "5", "5", "5"}, "A")});
    ASSERT_TRUE(OpenWindows());
    Click(Xbar(), 45);
    ASSERT_TRUE(m_App.OpenDocumentByName(m_Dir.filePath("PN101") + "," + other));
    CmyMDIChildWnd* otherWindow = m_Frame.ActiveChild();
    ASSERT_EQ(CInitFrame::DocumentOf(otherWindow)->m_CurrentChar, other);
    Settle();

    Control<QAbstractButton>(Info(), kViewEditId)->click();
    Settle();

    CmyMDIChildWnd* front = m_Frame.ActiveChild();
    auto* form = dynamic_cast<CSgrpView*>(front->widget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(CInitFrame::DocumentOf(front), m_Doc);
    EXPECT_EQ(form->FieldEdit(0)->GetWindowText() + " " + form->FieldEdit(1)->GetWindowText(), kChosen);
    EXPECT_EQ(form->FieldEdit(2)->GetWindowText().toDouble(), 9.9);
    for (CView* view : CInitFrame::DocumentOf(otherWindow)->Views())
        EXPECT_EQ(dynamic_cast<CSgrpView*>(view), nullptr);
}

// A query naming a field the Part file lacks gives its warning and no
// subgroups; every later read of the selection gives the same and never
// the subgroups of the selection before it.
TEST_P(ChosenSubgroupTest, AFailedSelectionStaysFailedThroughEveryRead)
{
    const QString warning = "WARNING. There is no field named 'Foo' in this Part File.\n\n"
                            "Therefore, no subgroups will be used.";
    const ChosenCase reads[] = {
        {"Run an Update", [&] { RunUpdate("[Shift] <> ''", {IDOK}); }, {}},
        {"a right click on the X-bar window",
         [&] {
             m_Prompts.Answer(IDOK);
             RightClick(Xbar());
         },
         {}},
        {"an SQL command", [&] { RunSqlTool("UPDATE [" + kKey + "] SET [Sample 4] = 10.3", {IDOK}); }, {}},
    };
    for (const ChosenCase& read : reads) {
        SCOPED_TRACE(read.name);
        StoreSubgroups();
        ASSERT_TRUE(OpenWindows());
        Activate(m_Windows[0]);
        m_Prompts.Answer(IDOK);
        ChooseQuery("[Foo]='B'");
        Settle();
        RepaintAll();
        ASSERT_EQ(m_Prompts.Texts(), QStringList{warning});
        ASSERT_EQ(DrawnLines(), QStringList(m_Windows.size(), "0: 1 - 0 (User Query)"));
        m_Prompts.Clear();

        Activate(m_Windows[0]);
        read.run();
        Settle();
        RepaintAll();
        EXPECT_EQ(m_Prompts.Unanswered(), 0);
        EXPECT_EQ(m_Prompts.Texts().filter("WARNING"), QStringList{warning});
        EXPECT_EQ(m_Doc->m_NumSgs, 0);
        EXPECT_EQ(DrawnLines(), QStringList(m_Windows.size(), "0: 1 - 0 (User Query)"));
        m_Prompts.Clear();
        CloseAll();
    }
}

// A statement that drops the characteristic's table or one of its columns
// closes its windows with a box saying why; opened again, a characteristic
// whose columns are no longer its fields shows none of its rows.
TEST_P(ChosenSubgroupTest, AStatementChangingTheTableClosesItsWindows)
{
    const struct {
        const char* statement;
        QString box;
        QString reopened; // the warning on opening it again; none when it cannot be opened
    } cases[] = {
        {"DROP TABLE [%1]",
         "The Characteristic 'DIAMETER ---- TURNING' is no longer in this Part File.\n\nIts windows are closed.", {}},
        {"ALTER TABLE [%1] DROP COLUMN [Shift]",
         "The columns of the Characteristic 'DIAMETER ---- TURNING' are no longer the fields of this Part File."
         "\n\nIts windows are closed.",
         "WARNING. The columns of the Characteristic 'DIAMETER ---- TURNING' are no longer the fields of this Part "
         "File.\n\nTherefore, no subgroups will be used."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        StoreSubgroups();
        ASSERT_TRUE(OpenWindows());
        Click(Xbar(), 45);
        RunSqlTool(QString(c.statement).arg(kKey), {IDOK});
        m_Windows.clear();
        Settle();
        EXPECT_EQ(m_Prompts.Unanswered(), 0);
        EXPECT_EQ(m_Prompts.Texts().value(2), c.box);
        EXPECT_TRUE(m_Frame.MdiArea()->subWindowList().isEmpty());
        EXPECT_EQ(m_App.m_pLinkedChart, nullptr);
        EXPECT_TRUE(InfoShown().isEmpty());
        m_Prompts.Clear();
        if (!c.reopened.isEmpty()) {
            m_Prompts.Answer(IDOK);
            ASSERT_TRUE(m_App.OpenDocumentByName(m_Dir.filePath("PN101") + "," + kKey));
            m_Windows = {m_Frame.ActiveChild()};
            m_Doc = CInitFrame::DocumentOf(m_Windows[0]);
            RepaintAll();
            EXPECT_EQ(m_Prompts.Texts(), QStringList{c.reopened});
            EXPECT_EQ(m_Doc->m_NumSgs, 0);
        }
        m_Prompts.Clear();
        CloseAll();
    }
}

// Another station drops the table: the next read fails and says why, and
// the windows show no subgroups.
TEST_P(ChosenSubgroupTest, ATableDroppedElsewhereLeavesNoSubgroupsShown)
{
    StoreSubgroups();
    ASSERT_TRUE(OpenWindows());
    Click(Xbar(), 45);
    partfiles::RunSql(Path(), {"DROP TABLE [" + kKey + "]"});
    m_Prompts.Answer({IDOK, IDOK});
    RightClick(Xbar());
    Settle();
    RepaintAll();
    EXPECT_EQ(m_Prompts.Unanswered(), 0);
    EXPECT_TRUE(m_Prompts.Texts().value(0).startsWith("An error occurred trying to Select data"));
    EXPECT_TRUE(m_Prompts.Texts().value(0).contains(kKey));
    EXPECT_EQ(DrawnLines(), QStringList(m_Windows.size(), "0: 1 - 0 (Most recent 60 SGs)"));
    EXPECT_TRUE(Highlighted().isEmpty());
    EXPECT_TRUE(InfoShown().isEmpty());
}

// Cancel in Chart Options leaves the window on the subgroups it showed.
TEST_P(ChosenSubgroupTest, ChartOptionsCancelledLeavesTheWindowAsItWas)
{
    StoreSubgroups();
    ASSERT_TRUE(OpenWindows());
    Xbar()->m_FirstShown = 1;
    RepaintAll();
    const QStringList before = DrawnLines();
    ASSERT_EQ(before.value(0), "60: 1 - 25 (Most recent 60 SGs)");
    Activate(m_Windows[0]);
    m_Modals.Then([](QDialog& d) { return PressAndResult(d, kIdCancel); });
    m_Frame.Commands().Trigger(kChartOptions);
    Settle();
    RepaintAll();
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_EQ(DrawnLines(), before);
}

INSTANTIATE_TEST_SUITE_P(Windows, ChosenSubgroupTest,
                         ::testing::Values(WindowPair{"XbarAndRainbow", kNewRainbow},
                                           WindowPair{"XbarAndHistogramPage", kNewHistogram}),
                         [](const ::testing::TestParamInfo<WindowPair>& info) { return info.param.name; });

// The X-bar window beside the entry form, which edits the subgroup chosen.
class EditedSubgroupTest : public ChosenSubgroupTest {
protected:
    // Subgroup 45 chosen in the X-bar window, opened in the form by View /
    // Edit, Sample 1 changed to 9.5 and not saved yet.
    void EditChosen()
    {
        Click(Xbar(), 45);
        Control<QAbstractButton>(Info(), kViewEditId)->click();
        Settle();
        ASSERT_EQ(m_Frame.ActiveChild(), FormWindow());
        Form()->Toggle()->click();
        ASSERT_TRUE(Form()->IsToggleChecked());
        Form()->FieldEdit(2)->SetWindowText("9.5");
    }

    QString FormShows() const
    {
        return Form()->FieldEdit(0)->GetWindowText() + " " + Form()->FieldEdit(1)->GetWindowText();
    }

    QStringList SavedRows() const
    {
        QStringList rows;
        for (const QStringList& row : partfiles::Rows(Path(), kCountedSample1))
            rows << row.join(' ');
        return rows;
    }
};

// Each path reads the subgroups again from the X-bar window while the form
// edits subgroup 45: while it is still held the edit goes on and Save
// writes that row and shows it; once it is gone the form says so, goes back
// to browsing, and nothing is written.
TEST_P(EditedSubgroupTest, AnEditKeepsItsSubgroupOrIsToldItIsGone)
{
    const QString removed = "The subgroup being edited was removed; your changes were not saved.";
    const ChosenCase cases[] = {
        {"an SQL delete of the older subgroups",
         [&] { RunSqlTool("DELETE * FROM [" + kKey + "] WHERE [Date] < #11/20/2026#"); }, kChosen},
        // Of the other shift: an update of the subgroup edited refuses its save.
        {"Run an Update", [&] { RunUpdate("[Shift] = 'B'"); }, kChosen},
        {"the most recent 12",
         [&] {
             m_Prompts.Answer(IDOK);
             ChooseMostRecent("12");
         },
         ""},
        {"an SQL delete of the subgroup edited",
         [&] { RunSqlTool("DELETE * FROM [" + kKey + "] WHERE [Time] = #08:45:00#", {IDOK}); }, ""},
    };
    for (const ChosenCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoreSubgroups();
        ASSERT_TRUE(OpenWindows());
        EditChosen();
        Activate(m_Windows[0]);
        c.run();
        Settle();
        RepaintAll();
        EXPECT_EQ(m_Prompts.Unanswered(), 0) << m_Prompts.Texts().join("|").toStdString();
        EXPECT_EQ(m_Prompts.Texts().contains(removed), c.heldAfter.isEmpty());
        EXPECT_EQ(Form()->IsToggleChecked(), !c.heldAfter.isEmpty());
        Activate(FormWindow());
        Control<QAbstractButton>(Form()->viewport(), 1006)->click();
        Settle();
        if (c.heldAfter.isEmpty()) {
            EXPECT_TRUE(SavedRows().isEmpty());
        } else {
            EXPECT_EQ(SavedRows(), QStringList{"11/20/2026 08:45:00"});
            EXPECT_FALSE(Form()->IsToggleChecked());
            EXPECT_EQ(FormShows(), kChosen);
            EXPECT_EQ(Form()->FieldEdit(2)->GetWindowText().toDouble(), 9.5);
            EXPECT_EQ(m_Frame.SubgroupPane(), QString("Subgroup #%1").arg(Form()->m_CurrentSubgroup + 1));
            EXPECT_EQ(m_Doc->SgText(Form()->m_CurrentSubgroup, 0) + " " + m_Doc->SgText(Form()->m_CurrentSubgroup, 1),
                      kChosen);
        }
        m_Prompts.Clear();
        CloseAll();
    }
}

// A new subgroup being entered in the form in front while a read of the
// subgroups finds 24 left in the table: the pane counts from them; back in
// browse mode it names the subgroup shown.
TEST_P(EditedSubgroupTest, TheSubgroupPaneFollowsAReloadOfTheFormInFront)
{
    StoreSubgroups();
    ASSERT_TRUE(OpenWindows());
    Activate(FormWindow());
    Control<QAbstractButton>(Form()->viewport(), 1010)->click();
    ASSERT_EQ(m_Frame.SubgroupPane(), "New Subgroup: 61");
    partfiles::RunSql(Path(), {"DELETE * FROM [" + kKey + "] WHERE [Date] < #11/20/2026#"});
    m_Doc->Read_DataTable("GetAll", -kStored, 1);
    EXPECT_EQ(m_Frame.ActiveChild(), FormWindow());
    EXPECT_EQ(m_Frame.SubgroupPane(), "New Subgroup: 25");
    Control<QAbstractButton>(Form()->viewport(), 1009)->click();
    EXPECT_EQ(m_Frame.SubgroupPane(), QString("Subgroup #%1").arg(Form()->m_CurrentSubgroup + 1));
    EXPECT_LE(Form()->m_CurrentSubgroup, 23);
}

INSTANTIATE_TEST_SUITE_P(Windows, EditedSubgroupTest,
                         ::testing::Values(WindowPair{"XbarAndEntryForm", kNewEntry}),
                         [](const ::testing::TestParamInfo<WindowPair>& info) { return info.param.name; });

} // namespace
