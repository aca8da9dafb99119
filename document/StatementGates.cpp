/*
 * Decides which protected functions a typed SQL statement must pass before it may run on a Part
 * file. StatementAllowed has the database translate the statement, ProtectedFunctionsOf turns its
 * kind and table into function numbers, and the main frame is asked about each in turn. Nothing
 * here executes the statement, so the caller has to ask before running it.
 */
#include "document/StatementGates.h"

#include "platform/db/Database.h"
#include "platform/ui/FrameServices.h"

#include <QString>

#include <algorithm>

namespace statementgates {

namespace {

using platform::db::JetStatementKind;

// What each table's functions are.
struct TableFunctions {
    int deleteRows;
    int editRows;
    int structure;  // its columns and indexes
};

TableFunctions FunctionsOf(Target target)
{
    switch (target) {
    case Target::PartTables: return {kDeletePartFileFunction, kEditPartFileFunction, kEditPartFileFunction};
    case Target::CharDescriptions: return {kDeleteCharFunction, kEditCharFunction, kEditCharFunction};
    // Unknown would land here as well, but ProtectedFunctionsOf returns before it gets this far.
    default: return {kDeleteSubgroupFunction, kEditSubgroupFunction, kEditCharFunction};
    }
}

// Ascending numbers: the strictest function first, each once.
std::vector<int> Strictest(std::vector<int> functions)
{
    // A lower number counts as stricter, so the order rests on the values of the constants; unique
    // drops only neighbouring duplicates and needs the sort first.
    std::sort(functions.begin(), functions.end());
    functions.erase(std::unique(functions.begin(), functions.end()), functions.end());
    return functions;
}

} // namespace

// The description tables every Part file holds; any other table is a
// characteristic's subgroup table.
Target TargetOf(const std::string& table)
{
    if (table.empty())
        return Target::Unknown;
    const QString name = QString::fromStdString(table);
    // With an exact comparison, a description table typed in another case would pass as a subgroup
    // table and ask the wrong functions.
    const auto is = [&](const char* stored) { return name.compare(stored, Qt::CaseInsensitive) == 0; };
    if (is("_QDZ2_Char Descriptions"))
        return Target::CharDescriptions;
    if (is("_QDZ1_Part Description") || is("_QDZ3_Variable Field Descriptions") ||
        is("_QDZ4_Attribute Field Descriptions"))
        return Target::PartTables;
    return Target::Subgroups;
}

std::vector<int> ProtectedFunctionsOf(const platform::db::JetTranslation& statement)
{
    const JetStatementKind kind = statement.kind;
    // Decided before the table is looked at, so a SELECT without a table does not ask for all six
    // functions.
    if (kind == JetStatementKind::Select)
        return {kEditSubgroupFunction};
    const Target target = TargetOf(statement.table);
    if (target == Target::Unknown)
        return {kDeletePartFileFunction, kEditPartFileFunction, kDeleteCharFunction, kEditCharFunction,
                kDeleteSubgroupFunction, kEditSubgroupFunction};
    const TableFunctions functions = FunctionsOf(target);
    switch (kind) {
    case JetStatementKind::Delete:
        return {functions.deleteRows};
    case JetStatementKind::Insert:
    case JetStatementKind::Update:
        return {functions.editRows};
    case JetStatementKind::DropTable:
        if (target == Target::Subgroups)
            return {kDeleteCharFunction};
        // For the characteristic descriptions this gives 3, 5; for a part table 3 and 3 collapse
        // into one.
        return Strictest({kDeletePartFileFunction, functions.deleteRows});
    case JetStatementKind::AlterTable:
        // Dropping a column of a subgroup table gives 6, 7; of a part table, 4 and 3 become 3, 4.
        if (!statement.droppedColumn.empty())
            return Strictest({functions.structure, functions.deleteRows});
        return {functions.structure};
    default:
        return {functions.structure};
    }
}

bool StatementAllowed(platform::db::Database& file, std::string_view statement)
{
    const std::vector<int> functions = ProtectedFunctionsOf(file.Translate(statement));
    platform::FrameServices* frame = platform::Frame();
    // With no main frame there is no gate to ask, so the statement is refused.
    if (!frame)
        return false;
    for (int function : functions)
        if (!frame->CheckFunctionAllowed(function))
            return false;
    return true;
}

} // namespace statementgates
