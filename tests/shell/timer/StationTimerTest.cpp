// The main frame's timer, driven tick by tick: the station-log watch, the
// overview windows redrawn once per refresh period, the gage text file
// polled with FILETIMER=ON; and View All Stations.
#include "charts/overview/VtrDudud.h"
#include "document/TextFiles.h"
#include "entry/gage/CommManagerDlg.h"
#include "entry/gage/GageDelivery.h"
#include "platform/draw/Surface.h"
#include "platform/os/Clock.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/shell/windows/WindowsFixture.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <sys/stat.h>

using namespace platform;

namespace {

const QString kStart = "12/12/2026 08:00:00";

class StationTimerTest : public WindowsFixture {
protected:
    StationTimerTest()
    {
        m_App.m_ScreenFont = "Arial";
        m_App.m_KenoviewMode = "ENABLED";
        m_App.m_NodeId = "Lathe/1";
        m_App.m_StartTime = kStart;
        m_App.m_LogFolder = m_Dir.path();
        m_App.m_WorkingFolder = m_Dir.path();
        m_App.m_RefreshSeconds = "10";
    }
    // Closing takes this station off the log only in the modes that logged it on.
    ~StationTimerTest() override { m_App.m_KenoviewMode = "DISABLED"; }

    void WriteLog(const QStringList& lines) const
    {
        GP_Text_Write(m_Dir.filePath("DududLog.txt"), int(lines.size()), lines);
    }

    // Ticks `count` times, two seconds apart.
    void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            m_Clock.Advance(2000);
            m_Frame.StationTimer();
        }
    }

    CVtrDudud* OpenOverview()
    {
        CmyMDIChildWnd* child = Open(NewDoc(), &m_DududTemplate);
        auto* view = child ? dynamic_cast<CVtrDudud*>(child->widget()) : nullptr;
        if (view) {
            child->resize(820, 640);
            Settle();
            view->RedrawNow();
        }
        return view;
    }
    static QImage Shown(CVtrDudud* view) { return view->Surface()->Dc().Snapshot(); }

    ScopedManualClock m_Clock{{2026, 12, 12, 9, 0, 0, 0}};
    QTemporaryDir m_Dir;
};

// The title shows the time of the next refresh, so a redrawn overview looks
// different after every two seconds.
TEST_F(StationTimerTest, OverviewWindowsAreRedrawnOncePerRefreshPeriod)
{
    WriteLog({"\"Lathe/1\",Running," + kStart + ",/work"});
    const struct {
        const char* mode;
        const char* refresh;
        const char* redraws; // per tick: R redrawn, . not
    } cases[] = {
        {"ENABLED", "10", "....R....R.."},
        {"MANAGER", "5", ".R.R.R"},
        {"ENABLED", "3", "RRR"},
        {"ENABLED", "1", "RRR"},
        {"ENABLED", "soon", "RRR"},
        {"DISABLED", "2", "......"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.refresh);
        m_App.m_KenoviewMode = c.mode;
        m_App.m_RefreshSeconds = c.refresh;
        m_App.m_OverviewTick = m_App.m_StationLogTick = 0;
        CVtrDudud* view = OpenOverview();
        ASSERT_TRUE(view);
        QString redraws;
        for (const char* expected = c.redraws; *expected; ++expected) {
            const QImage before = Shown(view);
            Tick();
            redraws += Shown(view) == before ? '.' : 'R';
        }
        EXPECT_EQ(redraws, c.redraws);
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
        CloseAllWindows();
        Settle();
    }
}

