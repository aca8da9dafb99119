#include "reports/sqlcommand/SqlCommand.h"

#include "document/DocumentSupport.h"
#include "document/QuorinDoc.h"
#include "document/StatementGates.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"

namespace db = platform::db;

namespace {

void ReportRefused(const QString& command, const db::DbException& e)
{
    platform::MessageBox(QString("An error occurred trying to Execute DOSQL using the following statement:\n\n\t'%1'\n\n"
                                 "The error was: \n\n\t'%2'.\n")
                             .arg(command, docsupport::Description(e)),
                         "Error Writing Variable Field Table", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// The subgroups stored in `table` now.
int SubgroupsIn(db::Database& file, const std::string& table)
{
    db::Recordset count(file);
    count.Open("SELECT Count(*) FROM [" + table + "]");
    return count.GetLong(0);
}

// What the statement does to the file, in words: the rows it changes, or for
// a statement on a table as a whole, the table and the subgroups it holds.
QString Consequence(db::Database& file, const std::string& statement)
{
    const int rows = file.TrialExecute(statement);
    const db::JetTranslation t = file.Translate(statement);
    const QString table = DisplayTableName(QString::fromStdString(t.table));
    switch (t.kind) {
    case db::JetStatementKind::DropTable:
        return QString("This command will delete the table '%1' and the %2 subgroups it holds.")
            .arg(table)
            .arg(SubgroupsIn(file, t.table));
    case db::JetStatementKind::AlterTable:
        return QString("This command will change the columns of the table '%1' and the %2 subgroups it holds.")
            .arg(table)
            .arg(SubgroupsIn(file, t.table));
    case db::JetStatementKind::CreateTable:
        return QString("This command will create the table '%1'.").arg(table);
    case db::JetStatementKind::CreateIndex:
    case db::JetStatementKind::DropIndex:
        return QString("This command will change the indexes of the table '%1'.").arg(table);
    default:
        return QString("This command will change %1 subgroups.").arg(rows);
    }
}

bool ConfirmChange(const QString& consequence)
{
    return platform::MessageBox(consequence + "\n\nDo you want to keep this change?", "Please confirm...",
                                platform::MB_YESNO) == platform::IDYES;
}

// The statement first passes the gates of what it does; its consequence is
// then found by running it in a transaction that is rolled back before the
// user is asked: no lock is held while they decide.
bool ExecuteConfirmed(db::Database& file, const QString& command)
{
    const std::string statement = command.toStdString();
    try {
        if (!statementgates::StatementAllowed(file, statement))
            return false;
        if (!ConfirmChange(Consequence(file, statement)))
            return false;
        db::Transaction run(file);
        file.Execute(statement);
        run.Commit();
        return true;
    } catch (const db::DbException& e) {
        ReportRefused(command, e);
    } catch (const db::DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on insert");
    }
    return false;
}

} // namespace

bool RunSqlCommand(const QString& partFilePath, const QString& command)
{
    CQuorinDoc doc;
    doc.m_PartFilePath = partFilePath;
    if (!doc.OpenPartDatabase("DSN=Quorin Part Files;DBQ=" + partFilePath + ";FIL=RedISAM;")) {
        platform::AfxMessageBox("Oops!  Couldn't open your file.");
        return false;
    }
    const bool committed = ExecuteConfirmed(doc.m_Database, command);
    doc.ClosePartDatabase();
    if (committed)
        platform::AfxMessageBox("Your command has been processed.");
    return committed;
}
