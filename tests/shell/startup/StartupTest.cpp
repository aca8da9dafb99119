// Start-up and exit of the program in a working folder of its own.
#include "app/Composition.h"
#include "document/QuorinDoc.h"
#include "entry/gage/CommManagerDlg.h"
#include "entry/view/SgrpView.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "document/maintenance/MaintenancePassword.h"
#include "platform/db/Database.h"
#include "platform/dialogs/PartFileDialog.h"
#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/AboutDlg.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"
#include "tests/support/FolderRights.h"
#include "tests/support/PartFiles.h"
#include "tests/support/PlantedJournal.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowSystemKeys.h"

#include <QApplication>
#include <sys/stat.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace platform;
using testing_support::ScriptedPrompts;

namespace {

// The application as main() makes it.
class TestApp : public CQuorinApp {
public:
    TestApp() { ComposeProgram(*this); }
    bool ctrlDown = false;
    bool IsCtrlKeyDown() const override { return ctrlDown; }
    void SetStatusText(const QString& text) override
    {
        statusTexts << text;
        CQuorinApp::SetStatusText(text);
    }
    QStringList statusTexts;
    ~TestApp() override { delete m_pMainWnd; }
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        oldCurrent = QDir::currentPath();
        QDir::setCurrent(folder.path());
        QFile::copy(QUORIN_BINARY_DIR "/defaults/GLOBAL$$.QDZ", Path("GLOBAL$$.QDZ"));
    }
    void TearDown() override
    {
        QDir::setCurrent(oldCurrent);
        SetSoundFolder({}); // the start-up's working folder goes with the test
    }

    QString Path(const QString& name) const { return folder.filePath(name); }
    // pn101.mdb with one characteristic that opens as a histogram and an
    // entry form; returns the path without its extension.
    QString MakeHistogramAndEntryPart() const
    {
        const QString part = Path("pn101");
        partfiles::CreatePartFile(part + ".mdb", "PN101");
        partfiles::AddCharacteristic(part + ".mdb", partfiles::Characteristic("Diameter ---- Stamping"));
        partfiles::RunSql(part + ".mdb", {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'H,SG'"});
        return part;
    }

    void WriteFile(const QString& name, const QStringList& lines)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& line : lines)
            file.write((line + "\r\n").toUtf8());
    }

    QString ReadFile(const QString& name)
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<missing>");
    }

    void SetSpecialOptions(const QString& options)
    {
        db::Database global;
        global.Open(Path("GLOBAL$$.QDZ").toStdString());
        global.Execute(("UPDATE [Global Preferences] SET [Special Options]='" + options + "', [System Options]='"
                        + options + "'").toStdString());
    }

    QTemporaryDir folder;
    QString oldCurrent;
    ScopedManualClock clock{{2004, 10, 25, 8, 30, 0, 0}};
};

TEST_F(StartupTest, AFreshWorkingFolderStartsWithoutAnyBox)
{
    ScriptedPrompts prompts;
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(prompts.Shown().isEmpty());
    EXPECT_TRUE(app.m_pMainWnd->isVisible());
    EXPECT_EQ(app.m_KenoviewMode, "DISABLED");
    EXPECT_EQ(app.m_NodeId, "No SCOPETAB.TXT file.");
    EXPECT_EQ(app.m_StationFile, "dudud_missing.txt");
    EXPECT_EQ(app.m_StartTime, "NEVER");
    EXPECT_EQ(app.m_UserLevel, "1");
    EXPECT_TRUE(app.m_StartupDone);
    EXPECT_EQ(app.m_hFixedFont.family(), "Courier New");
}

TEST_F(StartupTest, TheWorkingFolderGetsItsSecretAtStartUpAndKeepsIt)
{
    ASSERT_TRUE(maintenance::ReadSecret(Path("GLOBAL$$.QDZ")).isEmpty());
    QByteArray secret;
    for (int start = 0; start < 2; ++start) {
        ScriptedPrompts prompts;
        TestApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(prompts.Shown().isEmpty());
        const QByteArray stored = maintenance::ReadSecret(Path("GLOBAL$$.QDZ"));
        EXPECT_EQ(stored.size(), 16);
        if (start == 0)
            secret = stored;
        EXPECT_EQ(stored, secret) << "start " << start;
    }
}

TEST_F(StartupTest, AMissingGlobalDatabaseEndsTheProgramWhateverTheCase)
{
    QFile::remove(Path("GLOBAL$$.QDZ"));
    {
        ScriptedPrompts prompts;
        prompts.Answer(IDOK);
        TestApp app;
        EXPECT_FALSE(app.InitInstance());
        ASSERT_EQ(prompts.Shown().size(), 1);
        EXPECT_EQ(prompts.Shown()[0].caption, "Error Accessing the file GLOBAL$$.QDZ");
        EXPECT_TRUE(prompts.Shown()[0].text.startsWith("Unable to open the Vantrel for Windows system file: \n\n\t"));
    }
    // A file spelt in other letters is the same file.
    QFile::copy(QUORIN_BINARY_DIR "/defaults/GLOBAL$$.QDZ", Path("Global$$.qdz"));
    ScriptedPrompts prompts;
    TestApp app;
    EXPECT_TRUE(app.InitInstance());
    EXPECT_TRUE(prompts.Shown().isEmpty());
}

TEST_F(StartupTest, UnreadablePreferencesEndTheProgram)
{
    WriteFile("GLOBAL$$.QDZ", {"this is not a database"});
    ScriptedPrompts prompts;
    prompts.Answer({IDOK, IDOK, IDOK, IDOK});
    TestApp app;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_FALSE(prompts.Shown().isEmpty());
    EXPECT_EQ(prompts.Shown().back().text, "Error doing ReadGlobalPreferences.");
    EXPECT_EQ(prompts.Shown().back().Icon(), unsigned(MB_ICONSTOP));
}

TEST_F(StartupTest, UnreadablePasswordsEndTheProgram)
{
    {
        db::Database global;
        global.Open(Path("GLOBAL$$.QDZ").toStdString());
        global.Execute("DROP TABLE [Passwords]");
        global.Execute("CREATE TABLE [Passwords] (Other text(5))");
        global.Execute("INSERT INTO [Passwords] (Other) VALUES ('x')");
    }
    ScriptedPrompts prompts;
    prompts.Answer({IDOK, IDOK, IDOK, IDOK});
    TestApp app;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_FALSE(prompts.Shown().isEmpty());
    EXPECT_EQ(prompts.Shown().back().text, "Error doing ReadGlobalPasswords.");
}

