// The characteristic editor in its create mode: the characteristic sheet,
// then the new characteristic's subgroup table and description row written
// into the Part file, and the offer to open it.
#include "document/CharPages.h"
#include "document/DocumentSupport.h"
#include "document/Quorindoc.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompt.h"
#include "setup/charsheet/CQDZPropertySheet.h"
#include "setup/charsheet/CharacteristicPages.h"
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

} // namespace

void CInitFrame::OnNewCharacteristic() { EditCharacteristicWizard(false, true); }

void CInitFrame::EditCharacteristicWizard(bool partFromFile, bool create)
{
    if (!create)
        return;
    CQuorinApp* app = QuorinApp();
    CharacteristicPages pages;
    QString caption = "Create a new Characteristic for this part";
    if (!partFromFile) {
        CQuorinDoc* active = DocumentOf(ActiveChild());
        if (!active) {
            ReportNoActiveDocument();
            return;
        }
        active->m_DeferredTable.clear();
        caption = "Create a New Characteristic for Part: " + active->m_PartNumber;
    }
    if (!RunCharacteristicSheet(caption, pages, app->m_SpecialOptions))
        return;
    WarnOfGageEntryErrors(pages.gage);
    CNewCharRequired& required = pages.required;
    required.m_CharName = required.m_CharName + " ---- " + required.m_DeptProcess;

    CQuorinDoc* active = partFromFile ? nullptr : DocumentOf(ActiveChild());
    QString path = m_PartFilePath;
    if (!partFromFile) {
        path.clear();
        if (active)
            path = active->m_PartFilePath;
        else
            ReportNoActiveDocument();
    }

    CQuorinDoc writer;
    writer.m_CurrentChar = required.m_CharName;
    writer.m_SgSize = required.m_SubgroupSize;
    writer.m_AttributeFlag = required.m_DataType;
    if (!writer.OpenPartDatabase(QString("DSN=Quorin Part Files;DBQ=%1;FIL=RedISAM;").arg(path))) {
        platform::AfxMessageBox("Error Doing Open in InitFrame", platform::MB_OK | platform::MB_ICONSTOP);
        return;
    }
    const bool written =
        writer.Read_VarFieldTable() && CreateCharacteristic(writer, pages) && writer.ReadCharDescTable(false);
    writer.ClosePartDatabase();
    if (!written)
        return;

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
