// The set-up file a characteristic names, sent to its gage when the gage's
// port opens: a scripted gage on the far side of a pseudo-terminal answers
// the status requests, and the test reads every byte that reached it.
#include "document/QuorinDoc.h"
#include "entry/gage/CommManagerDlg.h"
#include "entry/gage/GageDelivery.h"
#include "platform/os/Clock.h"
#include "tests/support/GageRecordingApp.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <utility>

using namespace platform;
using testing_support::PseudoTerminal;
using testing_support::PumpUntil;
using testing_support::ScopedCommDevice;

namespace {

// Signs a document up for port 2 and compares, byte for byte, what the set-up file download then
// writes to the gage. CommSignup runs the whole download before it returns, so the gage cannot be
// played from the test body: the program's waits go through GageClock, whose hook reads the
// requests sent so far and writes the replies that are due. Time is the manual clock's, which lets
// the tests count waits exactly. Boxes, status texts and delivered readings are recorded beside
// the bytes. A test that downloads more than once signs out in between, so that the port opens
// again.
const QByteArray kLaserMikeFile = "; LaserMike set-up\r\nT1=5\r\nT2=7 ; tolerance\r\n";
// What of it reaches the gage: no comments, no line feeds.
const QByteArray kLaserMikeSent = "\rT1=5\rT2=7 \r";
const QString kStatusRequest = " \r600\r";
const QString kFindHelp = "For Help, press F1";

// Every wait of the program, and a hook that plays the gage during it.
class GageClock : public ScopedManualClock {
public:
    // Hook first, then the clock: during the hook the tick is still the one before this wait.
    void Sleep(int ms) override
    {
        Wait(ms);
        ScopedManualClock::Sleep(ms);
    }
    void Pause(int ms) override
    {
        Wait(ms);
        ScopedManualClock::Pause(ms);
    }
    QList<int> m_Waits;
    std::function<void()> m_OnSleep;

private:
    // The wait is listed before the hook runs, so m_Waits.size() read inside a hook already counts
    // the current wait.
    void Wait(int ms)
    {
        m_Waits << ms;
        if (m_OnSleep)
            m_OnSleep();
    }
};

class TextDelivery : public GageDelivery {
public:
    gage::Delivery Deliver(CommGuest&, const gage::GageReading& reading) override
    {
        m_Texts << QString::fromStdU32String(reading.text);
        // The tick tells whether a reading was handed over in the middle of a download or after
        // its last wait.
        m_Ticks << Clock::Instance().TickMs();
        return gage::Delivery::Delivered;
    }
    void ReportRecord(const gage::RecordOutcome&) override {}
    QStringList m_Texts;
    QList<std::int64_t> m_Ticks;
};

class SetupDownload : public ::testing::Test {
protected:
    // The hook set here stays until a test replaces it; with nothing in m_Replies it reads the
    // requests but answers none of them.
    void SetUp() override
    {
        ASSERT_FALSE(m_Gage.Path().isEmpty());
        m_App.m_WorkingFolder = m_Dir.path();
        m_Manager.SetGageDelivery(&m_Delivery);
        m_Doc.m_PartFilePath = m_Dir.filePath("PARTS.MDB");
        m_Doc.m_CurrentChar = "Bore ---- Lathe";
        m_Doc.m_SgSize = 5;
        m_Clock.m_OnSleep = [this] { PlayGage(); };
    }