TEST_F(StartupTest, AScopeTabWithoutSettingsEndsTheProgramWithItsReason)
{
    WriteFile("SCOPETAB.TXT", {"", "   ", ""});
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    TestApp app;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].caption, "Error in SCOPETAB.TXT");
    EXPECT_TRUE(prompts.Shown()[0].text.contains(QDir::toNativeSeparators(Path("SCOPETAB.TXT"))));
    EXPECT_TRUE(prompts.Shown()[0].text.contains("overview mode (ENABLED, MANAGER or DISABLED)"));
}

TEST_F(StartupTest, AnEnabledStationLogsOnAndEmptiesItsStationFile)
{
    QDir(folder.path()).mkdir("logs");
    WriteFile("SCOPETAB.TXT", {"ENABLED", "Line 3/A", Path("logs"), "30"});
    WriteFile("logs/DududLog.txt", {"\"Other\",Running,10/25/2004 07:00:00,/srv/other"});
    WriteFile("logs/Line 3_A.txt", {"old,line,of,the,station,file"});
    ScriptedPrompts prompts;
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(prompts.Shown().isEmpty());
    EXPECT_EQ(app.m_StartTime, "10/25/2004 08:30:00");
    EXPECT_EQ(ReadFile("logs/Line 3_A.txt"), "\r\n");
    EXPECT_TRUE(ReadFile("logs/DududLog.txt").contains("\"Line 3/A\",Running,10/25/2004 08:30:00,"));
}

// A SCOPETAB.TXT that names no log folder (or whose folder line lies
// behind a NUL) puts the station log and file into the working folder, never
// into "/".
TEST_F(StartupTest, AStationWithoutALogFolderWritesIntoTheWorkingFolder)
{
    const QByteArray scopeTabs[] = {"ENABLED\r\nNoLogFolderA\r\n",
                                    QByteArray("ENABLED\r\nNoLogFolderB\r\n\0/srv/logs\r\n30\r\n", 39)};
    for (const QByteArray& bytes : scopeTabs) {
        const QString node = bytes.contains("FolderA") ? "NoLogFolderA" : "NoLogFolderB";
        SCOPED_TRACE(node.toStdString());
        QFile scopeTab(Path("SCOPETAB.TXT"));
        ASSERT_TRUE(scopeTab.open(QIODevice::WriteOnly | QIODevice::Truncate));
        scopeTab.write(bytes);
        scopeTab.close();
        ScriptedPrompts prompts;
        prompts.Answer(IDOK);
        {
            TestApp app;
            ASSERT_TRUE(app.InitInstance());
            EXPECT_EQ(app.m_LogFolder, "");
        }
        ASSERT_EQ(prompts.Shown().size(), 1);
        EXPECT_TRUE(prompts.Shown()[0].text.contains(Path("DududLog.txt"))) << prompts.Shown()[0].text.toStdString();
        EXPECT_TRUE(ReadFile("DududLog.txt").contains("\"" + node + "\",OffLine,"));
        EXPECT_EQ(ReadFile(node + ".txt"), "\r\n");
        EXPECT_FALSE(QFile::exists("/DududLog.txt"));
        EXPECT_FALSE(QFile::exists("/" + node + ".txt"));
        QFile::remove(Path("DududLog.txt"));
    }
}

TEST_F(StartupTest, CommandLineAndFolderOptionMessages)
{
    QDir(folder.path()).mkdir("data");
    SetSpecialOptions("FOLDER=" + Path("DATA") + ",MEDIAN=1");
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    TestApp app;
    app.m_lpCmdLine = "/FILE=C:\\DATA\\PN101;DIAMETER;";
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.m_MedianMode);
    EXPECT_EQ(QDir::currentPath(), Path("data"));
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].caption, "Error: Invalid command line parameter");
    EXPECT_TRUE(prompts.Shown()[0].text.startsWith(
        "You have used an invalid command line parameter:\n\nThe parameter specified was: /FILE=C:\\DATA\\PN101;DIAMETER;\n\n"));
}

TEST_F(StartupTest, AMissingFolderIsReportedAndStartUpGoesOn)
{
    SetSpecialOptions("FOLDER=/NO/SUCH/PLACE");
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].text,
              "WARNING. FOLDER=/NO/SUCH/PLACE \n could not be found as \n specified in your Global Preferences.");
    EXPECT_EQ(prompts.Shown()[0].caption, "Error: Invalid Global Preferences Parameter");
    EXPECT_EQ(app.m_DataFolder, "/NO/SUCH/PLACE");
}

TEST_F(StartupTest, TheWindowGlidesToItsStoredRectangle)
{
    WriteFile("InitialPosition.txt", {"100", "50", "800", "600"});
    ScriptedPrompts prompts;
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.m_pMainWnd->frameGeometry().topLeft(), QPoint(100, 50));
    EXPECT_EQ(app.m_pMainWnd->frameGeometry().size(), QSize(800, 600));
}

TEST_F(StartupTest, ExitAsksAndKeepsTheStationFileUntilItIsCertain)
{
    QDir(folder.path()).mkdir("logs");
    WriteFile("SCOPETAB.TXT", {"ENABLED", "N1", Path("logs")});
    WriteFile("logs/DududLog.txt", {});
    TestApp app;
    {
        ScriptedPrompts prompts;
        ASSERT_TRUE(app.InitInstance());
    }
    WriteFile("logs/N1.txt", {"a,b,c,d,e,f"});

    ScriptedPrompts prompts;
    prompts.Answer(IDNO);
    app.ctrlDown = true;
    EXPECT_FALSE(app.SaveAllModified());
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].text,
              "  (Note: You may hold the Ctrl Key down\n     to remember this window position)\n"
              "\nAre you sure you want to Exit Vantrel?\n");
    EXPECT_EQ(prompts.Shown()[0].caption, "Please confirm...");
    EXPECT_EQ(ButtonsName(prompts.Shown()[0].flags), "Yes/No");
    EXPECT_EQ(ReadFile("logs/N1.txt"), "a,b,c,d,e,f\r\n");
    EXPECT_EQ(ReadFile("InitialPosition.txt"), "<missing>");

    prompts.Clear();
    prompts.Answer({IDYES, IDOK});
    app.m_pMainWnd->setGeometry(120, 80, 640, 480);
    EXPECT_TRUE(app.SaveAllModified());
    ASSERT_EQ(prompts.Shown().size(), 2);
    EXPECT_EQ(prompts.Shown()[1].text, "The Window Position has been remembered for the next Start-up.");
    QRect r = app.m_pMainWnd->frameGeometry();
    EXPECT_EQ(ReadFile("InitialPosition.txt"), QStringLiteral("%1\r\n%2\r\n%3\r\n%4\r\n").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()));
    EXPECT_EQ(ReadFile("logs/N1.txt"), "\r\n");
}

