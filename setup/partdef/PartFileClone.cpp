/*
 * Clones a Part file for the dialog's Clone button. The handler gathers the typed texts, the
 * chosen source and the target path, then hands them to ClonePartFile. That works on a file under
 * construction: it is copied, opened as a database, changed inside one transaction, closed, and
 * only then given its final name. Each stage reports failure by returning false, which ends the
 * whole clone.
 */
#include "setup/partdef/PartFileClone.h"

#include "document/AppState.h"
#include "document/DocumentName.h"
#include "document/QuorinDoc.h"
#include "platform/dialogs/PartFileDialog.h"
#include "platform/os/CopyFileWithMessage.h"
#include "platform/os/FileUnderConstruction.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Prompt.h"
#include "setup/partdef/PartDefinitionDlg.h"

#include <QLineEdit>

namespace db = platform::db;

namespace partdef {
namespace {

// One hook for the whole process; while it is empty, Reached does nothing.
std::function<void(CloneStep)> g_StepHook;

void Reached(CloneStep step)
{
    if (g_StepHook)
        g_StepHook(step);
}

// The subgroups of every characteristic go, but those invalidated for good.
bool DeleteSubgroups(CQuorinDoc& doc)
{
    // Only the first m_NumCharTables names are used, so ListCharTables must have run before this.
    for (const QString& name : doc.m_CharTableNames.mid(0, doc.m_NumCharTables)) {
        // The NULL test is needed because in SQL a comparison of NULL with 'Z' is not true;
        // without it the ordinary subgroups, which carry no mark, would stay in the copy.
        const QString statement =
            "DELETE * FROM [" + StoredTableName(name) + "] WHERE INVALIDATED IS NULL OR INVALIDATED <> 'Z'";
        try {
            doc.m_Database.Execute(statement.toStdString());
        } catch (const db::DbException& e) {
            platform::MessageBox(QString("An error occurred trying to Execute DOSQL using the following statement:\n\n"
                                         "\t'%1'\n\nThe error was: \n\n\t'%2'.\n")
                                     .arg(statement, QString::fromStdString(e.Description())),
                                 QStringLiteral("Error Writing Variable Field Table"),
                                 platform::MB_OK | platform::MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

// The copy at `buildPath` takes the typed identification and loses its
// subgroups, all or nothing.
bool MakeNewPartFile(CQuorinDoc& doc, const QString& buildPath, const PartIdentity& typed)
{
    if (!doc.OpenPartDatabase("DSN=Quorin Part Files;DBQ=" + buildPath + ";FIL=RedISAM;"))
        return false;
    // Set only around this trial query, which finds out whether the database has the table that
    // marks a Part file; the message below reports the failure.
    doc.m_SuppressDaoError = true;
    if (!doc.OpenDocRecordset(QStringLiteral("SELECT * FROM [_QDZ1_Part Description]"))) {
        platform::AfxMessageBox(QStringLiteral("ReadPartDescTable failed in DIR!\nTherefore, this is not an Vantrel Part File."));
        return false;
    }
    doc.m_SuppressDaoError = false;
    // The file under construction keeps its own extension.
    doc.m_PartFilePath = buildPath;
    // Both reads come before the changes: the first so that the typed texts replace what was read
    // and not the reverse, the second to list the tables that DeleteSubgroups empties.
    if (!doc.ReadPartDescTable() || !doc.ListCharTables())
        return false;
    // The part number is taken even when empty. The other four replace the source's text only when
    // something was typed: with source revision "B" and an empty entry, the clone keeps "B".
    doc.m_PartNumber = typed.partNumber;
    const std::pair<QString*, const QString*> kept[] = {{&doc.m_PartDescription, &typed.description},
                                                        {&doc.m_CustomerName, &typed.customerName},
                                                        {&doc.m_CustomerCode, &typed.customerCode},
                                                        {&doc.m_Revision, &typed.revision}};
    for (const auto& [field, text] : kept)
        if (!text->isEmpty())
            *field = *text;
    // A new Part file: created now.
    doc.m_CreationDate[0] = 0;
    try {
        db::Transaction transaction(doc.m_Database);
        // Leaving here skips Commit, so neither the new identification nor the deletions from
        // earlier tables are kept when a later table fails.
        if (!doc.WritePartDescTable() || !DeleteSubgroups(doc))
            return false;
        transaction.Commit();
        return true;
    } catch (const db::DbException& e) {
        platform::AfxMessageBox(QString::fromStdString(e.Description()), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    } catch (const db::DbMemoryException&) {
        platform::AfxMessageBox(QStringLiteral("dao mem catch on insert"));
    }
    return false;
}

} // namespace

void SetCloneStepHook(std::function<void(CloneStep)> hook) { g_StepHook = std::move(hook); }

bool CopyPartFile(const QString& source, const QString& buildPath, const QString& target)
{
    unsigned long error = 0;
    QString errorText;
    CopyFileWithMessage(source, buildPath, &error, &errorText);
    if (error == 0)
        return true;
    // Names the target and not buildPath, because the user never chose the name of the file under
    // construction.
    platform::MessageBox(QString("The error '%1' occurred while copying the file:\n\n'%2'\n\nto:\n\n'%3'\n\n"
                                 "The part file has not been created.")
                             .arg(errorText, source, target),
                         QStringLiteral("Error creating a Part File"));
    return false;
}

bool ClonePartFile(const QString& source, const QString& target, const PartIdentity& typed)
{
    if (!PartFileNameFits(target))
        return false;
    // Lives until the function returns, so every return before Finish leaves the copy without its
    // final name.
    platform::FileUnderConstruction copy(target, QStringLiteral("Cloning"));
    if (!CopyPartFile(source, copy.Path(), target))
        return false;
    Reached(CloneStep::Copied);
    bool made = false;
    {
        // The inner block closes and destroys the document before Finish runs, so the database is
        // no longer open when its file gets the final name. The close also runs when the changes
        // failed.
        CQuorinDoc doc;
        made = MakeNewPartFile(doc, copy.Path(), typed);
        doc.ClosePartDatabase();
    }
    if (!made)
        return false;
    Reached(CloneStep::Committed);
    if (copy.Finish())
        return true;
    platform::MessageBox(QString("The part file '%1' has not been created.").arg(target),
                         QStringLiteral("Error creating a Part File"), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
}

} // namespace partdef

void CPartDefinitionDlg::OnClonePartFile()
{
    auto text = [this](int id) { return platform::Control<QLineEdit>(this, id)->text(); };
    // The texts come straight from the edits, so the dialog's members stay as they were if the
    // clone is given up.
    const partdef::PartIdentity typed{text(kPartNumberId), text(kPartDescriptionId), text(kCustomerNameId),
                                      text(kCustomerCodeId), text(kRevisionId)};
    if (RefuseControlCharacters(QStringLiteral("Part Number"), typed.partNumber))
        return;
    const std::optional<QString> source =
        PickPartFileToClone(QStringLiteral("Select the Part File that you wish to Clone ..."), this);
    if (!source || FindPartFile(*source).status != PartFileLookup::Status::Found)
        return;
    const QString target = SharedState().m_NewPartFilePath;
    // chopped(4) drops the dot and three letters of the extension for display: "C12.QDZ" is shown
    // as "C12". The full paths are still used for the copy.
    const QString chosen = QString("You have chosen to clone a new Part File:\n %1 \n\n from the existing Part File:\n %2.")
                               .arg(target.chopped(4), source->chopped(4));
    const QString question = chosen + " \n\nThis will create a new Part File exactly like the\n"
                                      "existing one except there will be no subgroups in it.";
    if (platform::MessageBox(question, QStringLiteral("Cloning ..."), platform::MB_OKCANCEL) != platform::IDOK)
        return;
    // A failed clone has already shown its message; the dialog stays open, so another source can
    // be tried.
    if (!partdef::ClonePartFile(*source, target, typed))
        return;
    platform::AfxMessageBox(QStringLiteral("Your New Part File has been Cloned."));
    done(platform::kIdCancel);
}
