#pragma once
// A statement typed by the user (the SQL tool, Run an Update) does what the
// protected functions guard: it passes the same gates as the commands it
// stands in for.
#include "platform/db/JetTranslator.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::db { class Database; }

namespace statementgates {

// The protected functions a statement of the Part file may stand in for.
inline constexpr int kDeletePartFileFunction = 3;
inline constexpr int kEditPartFileFunction = 4;
inline constexpr int kDeleteCharFunction = 5;
inline constexpr int kEditCharFunction = 6;
inline constexpr int kDeleteSubgroupFunction = 7;
inline constexpr int kEditSubgroupFunction = 8;

// What a table of a Part file holds: the part's own description tables, the
// characteristic descriptions, or (any other table) a characteristic's
// subgroups; Unknown for no table.
enum class Target { Unknown, PartTables, CharDescriptions, Subgroups };
Target TargetOf(const std::string& table);

// The functions whose work a translated statement does, the strictest
// first. Each table has a function that deletes its rows and one that edits
// them: Delete SG and Edit SG for a characteristic's subgroups, Delete Char
// and Edit Char for the characteristic descriptions, Delete Part File and
// Edit Part File for the part's other tables. A DELETE asks the first, an
// INSERT or UPDATE the second; a DROP COLUMN wipes stored values and asks
// both its table's structure function (Edit Char for the characteristic
// tables) and the deleting one. Dropping a characteristic's table is Delete
// Char; dropping a description table ruins the Part file: Delete Part File.
// A SELECT needs Edit SG, as the tool itself does; a statement whose target
// cannot be told needs every function from Delete Part File to Edit SG.
std::vector<int> ProtectedFunctionsOf(const platform::db::JetTranslation& statement);

// Translates `statement` on `file` (throws DbException as the engine would
// refuse it) and asks the main frame's gate for each function it stands in
// for; false at the first refused, with nothing run.
bool StatementAllowed(platform::db::Database& file, std::string_view statement);

} // namespace statementgates