TEST_F(StartupTest, FastExitAsksNothingAndFullScreenDropsTheNote)
{
    SetSpecialOptions("FASTEXIT");
    TestApp app;
    {
        ScriptedPrompts prompts;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(app.SaveAllModified());
        EXPECT_TRUE(prompts.Shown().isEmpty());
    }
    app.m_SpecialOptions.clear();
    app.m_FullScreen = 1;
    ScriptedPrompts prompts;
    prompts.Answer(IDYES);
    EXPECT_TRUE(app.SaveAllModified());
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].text, "\nAre you sure you want to Exit Vantrel?\n");
}

TEST_F(StartupTest, FileExitClosesTheMainWindowOnlyAfterYes)
{
    TestApp app;
    {
        ScriptedPrompts prompts;
        ASSERT_TRUE(app.InitInstance());
    }
    auto* frame = qobject_cast<CInitFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    ScriptedPrompts prompts;
    prompts.Answer({IDNO, IDYES});
    EXPECT_TRUE(frame->Commands().Trigger(57665));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->Commands().Trigger(57665));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(prompts.Shown().size(), 2);
}

// Alt+F4, as the File menu shows beside Exit, asks the same question.
TEST_F(StartupTest, AltF4ExitsAsFileExitDoes)
{
    TestApp app;
    {
        ScriptedPrompts prompts;
        ASSERT_TRUE(app.InitInstance());
    }
    auto* frame = qobject_cast<CInitFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    QApplication::setActiveWindow(frame);
    ScriptedPrompts prompts;
    prompts.Answer({IDNO, IDYES});
    testing_support::PressWindowKey(frame->windowHandle(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(frame->isVisible());
    testing_support::PressWindowKey(frame->windowHandle(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(frame->isVisible());
    ASSERT_EQ(prompts.Shown().size(), 2);
    EXPECT_EQ(prompts.Shown()[1].caption, "Please confirm...");
    EXPECT_TRUE(prompts.Shown()[1].text.endsWith("\nAre you sure you want to Exit Vantrel?\n"));
}

// The command line names the Part file, the characteristic and the
// dept/process in any letter case; the characteristic opens into the windows
// of its start-up view under its stored key and can be opened again from the
// File menu.
TEST_F(StartupTest, TheFileSwitchOpensTheCharacteristicAndTheRecentListReopensIt)
{
    const QString part = MakeHistogramAndEntryPart();

    ScriptedPrompts prompts;
    TestApp app;
    app.m_lpCmdLine = "/file=" + part + ";diameter;stamping;";
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(prompts.Shown().isEmpty()) << prompts.Texts().join("|").toStdString();
    auto* frame = qobject_cast<CInitFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);

    auto windows = [&] {
        QStringList kinds;
        for (QMdiSubWindow* sub : frame->MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            auto* child = qobject_cast<CmyMDIChildWnd*>(sub);
            const auto* chart = dynamic_cast<const CChartViewBase*>(child->widget());
            kinds << (chart ? "chart " + chart->m_ChartType : QString("entry"));
        }
        return kinds;
    };
    EXPECT_EQ(windows(), (QStringList{"chart H", "entry"}));
    CQuorinDoc* doc = CInitFrame::DocumentOf(frame->ActiveChild());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_PartNumber, "PN101");
    EXPECT_EQ(doc->m_CurrentChar, "Diameter ---- Stamping");
    ASSERT_EQ(app.m_RecentFiles.Names().size(), 1);
    // The file is pn101.mdb: its name keeps its extension.
    EXPECT_EQ(app.m_RecentFiles.Names()[0], part + ".mdb,Diameter ---- Stamping");

    frame->MdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    emit frame->TopMenu("File")->aboutToShow();
    EXPECT_EQ(frame->Commands().Action(57616)->text(), "&1 " + part + ".mdb,Diameter ---- Stamping");
    ASSERT_TRUE(frame->Commands().Trigger(57616));
    EXPECT_EQ(windows(), (QStringList{"chart H", "entry"}));
    EXPECT_TRUE(prompts.Shown().isEmpty()) << prompts.Texts().join("|").toStdString();
}

// Another user planted journals beside the Part file of /FILE= and beside
// GLOBAL$$.QDZ, each naming a file outside the folder: the start opens both
// as they were and the file named is still there, byte for byte.
TEST_F(StartupTest, PlantedJournalsBesideTheFilesOfTheStartDeleteNothing)
{
    const QString part = MakeHistogramAndEntryPart();
    QDir(folder.path()).mkdir("elsewhere");
    const QString victim = Path("elsewhere/settings.conf");
    WriteFile("elsewhere/settings.conf", {"another user's file"});
    for (const QString& database : {part + ".mdb", Path("GLOBAL$$.QDZ")})
        ASSERT_TRUE(testing_support::PlantJournalNaming(database.toStdString(), victim.toStdString()));

    ScriptedPrompts prompts;
    TestApp app;
    app.m_lpCmdLine = "/file=" + part + ";diameter;stamping;";
    {
        testing_support::ScopedModeBitsHold asAnyUser;
        ASSERT_TRUE(app.InitInstance());
    }
    EXPECT_TRUE(prompts.Shown().isEmpty()) << prompts.Texts().join("|").toStdString();
    auto* frame = qobject_cast<CInitFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(ReadFile("elsewhere/settings.conf"), "another user's file\r\n");
}

// Another user put a link to a file elsewhere, or a FIFO, where the Part
// file's journal would stand: the start never waits on it, the box says
// what stands there, and the file the link names is left as it was.
TEST_F(StartupTest, ALinkOrAFifoAsThePartFilesJournalIsToldAndNeverFollowed)
{
    const QString part = MakeHistogramAndEntryPart();
    QDir(folder.path()).mkdir("elsewhere");
    const QString victim = Path("elsewhere/settings.conf");
    WriteFile("elsewhere/settings.conf", {"another user's file"});
    const QString journal = part + ".mdb-journal";
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link");
        QFile::remove(journal);
        if (fifo)
            ASSERT_EQ(mkfifo(QFile::encodeName(journal).constData(), 0666), 0);
        else
            ASSERT_TRUE(QFile::link(victim, journal));
        ScriptedPrompts prompts;
        for (int i = 0; i < 8; ++i)
            prompts.Answer(IDOK);
        TestApp app;
        app.m_lpCmdLine = "/file=" + part + ";diameter;stamping;";
        {
            testing_support::ScopedModeBitsHold asAnyUser;
            app.InitInstance();
        }
        ASSERT_EQ(prompts.Shown().size(), 2) << prompts.Texts().join("|").toStdString();
        EXPECT_EQ(prompts.Shown()[0].caption, "Error Opening the Part File");
        EXPECT_TRUE(prompts.Shown()[0].text.contains("The error was: \n\n'The database engine cannot open the file '"
                                                      + part + ".mdb': its journal '" + journal + "' is "
                                                      + (fifo ? "a FIFO" : "a link to another file") + ".'."))
            << prompts.Shown()[0].text.toStdString();
        EXPECT_EQ(prompts.Shown()[1].text, "Error Doing Open on " + part + ".mdb");
        EXPECT_EQ(ReadFile("elsewhere/settings.conf"), "another user's file\r\n");
        EXPECT_TRUE(QFileInfo(journal).isSymLink() || QFileInfo(journal).exists());
    }
}

// A new working folder gets the default GLOBAL$$.QDZ: Enter in the first
// sample of a new subgroup moves on to the second, as Tab does, and asks
// nothing; the sample typed stays.
TEST_F(StartupTest, InANewWorkingFolderEnterMovesToTheNextSample)
{
    const QString part = MakeHistogramAndEntryPart();
    ScriptedPrompts prompts;
    TestApp app;
    app.m_lpCmdLine = "/FILE=" + part + ";Diameter;Stamping;";
    ASSERT_TRUE(app.InitInstance());
    auto* frame = static_cast<CInitFrame*>(app.m_pMainWnd);
    CSgrpView* form = nullptr;
    for (QMdiSubWindow* sub : frame->MdiArea()->subWindowList())
        if (auto* view = dynamic_cast<CSgrpView*>(sub->widget()))
            form = view;
    ASSERT_NE(form, nullptr);
    frame->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
    QApplication::setActiveWindow(frame);
    // A characteristic without subgroups opens on a new one.
    EXPECT_EQ(form->Button(1010)->text(), "&Save ->");
    const auto sample = [&](int n) { return form->FieldEdit(n + 1); }; // after Date and Time
    sample(1)->setFocus(Qt::MouseFocusReason);
    const auto press = [](int key, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    press(Qt::Key_3, "3");
    press(Qt::Key_Return, "\r");
    EXPECT_EQ(QApplication::focusWidget(), sample(2));
    EXPECT_EQ(sample(1)->GetWindowText(), " 3.000");
    EXPECT_TRUE(prompts.Shown().isEmpty()) << prompts.Texts().join("|").toStdString();
}

// The program ends after its first chart with a chart and an entry window
// open on a characteristic that reads gage port 1: the windows close before
// the main window goes, and the port's sign-out runs nothing they queued.
// Built with the sanitizers, any touch of a destroyed window fails the run.
TEST_F(StartupTest, TheExitAfterTheFirstChartClosesItsWindowsFirst)
{
    testing_support::PseudoTerminal gage;
    ASSERT_FALSE(gage.Path().isEmpty());
    const QString part = Path("pn101");
    partfiles::CreatePartFile(part + ".mdb", "PN101");
    partfiles::Characteristic c("Diameter ---- Stamping");
    c.commPort = 1;
    partfiles::AddCharacteristic(part + ".mdb", c);
    partfiles::RunSql(part + ".mdb",
                      {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG'",
                       partfiles::SubgroupInsert(c.key, "10/25/2004", "08:00:00", {"1", "2", "3", "4", "5"}, "A")});
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUORIN_EXIT_AFTER_FIRST_CHART", "1");
        env.insert("QUORIN_COM1", gage.Path());
        env.insert("QUORIN_PROMPT_LOG", Path("prompts.txt"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder.path());
        program.start(QUORIN_BINARY_DIR "/app/quorin", {"/FILE=" + part + ";Diameter;Stamping;"});
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
        EXPECT_FALSE(errors.contains("Sanitizer") || errors.contains("runtime error")) << errors.toStdString();
        EXPECT_EQ(ReadFile("prompts.txt"), "<missing>");
    }
}

// The user closes the main window at a step of start-up and confirms the
// exit, or the session ends the program with SIGTERM: the program stops where
// it is and ends with status 0, its main window destroyed before the
// application goes. The close comes as the window manager's does, handled in
// the event pumping of start-up.
TEST_F(StartupTest, AnExitAtAnyStepOfStartUpEndsTheProgram)
{
    const QString part = MakeHistogramAndEntryPart();
    const QString question = "caption: Please confirm...\n"
                             "text:   (Note: You may hold the Ctrl Key down\\n     to remember this window "
                             "position)\\n\\nAre you sure you want to Exit Vantrel?\\n\n"
                             "buttons: Yes/No\nanswer: IDYES\n\n";
    const struct {
        QString step;
        QString how;
        QString prompts;
    } cases[] = {{"shown", "closed", question},
                 {"chart", "closed", question},
                 {"painted", "closed", question},
                 {"signal", "signalled", "<missing>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step.toStdString());
        QFile::remove(Path("prompts.txt"));
        QFile::remove(Path("close.txt"));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_PLUGIN_PATH", CLOSE_AT_STEP_PLUGINS);
        env.insert("QT_QPA_GENERIC_PLUGINS", "quorinclose:" + c.step);
        env.insert("QUORIN_CLOSE_LOG", Path("close.txt"));
        env.insert("QUORIN_PROMPT_ANSWERS", "IDYES");
        env.insert("QUORIN_PROMPT_LOG", Path("prompts.txt"));
        env.insert("XDG_CONFIG_HOME", Path("config"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder.path());
        program.start(QUORIN_BINARY_DIR "/app/quorin", {"/FILE=" + part + ";Diameter;Stamping;"});
        const bool ended = program.waitForFinished(30000);
        if (!ended)
            program.kill();
        ASSERT_TRUE(ended) << "still running after the close";
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
        EXPECT_FALSE(errors.contains("Sanitizer") || errors.contains("runtime error")) << errors.toStdString();
        EXPECT_EQ(ReadFile("close.txt"), c.how + "\nmain window gone\napplication gone\n");
        EXPECT_EQ(ReadFile("prompts.txt"), c.prompts);
    }
}

// Pane 0 of the main window as each of its paints shows it.
class PanePaints : public QObject {
public:
    explicit PanePaints(QLabel* pane) : m_Pane(pane) { pane->installEventFilter(this); }
    QStringList m_Texts;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_Texts << m_Pane->text();
        return false;
    }

private:
    QLabel* m_Pane;
};

// A set-up file goes out to the gage while the event loop waits: pane 0 is
// painted with each character taken, line ends showing as blanks, and once
// the file is sent with the idle text.
TEST_F(StartupTest, ASetUpDownloadPaintsTheStatusPaneWithEachCharacterGoingOut)
{
    testing_support::PseudoTerminal gage;
    ASSERT_FALSE(gage.Path().isEmpty());
    const testing_support::ScopedCommDevice device(2, gage.Path());
    WriteFile("GAGE.CFG", {"A1;x", "B"});
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    QCoreApplication::processEvents();
    auto* pane = app.m_pMainWnd->findChild<QLabel*>("id0");
    ASSERT_NE(pane, nullptr);
    PanePaints paints(pane);
    CQuorinDoc doc;
    doc.m_PartFilePath = Path("PARTS.MDB");
    doc.m_CurrentChar = "Bore ---- Lathe";
    doc.m_SgSize = 5;
    doc.m_SpecialInst = "SETUPFILE=GAGE.CFG";
    app.m_CommManager.CommSignup(&doc, 2, "9600,n,8,1", 0, "", 0, 0, 1, 6, 0, 0, "");
    EXPECT_EQ(gage.ReceivedUntilQuiet(50), "A1\rB\r");
    const QString sending = "Sending to device: ";
    EXPECT_EQ(paints.m_Texts,
              (QStringList{sending + "A", sending + "A1", sending + "A1;", sending + "A1;x", sending + "A1;x ",
                           sending + "A1;x  ", sending + "A1;x  B", sending + "A1;x  B ", sending + "A1;x  B  ",
                           "For Help, press F1"}));
    app.m_CommManager.CommSignout(&doc, 2);
}

// There is no OLE server: started for one, the program says so and ends.
TEST(OleLaunch, EmbeddingAndAutomationEndAtOnceWithStatusZero)
{
    for (const char* option : {"/Embedding", "/AUTOMATION"}) {
        QProcess program;
        program.start(QUORIN_BINARY_DIR "/app/quorin", {option});
        ASSERT_TRUE(program.waitForFinished(30000)) << option;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << option;
        EXPECT_EQ(program.exitCode(), 0) << option;
        EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()),
                  QStringLiteral("This build of Quorin has no OLE server; %1 starts nothing.\n").arg(option));
    }
}

// The database engine's version, asked at start-up, is what "more info ..."
// of the About box names.
TEST_F(StartupTest, MoreInfoNamesTheDatabaseEngineAskedAtStartUp)
{
    ScriptedPrompts prompts;
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.m_DaoVersion, QStringLiteral("SQLite %1").arg(sqlite3_libversion()));
    prompts.Clear();
    prompts.Answer(IDOK);
    CAboutDlg about;
    about.OnMoreInfo();
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_TRUE(prompts.Shown()[0].text.contains(QStringLiteral("\n\nDAO Version: SQLite %1\n\n").arg(sqlite3_libversion())))
        << prompts.Shown()[0].text.toStdString();
}

