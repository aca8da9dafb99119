/*
 * Supplies the steps shared by the commands that open, delete and rename. A command usually picks
 * a path with ChoosePartFile, resolves it with FoundPartFile, and lets a temporary document list
 * the characteristics, which ChooseCharacteristics cuts down to the user's choice. Commands that
 * remove something call CloseWindowsFirst, which finds the windows through WindowsOf. Results
 * travel partly through shared state: the frame's m_PartFilePath and the application's field list.
 */
#include "shell/partfile/PartFileSupport.h"

#include "document/AppState.h"
#include "document/DocumentName.h"
#include "document/QuorinDoc.h"
#include "platform/db/Database.h"
#include "platform/dialogs/CharacteristicChooserDlg.h"
#include "platform/dialogs/PartFileDialog.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"
#include "shell/ShellCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>

namespace partfile {

namespace {

// The chooser's view of a temporary document's characteristic list.
class DocumentCharTables : public CharTableNameList {
public:
    // Keeps a reference only, so the document must outlive this object.
    explicit DocumentCharTables(CQuorinDoc& doc) : m_Doc(doc) {}
    QString PartFilePath() const override { return m_Doc.m_PartFilePath; }
    QStringList CharTableNames() const override { return m_Doc.m_CharTableNames.mid(0, m_Doc.m_NumCharTables); }
    void SetCharTableNames(const QStringList& names) override
    {
        // List and count change together, because readers take only the first m_NumCharTables
        // names.
        m_Doc.m_CharTableNames = names;
        m_Doc.m_NumCharTables = int(names.size());
    }

private:
    CQuorinDoc& m_Doc;
};

} // namespace

QString ConnectString(const QString& path)
{
    // The path goes in as it stands: P.mdb gives "DSN=Quorin Part Files;DBQ=P.mdb;FIL=RedISAM;".
    return QStringLiteral("DSN=Quorin Part Files;DBQ=") + path + QStringLiteral(";FIL=RedISAM;");
}

QString ChoosePartFile(CInitFrame& frame, const QString& title, const QString& okText, bool withCharacteristics)
{
    unsigned flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (withCharacteristics)
        flags |= OFN_ENABLETEMPLATE;
    if (QOperatingSystemVersion::current().majorVersion() >= 4)
        flags |= OFN_EXPLORER;
    CPartFileDialog dialog(true, QStringLiteral("mdb"), QString(), flags,
                           QStringLiteral("Vantrel Part Files (*.mdb)|*.mdb||"), &frame);
    dialog.setWindowTitle(title);
    dialog.m_OkText = okText;
    if (dialog.DoModal() != platform::IDOK)
        return {};
    // The frame's path is set before the pattern check, so after a choice of "*.mdb" it holds the
    // pattern although the result is empty. Cancel leaves it as it was.
    frame.m_PartFilePath = dialog.GetPathName();
    if (QFileInfo(frame.m_PartFilePath).fileName().compare(QLatin1String("*.mdb"), Qt::CaseInsensitive) == 0)
        return {};
    return frame.m_PartFilePath;
}

void ReportPartFileNotFound(const QString& path)
{
    platform::MessageBox(
        QStringLiteral("Sorry, unable to find the Part File '%1'.\n\nPlease choose a different part.").arg(path),
        QStringLiteral("The file was not found"), platform::MB_ICONEXCLAMATION);
}

std::optional<QString> FoundPartFile(const QString& path)
{
    const PartFileLookup file = FindPartFile(path);
    if (file.status == PartFileLookup::Status::Missing)
        ReportPartFileNotFound(file.path);
    // A lookup that is neither Missing nor Found also ends here, without a box from this function.
    if (file.status != PartFileLookup::Status::Found)
        return std::nullopt;
    return file.path;
}

bool FunctionAllowed(int function)
{
    // Starts as false, so the function is refused unless the check sets it.
    bool allowed = false;
    CheckFunctionAllowed(function, &allowed);
    return allowed;
}

QList<CmyMDIChildWnd*> WindowsOf(CInitFrame& frame, const QString& partPath, const QString& key)
{
    QList<CmyMDIChildWnd*> windows;
    for (CmyMDIChildWnd* child : frame.ChildrenFromActive()) {
        const CQuorinDoc* doc = CInitFrame::DocumentOf(child);
        // Overview windows are left out even when their document shows the same file, so callers
        // neither close nor update them through this list.
        if (!doc || child->ViewKind() == ChildViewKind::Overview || !::SamePartFile(doc->m_PartFilePath, partPath))
            continue;
        // An empty key stands for the whole file and takes all its windows.
        if (key.isEmpty() || SameName(doc->m_CurrentChar, key))
            windows << child;
    }
    return windows;
}

bool CloseWindowsFirst(CInitFrame& frame, const QString& partPath, const QString& key)
{
    const QList<CmyMDIChildWnd*> windows = WindowsOf(frame, partPath, key);
    // With no window to close there is no question, and the caller goes straight on.
    if (windows.isEmpty())
        return true;
    const QString what = key.isEmpty() ? QStringLiteral("The Part File:\n\n") + WithPartExtension(partPath)
                                       : QStringLiteral("The Characteristic:\n\n") + key;
    const QString text = what + QStringLiteral("\n\nis shown in open windows.\n\n"
                                               "Do you wish to close those windows and delete it?");
    if (platform::MessageBox(text, QStringLiteral("Please confirm..."), platform::MB_YESNO) != platform::IDYES)
        return false;
    // After this loop and the event call below, the pointers in the list must not be used again.
    // The null receiver there runs the pending deferred deletions of all objects, not just of
    // these windows.
    for (CmyMDIChildWnd* child : windows)
        frame.DestroyChild(child);
    // The documents go with their windows now, and close the file before it is touched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

bool IsNoDatabase(const QString& path)
{
    try {
        platform::db::Database probe;
        // A file held by another station answers at once: it is a database.
        probe.SetBusyTimeout(0);
        probe.Open(platform::ResolvePath(path.toStdString()));
    } catch (const platform::db::DbException& e) {
        // Only the unrecognized format counts. Any other database error, such as a busy file,
        // gives false, as does a successful open.
        return e.Number() == platform::db::JetError::kUnrecognizedFormat;
    }
    return false;
}

bool OfferFirstCharacteristic(CQuorinDoc& doc)
{
    const QString question = QStringLiteral("There are no Characteristics in this Part File.\n\n")
                             + QStringLiteral("Do you wish to create one now?\n\n");
    if (platform::MessageBox(question, QStringLiteral("Please confirm..."), platform::MB_YESNO) != platform::IDYES)
        return false;
    // The field list of a variable characteristic of one sample, less that
    // sample and Invalidated.
    doc.m_AttributeFlag = 0;
    // One sample keeps the list short: Date, Time, the sample, the traceability fields,
    // Invalidated. Removing index 2 and then the last entry leaves Date, Time and the traceability
    // fields.
    doc.m_SgSize = 1;
    if (!doc.Read_VarFieldTable())
        return false;
    // The list belongs to the application, so it is still there for the wizard after the caller's
    // temporary document has gone.
    QStringList& fields = doc.m_pApp->m_FieldList;
    // Index 2 stays the same on each pass, since a removal moves the next field into its place.
    // The text test keeps a field that is not a sample from being dropped.
    for (int i = 0; i < doc.m_SgSize; ++i)
        if (fields.size() > 2 && fields[2].contains(QLatin1String("\tsample\t")))
            fields.removeAt(2);
    if (!fields.isEmpty())
        fields.removeLast();
    return true;
}

bool ChooseCharacteristics(CQuorinDoc& doc, QWidget* parent)
{
    // Declared before the chooser, which holds a pointer to it, and so destroyed after it.
    DocumentCharTables names(doc);
    CCharacteristicChooserDlg chooser(parent);
    chooser.m_bMultiSelect = true;
    chooser.m_pDoc = &names;
    return chooser.DoModal() == platform::IDOK;
}

} // namespace partfile
