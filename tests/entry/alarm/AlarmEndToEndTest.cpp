// The alarm's e-mail delivered through the mail library to a real SMTP
// server on loopback.
#include "SmtpPeer.h"
#include "platform/sound/Sound.h"
#include "tests/entry/alarm/AlarmFixture.h"

#include <QProcess>

using namespace alarm_test;

namespace {

class AlarmEndToEnd : public AlarmFixture {};

TEST_F(AlarmEndToEnd, AHighSubgroupIsMailedToTheServerNamedWithItsPort)
{
    SmtpPeer peer("alarm", "secret");
    ASSERT_GT(peer.Port(), 0) << "aiosmtpd did not start";
    m_App.m_SmtpServer = QString("127.0.0.1:%1").arg(peer.Port());
    m_App.m_MailFrom = "spc@plant.example";
    m_App.m_MailTo = "qa@plant.example";
    m_App.m_MailCc = "(none)";
    m_App.m_NodeId = "Line 2";
    m_App.m_SpecialOptions = "OOCLOG";
    // Save hands over the table m_MailExports points to at the time of the call, so the real
    // library must be chosen before Save. From here on only the prompt handler writes to m_Calls,
    // which is why an empty list below means that no box came up.
    m_MailExports = &ooc::LibraryMailExports();
    Open();
    // Open sets m_SpecialInst to "OOCNOTE=[Note]", so it can only be cleared after Open.
    m_Doc.m_SpecialInst.clear();
    m_Doc.m_PartDescription = "Gear <B> & Co";

    // The mean is 8.68 / 5 = 1.736, above the UCLx of 1.6. The range of 0.10 also exceeds the UCLr
    // of 0.05, yet the log line is expected to give HiAvg.
    ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", {"1.70", "1.80", "1.75", "1.72", "1.71"}), "14:03:00"));
    ASSERT_TRUE(WaitForMail());
    EXPECT_EQ(platform::SoundRequests(), QStringList{"ooc.wav ASYNC"});
    EXPECT_EQ(m_Calls, QStringList()); // no box
    EXPECT_TRUE(LogBytes().startsWith("10/25/2004,14:03:00,HiAvg,"));

    const std::string message = peer.Message(1);
    ASSERT_FALSE(message.empty());
    // One line only: the "(none)" in m_MailCc must not become a recipient.
    EXPECT_EQ(peer.Recipients(1), "qa@plant.example\n");
    WriteFile(Path("message.eml"), QByteArray::fromStdString(message));
    QProcess check;
    check.start("/usr/bin/python3", {ALARM_CHECK_MESSAGE, Path("message.eml")});
    ASSERT_TRUE(check.waitForFinished(10000));
    const QString out = QString::fromUtf8(check.readAllStandardOutput());
    const QString head = out.section("--\n", 0, 0);
    // Takes everything after the first separator, even if the HTML contains the separator again.
    const QString html = out.section("--\n", 1);
    EXPECT_EQ(head.toStdString(), "Subject: Email Alert From Vantrel\nTo: qa@plant.example\nCc: None\n"
                    "text/html; charset=us-ascii\ndefects: 0\n");
    EXPECT_TRUE(html.contains("<TR BGCOLOR=Yellow><TD>UCLx: <FONT COLOR=RED> <B> &nbsp; OUT! &nbsp; </B> </FONT> "
                              "</TD> <TD>1.6000</TD></TR>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<TD> Gear &lt;B&gt; &amp; Co </TD>"));
    // The library's debug log is made in the current folder.
    EXPECT_TRUE(ReadFile("LogFile.txt").contains("*** Releasing channel 0 ***"));
}

} // namespace