// With /DEBUG=INIT every stage of start-up shows its numbered box.
TEST_F(StartupTest, DebugInitShowsTheProgressBoxesInOrder)
{
    ScriptedPrompts prompts;
    prompts.Answer({IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK});
    TestApp app;
    app.m_lpCmdLine = "/debug=init";
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(prompts.Texts(),
              (QStringList{"Debug Quorin 1", "Debug Quorin 2", "Debug Quorin 4", "Debug Quorin 6",
                           QStringLiteral("Debug Quorin 11: Dao Version: SQLite %1").arg(sqlite3_libversion()),
                           "Debug Quorin 15",
                           "Debug Quorin 16", "Debug Quorin 17",
                           QStringLiteral("Debug Quorin 19. DateStyle Info: \n\nRetCode=2, Value=%1, Format=%2")
                               .arg(app.m_DateStyle)
                               .arg(app.m_DateFormat)}));
    EXPECT_EQ(app.m_DebugFlags[0], 1);
    EXPECT_EQ(app.m_DebugFlags[1], 0);
}

// Where the main window stood each time it moved.
class MoveRecorder : public QObject {
public:
    QList<QPoint> positions;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move && qobject_cast<CInitFrame*>(watched))
            positions << static_cast<QWidget*>(watched)->frameGeometry().topLeft();
        return false;
    }
};

