/*
 * Checks that a command's action and its hooks, kept under one id, agree on whether it may run.
 * Each test builds its own table, so ids can repeat between tests.
 */
#include "platform/ui/CommandTable.h"

#include <gtest/gtest.h>

using platform::CommandTable;

TEST(CommandTable, HooksDecideStateAndDisabledCommandsDoNotRun)
{
    CommandTable table;
    int opened = 0;
    bool allowed = false;
    bool checked = true;
    QAction* open = table.Add(57601, "&Open...\tCtrl+O", [&] { ++opened; });
    table.SetEnableHook(57601, [&] { return allowed; });
    table.SetCheckHook(57601, [&] { return checked; });

    EXPECT_EQ(open->text(), "&Open...\tCtrl+O");
    EXPECT_FALSE(table.Trigger(57601));
    EXPECT_EQ(opened, 0);

    // Changing the captured flag is enough: the enable hook is asked again for the next Trigger,
    // without a call to UpdateStates.
    allowed = true;
    EXPECT_TRUE(table.Trigger(57601));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(open->isChecked());
    EXPECT_EQ(table.Add(57601, "ignored"), open);  // one action per id
    EXPECT_FALSE(table.Trigger(1234));
}

TEST(CommandTable, ACommandWithoutHandlerStaysDisabled)
{
    CommandTable table;
    QAction* undo = table.Add(57643, "&Undo\tCtrl + Z");
    table.UpdateStates();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(table.Trigger(57643));
    // A handler may come after Add; UpdateStates then carries the new state to the action.
    table.SetHandler(57643, [] {});
    table.UpdateStates();
    EXPECT_TRUE(undo->isEnabled());
}
