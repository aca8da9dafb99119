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

    // Adds subgroups of 08:00 on 10/26/2004 and the days after, one per shift.
    void AddMorningSubgroups(const QStringList& shifts)
    {
        QStringList inserts;
        for (int i = 0; i < shifts.size(); ++i)
            inserts << partfiles::SubgroupInsert(kKey, QString("10/%1/2004").arg(26 + i), "08:00:00",
                                                 {"10", "10", "10", "10", "10"}, shifts[i]);
        partfiles::RunSql(m_Part + ".MDB", inserts);
    }

    // Runs Edit > Run an Update with `criterion` and `set`, answering its
    // question `answer`; the boxes it showed.
    QList<platform::PromptRecord> RunUpdate(const QString& criterion, const QString& set, int answer)
    {
        testing_support::ScriptedPrompts prompts;
        prompts.Answer(answer);
        ScriptedModals modals;
        modals.Then([&](QDialog& d) {
            platform::Control<QLineEdit>(&d, 1038)->setText(criterion);
            platform::Control<QLineEdit>(&d, 1040)->setText(set);
            return PressAndResult(d, platform::kIdOk);
        });
        EXPECT_TRUE(m_Frame.Commands().Trigger(kRunUpdate));
        Settle();
        EXPECT_EQ(modals.Titles(), QStringList{"Fill in the Update fields and click OK"});
        return prompts.Shown();
    }
};

TEST_F(RunUpdateCommand, RunAnUpdateChangesTheActiveChartsSubgroups)
{
    ASSERT_NE(OpenChartWindow(), nullptr);
    CQuorinDoc* doc = CInitFrame::DocumentOf(m_Frame.ActiveChild());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->SgValue(11, 4), 10.4);

    const QList<platform::PromptRecord> shown = RunUpdate("[Time] = #8:12:00#", "[Sample 5] = 10", platform::IDYES);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().caption, "Please confirm...");
    EXPECT_EQ(doc->SgValue(11, 4), 10.0);
    EXPECT_EQ(doc->m_NumSgs, 20);
}

// A time computed from the stored one is stored as a time: exactly the
// subgroups of 08:00 move on half an hour.
TEST_F(RunUpdateCommand, RunAnUpdateAddsATimeToTheChosenSubgroupsTimes)
{
    AddMorningSubgroups({"B", "B", "B"});
    ASSERT_NE(OpenChartWindow(), nullptr);
    CQuorinDoc* doc = CInitFrame::DocumentOf(m_Frame.ActiveChild());
    ASSERT_NE(doc, nullptr);

    const QList<platform::PromptRecord> shown = RunUpdate("[Time] = #08:00#", "[Time] = [Time] + #00:30#", platform::IDYES);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().text,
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
    AddMorningSubgroups({"B", "b", "B"});
    ASSERT_NE(OpenChartWindow(), nullptr);

    const QList<platform::PromptRecord> shown =
        RunUpdate("'b' BETWEEN 'A' AND 'C' AND Trim([Shift]) IN ('b')", "[Sample 1] = 1", platform::IDNO);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().text,
              "This Update will change 3 subgroups of 'DIAMETER ---- STAMPING'.\n\nDo you want to make this change?");
}

} // namespace
