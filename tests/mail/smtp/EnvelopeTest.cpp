/*
 * Checks which envelope commands a send puts on the wire, by playing scripted replies and
 * comparing the exact bytes the server received. Each test queues the greeting and one reply per
 * expected command, in order, and only then calls Connect, which starts the server and uses up the
 * greeting and the HELO reply. The replies left over drive MAIL FROM, RCPT TO, DATA or VRFY, and a
 * send that fails after MAIL FROM has to finish with RSET.
 */
#include <gtest/gtest.h>

#include <string>

#include "MailTestSupport.h"
#include "ScriptServer.h"

using namespace mailtest;

namespace {

// These tests leave ZMX_IP_USE_AUTH off, so the session opens with HELO; with it on, the client
// sends EHLO.
const char kHelo[] = "HELO plant.example\r\n";

class EnvelopeTest : public MailChannelTest {
 protected:
  // The session up to the envelope; the server then plays `envelope`.
  void Connect(ScriptServer& server) {
    server.Start();
    ASSERT_EQ(ConnectTo(server.Port()), 0);
  }
};

TEST_F(EnvelopeTest, RecipientsGoOutToThenCcThenBcc) {
  ScriptServer server;
  server.Send("220 test\r\n").Reply("250 test\r\n");
  for (int i = 0; i < 5; ++i) server.Reply("250 ok\r\n");  // MAIL FROM and four RCPT TO
  // Refusing DATA stops the send right after the envelope, so the script needs no reply for a
  // message body.
  server.Reply("554 5.5.1 no data today\r\n").Reply("250 reset\r\n");
  Connect(server);
  // Semicolons separate the entries of a list, and just the part in angle brackets reaches RCPT
  // TO: the names and "(night shift)" are dropped.
  EXPECT_EQ(zmxSendEmail(0, "Anna <a@x.y>;Bert <b@x.y> (night shift)", "<c@x.y>", "Dora <d@x.y>",
                         "Alarm", "text", ""),
            ZMX_E_SMTP_ERROR);
  EXPECT_EQ(server.Received(), std::string(kHelo) +
                                   "MAIL FROM:<alarm@plant.example>\r\n"
                                   "RCPT TO:<a@x.y>\r\nRCPT TO:<b@x.y>\r\nRCPT TO:<c@x.y>\r\n"
                                   "RCPT TO:<d@x.y>\r\nDATA\r\nRSET\r\n");
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_RECIPIENTS_ACCEPTED), 4);
  char last[40];
  EXPECT_EQ(zmxDebug(0, ZMX_DBG_LAST_RECIPIENT, last, sizeof last), 7);
  EXPECT_STREQ(last, "<d@x.y>");
  char text[80];
  zmxErrorText(0, ZMX_E_SMTP_ERROR, text, sizeof text);
  EXPECT_STREQ(text, "SMTP returned error. 554 5.5.1 no data today\r\n");  // not RSET's reply
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_REPLY_CODE), 554);
}

// The second entry has no bracket, but this shows only when its turn comes, after MAIL FROM and
// the first RCPT TO were accepted. The open transaction must therefore be cancelled with RSET.
TEST_F(EnvelopeTest, AnEntryWithoutBracketEndsTheSendWithRset) {
  ScriptServer server;
  server.Send("220 test\r\n").Reply("250 test\r\n").Reply("250 ok\r\n").Reply("250 ok\r\n");
  server.Reply("250 reset\r\n");
  Connect(server);
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>;b@x.y", "", "", "", "text", ""), ZMX_E_EMPTY_ADDRESS);
  EXPECT_TRUE(server.WaitFor("RSET\r\n"));
  EXPECT_EQ(server.Received(), std::string(kHelo) +
                                   "MAIL FROM:<alarm@plant.example>\r\nRCPT TO:<a@x.y>\r\nRSET\r\n");
}

TEST_F(EnvelopeTest, ARefusedRecipientEndsTheSendWithRset) {
  ScriptServer server;
  server.Send("220 test\r\n").Reply("250 test\r\n").Reply("250 ok\r\n");
  server.Reply("550 5.1.1 no such user\r\n").Reply("250 reset\r\n");
  Connect(server);
  EXPECT_EQ(zmxSendEmail(0, "<nobody@x.y>;<b@x.y>", "", "", "", "text", ""), ZMX_E_SMTP_ERROR);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_REPLY_CODE), 550);
  EXPECT_TRUE(server.WaitFor("RSET\r\n"));
  EXPECT_EQ(server.Received(),
            std::string(kHelo) + "MAIL FROM:<alarm@plant.example>\r\nRCPT TO:<nobody@x.y>\r\nRSET\r\n");
}

