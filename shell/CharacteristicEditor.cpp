// The characteristic editor as the main frame runs it: the document of the
// active window, the sheet and the writing (setup/charsheet), then the
// edited characteristic shown anew in its window under its new key, or the
// offer to open a new one.
#include "document/CharPages.h"
#include "document/QuorinDoc.h"
#include "platform/ui/Prompt.h"
#include "setup/charsheet/CharacteristicEditing.h"
#include "setup/charsheet/CharacteristicPages.h"
#include "setup/charsheet/CharacteristicWriter.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"

namespace {

void ReportNoActiveDocument()
{
    platform::MessageBox("Unable to find an active document", "An unexpected error has occurred",
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// The window of the edited characteristic shows what was written, under
// the written key.
void ShowEditedCharacteristic(CInitFrame& frame, CQuorinDoc& doc, const QString& key)
{
    if (doc.m_CurrentChar != key)
        frame.CharacteristicRenamed(doc.m_PartFilePath, doc.m_CurrentChar, key);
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
    const QString caption = chareditor::PrepareSheet(active, create, pages);
    if (!chareditor::RunCharacteristicSheet(caption, pages, app->m_SpecialOptions))
        return;
    chareditor::WarnOfGageEntryErrors(pages.gage);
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
    if (!chareditor::WriteCharacteristic(path, pages, edited ? edited->m_CurrentChar : QString()))
        return;
    if (edited) {
        ShowEditedCharacteristic(*this, *edited, required.m_CharName);
        return;
    }
    // The active window's subgroups are not read again: its chart choices
    // stay with them.
    if (active) {
        if (!chareditor::RereadKeepingChartChoices(*active))
            return;
        active->UpdateAllViews(nullptr);
    }
    if (platform::MessageBox("Do you wish to open this Part / Characteristic file now?", "Please confirm...",
                             platform::MB_YESNO) != platform::IDYES)
        return;
    app->OpenDocumentFile(path + "," + required.m_CharName);
}
