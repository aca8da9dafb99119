// File > Create a New Part File: a new Part file copied from the master file,
// described by the part definition dialog, then its first characteristic.
#include "document/DocumentName.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "platform/dialogs/PartFileDialog.h"
#include "platform/os/FileUnderConstruction.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"
#include "setup/partdef/PartDefinitionDlg.h"
#include "setup/partdef/PartFileClone.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"

#include <QFileInfo>

namespace {

const QString kCreateErrorCaption = "Error creating a Part File";

// The file named in the dialog, with its extension; empty when the user
// gave up. Names with a comma or a control character, names of existing
// files and names too long
// for the journal are refused and the dialog comes again.
QString ChooseNewPartFile(CInitFrame* frame)
{
    for (;;) {
        // No default extension: a bare name gets ".MDB" below.
        CPartFileDialog dialog(true, QString(), QString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER,
                               "Vantrel Part Files (*.mdb)|*.mdb||", frame);
        dialog.setWindowTitle("Enter the File Name for this new Part");
        dialog.m_OkText = "Create";
        if (dialog.DoModal() != platform::IDOK)
            return {};
        QString path = dialog.GetPathName();
        frame->m_PartFilePath = path;
        if (QFileInfo(path).fileName() == "*.mdb")
            return {};
        if (path.contains(',')) {
            platform::AfxMessageBox("Error:  Your file name: '" + path + "' \n\nmay NOT contain COMMAs.\n\n" +
                                    "\t     Please enter another name.");
            continue;
        }
        // The file's name goes into the station's lines and the layouts as
        // one field of one line.
        if (RefuseControlCharacters(QStringLiteral("File Name"), QFileInfo(path).fileName()))
            continue;
        if (!path.endsWith(".MDB", Qt::CaseInsensitive))
            path += ".MDB";
        frame->m_PartFilePath = path;
        // The file is made under exactly this name: only a file of this very
        // name stands in its way.
        if (QFileInfo::exists(QString::fromStdString(platform::WritePath(path.toStdString())))) {
            platform::AfxMessageBox("Error:  The file '" + path + "' already exists.\n\n" +
                                    "\t     Please choose another name.");
            continue;
        }
        if (!PartFileNameFits(path))
            continue;
        return path;
    }
}

// The file name without folder and extension; nothing for a file at the
// top of the tree.
QString ProposedPartNumber(const QString& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 1 ? path.mid(slash + 1).chopped(4) : QString();
}

// Writes the part description and the field lines into the copy at
// `buildPath`. A failure says so; the caller removes the half-made file.
bool DescribeNewPartFile(const CPartDefinitionDlg& definition, const QString& buildPath, const QString& path)
{
    CQuorinDoc doc;
    doc.m_PartNumber = definition.m_PartNumber;
    doc.m_PartDescription = definition.m_PartDescription;
    doc.m_Revision = definition.m_Revision;
    doc.m_CustomerCode = definition.m_CustomerCode;
    doc.m_CustomerName = definition.m_CustomerName;
    // Opened here, the document writes the copy and not the file the frame names.
    const bool opened = doc.OpenPartDatabase("DSN=Quorin Part Files;DBQ=" + buildPath + ";FIL=RedISAM;");
    const char* failure = nullptr;
    if (opened && !doc.WritePartDescTable())
        failure = "Error Writing PDTable in IF";
    else if (opened && !doc.WriteVarFieldTable())
        failure = "Error Writing VFDTable in IF";
    doc.ClosePartDatabase();
    if (opened && !failure)
        return true;
    if (failure)
        platform::AfxMessageBox(failure, platform::MB_OK | platform::MB_ICONSTOP);
    platform::MessageBox("The part file '" + path + "' has not been created.", kCreateErrorCaption,
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
}

} // namespace

void CInitFrame::OnNewPartFile()
{
    CQuorinApp* app = QuorinApp();
    const QString path = ChooseNewPartFile(this);
    if (path.isEmpty())
        return;
    app->m_NewPartFilePath = path;

    const bool access2000 =
        options::OptionText(app->m_SpecialOptions.toStdString()).Has(options::keywords::kAccessVer2000);
    CPartDefinitionDlg definition(this);
    definition.m_Title = QString("Create a New Part File           (compatibilty: Access ") +
                         (access2000 ? "2000" : "97") + ")";
    definition.m_PartNumber = ProposedPartNumber(path);
    if (definition.DoModal() != platform::IDOK)
        return;

    // Built under a name of its own: the new name stands only for a whole file.
    platform::FileUnderConstruction file(path, "New Part");
    if (!partdef::CopyPartFile(MasterPartFile(*app), file.Path(), path) ||
        !DescribeNewPartFile(definition, file.Path(), path))
        return;
    if (!file.Finish()) {
        platform::MessageBox("The part file '" + path + "' has not been created.", kCreateErrorCaption,
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    EditCharacteristicWizard(true, true);
}
