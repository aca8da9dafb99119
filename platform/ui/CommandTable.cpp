#include "platform/ui/CommandTable.h"

namespace platform {

CommandTable::CommandTable(QObject* parent) : QObject(parent) {}

QAction* CommandTable::Add(int id, const QString& text, std::function<void()> handler)
{
    QAction* action = m_actions.value(id);
    if (!action) {
        QString label = text.section('\t', 0, 0);
        action = new QAction(label, this);
        QString shortcut = text.section('\t', 1);
        if (!shortcut.isEmpty())
            action->setShortcut(QKeySequence(shortcut));
        action->setData(id);
        m_actions.insert(id, action);
    }
    if (handler)
        connect(action, &QAction::triggered, this, [handler] { handler(); });
    return action;
}

QAction* CommandTable::Action(int id) const { return m_actions.value(id); }

void CommandTable::SetEnableHook(int id, std::function<bool()> hook) { m_enableHooks.insert(id, std::move(hook)); }

void CommandTable::SetCheckHook(int id, std::function<bool()> hook)
{
    if (QAction* action = m_actions.value(id))
        action->setCheckable(true);
    m_checkHooks.insert(id, std::move(hook));
}

bool CommandTable::Trigger(int id)
{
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
    for (auto it = m_enableHooks.cbegin(); it != m_enableHooks.cend(); ++it)
        if (QAction* action = m_actions.value(it.key()))
            action->setEnabled(it.value()());
    for (auto it = m_checkHooks.cbegin(); it != m_checkHooks.cend(); ++it)
        if (QAction* action = m_actions.value(it.key()))
            action->setChecked(it.value()());
}

} // namespace platform
