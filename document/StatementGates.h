#pragma once
// A statement typed by the user (the SQL tool, Run an Update) does what the
// protected functions guard: it passes the same gates as the commands it
// stands in for.
#include "platform/db/JetTranslator.h"

#include <string_view>
#include <vector>

namespace platform::db { class Database; }

namespace statementgates {

// The protected functions a statement of the Part file may stand in for.
inline constexpr int kEditPartFileFunction = 4;
inline constexpr int kDeleteCharFunction = 5;
inline constexpr int kEditCharFunction = 6;
inline constexpr int kDeleteSubgroupFunction = 7;
inline constexpr int kEditSubgroupFunction = 8;

// The functions a translated statement stands in for, the strictest first:
// a SELECT needs Edit SG, as the tool itself does; a statement whose kind or
// target cannot be told needs every function from Edit Part File to Edit SG.
std::vector<int> ProtectedFunctionsOf(const platform::db::JetTranslation& statement);

// Translates `statement` on `file` (throws DbException as the engine would
// refuse it) and asks the main frame's gate for each function it stands in
// for; false at the first refused, with nothing run.
bool StatementAllowed(platform::db::Database& file, std::string_view statement);

} // namespace statementgates
