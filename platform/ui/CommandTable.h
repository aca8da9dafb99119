#pragma once
// The design routes menu and toolbar commands by numeric ids. The command
// table keeps one QAction per id, with hooks that decide enabled and checked
// state when the menus are refreshed.
#include <QAction>
#include <QHash>
#include <QObject>
#include <functional>

namespace platform {

class CommandTable : public QObject {
    Q_OBJECT
public:
    explicit CommandTable(QObject* parent = nullptr);

    // Adds (or returns) the action of `id` with its menu text; a text after
    // a tab is shown at the right of the menu item ("&Open...\tCtrl+O").
    // A command without a handler is disabled, as commands nobody handles are.
    QAction* Add(int id, const QString& text, std::function<void()> handler = {});
    void SetHandler(int id, std::function<void()> handler);
    bool HasHandler(int id) const { return m_handlers.contains(id); }
    QAction* Action(int id) const;
    bool Contains(int id) const { return m_actions.contains(id); }

    void SetEnableHook(int id, std::function<bool()> hook);
    void SetCheckHook(int id, std::function<bool()> hook);

    // Runs the command of `id` as if chosen from the menu; false when the
    // id has no action or the action is disabled.
    bool Trigger(int id);

    // Asks every hook again (before a menu opens, after a window switch).
    void UpdateStates();

private:
    QHash<int, QAction*> m_actions;
    QHash<int, std::function<void()>> m_handlers;
    QHash<int, std::function<bool()>> m_enableHooks;
    QHash<int, std::function<bool()>> m_checkHooks;
};

} // namespace platform
