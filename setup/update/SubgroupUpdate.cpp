#include "setup/update/SubgroupUpdate.h"

#include "document/DocumentSupport.h"
#include "document/Quorindoc.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompt.h"
#include "setup/update/SqlDates.h"
#include "shell/GenericInputDlg.h"

namespace {

constexpr int kUpdateTemplate = 157;
constexpr int kCriterionEdit = 1038;
constexpr int kSetEdit = 1040;

void ExecuteUpdate(CQuorinDoc& doc, const QString& statement)
{
    try {
        doc.m_Database.Execute(statement.toStdString());
    } catch (const platform::db::DbException& e) {
        const QString text = QString("An error occurred trying to Execute UPDATE using the following statement:\n\n\t'%1'\n\n"
                                     "The error was: \n\n\t'%2'.\n")
                                 .arg(statement, docsupport::Description(e));
        platform::MessageBox(text, "Error Updating Subgroups", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    } catch (const platform::db::DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on insert");
    }
}

} // namespace

QString SubgroupUpdateStatement(const QString& key, const QString& criterion, const QString& setList)
{
    QString statement = "UPDATE [" + StoredTableName(key) + "] SET " + setList;
    if (!criterion.isEmpty())
        statement += " WHERE (" + criterion + ")";
    return statement;
}

void RunSubgroupUpdate(CQuorinDoc* doc)
{
    CGenericInputDlg dlg(kUpdateTemplate);
    dlg.m_Slots[0].EditId = kCriterionEdit;
    dlg.m_Slots[1].EditId = kSetEdit;
    if (dlg.DoModal() != platform::IDOK || !doc)
        return;
    // A SET list of blanks only is as empty: it would make no statement.
    const QString setList = RewriteSqlDates(dlg.m_Slots[1].EditText);
    if (setList.isEmpty())
        return;
    const QString criterion = RewriteSqlDates(dlg.m_Slots[0].EditText);
    ExecuteUpdate(*doc, SubgroupUpdateStatement(doc->m_CurrentChar, criterion, setList));
    doc->Read_DataTable("GetAll", doc->m_SelMostRecent ? -doc->m_MostRecentCount : 0, 1);
    doc->UpdateAllViews(nullptr, 0);
}