// The window takes the stored size where it stands, moves in 30 even steps
// and is then set exactly to the stored rectangle.
TEST_F(StartupTest, TheWindowGlidesInThirtySteps)
{
    WriteFile("InitialPosition.txt", {"100", "50", "800", "600"});
    MoveRecorder recorder;
    qApp->installEventFilter(&recorder);
    ScriptedPrompts prompts;
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    qApp->removeEventFilter(&recorder);
    // From (0, 0) the steps are (100 - 0) / 30 = 3 across and 50 / 30 = 1 down.
    QList<QPoint> glide;
    for (int i = 1; i < 30; ++i)
        glide << QPoint(3 * i, i);
    glide << QPoint(100, 50);
    const qsizetype first = recorder.positions.indexOf(QPoint(3, 1));
    ASSERT_GE(first, 0);
    EXPECT_EQ(recorder.positions.mid(first), glide);
    EXPECT_EQ(app.m_pMainWnd->frameGeometry(), QRect(100, 50, 800, 600));
}

// A stored place no screen shows (a file from another desktop, or edited)
// brings the window onto the screen, its size kept.
TEST_F(StartupTest, AStoredPlaceOffTheScreenComesOntoIt)
{
    WriteFile("InitialPosition.txt", {"5000", "5000", "500", "300"});
    ScriptedPrompts prompts;
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    const QRect screen = app.m_pMainWnd->screen()->availableGeometry();
    const QRect shown = app.m_pMainWnd->frameGeometry();
    EXPECT_EQ(shown.size(), QSize(500, 300));
    EXPECT_TRUE(screen.contains(shown)) << shown.x() << ", " << shown.y();
    EXPECT_EQ(shown.bottomRight(), screen.bottomRight());
}

