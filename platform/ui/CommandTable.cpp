/*
 * Keeps actions, handlers and hooks in separate maps joined by the command id. A chosen action
 * looks its handler up when it runs, so a handler can be set or replaced after the action was
 * added. UpdateStates works the enabled and checked states out again from the hooks, and Trigger
 * calls it before and after running a command.
 */
#include "platform/ui/CommandTable.h"

#include "platform/os/Clock.h"

#include <QPointer>

namespace platform {

CommandTable::CommandTable(QObject* parent) : QObject(parent) {}

QAction* CommandTable::Add(int id, const QString& text, std::function<void()> handler)
{
    QAction* action = m_actions.value(id);
    if (!action) {
        action = new QAction(text, this);
        action->setData(id);
        action->setEnabled(false);
        // A command chosen during a pause may close the windows whose code
        // paused: it runs once that code has finished.
        connect(action, &QAction::triggered, this, [this, id] {
            // The guarded pointer turns null if the table is destroyed while the call waits, and
            // the command is then dropped.
            AfterPauses([table = QPointer<CommandTable>(this), id] {
                // value() gives a copy, so a handler that replaces itself in the table still runs
                // to its end on its own function object.
                if (auto handler = table ? table->m_handlers.value(id) : nullptr)
                    handler();
            });
        });
        m_actions.insert(id, action);
    }
    if (handler)
        SetHandler(id, std::move(handler));
    return action;
}

void CommandTable::SetHandler(int id, std::function<void()> handler)
{
    m_handlers.insert(id, std::move(handler));
    // The enable hook is not asked here; it counts from the next UpdateStates.
    if (QAction* action = m_actions.value(id))
        action->setEnabled(true);
}

QAction* CommandTable::Action(int id) const { return m_actions.value(id); }

void CommandTable::SetEnableHook(int id, std::function<bool()> hook) { m_enableHooks.insert(id, std::move(hook)); }

void CommandTable::SetCheckHook(int id, std::function<bool()> hook)
{
    // setChecked has no effect on an action that is not checkable, so the action must be added
    // before its check hook.
    if (QAction* action = m_actions.value(id))
        action->setCheckable(true);
    m_checkHooks.insert(id, std::move(hook));
}

bool CommandTable::Trigger(int id)
{
    // The enable hook may now refuse a command that the last refresh left enabled.
    UpdateStates();
    QAction* action = m_actions.value(id);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    UpdateStates();  // a checkable action toggles itself; the hooks decide
    return true;
}

void CommandTable::UpdateStates()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        auto hook = m_enableHooks.value(it.key());
        it.value()->setEnabled(m_handlers.contains(it.key()) && (!hook || hook()));
    }
    for (auto it = m_checkHooks.cbegin(); it != m_checkHooks.cend(); ++it)
        if (QAction* action = m_actions.value(it.key()))
            action->setChecked(it.value()());
}

} // namespace platform
