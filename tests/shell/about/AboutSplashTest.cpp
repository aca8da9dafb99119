/*
 * Exercises the About box and the start-up splash against a real application object and a clock
 * that the test controls. The application's fields feed the information text, and painting the
 * About box writes the display's size and colours back into them. The splash is a single shared
 * window: it has to be enabled before it is shown, it is reached through Instance(), and its timer
 * ticks look at m_StartupDone to decide whether it stays. Its deletion is deferred, so the tests
 * deliver the pending deletions themselves before they expect Instance() to be null.
 */
#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/AboutDlg.h"
#include "shell/QuorinApp.h"
#include "shell/SplashPanel.h"
#include "shell/SplashWnd.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <gtest/gtest.h>

using testing_support::ScriptedModals;
using testing_support::ScriptedPrompts;

namespace {

// The order of the members matters: the manual clock is set up before the application and the
// frame, and is taken down after them, so both live entirely under controlled time.
class AboutSplashTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The enabled flag is static and would carry over into the next test. Deferred deletions
        // are flushed here, while m_Frame still exists, because no event loop runs between tests
        // to do it.
        CSplashWnd::EnableSplashScreen(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    platform::ScopedManualClock m_Clock;
    CQuorinApp m_App;
    QMainWindow m_Frame;
};

TEST_F(AboutSplashTest, MoreInfoListsTheSystemInformation)
{
    m_App.m_UserLevel = "3";
    m_App.m_DaoVersion = "3.6";
    m_App.m_ScreenWidth = 1024;
    m_App.m_ScreenHeight = 768;
    m_App.m_ScreenColors = 65536;
    m_App.m_ProgramFolder = "/opt/quorin";
    m_App.m_WorkingFolder = "/srv/spc";
    // The option is given in lower case and expected as MEDIAN=1, so the text shows the options in
    // capitals.
    m_App.m_SpecialOptions = "median=1";
    ScriptedPrompts prompts;
    prompts.Answer(platform::IDOK);
    CAboutDlg about;
    about.OnMoreInfo();
    ASSERT_EQ(prompts.Shown().size(), 1);
    // User level 3 appears by its name, and the current folder is cut to 100 characters, hence the
    // left(100) on the expected side.
    EXPECT_EQ(prompts.Shown()[0].text, "Additional System Information:\n\nUser Level: System Administrator\n\n"
                                       "DAO Version: 3.6\n\nScreen Resolution: 1024 x 768 (65536 colors)\n\n"
                                       "Start-up Folder: /opt/quorin\n\nWorking Folder: /srv/spc\n\n"
                                       "Special Options: MEDIAN=1\n\nCurrent Folder: "
                                           + QDir::currentPath().left(100));
    EXPECT_EQ(prompts.Shown()[0].caption, platform::kAppName);
}

TEST_F(AboutSplashTest, UserLevelsAreNamed)
{
    const QList<std::pair<QString, QString>> levels = {{"1", "User"}, {"2", "Supervisor"}, {"3", "System Administrator"}};
    for (const auto& [level, name] : levels) {
        m_App.m_UserLevel = level;
        ScriptedPrompts prompts;
        prompts.Answer(platform::IDOK);
        CAboutDlg about;
        about.OnMoreInfo();
        ASSERT_EQ(prompts.Shown().size(), 1);
        // The line breaks on both sides make the match cover the whole name, so extra text after
        // User would not pass.
        EXPECT_TRUE(prompts.Shown()[0].text.contains("\n\nUser Level: " + name + "\n\n")) << prompts.Shown()[0].text.toStdString();
    }
}

TEST_F(AboutSplashTest, TheAboutBoxPaintsItsPanelAndLearnsTheDisplay)
{
    // With this option, painting the About box also reports the display's colour figures in a box,
    // which is why an answer is queued before the dialog opens.
    m_App.m_SpecialOptions = "showvideo";
    ScriptedPrompts prompts;
    prompts.Answer(platform::IDOK);
    ScriptedModals modals;
    modals.Then([](QDialog& dialog) {
        auto& about = dynamic_cast<CAboutDlg&>(dialog);
        EXPECT_EQ(about.windowTitle(), "About Vantrel for Windows");
        EXPECT_EQ(about.size(), QSize(480, 380));
        // The box and the screen figures checked below come from painting. The events are
        // processed here so that the paint happens before OK closes the dialog.
        QCoreApplication::processEvents(); // the first paint, once the dialog shows
        return testing_support::PressAndResult(dialog, platform::kIdOk);
    });
    m_App.OnAppAbout();
    const int bits = shell::DisplayColourBits();
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].text, QString::asprintf("colorres=%d, planes=1, bitspixel=%d", bits, bits));
    EXPECT_EQ(prompts.Shown()[0].caption, platform::kAppName);
    EXPECT_EQ(m_App.m_ScreenWidth, QGuiApplication::primaryScreen()->size().width());
    EXPECT_EQ(m_App.m_ScreenHeight, QGuiApplication::primaryScreen()->size().height());
    // The number of colours is two to the power of the depth: 16 bits give 65536. The depth is
    // capped at 24, so a 32-bit display counts as 16777216 colours and the shift stays within an
    // int.
    EXPECT_EQ(m_App.m_ScreenColors, 1 << std::min(bits, 24));
    EXPECT_EQ(modals.Titles(), QStringList{"About Vantrel for Windows"});
}

