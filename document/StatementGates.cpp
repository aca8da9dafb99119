#include "document/StatementGates.h"

#include "platform/db/Database.h"
#include "platform/ui/FrameServices.h"

#include <QString>

namespace statementgates {

namespace {

using platform::db::JetStatementKind;

enum class Target { Unknown, PartTables, CharDescriptions, Subgroups };

// The description tables every Part file holds; any other table is a
// characteristic's subgroup table.
Target TargetOf(const std::string& table)
{
    if (table.empty())
        return Target::Unknown;
    const QString name = QString::fromStdString(table);
    const auto is = [&](const char* stored) { return name.compare(stored, Qt::CaseInsensitive) == 0; };
    if (is("_QDZ2_Char Descriptions"))
        return Target::CharDescriptions;
    if (is("_QDZ1_Part Description") || is("_QDZ3_Variable Field Descriptions") ||
        is("_QDZ4_Attribute Field Descriptions"))
        return Target::PartTables;
    return Target::Subgroups;
}

bool ChangesRows(JetStatementKind kind)
{
    return kind == JetStatementKind::Insert || kind == JetStatementKind::Update || kind == JetStatementKind::Delete;
}

} // namespace

std::vector<int> ProtectedFunctionsOf(const platform::db::JetTranslation& statement)
{
    const JetStatementKind kind = statement.kind;
    if (kind == JetStatementKind::Select)
        return {kEditSubgroupFunction};
    switch (TargetOf(statement.table)) {
    case Target::PartTables:
        return {kEditPartFileFunction};
    case Target::CharDescriptions:
        return {kind == JetStatementKind::DropTable ? kDeleteCharFunction : kEditCharFunction};
    case Target::Subgroups:
        if (kind == JetStatementKind::Delete)
            return {kDeleteSubgroupFunction};
        if (ChangesRows(kind))
            return {kEditSubgroupFunction};
        return {kind == JetStatementKind::DropTable ? kDeleteCharFunction : kEditCharFunction};
    case Target::Unknown:
        break;
    }
    return {kEditPartFileFunction, kDeleteCharFunction, kEditCharFunction, kDeleteSubgroupFunction,
            kEditSubgroupFunction};
}

bool StatementAllowed(platform::db::Database& file, std::string_view statement)
{
    const std::vector<int> functions = ProtectedFunctionsOf(file.Translate(statement));
    platform::FrameServices* frame = platform::Frame();
    if (!frame)
        return false;
    for (int function : functions)
        if (!frame->CheckFunctionAllowed(function))
            return false;
    return true;
}

} // namespace statementgates
