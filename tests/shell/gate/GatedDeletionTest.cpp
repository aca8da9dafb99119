// The program started in a working folder of its own: a file that is no Part
// file, offered for deletion by the Part-file dialog, is deleted only when
// the gate lets function 3 ("3 Delete Part File") go ahead.
#include "platform/db/Database.h"
#include "platform/dialogs/PartFileDialog.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/QuorinApp.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::PressAndResult;
using testing_support::ScriptedModals;
using testing_support::ScriptedPrompts;

namespace {

class TestApp : public CQuorinApp {
public:
    ~TestApp() override { delete m_pMainWnd; }
};

class GatedDeletion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        m_OldCurrent = QDir::currentPath();
        QDir::setCurrent(m_Folder.path());
        ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/GLOBAL$$.QDZ", Path("GLOBAL$$.QDZ")));
        db::Database global;
        global.Open(Path("GLOBAL$$.QDZ").toStdString());
        global.Execute("UPDATE [Passwords] SET [Levels]='3' WHERE [Function]='3 Delete Part File'");
        QFile junk(Path("junk.mdb"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a database");
    }
    void TearDown() override { QDir::setCurrent(m_OldCurrent); }

    QString Path(const QString& name) const { return m_Folder.filePath(name); }

    // Asks the Part-file dialog for the characteristics of junk.mdb, takes
    // note of the engine's complaint, says Yes to the deletion and types
    // `password` at the gate, which `refuses` or not.
    void OfferJunkWith(const QString& password, bool refuses)
    {
        m_Prompts.Answer({IDOK, IDYES});
        if (refuses)
            m_Prompts.Answer(IDOK);
        m_Modals.Then([](QDialog& dialog) {
            Control<QLineEdit>(&dialog, CPartFileDialog::kFileNameId)->setText("junk");
            EXPECT_TRUE(PressButton(&dialog, CPartFileDialog::kViewCharacteristicsId));
            return PressAndResult(dialog, kIdCancel);
        });
        m_Modals.Then([password](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "PW Required");
            Control<QLineEdit>(&dialog, 1200)->setText(password);
            return PressAndResult(dialog, kIdOk);
        });
        CPartFileDialog dlg(true, "mdb", "", OFN_HIDEREADONLY | OFN_ENABLETEMPLATE | OFN_EXPLORER,
                            "Vantrel Part Files (*.mdb)|*.mdb||");
        dlg.setDirectory(m_Folder.path());
        dlg.DoModal();
        EXPECT_EQ(m_Modals.Pending(), 0);
    }

    QTemporaryDir m_Folder;
    QString m_OldCurrent;
    ScopedManualClock m_Clock{{2004, 10, 25, 8, 30, 0, 0}};
    ScriptedPrompts m_Prompts;
    ScriptedModals m_Modals;
};

TEST_F(GatedDeletion, TheDeletionTakesAPasswordThatTheLevelListAdmits)
{
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(app.m_UserLevel, "1");

    // The default supervisor password: level 2 is not on the list.
    OfferJunkWith("peltar", true);
    const QStringList texts = m_Prompts.Texts();
    ASSERT_EQ(texts.size(), 3) << texts.join("\n---\n").toStdString();
    EXPECT_TRUE(texts[0].startsWith("An error occurred trying to open the following Data File:"));
    EXPECT_TRUE(texts[1].startsWith("Since we were unable to open the Part File:\n\n"));
    EXPECT_EQ(texts[2], "The Password that you entered was incorrect.\n\nThe action that you requested has "
                        "been denied.");
    EXPECT_TRUE(QFile::exists(Path("junk.mdb")));

    m_Prompts.Clear();
    OfferJunkWith("peltar2", false);
    EXPECT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_FALSE(QFile::exists(Path("junk.mdb")));
}

} // namespace