    void WriteFile(const QString& name, const QByteArray& content)
    {
        QFile file(m_Dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The document signs up for port 2, whose gage takes any record.
    void SignUp(const QString& specialInst, const QString& parms = "9600,n,8,1")
    {
        m_Doc.m_SpecialInst = specialInst;
        m_Manager.CommSignup(&m_Doc, 2, parms, 0, "", 0, 0, 1, 6, 0, 0, "");
    }

    // At every wait of the program the gage hears each 'Get Run Status'
    // request sent so far and answers it m_LateMs later with the next of
    // m_Replies (none left: it stays silent).
    void PlayGage()
    {
        // Counts only the change from no private wait to a private wait. std::exchange hands back
        // the mode seen at the last call and stores the present one, so a wait that lasts over
        // many ticks counts once.
        if (m_Manager.m_PrivateMode != std::exchange(m_InPrivateWait, m_Manager.m_PrivateMode) && m_InPrivateWait)
            ++m_PrivateWaits;
        for (; m_Requests < RequestsSent(); ++m_Requests) {
            // Request number m_Requests, counted from 0, has arrived once "600\r" occurs
            // m_Requests + 1 times in what was heard. A failed ASSERT in here ends only PlayGage,
            // and the program's wait goes on.
            while (m_Heard.count("600\r") <= m_Requests) {
                const QByteArray got = m_Gage.Received(1);
                ASSERT_FALSE(got.isEmpty());
                m_Heard += got;
            }
            // The reply falls due relative to the moment the request was seen; with m_LateMs at 0
            // it is sent in this same call.
            if (!m_Replies.isEmpty())
                m_Due.append({m_Clock.TickMs() + m_LateMs, m_Replies.takeFirst()});
        }
        PseudoTerminal& answering = m_OtherPort ? *m_OtherPort : m_Gage;
        while (!m_Due.isEmpty() && m_Due.front().first <= m_Clock.TickMs()) {
            answering.Send(m_Due.takeFirst().second.toLatin1() + "\r");
            // The reply must have arrived at the port before the wait goes on; otherwise the
            // number of ticks would depend on the speed of the terminal.
            ASSERT_TRUE(answering.SentArrived());
        }
    }

    // Requests written: the status pane shows each one going out, or, sent
    // in one write, the program waits for its reply.
    int RequestsSent() const
    {
        // The larger count, not the sum: a request sent character by character is shown in the
        // pane and then also waited for, so the sum would count it twice.
        return std::max(int(m_App.m_StatusTexts.count("Sending to device: 600\r")), m_PrivateWaits);
    }

    // A new gage for the next sign-up.
    void ResetGage(const QStringList& replies, int lateMs)
    {
        // The status texts have to go too: RequestsSent counts in them, and an old entry would
        // make PlayGage look for a request that was never sent.
        m_Replies = replies;
        m_LateMs = lateMs;
        m_Heard.clear();
        m_Due.clear();
        m_Requests = m_PrivateWaits = 0;
        m_InPrivateWait = false;
        m_App.m_StatusTexts.clear();
    }

    // Every byte that reached the gage.
    QByteArray Heard() { return m_Heard + m_Gage.ReceivedUntilQuiet(50); }

    testing_support::ScriptedPrompts m_Prompts;
    GageClock m_Clock;
    QTemporaryDir m_Dir;
    PseudoTerminal m_Gage;
    // Built from m_Gage's path, so it must stay declared after m_Gage.
    ScopedCommDevice m_Device{2, m_Gage.Path()};
    GageRecordingApp m_App;
    CCommManagerDlg m_Manager;
    TextDelivery m_Delivery;
    CQuorinDoc m_Doc;
    QStringList m_Replies;
    int m_LateMs = 0;
    // When set, the replies go out on this port while the requests are still read from port 2.
    PseudoTerminal* m_OtherPort = nullptr;
    // Bytes PlayGage took out of the terminal while looking for requests. Heard() puts the later
    // bytes behind them without storing those here, so a second call may return less.
    QByteArray m_Heard;
    // Replies due, by clock tick.
    QList<std::pair<std::int64_t, QString>> m_Due;
    int m_Requests = 0;
    int m_PrivateWaits = 0;
    bool m_InPrivateWait = false;
};

TEST_F(SetupDownload, AGageInStopModeIsToldTheSubgroupSizeThenLoadedThenRun)
{
    // The name is looked for in upper case and found in lower case.
    WriteFile("gage.lmk", kLaserMikeFile);
    m_Replies = {"S0"};
    SignUp("Bore gage, setupfile=gage.lmk, spare");
    // A reply starting with S is enough for STOP. Then come the subgroup size, the file without
    // comments and line feeds, and 500 to set the gage running.
    EXPECT_EQ(Heard(), kStatusRequest.toLatin1() + "170+5\r" + kLaserMikeSent + "\r500\r");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    EXPECT_EQ(m_App.m_StatusTexts.last(), kFindHelp);
    EXPECT_EQ(m_Manager.m_PrivateReply, U"S0");
    EXPECT_FALSE(m_Manager.m_PrivateMode);
    EXPECT_FALSE(m_Manager.m_Busy);
}

TEST_F(SetupDownload, TheDialogueIsTheSameWithAGageThatAnswersAtOnceOrLate)
{
    const QString abandoned =
        "The LaserMike on comm port 2 didn't  \n\nreply to the 'Get Run Status' request.\n\nFile download abandoned.";
    const QString keldor = " Do you want to Download a new LMK File (OK) \n\n or Skip (Cancel) this step?";
    const QByteArray loaded = "170+5\r" + kLaserMikeSent + "\r500\r";
    struct Case {
        const char* gage;
        const char* options;
        QStringList replies;
        QByteArray heard;
        // Each box as caption, " | " and text.
        QStringList boxes;
    };
    // Each RUN reply but the third is met with 500 and a new request; the third ends in the error
    // box with no file sent. Silence ends after one request. KELDOR=2 only adds a question before
    // the dialogue.
    const Case cases[] = {
        {"STOP", "", {"STOP"}, " \r600\r" + loaded, {}},
        {"RUN three times", "", {"RUN", "RUN", "RUN"}, " \r600\r500\r \r600\r500\r \r600\r",
         {kAppName + QString(" | ERROR! LaserMike won't exit the RUN mode.")}},
        {"RUN then STOP", "", {"RUN", "STOP"}, " \r600\r500\r \r600\r" + loaded, {}},
        {"no reply", "", {}, " \r600\r", {kAppName + QString(" | ") + abandoned}},
        {"KELDOR=2", "KELDOR=2", {"STOP"}, " \r600\r" + loaded, {"LMK File download ... | " + keldor}},
    };
    WriteFile("GAGE.LMK", kLaserMikeFile);
    // A reply at once is there before the first tick has passed, one after 300 ms only some ticks
    // later; neither may change the bytes or the boxes.
    for (const int lateMs : {0, 300}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1, answering after %2 ms").arg(c.gage).arg(lateMs).toStdString());
            m_App.m_SpecialOptions = c.options;
            ResetGage(c.replies, lateMs);
            m_Prompts.Clear();
            for (int i = 0; i < c.boxes.size(); ++i)
                m_Prompts.Answer(IDOK);
            SignUp("SETUPFILE=GAGE.LMK");
            EXPECT_EQ(Heard(), c.heard);
            QStringList boxes;
            for (const PromptRecord& box : m_Prompts.Shown())
                boxes << box.caption + " | " + box.text;
            EXPECT_EQ(boxes, c.boxes);
            EXPECT_EQ(m_App.m_StatusTexts.last(), kFindHelp);
            m_Manager.CommSignout(&m_Doc, 2);
        }
    }
}

TEST_F(SetupDownload, AnotherGagesReadingDuringTheDownloadIsTakenWhenItEnds)
{
    PseudoTerminal otherGage;
    ScopedCommDevice otherDevice(3, otherGage.Path());
    CQuorinDoc other;
    // This document names no set-up file, so port 3 opens without a download.
    m_Manager.CommSignup(&other, 3, "9600,n,8,1", 0, "", 0, 0, 1, 6, 0, 0, "");
    ASSERT_TRUE(m_Manager.CommCtrl(3).GetPortOpen());
    QByteArray file;
    for (int line = 1; line <= 15; ++line)
        file += "L" + QByteArray::number(line) + "=5\r\n";
    WriteFile("GAGE.CFG", file);
    const QByteArray sent = QByteArray(file).replace("\n", "");
    const auto sendReading = [&] {
        otherGage.Send("12.5\r");
        ASSERT_TRUE(otherGage.SentArrived());
    };

    // While the file goes out, half way through.
    m_Clock.m_OnSleep = [&] {
        // The 500 ms of opening and five lines with 7 waits each make 36 waits, so the 40th falls
        // in the sixth line. The equality makes the reading go out once.
        if (m_Clock.m_Waits.size() == 40)
            sendReading();
    };
    SignUp("SETUPFILE=GAGE.CFG");
    EXPECT_EQ(m_Delivery.m_Texts, QStringList{"12.5"});
    // The clock moves only with waits, so an equal tick shows that the reading was handed over
    // after the last wait of the download.
    EXPECT_EQ(m_Delivery.m_Ticks, QList<std::int64_t>{m_Clock.TickMs()});
    EXPECT_EQ(Heard(), sent);
    m_Manager.CommSignout(&m_Doc, 2);

    // While a box of the download has its own event loop: the reading's
    // event comes while the record handling is held.
    m_Clock.m_OnSleep = nullptr;
    m_Delivery.m_Texts.clear();
    m_Delivery.m_Ticks.clear();
    m_App.m_SpecialOptions = "LASERMIKEDEBUG";
    SetPromptHandler([&](const PromptRecord&) {
        sendReading();
        // The five characters of "12.5\r" are still unread in the buffer of port 3: they have
        // arrived, but nothing has taken them.
        EXPECT_TRUE(PumpUntil([&] { return m_Manager.CommCtrl(3).GetInBufferCount() == 5; }));
        return IDOK;
    });
    SignUp("SETUPFILE=GAGE.CFG");
    EXPECT_EQ(m_Delivery.m_Texts, QStringList{"12.5"});
    EXPECT_EQ(m_Delivery.m_Ticks, QList<std::int64_t>{m_Clock.TickMs()});
    EXPECT_EQ(Heard(), sent);
}

TEST_F(SetupDownload, TheGageGetsTheFilesOwnBytes)
{
    // Degrees, the euro sign, and characters whose UTF-8 bytes would read
    // as ";" and LF with their top bit cleared.
    const QByteArray utf8 = "T=20\xC2\xB0" "C\r\nP=5\xE2\x82\xAC ; \xE2\x82\xAC\r\nL=\xC2\xBB" "3\xC3\x8A\r\n";
    // A lone 0xB0 is no valid UTF-8, so the pane has to show this file as Latin-1. The literal is
    // split because \xB0C would be read as one longer hex escape.
    const QByteArray latin1 = "T=20\xB0" "C\r\n";
    struct Case {
        const char* what;
        QByteArray file;
        const char* options;
        QByteArray heard;
        QString lastShown;  // the last "Sending to device: " text, empty for none
    };
    // Sent by characters, the semicolon drops the rest of the line up to its CR, euro sign
    // included, while 0xBB and 0x8A pass although they are 0x3B and 0x0A without their top bit. In
    // one write the file goes out unchanged and the pane shows no text of it.
    const Case cases[] = {
        {"UTF-8", utf8, "", "T=20\xC2\xB0" "C\rP=5\xE2\x82\xAC \rL=\xC2\xBB" "3\xC3\x8A\r",
         "Sending to device: " + QString::fromUtf8(utf8)},
        {"UTF-8 in one write", utf8, "SETUPFILEDELAY=000", utf8, ""},
        {"Latin-1", latin1, "", "T=20\xB0" "C\r", QString::fromUtf8("Sending to device: T=20\u00B0C\r\n")},
        {"Latin-1 in one write", latin1, "SETUPFILEDELAY=000", latin1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("GAGE.CFG", c.file);
        m_App.m_SpecialOptions = c.options;
        m_App.m_StatusTexts.clear();
        SignUp("SETUPFILE=GAGE.CFG");
        EXPECT_EQ(Heard(), c.heard);
        const QStringList shown = m_App.m_StatusTexts.filter(QRegularExpression("^Sending to device: "));
        EXPECT_EQ(shown.isEmpty() ? QString() : shown.last(), c.lastShown);
        m_Manager.CommSignout(&m_Doc, 2);
    }
}

// A file of exactly the bound goes out whole; the refusals above it are in
// the table of unreadable files.
TEST_F(SetupDownload, AFileOfTheBoundIsSentWhole)
{
    WriteFile("LIMIT.CFG", QByteArray(15000, 'A'));
    m_App.m_SpecialOptions = "SETUPFILEDELAY=000";
    SignUp("SETUPFILE=LIMIT.CFG");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    QByteArray heard;
    // The 15000 bytes may not come out of the terminal in one go, so the portions are gathered
    // until the size is reached.
    EXPECT_TRUE(PumpUntil([&] {
        heard += m_Gage.ReceivedUntilQuiet(0);
        return heard.size() >= 15000;
    }));
    EXPECT_EQ(heard, QByteArray(15000, 'A'));
}

TEST_F(SetupDownload, TheKeywordsOfTheOptionsAndTheFileShapeTheDialogue)
{
    struct Case {
        const char* options;
        QByteArray file;
        QByteArray heard;
    };
    // LM192 turns the subgroup command from 170 into 130. The norun line is itself sent to the
    // gage like any other, and the closing "\r500\r" is missing.
    const Case cases[] = {
        {"LM192", kLaserMikeFile, " \r600\r130+5\r" + kLaserMikeSent + "\r500\r"},
        // NORUN in any case leaves the gage in STOP mode.
        {"", kLaserMikeFile + "norun\r\n", " \r600\r170+5\r" + kLaserMikeSent + "norun\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        WriteFile("GAGE.LMK", c.file);
        m_App.m_SpecialOptions = c.options;
        ResetGage({"S"}, 0);
        SignUp("SETUPFILE=GAGE.LMK");
        EXPECT_EQ(Heard(), c.heard);
        m_Manager.CommSignout(&m_Doc, 2);
    }
}

TEST_F(SetupDownload, AGageThatStaysInRunModeGetsTwoRunCommandsAndNoFile)
{
    WriteFile("GAGE.LMK", kLaserMikeFile);
    // An R at the start is enough for RUN. The third such reply is met with the box and no third
    // 500.
    m_Replies = {"R1", "R2", "RUN"};
    m_Prompts.Answer(IDOK);
    SignUp("SETUPFILE=GAGE.LMK");
    EXPECT_EQ(Heard(), " \r600\r500\r \r600\r500\r \r600\r");
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"ERROR! LaserMike won't exit the RUN mode."});
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
    EXPECT_EQ(m_App.m_StatusTexts.last(), kFindHelp);
}

TEST_F(SetupDownload, AGageThatDoesNotAnswerIsGivenUpAfterThirtyTicksOrNinetyWhenDebugging)
{
    const char* const abandoned =
        "The LaserMike on comm port 2 didn't  \n\nreply to the 'Get Run Status' request.\n\nFile download abandoned.";
    WriteFile("GAGE.LMK", kLaserMikeFile);
    for (const auto& [options, ticks] : {std::pair("", 30), std::pair("LASERMIKEDEBUG", 90)}) {
        SCOPED_TRACE(options);
        m_App.m_SpecialOptions = options;
        ResetGage({}, 0);
        m_Clock.m_Waits.clear();
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        SignUp("SETUPFILE=GAGE.LMK");
        EXPECT_EQ(Heard(), kStatusRequest.toLatin1());
        EXPECT_EQ(m_Prompts.Texts(), QStringList{abandoned});
        // The wait's ticks follow the request's carriage return and its 100 ms.
        const QList<int> tail = m_Clock.m_Waits.mid(m_Clock.m_Waits.size() - ticks - 3);
        // For 30 ticks the last 33 waits are compared: 2 ms and 100 ms for the carriage return of
        // the request, then 31 of 100 ms. With LASERMIKEDEBUG it is 93 and 91.
        EXPECT_EQ(tail, QList<int>{2} + QList<int>{100} + QList<int>(ticks + 1, 100));
        m_Manager.CommSignout(&m_Doc, 2);
    }
}

TEST_F(SetupDownload, TheDebugBoxesFollowEveryStep)
{
    WriteFile("GAGE.LMK", kLaserMikeFile);
    m_App.m_SpecialOptions = "LASERMIKEDEBUG";
    m_Replies = {"S"};
    m_Prompts.Answer({IDOK, IDOK, IDOK, IDOK});
    SignUp("SETUPFILE=GAGE.LMK");
    // The time is one tick of 100 ms. The size named is that of the file, 44 bytes, though only 12
    // of them reach the gage.
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{"LaserMike said it was in the STOP Mode: \n'S' \nTime = 0.100000 seconds.\n",
                           "Subgroup Size Command has been sent: 170+5\r\n",
                           QString("About to send %1 bytes from File:\n\n%2 \n\nto port 2.")
                               .arg(kLaserMikeFile.size())
                               .arg(m_Dir.filePath("GAGE.LMK")),
                           "RUN Command (500) was sent to the LaserMike.\n"}));
}