// A stored size larger than the screen is cut to the screen's; its
// position, and a size that fits, stay exactly.
TEST_F(StartupTest, AStoredSizeBeyondTheScreenIsCutToIt)
{
    const QRect cases[] = {{0, 0, 40000, 40000}, {10, 20, 40000, 300}, {300, 200, 500, 40000}, {30, 40, 500, 300}};
    for (const QRect& stored : cases) {
        WriteFile("InitialPosition.txt", {QString::number(stored.left()), QString::number(stored.top()),
                                          QString::number(stored.width()), QString::number(stored.height())});
        ScriptedPrompts prompts;
        TestApp app;
        ASSERT_TRUE(app.InitInstance());
        const QSize screen = app.m_pMainWnd->screen()->virtualSize();
        ASSERT_LT(screen.width(), 40000);
        ASSERT_LT(screen.height(), 40000);
        EXPECT_EQ(app.m_pMainWnd->frameGeometry(), QRect(stored.topLeft(), stored.size().boundedTo(screen)))
            << stored.width() << " x " << stored.height();
    }
}

// A damaged or implausible InitialPosition.txt, or the full-screen
// preference, leaves the window where it opened.
TEST_F(StartupTest, TheWindowStaysWhereItOpenedUnlessTheStoredRectangleIsPlausible)
{
    QRect opened;
    {
        ScriptedPrompts prompts;
        TestApp app;
        ASSERT_TRUE(app.InitInstance());
        opened = app.m_pMainWnd->frameGeometry();
    }
    const QList<QStringList> ignored = {
        {"100", "50", "800", "600", "0"}, {"100", "50", "29", "600"}, {"-4", "-4", "800", "600"}};
    for (const QStringList& lines : ignored) {
        WriteFile("InitialPosition.txt", lines);
        ScriptedPrompts prompts;
        TestApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.m_pMainWnd->frameGeometry(), opened) << lines.join(",").toStdString();
        EXPECT_TRUE(prompts.Shown().isEmpty());
    }
}

// In the running program the Part-file dialog's characteristics button reads
// the file typed: a Part file's characteristics are listed, a Part file
// without any and a file that is no database at all may be deleted.
TEST_F(StartupTest, TheCharacteristicsButtonReadsThePartFileTyped)
{
    TestApp app;
    {
        ScriptedPrompts prompts;
        ASSERT_TRUE(app.InitInstance());
    }
    partfiles::CreatePartFile(Path("full.mdb"), "PN1");
    partfiles::AddCharacteristic(Path("full.mdb"), partfiles::Characteristic("Width ---- Press"));
    partfiles::AddCharacteristic(Path("full.mdb"), partfiles::Characteristic("Bore ---- Lathe"));
    partfiles::CreatePartFile(Path("empty.mdb"), "PN2");
    WriteFile("junk.mdb", {"no database"});

    // Types `name`, presses the characteristics button, then cancels.
    auto typeAndPress = [](const QString& name) {
        return [name](QDialog& d) {
            platform::Control<QLineEdit>(&d, CPartFileDialog::kFileNameId)->setText(name);
            EXPECT_TRUE(platform::PressButton(&d, CPartFileDialog::kViewCharacteristicsId));
            return testing_support::PressAndResult(d, platform::kIdCancel);
        };
    };
    auto run = [&] {
        CPartFileDialog dialog(true, "mdb", "", OFN_ENABLETEMPLATE, "Part Files (*.mdb)|*.mdb||", app.m_pMainWnd);
        dialog.setDirectory(folder.path());
        dialog.DoModal();
    };
    {
        testing_support::ScriptedModals modals;
        QStringList listed;
        ScriptedPrompts prompts;
        modals.Then(typeAndPress("full"));
        modals.Then([&](QDialog& d) {
            auto* list = platform::Control<QListWidget>(&d, 1086);
            for (int i = 0; list && i < list->count(); ++i)
                listed << list->item(i)->text();
            EXPECT_EQ(d.windowTitle(), "List of Characteristics for the Selected Part");
            return testing_support::PressAndResult(d, platform::kIdOk);
        });
        run();
        listed.sort();
        EXPECT_EQ(listed, (QStringList{"Bore ---- Lathe", "Width ---- Press"}));
        EXPECT_TRUE(prompts.Shown().isEmpty()) << prompts.Texts().join("|").toStdString();
    }
    for (const QString& name : {QString("empty"), QString("junk")}) {
        testing_support::ScriptedModals modals;
        ScriptedPrompts prompts;
        // The file that is no database is first reported by the database layer.
        if (name == "junk")
            prompts.Answer(IDOK);
        prompts.Answer(IDYES);
        modals.Then(typeAndPress(name + ".MDB"));
        run();
        ASSERT_FALSE(prompts.Shown().isEmpty()) << name.toStdString();
        EXPECT_TRUE(prompts.Shown().last().text.endsWith(Path(name) + ".MDB \n\nDo you wish to delete the Part File?"))
            << prompts.Texts().join("|").toStdString();
        EXPECT_FALSE(QFile::exists(Path(name + ".mdb"))) << name.toStdString() << prompts.Texts().join("|").toStdString();
    }
}

// The quick tour opens the window at 720 by 500 where it stands.
TEST_F(StartupTest, TheQuickTourSizesTheWindow)
{
    SetSpecialOptions("QUICKTOUR");
    ScriptedPrompts prompts;
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.m_pMainWnd->frameGeometry().size(), QSize(720, 500));
}

