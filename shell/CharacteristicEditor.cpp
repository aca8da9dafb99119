// The characteristic editor: the characteristic sheet, then the
// characteristic written into the Part file. A new one gets its subgroup
// table and the offer to open it; an edited one is shown anew in its window.
#include "document/CharPages.h"
#include "document/DocumentSupport.h"
#include "document/QuorinDoc.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompt.h"
#include "setup/charsheet/CQDZPropertySheet.h"
#include "setup/charsheet/CharacteristicPages.h"
#include "shell/CharacteristicEditing.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"

namespace {

void ReportNoActiveDocument()
{
    platform::MessageBox("Unable to find an active document", "An unexpected error has occurred",
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// Shows the sheet; true after "All Done (Save)".
bool RunCharacteristicSheet(const QString& caption, CharacteristicPages& pages, const QString& specialOptions)
{
    CQDZPropertySheet sheet(caption, nullptr, 0);
    AddCharacteristicPages(sheet, pages, specialOptions);
    return sheet.DoModal() == platform::IDOK;
}

// A gage ID that a gage record will hardly match; the characteristic is
// saved all the same.
void WarnOfGageEntryErrors(const CNewCharGage& gage)
{
    const unsigned flags = platform::MB_OK | platform::MB_ICONEXCLAMATION;
    if (gage.m_GageID.startsWith(' '))
        platform::MessageBox("Warning:  'Gage ID' (Input Options) starts with a blank.", "Possible entry error ...",
                             flags);
    if (!gage.m_GageID.isEmpty() && gage.m_GageIDPos == 0)
        platform::MessageBox("Warning:  'Position of Gage ID' (Input Options) should not be zero if a GageID is "
                             "specified.",
                             "Possible entry error ...", flags);
}

// The subgroup table and the description row of a new characteristic, in
// one transaction: a refused row leaves no table behind.
bool CreateCharacteristic(CQuorinDoc& writer, CharacteristicPages& pages)
{
    try {
        platform::db::Transaction transaction(writer.m_Database);
        if (!writer.CreateCharTable() ||
            !writer.WriteCharDescTable(&pages.required, &pages.optional, &pages.gage, &pages.format, &pages.misc))
            return false;
        transaction.Commit();
        return true;
    } catch (const platform::db::DbException& e) {
        platform::MessageBox(docsupport::Description(e), "Error Creating New Char Table",
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
}

// The characteristic of the pages written into the Part file `path`
// through a document of its own: a new one (`oldKey` empty) with its
// subgroup table, an edited one in place of `oldKey`. Each step runs only
// when the one before succeeded, and reports its own failure.
bool WriteCharacteristic(const QString& path, CharacteristicPages& pages, const QString& oldKey)
{
    const CNewCharRequired& required = pages.required;
    CQuorinDoc writer;
    writer.m_CurrentChar = required.m_CharName;
    writer.m_SgSize = required.m_SubgroupSize;
    writer.m_AttributeFlag = required.m_DataType;
    writer.m_DeferredTable = oldKey;
    if (!writer.OpenPartDatabase(QString("DSN=Quorin Part Files;DBQ=%1;FIL=RedISAM;").arg(path))) {
        platform::AfxMessageBox("Error Doing Open in InitFrame", platform::MB_OK | platform::MB_ICONSTOP);
        return false;
    }
    const auto describe = [&] {
        return oldKey.isEmpty() ? CreateCharacteristic(writer, pages)
                                : writer.WriteCharDescTable(&pages.required, &pages.optional, &pages.gage,
                                                            &pages.format, &pages.misc);
    };
    const bool written = writer.Read_VarFieldTable() && describe() && writer.ReadCharDescTable(false);
    writer.ClosePartDatabase();
    return written;
}

// The sheet's caption, with the pages of an edited characteristic filled
// from its document. `active` is the active window's document, nullptr for
// a Part file named in a Part-file dialog.
QString PrepareSheet(CQuorinDoc* active, bool create, CharacteristicPages& pages)
{
    if (!active)
        return "Create a new Characteristic for this part";
    if (create) {
        active->m_DeferredTable.clear();
        return "Create a New Characteristic for Part: " + active->m_PartNumber;
    }
    chareditor::FillPages(*active, pages);
    return chareditor::EditCaption(*active);
}

// The window of the edited characteristic shows what was written, under
// the written key.
void ShowEditedCharacteristic(CInitFrame& frame, CQuorinDoc& doc, const QString& key)
{
    if (doc.m_CurrentChar != key)
        frame.RenameOpenDocument(doc, key);
    if (chareditor::RereadKeepingChartChoices(doc))
        doc.UpdateAllViews(nullptr);
}

} // namespace

void CInitFrame::OnNewCharacteristic() { EditCharacteristicWizard(false, true); }

void CInitFrame::EditCharacteristicWizard(bool partFromFile, bool create)
{
    CQuorinApp* app = QuorinApp();
    CQuorinDoc* active = nullptr;
    if (!create || !partFromFile) {
        active = DocumentOf(ActiveChild());
        if (!active) {
            ReportNoActiveDocument();
            return;
        }
    }
    CQuorinDoc* edited = create ? nullptr : active;
    CharacteristicPages pages;
    if (!RunCharacteristicSheet(PrepareSheet(active, create, pages), pages, app->m_SpecialOptions))
        return;
    WarnOfGageEntryErrors(pages.gage);
    CNewCharRequired& required = pages.required;
    required.m_CharName = required.m_CharName + " ---- " + required.m_DeptProcess;
    if (edited)
        chareditor::RenewGageSignup(*edited, pages.gage, app->m_SpecialOptions, app->CommGuests());

    active = edited ? edited : partFromFile ? nullptr : DocumentOf(ActiveChild());
    QString path = m_PartFilePath;
    if (!partFromFile) {
        path.clear();
        if (active)
            path = active->m_PartFilePath;
        else
            ReportNoActiveDocument();
    }
    if (!WriteCharacteristic(path, pages, edited ? edited->m_CurrentChar : QString()))
        return;
    if (edited) {
        ShowEditedCharacteristic(*this, *edited, required.m_CharName);
        return;
    }
    if (active) {
        if (!active->ReadCharDescTable(false))
            return;
        active->UpdateAllViews(nullptr);
    }
    if (platform::MessageBox("Do you wish to open this Part / Characteristic file now?", "Please confirm...",
                             platform::MB_YESNO) != platform::IDYES)
        return;
    const qsizetype extension = path.toUpper().indexOf(".MDB");
    app->OpenDocumentFile((extension >= 0 ? path.left(extension) : path) + "," + required.m_CharName);
}
