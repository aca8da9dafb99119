/*
 * Runs a file dialog and passes its path through a series of checks, each of which returns early,
 * so the edit is written only at the very end.
 */
#include "setup/charsheet/ExistingFileChooser.h"

#include "platform/dialogs/PartFileDialog.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"

#include <QLineEdit>

namespace {

void ReportMissing(const QString& text)
{
    platform::MessageBox(text, "The file was not found", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

} // namespace

void ChooseExistingFile(QWidget* page, QLineEdit* edit, const ExistingFileChoice& choice)
{
    CPartFileDialog dialog(true, choice.defExt, choice.fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           choice.filter, page);
    dialog.setWindowTitle(choice.title);
    dialog.m_OkText = "Select";
    if (dialog.DoModal() != platform::IDOK)
        return;
    QString path = dialog.GetPathName();
    // The wildcard must not be empty, because every string contains the empty one and no file
    // could then be chosen.
    if (path.contains(choice.wildcard))
        return;
    // The two-argument arg() fills both places in one pass, so a "%1" within the path is not taken
    // for a placeholder.
    const QString missing = QString("Sorry, unable to find the %1 '%2'.\n\nPlease choose a different file.");
    if (!platform::PathExists(path.toStdString())) {
        ReportMissing(missing.arg(choice.fileKind, path));
        return;
    }
    if (!choice.extension.isEmpty() && !path.endsWith(choice.extension, Qt::CaseInsensitive)) {
        // The extension is appended, not exchanged: with ".abc" required, "part.txt" becomes
        // "part.txt.abc", and that name is looked up afresh.
        path += choice.extension;
        if (!platform::PathExists(path.toStdString())) {
            ReportMissing(choice.missingWithExtension.isEmpty() ? missing.arg(choice.fileKind, path)
                                                                : choice.missingWithExtension.arg(path));
            return;
        }
    }
    edit->setText(path);
}
