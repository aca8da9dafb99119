// Two windows of one characteristic while its subgroups are read again by
// each command that does so, run from the window in front and from the one
// behind: every window shows subgroups that exist, a screenful of them, and
// a scroll bar and selection line that match them.
#include "tests/app/subgroup_changes/SubgroupChangesFixture.h"

using namespace subgroup_changes;

namespace {

class SubgroupChangesTest : public SubgroupChangesFixture {};

// A path that reads the subgroups again, run from window `from`.
struct PathCase {
    const char* name;
    bool onForm;       // run on the entry form, opened beside the pair when it has none
    int count;         // the subgroups held afterwards
    const char* title; // the selection line's words afterwards
    std::function<void()> run;
};

TEST_P(SubgroupChangesTest, EveryWindowShowsTheSubgroupsHeldAfterEachRead)
{
    const PathCase paths[] = {
        {"Chart Options, the most recent 12", false, 12, "Most recent 12 SGs", [&] { ChooseMostRecent("12"); }},
        {"the Query Wizard of Chart Options", false, 18, "User Query", [&] { ChooseQuery("[Shift]='B'"); }},
        {"the Query Wizard of Chart Options, a week back from a date", false, kStored - kOldDays, "User Query",
         [&] { ChooseQuery("[Date] >= #11/27/2026# - 7"); }},
        {"Run an SQL Command", false, kStored - kOldDays, "Most recent 60 SGs",
         [&] { RunSqlTool("DELETE * FROM [" + kKey + "] WHERE [Date] < #11/20/2026#"); }},
        {"Run an Update", false, kStored, "Most recent 60 SGs", [&] { RunUpdate("[Shift] = 'B'"); }},
        {"Save in the entry form", true, kStored, "Most recent 60 SGs",
         [&] { SaveNew(Form(), "A"); }},
        {"Delete in the entry form", true, kStored - 1, "Most recent 60 SGs",
         [&] {
             Form()->Toggle()->click();
             m_Prompts.Answer(IDYES);
             Control<QAbstractButton>(Form()->viewport(), 1012)->click();
         }},
        {"the out-of-control alarm's automatic query", true, 19, "Auto Query: B",
         [&] {
             m_Doc->m_SpecialInst = "AUTOQUERY=[Shift]";
             SaveNew(Form(), "B");
         }},
        {"another station's change taken up by the station timer", true, kStored - kOldDays + 1,
         "Most recent 60 SGs",
         [&] {
             Control<QAbstractButton>(Form()->viewport(), 1010)->click();
             partfiles::RunSql(Path(), {"DELETE * FROM [" + kKey + "] WHERE [Date] < #11/20/2026#"});
             QFile file(m_Dir.filePath("FILEDATA.TXT"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("10.000\r\n10.100\r\n9.900\r\n10.000\r\n10.000\r\n");
             file.close();
             m_App.m_SpecialOptions = "FILETIMER=ON";
             m_Frame.StationTimer();
             m_App.m_SpecialOptions.clear();
         }},
    };
    for (const PathCase& path : paths) {
        for (const bool fromFront : {true, false}) {
            SCOPED_TRACE(QString("%1, from the window %2").arg(path.name, fromFront ? "in front" : "behind").toStdString());
            StoreSubgroups();
            ASSERT_TRUE(OpenWindows());
            if (path.onForm && !Form()) {
                ASSERT_TRUE(OpenWindow(kNewEntry));
            }
            auto* xbar = dynamic_cast<CQuorinChart*>(m_Windows[0]->widget());
            ASSERT_NE(xbar, nullptr);
            ClickNewestShown(xbar);
            ASSERT_EQ(m_App.m_HighlightedSubgroup, kStored);
            // The window the path runs from: the form, or one of the pair.
            CmyMDIChildWnd* from = path.onForm ? FormWindow() : m_Windows[fromFront ? 0 : 1];
            CmyMDIChildWnd* other = from == m_Windows[0] ? m_Windows[1] : m_Windows[0];
            Activate(fromFront || !path.onForm ? from : other);
            path.run();
            Settle();
            RepaintAll();
            EXPECT_EQ(m_Prompts.Unanswered(), 0) << m_Prompts.Texts().join("|").toStdString();
            EXPECT_EQ(m_Modals.Pending(), 0);
            ExpectEveryWindowFollows(path.count, path.title);
            m_Prompts.Clear();
            CloseAll();
        }
    }
}

// The characteristic sheet writes the stored choice of the most recent 60
// while the windows hold the 40 chosen in Chart Options: saving the sheet of
// the characteristic, or of a new one of the Part file, reads no subgroups
// and leaves every window's selection line as it was.
TEST_P(SubgroupChangesTest, ASavedCharacteristicSheetLeavesEverySelectionLine)
{
    const struct {
        const char* name;
        int command;
        std::function<void(QDialog&)> fill;
    } sheets[] = {
        {"Edit the current Characteristic", 32816, [](QDialog&) {}},
        {"Create a New Characteristic", 32796,
         [](QDialog& d) {
             Control<QLineEdit>(&d, CNewCharRequiredPage::kCharNameId)->setText("Bore");
             Control<QLineEdit>(&d, CNewCharRequiredPage::kDeptProcessId)->setText("Honing");
             Control<QLineEdit>(&d, CNewCharRequiredPage::kUslId)->setText("10.5");
             Control<QLineEdit>(&d, CNewCharRequiredPage::kTargetId)->setText("10");
             Control<QLineEdit>(&d, CNewCharRequiredPage::kLslId)->setText("9.5");
             Control<QAbstractButton>(&d, CNewCharRequiredPage::kFirstViewId)->click();
         }},
    };
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        StoreSubgroups();
        ASSERT_TRUE(OpenWindows());
        ChooseMostRecent("40");
        Settle();
        RepaintAll();
        const QStringList before = DrawnLines();
        ASSERT_EQ(before.value(0), "40: 16 - 40 (Most recent 40 SGs)");
        m_Modals.Then([&](QDialog& d) {
            sheet.fill(d);
            return PressAndResult(d, kIdOk);
        });
        if (sheet.command == 32796)
            m_Prompts.Answer(IDNO); // the new one is not opened now
        Activate(m_Windows[0]);
        ASSERT_TRUE(m_Frame.Commands().Trigger(sheet.command));
        Settle();
        RepaintAll();
        EXPECT_EQ(m_Modals.Pending(), 0) << m_Modals.Titles().join("|").toStdString();
        EXPECT_EQ(m_Prompts.Unanswered(), 0);
        EXPECT_EQ(m_Doc->m_NumSgs, 40);
        EXPECT_EQ(DrawnLines(), before);
        m_Prompts.Clear();
        CloseAll();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SubgroupChangesTest,
                         ::testing::Values(WindowPair{"XbarAndRainbow", kNewRainbow},
                                           WindowPair{"XbarAndHistogramPage", kNewHistogram},
                                           WindowPair{"XbarAndEntryForm", kNewEntry}),
                         [](const ::testing::TestParamInfo<WindowPair>& info) { return info.param.name; });

} // namespace