TEST_F(AboutSplashTest, VideoAdviceIsOfferedWhenTheOptionsAskForIt)
{
    for (const QString& options : {QString(), QString("VideoImp")}) {
        m_App.m_SpecialOptions = options;
        CAboutDlg about;
        // The expected value is worked out from the display the test runs on, so the test holds on
        // any screen. The option VideoImp asks for the advice whatever the display is.
        const bool advice = shell::WantsVideoImprovements(shell::DisplayColourBits(),
                                                          QGuiApplication::primaryScreen()->size().width(), options);
        about.OnPaint();
        // The dialog is never shown, so isVisible() would be false in either case. isHidden()
        // tells whether the button itself was hidden.
        EXPECT_EQ(!platform::FindControl(&about, 1173)->isHidden(), advice) << options.toStdString();
    }
    ScriptedModals modals;
    modals.Then([](QDialog& dialog) {
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        EXPECT_EQ(labels.value(0)->text(), "It appears that your present video mode is not as good as it could be.");
        return testing_support::PressAndResult(dialog, platform::kIdOk);
    });
    // A fresh dialog is used, and pressing its button 1173 opens the advice as a second modal,
    // which the script above answers.
    CAboutDlg about;
    platform::PressButton(&about, 1173);
    EXPECT_EQ(modals.Titles(), QStringList{"Suggested Video Improvements"});
}

TEST_F(AboutSplashTest, NoSplashUnlessEnabled)
{
    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::ShowSplashScreen(&m_Frame);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
}

TEST_F(AboutSplashTest, TheSplashBeepsUntilStartUpIsDoneThenCloses)
{
    // The sound requests are recorded outside the fixture, so earlier ones are cleared before
    // beeps are counted.
    platform::ClearSoundRequests();
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(&m_Frame);
    CSplashWnd* splash = CSplashWnd::Instance();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(480, 380));
    CSplashWnd::ShowSplashScreen(&m_Frame); // one splash at a time
    EXPECT_EQ(CSplashWnd::Instance(), splash);

    // While start-up is still running, a tick beeps and leaves the splash standing. Two ticks
    // therefore give two beeps.
    m_App.m_StartupDone = false;
    splash->OnTimer();
    splash->OnTimer();
    EXPECT_EQ(platform::SoundRequests(), (QStringList{"beep", "beep"}));
    EXPECT_TRUE(splash->isVisible());

    m_App.m_StartupDone = true;
    // Once start-up is done, the tick closes the splash without a further beep, so the count stays
    // at 2. The object goes away when the deferred deletion is delivered on the next line.
    splash->OnTimer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    EXPECT_EQ(platform::SoundRequests().size(), 2);
}

TEST_F(AboutSplashTest, TheWipeGoesOnFromTimerTicksWhileStartUpRuns)
{
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(&m_Frame);
    CSplashWnd* splash = CSplashWnd::Instance();
    ASSERT_NE(splash, nullptr);
    // One turn of the event loop starts the wipe and comes back before it
    // is done: the rest of start-up is not held up by the picture.
    QCoreApplication::processEvents();
    EXPECT_TRUE(splash->Wiping());
    // The wipe starts at the top-left corner: the far corner is still black.
    const QImage started = splash->grab().toImage();
    EXPECT_EQ(started.pixelColor(started.width() - 2, started.height() - 2), QColor(Qt::black));
}

TEST_F(AboutSplashTest, AKeyOrAClickHidesTheSplashAndStillArrives)
{
    const QList<QEvent::Type> presses = {QEvent::KeyPress, QEvent::MouseButtonPress};
    for (QEvent::Type type : presses) {
        CSplashWnd::EnableSplashScreen(true);
        CSplashWnd::ShowSplashScreen(&m_Frame);
        CSplashWnd* splash = CSplashWnd::Instance();
        ASSERT_NE(splash, nullptr);
        // The press is sent to another widget of the frame, not to the splash, which shows that
        // the splash notices input meant for the rest of the program.
        QLineEdit* target = new QLineEdit(&m_Frame);
        if (type == QEvent::KeyPress) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
            QApplication::sendEvent(target, &key);
            // The letter must still reach the edit field: the splash watches the key but does not
            // swallow it.
            EXPECT_EQ(target->text(), "a");
        } else {
            QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &click);
        }
        EXPECT_FALSE(splash->isVisible());
        // A hidden splash is freed by its next tick after start-up.
        m_App.m_StartupDone = true;
        splash->OnTimer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(CSplashWnd::Instance(), nullptr);
        // The frame lives on into the second pass, so the field is deleted here and each pass
        // starts without the one before.
        delete target;
    }
}

// The splash draws its picture beside start-up, off the GUI thread: the
// picture is the one the GUI thread draws, pixel for pixel, text included.
TEST_F(AboutSplashTest, TheSplashPictureDrawnBesideStartUpIsTheGuiThreadsPicture)
{
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(&m_Frame);
    CSplashWnd* splash = CSplashWnd::Instance();
    ASSERT_NE(splash, nullptr);
    // The reference is drawn here, on the GUI thread, with the bitmap id chosen for this display.
    // QImage compares by content, so a single pixel that differs fails the test.
    const QImage expected = shell::LoadPanelBitmap(shell::PanelBitmapId(shell::DisplayColourBits()));
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(splash->Picture(), expected);
    EXPECT_EQ(splash->Picture(), expected); // taken once, kept
}

} // namespace
