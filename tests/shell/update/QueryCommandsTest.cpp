// View > SGs and Chart Options, View > Query Wizard and Edit > Run an SQL
// Command as the main frame runs them: on the active chart window's document
// and Part file, or, with no Part window, on the Part file chosen.
#include "tests/shell/copy/ChartWindowFixture.h"

#include "platform/dialogs/PartFileDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MultiLineEdit.h"
#include "reports/sqlcommand/SqlCommandDlg.h"
#include "setup/chartoptions/ChartOptionsDlg.h"
#include "setup/query/QueryWizardDlg.h"
#include "tests/support/ScriptedPrompts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <functional>

namespace {

using namespace platform;
using testing_support::PressAndResult;
using testing_support::ScriptedModals;

// Triggering and menu lookup both go by these ids. The menu test below writes 32813 out as a
// number, so a change to kUpdateCommand has to be made there too.
constexpr int kChartOptions = 32806;
constexpr int kQueryWizard = 32812;
constexpr int kSqlCommand = 32880;
constexpr int kUpdateCommand = 32813;
const QString kSqlCaption = "SQL command execution for part file: ";
// The row of 8:12:00 is subgroup 12 of the 20 in the Part file. SgValue counts subgroups and
// samples from zero, so the tests read this value as SgValue(11, 4): 10.4 before the command and
// 11 after it.
const QString kSetFifth = "UPDATE [DIAMETER ---- STAMPING] SET [Sample 5] = 11 WHERE [Time] = #8:12:00#";

// Answers are queued before a command is triggered, because its dialogs run inside Trigger.
// m_Modals holds what to do in each dialog, in the order they open, and m_Prompts holds the button
// for each message box.
class QueryCommands : public ChartWindowFixture {
protected:
    // A user whose level may edit subgroups.
    QueryCommands()
    {
        // The user's level must occur in the function's list of levels. With "1" in "123" no
        // password prompt comes up, so the tests queue no answer for one.
        m_App.m_UserLevel = "1";
        m_App.m_FunctionLevels[CSqlCommandDlg::kEditSubgroupFunction] = "123";
    }

    // The SQL tool: `command` is executed once, then the tool is closed.
    void ExecuteOnce(const QString& command, QString* caption)
    {
        // Nothing happens here until the tool opens, after this method has returned. The command
        // is therefore captured by value, while the string behind `caption` belongs to the caller
        // and must still exist when the command is triggered.
        m_Modals.Then([=](QDialog& d) {
            *caption = d.windowTitle();
            Control<MultiLineEdit>(&d, CSqlCommandDlg::kCommandId)->SetText(command);
            // OK executes the command but leaves the tool open, so its message boxes appear during
            // this press and need their answers queued by then. Cancel afterwards only closes the
            // tool.
            EXPECT_TRUE(PressButton(&d, kIdOk));
            return PressAndResult(d, kIdCancel);
        });
    }

