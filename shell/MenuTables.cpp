/*
 * Describes the main frame's commands as constant tables tied together by numeric command id: one
 * id can label a menu entry, place a toolbar button, find a tooltip or prompt, and be the target
 * of a key. The lists are built on the first call and handed out by const reference, so later
 * calls return the same object; the two text lookups return strings by value. Nothing here checks
 * that the tables agree, so renumbering a command means changing its id in each table that uses
 * it.
 */
#include "shell/MenuTables.h"

#include <QHash>

namespace shell {
namespace {

// Markers are negative so that they can't collide with a command (positive) or a separator (0).
// Both names are local to this file, so readers of the lists see the bare numbers that the header
// documents; the two must stay in step.
constexpr int kSubmenu = -1;
constexpr int kEnd = -2;

// A complete submenu, opening and closing marker included, so it can be joined into a View menu at
// any top-level position. Dropping the end marker would pull the entries that follow into the
// submenu.
const QList<MenuEntry> kTextSize = {
    {kSubmenu, "Text Si&ze"},
    {32873, "Global Default"}, {32869, "Small"}, {32870, "Normal"}, {32871, "Large"},
    {32872, "Extra Large"},
    {kEnd, nullptr},
};

} // namespace

// Ids here are not interchangeable with those of menu 129, even under the same label: saving the
// screen as a layout is 32842 here and 32838 there, and closing all windows is 32843 here and
// 32782 there. Code that handles or disables such a command has to cover both ids.
const QList<MenuDef>& MainMenu3()
{
    // The View entries are joined from kTextSize, which is constructed during static
    // initialization, so the first call must come after that, not from another file's static
    // initializer. The joined list has nine entries, but at the top level they are just the
    // submenu, a separator and one command.
    static const QList<MenuDef> menu = {
        {"&File", {
            {32794, "Create a &New Part File\tCtrl+N"},
            {57601, "&Open an existing Part File\tCtrl+O"},
            {32817, "Delete a Part File"},
            {32818, "Delete a Characteristic from a Part"},
            {32867, "Change Identification: Characteristic, Dept/Process"},
            {0, nullptr},
            {57606, "P&rint Setup..."},
            {0, nullptr},
            {32829, "&Global Preferences...\tCtrl+G"},
            {32832, "Convert DOS Vantrel Files..."},
            {32833, "Directory Cpk Report"},
            {32875, "Directory Summary"},
            {202, "Change &Level and Passwords"},
            {0, nullptr},
            {57616, "Recent File"},
            {0, nullptr},
            {57665, "E&xit Vantrel for Windows\tAlt+F4"},
        }},
        {"&View", kTextSize + QList<MenuEntry>{{0, nullptr}, {32868, "View All Stations"}}},
        {"&Layouts", {
            {32836, "Open an Existing Layout"},
            {32842, "Save the Current Screen as a Layout"},
            {32840, "Delete a Layout"},
            {32843, "Close ALL windows"},
        }},
        {"&Help", {
            {57666, "&Help Topics for Vantrel"},
            {57668, "&Using Help"},
            {0, nullptr},
            {57664, "&About Vantrel ..."},
        }},
    };
    return menu;
}

// Nesting is flat: in Window, the four commands after "New Window for this Part" belong to the
// submenu, while the separator after its end marker belongs to Window again. An id can occur
// twice, as 32782 does in Window and Layouts, so a search that stops at the first match misses the
// second entry.
const QList<MenuDef>& MainMenu129()
{
    // The View pieces spell out QList<MenuEntry> because a bare braced list can't be an operand of
    // +. Marker and separator entries may carry a null text, so a reader must look at the id
    // before using the text.
    static const QList<MenuDef> menu = {
        {"&File", {
            {32794, "Create a &New Part File\tCtrl+N"},
            {32796, "Create a New Ch&aracteristic\tCtrl+A"},
            {57601, "&Open an existing Part File\tCtrl+O"},
            {32817, "Delete a Part File"},
            {32818, "Delete a Characteristic from a Part"},
            {32830, "&Close the current Part File\tCtrl+F4"},
            {0, nullptr},
            {57607, "&Print...\tCtrl+P"},
            {57609, "Print Pre&view"},
            {57606, "P&rint Setup..."},
            {0, nullptr},
            {32829, "&Global Preferences...\tCtrl+G"},
            {32832, "Convert DOS Vantrel Files..."},
            {32833, "Directory Cpk Report"},
            {32875, "Directory Summary"},
            {202, "Change &Level and Passwords"},
            {0, nullptr},
            {57616, "Recent File"},
            {0, nullptr},
            {57665, "E&xit Vantrel for Windows\tAlt+F4"},
        }},
        {"&Edit", {
            {57643, "&Undo\tCtrl + Z"},
            {0, nullptr},
            {57635, "Cu&t\tCtrl + X"},
            {57634, "&Copy\tCtrl + C"},
            {57637, "&Paste\tCtrl + V"},
            {0, nullptr},
            {32815, "Edit the current Part Info"},
            {32816, "Edit the current Characteristic"},
            {kSubmenu, "Go to Subgroup"},
            {32800, "First Subgroup\tCtrl + Home"},
            {32801, "Last Subgroup\tCtrl + End"},
            {32802, "Previous Subgroup"},
            {32803, "Next Subgroup"},
            {kEnd, nullptr},
            {32808, "Save this Subgroup"},
            {32809, "Save and go to the next Subgroup"},
            {32810, "Delete this Subgroup"},
            {0, nullptr},
            {32813, "Run an Update to change Subgroups"},
            {32880, "Run an SQL &Command..."},
            {32877, "Enter Histogram Notes"},
        }},
        {"&View", QList<MenuEntry>{{59392, "&Toolbar"}, {59393, "&Status Bar"}} + kTextSize
                      + QList<MenuEntry>{
                          {0, nullptr},
                          {32772, "View as an &Xbar R Chart"},
                          {32819, "View as a &Rainbow Chart"},
                          {32771, "View as a &Histogram"},
                          {32783, "View as &Data Entry Screen"},
                          {0, nullptr},
                          {32814, "View Part/Characteristic &Info"},
                          {32835, "&View Picture"},
                          {32868, "View All Stations"},
                          {32806, "Selec&T:  SGs and Chart Options...\tCtrl + T"},
                          {32812, "&Query Wizard..."},
                      }},
        {"&Window", {
            {kSubmenu, "New Window for this Part -----"},
            {32773, "New &X-bar R Window"},
            {32774, "New &Rainbow Window"},
            {32797, "New &Histogram Window"},
            {32798, "New &Subgroup Edit Window"},
            {kEnd, nullptr},
            {0, nullptr},
            {32779, "Auto Tile On?"},
            {32781, "Auto Tile Now"},
            {32780, "Auto Tile Options Menu..."},
            {kSubmenu, ""},
            {32792, "Close all windows except 1"},
            {32786, "Open   7 copies of the current Window"},
            {32787, "Open 34 copies of the current Window"},
            {32793, "Open 99 copies of the current Window"},
            {32700, "Redraw all Views (test)"},
            {kEnd, nullptr},
            {0, nullptr},
            {57650, "&Cascade"},
            {57651, "Tile Horizontally"},
            {57652, "Tile Vertically"},
            {57649, "&Arrange Icons"},
            {57602, "Close the active window"},
            {32782, "Close ALL windows"},
            {32799, "Minimize ALL windows"},
        }},
        {"&Layouts", {
            {32836, "Open an Existing Layout"},
            {32838, "Save the Current Screen as a Layout"},
            {32840, "Delete a Layout"},
            {32782, "Close ALL windows"},
        }},
        {"&Help", {
            {57666, "&Help Topics for Vantrel"},
            {57668, "&Using Help"},
            {0, nullptr},
            {57664, "&About Vantrel ..."},
        }},
    };
    return menu;
}

const QList<int>& MainButtonSet()
{
    static const QList<int> ids = {32794, 57601, 32868, 0, 57669, 0};
    return ids;
}

const QList<int>& VariableButtonSet()
{
    // The four view buttons from 32772 on are followed by four that open a new window, in the same
    // chart order: Xbar 32772 and 32773, Rainbow 32819 and 32774, Histogram 32771 and 32797, data
    // entry 32783 and 32798.
    static const QList<int> ids = {32794, 32796, 57601, 32868, 0, 57609, 0, 32772, 32819, 32771,
                                   32783, 32773, 32774, 32797, 32798, 0, 32835, 0, 57669};
    return ids;
}

// Same layout as the variable set, with P, U, N and C charts in place of Xbar, Rainbow and
// Histogram. The eight chart ids appear in neither menu, so their tooltips are the only wording
// these tables give them.
const QList<int>& AttributeButtonSet()
{
    static const QList<int> ids = {32794, 32796, 57601, 32868, 0, 57609, 0, 32775, 32776, 32777, 32778,
                                   32783, 32900, 32901, 32902, 32903, 32798, 0, 32835, 0, 57669};
    return ids;
}

const QList<int>& WindowButtonSet()
{
    // Vertical tiling comes before horizontal here, the reverse of the Window menu.
    static const QList<int> ids = {32781, 57652, 57651};
    return ids;
}

const QList<int>& SubgroupButtonSet()
{
    // Order is by position, not by number: first, previous, next, last, then the two save
    // commands. Sorting the ids would put last (32801) second. The save ids 32808 and 32809 have
    // no tooltip entry, so ToolTipOf gives an empty text for them.
    static const QList<int> ids = {32800, 32802, 32803, 32801, 32808, 32809};
    return ids;
}

QString ToolTipOf(int id)
{
    static const QHash<int, QString> tips = {
        {32794, "Create a New Part File"},
        {32796, "Create a new Characteristic"},
        {57601, "Open an existing Part File / Characteristic"},
        {32868, "View All Stations"},
        {57669, "Help"},
        {57609, "Print Preview"},
        {32772, "View as an Xbar R Chart"},
        {32819, "View as a Rainbow Chart"},
        {32771, "View as a Histogram"},
        {32783, "View as a Data Entry Screen"},
        {32773, "Create New X-bar R chart Window of this part"},
        {32774, "Create New Rainbow Chart Window of this part"},
        {32797, "Create New Histogram chart Window of this part"},
        {32798, "Create New Subgroup Entry Screen Window of this part"},
        {32835, "View a Picture"},
        {32775, "View as a P Chart"},
        {32776, "View as a U Chart"},
        {32777, "View as a N Chart"},
        {32778, "View as a C Chart"},
        {32900, "Create a new P chart Window of this part"},
        {32901, "Create a new U chart Window of this part"},
        {32902, "Create a new N chart Window of this part"},
        {32903, "Create a new C chart Window of this part"},
        {32781, "AutoTile - Automatically Tile the open windows"},
        {57652, "Tile Windows Vertically"},
        {57651, "Tile Windows Horizontally"},
        {32800, "Go to the First subgroup"},
        {32802, "Go to the Previous subgroup"},
        {32803, "Go to the Next subgroup"},
        {32801, "Go to the Last subgroup"},
    };
    // Looking up an unknown id, or the separator's 0, yields an empty string and adds nothing to
    // the table.
    return tips.value(id);
}

QString StatusPromptOf(int id)
{
    // Just these two commands have a prompt; any other id gets an empty text, even if it has a
    // tooltip.
    static const QHash<int, QString> prompts = {
        {32812, "Choose this option to bring up a form where you can enter a Query to select which subgroups you "
                "wish to view."},
        {32813, "Choose this option to bring up a form where you can enter a Query to select subgroups and UPDATE "
                "their values"},
    };
    return prompts.value(id);
}

// Key sequences are unique but ids are not: Ctrl+C and Ctrl+Ins both give 57634, so a search by id
// finds only the first key. One table serves both menus and names commands that menu 3 lacks, such
// as 32796 for Ctrl+A.
const QList<Accelerator>& Accelerators()
{
    // Alt+1 to Alt+8 map to the digit plus 3, so Alt+5 gives 8. The shortcut shown after the tab
    // in a menu text is separate wording, sometimes spaced differently ("Ctrl + Z" there, "Ctrl+Z"
    // here), so changing a key means editing both places.
    static const QList<Accelerator> keys = {
        {"Alt+1", 4}, {"Alt+2", 5}, {"Alt+3", 6}, {"Alt+4", 7},
        {"Alt+5", 8}, {"Alt+6", 9}, {"Alt+7", 10}, {"Alt+8", 11},
        {"Ctrl+A", 32796}, {"Ctrl+C", 57634}, {"Ctrl+Ins", 57634}, {"Ctrl+G", 32829},
        {"Ctrl+N", 32794}, {"Ctrl+O", 57601}, {"Ctrl+P", 57607}, {"Ctrl+S", 57603},
        {"Ctrl+T", 32806}, {"Ctrl+V", 57637}, {"Shift+Ins", 57637}, {"Ctrl+X", 57635},
        {"Shift+Del", 57635}, {"Ctrl+Z", 57643}, {"Alt+Backspace", 57643},
        {"Ctrl+Home", 32800}, {"Ctrl+End", 32801}, {"Esc", 32768}, {"F1", 57670},
        {"Shift+F1", 57669}, {"F6", 57680}, {"Shift+F6", 57681}, {"Alt+F4", 57665},
    };
    return keys;
}

} // namespace shell
