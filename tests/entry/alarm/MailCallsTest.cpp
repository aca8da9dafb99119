// The e-mail's calls into the mail library and its boxes, against a
// recording stand-in for the library.
#include "entry/alarm/AlertMailQueue.h"
#include "tests/entry/alarm/AlarmFixture.h"
#include "tests/support/PartFiles.h"
#include "tests/support/PumpUntil.h"

#include <QDir>

#include <fstream>
#include <sstream>

using namespace alarm_test;

namespace {

const QStringList kHighSamples = {"1.70", "1.80", "1.75", "1.72", "1.71"};
const QString kMailedNotification =
    "box: Out Of Control Notification ...: This subgroup is outside the Extended Control Limits,\n\n"
    "because of . . . .  HiAvg";
const QString kAttach = "zmxAttach(1)";
// The library's log is made in the folder current at the alarm.
QStringList SetUpCalls()
{
    return {QString("zmxStringParam(0, 20, \"%1\")").arg(QDir::current().filePath("LogFile.txt")),
            "zmxIntegerParam(0, 8, 2)", "zmxIntegerParam(0, 35, 1)"};
}
const QString kConnect = "zmxSmtpConnect(0, \"mail.plant.example\", \"<spc@plant.example>\", \"\")";
const QString kSend = "zmxSendHTML(0, \"<qa@plant.example>\", \"<lead@plant.example>\", \"\", "
                      "\"Email Alert From Vantrel\", html, \"\", \"\", \"\")";

class MailCalls : public AlarmFixture {
protected:
    void SetUp() override
    {
        m_App.m_SpecialOptions = "FASTEXIT"; // no note, no log line
        m_App.m_SmtpServer = "mail.plant.example";
        m_App.m_MailFrom = "spc@plant.example";
        m_App.m_MailTo = "<qa@plant.example>";
        m_App.m_MailCc = "lead@plant.example";
        m_App.m_NodeId = "Line 2";
        Open();
    }
    void SaveHigh()
    {
        ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", kHighSamples), "14:03:00"));
        ASSERT_TRUE(WaitForMail());
    }
};

TEST_F(MailCalls, ASentMessageMakesTheCallsInOrder)
{
    SaveHigh();
    EXPECT_EQ(m_Calls, (QStringList{kAttach, SetUpCalls()[0], SetUpCalls()[1], SetUpCalls()[2], kConnect, kSend,
                                    "zmxErrorText(0, 0, 80)", "zmxClose(0)", "zmxRelease()"}));
    // The identity rows and the two failed limits of a high range and high average.
    EXPECT_NE(m_Mail.m_Html.find("<TD> Line 2 </TD></TR>\r\n<TR><TD align=Right><B>Part Number:    </TD> <TD> P-100 "),
              std::string::npos);
    EXPECT_NE(m_Mail.m_Html.find("<TR BGCOLOR=Yellow><TD>UCLx: <FONT COLOR=RED> <B> &nbsp; OUT! &nbsp; </B> "
                                 "</FONT> </TD> <TD>1.6000</TD></TR>\r\n<TR BGCOLOR=Yellow><TD>LCLx:  &nbsp; "
                                 "&nbsp;  </TD> <TD>1.4000</TD></TR>\r\n<TR BGCOLOR=Yellow><TD>UCLr: <FONT "
                                 "COLOR=RED> <B> &nbsp; OUT! &nbsp; </B> </FONT> </TD> <TD>0.0500</TD></TR>"),
              std::string::npos);
}

TEST_F(MailCalls, ACcWithoutAtSendsNoCopy)
{
    m_App.m_MailCc = "(none)";
    SaveHigh();
    ASSERT_EQ(m_Calls.size(), 9);
    EXPECT_EQ(m_Calls[5], "zmxSendHTML(0, \"<qa@plant.example>\", \"\", \"\", \"Email Alert From Vantrel\", html, "
                          "\"\", \"\", \"\")");
}

TEST_F(MailCalls, ARelayPortIsSetBeforeTheConnect)
{
    m_App.m_SmtpServer = "mail.plant.example:2525";
    SaveHigh();
    EXPECT_EQ(m_Calls.mid(0, 6), (QStringList{kAttach, SetUpCalls()[0], SetUpCalls()[1], SetUpCalls()[2],
                                              "zmxIntegerParam(0, 15, 2525)", kConnect}));
}

TEST_F(MailCalls, AFailedAttachShowsItsBoxAndCallsNothingMore)
{
    m_Mail.m_AttachResult = -72;
    SaveHigh();
    EXPECT_EQ(m_Calls, (QStringList{kAttach, "box: Quorin: Email Error: Cannot Attach to Email Subsystem. \n"}));
}

TEST_F(MailCalls, AFailedConnectReleasesThenShowsItsBoxNamingTheServer)
{
    m_Mail.m_ConnectResult = -36;
    m_App.m_SpecialOptions = "OOCLOG";
    m_Doc.m_SpecialInst.clear();
    SaveHigh();
    EXPECT_EQ(m_Calls, (QStringList{kAttach, SetUpCalls()[0], SetUpCalls()[1], SetUpCalls()[2], kConnect, "zmxErrorText(0, -36, 80)",
                                    "zmxRelease()",
                                    "box: Quorin: Smtp Connect failed. Code = -36\n\nText = Server refused\n\n"
                                    "SMTP = mail.plant.example"}));
    // The alarm goes on with its log line.
    EXPECT_TRUE(LogBytes().endsWith(",(blank)\r\n"));
}

TEST_F(MailCalls, AFailedSendClosesAndReleasesThenShowsItsBox)
{
    m_Mail.m_SendResult = -49;
    SaveHigh();
    EXPECT_EQ(m_Calls, (QStringList{kAttach, SetUpCalls()[0], SetUpCalls()[1], SetUpCalls()[2], kConnect, kSend,
                                    "zmxErrorText(0, -49, 80)", "zmxClose(0)", "zmxRelease()",
                                    "box: Quorin: Send Email NOT sent. Code = -49\n\nText = Server refused"}));
}

TEST_F(MailCalls, AServerWithoutADotSendsNothing)
{
    for (const char* server : {"", "mailhost", "(none)"}) {
        m_Calls.clear();
        m_App.m_SmtpServer = server;
        ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", kHighSamples), "14:03:00"));
        EXPECT_EQ(m_Calls, QStringList()) << server;
    }
}

// The save returns while the mail waits for its server; a second alarm
// meanwhile queues its mail behind the first, each session whole.
TEST_F(MailCalls, ASecondAlarmWhileAMailIsUnderWayQueuesItsMail)
{
    m_Mail.Hold();
    ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", kHighSamples), "14:03:00"));
    ASSERT_TRUE(m_Mail.WaitUntilHeld());
    ASSERT_TRUE(Save(Texts("10/25/2004", "14:04:00", kHighSamples), "14:04:00"));
    EXPECT_TRUE(ooc::AlertMailQueue::Instance().Busy());
    EXPECT_EQ(m_Calls, (QStringList{kAttach, SetUpCalls()[0], SetUpCalls()[1], SetUpCalls()[2], kConnect}));
    m_Mail.LetGo();
    ASSERT_TRUE(WaitForMail());
    const QStringList session = {kAttach, SetUpCalls()[0], SetUpCalls()[1], SetUpCalls()[2], kConnect, kSend,
                                 "zmxErrorText(0, 0, 80)", "zmxClose(0)", "zmxRelease()"};
    EXPECT_EQ(m_Calls, session + session);
}

// The exit waits for a mail under way, on the program's clock, at most the
// library's reply wait, and says so; a mail that ends within it is told.
TEST_F(MailCalls, TheExitWaitsForAMailUnderWayAtMostTheReplyWait)
{
    // Time moves only while the exit waits; the server answers after
    // `answerMs` of it, or never.
    class ServerClock : public platform::ScopedManualClock {
    public:
        ServerClock(RecordingMail& mail, int answerMs) : m_Mail(mail), m_AnswerMs(answerMs) {}
        void Pause(int ms) override
        {
            Advance(ms);
            m_Waited += ms;
            if (m_AnswerMs < 0 || m_Waited < m_AnswerMs || std::exchange(m_Answered, true))
                return;
            m_Mail.LetGo();
            testing_support::PumpUntil([] { return !ooc::AlertMailQueue::Instance().Sending(); }, 10000);
        }
        int m_Waited = 0;

    private:
        RecordingMail& m_Mail;
        int m_AnswerMs;
        bool m_Answered = false;
    };
    const QString waiting = "Waiting up to 60 seconds for the alarm's e-mail to be sent ...";
    const struct {
        int answerMs;
        int waitedMs;
        QStringList boxes;
    } cases[] = {
        {30000, 30000, {}},
        {-1, 60000,
         {"box: Quorin: The alarm's e-mail could not be sent before the exit: its server did not answer in time."}},
    };
    for (const auto& c : cases) {
        ServerClock clock(m_Mail, c.answerMs);
        m_Calls.clear();
        m_App.m_StatusTexts.clear();
        m_Mail.Hold();
        ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", kHighSamples), "14:03:00"));
        ASSERT_TRUE(m_Mail.WaitUntilHeld());
        ooc::AlertMailQueue::Instance().FinishAtExit();
        EXPECT_EQ(clock.m_Waited, c.waitedMs);
        EXPECT_EQ(m_App.m_StatusTexts, (QStringList{waiting, ""}));
        EXPECT_EQ(m_Calls.filter("box: "), c.boxes);
        m_Mail.LetGo();
        ASSERT_TRUE(WaitForMail());
        EXPECT_EQ(m_Calls.filter("box: "), c.boxes);
        partfiles::RunSql(Path("P1.MDB"), {"DELETE FROM [" + StoredTableName(kKey) + "]"});
    }
}

// Texts of a damaged or foreign Part file: a NUL and a CR LF in the part
// number go into the body and the log line as blanks, so the whole body is
// sent and the log keeps one line per alarm.
TEST_F(MailCalls, ControlCharactersInThePartNumberBecomeBlanks)
{
    m_App.m_SpecialOptions = "OOCLOG";
    m_Doc.m_SpecialInst.clear();
    m_Doc.m_PartNumber = QString::fromUtf8("P-1\0\r\n00\t7", 10);
    SaveHigh();
    EXPECT_NE(m_Mail.m_Html.find("<TD> P-1   00 7 </TD>"), std::string::npos) << m_Mail.m_Html;
    EXPECT_TRUE(m_Mail.m_Html.ends_with("</BODY></HTML>"));
    const QByteArray log = LogBytes();
    EXPECT_EQ(log.count("\r\n"), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(",\"PN: P-1   00 7\",")) << log.toStdString();
}

} // namespace