// A read-only global database is reported and made writable again.
TEST_F(StartupTest, AReadOnlyGlobalDatabaseIsMadeWritable)
{
    ASSERT_TRUE(QFile::setPermissions(Path("GLOBAL$$.QDZ"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].text, "Warning. The Global$$.qdz file is Read-Only.\n\n  Attempting to correct ...");
    EXPECT_EQ(prompts.Shown()[0].Icon(), unsigned(MB_ICONSTOP));
    EXPECT_TRUE(QFile::permissions(Path("GLOBAL$$.QDZ")) & QFile::WriteOwner);
}

// A global database that is a link to a file elsewhere (a read-only one, a
// configuration file) is never opened nor has its mode changed through the
// link: the start ends at its box and the file stays as it was.
TEST_F(StartupTest, AGlobalDatabaseLinkedElsewhereIsNeitherOpenedNorChanged)
{
    QDir(folder.path()).mkdir("elsewhere");
    const QString target = Path("elsewhere/GLOBAL$$.QDZ");
    ASSERT_TRUE(QFile::rename(Path("GLOBAL$$.QDZ"), target));
    ASSERT_TRUE(QFile::link(target, Path("GLOBAL$$.QDZ")));
    for (const QFile::Permissions mode : {QFile::Permissions(0x6444), QFile::Permissions(0x4444)}) {
        ASSERT_TRUE(QFile::setPermissions(target, mode));
        const QFile::Permissions set = QFile::permissions(target);
        const QByteArray before = ReadFile("elsewhere/GLOBAL$$.QDZ").toLatin1();
        ScriptedPrompts prompts;
        prompts.Answer({IDOK, IDOK, IDOK, IDOK});
        TestApp app;
        EXPECT_FALSE(app.InitInstance());
        EXPECT_TRUE(prompts.Texts().contains("Error doing ReadGlobalPreferences.")) << prompts.Texts().join("|").toStdString();
        EXPECT_EQ(QFile::permissions(target), set);
        EXPECT_EQ(ReadFile("elsewhere/GLOBAL$$.QDZ").toLatin1(), before);
    }
}

// A hard link as GLOBAL$$.QDZ to a configuration file elsewhere (made on a
// host whose kernel let another user link a file that is not theirs): the
// file keeps its mode and bytes.
TEST_F(StartupTest, AGlobalDatabaseHardLinkedToAnotherFileLeavesItsModeAlone)
{
    QDir(folder.path()).mkdir("elsewhere");
    WriteFile("elsewhere/settings.conf", {"[settings]", "shared=1"});
    const QString victim = Path("elsewhere/settings.conf");
    ASSERT_TRUE(QFile::setPermissions(victim, QFile::Permissions(0x6444)));
    const QFile::Permissions mode = QFile::permissions(victim);
    ASSERT_TRUE(QFile::remove(Path("GLOBAL$$.QDZ")));
    ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(Path("GLOBAL$$.QDZ")).constData()), 0);
    const QByteArray before = ReadFile("elsewhere/settings.conf").toLatin1();
    ScriptedPrompts prompts;
    prompts.Answer({IDOK, IDOK, IDOK, IDOK});
    TestApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(QFile::permissions(victim), mode);
    EXPECT_EQ(ReadFile("elsewhere/settings.conf").toLatin1(), before);
}

// A working folder or global database that other users may write is told
// in the status bar, so that an unattended start goes on, and only at the
// first start: they could replace the files kept there. A sticky folder
// tells what others can still do there.
TEST_F(StartupTest, AWorkingFolderOthersMayWriteIsToldOnceInTheStatusBar)
{
    const QString warning = "Warning. Other users may replace the files Quorin keeps in '%1'.";
    const QString stickyWarning = "Warning. Other users may make files in '%1' before Quorin does.";
    struct Case {
        QString path;
        QFile::Permissions open;
        mode_t mode;
        QString told;
    } cases[] = {
        {Path("GLOBAL$$.QDZ"), QFile::Permissions(0x6666), 0, warning.arg(Path("GLOBAL$$.QDZ"))},
        {folder.path(), {}, 01777, stickyWarning.arg(QDir::currentPath())},
    };
    for (const Case& c : cases) {
        const QFile::Permissions old = QFile::permissions(c.path);
        if (c.mode != 0)
            ASSERT_EQ(::chmod(QFile::encodeName(c.path).constData(), c.mode), 0);
        else
            ASSERT_TRUE(QFile::setPermissions(c.path, c.open));
        for (const QString& told : {c.told, QString()}) {
            ScriptedPrompts prompts;
            TestApp app;
            EXPECT_TRUE(app.InitInstance());
            EXPECT_EQ(app.statusTexts.contains(c.told), !told.isEmpty()) << app.statusTexts.join("|").toStdString();
            EXPECT_TRUE(prompts.Shown().isEmpty());
        }
        ASSERT_TRUE(QFile::setPermissions(c.path, old));
    }
}

// FASTEXIT skips the question only: the station file is emptied and, with
// Ctrl held, the window position is still remembered.
TEST_F(StartupTest, FastExitStillEmptiesTheStationFileAndRemembersThePosition)
{
    QDir(folder.path()).mkdir("logs");
    WriteFile("SCOPETAB.TXT", {"MANAGER", "N2", Path("logs")});
    WriteFile("logs/DududLog.txt", {});
    SetSpecialOptions("TRACE=0,FASTEXIT");
    TestApp app;
    {
        ScriptedPrompts prompts;
        ASSERT_TRUE(app.InitInstance());
    }
    WriteFile("logs/N2.txt", {"a,b,c,d,e,f"});
    app.m_pMainWnd->setGeometry(40, 30, 700, 500);
    app.ctrlDown = true;
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    EXPECT_TRUE(app.SaveAllModified());
    EXPECT_EQ(prompts.Texts(), QStringList{"The Window Position has been remembered for the next Start-up."});
    EXPECT_EQ(ReadFile("logs/N2.txt"), "\r\n");
    const QRect r = app.m_pMainWnd->frameGeometry();
    EXPECT_EQ(ReadFile("InitialPosition.txt"),
              QStringLiteral("%1\r\n%2\r\n%3\r\n%4\r\n").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()));
}

