#include "setup/update/SubgroupUpdate.h"

#include "document/DocumentSupport.h"
#include "document/QuorinDoc.h"
#include "document/StatementGates.h"
#include "document/StatementProgress.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/dialogs/GenericInputDlg.h"
#include "platform/ui/Prompt.h"

namespace {

constexpr int kUpdateTemplate = 157;
constexpr int kCriterionEdit = 1038;
constexpr int kSetEdit = 1040;

QString WhereClause(const QString& criterion)
{
    return criterion.isEmpty() ? QString() : " WHERE (" + criterion + ")";
}

void ReportRefused(const QString& statement, const platform::db::DbException& e)
{
    const QString text = QString("An error occurred trying to Execute UPDATE using the following statement:\n\n\t'%1'\n\n"
                                 "The error was: \n\n\t'%2'.\n")
                             .arg(statement, docsupport::Description(e));
    platform::MessageBox(text, "Error Updating Subgroups", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// A typed UPDATE may change every subgroup of the characteristic at once:
// the user sees how many it changed before it is kept.
bool ConfirmUpdate(int subgroups, const QString& key)
{
    const QString question =
        QString("This Update will change %1 subgroups of '%2'.\n\nDo you want to make this change?").arg(subgroups).arg(key);
    return platform::MessageBox(question, "Please confirm...", platform::MB_YESNO) == platform::IDYES;
}

// Runs the statement once, after the gates of what it does, in a transaction
// of its own connection to the document's Part file: what the document
// itself writes meanwhile (a gage's subgroup) is refused at once, the
// subgroup kept in its form, and is never kept or dropped with the update.
// Only Yes to the number of subgroups it changed keeps them; true then.
bool ExecuteConfirmed(CQuorinDoc& doc, const QString& statement)
{
    try {
        if (!statementgates::StatementAllowed(doc.m_Database, statement.toStdString()))
            return false;
        platform::db::Database file;
        file.SetDateOrder(doc.m_Database.GetDateOrder());
        file.Open(doc.m_Database.Path());
        platform::db::Transaction run(file);
        platform::db::UserHold hold(file);
        const int subgroups = ExecuteWithProgress(file, statement.toStdString());
        if (!ConfirmUpdate(subgroups, doc.m_CurrentChar))
            return false;
        run.Commit();
        return true;
    } catch (const platform::db::DbException& e) {
        // Cancelled from the progress box: the user knows, and nothing changed.
        if (e.Number() != platform::db::JetError::kCanceled)
            ReportRefused(statement, e);
    } catch (const platform::db::DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on insert");
    }
    return false;
}

} // namespace

QString SubgroupUpdateStatement(const QString& key, const QString& criterion, const QString& setList)
{
    return "UPDATE [" + StoredTableName(key) + "] SET " + setList + WhereClause(criterion);
}

void RunSubgroupUpdate(CQuorinDoc* doc)
{
    CGenericInputDlg dlg(kUpdateTemplate);
    dlg.m_Slots[0].EditId = kCriterionEdit;
    dlg.m_Slots[1].EditId = kSetEdit;
    if (dlg.DoModal() != platform::IDOK || !doc)
        return;
    // A SET list of blanks only is as empty: it would make no statement.
    const QString setList = dlg.m_Slots[1].EditText.trimmed();
    if (setList.isEmpty())
        return;
    const QString statement = SubgroupUpdateStatement(doc->m_CurrentChar, dlg.m_Slots[0].EditText.trimmed(), setList);
    if (ExecuteConfirmed(*doc, statement))
        doc->Read_DataTable("GetAll", doc->m_SelMostRecent ? -doc->m_MostRecentCount : 0, 1);
}
