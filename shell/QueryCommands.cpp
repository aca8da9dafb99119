// The commands that choose or change the subgroups of the active window:
// View > SGs and Chart Options, View > Query Wizard, and Edit > Run an SQL Command on the active window's
// Part file or on one the user chooses.
#include "shell/Initfrm.h"

#include "document/DocumentName.h"
#include "document/QuorinDoc.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/ViewRoles.h"
#include "reports/sqlcommand/SqlCommandDlg.h"
#include "setup/charsheet/CharacteristicEditing.h"
#include "setup/chartoptions/ChartOptionsDlg.h"
#include "setup/query/QueryWizardDlg.h"
#include "shell/ChildFrame.h"
#include "shell/partfile/PartFileSupport.h"

#include <QSet>
#include <algorithm>

namespace {

constexpr int kChartOptions = 32806;
constexpr int kQueryWizard = 32812;
constexpr int kSqlCommand = 32880;

// The windows of a characteristic whose table a statement dropped or
// changed close, with a box that says why.
void CloseUnusableCharacteristic(CInitFrame& frame, CQuorinDoc& doc, CQuorinDoc::TableState state)
{
    const QString text = doc.TableStateText(state) + QStringLiteral("\n\nIts windows are closed.");
    const QList<CmyMDIChildWnd*> windows = partfile::WindowsOf(frame, doc.m_PartFilePath, doc.m_CurrentChar);
    for (CmyMDIChildWnd* child : windows)
        frame.DestroyChild(child);
    platform::MessageBox(text, QStringLiteral("Characteristic changed"), platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

} // namespace

void CInitFrame::RegisterQueryCommands()
{
    m_Commands.SetHandler(kChartOptions, [this] { OnChartOptions(); });
    m_Commands.SetHandler(kQueryWizard, [this] { OnQueryWizard(); });
    m_Commands.SetHandler(kSqlCommand, [this] { OnSqlCommand(); });
}

void CInitFrame::OnQueryWizard()
{
    CQueryWizardDlg dlg;
    dlg.m_pDoc = ActiveDocument();
    dlg.DoModal();
}

void CInitFrame::OnChartOptions()
{
    CmyMDIChildWnd* child = ActiveChild();
    CQuorinDoc* doc = child ? DocumentOf(child) : nullptr;
    if (!doc)
        return;
    CChartOptionsDlg dlg(this);
    dlg.m_pDoc = doc;
    // Cancel leaves the window as it was.
    if (dlg.DoModal() != platform::IDOK)
        return;
    // Whatever the choice, a chart in front starts again at its newest
    // subgroups; its view draws its picture again.
    if (auto* chart = dynamic_cast<CChartViewBase*>(child->widget()))
        chart->m_FirstShown = -1;
    if (auto* view = dynamic_cast<CView*>(child->widget()))
        view->OnUpdate(nullptr, 0);
    child->update();
}

void CInitFrame::OnSqlCommand()
{
    const CQuorinDoc* active = ActiveDocument();
    QString path = active ? active->m_DbPath
                          : partfile::ChoosePartFile(*this, QStringLiteral("Select the Part File for the SQL command ..."),
                                                     QStringLiteral("Select"), false);
    if (path.isEmpty())
        return;
    if (!active) {
        // A command runs on the file named, never on one of its case twins.
        const PartFileLookup file = FindPartFile(path);
        if (file.status == PartFileLookup::Status::Several)
            return;
        if (file.status == PartFileLookup::Status::Found)
            path = file.path;
    }
    CSqlCommandDlg dlg(this);
    dlg.m_PartFilePath = path;
    dlg.DoModal();
    if (dlg.m_CommandsRun == 0)
        return;
    // The statements may have changed what the open windows of the file
    // show; a characteristic whose table went, or whose columns are no
    // longer its fields, has its windows closed, so that nothing is shown
    // or saved under fields it no longer has.
    // Keyed up front: a box may let the closed windows' documents go.
    QList<QPair<CQuorinDoc*, QString>> docs;
    for (CmyMDIChildWnd* child : partfile::WindowsOf(*this, path)) {
        CQuorinDoc* doc = DocumentOf(child);
        if (std::none_of(docs.begin(), docs.end(), [doc](const auto& d) { return d.first == doc; }))
            docs.append({doc, FoldedName(doc->m_CurrentChar)});
    }
    QSet<QString> closed;
    for (const auto& [doc, key] : docs) {
        if (closed.contains(key))
            continue;
        if (const CQuorinDoc::TableState state = doc->CheckCharTable(); state != CQuorinDoc::TableState::Usable) {
            closed.insert(key);
            CloseUnusableCharacteristic(*this, *doc, state);
        } else {
            // Limits a statement wrote into the description judge the
            // next subgroup at once, as those of the characteristic sheet.
            chareditor::RereadKeepingChartChoices(*doc);
            doc->Read_DataTable("GetAll", doc->m_SelMostRecent ? -doc->m_MostRecentCount : 0, 1);
        }
    }
}