// A station that logged on since the last redraw shows after the tick.
TEST_F(StationTimerTest, TheRedrawShowsTheStationLogAsItIsNow)
{
    m_App.m_RefreshSeconds = "4";
    WriteLog({"\"Lathe/1\",Running," + kStart + ",/work"});
    CVtrDudud* view = OpenOverview();
    ASSERT_TRUE(view);
    auto runningBoxPixels = [&] {
        const QImage image = Shown(view);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += PixelToColorRef(image.pixel(x, y)) == view->m_RunningColor;
        return count;
    };
    const int one = runningBoxPixels();
    ASSERT_GT(one, 100);
    WriteLog({"\"Lathe/1\",Running," + kStart + ",/work", "\"Mill\",Running," + kStart + ",/work"});
    Tick();
    EXPECT_EQ(runningBoxPixels(), one);
    Tick();
    EXPECT_GT(runningBoxPixels(), one + 100);
    EXPECT_EQ(view->m_StationCount, 2);
}

const QString kNagCaption = "Node ID: Lathe/1";

QString Nag(const QString& at)
{
    return " N A G    MESSAGE \n\nAnother Station with the same Node ID Logged you Off at " + at
         + ".\n\n(This Station started at: " + kStart
         + ".)\n\nHINT: Be sure that no two Stations have the same Node ID defined in their Global Preferences.";
}

// Every 20th tick the log is read for this station's node ID, logged off or
// logged on again by another station.
TEST_F(StationTimerTest, TheStationLogIsWatchedForAnotherStationWithThisNodeId)
{
    const QString other = "12/12/2026 08:30:00";
    const struct {
        const char* name;
        QStringList log;
        QStringList nags;
    } cases[] = {
        {"own line", {"\"Lathe/1\",Running," + kStart + ",/work"}, {}},
        {"taken over", {"\"Mill\",Running," + other + ",/work", "\"Lathe/1\",Running," + other + ",/work"}, {Nag(other)}},
        {"logged off", {"\"Lathe/1\",OffLine," + kStart + ",/work"}, {Nag(kStart)}},
        {"two others", {"\"Lathe/1\",Running," + other + ",/a", "\"Lathe/1\",Running,NEVER,/b"}, {Nag(other), Nag("NEVER")}},
        {"another node", {"\"Lathe/2\",OffLine," + other + ",/work"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLog(c.log);
        m_App.m_StationLogTick = 0;
        m_Prompts.Clear();
        Tick(19);
        EXPECT_TRUE(m_Prompts.Shown().isEmpty());
        for (qsizetype i = 0; i < c.nags.size(); ++i)
            m_Prompts.Answer(IDOK);
        Tick();
        EXPECT_EQ(m_Prompts.Texts(), c.nags);
        for (const PromptRecord& box : m_Prompts.Shown()) {
            EXPECT_EQ(box.caption, kNagCaption);
            EXPECT_EQ(box.flags, unsigned(MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL));
        }
    }
    // The warning comes again at every check until the line changes.
    WriteLog({"\"Lathe/1\",Running," + other + ",/work"});
    m_Prompts.Clear();
    m_Prompts.Answer({IDOK, IDOK});
    Tick(40);
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{Nag(other), Nag(other)}));
    WriteLog({"\"Lathe/1\",Running," + kStart + ",/work"});
    Tick(20);
    EXPECT_EQ(m_Prompts.Shown().size(), 2);
}

TEST_F(StationTimerTest, AMissingLogIsToldOnceUnlessTheOverviewIsDisabled)
{
    m_Prompts.Answer(IDOK);
    Tick(60);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"The file, " + m_Dir.filePath("DududLog.txt")
                                             + ", could not be opened for reading, error code #2.\n\n File Not Found."});
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "General Purpose File Read Info");

    m_App.m_KenoviewMode = "DISABLED";
    m_Prompts.Clear();
    Tick(40);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// What another station's folder may hold under a name this station reads:
// the reader never waits on it, tells it once, and the timer goes on.
struct OddFile {
    const char* name;
    bool fifo; // else a link to /dev/zero
};

