// The e-mail's calls into the mail library and its boxes, against a
// recording stand-in for the library.
#include "tests/entry/alarm/AlarmFixture.h"

#include <fstream>
#include <sstream>

using namespace alarm_test;

namespace {

const QStringList kHighSamples = {"1.70", "1.80", "1.75", "1.72", "1.71"};
const QString kMailedNotification =
    "box: Out Of Control Notification ...: This subgroup is outside the Extended Control Limits,\n\n"
    "because of . . . .  HiAvg";
const QString kAttach = "zmxAttach(1)";
const QString kSetUp[] = {"zmxStringParam(0, 20, \"LogFile.txt\")", "zmxIntegerParam(0, 8, 2)",
                          "zmxIntegerParam(0, 35, 1)"};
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
    void SaveHigh() { ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", kHighSamples), "14:03:00")); }
};

TEST_F(MailCalls, ASentMessageMakesTheCallsInOrder)
{
    SaveHigh();
    EXPECT_EQ(m_Calls, (QStringList{kAttach, kSetUp[0], kSetUp[1], kSetUp[2], kConnect, kSend,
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
    EXPECT_EQ(m_Calls.mid(0, 6), (QStringList{kAttach, kSetUp[0], kSetUp[1], kSetUp[2],
                                              "zmxIntegerParam(0, 15, 2525)", kConnect}));
}

TEST_F(MailCalls, AFailedAttachShowsItsBoxAndCallsNothingMore)
{
    m_Mail.m_AttachResult = -72;
    SaveHigh();
    EXPECT_EQ(m_Calls, (QStringList{kAttach, "box: Quorin: Email Error: Cannot Attach to Email Subsystem. \n"}));
}

TEST_F(MailCalls, AFailedConnectShowsItsBoxNamingTheServerThenReleases)
{
    m_Mail.m_ConnectResult = -36;
    m_App.m_SpecialOptions = "OOCLOG";
    m_Doc.m_SpecialInst.clear();
    SaveHigh();
    EXPECT_EQ(m_Calls, (QStringList{kAttach, kSetUp[0], kSetUp[1], kSetUp[2], kConnect, "zmxErrorText(0, -36, 80)",
                                    "box: Quorin: Smtp Connect failed. Code = -36\n\nText = Server refused\n\n"
                                    "SMTP = mail.plant.example",
                                    "zmxRelease()"}));
    // The alarm goes on with its log line.
    EXPECT_TRUE(LogBytes().endsWith(",(blank)\r\n"));
}

TEST_F(MailCalls, AFailedSendShowsItsBoxThenClosesAndReleases)
{
    m_Mail.m_SendResult = -49;
    SaveHigh();
    EXPECT_EQ(m_Calls, (QStringList{kAttach, kSetUp[0], kSetUp[1], kSetUp[2], kConnect, kSend,
                                    "zmxErrorText(0, -49, 80)",
                                    "box: Quorin: Send Email NOT sent. Code = -49\n\nText = Server refused",
                                    "zmxClose(0)", "zmxRelease()"}));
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

} // namespace