TEST_F(SetupDownload, CancelBeforeALaserMikeDownloadSendsNothing)
{
    WriteFile("GAGE.LMK", kLaserMikeFile);
    m_App.m_SpecialOptions = "KELDOR=2";
    // The question comes before the status request, so after Cancel not one byte is written and
    // the pane gets only its closing text.
    m_Prompts.Answer(IDCANCEL);
    SignUp("SETUPFILE=GAGE.LMK");
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, " Do you want to Download a new LMK File (OK) \n\n or Skip (Cancel) this step?");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "LMK File download ...");
    EXPECT_EQ(m_Prompts.Shown()[0].flags, unsigned(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(Heard(), QByteArray());
    EXPECT_EQ(m_App.m_StatusTexts, QStringList{kFindHelp});
}

TEST_F(SetupDownload, APlainFileIsSentCharacterByCharacterWithAPauseAfterEachCommand)
{
    WriteFile("GAGE.CFG", "A1;x\r\nB\r\n");
    SignUp("SETUPFILE=GAGE.CFG");
    EXPECT_EQ(Heard(), "A1\rB\r");
    // After the 500 ms of opening: A, 1, (the comment without pauses), CR
    // and its 100 ms, LF, B, CR and its 100 ms, LF.
    EXPECT_EQ(m_Clock.m_Waits, (QList<int>{500, 2, 2, 2, 100, 2, 2, 2, 100, 2}));
    // The pane text grows by one character at a time and takes in the comment and the line feeds,
    // which the gage never receives.
    EXPECT_EQ(m_App.m_StatusTexts,
              (QStringList{"Sending to device: A", "Sending to device: A1", "Sending to device: A1;",
                           "Sending to device: A1;x", "Sending to device: A1;x\r", "Sending to device: A1;x\r\n",
                           "Sending to device: A1;x\r\nB", "Sending to device: A1;x\r\nB\r",
                           "Sending to device: A1;x\r\nB\r\n", kFindHelp}));
}

TEST_F(SetupDownload, NoPauseSendsTheWholeFileInOneWriteCommentsAndLineFeedsIncluded)
{
    WriteFile("GAGE.CFG", "A1;x\r\nB\r\n");
    m_App.m_SpecialOptions = "SETUPFILEDELAY=000";
    SignUp("SETUPFILE=GAGE.CFG");
    EXPECT_EQ(Heard(), "A1;x\r\nB\r\n");
    // The only wait left is the 500 ms of opening.
    EXPECT_EQ(m_Clock.m_Waits, QList<int>{500});
}

TEST_F(SetupDownload, WhatTheGageSendsDuringTheDownloadIsNoReading)
{
    WriteFile("GAGE.CFG", "A1\r\nB\r\n");
    // The gage echoes a reading right after the first character went out.
    m_Clock.m_OnSleep = [this] {
        // The first wait is the 500 ms of opening, the second follows the character A.
        if (m_Clock.m_Waits.size() == 2) {
            m_Gage.Send("5.5\r");
            ASSERT_TRUE(m_Gage.SentArrived());
        }
    };
    SignUp("SETUPFILE=GAGE.CFG");
    m_Gage.Send("6.5\r");
    ASSERT_TRUE(PumpUntil([&] { return !m_Delivery.m_Texts.isEmpty(); }));
    EXPECT_EQ(m_Delivery.m_Texts, QStringList{"6.5"});
}

TEST_F(SetupDownload, AReplyOnAnotherPortDoesNotEndTheWait)
{
    PseudoTerminal otherGage;
    ScopedCommDevice otherDevice(3, otherGage.Path());
    CQuorinDoc other;
    m_Manager.CommSignup(&other, 3, "9600,n,8,1", 0, "", 0, 0, 1, 6, 0, 0, "");
    ASSERT_TRUE(m_Manager.CommCtrl(3).GetPortOpen());
    WriteFile("GAGE.LMK", kLaserMikeFile);
    // The reply to port 2's request is sent on port 3. There it is an ordinary reading, and the
    // wait on port 2 runs out.
    m_OtherPort = &otherGage;
    m_Replies = {"7.5"};
    m_Prompts.Answer(IDOK);
    SignUp("SETUPFILE=GAGE.LMK");
    EXPECT_EQ(m_Prompts.Texts().size(), 1);
    EXPECT_TRUE(m_Prompts.Texts().value(0).endsWith("File download abandoned."));
    EXPECT_EQ(m_Delivery.m_Texts, QStringList{"7.5"});
    EXPECT_EQ(Heard(), kStatusRequest.toLatin1());
}

TEST_F(SetupDownload, AMissingOrUnreadableFileIsReportedAndNothingIsSent)
{
    ASSERT_TRUE(QDir(m_Dir.path()).mkdir("GAGE.LMK"));
    ASSERT_EQ(mkfifo(QFile::encodeName(m_Dir.filePath("FIFO.CFG")).constData(), 0600), 0);
    WriteFile("BIG.CFG", QByteArray(15001, 'A'));
    // Another user's link in the Part file's folder to a file of this station's.
    QTemporaryDir outside;
    const QString victim = outside.filePath("secret.cfg");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("SECRET\r\n");
    }
    ASSERT_TRUE(QFile::link(victim, m_Dir.filePath("LINK.CFG")));
    struct Case {
        const char* specialInst;
        QString text;
        QString caption;
    };
    // A name without an extension is not looked for as it stands; the message carries "no setup
    // file!" in its place.
    const Case cases[] = {
        {"SETUPFILE=NOEXT", "Unable to find the file: '" + m_Dir.path() + "/no setup file!'", "Opening the SETUP File..."},
        {"SETUPFILE=OTHER.CFG", "Unable to find the file: '" + m_Dir.path() + "/OTHER.CFG'", "Opening the SETUP File..."},
        // A folder is no regular file: it has no size to read.
        {"SETUPFILE=GAGE.LMK", "Unable to determine file size of SETUP File.", kAppName},
        // Nor is a FIFO: the open does not wait for a writer, and nothing is read.
        {"SETUPFILE=FIFO.CFG", "Unable to determine file size of SETUP File.", kAppName},
        // A link is not followed: nothing of the file it names reaches the gage.
        {"SETUPFILE=LINK.CFG", "The file '" + m_Dir.filePath("LINK.CFG") + "' could not be opened, error code #5.",
         "Opening the SETUP File..."},
        {"SETUPFILE=BIG.CFG",
         "The SETUP File '" + m_Dir.filePath("BIG.CFG")
             + "' holds 15001 bytes, more than the 15000 a SETUP File may hold.\n\nNothing was sent.",
         "Opening the SETUP File..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.specialInst);
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        SignUp(c.specialInst);
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].text, c.text);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, c.caption);
        EXPECT_EQ(Heard(), QByteArray());
        EXPECT_EQ(m_App.m_StatusTexts.last(), kFindHelp);
        m_Manager.CommSignout(&m_Doc, 2);
    }
}