TEST_F(StationTimerTest, AnUnreadableStationLogIsToldOnceAndTheWatchGoesOn)
{
    const QString path = m_Dir.filePath("DududLog.txt");
    for (const OddFile& c : {OddFile{"fifo", true}, OddFile{"/dev/zero", false}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        ASSERT_TRUE(c.fifo ? mkfifo(QFile::encodeName(path).constData(), 0600) == 0 : QFile::link("/dev/zero", path));
        m_App.m_StationLogTick = 0;
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        Tick(100);
        EXPECT_EQ(m_Prompts.Texts(), QStringList{"The file, " + path
                                                 + ", could not be opened for reading, error code #5.\n\n Write Protected."});
        // A log that reads again is watched again.
        QFile::remove(path);
        WriteLog({"\"Lathe/1\",OffLine," + kStart + ",/work"});
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        Tick(20);
        EXPECT_EQ(m_Prompts.Texts(), QStringList{Nag(kStart)});
    }
}

TEST_F(StationTimerTest, AnUnreadableStationFileIsToldOnceByTheOverview)
{
    const QString station = m_Dir.filePath("Mill.txt");
    for (const OddFile& c : {OddFile{"fifo", true}, OddFile{"/dev/zero", false}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(station);
        ASSERT_TRUE(c.fifo ? mkfifo(QFile::encodeName(station).constData(), 0600) == 0
                           : QFile::link("/dev/zero", station));
        WriteLog({"\"Lathe/1\",Running," + kStart + ",/work", "\"Mill\",Running," + kStart + ",/work"});
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        CVtrDudud* view = OpenOverview();
        ASSERT_TRUE(view);
        for (int i = 0; i < 10; ++i) {
            Tick(5);
            Settle();
        }
        EXPECT_EQ(m_Prompts.Texts(),
                  QStringList{"Could not read the file:\n\n" + station + " \n\nError Code: Write Protected."});
        EXPECT_EQ(view->m_StationCount, 2);
        CloseAllWindows();
        Settle();
    }
}

// Every reading and report, as the form would get them.
class RecordingDelivery : public GageDelivery {
public:
    gage::Delivery Deliver(CommGuest&, const gage::GageReading& reading) override
    {
        m_Values << reading.value;
        return gage::Delivery::Delivered;
    }
    void ReportRecord(const gage::RecordOutcome&) override {}
    QList<double> m_Values;
};

// A characteristic on port 7 (FILEDATA.TXT) with its entry window open; the
// readings go to m_Delivery.
class GageTextFileTest : public StationTimerTest {
protected:
    GageTextFileTest()
    {
        m_App.m_KenoviewMode = "DISABLED";
        m_App.m_CommManager.SetGageDelivery(&m_Delivery);
        m_Doc = NewEntryDoc();
        m_Doc->m_CommPort = 7;
    }
    ~GageTextFileTest() override
    {
        m_App.m_CommManager.CommSignout(m_Doc, 7);
        m_App.m_CommManager.SetGageDelivery(nullptr);
    }
    // Signs the characteristic up with the gage ID and the sample's place
    // given, and opens its entry window.
    bool SignUpAndOpen(const char* gageId, int idPos, int idLength, int samplePos, int sampleLength)
    {
        m_App.m_CommManager.CommSignup(m_Doc, 7, "", 0, gageId, idPos, idLength, samplePos, sampleLength, 0, 0, "");
        return Open(m_Doc, &m_EntryTemplate);
    }

    RecordingDelivery m_Delivery;
    CQuorinDoc* m_Doc = nullptr;
};

// With FILETIMER=ON every tick hands the gage text file to the gage manager,
// whatever the overview mode.
TEST_F(GageTextFileTest, TheGageTextFileIsPolledOnlyWithFileTimerOn)
{
    ASSERT_TRUE(SignUpAndOpen("G1", 1, 2, 4, 5));
    QFile file(m_Dir.filePath("FILEDATA.TXT"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("G1 1.5\r\nG1 2.5\r\n");
    file.close();

    m_App.m_SpecialOptions = "FILETIMER=OFF";
    Tick(3);
    EXPECT_TRUE(m_Delivery.m_Values.isEmpty());
    EXPECT_EQ(m_App.m_FileDataLine, 0);

    m_App.m_SpecialOptions = "MEDIAN=1,filetimer=on";
    Tick();
    EXPECT_EQ(m_Delivery.m_Values, (QList<double>{1.5, 2.5}));
}

// A gage writing FILEDATA.TXT between the timer's polls, two seconds apart
// on the test clock: a line without its end is taken once the file stood
// still for two polls, within ten seconds; pieces of a reading written a
// second apart are one reading; readings ended by CR alone are taken as
// they are written; a touched file gives nothing more, a file put in its
// place is read from its start.
TEST_F(GageTextFileTest, EveryReadingAGageWritesIntoTheTextFileIsTakenOnceAndWhole)
{
    ASSERT_TRUE(SignUpAndOpen("", 0, 0, 1, 10));
    m_App.m_SpecialOptions = "FILETIMER=ON";
    const QString path = m_Dir.filePath("FILEDATA.TXT");
    auto write = [&](const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::Append) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | mode));
        file.write(bytes);
    };
    // Polls until `count` readings came, at most ten seconds of the clock.
    auto pollFor = [&](int count) {
        const std::int64_t end = m_Clock.TickMs() + 10000;
        while (m_Delivery.m_Values.size() < count && m_Clock.TickMs() < end)
            Tick();
        return m_Delivery.m_Values;
    };

    write("10.001\r\n10.002\r\n10.003");
    EXPECT_EQ(pollFor(3), (QList<double>{10.001, 10.002, 10.003}));

    m_Delivery.m_Values.clear();
    for (const char* piece : {"90.", "0", "02"}) {
        write(piece);
        m_Clock.Advance(1000);
        Tick();
        EXPECT_TRUE(m_Delivery.m_Values.isEmpty()) << piece;
    }
    EXPECT_EQ(pollFor(1), QList<double>{90.002});

    m_Delivery.m_Values.clear();
    for (int i = 1; i <= 8; ++i) {
        write(QByteArray::number(i) + ".5\r");
        Tick();
        EXPECT_EQ(m_Delivery.m_Values.size(), i);
    }
    EXPECT_EQ(m_Delivery.m_Values.back(), 8.5);

    m_Delivery.m_Values.clear();
    const std::filesystem::path file = path.toStdString();
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    Tick(3);
    EXPECT_TRUE(m_Delivery.m_Values.isEmpty());
    const QString other = m_Dir.filePath("other");
    {
        QFile replacement(other);
        ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
        replacement.write("7.7\r\n");
    }
    ASSERT_EQ(std::rename(other.toUtf8().constData(), path.toUtf8().constData()), 0);
    Tick();
    EXPECT_EQ(m_Delivery.m_Values, QList<double>{7.7});
}

TEST_F(StationTimerTest, ViewAllStationsOpensTheOverviewOnce)
{
    WriteLog({"\"Lathe/1\",Running," + kStart + ",/work"});
    m_App.m_UserLevel = "1";
    m_App.m_FunctionLevels[13] = "1";
    ASSERT_TRUE(m_Frame.Commands().Trigger(32868));
    ASSERT_EQ(m_Frame.MdiArea()->subWindowList().size(), 1);
    CmyMDIChildWnd* overview = m_Frame.ActiveChild();
    ASSERT_TRUE(dynamic_cast<CVtrDudud*>(overview->widget()));

    // Again with another window in front: no gate, no log read, no new window.
    OpenChart(NewDoc());
    m_App.m_FunctionLevels[13] = "3";
    QFile::remove(m_Dir.filePath("DududLog.txt"));
    ASSERT_TRUE(m_Frame.Commands().Trigger(32868));
    EXPECT_EQ(m_Frame.MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(m_Frame.ActiveChild(), overview);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    EXPECT_TRUE(m_Modals.Titles().isEmpty());
}

// The overview opens no file: File > Open could not open it again, so the
// recent-file list and the File menu never name it.
TEST_F(StationTimerTest, TheOverviewStaysOffTheRecentFileList)
{
    for (const QString& name : QStringList(m_App.m_RecentFiles.Names()))
        m_App.m_RecentFiles.Remove(name);
    WriteLog({"\"Lathe/1\",Running," + kStart + ",/work"});
    m_App.m_UserLevel = "1";
    m_App.m_FunctionLevels[13] = "1";
    ASSERT_TRUE(m_Frame.Commands().Trigger(32868));
    ASSERT_EQ(m_Frame.MdiArea()->subWindowList().size(), 1);
    CloseAllWindows();
    Settle();
    m_App.m_KenoviewMode = "DISABLED";
    m_Prompts.Answer(IDOK);
    ASSERT_TRUE(m_Frame.Commands().Trigger(32868));
    ASSERT_EQ(m_Frame.MdiArea()->subWindowList().size(), 1);

    EXPECT_TRUE(m_App.m_RecentFiles.Names().isEmpty()) << m_App.m_RecentFiles.Names().join("|").toStdString();
    QMenu* file = m_Frame.TopMenu("File");
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    for (QAction* action : file->actions())
        EXPECT_FALSE(action->text().contains("Kenoview")) << action->text().toStdString();
}

TEST_F(StationTimerTest, ViewAllStationsOnADisabledStationExplainsAndShowsTheSample)
{
    m_App.m_KenoviewMode = "DISABLED";
    m_App.m_UserLevel = "1";
    m_App.m_FunctionLevels[13] = "3";
    m_Prompts.Answer(IDOK);
    ASSERT_TRUE(m_Frame.Commands().Trigger(32868));
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"'View All Stations' is an Kenoview function, which allows\n"
                                             "you to see other Vantrel stations on your network. \n\n"});
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
    ASSERT_EQ(m_Frame.MdiArea()->subWindowList().size(), 1);
    auto* view = dynamic_cast<CVtrDudud*>(m_Frame.ActiveChild()->widget());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->m_SampleMode);
    EXPECT_TRUE(m_Modals.Titles().isEmpty());
}

