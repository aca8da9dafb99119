/*
 * Takes a characteristic from the opening of its sheet to its storage in a Part file. PrepareSheet
 * chooses the caption and fills the records when editing, RunCharacteristicSheet lets the user
 * change them, and WriteCharacteristic stores the same records through a temporary document. That
 * document is separate from the active one, whose fields the writing does not touch.
 */
#include "setup/charsheet/CharacteristicWriter.h"

#include "document/CharPages.h"
#include "document/QuorinDoc.h"
#include "platform/ui/Prompt.h"
#include "setup/charsheet/CQDZPropertySheet.h"
#include "setup/charsheet/CharacteristicEditing.h"
#include "setup/charsheet/CharacteristicPages.h"

namespace chareditor {

QString PrepareSheet(CQuorinDoc* active, bool create, CharacteristicPages& pages)
{
    if (!active)
        return "Create a new Characteristic for this part";
    if (create) {
        // WriteCharacteristic passes the old key in this same field of its own document; a new
        // characteristic replaces none, so it is emptied.
        active->m_DeferredTable.clear();
        return "Create a New Characteristic for Part: " + active->m_PartNumber;
    }
    FillPages(*active, pages);
    return EditCaption(*active);
}

bool RunCharacteristicSheet(const QString& caption, CharacteristicPages& pages, const QString& specialOptions)
{
    CQDZPropertySheet sheet(caption, nullptr, 0);
    AddCharacteristicPages(sheet, pages, specialOptions);
    return sheet.DoModal() == platform::IDOK;
}

void WarnOfGageEntryErrors(const CNewCharGage& gage)
{
    const unsigned flags = platform::MB_OK | platform::MB_ICONEXCLAMATION;
    if (gage.m_GageID.startsWith(' '))
        platform::MessageBox("Warning:  'Gage ID' (Input Options) starts with a blank.", "Possible entry error ...",
                             flags);
    // The two checks are independent: an ID that starts with a blank and has position 0 brings up
    // both boxes.
    if (!gage.m_GageID.isEmpty() && gage.m_GageIDPos == 0)
        platform::MessageBox("Warning:  'Position of Gage ID' (Input Options) should not be zero if a GageID is "
                             "specified.",
                             "Possible entry error ...", flags);
}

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
        return oldKey.isEmpty() ? writer.CreateCharacteristic(&pages.required, &pages.optional, &pages.gage,
                                                              &pages.format, &pages.misc)
                                : writer.WriteCharDescTable(&pages.required, &pages.optional, &pages.gage,
                                                            &pages.format, &pages.misc);
    };
    // The chain stops at the first failure. The last read loads back what was just written, so
    // false can also mean that the description was stored but could not be read again. The
    // database is closed either way, since it is open by this point.
    const bool written = writer.Read_VarFieldTable() && describe() && writer.ReadCharDescTable(false);
    writer.ClosePartDatabase();
    return written;
}

} // namespace chareditor
