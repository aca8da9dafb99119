#include "setup/update/SubgroupUpdate.h"

#include "document/DocumentSupport.h"
#include "document/QuorinDoc.h"
#include "document/StatementGates.h"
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

// The subgroups the statement changes, found by running it in a transaction
// that is rolled back once it has passed the gates of what it does; -1 when
// a gate or the engine refuses it (the engine's refusal reported then).
int CountChanged(CQuorinDoc& doc, const QString& statement)
{
    try {
        if (!statementgates::StatementAllowed(doc.m_Database, statement.toStdString()))
            return -1;
        return doc.m_Database.TrialExecute(statement.toStdString());
    } catch (const platform::db::DbException& e) {
        ReportRefused(statement, e);
    } catch (const platform::db::DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on insert");
    }
    return -1;
}

// A typed UPDATE may change every subgroup of the characteristic at once:
// the user sees how many before it runs.
bool ConfirmUpdate(int subgroups, const QString& key)
{
    const QString question =
        QString("This Update will change %1 subgroups of '%2'.\n\nDo you want to make this change?").arg(subgroups).arg(key);
    return platform::MessageBox(question, "Please confirm...", platform::MB_YESNO) == platform::IDYES;
}

void ExecuteUpdate(CQuorinDoc& doc, const QString& statement)
{
    try {
        doc.m_Database.Execute(statement.toStdString());
    } catch (const platform::db::DbException& e) {
        ReportRefused(statement, e);
    } catch (const platform::db::DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on insert");
    }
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
    const int subgroups = CountChanged(*doc, statement);
    if (subgroups < 0 || !ConfirmUpdate(subgroups, doc->m_CurrentChar))
        return;
    ExecuteUpdate(*doc, statement);
    doc->Read_DataTable("GetAll", doc->m_SelMostRecent ? -doc->m_MostRecentCount : 0, 1);
}
