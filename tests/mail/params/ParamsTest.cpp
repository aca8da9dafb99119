/*
 * Sets parameters through the public calls and looks for their effect in the state behind them,
 * which is partly the shared Params() and partly the ZmxChannel addressed. It also reads
 * statistics and debug values back after writing the channel's fields directly. Two channels are
 * attached, so a setting on channel 0 can be compared with channel 1, and channel 2 is the first
 * out of range. The log tests compare whole files, so their expected text follows the exact order
 * of the calls in the test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "Frame.h"
#include "zmxmail.h"

using namespace zmx;

namespace {

// A file that cannot be opened reads as an empty string, so only a comparison with non-empty text
// proves that the file exists.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Params() is shared by all tests in the process, so it is reset here before the attach and after
// the release instead of relying on those calls to restore it.
class ParamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Params() = ZmxGlobalParams{};
    ASSERT_EQ(zmxAttach(2), 1);
    ch_ = ChannelAt(0);
  }
  void TearDown() override {
    zmxRelease();
    Params() = ZmxGlobalParams{};
  }
  // Points to the library's own state of channel 0; the fixture does not free it.
  ZmxChannel* ch_ = nullptr;
};

TEST_F(ParamsTest, EveryIntegerCode) {
  const ZmxGlobalParams& g = Params();
  // Some rows show that the stored value differs from the one passed: body type 0x12 is kept as 2,
  // port 0x10000 + 2525 as 2525, 0x101 as 1, and an auto-drive value of 2 as 0. Blocking stays 1
  // even when 0 is passed, and the pacing wait fills two fields at once.
  struct Case {
    int code;
    int value;
    // Evaluated after the call; the lambdas capture by reference and therefore see the new value.
    std::function<bool()> holds;
  } cases[] = {
      {ZMX_IP_PACING_WAIT, 50, [&] { return g.PacingWait == 50 && g.LinePacingWait == 50; }},
      {ZMX_IP_REPLY_WAIT, 700, [&] { return g.ReplyWait == 700; }},
      {ZMX_IP_CONNECT_WAIT, 800, [&] { return g.ConnectWait == 800; }},
      {ZMX_IP_BODY_TYPE, 0x12, [&] { return ch_->BodyType == 2; }},
      {ZMX_IP_AUTO_DRIVE, 2, [&] { return ch_->AutoDrive == 0; }},
      {ZMX_IP_NUMBER_PREFIX, 7, [&] { return ch_->NumberPrefix == 7; }},
      {ZMX_IP_POLL_DELAY, 30, [&] { return g.PollDelay == 30; }},
      {ZMX_IP_SAVE_UNNAMED, 1, [&] { return ch_->SaveUnnamed == 1; }},
      {ZMX_IP_PORT_SMTP, 0x10000 + 2525, [&] { return ch_->SmtpPort == 2525; }},
      {ZMX_IP_PORT_POP3, 1110, [&] { return ch_->Pop3Port == 1110; }},
      {ZMX_IP_LINE_LENGTH, 76, [&] { return g.LineLength == 76; }},
      {ZMX_IP_BLOCKING, 0, [&] { return ch_->Blocking == 1; }},
      {ZMX_IP_PASS_8BIT, 0x101, [&] { return g.Pass8Bit == 1; }},
      {ZMX_IP_NO_SAVED_NOTE, 1, [&] { return g.NoSavedNote == 1; }},
      {ZMX_IP_NO_TO_HEADER, 1, [&] { return g.NoToHeader == 1; }},
      {ZMX_IP_ADDR_SEPARATOR, ',', [&] { return g.AddrSeparator == ','; }},
      {ZMX_IP_RESERVED_24, 0, [&] { return true; }},
      {ZMX_IP_ATTACH_SEPARATOR, ',', [&] { return g.AttachSeparator == ','; }},
      {ZMX_IP_NAME_SEPARATOR, '#', [&] { return g.NameSeparator == '#'; }},
      {ZMX_IP_TYPE_BY_EXTENSION, 0, [&] { return ch_->TypeByExt == 0; }},
      {ZMX_IP_MIME_STATE, 1, [&] { return ch_->MimeState == 1; }},
      {ZMX_IP_USE_AUTH, 1, [&] { return ch_->UseAuth == 1; }},
      {ZMX_IP_USE_APOP, 1, [&] { return ch_->UseApop == 1; }},
      {ZMX_IP_NUMBERED_NAMES, 100, [&] { return ch_->NumberedNames == 100; }},
      {ZMX_IP_SKIP_REFUSED, 1, [&] { return ch_->SkipRefused == 1; }},
      {ZMX_IP_MARK_TEXT_PARTS, 1, [&] { return ch_->MarkTextParts == 1; }},
      {ZMX_IP_FILE_MARKER, '!', [&] { return g.FileMarker == '!'; }},
      {ZMX_IP_HTML_CHARSET, 1, [&] { return ch_->HtmlCharset == 1; }},
      {ZMX_IP_OMIT_HEADERS, 1, [&] { return g.OmitHeaders == 1; }},
      {ZMX_IP_TEXT_ATTACHMENTS, 1, [&] { return ch_->TextAttachments == 1; }},
      {ZMX_IP_AUTH_MASK, 3, [&] { return ch_->AuthMask == 3; }},
      {ZMX_IP_XMAILER, 1, [&] { return ch_->XMailer == 1; }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zmxIntegerParam(0, c.code, c.value), 1) << c.code;
    EXPECT_TRUE(c.holds()) << c.code;
  }
  EXPECT_EQ(ChannelAt(1)->BodyType, 0);  // channel settings stay with their channel
  for (int unknown : {-1, 0, 4, 5, 6, 7, 11, 12, 20, 37, 59, 61, 63, 65, 1000})
    EXPECT_EQ(zmxIntegerParam(0, unknown, 1), -1) << unknown;
  EXPECT_EQ(zmxIntegerParam(2, ZMX_IP_BODY_TYPE, 1), ZMX_E_CHANNEL_RANGE);
}

TEST_F(ParamsTest, StringCodesCopyWithinTheirFields) {
  std::string longText(300, 'k');
  const ZmxGlobalParams& g = Params();
  // The result is the number of characters stored, not the number offered: of 300 the reply
  // address keeps 128, the user 64 and the body type text 127.
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_REPLY_TO, longText.c_str()), 128);
  EXPECT_EQ(std::string(ch_->ReplyTo), longText.substr(0, 128));
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_FROM, "Alarm <alarm@plant.example>"), 27);
  EXPECT_STREQ(ch_->From, "Alarm <alarm@plant.example>");
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_AUTH_USER, longText.c_str()), 64);
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_AUTH_PASSWORD, "secret"), 6);
  EXPECT_STREQ(ch_->AuthPassword, "secret");
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_BODY_TYPE_TEXT, longText.c_str()), 127);
  // The Set fields hold the length of the stored text, here 127 and below 31.
  EXPECT_EQ(g.BodyTypeSet, 127);
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_ENCODING_TEXT, "Content-Transfer-Encoding: 8bit"), 31);
  EXPECT_EQ(g.EncodingSet, 31);
  // Although passed for channel 1, this text lands in the shared Params().
  EXPECT_EQ(zmxStringParam(1, ZMX_SP_ATTACH_TYPE_TEXT, "Content-Type: text/csv"), 22);
  EXPECT_STREQ(g.AttachTypeText, "Content-Type: text/csv");
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_MARK_TEXT, std::string(100, 'm').c_str()), 63);
  EXPECT_EQ(std::string(g.MarkText), std::string(63, 'm'));
  char alt[] = "alternative";
  // While the channel has an alternative text, the mark text call returns 0 and the earlier 63
  // characters stay.
  ch_->AltText = alt;
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_MARK_TEXT, "NEW:"), 0);
  EXPECT_EQ(std::string(g.MarkText), std::string(63, 'm'));
  EXPECT_EQ(zmxStringParam(0, 99, "x"), -1);
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_FROM, nullptr), ZMX_E_NULL_POINTER);
  // No lines buffer has been allocated in this test, so there is nothing to save.
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_SAVE_BUFFER, "/tmp/never-written"), ZMX_E_NULL_POINTER);
}

TEST_F(ParamsTest, HeaderTextsLoseTheirLineEnd) {
  // The result tells which line end was found: 2 for CRLF, 3 for a bare LF, 4 for none, and 0 for
  // an empty text, which removes the headers. The rows build on one another, so their order
  // matters: an append puts CRLF between old and new text, but none in front when nothing is
  // stored.
  struct Case {
    int code;
    const char* text;
    int result;
    const char* stored;
  } cases[] = {
      {ZMX_SP_HEADER, "X-A: 1\r\n", 2, "X-A: 1"},
      {ZMX_SP_HEADER, "X-A: 1\n", 3, "X-A: 1"},
      {ZMX_SP_HEADER, "X-A: 1", 4, "X-A: 1"},
      {ZMX_SP_HEADER_APPEND, "X-B: 2\r\n", 2, "X-A: 1\r\nX-B: 2"},
      {ZMX_SP_HEADER_APPEND, "X-C: 3", 4, "X-A: 1\r\nX-B: 2\r\nX-C: 3"},
      {ZMX_SP_HEADER, "", 0, nullptr},
      {ZMX_SP_HEADER_APPEND, "X-D: 4", 4, "X-D: 4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zmxStringParam(0, c.code, c.text), c.result) << c.text;
    // A null stored text means that the pointer is cleared and its block given back as well.
    if (c.stored) {
      ASSERT_NE(ch_->ExtraHeaders, nullptr);
      EXPECT_STREQ(ch_->ExtraHeaders, c.stored);
    } else {
      EXPECT_EQ(ch_->ExtraHeaders, nullptr);
      EXPECT_EQ(BlockInUse(kBlockHeaders), 0);
    }
  }
}

TEST_F(ParamsTest, LogFileIsReplacedAndItsLinesWritten) {
  std::string first = ::testing::TempDir() + "params_log1_" + std::to_string(::getpid()) + ".txt";
  std::string second = ::testing::TempDir() + "params_log2_" + std::to_string(::getpid()) + ".txt";
  {
    // Opening the log must empty an existing file, so this text may not show up in the comparison
    // below.
    std::ofstream old(second);
    old << "old contents";
  }
  // With no log open the line goes nowhere and the result is 0.
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_LOG_LINE, "nothing"), 0);
  int fd = zmxStringParam(0, ZMX_SP_LOG_FILE, first.c_str());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(zmxIntegerParam(0, ZMX_IP_REPLY_WAIT, 60000), 1);
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_LOG_LINE, "a line"), fd);
  ASSERT_GE(zmxStringParam(0, ZMX_SP_LOG_FILE, second.c_str()), 0);
  // A failed open still ends the previous log: the handle is -1 afterwards, and the call itself is
  // the last line in the second file.
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_LOG_FILE, "/no/such/folder/log.txt"), -1);
  EXPECT_EQ(ch_->LogHandle, -1);
  // Calls are traced with their numeric codes before they act. The call that opens the first log
  // is missing from it because no log was open yet, while the call that switches to the second is
  // still written to the first.
  EXPECT_EQ(ReadFile(first),
            "*** zmxIntegerParam(0,2,60000)\r\n*** zmxStringParam(0,52,a line)\r\na line\r\n"
            "*** zmxStringParam(0,20," + second + ")\r\n");
  EXPECT_EQ(ReadFile(second), "*** zmxStringParam(0,20,/no/such/folder/log.txt)\r\n");
  std::remove(first.c_str());
  std::remove(second.c_str());
}

// The log lies in the current folder, which other users may write: a link
// or a FIFO planted under its name is refused, and what it names is left as
// it was.
TEST_F(ParamsTest, ALinkOrAFifoUnderTheLogsNameIsRefused) {
  std::string base = ::testing::TempDir() + "params_planted_" + std::to_string(::getpid());
  std::string target = base + ".conf";
  std::string log = base + "_LogFile.txt";
  {
    std::ofstream out(target);
    out << "another user's file\n";
  }
  // An unusual mode makes it visible if the library changes the permissions of the file behind the
  // link.
  chmod(target.c_str(), 0640);
  ASSERT_EQ(symlink(target.c_str(), log.c_str()), 0);
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_LOG_FILE, log.c_str()), -1);
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_LOG_LINE, "a line"), 0);
  EXPECT_EQ(ReadFile(target), "another user's file\n");
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  std::remove(log.c_str());
  // Opening a FIFO for writing normally waits for a reader. There is none here, so the call has to
  // come back with -1 instead of hanging the test.
  ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_LOG_FILE, log.c_str()), -1);
  std::remove(log.c_str());
  // A hard link names the file elsewhere as surely: it is not emptied.
  ASSERT_EQ(link(target.c_str(), log.c_str()), 0);
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_LOG_FILE, log.c_str()), -1);
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_LOG_LINE, "a line"), 0);
  EXPECT_EQ(ReadFile(target), "another user's file\n");
  std::remove(log.c_str());
  std::remove(target.c_str());
}

TEST_F(ParamsTest, ALogOnDescriptorZeroIsALog) {
  std::string path = ::testing::TempDir() + "params_log0_" + std::to_string(::getpid()) + ".txt";
  int savedStdin = dup(0);
  ASSERT_GE(savedStdin, 0);
  // An open takes the lowest free descriptor, so the log now gets 0, a value that must not be
  // mistaken for "no log".
  close(0);
  int fd = zmxStringParam(0, ZMX_SP_LOG_FILE, path.c_str());
  zmxStringParam(0, ZMX_SP_LOG_LINE, "on descriptor zero");
  // Releasing here writes the last log line while descriptor 0 is still the log; the dup2 below
  // would close it first.
  zmxRelease();
  dup2(savedStdin, 0);
  close(savedStdin);
  EXPECT_EQ(fd, 0);
  EXPECT_EQ(ReadFile(path),
            "*** zmxStringParam(0,52,on descriptor zero)\r\non descriptor zero\r\n"
            "*** Releasing channel 0 ***\r\n");
  std::remove(path.c_str());
}

TEST_F(ParamsTest, Statistics) {
  // The totals are sums of the message and attachment counters: 3 + 4 = 7 in and 10 + 20 = 30 out.
  // The channel is not connected, hence slot -1 and ZMX_E_CONNECT.
  ch_->MsgBytesIn = 3;
  ch_->AttBytesIn = 4;
  ch_->MsgBytesOut = 10;
  ch_->AttBytesOut = 20;
  ch_->RcptAccepted = 2;
  struct Case {
    int code;
    int value;
  } cases[] = {{ZMX_ST_VERSION, 868},       {ZMX_ST_BUILD, 5},
               {ZMX_ST_SOCKET_SLOT, -1},    {ZMX_ST_CONNECTED, ZMX_E_CONNECT},
               {ZMX_ST_ALL_BYTES_IN, 7},    {ZMX_ST_ALL_BYTES_OUT, 30},
               {ZMX_ST_MSG_BYTES_OUT, 10},  {ZMX_ST_ATT_BYTES_IN, 4},
               {ZMX_ST_RECIPIENTS_ACCEPTED, 2}, {ZMX_ST_STATE_COUNT, 0},
               {1, -1},                     {21, -1}};
  for (const auto& c : cases) EXPECT_EQ(zmxStatistics(0, c.code), c.value) << c.code;
}

TEST_F(ParamsTest, DebugValuesHonourTheBufferSize) {
  char buf[200];
  // An unknown code writes "?" and returns 0; a null buffer is accepted and also gives 0.
  EXPECT_EQ(zmxDebug(0, 99, buf, 10), 0);
  EXPECT_STREQ(buf, "?");
  EXPECT_EQ(zmxDebug(-2, 0, nullptr, 0), 0);
  EXPECT_EQ(zmxDebug(0, 99, nullptr, 10), 0);
  std::snprintf(ch_->LastReply, sizeof ch_->LastReply, "250 OK\r\n");
  // All 8 characters are stored, but the result leaves out the CRLF and is 6.
  EXPECT_EQ(zmxDebug(0, ZMX_DBG_LAST_REPLY, buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "250 OK\r\n");
  std::memset(buf, '#', sizeof buf);
  // A size of 4 means three characters and the null, so the byte at index 4 must keep its filler.
  EXPECT_EQ(zmxDebug(0, ZMX_DBG_LAST_REPLY, buf, 4), 3);
  EXPECT_STREQ(buf, "250");
  EXPECT_EQ(buf[4], '#');
  std::snprintf(ch_->LastRecipient, sizeof ch_->LastRecipient, "<someone@example.com>");
  EXPECT_EQ(zmxDebug(0, ZMX_DBG_LAST_RECIPIENT, buf, 6), 5);
  EXPECT_STREQ(buf, "<some");
  EXPECT_EQ(zmxDebug(0, ZMX_DBG_SERVER_IP, buf, sizeof buf), -1003);
  EXPECT_EQ(zmxDebug(0, ZMX_DBG_MESSAGE_BUFFER, buf, sizeof buf), ZMX_E_NULL_POINTER);
  std::snprintf(ch_->SavedList, sizeof ch_->SavedList, "chart.gif;report.pdf");
  EXPECT_EQ(zmxDebug(0, ZMX_DBG_SAVED_LIST, buf, sizeof buf), 20);
  EXPECT_STREQ(buf, "chart.gif;report.pdf");
  EXPECT_EQ(zmxDebug(0, ZMX_DBG_SAVED_LIST, buf, 10), 9);
  EXPECT_STREQ(buf, "chart.gif");
  // For the date header the result is 0 whatever the length of the text, so success shows only in
  // the buffer.
  EXPECT_EQ(zmxDebug(0, ZMX_DBG_DATE_HEADER, buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf).substr(0, 6), "Date: ");
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(zmxDebug(0, ZMX_DBG_DATE_HEADER, buf, 4), 0);
  EXPECT_STREQ(buf, "Dat");
  EXPECT_EQ(buf[4], '#');
  EXPECT_EQ(zmxDebug(5, 99, buf, 10), ZMX_E_CHANNEL_RANGE);
  buf[0] = '#';
  EXPECT_EQ(zmxDebug(0, 99, buf, 0), 0);
  EXPECT_EQ(buf[0], '#');
}

TEST_F(ParamsTest, TheOwnLinesBufferIsReadBackAndSaved) {
  // 16 + 15 = 31 characters; unlike the last reply, the closing CRLF counts in the results below.
  const char lines[] = "Subject: Alarm\r\nFrom: <a@b.c>\r\n";
  ASSERT_NE(AllocAndCopy(0, kBlockLines, lines), nullptr);
  char buf[64];
  EXPECT_EQ(zmxDebug(0, ZMX_DBG_MESSAGE_BUFFER, buf, sizeof buf), 31);
  EXPECT_STREQ(buf, lines);
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(zmxDebug(0, ZMX_DBG_MESSAGE_BUFFER, buf, 9), 8);
  EXPECT_STREQ(buf, "Subject:");
  EXPECT_EQ(buf[9], '#');
  // The block belongs to channel 0 alone, and channel 1 has none.
  EXPECT_EQ(zmxDebug(1, ZMX_DBG_MESSAGE_BUFFER, buf, sizeof buf), ZMX_E_NULL_POINTER);

  std::string path = ::testing::TempDir() + "params_lines_" + std::to_string(::getpid()) + ".txt";
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_SAVE_BUFFER, path.c_str()), 31);
  EXPECT_EQ(ReadFile(path), lines);
  std::remove(path.c_str());
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_SAVE_BUFFER, "/no/such/folder/lines.txt"),
            ZMX_E_CANNOT_CREATE_FILE);
  // The failed save has recorded its path, which the error text now names.
  char text[128];
  zmxErrorText(0, ZMX_E_CANNOT_CREATE_FILE, text, sizeof text);
  EXPECT_STREQ(text, "Cannot create file /no/such/folder/lines.txt");
}

}  // namespace
