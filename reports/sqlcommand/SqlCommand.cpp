#include "reports/sqlcommand/SqlCommand.h"

#include "document/DocumentSupport.h"
#include "document/QuorinDoc.h"
#include "platform/db/DbError.h"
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

bool ConfirmChange(int rows)
{
    const QString question =
        QString("This command will change %1 subgroups.\n\nDo you want to keep this change?").arg(rows);
    return platform::MessageBox(question, "Please confirm...", platform::MB_YESNO) == platform::IDYES;
}

// The rows `command` changes, found by running it in a transaction that is
// rolled back before the user is asked: no lock is held while they decide.
int TrialRun(db::Database& file, const std::string& command)
{
    db::Transaction trial(file);
    return file.Execute(command);
}

bool ExecuteConfirmed(db::Database& file, const QString& command)
{
    const std::string statement = command.toStdString();
    try {
        if (!ConfirmChange(TrialRun(file, statement)))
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
