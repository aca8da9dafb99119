// The folder chooser: folders only, the caller's title, empty when
// cancelled, and the program's current folder left where it was.
#include "platform/ui/FolderChooser.h"
#include "tests/support/ScriptedModals.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::ScriptedModals;

// The scripted handler stands in for the user: it runs while ChooseFolder waits, inspects the
// dialog and picks a folder whose name contains a space.
TEST(FolderChooser, ChoosesAFolderAndLeavesTheCurrentFolderAlone)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir("DOS Files"));
    const QString chosen = root.filePath("DOS Files");
    const QString current = QDir::currentPath();
    ScriptedModals modals;
    modals.Then([&](QDialog& dialog) {
        auto* chooser = qobject_cast<QFileDialog*>(&dialog);
        EXPECT_NE(chooser, nullptr);
        // An ASSERT cannot be used in a lambda that returns a value, hence the check and the early
        // return. The int cast keeps both returns of one type, as the deduced return type
        // requires.
        if (!chooser)
            return int(QDialog::Rejected);
        EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(chooser->testOption(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(chooser->directory().absolutePath(), root.path());
        chooser->selectFile(chosen);
        // accept is protected in QFileDialog but public in QDialog; being virtual, the call still
        // reaches QFileDialog's own.
        static_cast<QDialog*>(chooser)->accept(); // QFileDialog checks the selection
        return chooser->result();
    });
    EXPECT_EQ(platform::ChooseFolder(nullptr, "Please choose the directory", root.path()), chosen);
    EXPECT_EQ(modals.Titles(), QStringList{"Please choose the directory"});
    EXPECT_EQ(QDir::currentPath(), current);
}

TEST(FolderChooser, CancelGivesNothing)
{
    ScriptedModals modals;
    modals.Then([](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    EXPECT_EQ(platform::ChooseFolder(nullptr, "Choose"), QString());
    // Nothing pending means that the dialog did open and the handler was used.
    EXPECT_EQ(modals.Pending(), 0);
}
