/*
 * Checks what the mail operations answer to good and bad arguments, with and without a connection,
 * and which bytes reach a server. Most tests call an operation on a channel that has no peer and
 * compare the returned code. A ScriptServer takes part only where the greeting or a raw command
 * has to be seen on the wire. Calls within a test build on each other: a refused connect still
 * sets the channel's mode, and the later expectations depend on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "MailTestSupport.h"
#include "ScriptServer.h"

using namespace mailtest;

namespace {

using OperationsTest = MailChannelTest;

TEST(MailVerifyFormat, AddressSyntaxTable) {
  struct Case {
    const char* address;
    int result;
  } cases[] = {
      {"<john.doe@plant.example>", 1},
      {"John Doe <john.doe@plant.example>", 1},
      {"<o'neil$&/_-@x.y>", 1},
      {"john.doe@plant.example", ZMX_E_MISSING_LT},
      {"<john.doe@plant.example", ZMX_E_MISSING_GT},
      {"john> <x@y.z", ZMX_E_MISSING_GT},
      {"<>", ZMX_E_NULL_POINTER},
      {"<@plant.example>", ZMX_E_EMPTY_ADDRESS},
      {"<john@>", ZMX_E_EMPTY_ADDRESS},
      {"<a@b@c>", ZMX_E_TOO_MANY_AT},
      {"<john doe@x.y>", ZMX_E_BAD_ADDRESS_CHAR},
      {"<john@x.y >", ZMX_E_BAD_ADDRESS_CHAR},
      {"<john.x.y>", ZMX_E_MISSING_AT},
      {"<a@b.c>;<bad address>", 1},
      {"a@b.c;<x@y.z>", ZMX_E_MISSING_LT},
      {"", ZMX_E_EMPTY_ADDRESS},
      {nullptr, ZMX_E_NULL_POINTER},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zmxVerifyFormat(c.address), c.result) << (c.address ? c.address : "NULL");
}

TEST_F(OperationsTest, Pop3OperationsAnswerTheirChecks) {
  char buf[200];
  // This has to come before the first zmxPop3Connect, because after that the channel is in POP3
  // mode and the answer changes.
  EXPECT_EQ(zmxGetEmailCount(0), ZMX_E_POP3_ONLY);
  EXPECT_EQ(zmxPop3Connect(0, nullptr, "u", "p"), ZMX_E_NO_SERVER);
  EXPECT_EQ(zmxPop3Connect(0, "pop.example", nullptr, "p"), ZMX_E_NO_USER);
  EXPECT_EQ(zmxPop3Connect(0, "pop.example", "u", nullptr), ZMX_E_NO_PASSWORD);
  EXPECT_EQ(zmxPop3Connect(0, "pop@example", "u", "p"), ZMX_E_BAD_SERVER_NAME);
  EXPECT_EQ(zmxGetEmailSize(0, 0), ZMX_E_NO_SUCH_MESSAGE);  // the mode is set even so
  EXPECT_EQ(zmxDeleteEmail(0, -1), ZMX_E_NO_SUCH_MESSAGE);
  // The size passed is what counts: buf holds 200 bytes, but the 100 given here is refused.
  EXPECT_EQ(zmxGetEmailLines(0, 1, 5, buf, 100), ZMX_E_BUFFER_SMALL);
  EXPECT_EQ(zmxGetEmailFile(0, 1, nullptr, "/tmp", "/tmp"), ZMX_E_NO_FILENAME);
  EXPECT_EQ(zmxGetEmailFile(0, 1, "m.txt", nullptr, "/tmp"), ZMX_E_NO_EMAIL_PATH);
  EXPECT_EQ(zmxGetEmailFile(0, 1, "m.txt", "/tmp", nullptr), ZMX_E_NO_ATTACH_PATH);
  EXPECT_EQ(zmxGetEmailUID(0, 1, nullptr, 200), ZMX_E_BUFFER_NULL);
  EXPECT_EQ(zmxGetEmailUID(0, 1, buf, 100), ZMX_E_BUFFER_SMALL);
  EXPECT_EQ(zmxVerifyUser(0, "<a@b.c>"), ZMX_E_SMTP_ONLY);
}

TEST_F(OperationsTest, Pop3OperationsWithoutAConnectionAreNotConnected) {
  StartLog("operations_pop3_log.txt");
  EXPECT_EQ(zmxPop3Connect(0, nullptr, "u", "p"), ZMX_E_NO_SERVER);  // the mode is set even so
  char buf[200] = "untouched";
  EXPECT_EQ(zmxGetEmailCount(0), ZMX_E_NOT_CONNECTED);
  EXPECT_EQ(zmxGetEmailUID(0, 1, buf, sizeof buf), ZMX_E_NOT_CONNECTED);
  EXPECT_EQ(zmxVerifyUser(0, "<a@b.c>"), ZMX_E_SMTP_ONLY);
  std::string log = NormalizedLog(ReadFile(log_));
  EXPECT_EQ(log.find("zmxVerifyUser"), std::string::npos);  // refused before its log line
  EXPECT_NE(log.find("*** zmxGetEmailCount\r\nERROR(T): SockCode=0 ZmxCode=-44 "), std::string::npos)
      << log;
}

// A null buffer or a "*" selects the channel's own block, number 3 * 11 + 10 = 43. It is made two
// bytes larger than the size asked for, so 500 gives 502 and 40 gives 42. The block is set up
// before the connection is looked at, which is why its size can be checked after a refusal.
TEST_F(OperationsTest, TheOwnBufferOfGetEmailLinesIsBlock10OfTheChannel) {
  zmxRelease();
  ASSERT_EQ(zmxAttach(4), 1);
  // Refused for its missing password, yet it puts channel 3 in POP3 mode, which the calls below
  // need.
  ASSERT_EQ(zmxPop3Connect(3, "pop.example", "u", nullptr), ZMX_E_NO_PASSWORD);
  char star[] = "*";
  EXPECT_EQ(zmxGetEmailLines(3, 1, 5, star, 500), ZMX_E_NOT_CONNECTED);
  EXPECT_EQ(zmx::BlockSize(3 * 11 + 10), 502);
  EXPECT_EQ(zmxGetEmailLines(3, 1, 5, nullptr, 40), ZMX_E_NOT_CONNECTED);
  EXPECT_EQ(zmx::BlockSize(3 * 11 + 10), 42);
  EXPECT_EQ(zmx::ChannelAt(3)->TopLines, 5);
}

TEST_F(OperationsTest, RawCommandsAreCutTo32CharactersAndMayNotBreakLines) {
  ScriptServer server;
  // One entry for each exchange: the greeting, the answer to HELO and the answer to the one
  // command that gets through.
  server.Send("220 test\r\n").Reply("250 test\r\n").Reply("250 ok\r\n");
  server.Start();
  EXPECT_EQ(zmxCommand(0, "NOOP"), ZMX_E_BAD_SERVER_NAME);  // a channel of neither mode
  ASSERT_EQ(ConnectTo(server.Port()), 0);
  EXPECT_EQ(zmxCommand(0, nullptr), ZMX_E_NULL_POINTER);
  EXPECT_EQ(zmxCommand(0, "NOOP\r\nQUIT"), ZMX_E_BAD_ADDRESS_CHAR);
  // 40 characters, of which the first 32 are sent: "XCMD " and 27 of the 35 letters. The exact
  // comparison at the end also shows that the two refused commands sent nothing.
  std::string command = "XCMD " + std::string(35, 'a');
  EXPECT_EQ(zmxCommand(0, command.c_str()), 0);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_REPLY_CODE), 250);
  EXPECT_TRUE(server.WaitFor("XCMD"));
  EXPECT_EQ(server.Received(), "HELO plant.example\r\n" + command.substr(0, 32) + "\r\n");
}

// Connecting accepts a sender without '@', although zmxVerifyFormat answers such an address with
// ZMX_E_MISSING_AT.
TEST_F(OperationsTest, ASenderWithoutAtGreetsWithTheDefaultDomain) {
  ScriptServer server;
  server.Send("220 test\r\n").Reply("250 test\r\n");
  server.Start();
  ASSERT_EQ(ConnectTo(server.Port(), "<alarm>"), 0);
  EXPECT_TRUE(server.WaitFor("\r\n"));
  EXPECT_EQ(server.Received(), "HELO localhost\r\n");
}

TEST_F(OperationsTest, ConnectArgumentChecks) {
  struct Case {
    const char* server;
    const char* from;
    const char* replyTo;
    int result;
  } cases[] = {
      {nullptr, "<a@b.c>", "", ZMX_E_NO_SERVER},
      {"mail.example", nullptr, "", ZMX_E_FROM_NULL},
      {"mail<x>", "<a@b.c>", "", ZMX_E_BAD_SERVER_NAME},
      {"mail\x01", "<a@b.c>", "", ZMX_E_BAD_SERVER_NAME},
      {"mail.example", "", "", ZMX_E_EMPTY_ADDRESS},
      {"mail.example", "a@b.c", "", ZMX_E_MISSING_LT},
      {"mail.example", "<a@b.c", "", ZMX_E_MISSING_GT},
      {"mail.example", "<a@b.c>\r\nRCPT TO:<x@y.z>", "", ZMX_E_BAD_ADDRESS_CHAR},
      {"mail.example", "<a@b.c>", "<r@b.c>\r\nX", ZMX_E_BAD_ADDRESS_CHAR},
  };
  // A line end inside an address would start a command of its own on the connection, so sender and
  // reply address are both refused for it. Every refusal leaves Slot at -1, with no socket held,
  // so the next row can use the same channel.
  for (const auto& c : cases) {
    EXPECT_EQ(zmxSmtpConnect(0, c.server, c.from, c.replyTo), c.result);
    EXPECT_EQ(ch_->Mode, 'S');
    EXPECT_EQ(ch_->Slot, -1);
  }
}

}  // namespace
