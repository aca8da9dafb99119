// No dead commands: every item of the menus and toolbars the main frame shows,
// with no window open and with a chart, an entry window or the overview in
// front, runs a handler of the command table, except the few the program
// shows disabled on purpose.
#include "shell/MenuTables.h"
#include "tests/shell/windows/WindowsFixture.h"

#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <map>

namespace {

// Shown and never handled: Undo, and the Layouts items of the frame's own
// menu that need an open window.
const QSet<int> kDisabledByDesign = {57643, 32842, 32843};

class CommandHandlersTest : public WindowsFixture {
protected:
    // Every command on the menu bar, its submenus included, and on the
    // toolbars shown, by id, with the text a user reads for it.
    std::map<int, QString> ShownCommands()
    {
        Settle();
        std::map<int, QString> shown;
        auto note = [&](QAction* action, const QString& where) {
            const int id = action->data().toInt();
            if (action->isSeparator() || action->menu() || id <= 0)
                return;
            QString text = action->text().isEmpty() ? action->toolTip() : action->text();
            shown.emplace(id, where + " > " + text.replace('\t', "  ").remove('&'));
        };
        QList<std::pair<QMenu*, QString>> pending;
        for (QAction* top : m_Frame.menuBar()->actions())
            if (top->menu())
                pending.append({top->menu(), top->text().remove('&')});
        while (!pending.isEmpty()) {
            const auto [menu, path] = pending.takeFirst();
            for (QAction* action : menu->actions()) {
                if (action->menu())
                    pending.append({action->menu(), path + " > " + action->text().remove('&')});
                note(action, path);
            }
        }
        for (QToolBar* bar : m_Frame.findChildren<QToolBar*>())
            if (bar->isVisible())
                for (QAction* action : bar->actions())
                    note(action, "toolbar " + bar->objectName());
        return shown;
    }

    // The commands shown without a handler, one line each.
    QStringList DeadCommands(const std::map<int, QString>& shown)
    {
        QStringList dead;
        for (const auto& [id, text] : shown)
            if (!m_Frame.Commands().HasHandler(id) && !kDisabledByDesign.contains(id))
                dead << QStringLiteral("%1 %2").arg(id).arg(text);
        return dead;
    }

    void ExpectNoDeadCommands(const QString& window)
    {
        const std::map<int, QString> shown = ShownCommands();
        ASSERT_FALSE(shown.empty()) << window.toStdString();
        const QStringList dead = DeadCommands(shown);
        EXPECT_TRUE(dead.isEmpty()) << window.toStdString() << ": commands without a handler:\n  "
                                    << dead.join("\n  ").toStdString();
        for (int id : kDisabledByDesign)
            if (shown.count(id)) {
                EXPECT_FALSE(m_Frame.Commands().Action(id)->isEnabled()) << window.toStdString() << " " << id;
            }
    }

    // The ids a toolbar button set brings, separators left out.
    static QSet<int> Buttons(const QList<int>& set)
    {
        QSet<int> ids(set.cbegin(), set.cend());
        ids.remove(0);
        return ids;
    }
    bool ShowsAll(const QSet<int>& ids)
    {
        const std::map<int, QString> shown = ShownCommands();
        for (int id : ids)
            if (!shown.count(id))
                return false;
        return true;
    }
};

TEST_F(CommandHandlersTest, TheMainFrameWithNoWindowOpen)
{
    ASSERT_TRUE(ShowsAll(Buttons(shell::MainButtonSet()) + QSet<int>{32842, 32843, 32867}));
    ExpectNoDeadCommands("no window");
}

TEST_F(CommandHandlersTest, AVariableChartWindow)
{
    ASSERT_NE(OpenChart(NewEntryDoc(0, "X")), nullptr);
    ASSERT_TRUE(ShowsAll(Buttons(shell::VariableButtonSet()) + Buttons(shell::WindowButtonSet())
                         + Buttons(shell::SubgroupButtonSet()) + QSet<int>{57643, 32806, 32773}));
    ExpectNoDeadCommands("X-bar R chart");
}

TEST_F(CommandHandlersTest, AnAttributeChartWindow)
{
    ASSERT_NE(OpenChart(NewEntryDoc(1, "P")), nullptr);
    ASSERT_TRUE(ShowsAll(Buttons(shell::AttributeButtonSet()) + QSet<int>{32775, 32900}));
    ExpectNoDeadCommands("P chart");
}

TEST_F(CommandHandlersTest, AnEntryWindow)
{
    CmyMDIChildWnd* child = Open(NewEntryDoc(0, "E"), &m_EntryTemplate);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->ViewKind(), ChildViewKind::Entry);
    ASSERT_TRUE(ShowsAll(Buttons(shell::SubgroupButtonSet()) + QSet<int>{57635, 57637, 32808, 32809, 32810}));
    ExpectNoDeadCommands("entry window");
}

TEST_F(CommandHandlersTest, TheOverview)
{
    CmyMDIChildWnd* child = Open(NewDoc(), &m_DududTemplate);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->ViewKind(), ChildViewKind::Overview);
    ASSERT_TRUE(ShowsAll(Buttons(shell::MainButtonSet())));
    ExpectNoDeadCommands("overview");
}

} // namespace
