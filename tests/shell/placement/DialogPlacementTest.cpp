// Every dialog the program runs, over a main window maximised on a screen of
// 1280 x 1024 and on one of 1024 x 768, lies wholly on that screen. The
// modal runner places them once they have their size.
#include "platform/dialogs/CharacteristicChooserDlg.h"
#include "platform/dialogs/GenericInputDlg.h"
#include "platform/dialogs/PartFileDialog.h"
#include "platform/ui/ModalRunner.h"
#include "setup/charsheet/CharacteristicPages.h"
#include "setup/charsheet/CharacteristicWriter.h"
#include "setup/partdef/PartDefinitionDlg.h"
#include "setup/userfields/UserFieldsDlg.h"
#include "shell/AboutDlg.h"
#include "shell/AutoTileOptionsDlg.h"
#include "shell/ChangeUserLevelDlg.h"
#include "tests/shell/windows/WindowsFixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <functional>

namespace {

// Plain copies taken while a dialog is up, since each dialog is gone by the time the frames are
// checked.
struct Shown {
    QString title;
    QRect frame;
};

class DialogPlacementTest : public WindowsFixture {
protected:
    DialogPlacementTest()
    {
        // m_Dir is a member, so the folder already exists when this body runs. The dialogs then
        // work on a private copy of the global database.
        m_App.m_WorkingFolder = m_Dir.path();
        EXPECT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/GLOBAL$$.QDZ", m_Dir.filePath("GLOBAL$$.QDZ")));
    }

    // The main window maximised on `screen`.
    void MaximiseOn(QScreen* screen)
    {
        // On the second screen the frame is still maximised from the first pass. It goes back to
        // normal before it changes screen and geometry, and is maximised afresh there.
        m_Frame.showNormal();
        m_Frame.windowHandle()->setScreen(screen);
        // The inset of 20 on each side takes 40 off both dimensions: an available area of 1280 x
        // 1024 gives a normal size of 1240 x 984.
        m_Frame.setGeometry(screen->availableGeometry().adjusted(20, 20, -20, -20));
        m_Frame.showMaximized();
        Settle();
    }

    // Runs every dialog, each cancelled as soon as it shows.
    QList<Shown> RunEveryDialog()
    {
        QList<Shown> shown;
        // Runs while the dialog is showing, so the frame noted is the one the modal runner has
        // placed. Cancelling ends DoModal or RunModal, and the next dialog can follow.
        const platform::ModalHandler note = [&shown](QDialog& dialog) {
            shown.append({dialog.windowTitle(), dialog.frameGeometry()});
            return int(platform::IDCANCEL);
        };
        // Each entry builds its dialog only when called, after the main window has reached the
        // screen under test.
        const QList<std::function<void()>> dialogs = {
            [this] { CPartDefinitionDlg(&m_Frame).DoModal(); },
            [this] { CUserFieldsDlg(&m_Frame).DoModal(); },
            [this] { CCharacteristicChooserDlg(&m_Frame).DoModal(); },
            [this] { CPartFileDialog(true, "MDB", "", 0, "Part Files (*.MDB)|*.MDB||", &m_Frame).DoModal(); },
            [this] { CChangeUserLevelDlg(&m_Frame).DoModal(); },
            [this] {
                CAutoTileOptionsDlg dialog(&m_Frame);
                platform::RunModal(dialog);
            },
            [this] {
                CAboutDlg dialog(&m_Frame);
                platform::RunModal(dialog);
            },
            // The characteristic sheet is made without a parent.
            [] {
                CharacteristicPages pages;
                const QString caption = chareditor::PrepareSheet(nullptr, true, pages);
                chareditor::RunCharacteristicSheet(caption, pages, QString());
            },
        };
        for (const auto& run : dialogs) {
            // One answer is queued for each run, before it starts, because the run blocks until
            // the dialog is answered.
            m_Modals.Then(note);
            run();
        }
        for (int id : {150, 157, 196, 197, 201, 2003, 2008, 2010, 2012, 2013}) {
            m_Modals.Then(note);
            CGenericInputDlg(id, &m_Frame).DoModal();
        }
        return shown;
    }

    QTemporaryDir m_Dir;
};

TEST_F(DialogPlacementTest, EveryDialogLiesOnTheScreenOfItsMaximisedMainWindow)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Both sizes need a screen of their own, so the test stops here if the platform offers any
    // other number.
    ASSERT_EQ(screens.size(), 2);
    for (QScreen* screen : screens) {
        const QRect area = screen->availableGeometry();
        SCOPED_TRACE(QString("%1 x %2").arg(area.width()).arg(area.height()).toStdString());
        MaximiseOn(screen);
        // A main window off its screen would make the centring check below meaningless, hence
        // ASSERT.
        ASSERT_TRUE(area.contains(m_Frame.frameGeometry()));
        const QList<Shown> shown = RunEveryDialog();
        // Eight dialogs from the list and ten generic input ids make 18. Without this count, a
        // dialog that never showed would pass unnoticed.
        EXPECT_EQ(shown.size(), 18);
        for (const Shown& s : shown) {
            EXPECT_TRUE(area.contains(s.frame))
                << s.title.toStdString() << " at " << s.frame.x() << "," << s.frame.y() << " " << s.frame.width()
                << "x" << s.frame.height();
            // Centred over the main window unless the screen's edge kept it in.
            if (s.frame.width() < area.width() && s.frame.height() < area.height()) {
                // Halving odd sizes can shift a centre by a pixel on each axis: an offset of (1,
                // 1) has length 2 and passes, (2, 1) has 3 and fails.
                EXPECT_LE((s.frame.center() - m_Frame.frameGeometry().center()).manhattanLength(), 2)
                    << s.title.toStdString();
            }
        }
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

} // namespace
