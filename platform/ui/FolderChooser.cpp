#include "platform/ui/FolderChooser.h"

#include "platform/ui/ModalRunner.h"

#include <QDir>
#include <QFileDialog>

namespace platform {

QString ChooseFolder(QWidget* owner, const QString& title, const QString& startFolder)
{
    // A title bar holds one line.
    QFileDialog chooser(owner, QString(title).replace('\n', ' '),
                        startFolder.isEmpty() ? QDir::currentPath() : startFolder);
    // Qt's own dialog: the same on every desktop, and it can be scripted.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    if (RunModal(chooser) != QDialog::Accepted)
        return {};
    return chooser.selectedFiles().value(0);
}

} // namespace platform
