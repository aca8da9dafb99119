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

TEST_F(ChartWindowFixture, RunAnUpdateChangesTheActiveChartsSubgroups)
{
    // A user whose level may edit subgroups.
    m_App.m_UserLevel = "1";
    m_App.m_FunctionLevels[8] = "123";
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

} // namespace
