/*
 * Feeds scripted bytes through a loopback connection to the SMTP and POP3 reply readers and checks
 * the result, the code and the text they leave in the channel. Each test writes the server's
 * script first, since Connect starts the server and then puts a connected socket in the channel's
 * Slot. The readers are called directly on that channel, without a greeting or login before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Driver.h"
#include "MailTestSupport.h"
#include "ScriptServer.h"
#include "Tarn.h"

using namespace mailtest;
using namespace zmx;

namespace {

class ReplyReaderTest : public MailChannelTest {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it. The wait for writability
  // lets the connection finish before a reader uses the slot.
  void Connect(ScriptServer& server) {
    server.Start();
    ch_->Slot = TarnCreate();
    ASSERT_GE(ch_->Slot, 0);
    ASSERT_EQ(TarnConnect(ch_->Slot, "127.0.0.1", server.Port()), kTarnDone);
    ASSERT_EQ(TarnWaitWritable(ch_->Slot, 3000), 1);
  }
};

// Each line is 4 + 60 + 2 = 66 bytes and has the '-' of a line that is followed by another, so the
// reply never ends. Asking for 4200 gives 64 lines, 4224 bytes.
std::string Lines250(size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += "250-" + std::string(60, 'x') + "\r\n";
  return text;
}

TEST_F(ReplyReaderTest, RepliesAreJudgedOnWholeLines) {
  // 4 + 594 + 2 = 600 bytes, cut in the middle when it is sent.
  std::string longLine = "250 " + std::string(594, 'y') + "\r\n";
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    int result;
    int code;
    std::string reply;
  } cases[] = {
      {"three lines", {"250-one\r\n250-two\r\n250 three\r\n"}, 0, 250,
       "250-one\r\n250-two\r\n250 three\r\n"},
      {"split inside the code", {"25", "0 O", "K\r\n"}, 0, 250, "250 OK\r\n"},
      {"split between lines", {"250-a\r\n25", "0 b\r\n"}, 0, 250, "250-a\r\n250 b\r\n"},
      {"a line of 600 bytes", {longLine.substr(0, 300), longLine.substr(300)}, 0, 250, longLine},
      {"code alone", {"250\r\n"}, 0, 250, "250\r\n"},
      {"354 is no error", {"354 go ahead\r\n"}, 0, 354, "354 go ahead\r\n"},
      {"an error of several lines", {"550-No\r\n", "550 really\r\n"}, ZMX_E_SMTP_ERROR, 550,
       "550-No\r\n550 really\r\n"},
      {"the first code counts", {"450-busy\r\n250 fine\r\n"}, ZMX_E_SMTP_ERROR, 450,
       "450-busy\r\n250 fine\r\n"},
  };
  for (const auto& c : cases) {
    ScriptServer server;
    // The extra reply shows that reading one reply neither swallows nor mixes in bytes of the
    // following one.
    server.SendPieces(c.pieces, 30).Send("250 next\r\n");
    Connect(server);
    EXPECT_EQ(ReadSmtpReply(ch_), c.result) << c.name;
    EXPECT_EQ(ch_->ReplyCode, c.code) << c.name;
    EXPECT_EQ(std::string(ch_->ReplyBuf), c.reply) << c.name;
    EXPECT_EQ(ReadSmtpReply(ch_), 0) << c.name;  // the next reply stands alone
    EXPECT_STREQ(ch_->ReplyBuf, "250 next\r\n") << c.name;
    // The next Connect overwrites Slot, so a socket left open here could no longer be reached.
    TarnClose(ch_->Slot);
  }
}

// POP3 has no numeric codes, so the reader supplies them: 100 for +OK and 500 for -ERR.
TEST_F(ReplyReaderTest, Pop3StatusLines) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    bool close;
    int result;
    int code;
    std::string lastReply;
  } cases[] = {
      {"accepted", {"+OK 2 320\r\n"}, false, 0, 100, "+OK 2 320\r\n"},
      {"in pieces", {"+O", "K ready\r\n"}, false, 0, 100, "+OK ready\r\n"},
      {"refused", {"-ERR no such message\r\n"}, false, ZMX_E_POP3_ERROR, 500, "-ERR no such message\r\n"},
      {"hung up", {}, true, ZMX_E_CLOSED, 0, ""},
      {"silent", {}, false, ZMX_E_TIMED_OUT, 0, ""},
  };
  Params().ReplyWait = 300;
  for (const auto& c : cases) {
    ScriptServer server;
    if (!c.pieces.empty()) server.SendPieces(c.pieces, 30);
    if (c.close) server.Close();
    Connect(server);
    // The rows "hung up" and "silent" expect code 0 and an empty text, which leftovers of the row
    // before would spoil. The deadline starts at a non-zero value so that the 0 expected below
    // proves it was cleared, on failure too.
    ch_->ReplyCode = 0;
    ch_->LastReply[0] = '\0';
    ch_->DeadlineTick = 12345;
    EXPECT_EQ(ReadPop3Reply(ch_), c.result) << c.name;
    EXPECT_EQ(ch_->ReplyCode, c.code) << c.name;
    EXPECT_EQ(std::string(ch_->LastReply), c.lastReply) << c.name;
    EXPECT_EQ(ch_->DeadlineTick, 0u) << c.name;
    TarnClose(ch_->Slot);
  }
}

TEST_F(ReplyReaderTest, FourKilobytesWithoutALastLineOverflow) {
  ScriptServer server;
  server.Send(Lines250(4200));
  Connect(server);
  EXPECT_EQ(ReadSmtpReply(ch_), ZMX_E_RESPONSE_OVERFLOW);
}

TEST_F(ReplyReaderTest, AClosedConnectionIsAnError) {
  ScriptServer server;
  server.Send("250-a\r\n").Close();
  Connect(server);
  EXPECT_EQ(ReadSmtpReply(ch_), ZMX_E_CLOSED);
}

TEST_F(ReplyReaderTest, AReplyThatStopsHalfwayTimesOut) {
  ScriptServer server;
  // "250 b" has the form of a last line but no line end, so it does not complete the reply. The
  // pause outlasts the reader's wait, so the result is a timeout and not a closed connection; the
  // limit of 1500 ms below shows that the reader did not sit out the pause.
  server.Send("250-a\r\n250 b").Pause(2000);
  Connect(server);
  Params().ReplyWait = 200;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadSmtpReply(ch_), ZMX_E_TIMED_OUT);
  EXPECT_LT(ElapsedMs(start), 1500);
}

}  // namespace