TEST_F(SetupDownload, APortThatDidNotOpenGetsNoDownloadAndNoPause)
{
    WriteFile("GAGE.CFG", "A1\r\n");
    m_App.m_SpecialOptions = "COMMDELAY=2";
    // Set beforehand so that the checks at the end can show that a failed opening leaves it as it
    // was.
    m_App.m_CommSuspended = true;
    // The gage's adapter is pulled between the probe and the opening, while
    // the trace shows its box.
    QStringList boxes;
    SetPromptHandler([&](const PromptRecord& box) {
        boxes << box.text;
        // The path put into QUORIN_COM2 does not exist, so the port found by the probe can no
        // longer be opened.
        if (box.text.startsWith("Got a request from:"))
            qputenv("QUORIN_COM2", m_Dir.filePath("ttyPulled").toLocal8Bit());
        return IDOK;
    });
    m_Doc.m_SpecialInst = "SETUPFILE=GAGE.CFG";
    // Called directly because the trace, which brings up the box the handler waits for, has to be
    // asked for in the last argument.
    m_Manager.CommSignup(&m_Doc, 2, "9600,n,8,1", 0, "", 0, 0, 1, 6, 0, 0, "TRACE=1");
    EXPECT_TRUE(boxes.contains("Comm port 2 did not open properly at 9600,n,8,1"));
    EXPECT_FALSE(m_Manager.CommCtrl(2).GetPortOpen());
    // Not even the 500 ms of opening are waited.
    EXPECT_TRUE(m_Clock.m_Waits.isEmpty());
    EXPECT_TRUE(m_App.m_StatusTexts.isEmpty());
    EXPECT_TRUE(m_App.m_CommSuspended);
    EXPECT_EQ(m_Gage.ReceivedUntilQuiet(50), QByteArray());
}

} // namespace
