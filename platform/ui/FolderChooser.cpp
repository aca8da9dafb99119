#include "platform/ui/FolderChooser.h"

#include "platform/ui/ModalRunner.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace platform {
namespace {

// A status line across the bottom of the chooser's own grid.
QLabel* AddStatusLine(QFileDialog& chooser)
{
    auto* status = new QLabel(&chooser);
    status->setObjectName(kFolderStatusName);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (auto* grid = qobject_cast<QGridLayout*>(chooser.layout()))
        grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
    return status;
}

} // namespace

QString ChooseFolder(QWidget* parent, const QString& prompt)
{
    QFileDialog chooser(parent, prompt, QDir::currentPath());
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    chooser.setFileMode(QFileDialog::Directory);
    QLabel* status = AddStatusLine(chooser);
    status->setText(QDir::toNativeSeparators(QDir::currentPath()));
    QObject::connect(&chooser, &QFileDialog::currentChanged, status,
                     [status](const QString& path) { status->setText(QDir::toNativeSeparators(path)); });
    QObject::connect(&chooser, &QFileDialog::directoryEntered, status,
                     [status](const QString& path) { status->setText(QDir::toNativeSeparators(path)); });
    if (RunModal(chooser) != QDialog::Accepted)
        return {};
    return chooser.selectedFiles().value(0);
}

} // namespace platform
