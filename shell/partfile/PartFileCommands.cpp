// The main frame's commands on whole Part files: open characteristics into
// windows, close every window of the current Part file, delete a Part file,
// and rename a characteristic (Change Identification runs Open to choose it).
#include "shell/Initfrm.h"

#include "document/QuorinDoc.h"
#include "platform/dialogs/PartFileDialog.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"
#include "shell/ChildFrame.h"
#include "shell/QuorinApp.h"
#include "shell/UserLevels.h"
#include "shell/partfile/DocumentCommands.h"
#include "shell/partfile/PartFileSupport.h"
#include "shell/partfile/RenameCharacteristic.h"

#include <QAction>

using namespace partfile;

void CInitFrame::RegisterPartFileCommands()
{
    m_Commands.SetHandler(57601, [this] { OnOpenPartFile(); });
    m_Commands.SetHandler(32830, [this] { OnClosePartFile(); });
    // Ctrl+F4, as the menu item says.
    QAction* close = m_Commands.Action(32830);
    close->setShortcut(QKeySequence(QStringLiteral("Ctrl+F4")));
    close->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only once its action belongs to a widget. With the window context it then
    // fires while this frame's window is active.
    addAction(close);
    m_Commands.SetHandler(32817, [this] { OnDeletePartFile(); });
    m_Commands.SetHandler(32867, [this] { OnChangeIdentification(); });
    m_Commands.SetHandler(32818, [this] { OnDeleteCharacteristic(); });
    // The document is looked up when the command runs, not at registration, so the handler follows
    // the active window and does nothing without a suitable one.
    m_Commands.SetHandler(32700, [this] {
        if (CQuorinDoc* doc = ActiveDocument())
            OnRedrawAllViews(*doc);
    });
    m_Commands.SetHandler(32816, [this] { EditCharacteristic(); });
    m_Commands.SetHandler(32815, [this] {
        if (CQuorinDoc* doc = ActiveDocument())
            OnEditPartInfo(*this, *doc);
    });
    m_Commands.SetHandler(32877, [this] {
        if (CQuorinDoc* doc = ActiveDocument())
            OnEnterHistogramNotes(*doc, this);
    });
}

void CInitFrame::EditCharacteristic()
{
    if (ActiveDocument())
        OnEditCharacteristic(*this);
}

// Null both without a child window and for an Overview window, so the commands built on it do
// nothing there.
CQuorinDoc* CInitFrame::ActiveDocument() const
{
    const CmyMDIChildWnd* child = ActiveChild();
    if (!child || child->ViewKind() == ChildViewKind::Overview)
        return nullptr;
    return DocumentOf(child);
}

void CInitFrame::OnOpenPartFile()
{
    const QString path = ChoosePartFile(*this, QStringLiteral("Select the Part File that you wish to Open ..."),
                                  QStringLiteral("Open"), true);
    if (path.isEmpty())
        return;
    const std::optional<QString> found = FoundPartFile(path);
    if (!found)
        return;
    // ChoosePartFile has already left the raw choice in this field. It is replaced by the form
    // that documents keep, which the code below compares and builds names with.
    m_PartFilePath = DocumentPartPath(*found);

    QStringList chosen;
    bool createOne = false;
    {
        // This document only reads the list of characteristics. The block ends its life before the
        // wizard, the rename or the real documents turn to the same file.
        CQuorinDoc doc;
        doc.m_PartFilePath = m_PartFilePath;
        if (!doc.OpenPartDatabase(ConnectString(m_PartFilePath)) || !doc.ListCharTables())
            return;
        // The offer is made only for a file without characteristics. Declining it leads on to the
        // chooser with an empty list.
        createOne = doc.m_NumCharTables == 0 && OfferFirstCharacteristic(doc);
        if (!createOne && !ChooseCharacteristics(doc, this))
            return;
        // Only the first m_NumCharTables entries of the list count.
        chosen = doc.m_CharTableNames.mid(0, doc.m_NumCharTables);
    }
    if (createOne) {
        EditCharacteristicWizard(true, true);
        return;
    }

    if (m_RenameMode == 1) {
        m_RenameMode = 0;
        // Nothing chosen renames nothing.
        if (chosen.isEmpty())
            return;
        // The chooser allows several names, but a rename takes just the first. An empty new key
        // means nothing was renamed, so CharacteristicRenamed is not called.
        if (const QString newKey = RenameCharacteristic(m_PartFilePath, chosen.first(), this); !newKey.isEmpty())
            CharacteristicRenamed(m_PartFilePath, chosen.first(), newKey);
        return;
    }
    CQuorinApp* app = QuorinApp();
    // A document is named by path and key with a comma between them, so each chosen key opens on
    // its own. An empty choice opens nothing.
    for (const QString& key : chosen)
        app->OpenDocumentFile(m_PartFilePath + "," + key);
}

void CInitFrame::OnChangeIdentification()
{
    m_RenameMode = 1;
    OnOpenPartFile();
    // Open clears the mode only when it gets as far as the rename. It can return earlier, for
    // instance on Cancel, and without this line the next plain Open would rename instead of
    // opening windows.
    m_RenameMode = 0;
}

void CInitFrame::OnClosePartFile()
{
    const CQuorinDoc* active = DocumentOf(ActiveChild());
    if (!active)
        return;
    const QList<CmyMDIChildWnd*> windows = WindowsOf(*this, active->m_PartFilePath);
    // The whole list is put to the check before the first window is destroyed, so a refusal leaves
    // all of them open. The list is separate from the frame's own, so destroying children does not
    // disturb the loop.
    if (!MayCloseChildren(windows))
        return;
    for (CmyMDIChildWnd* child : windows)
        DestroyChild(child);
}

void CInitFrame::OnDeletePartFile()
{
    if (!FunctionAllowed(shell::kDeletePartFileFunction))
        return;
    const QString path = ChoosePartFile(*this, QStringLiteral("Select the Part File to be PERMANENTLY deleted ..."),
                                        QStringLiteral("Delete"), true);
    if (path.isEmpty())
        return;
    const QString question = QStringLiteral("Are you SURE you wish to permanently delete the Part File:\n\n") + path
                             + QStringLiteral("\n\n") + QStringLiteral("and all of the characteristics it contains?");
    if (platform::MessageBox(question, QStringLiteral("Please confirm..."), platform::MB_YESNO) != platform::IDYES)
        return;
    // This comes after the confirmation, so a user who says No there loses no windows, and before
    // the deletion, so that no document still holds the file. A No here also keeps the file.
    if (!CloseWindowsFirst(*this, path))
        return;
    DeletePartFile(path, true);
}
