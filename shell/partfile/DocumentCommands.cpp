/*
 * Carries out commands on one open document, called by the main frame's handlers. Both edit
 * commands ask FunctionAllowed first and do nothing when it refuses. The Part information and the
 * histogram notes take the same path: texts go from the document into a modal dialog, and only OK
 * brings them back, so Cancel changes nothing. Part texts are then written to the file and copied
 * to the other documents open on it, while the notes stay in their one document.
 */
#include "shell/partfile/DocumentCommands.h"

#include "document/QuorinDoc.h"
#include "document/StatementGates.h"
#include "platform/dialogs/GenericInputDlg.h"
#include "platform/ui/Prompt.h"
#include "setup/partdef/PartDefinitionDlg.h"
#include "shell/Initfrm.h"
#include "shell/UserLevels.h"
#include "shell/partfile/PartFileSupport.h"

#include <QSet>

namespace partfile {

namespace {

constexpr int kNotesTemplate = 2012;
constexpr int kNotesTitleId = 1320;
// Five slots just fit these ids: edits take 1310 to 1314, labels 1315 to 1319, and the title has
// 1320. A sixth slot would give its edit the id of the first label.
constexpr int kFirstNoteLabel = 1315;
constexpr int kFirstNoteEdit = 1310;

void CopyPartTexts(const CQuorinDoc& from, CQuorinDoc& to)
{
    to.m_PartNumber = from.m_PartNumber;
    to.m_PartDescription = from.m_PartDescription;
    to.m_Revision = from.m_Revision;
    to.m_CustomerCode = from.m_CustomerCode;
    to.m_CustomerName = from.m_CustomerName;
}

} // namespace

void OnRedrawAllViews(CQuorinDoc& doc) { doc.UpdateAllViews(nullptr); }

void OnEditCharacteristic(CInitFrame& frame)
{
    if (FunctionAllowed(statementgates::kEditCharFunction))
        frame.EditCharacteristicWizard(false, false);
}

void OnEditPartInfo(CInitFrame& frame, CQuorinDoc& doc)
{
    if (!FunctionAllowed(statementgates::kEditPartFileFunction))
        return;
    CPartDefinitionDlg dlg(&frame);
    dlg.m_Title = QStringLiteral("Edit the current Part information");
    dlg.m_PartNumber = doc.m_PartNumber;
    dlg.m_PartDescription = doc.m_PartDescription;
    dlg.m_Revision = doc.m_Revision;
    dlg.m_CustomerCode = doc.m_CustomerCode;
    dlg.m_CustomerName = doc.m_CustomerName;
    if (dlg.DoModal() != platform::IDOK)
        return;
    doc.m_PartNumber = dlg.m_PartNumber;
    doc.m_PartDescription = dlg.m_PartDescription;
    doc.m_Revision = dlg.m_Revision;
    doc.m_CustomerCode = dlg.m_CustomerCode;
    doc.m_CustomerName = dlg.m_CustomerName;
    doc.WritePartDescTable();
    // The part row belongs to the file: every characteristic open from it shows it.
    QSet<CQuorinDoc*> documents{&doc};
    // A document shown in several windows enters the set once. WindowsOf skips windows without a
    // document, so no null gets in.
    for (CmyMDIChildWnd* child : WindowsOf(frame, doc.m_PartFilePath))
        documents.insert(CInitFrame::DocumentOf(child));
    for (CQuorinDoc* shown : documents) {
        CopyPartTexts(doc, *shown);
        shown->UpdateAllViews(nullptr);
    }
}

void OnEnterHistogramNotes(CQuorinDoc& doc, QWidget* parent)
{
    // Both arrays must keep the same order, as entry i fills slot i: i = 2 pairs Container with
    // label 1317 and edit 1312. The pointers let the last loop write back to the same fields.
    QString* const notes[] = {&doc.m_AuditDate, &doc.m_Inspector, &doc.m_Container, &doc.m_LabelCheck};
    const QString labels[] = {QStringLiteral("Audit Date ..."), QStringLiteral("Inspector  ..."),
                              QStringLiteral("Container  ..."), QStringLiteral("Label Check...")};
    CGenericInputDlg dlg(kNotesTemplate, parent);
    dlg.m_Caption = QStringLiteral("Information for Printed Histogram Report");
    dlg.m_TitleId = kNotesTitleId;
    dlg.m_TitleText = QStringLiteral("The Information shown below will \n appear on the printed Histogram Report.\n");
    for (int i = 0; i < 4; ++i)
        dlg.m_Slots[i] = {kFirstNoteLabel + i, labels[i], kFirstNoteEdit + i, *notes[i]};
    // This slot stands for no note and is not read back.
    dlg.m_Slots[4] = {kFirstNoteLabel + 4, QStringLiteral("DISABLE"), kFirstNoteEdit + 4, QStringLiteral("DISABLE")};
    if (dlg.DoModal() != platform::IDOK)
        return;
    for (int i = 0; i < 4; ++i)
        *notes[i] = dlg.m_Slots[i].EditText;
}

} // namespace partfile
