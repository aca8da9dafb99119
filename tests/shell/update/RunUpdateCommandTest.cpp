// Edit > Run an Update on the main frame changes the characteristic of the
// active chart window, which then shows the changed subgroups.
#include "tests/shell/copy/ChartWindowFixture.h"

#include "platform/ui/DialogTemplate.h"
#include "tests/support/ScriptedPrompts.h"

#include <QLineEdit>

namespace {

using testing_support::PressAndResult;
using testing_support::ScriptedModals;

constexpr int kRunUpdate = 32813;

// A user whose level may edit subgroups.
class RunUpdateCommand : public ChartWindowFixture {
protected:
    RunUpdateCommand()
    {
        m_App.m_UserLevel = "1";
        m_App.m_FunctionLevels[8] = "123";
    }
};

TEST_F(RunUpdateCommand, RunAnUpdateChangesTheActiveChartsSubgroups)
{
    ASSERT_NE(OpenChartWindow(), nullptr);
    CQuorinDoc* doc = CInitFrame::DocumentOf(m_Frame.ActiveChild());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->SgValue(11, 4), 10.4);

    testing_support::ScriptedPrompts prompts;
    prompts.Answer(platform::IDYES);
    ScriptedModals modals;
    modals.Then([](QDialog& d) {
        platform::Control<QLineEdit>(&d, 1038)->setText("[Time] = #8:12:00#");
        platform::Control<QLineEdit>(&d, 1040)->setText("[Sample 5] = 10");
        return PressAndResult(d, platform::kIdOk);
    });
    EXPECT_TRUE(m_Frame.Commands().Trigger(kRunUpdate));
    Settle();

    EXPECT_EQ(modals.Titles(), QStringList{"Fill in the Update fields and click OK"});
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown().first().caption, "Please confirm...");
    EXPECT_EQ(doc->SgValue(11, 4), 10.0);
    EXPECT_EQ(doc->m_NumSgs, 20);
}

// A time computed from the stored one is stored as a time: exactly the
// subgroups of 08:00 move on half an hour.
TEST_F(RunUpdateCommand, RunAnUpdateAddsATimeToTheChosenSubgroupsTimes)
{
    QStringList inserts;
    for (int day = 26; day <= 28; ++day)
        inserts << partfiles::SubgroupInsert(kKey, QString("10/%1/2004").arg(day), "08:00:00",
                                             {"10", "10", "10", "10", "10"}, "B");
    partfiles::RunSql(m_Part + ".MDB", inserts);
    ASSERT_NE(OpenChartWindow(), nullptr);
    CQuorinDoc* doc = CInitFrame::DocumentOf(m_Frame.ActiveChild());
    ASSERT_NE(doc, nullptr);

    testing_support::ScriptedPrompts prompts;
    prompts.Answer(platform::IDYES);
    ScriptedModals modals;
    modals.Then([](QDialog& d) {
        platform::Control<QLineEdit>(&d, 1038)->setText("[Time] = #08:00#");
        platform::Control<QLineEdit>(&d, 1040)->setText("[Time] = [Time] + #00:30#");
        return PressAndResult(d, platform::kIdOk);
    });
    EXPECT_TRUE(m_Frame.Commands().Trigger(kRunUpdate));
    Settle();

    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown().first().text,
              "This Update will change 3 subgroups of 'DIAMETER ---- STAMPING'.\n\nDo you want to make this change?");
    QStringList times;
    for (int minute = 1; minute <= 20; ++minute)
        times << QString::asprintf("08:%02d:00", minute);
    times << "08:30:00" << "08:30:00" << "08:30:00";
    EXPECT_EQ(partfiles::ColumnTexts(m_Part + ".MDB", "SELECT [Time] FROM [" + kKey + "] ORDER BY [Date], [Time]"),
              times);
    EXPECT_EQ(doc->m_NumSgs, 23);
}

// The criterion compares texts case-blind wherever they stand: a literal
// between literals, a computed text in a list.
TEST_F(RunUpdateCommand, RunAnUpdateComparesEveryTextCaseBlind)
{
    QStringList inserts;
    for (int day = 26; day <= 28; ++day)
        inserts << partfiles::SubgroupInsert(kKey, QString("10/%1/2004").arg(day), "08:00:00",
                                             {"10", "10", "10", "10", "10"}, day == 27 ? "b" : "B");
    partfiles::RunSql(m_Part + ".MDB", inserts);
    ASSERT_NE(OpenChartWindow(), nullptr);

    testing_support::ScriptedPrompts prompts;
    prompts.Answer(platform::IDNO);
    ScriptedModals modals;
    modals.Then([](QDialog& d) {
        platform::Control<QLineEdit>(&d, 1038)->setText("'b' BETWEEN 'A' AND 'C' AND Trim([Shift]) IN ('b')");
        platform::Control<QLineEdit>(&d, 1040)->setText("[Sample 1] = 1");
        return PressAndResult(d, platform::kIdOk);
    });
    EXPECT_TRUE(m_Frame.Commands().Trigger(kRunUpdate));
    Settle();

    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown().first().text,
              "This Update will change 3 subgroups of 'DIAMETER ---- STAMPING'.\n\nDo you want to make this change?");
}

} // namespace
