// The folder chooser: folders only, opened on the current directory, the
// folder under the cursor in its status line, the current directory kept.
#include "platform/ui/FolderChooser.h"
#include "tests/support/ScriptedModals.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedModals;

class FolderChooserTest : public ::testing::Test {
protected:
    FolderChooserTest()
    {
        QDir(m_Dir.path()).mkdir("DATA");
        QDir::setCurrent(m_Dir.path());
    }
    ~FolderChooserTest() override { QDir::setCurrent(m_Previous); }

    QString Data() const { return QDir(m_Dir.path()).filePath("DATA"); }

    QString m_Previous = QDir::currentPath();
    QTemporaryDir m_Dir;
    ScriptedModals m_Modals;
};

TEST_F(FolderChooserTest, OpensOnTheCurrentFolderAndShowsTheSelectionAsStatusText)
{
    const QString prompt = "Choose the folder which contains the Files for the Summary Report. Click the + signs to expand.";
    m_Modals.Then([&](QDialog& d) {
        auto& chooser = static_cast<QFileDialog&>(d);
        EXPECT_EQ(chooser.windowTitle(), prompt);
        EXPECT_EQ(chooser.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(chooser.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(QDir(chooser.directory()).canonicalPath(), QDir(m_Dir.path()).canonicalPath());
        auto* status = chooser.findChild<QLabel*>(platform::kFolderStatusName);
        EXPECT_NE(status, nullptr);
        if (!status)
            return int(QDialog::Rejected);
        EXPECT_TRUE(status->isVisibleTo(&chooser));
        EXPECT_EQ(QDir(status->text()).canonicalPath(), QDir(m_Dir.path()).canonicalPath());
        Q_EMIT chooser.currentChanged(Data());
        EXPECT_EQ(status->text(), QDir::toNativeSeparators(Data()));
        chooser.selectFile(Data());
        d.accept();
        return d.result();
    });
    EXPECT_EQ(platform::ChooseFolder(nullptr, prompt), Data());
    EXPECT_EQ(QDir::currentPath(), m_Dir.path()) << "the chooser leaves the current directory alone";
}

TEST_F(FolderChooserTest, CancelGivesNothing)
{
    m_Modals.Then([&](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(Data());
        d.reject();
        return d.result();
    });
    EXPECT_EQ(platform::ChooseFolder(nullptr, "Pick"), QString());
    EXPECT_EQ(m_Modals.Pending(), 0);
}

} // namespace