// /FOLDER= makes a folder current, found whatever the case of its letters,
// and leaves the data folder alone; a folder that is not there is reported.
TEST_F(StartupTest, TheFolderSwitchChangesTheCurrentFolder)
{
    QDir(folder.path()).mkdir("Line3");
    {
        ScriptedPrompts prompts;
        TestApp app;
        app.m_lpCmdLine = "/folder=" + Path("line3") + " /debug=none";
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(prompts.Shown().isEmpty()) << prompts.Texts().join("|").toStdString();
        EXPECT_EQ(QDir::currentPath(), Path("Line3"));
        EXPECT_EQ(app.m_DataFolder, "");
    }
    QDir::setCurrent(folder.path());
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    TestApp app;
    app.m_lpCmdLine = "/FOLDER=/no/such/place";
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].text, "WARNING. /FOLDER=/no/such/place could not be found.");
    EXPECT_EQ(prompts.Shown()[0].caption, "Error: Invalid command line parameter");
    EXPECT_EQ(prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(QDir::currentPath(), folder.path());
}

// The sounds are looked up in the working folder, also after the current
// folder moved to where the Part files are.
TEST_F(StartupTest, SoundsComeFromTheWorkingFolderWhereverTheCurrentFolderMoves)
{
    ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/gagesamp.wav", Path("gagesamp.wav")));
    QDir(folder.path()).mkdir("parts");
    ScriptedPrompts prompts;
    TestApp app;
    app.m_lpCmdLine = "/FOLDER=" + Path("parts");
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(QDir::currentPath(), Path("parts"));
    EXPECT_TRUE(PlaySound("gagesamp.wav", SND_ASYNC | SND_NODEFAULT));
}

// A Part file named on the command line without its folder is the working
// folder's: the document, the recent-file list and the station file name
// that folder.
TEST_F(StartupTest, ARelativeFileOnTheCommandLineTakesTheWorkingFolder)
{
    QDir(folder.path()).mkdir("logs");
    WriteFile("SCOPETAB.TXT", {"ENABLED", "N1", Path("logs")});
    WriteFile("logs/DududLog.txt", {});
    const QString key = "Diameter ---- Stamping";
    partfiles::CreatePartFile(Path("PN101.MDB"), "101");
    partfiles::AddCharacteristic(Path("PN101.MDB"), partfiles::Characteristic(key));
    ScriptedPrompts prompts;
    TestApp app;
    app.m_lpCmdLine = "/FILE=PN101;Diameter;Stamping;";
    ASSERT_TRUE(app.InitInstance());
    auto* frame = static_cast<CInitFrame*>(app.m_pMainWnd);
    ASSERT_FALSE(frame->MdiArea()->subWindowList().isEmpty()) << qPrintable(prompts.Texts().join("\n"));
    CQuorinDoc* doc = CInitFrame::DocumentOf(qobject_cast<CmyMDIChildWnd*>(frame->MdiArea()->subWindowList()[0]));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_Folder, folder.path());
    EXPECT_EQ(doc->m_PartFilePath, Path("PN101"));
    EXPECT_EQ(app.m_RecentFiles.Names().value(0), Path("PN101") + "," + key);
    const QString station = ReadFile("logs/N1.txt");
    EXPECT_TRUE(station.startsWith(folder.path() + ",PN101.MDB****101," + key + ",")) << station.toStdString();
}

// FOLDER= of the Global Preferences and /FOLDER= make their folder current
// before /FILE= is read: a relative Part file opens from there, not from the
// working folder that holds a file of the same name.
TEST_F(StartupTest, ARelativeFileOnTheCommandLineOpensFromTheCurrentFolder)
{
    const QString key = "Bore ---- Lathe";
    QDir(folder.path()).mkdir("data");
    for (const QString& file : {Path("P1.MDB"), Path("data/P1.MDB")}) {
        partfiles::CreatePartFile(file, file.contains("/data/") ? "data" : "working");
        partfiles::AddCharacteristic(file, partfiles::Characteristic(key));
    }
    struct Case {
        QString options;
        QString commandLine;
    } cases[] = {
        {"FOLDER=" + Path("data"), "/FILE=P1;Bore;Lathe;"},
        {"", "/FOLDER=" + Path("data") + " /FILE=P1;Bore;Lathe;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine.toStdString());
        QDir::setCurrent(folder.path());
        SetSpecialOptions(c.options);
        ScriptedPrompts prompts;
        TestApp app;
        app.m_lpCmdLine = c.commandLine;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(prompts.Shown().isEmpty()) << qPrintable(prompts.Texts().join("\n"));
        auto* frame = static_cast<CInitFrame*>(app.m_pMainWnd);
        ASSERT_FALSE(frame->MdiArea()->subWindowList().isEmpty());
        CQuorinDoc* doc = CInitFrame::DocumentOf(qobject_cast<CmyMDIChildWnd*>(frame->MdiArea()->subWindowList()[0]));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->m_PartFilePath, Path("data/P1"));
        EXPECT_EQ(doc->m_PartNumber, "data");
        EXPECT_EQ(app.m_RecentFiles.Names().value(0), Path("data/P1") + "," + key);
    }
}

// A characteristic named on the command line loads its dates in the date
// order of this station, so its form and its UPDATE keys get them.
TEST_F(StartupTest, ACharacteristicOpenedFromTheCommandLineLoadsItsDates)
{
    const QString key = "DIAMETER ---- STAMPING";
    partfiles::CreatePartFile(Path("PN101.MDB"), "PN101");
    partfiles::AddCharacteristic(Path("PN101.MDB"), partfiles::Characteristic(key));
    partfiles::RunSql(Path("PN101.MDB"),
                      {partfiles::SubgroupInsert(key, "10/25/2004", "07:30:00", {"1", "2", "3", "4", "5"}, "A")});
    ScriptedPrompts prompts;
    TestApp app;
    app.m_lpCmdLine = "/FILE=PN101;DIAMETER;STAMPING;";
    ASSERT_TRUE(app.InitInstance());
    auto* frame = static_cast<CInitFrame*>(app.m_pMainWnd);
    ASSERT_FALSE(frame->MdiArea()->subWindowList().isEmpty()) << qPrintable(prompts.Texts().join("\n"));
    CQuorinDoc* doc = CInitFrame::DocumentOf(qobject_cast<CmyMDIChildWnd*>(frame->MdiArea()->subWindowList()[0]));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_NumSgs, 1);
    EXPECT_EQ(QStringList({doc->SgText(0, 0), doc->SgText(0, 1)}),
              QStringList({QString::fromStdString(db::FormatDateTime({2004, 10, 25}, app.m_DateFormat.toStdString())),
                           "07:30:00"}));
    EXPECT_FALSE(app.m_DateFormat.isEmpty());
}

} // namespace
