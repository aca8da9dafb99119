// The main frame's help commands: Help Topics, Using Help, and F1, Shift+F1,
// the toolbar's "?" and the default help, which open the page of the window
// in front in the frame's one help window.
#include "shell/help/HelpWindow.h"
#include "tests/shell/windows/WindowsFixture.h"

#include <QKeySequence>

namespace {

class HelpCommandsTest : public WindowsFixture {
protected:
    HelpCommandsTest() { m_App.m_KenoviewMode = "DISABLED"; }

    QString PageAfter(int command)
    {
        m_Frame.Commands().Action(command)->trigger();
        Settle();
        help::CHelpWindow* window = m_Frame.HelpWindow();
        if (!window || !window->isVisible())
            return "no help window";
        return window->CurrentPage();
    }
};

TEST_F(HelpCommandsTest, EachHelpCommandOpensItsPage)
{
    EXPECT_EQ(PageAfter(57666), "index.html");
    EXPECT_EQ(PageAfter(57668), "using-help.html");
    // Without a window the help of the window in front is the contents.
    for (int id : {57669, 57670, 57671})
        EXPECT_EQ(PageAfter(id), "index.html") << id;

    const struct {
        CMultiDocTemplate* kind;
        const char* page;
    } windows[] = {
        {&m_ChartTemplate, "charts.html"},
        {&m_EntryTemplate, "entry.html"},
        {&m_DududTemplate, "overview.html"},
    };
    for (const auto& w : windows) {
        ASSERT_NE(Open(NewEntryDoc(), w.kind), nullptr);
        for (int id : {57669, 57670, 57671})
            EXPECT_EQ(PageAfter(id), w.page) << id;
        // The contents stay one command away.
        EXPECT_EQ(PageAfter(57666), "index.html");
    }
    // One help window serves them all.
    EXPECT_EQ(m_Frame.findChildren<help::CHelpWindow*>().size(), 1);
}

TEST_F(HelpCommandsTest, TheKeysAndTheToolbarButtonReachTheHelp)
{
    auto keys = [this](int id) { return m_Frame.Commands().Action(id)->shortcuts(); };
    EXPECT_TRUE(keys(57670).contains(QKeySequence(Qt::Key_F1)));
    EXPECT_TRUE(keys(57669).contains(QKeySequence(Qt::SHIFT | Qt::Key_F1)));
    EXPECT_TRUE(m_Frame.ToolbarIds(m_Frame.m_wndToolBar).contains(57669));
    for (int id : {57666, 57668, 57669, 57670, 57671}) {
        m_Frame.UpdateCommandStates();
        EXPECT_TRUE(m_Frame.Commands().Action(id)->isEnabled()) << id;
    }
}

} // namespace
