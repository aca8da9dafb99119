#pragma once
// The menus, toolbar button sets and accelerators of the main frame, as data.
#include <QList>
#include <QString>

namespace shell {

// One menu entry: a command (id > 0), a separator (id 0, no text), or a
// submenu (id -1) whose entries follow up to its end marker (id -2).
struct MenuEntry {
    int id;
    const char* text;
};

// Menu 3 (no document window open) and menu 129 (one is): top-level menus
// as (title, entries).
struct MenuDef {
    const char* title;
    QList<MenuEntry> entries;
};
const QList<MenuDef>& MainMenu3();
const QList<MenuDef>& MainMenu129();

// Toolbar button sets: command ids in order, 0 = separator.
const QList<int>& MainButtonSet();
const QList<int>& VariableButtonSet();
const QList<int>& AttributeButtonSet();
const QList<int>& WindowButtonSet();
const QList<int>& SubgroupButtonSet();

// Tooltip of a toolbar command, or an empty text.
QString ToolTipOf(int id);

// The status-bar prompt of a menu command while the menu item is under the
// pointer, or an empty text.
QString StatusPromptOf(int id);

// Accelerator table 3: (key sequence, command id).
struct Accelerator {
    const char* keys;
    int id;
};
const QList<Accelerator>& Accelerators();

} // namespace shell