    // Clicks along the upper plot until subgroup `number` is hit, as the
    // user clicks its point.
    void ClickSubgroup(CQuorinChart* chart, int number)
    {
        const QRect plot = chart->m_PlotImageRect[0];
        // Walks one pixel at a time and stops at the first hit or at the right edge. If `number`
        // is already highlighted no click is sent, and if it is never hit nothing fails here, so
        // the caller has to check the outcome.
        for (int x = plot.left(); x <= plot.right() && m_App.m_HighlightedSubgroup != number; ++x) {
            const QPoint p(x, plot.center().y());
            QMouseEvent press(QEvent::MouseButtonPress, p, chart->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            // sendEvent delivers the press before it returns, so the loop condition already sees
            // the subgroup this click highlighted.
            QCoreApplication::sendEvent(chart, &press);
        }
        Settle();
    }

    testing_support::ScriptedPrompts m_Prompts;
    ScriptedModals m_Modals;
};

TEST_F(QueryCommands, TheViewAndEditMenusOfAChartWindowOfferThem)
{
    ASSERT_NE(OpenChartWindow(), nullptr);
    const QList<QAction*> view = m_Frame.TopMenu("View")->actions();
    const QList<QAction*> edit = m_Frame.TopMenu("Edit")->actions();
    EXPECT_TRUE(view.contains(m_Frame.Commands().Action(kQueryWizard)));
    EXPECT_EQ(m_Frame.Commands().Action(kQueryWizard)->text(), "&Query Wizard...");
    const qsizetype update = edit.indexOf(m_Frame.Commands().Action(32813));
    // indexOf gives -1 for a missing action, and the next check would then look at position 0.
    // Stopping here keeps that from passing or failing for the wrong reason.
    ASSERT_GE(update, 0);
    // The SQL command must come directly after Run an Update. value() gives a null action past the
    // end of the menu, so a missing entry fails the comparison instead of reading out of range.
    EXPECT_EQ(edit.value(update + 1), m_Frame.Commands().Action(kSqlCommand));
    EXPECT_EQ(m_Frame.Commands().Action(kSqlCommand)->text(), "Run an SQL &Command...");
}

TEST_F(QueryCommands, TheQueryWizardWorksOnTheActiveDocumentAndLoadsNothing)
{
    ASSERT_NE(OpenChartWindow(), nullptr);
    CQuorinDoc* doc = CInitFrame::DocumentOf(m_Frame.ActiveChild());
    // Compared again after OK: the wizard may only store the query, so neither the load count nor
    // the 20 loaded subgroups may change.
    const int loads = doc->m_LoadCount;
    m_Modals.Then([](QDialog& d) {
        Control<QAbstractButton>(&d, CQueryWizardDlg::kClearId)->click();
        auto* list = Control<QListWidget>(&d, CQueryWizardDlg::kFieldListId);
        list->setCurrentItem(list->findItems("Shift", Qt::MatchExactly).value(0));
        // The value is typed as a key press because QLineEdit emits textEdited for typing but not
        // for setText.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "B");
        QCoreApplication::sendEvent(Control<QLineEdit>(&d, CQueryWizardDlg::kValueId), &key);
        return PressAndResult(d, kIdOk);
    });
    ASSERT_TRUE(m_Frame.Commands().Trigger(kQueryWizard));
    EXPECT_EQ(m_Modals.Titles(), QStringList{"Query Wizard - Enter your query and click OK"});
    // The document keeps the bare condition, while the frame holds the full SELECT with the
    // characteristic's table name around it.
    EXPECT_EQ(doc->m_Query, "[Shift]='B'");
    EXPECT_EQ(m_Frame.m_QuerySql, "SELECT * FROM [DIAMETER ---- STAMPING] WHERE [Shift]='B'");
    EXPECT_EQ(doc->m_LoadCount, loads);
    EXPECT_EQ(doc->m_NumSgs, 20);
}

TEST_F(QueryCommands, AnSqlCommandRunsOnTheActiveWindowsPartFileWhichThenShowsTheChange)
{
    ASSERT_NE(OpenChartWindow(), nullptr);
    CQuorinDoc* doc = CInitFrame::DocumentOf(m_Frame.ActiveChild());
    ASSERT_EQ(doc->SgValue(11, 4), 10.4);
    // Yes keeps the change and OK dismisses the closing message. The order must match the order in
    // which the boxes appear.
    m_Prompts.Answer({IDYES, IDOK});
    QString caption;
    ExecuteOnce(kSetFifth, &caption);
    ASSERT_TRUE(m_Frame.Commands().Trigger(kSqlCommand));
    EXPECT_EQ(caption, kSqlCaption + m_Part + ".MDB");
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{"This command will change 1 subgroups.\n\nDo you want to keep this change?",
                                              "Your command has been processed."}));
    // The test reloads nothing itself, so the new value shows that the command also brought the
    // open document up to date.
    EXPECT_EQ(doc->SgValue(11, 4), 11.0);
    EXPECT_EQ(doc->m_NumSgs, 20);
}

// The open Subgroup Information window of a clicked subgroup shows the
// stored rows after either command changed them, and stays open.
TEST_F(QueryCommands, TheSubgroupInformationWindowShowsTheChangedSubgroup)
{
    // Sample 5 of subgroup 12 before and after, one command after the other.
    const struct {
        // Each case fills its dialog its own way, but the loop below chooses the button that
        // closes it. The SQL case therefore presses OK within `fill`, and the update case leaves
        // OK to the loop.
        int command;
        std::function<void(QDialog&)> fill;
        QString before, after;
    } cases[] = {
        {kUpdateCommand,
         [](QDialog& d) {
             // Control 1038 takes the criterion and 1040 the assignment.
             Control<QLineEdit>(&d, 1038)->setText("[Time] = #8:12:00#");
             Control<QLineEdit>(&d, 1040)->setText("[Sample 5] = 10.2");
         },
         "10.400", "10.200"},
        {kSqlCommand,
         [](QDialog& d) {
             Control<MultiLineEdit>(&d, CSqlCommandDlg::kCommandId)->SetText(kSetFifth);
             EXPECT_TRUE(PressButton(&d, kIdOk));
         },
         "10.200", "11.000"},
    };
    // The passes share one Part file, so the order of the cases matters: Sample 5 goes from 10.4
    // to 10.2 by the update, then from 10.2 to 11 by the SQL command.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        CQuorinChart* chart = OpenChartWindow();
        ASSERT_NE(chart, nullptr);
        ClickSubgroup(chart, 12);
        QWidget* info = m_Frame.SubgroupInfoWindow(platform::FrameServices::ToolWindowUse::IfMade);
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->isVisible());
        const QString shown = Control<QLabel>(info, 1015)->text();
        // The line breaks on both sides make the value match as a whole line, not as part of
        // another number.
        ASSERT_TRUE(shown.contains("\n" + c.before + "\n")) << shown.toStdString();

        m_Prompts.Answer(IDYES); // "Please confirm..."
        if (c.command == kSqlCommand)
            m_Prompts.Answer(IDOK); // "Your command has been processed."
        // Capturing by reference works because the dialog opens and closes within the Trigger
        // below, while `c` still refers to this case.
        m_Modals.Then([&](QDialog& d) {
            c.fill(d);
            return PressAndResult(d, c.command == kSqlCommand ? kIdCancel : kIdOk);
        });
        ASSERT_TRUE(m_Frame.Commands().Trigger(c.command));
        Settle();
        EXPECT_EQ(m_Prompts.Unanswered(), 0);
        EXPECT_TRUE(info->isVisible());
        // The expected text is the earlier one with just the sample's line exchanged, so a change
        // anywhere else in the window fails too. The copy is needed because replace works in place
        // and `shown` is const.
        EXPECT_EQ(Control<QLabel>(info, 1015)->text(),
                  QString(shown).replace("\n" + c.before + "\n", "\n" + c.after + "\n"));
        CloseAllWindows();
        Settle();
    }
}