TEST_F(StationTimerTest, ViewAllStationsIsGuardedByItsPassword)
{
    WriteLog({"\"Lathe/1\",Running," + kStart + ",/work"});
    m_App.m_UserLevel = "1";
    m_App.m_FunctionLevels[13] = "3";
    m_Modals.Press(kIdCancel);
    ASSERT_TRUE(m_Frame.Commands().Trigger(32868));
    EXPECT_EQ(m_Modals.Titles(), QStringList{"PW Required"});
    EXPECT_TRUE(m_Frame.MdiArea()->subWindowList().isEmpty());
}

TEST_F(StationTimerTest, ViewAllStationsWithoutAStationLogAdvisesARestart)
{
    m_App.m_UserLevel = "1";
    m_App.m_FunctionLevels[13] = "1";
    const QString log = m_Dir.filePath("DududLog.txt");
    QString label, text;
    m_Modals.Then([&](QDialog& dialog) {
        label = platform::ControlText(FindControl(&dialog, 1304));
        text = platform::ControlText(FindControl(&dialog, 1305));
        return testing_support::PressAndResult(dialog, kIdOk);
    });
    m_Prompts.Answer(IDOK);
    ASSERT_TRUE(m_Frame.Commands().Trigger(32868));
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList{"The file, " + log + ", could not be opened for reading, error code #2.\n\n File Not Found."});
    EXPECT_EQ(m_Modals.Titles(), QStringList{"Kenoview Error"});
    EXPECT_EQ(label, "Kenoview Error");
    EXPECT_EQ(text, "File Not found: " + log
                        + " \r\n\r\nIt is recommended that you exit Vantrel, then re-start it.\r\n\r\n"
                          "When Vantrel is started with Kenoview Enabled, \r\n"
                          "the DududLog.txt file should get created automatically.");
    EXPECT_TRUE(m_Frame.MdiArea()->subWindowList().isEmpty());
}

} // namespace
