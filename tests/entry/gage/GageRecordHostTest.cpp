// Gage records through the manager: a gage on a pseudo-terminal, the gage
// text file FILEDATA.TXT and the boxes of the record handling.
#include "document/NewSubgroupStored.h"
#include "document/QuorinDoc.h"
#include "entry/gage/CommManagerDlg.h"
#include "entry/gage/GageDelivery.h"
#include "platform/dde/DdeSampleServer.h"
#include "platform/os/Clock.h"
#include "tests/support/FolderRights.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/GageRecordingApp.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/ScriptedPrompts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <time.h>
#include <utility>

using namespace platform;
using testing_support::PseudoTerminal;
using testing_support::PumpUntil;
using testing_support::ScopedCommDevice;

namespace {

// Every reading and report, as the form and the status bar would get them.
class RecordingDelivery : public GageDelivery {
public:
    gage::Delivery Deliver(CommGuest& guest, const gage::GageReading& reading) override
    {
        m_Guests << guest.m_pDoc;
        m_Texts << QString::fromStdU32String(reading.text);
        m_Values << reading.value;
        if (m_During)
            std::exchange(m_During, nullptr)();
        return gage::Delivery::Delivered;
    }
    void ReportRecord(const gage::RecordOutcome& outcome) override
    {
        m_Records << QString::fromStdU32String(outcome.record);
    }
    QList<CQuorinDoc*> m_Guests;
    QStringList m_Texts;
    QList<double> m_Values;
    QStringList m_Records;
    // Runs once, inside the first delivery.
    std::function<void()> m_During;
};

// An entry window as the gage text file looks for it.
class EntryView : public QLabel, public CView {
public:
    explicit EntryView(CQuorinDoc* doc) : CView(this) { AttachDocument(doc); }
};

class GageRecordHandling : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_App.m_WorkingFolder = m_Dir.path();
        m_Manager.SetGageDelivery(&m_Delivery);
        m_Doc.m_PartFilePath = "/parts/P1.MDB";
        m_Doc.m_CurrentChar = "Bore ---- Lathe";
    }

    void TearDown() override
    {
        if (m_Frame)
            m_Frame->MdiArea()->closeAllSubWindows();
        m_App.m_pMainWnd = nullptr;
    }

    void WriteFileData(const QByteArray& content)
    {
        QFile file(m_Dir.filePath("FILEDATA.TXT"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The main window with an entry window of the port-7 document.
    void OpenEntryWindow()
    {
        m_Frame.emplace();
        m_App.m_pMainWnd = &*m_Frame;
        m_Doc.m_CommPort = 7;
        m_Frame->AddChild(new EntryView(&m_Doc), platform::ChildViewKind::Entry);
    }

    testing_support::ScriptedPrompts m_Prompts;
    ScopedManualClock m_Clock;
    QTemporaryDir m_Dir;
    GageRecordingApp m_App;
    CCommManagerDlg m_Manager;
    RecordingDelivery m_Delivery;
    CQuorinDoc m_Doc;
    std::optional<testing_support::FrameStandIn> m_Frame;
};

TEST_F(GageRecordHandling, AReadingFromAGageOnASerialPortReachesItsGuest)
{
    PseudoTerminal gage;
    ScopedCommDevice device(2, gage.Path());
    m_Manager.CommSignup(&m_Doc, 2, "9600,n,8,1", 0, "A1", 1, 2, 4, 7, 0, 0, "");
    ASSERT_TRUE(m_Manager.CommCtrl(2).GetPortOpen());

    gage.Send("B2 99.9\r\nA1 ");
    ASSERT_TRUE(PumpUntil([&] { return m_Delivery.m_Records.size() == 1 && m_Manager.m_PortBuffer[2] == U"A1 "; }));
    gage.Send("+ 12.345\r\n");
    ASSERT_TRUE(PumpUntil([&] { return m_Delivery.m_Records.size() == 2; }));
    EXPECT_EQ(m_Delivery.m_Records, (QStringList{"B2 99.9", "A1 + 12.345"}));
    EXPECT_EQ(m_Delivery.m_Guests, QList<CQuorinDoc*>{&m_Doc});
    EXPECT_EQ(m_Delivery.m_Texts, QStringList{"+012.34"});
    EXPECT_DOUBLE_EQ(m_Manager.m_GuestList[0].m_LastValue, 12.34);
    ASSERT_TRUE(PumpUntil([&] { return m_Manager.CommCtrl(2).GetInBufferCount() == 0; }));
    EXPECT_TRUE(m_Manager.m_PortBuffer[2].empty());
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

namespace {

double ProcessCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

// Lets the event loop run for `ms` of real time, idle when nothing happens.
void RunEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// The gage's device hangs up and goes away: the port is closed and nothing
// polls it, the status bar says so once, and when the device is back under
// its name the port opens again on a later try and its records are taken.
TEST_F(GageRecordHandling, AGagePortThatGoesAwayIsToldOnceLeftIdleAndTakenAgainWhenItComesBack)
{
    std::optional<PseudoTerminal> gage(std::in_place);
    const QString device = m_Dir.filePath("gage-port");
    ASSERT_TRUE(QFile::link(gage->Path(), device));
    ScopedCommDevice named(2, device);
    m_Manager.CommSignup(&m_Doc, 2, "9600,n,8,1", 0, "", 0, 0, 1, 6, 0, 0, "");
    ASSERT_TRUE(m_Manager.CommCtrl(2).GetPortOpen());
    gage->Send("1.1\r");
    ASSERT_TRUE(PumpUntil([&] { return m_Delivery.m_Values.size() == 1; }));
    gage->Send("2.");

    gage.reset();
    ASSERT_TRUE(QFile::remove(device));
    ASSERT_TRUE(PumpUntil([&] { return m_Manager.CommCtrl(2).IsLost(); }));
    const QString lost = "Comm port 2 stopped working";
    const double cpuBefore = ProcessCpuMs();
    RunEventLoopFor(300);
    m_Clock.Advance(platform::CCMSCommCtrl::kRetryMs);
    RunEventLoopFor(400);
    EXPECT_LT(ProcessCpuMs() - cpuBefore, 150.0);
    EXPECT_FALSE(m_Manager.CommCtrl(2).GetPortOpen());
    ASSERT_EQ(m_App.m_StatusTexts.filter(lost).size(), 1) << qPrintable(m_App.m_StatusTexts.join("\n"));
    EXPECT_TRUE(m_App.m_StatusTexts.last().startsWith(lost + " (")) << qPrintable(m_App.m_StatusTexts.last());
    EXPECT_TRUE(m_App.m_StatusTexts.last().endsWith("): it is tried again every few seconds."));

    gage.emplace();
    ASSERT_TRUE(QFile::link(gage->Path(), device));
    m_Clock.Advance(platform::CCMSCommCtrl::kRetryMs);
    ASSERT_TRUE(PumpUntil([&] { return m_Manager.CommCtrl(2).GetPortOpen(); }));
    EXPECT_EQ(m_App.m_StatusTexts.last(), "Comm port 2 works again.");
    gage->Send("3.3\r");
    ASSERT_TRUE(PumpUntil([&] { return m_Delivery.m_Values.size() == 2; }));
    EXPECT_EQ(m_Delivery.m_Values, (QList<double>{1.1, 3.3}));
    EXPECT_EQ(m_App.m_StatusTexts.filter(lost).size(), 1);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());

    // Closed by its last guest, it is tried no more.
    m_Manager.CommSignout(&m_Doc, 2);
    EXPECT_FALSE(m_Manager.CommCtrl(2).GetPortOpen());
    EXPECT_FALSE(m_Manager.CommCtrl(2).IsLost());
}

TEST_F(GageRecordHandling, AGageThatNeverEndsItsRecordIsReportedInThreeBoxes)
{
    PseudoTerminal gage;
    ScopedCommDevice device(3, gage.Path());
    m_Manager.CommSignup(&m_Doc, 3, "9600,n,8,1", 0, "", 0, 0, 1, 6, 0, 0, "");
    m_Prompts.Answer({IDOK, IDOK, IDOK});
    gage.Send(QByteArray(201, 'x'));
    ASSERT_TRUE(PumpUntil([&] { return m_Prompts.Shown().size() == 3; }));
    EXPECT_TRUE(m_Prompts.Texts()[0].startsWith("WARNING!\n\n More than 200 characters were received"));
    EXPECT_TRUE(m_Prompts.Texts()[0].endsWith("Comm Port = 3, ncr = -1, nlf = -1, nterm = -1"));
    for (const PromptRecord& box : m_Prompts.Shown()) {
        EXPECT_EQ(box.caption, kAppName);
        EXPECT_EQ(box.flags, unsigned(MB_OK));
    }
    EXPECT_TRUE(m_Manager.m_PortBuffer[3].empty());
    gage.Send("5.5\r");
    ASSERT_TRUE(PumpUntil([&] { return !m_Delivery.m_Values.isEmpty(); }));
    EXPECT_EQ(m_Delivery.m_Values, QList<double>{5.5});
}

TEST_F(GageRecordHandling, OneTickTakesEveryLineOfTheGageFileAndDeletesItWhenAsked)
{
    m_App.m_SpecialOptions = "FILETIMER=ON,FILEDATADONE=DELETE";
    m_Manager.CommSignup(&m_Doc, 7, "", 0, "G1", 1, 2, 4, 5, 0, 0, "");
    WriteFileData("G1 1.5\r\n\r\n  G1 2.5\r\nG1 3.5\r\n");
    m_Manager.CommProcess(7, {});
    // Without an entry window of a port-7 document nothing is taken.
    EXPECT_TRUE(m_Delivery.m_Records.isEmpty());

    OpenEntryWindow();
    m_Manager.CommProcess(7, {});
    EXPECT_EQ(m_Delivery.m_Values, (QList<double>{1.5, 2.5, 3.5}));
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("FILEDATA.TXT")));
    EXPECT_EQ(m_App.m_FileDataLine, 0);

    // Lines a writer appends are taken at the next tick; lines taken stay taken.
    m_App.m_SpecialOptions.clear();
    WriteFileData("G1 4.5\r\n");
    m_Manager.CommProcess(7, {});
    WriteFileData("G1 4.5\r\nG1 5.5\r\n");
    m_Manager.CommProcess(7, {});
    EXPECT_EQ(m_Delivery.m_Values, (QList<double>{1.5, 2.5, 3.5, 4.5, 5.5}));
    EXPECT_EQ(m_App.m_FileDataLine, 2);
}

// A tick reads a bounded piece of the file; the ticks that follow go on
// where it stopped.
TEST_F(GageRecordHandling, ALongGageFileIsTakenInOrderOverSeveralTicksWithoutABox)
{
    m_Manager.CommSignup(&m_Doc, 7, "", 0, "", 0, 0, 1, 8, 0, 0, "");
    QByteArray lines;
    for (int i = 1; i <= 20000; ++i)
        lines += QByteArray::number(i) + "\r\n";
    WriteFileData(lines);
    OpenEntryWindow();
    m_Manager.CommProcess(7, {});
    EXPECT_GT(m_Delivery.m_Values.size(), 1000);
    EXPECT_LT(m_Delivery.m_Values.size(), 3000);
    for (int tick = 0; tick < 20 && m_Delivery.m_Values.size() < 20000; ++tick)
        m_Manager.CommProcess(7, {});
    ASSERT_EQ(m_Delivery.m_Values.size(), 20000);
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(m_Delivery.m_Values[i], i + 1.0);
    EXPECT_EQ(m_App.m_FileDataLine, 20000);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// A line of 50 MB (sparse: zero bytes) is passed over in one step: the
// reading after it comes at the next tick, and the status bar says a line
// was passed over.
TEST_F(GageRecordHandling, TheReadingAfterALineOfFiftyMegabytesComesAtTheNextTickWithAWord)
{
    m_Manager.CommSignup(&m_Doc, 7, "", 0, "", 0, 0, 1, 8, 0, 0, "");
    WriteFileData("1.1\r\n");
    std::filesystem::resize_file(m_Dir.filePath("FILEDATA.TXT").toStdString(), 5 + (std::uintmax_t(50) << 20));
    {
        QFile file(m_Dir.filePath("FILEDATA.TXT"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("\r\n1.2\r\n");
    }
    OpenEntryWindow();
    m_Manager.CommProcess(7, {});
    m_Manager.CommProcess(7, {});
    EXPECT_EQ(m_Delivery.m_Values, (QList<double>{1.1, 1.2}));
    EXPECT_EQ(m_App.m_StatusTexts.value(m_App.m_StatusTexts.size() - 1),
              "FILEDATA.TXT: a line longer than 15000 bytes was passed over.");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// A gage file this user may not read waits, told once as such; once its
// rights let it be read, its lines are taken.
TEST_F(GageRecordHandling, AGageFileThisUserMayNotReadIsToldOnceAsUnreadable)
{
    m_Manager.CommSignup(&m_Doc, 7, "", 0, "", 0, 0, 1, 8, 0, 0, "");
    OpenEntryWindow();
    WriteFileData("5.5\r\n");
    const QString path = m_Dir.filePath("FILEDATA.TXT");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    {
        testing_support::ScopedModeBitsHold asAnyUser;
        for (int tick = 0; tick < 3; ++tick)
            m_Manager.CommProcess(7, {});
    }
    EXPECT_EQ(m_App.m_StatusTexts,
              QStringList{"FILEDATA.TXT may not be read by this user: its lines wait until it may."});
    EXPECT_TRUE(m_Delivery.m_Values.isEmpty());
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    m_Manager.CommProcess(7, {});
    EXPECT_EQ(m_Delivery.m_Values, QList<double>{5.5});
}

// Deleting when done, a taken mark this user may not write (another
// user's, in a folder that keeps it from being replaced) is said once in
// the status bar: the next start may take its lines again.
TEST_F(GageRecordHandling, ATakenMarkThisUserMayNotWriteIsToldOnce)
{
    m_App.m_SpecialOptions = "FILETIMER=ON,FILEDATADONE=DELETE";
    m_Manager.CommSignup(&m_Doc, 7, "", 0, "", 0, 0, 1, 8, 0, 0, "");
    OpenEntryWindow();
    const QString mark = m_Dir.filePath("FILEDATA.TAKEN");
    {
        QFile file(mark);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0 0 0 0 0\n");
    }
    ASSERT_TRUE(QFile::setPermissions(mark, QFile::ReadOwner));
    WriteFileData("1.5\r\n2.5\r\n");
    m_Doc.m_CommPort = 7;
    m_Delivery.m_During = [&] {
        g_AfterNewSubgroupStored(m_Doc);
        g_AfterNewSubgroupStored(m_Doc);
    };
    {
        testing_support::ScopedModeBitsHold asAnyUser;
        m_Manager.CommProcess(7, {});
    }
    EXPECT_EQ(m_Delivery.m_Values, (QList<double>{1.5, 2.5}));
    EXPECT_EQ(m_App.m_StatusTexts, QStringList{"FILEDATA.TAKEN may not be written by this user: readings taken "
                                               "since the last start may be taken again at the next."});
}

// A FIFO under the gage file's name is never waited on; the status bar
// says once what stands there, and a file put in its place is taken.
TEST_F(GageRecordHandling, AFifoUnderTheGageFileNameIsToldOnceAndNeverWaitedOn)
{
    m_Manager.CommSignup(&m_Doc, 7, "", 0, "", 0, 0, 1, 8, 0, 0, "");
    OpenEntryWindow();
    const QString path = m_Dir.filePath("FILEDATA.TXT");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    for (int tick = 0; tick < 3; ++tick)
        m_Manager.CommProcess(7, {});
    EXPECT_EQ(m_App.m_StatusTexts,
              QStringList{"FILEDATA.TXT is not a regular file: no line of the gage file is taken until it is removed."});
    ASSERT_TRUE(QFile::remove(path));
    WriteFileData("4.4\r\n");
    m_Manager.CommProcess(7, {});
    EXPECT_EQ(m_Delivery.m_Values, QList<double>{4.4});
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(GageRecordHandling, SuspendedInputAsksToResumeAndDropsWhatWaited)
{
    m_Manager.CommSignup(&m_Doc, 8, "", 0, "", 0, 0, 1, 10, 0, 0, "");
    m_App.m_CommSuspended = true;
    m_Manager.m_PortBuffer[8] = U"junk";
    m_Prompts.Answer(IDOK);
    m_Manager.CommProcess(8, "7.25");
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Comm input is temporarily suspended.\n\n       Click [OK] to resume.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
    EXPECT_FALSE(m_App.m_CommSuspended);
    EXPECT_EQ(m_Clock.TickMs(), 2000);
    EXPECT_EQ(m_Delivery.m_Values, QList<double>{7.25});
}

TEST_F(GageRecordHandling, TraceBoxesAndTheWrongLengthStatusShowWhatHappened)
{
    m_Manager.CommSignup(&m_Doc, 8, "", 0, "", 0, 0, 1, 10, 6, 0, "trace=0");
    m_Manager.m_GuestList[0].m_MathFormula = "TRACE=1";
    m_Prompts.Answer({IDOK, IDCANCEL});
    m_Manager.CommProcess(8, "7 25");
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{"Received on port 8:\n '7^25' \n 1 Guests are signed up.",
                                              "Wrong Length. Rec Length=4, range = 6 to 0"}));
    for (const PromptRecord& box : m_Prompts.Shown()) {
        EXPECT_EQ(box.caption, "Comm Process. TRACE=1, Set TRACE=0 to cancel");
        EXPECT_EQ(box.flags, unsigned(MB_OKCANCEL | MB_ICONINFORMATION | MB_TASKMODAL));
    }
    EXPECT_FALSE(m_Manager.m_Trace);
    EXPECT_EQ(m_Clock.TickMs(), 500);
    EXPECT_TRUE(m_Delivery.m_Values.isEmpty());
}

TEST_F(GageRecordHandling, EveryRecordOfASampleTextIsHandledInOrder)
{
    struct Case {
        QString text;
        QStringList records;
    };
    m_Manager.CommSignup(&m_Doc, 8, "", 0, "", 0, 0, 1, 10, 0, 0, "");
    for (const Case& c : {Case{"1.1\r2.2", {"1.1", "2.2"}}, Case{"1.1\r\n2.2\r\n", {"1.1", "2.2"}},
                          Case{"3.3\n\n4.4\r5.5", {"3.3", "4.4", "5.5"}}, Case{"6.6", {"6.6"}}}) {
        m_Delivery.m_Records.clear();
        EXPECT_TRUE(m_Manager.CommProcess(8, c.text));
        EXPECT_EQ(m_Delivery.m_Records, c.records) << c.text.toStdString();
        EXPECT_TRUE(m_Manager.m_PortBuffer[8].empty());
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// A sample that arrives from an event let through while a record is
// handled waits, and is handled after it, in order with the next one.
TEST_F(GageRecordHandling, SamplesArrivingDuringARecordWaitTheirTurn)
{
    m_Manager.CommSignup(&m_Doc, 8, "", 0, "", 0, 0, 1, 10, 0, 0, "");
    QList<bool> taken;
    m_Delivery.m_During = [&] {
        for (const char* text : {"2.2", "3.3"})
            QMetaObject::invokeMethod(
                qApp, [&, text] { taken << m_Manager.CommProcess(8, text); }, Qt::QueuedConnection);
        ASSERT_TRUE(PumpUntil([&] { return taken.size() == 2; }));
        EXPECT_EQ(m_Delivery.m_Values, QList<double>{1.1});
    };
    EXPECT_TRUE(m_Manager.CommProcess(8, "1.1"));
    EXPECT_EQ(taken, (QList<bool>{true, true}));
    EXPECT_EQ(m_Delivery.m_Values, (QList<double>{1.1, 2.2, 3.3}));
}

// The same through the sample service: requests that come in while a
// record is handled are answered "received" and handled after it.
TEST_F(GageRecordHandling, RequestsDuringARecordAreAnsweredAndHandledAfterIt)
{
    testing_support::PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "no dbus-daemon";
    CDdeSampleServer server{[this](const QString& text) { return m_Manager.CommProcess(8, text); }};
    ASSERT_EQ(server.Register(bus.Connect()), QString());
    QDBusConnection client = bus.Connect();
    m_Manager.CommSignup(&m_Doc, 8, "", 0, "", 0, 0, 1, 10, 0, 0, "");
    QList<QVariantList> answers;
    m_Delivery.m_During = [&] {
        for (const char* text : {"2.2", "3.3"})
            answers << testing_support::CallSampleService(client, "Request", {"Send_Sample", text}).arguments();
        EXPECT_EQ(m_Delivery.m_Values, QList<double>{1.1});
    };
    const QVariantList first = testing_support::CallSampleService(client, "Request", {"Send_Sample", "1.1"}).arguments();
    EXPECT_EQ(first, (QVariantList{true, "Sample: [1.1] received."}));
    EXPECT_EQ(answers, (QList<QVariantList>{{true, "Sample: [2.2] received."}, {true, "Sample: [3.3] received."}}));
    EXPECT_EQ(m_Delivery.m_Values, (QList<double>{1.1, 2.2, 3.3}));
}

TEST_F(GageRecordHandling, AFullQueueOfWaitingSamplesRefusesTheNext)
{
    m_Manager.CommSignup(&m_Doc, 8, "", 0, "", 0, 0, 1, 10, 0, 0, "");
    QList<bool> taken;
    m_Delivery.m_During = [&] {
        for (int i = 0; i <= int(CCommManagerDlg::kMaxWaitingSamples); ++i)
            taken << m_Manager.CommProcess(8, QString::number(i + 2));
    };
    m_Manager.CommProcess(8, "1");
    ASSERT_EQ(taken.size(), 101);
    EXPECT_EQ(taken.count(true), 100);
    EXPECT_FALSE(taken.back());
    ASSERT_EQ(m_Delivery.m_Values.size(), 101);
    EXPECT_EQ(m_Delivery.m_Values[1], 2.0);
    EXPECT_EQ(m_Delivery.m_Values.back(), 101.0);
    // Once the queue is empty again, samples are taken.
    EXPECT_TRUE(m_Manager.CommProcess(8, "7"));
    EXPECT_EQ(m_Delivery.m_Values.back(), 7.0);
}

} // namespace
