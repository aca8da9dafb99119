#include "setup/charsheet/ExistingFileChooser.h"

#include "platform/dialogs/PartFileDialog.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"

#include <QLineEdit>

void ChooseExistingFile(QWidget* page, QLineEdit* edit, const ExistingFileChoice& choice)
{
    CPartFileDialog dialog(true, choice.defExt, choice.fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           choice.filter, page);
    dialog.setWindowTitle(choice.title);
    dialog.m_OkText = "Select";
    if (dialog.DoModal() != platform::IDOK)
        return;
    const QString path = dialog.GetPathName();
    if (path.contains(choice.wildcard))
        return;
    if (platform::PathExists(path.toStdString()))
        edit->setText(path);
    else
        platform::MessageBox(QString("Sorry, unable to find the %1 '%2'.\n\nPlease choose a different file.")
                                 .arg(choice.fileKind, path),
                             "The file was not found", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}