TEST_F(QueryCommands, WithoutAPartWindowTheFileIsChosenFirst)
{
    m_Prompts.Answer({IDYES, IDOK});
    // No chart window is opened in this test. The file dialog comes up before the SQL tool, so its
    // answer has to be queued ahead of ExecuteOnce.
    m_Modals.Then([this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Select the Part File for the SQL command ...");
        Control<QLineEdit>(&d, CPartFileDialog::kFileNameId)->setText(m_Part + ".MDB");
        return PressAndResult(d, kIdOk);
    });
    QString caption;
    ExecuteOnce(kSetFifth, &caption);
    ASSERT_TRUE(m_Frame.Commands().Trigger(kSqlCommand));
    EXPECT_EQ(caption, kSqlCaption + m_Part + ".MDB");
    EXPECT_EQ(m_Prompts.Texts().last(), "Your command has been processed.");
}

TEST_F(QueryCommands, CancellingThePartFileDialogRunsNothing)
{
    m_Modals.Press(kIdCancel);
    ASSERT_TRUE(m_Frame.Commands().Trigger(kSqlCommand));
    // A single title means that only the file dialog opened: the SQL tool never followed it.
    EXPECT_EQ(m_Modals.Titles().size(), 1);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(QueryCommands, AfterChartOptionsTheChartShowsItsMostRecentSubgroupsUnlessCancelled)
{
    CQuorinChart* chart = OpenChartWindow();
    ASSERT_NE(chart, nullptr);
    // A chart ten subgroups wide.
    m_Modals.Then([](QDialog& d) {
        Control<QLineEdit>(&d, CChartOptionsDlg::kChartWidthId)->setText("10");
        return PressAndResult(d, kIdOk);
    });
    ASSERT_TRUE(m_Frame.Commands().Trigger(kChartOptions));
    Settle();
    // With 20 subgroups and a width of 10, the most recent ones are 11 to 20.
    ASSERT_EQ(chart->m_FirstShown, 11);
    ASSERT_EQ(chart->m_LastShown, 20);
    // OK goes to the newest subgroups; Cancel leaves the window as it was.
    const struct {
        int button, first, last;
    } cases[] = {{kIdCancel, 1, 10}, {kIdOk, 11, 20}};
    for (const auto& c : cases) {
        // The user has gone back to the oldest subgroups.
        chart->m_FirstShown = 1;
        // m_FirstShown is set directly, and the redraw works out m_LastShown from it: from 1 with
        // a width of 10, the last is 10.
        chart->RedrawNow();
        ASSERT_EQ(chart->m_LastShown, 10);
        // As the program's window is active again after the dialog.
        m_Frame.MdiArea()->setActiveSubWindow(m_Frame.MdiArea()->subWindowList().value(0));
        m_Modals.Then([=](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Chart Options");
            return PressAndResult(d, c.button);
        });
        ASSERT_TRUE(m_Frame.Commands().Trigger(kChartOptions));
        Settle();
        chart->RedrawNow();
        EXPECT_EQ(chart->m_FirstShown, c.first) << c.button;
        EXPECT_EQ(chart->m_LastShown, c.last) << c.button;
    }
}

TEST_F(QueryCommands, ChartOptionsOnAChartLoadsTheChoice)
{
    CQuorinChart* chart = OpenChartWindow();
    ASSERT_NE(chart, nullptr);
    CQuorinDoc* doc = CInitFrame::DocumentOf(m_Frame.ActiveChild());
    m_Modals.Then([](QDialog& d) {
        auto* count = Control<QLineEdit>(&d, CChartOptionsDlg::kMostRecentCountId);
        // Without clearing, the typed 7 would be added to any number already in the box.
        count->clear();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
        QCoreApplication::sendEvent(count, &key);
        return PressAndResult(d, kIdOk);
    });
    ASSERT_TRUE(m_Frame.Commands().Trigger(kChartOptions));
    Settle();
    EXPECT_EQ(doc->m_NumSgs, 7);
    EXPECT_EQ(doc->m_SelectionTitle, "Most recent 7 SGs");
    // Shown positions count within the loaded subgroups, so after loading 7 of the 20 the last one
    // shown is 7, not 20.
    EXPECT_EQ(chart->m_LastShown, 7);
}

} // namespace
