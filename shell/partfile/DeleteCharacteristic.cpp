// File > Delete a Characteristic from a Part: drops the chosen
// characteristics of a Part file, one confirmation each, and offers to
// delete a file left without any.
#include "shell/Initfrm.h"

#include "document/DocumentName.h"
#include "document/QuorinDoc.h"
#include "document/StatementGates.h"
#include "platform/dialogs/PartFileDialog.h"
#include "platform/ui/Prompt.h"
#include "shell/UserLevels.h"
#include "shell/partfile/PartFileSupport.h"

using namespace partfile;

namespace {

// Deleting the Part file is the protected function of its own: the gate
// comes before the question. `path` is the file, with its extension.
void OfferToDeletePartFile(CInitFrame& frame, CQuorinDoc& doc, const QString& reason, const QString& path,
                           const QString& question)
{
    if (!FunctionAllowed(shell::kDeletePartFileFunction))
        return;
    const QString text = reason + path + QStringLiteral(" \n\n") + question;
    if (platform::MessageBox(text, QStringLiteral("Please confirm..."), platform::MB_YESNO) != platform::IDYES)
        return;
    if (!CloseWindowsFirst(frame, path))
        return;
    doc.ClosePartDatabase();
    DeletePartFile(path, false);
}

bool ConfirmDeletion(const QString& key)
{
    const QString text = QStringLiteral("You have chosen to delete Characteristic:\n\n") + key + QStringLiteral("\n\n")
                         + QStringLiteral("Do you wish to delete that Characteristic?");
    return platform::MessageBox(text, QStringLiteral("Please confirm..."), platform::MB_YESNO) == platform::IDYES;
}

} // namespace

void CInitFrame::OnDeleteCharacteristic()
{
    if (!FunctionAllowed(statementgates::kDeleteCharFunction))
        return;
    const QString path =
        ChoosePartFile(*this, QStringLiteral("Which Part File contains the Characteristic you wish to delete?"),
                       QStringLiteral("This Part"), false);
    if (path.isEmpty())
        return;
    const std::optional<QString> found = FoundPartFile(path);
    if (!found)
        return;
    const QString& file = *found;
    m_PartFilePath = DocumentPartPath(file);
    const QString deleteQuestion = QStringLiteral("Do you wish to delete the Part File?");

    CQuorinDoc doc;
    doc.m_PartFilePath = m_PartFilePath;
    if (!doc.OpenPartDatabase(ConnectString(file))) {
        // A file another station holds, or a damaged one, is no file to delete.
        if (IsNoDatabase(file))
            OfferToDeletePartFile(*this, doc, QStringLiteral("Since we were unable to open the Part File:\n\n"), file,
                                  deleteQuestion);
        return;
    }
    if (!doc.ListCharTables())
        return;
    if (doc.m_NumCharTables == 0) {
        OfferToDeletePartFile(*this, doc, QStringLiteral("There are no characteristics in the Part File:\n\n"), file,
                              deleteQuestion);
        return;
    }

    const int had = doc.m_NumCharTables;
    if (!ChooseCharacteristics(doc, this))
        return;
    int deleted = 0;
    for (const QString& key : doc.m_CharTableNames.mid(0, doc.m_NumCharTables)) {
        if (!ConfirmDeletion(key) || !CloseWindowsFirst(*this, file, key))
            continue;
        if (doc.DeleteCharacteristic(QStringLiteral("DROP TABLE [%1];").arg(StoredTableName(key))))
            ++deleted;
        else
            platform::AfxMessageBox(QStringLiteral("Delete Failed!"));
    }
    if (deleted == had)
        OfferToDeletePartFile(*this, doc, QStringLiteral("You have chosen to delete all of the Characteristics in the file:\n\n"),
                              file, QStringLiteral("Do you wish to delete the Part File also?"));
}