TEST_F(EnvelopeTest, SkipRefusedSendsToThoseAccepted) {
  ScriptServer server;
  server.Send("220 test\r\n").Reply("250 test\r\n").Reply("250 ok\r\n").Reply("250 ok\r\n");
  server.Reply("550 no\r\n").Reply("554 stop here\r\n").Reply("250 reset\r\n");
  Connect(server);
  zmxIntegerParam(0, ZMX_IP_SKIP_REFUSED, 1);
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>;<b@x.y>;<c@x.y>", "", "", "", "text", ""), ZMX_E_SMTP_ERROR);
  EXPECT_EQ(server.Received(), std::string(kHelo) +
                                   "MAIL FROM:<alarm@plant.example>\r\nRCPT TO:<a@x.y>\r\n"
                                   "RCPT TO:<b@x.y>\r\nDATA\r\nRSET\r\n");
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_RECIPIENTS_ACCEPTED), 1);
}

TEST_F(EnvelopeTest, SkipRefusedWithEveryRecipientRefusedIsAnError) {
  ScriptServer server;
  server.Send("220 test\r\n").Reply("250 test\r\n").Reply("250 ok\r\n");
  server.Reply("550 5.1.1 no such user\r\n").Reply("250 reset\r\n");
  Connect(server);
  zmxIntegerParam(0, ZMX_IP_SKIP_REFUSED, 1);
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>;<b@x.y>", "", "", "", "text", ""), ZMX_E_SMTP_ERROR);
  EXPECT_TRUE(server.WaitFor("RSET\r\n"));
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_RECIPIENTS_ACCEPTED), 0);
}

TEST_F(EnvelopeTest, LineBreaksInAddressesAreRefusedBeforeAnythingIsSent) {
  ScriptServer server;
  server.Send("220 test\r\n").Reply("250 test\r\n");
  Connect(server);
  struct Case {
    const char* to;
    const char* cc;
    const char* bcc;
  } cases[] = {{"<a@x.y>\r\nDATA", "", ""}, {"<a@x.y>", "<c@x.y>\nRSET", ""},
               {"<a@x.y>", "", "<d@x.y>\r"}};
  // All three lists are checked before MAIL FROM. A bad Cc or Bcc entry stops the send even when
  // To is fine, and a lone CR or LF is enough.
  for (const auto& c : cases)
    EXPECT_EQ(zmxSendEmail(0, c.to, c.cc, c.bcc, "", "text", ""), ZMX_E_BAD_ADDRESS_CHAR);
  EXPECT_EQ(zmxSendEmail(0, "", "", "", "", "text", ""), ZMX_E_NO_RECIPIENT);
  EXPECT_EQ(zmxSendEmail(0, "a@x.y", "", "", "", "text", ""), ZMX_E_MISSING_LT);
  EXPECT_EQ(zmxVerifyUser(0, "<a@x.y>\r\nRSET"), ZMX_E_BAD_ADDRESS_CHAR);
  // Gives a stray command time to arrive; comparing at once could miss one still on its way.
  EXPECT_FALSE(server.WaitFor("MAIL", 100));
  EXPECT_EQ(server.Received(), kHelo);
}

TEST_F(EnvelopeTest, VerifyUserSendsOneVrfyPerAddress) {
  ScriptServer server;
  server.Send("220 test\r\n").Reply("250 test\r\n");
  server.Reply("250 Anna <a@x.y>\r\n").Reply("252 cannot verify\r\n");
  server.Reply("250 Bert <b@x.y>\r\n");
  Connect(server);
  // The first address gets 250 and the second 252, which makes the result 0. The next call,
  // answered by a single 250, returns 1.
  EXPECT_EQ(zmxVerifyUser(0, "anna;bert"), 0);
  EXPECT_EQ(zmxVerifyUser(0, "bert"), 1);
  EXPECT_EQ(server.Received(), std::string(kHelo) + "VRFY anna\r\nVRFY bert\r\nVRFY bert\r\n");
}

TEST_F(EnvelopeTest, SendNeedsAnSmtpConnection) {
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "", "", "text", ""), ZMX_E_SMTP_ONLY);
  // Setting the mode by hand passes the SMTP check without opening a connection, so the missing
  // connection is what gets reported next.
  ch_->Mode = 'S';
  EXPECT_EQ(zmxSendHTML(0, "<a@x.y>", "", "", "", "text", "", "", ""), ZMX_E_NOT_CONNECTED);
}

}  // namespace
