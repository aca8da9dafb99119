/*
 * Drives the Tarn socket slots over real loopback connections and checks exact return values,
 * buffer contents and trace bytes. The fixture initialises the library before a test and, after
 * it, closes the slots still open before terminating the library. A test that needs a peer writes
 * the ScriptServer script first and then calls Connect, which starts the server thread, so no step
 * may be added after that. From there the test waits for the slot to become readable, reads, and
 * compares counts that include the CR LF.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ErrorTable.h"
#include "ScriptServer.h"
#include "SocketErrors.h"
#include "Tarn.h"

using namespace zmx;

namespace {

constexpr int kWaitMs = 3000;

// The first IPv4 address the system's resolver gives for a name, or "" when
// it gives none (a bare chroot has no /etc/hosts, so not even localhost).
std::string SystemAddressOf(const char* name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
    return "";
  // Starts out empty, so a failed conversion also ends in the "" that callers take as not
  // resolved.
  char text[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
  freeaddrinfo(found);
  return text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0 here, which makes bind choose a free one; getsockname then reports which. As
  // listen is never called and the socket is closed, a connection to that port is refused.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

class TarnTest : public ::testing::Test {
 protected:
  void SetUp() override { TarnInit(128); }
  void TearDown() override {
    // A test may have closed its slots itself, and a second close is an error, so only slots that
    // report themselves open are closed. This has to come before TarnTerm.
    for (int slot = 0; slot < kTarnSlots; ++slot)
      if (TarnGetOption(slot, kTarnOptOpen) == 1) TarnClose(slot);
    TarnTerm();
    if (!tracePath_.empty()) std::remove(tracePath_.c_str());
  }

  // A slot connected to the server, its trace going to a file when asked.
  int Connect(ScriptServer& server, bool traced = false) {
    server.Start();
    int slot = TarnCreate();
    EXPECT_GE(slot, 0);
    if (traced) {
      // The process id keeps test processes that run side by side from writing to the same trace
      // file.
      tracePath_ = ::testing::TempDir() + "tarn_trace_" + std::to_string(::getpid()) + ".txt";
      traceFd_ = fileno(std::fopen(tracePath_.c_str(), "wb"));
      // Set before TarnConnect, because the trace begins with a line about the connection and the
      // trace tests cut or check that line.
      TarnSetOption(slot, kTarnOptTrace, traceFd_);
    }
    EXPECT_EQ(TarnConnect(slot, "127.0.0.1", server.Port()), kTarnDone);
    // TarnConnect can return kTarnDone while the connection is still being made; a writable slot
    // shows that it stands.
    EXPECT_EQ(TarnWaitWritable(slot, kWaitMs), 1);
    return slot;
  }

  std::string tracePath_;
  int traceFd_ = -1;
};

TEST_F(TarnTest, TheSixtyFifthSlotIsRefused) {
  int slots[kTarnSlots];
  // Slots are handed out from 0 upwards, so each number equals the count of slots created before
  // it.
  for (int i = 0; i < kTarnSlots; ++i) {
    slots[i] = TarnCreate();
    ASSERT_EQ(slots[i], i);
  }
  EXPECT_EQ(TarnCreate(), kTarnNoFreeSlot);
  // With every slot taken, closing number 10 leaves exactly one free, so the next create has to
  // return 10 again.
  EXPECT_EQ(TarnClose(slots[10]), kTarnDone);
  EXPECT_EQ(TarnCreate(), 10);
}

TEST_F(TarnTest, DottedHostsAreTakenAsTheyAreAndNamesAreResolved) {
  // A name is looked up as the system looks it up.
  const std::string localhost = SystemAddressOf("localhost");
  struct Case {
    const char* host;
    int result;
    // Null means that the host must be refused, and then no address is compared.
    const char* address;
  } cases[] = {
      {"127.0.0.1", kTarnDone, "127.0.0.1"},
      {"10.1.2.3", kTarnDone, "10.1.2.3"},
      {"localhost", localhost.empty() ? kTarnNotResolved : kTarnDone,
       localhost.empty() ? nullptr : localhost.c_str()},
      {"nohost.invalid", kTarnNotResolved, nullptr},
      {"10.1.2.300", kTarnNotResolved, nullptr},
      {"10.1.x.3", kTarnNotResolved, nullptr},
  };
  int slot = TarnCreate();
  for (const auto& c : cases) {
    EXPECT_EQ(TarnSetHost(slot, c.host), c.result) << c.host;
    char buf[32] = "";
    if (c.address) {
      EXPECT_EQ(TarnRemoteAddress(slot, buf, sizeof buf), int(std::string(c.address).size()));
      EXPECT_STREQ(buf, c.address) << c.host;
    }
  }
  // 59 + 1 + 59 + 8 characters make 127, the longest name that gets as far as the resolver. One
  // more character gives kTarnHostTooLong instead of kTarnNotResolved, which tells the length
  // check from the lookup.
  std::string longest = std::string(59, 'a') + "." + std::string(59, 'b') + ".invalid";
  ASSERT_EQ(longest.size(), 127u);
  EXPECT_EQ(TarnSetHost(slot, longest.c_str()), kTarnNotResolved);  // accepted, then looked up
  EXPECT_EQ(TarnSetHost(slot, (longest + "x").c_str()), kTarnHostTooLong);
  // The '#' shows whether the call wrote anything: with a result of 0 not even a terminator may be
  // stored.
  char small[16] = "#";
  EXPECT_EQ(TarnRemoteAddress(slot, small, 16), 0);
  EXPECT_STREQ(small, "#");
}

TEST_F(TarnTest, ASixByteLineAndItsSuccessorComeOneByOne) {
  ScriptServer server;
  // Both lines leave in one send, so the first read has to stop at the first line end and keep the
  // rest for the next call. The counts are 6 + 2 = 8 and 7 + 2 = 9.
  server.Send("250 OK\r\n221 Bye\r\n");
  int slot = Connect(server);
  ASSERT_EQ(TarnWaitReadable(slot, kWaitMs), 1);
  char buf[256];
  EXPECT_EQ(TarnRecvLine(slot, buf, sizeof buf), 8);
  EXPECT_STREQ(buf, "250 OK\r\n");
  EXPECT_EQ(TarnRecvLine(slot, buf, sizeof buf), 9);
  EXPECT_STREQ(buf, "221 Bye\r\n");
}

TEST_F(TarnTest, ALineOf300BytesComesInTwoPieces) {
  ScriptServer server;
  std::string line = std::string(298, 'x') + "\r\n";
  server.Send(line);
  int slot = Connect(server);
  ASSERT_EQ(TarnWaitReadable(slot, kWaitMs), 1);
  char buf[512];
  // The buffer has room for 512 bytes, so the limit of 255 comes from the library, not from the
  // caller. Of 298 + 2 = 300 bytes, 45 are left for the second call.
  EXPECT_EQ(TarnRecvLine(slot, buf, sizeof buf), 255);
  std::string got(buf);
  // The rest of the line must still count as readable, wherever the first call left it.
  ASSERT_EQ(TarnWaitReadable(slot, kWaitMs), 1);
  EXPECT_EQ(TarnRecvLine(slot, buf, sizeof buf), 45);
  got += buf;
  EXPECT_EQ(got, line);
}

TEST_F(TarnTest, RecvLinesAssemblesALineSentInPieces) {
  ScriptServer server;
  // The pieces have 15 and 14 bytes. TarnRecvLines must wait across the 30 ms gap and return all
  // 29 at once, not the unfinished first piece.
  server.SendPieces({"250-first part ", "and the rest\r\n"}, 30);
  int slot = Connect(server);
  char buf[512];
  EXPECT_EQ(TarnRecvLines(slot, buf, sizeof buf, kWaitMs, kWaitMs), 29);
  EXPECT_STREQ(buf, "250-first part and the rest\r\n");
}

// A look at the next line waits for the rest of it and leaves it all for the
// reader; at most 255 bytes are looked at.
TEST_F(TarnTest, PeekLineWaitsForTheWholeLineAndTakesNothing) {
  ScriptServer server;
  std::string longLine = std::string(298, 'y') + "\r\n";
  // The first line is split after 10 bytes, and its last 6 arrive 50 ms later together with the
  // two lines that follow. A peek that did not wait would see only the tab and "boundary=".
  server.SendPieces({"\tboundary=", "\"b1\"\r\nX: 1\r\n" + longLine}, 50).Close();
  int slot = Connect(server);
  char buf[512];
  EXPECT_EQ(TarnPeekLine(slot, buf, sizeof buf, kWaitMs), 16);
  EXPECT_EQ(std::string(buf, 16), "\tboundary=\"b1\"\r\n");
  // The same 16 bytes come again, which proves that the peek consumed nothing.
  EXPECT_EQ(TarnRecvLines(slot, buf, sizeof buf, kWaitMs, kWaitMs), 16);
  EXPECT_EQ(TarnRecvLines(slot, buf, sizeof buf, kWaitMs, kWaitMs), 6);
  // The third line has 300 bytes, so the peek stops at 255, while the TarnRecvLines call after it
  // returns the line whole.
  EXPECT_EQ(TarnPeekLine(slot, buf, sizeof buf, kWaitMs), 255);
  EXPECT_EQ(std::string(buf, 255), longLine.substr(0, 255));
  EXPECT_EQ(TarnRecvLines(slot, buf, sizeof buf, kWaitMs, kWaitMs), 300);
  EXPECT_EQ(std::string(buf, 300), longLine);
  // Everything has been read and the peer has closed, so the peek reports that instead of an empty
  // line.
  EXPECT_EQ(TarnPeekLine(slot, buf, sizeof buf, kWaitMs), kTarnGone);
}

TEST_F(TarnTest, APeerThatClosesGivesMinusOne) {
  ScriptServer server;
  server.Send("bye\r\n").Close();
  int slot = Connect(server);
  ASSERT_EQ(TarnWaitReadable(slot, kWaitMs), 1);
  char buf[64];
  EXPECT_EQ(TarnRecvLine(slot, buf, sizeof buf), 5);
  // A closed connection also counts as readable. The wait therefore succeeds with no bytes left,
  // and it is the peek or read after it that reports the close.
  ASSERT_EQ(TarnWaitReadable(slot, kWaitMs), 1);
  EXPECT_EQ(TarnPeek(slot, buf, sizeof buf), kTarnGone);
  EXPECT_EQ(TarnRead(slot, buf, sizeof buf), kTarnGone);
}

TEST_F(TarnTest, SendLineAndTheExactTraceBytes) {
  ScriptServer server;
  // The reply waits for both client lines, which fixes the order of the trace: both sends come
  // before the received line.
  server.Expect(2).Send("250 OK\r\n");
  int slot = Connect(server, true);
  std::string longText(200, 'L');
  EXPECT_EQ(TarnSendLine(slot, longText.c_str()), 202);
  EXPECT_EQ(TarnSendLine(slot, "HELO x"), 8);
  char buf[64];
  EXPECT_EQ(TarnRecvLines(slot, buf, sizeof buf, kWaitMs, kWaitMs), 8);
  EXPECT_TRUE(server.WaitFor("HELO x\r\n"));
  EXPECT_EQ(server.Received(), longText + "\r\nHELO x\r\n");
  std::string trace = ReadFile(tracePath_);
  // The first trace line holds a socket number and a port that change from run to run, so it is
  // cut off before the exact comparison.
  std::string afterConnect = trace.substr(trace.find("\r\n") + 2);
  EXPECT_EQ(trace.substr(0, 7), "Socket=");
  EXPECT_NE(trace.find(", RemoteIP=7f000001, RemotePort=" + std::to_string(server.Port()) + "\r\n"),
            std::string::npos);
  // The 200-byte text and its line end appear as two "S: " entries, the short line as one. The
  // trace adds no line break of its own, so the second "S: " follows the last 'L' directly.
  EXPECT_EQ(afterConnect, "S: " + longText + "S: \r\nS: HELO x\r\nR: 250 OK\r\n");
}

TEST_F(TarnTest, BytesFromTheRingAndFromTheSocketAreTracedApart) {
  ScriptServer server;
  server.Send("hello\r\n");
  int slot = Connect(server, true);
  ASSERT_EQ(TarnWaitReadable(slot, kWaitMs), 1);
  char buf[64];
  // The peek brings in 3 bytes that stay with the slot. The read of up to 10 then joins them to
  // the 4 that follow and returns 7.
  EXPECT_EQ(TarnPeek(slot, buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "hel");
  EXPECT_EQ(TarnRead(slot, buf, 10), 7);
  EXPECT_EQ(std::string(buf, 7), "hello\r\n");
  EXPECT_EQ(TarnRead(slot, buf, 0), kTarnBadLength);
  std::string trace = ReadFile(tracePath_);
  // Each byte is traced once although "hel" was both peeked and read: those three stand under "R:
  // ", the remaining four under "r: ".
  EXPECT_EQ(trace.substr(trace.find("\r\n") + 2), "R: helr: lo\r\n");
}

TEST_F(TarnTest, TheLocalAddressNeedsRoomForADottedText) {
  ScriptServer server;
  int slot = Connect(server);
  char buf[32] = "";
  EXPECT_EQ(TarnLocalAddress(slot, buf, sizeof buf), 9);
  EXPECT_STREQ(buf, "127.0.0.1");
  // The address would fit here with its terminator, yet 16 bytes are refused: the size is checked
  // against a fixed minimum, not against the text at hand.
  char small[16] = "#";
  EXPECT_EQ(TarnLocalAddress(slot, small, 16), 0);
  EXPECT_STREQ(small, "#");
  EXPECT_EQ(TarnLocalAddress(-1, buf, sizeof buf), kTarnBadSlot);
}

TEST_F(TarnTest, ASecondCloseIsRefused) {
  int slot = TarnCreate();
  EXPECT_EQ(TarnGetOption(slot, kTarnOptOpen), 1);
  EXPECT_EQ(TarnClose(slot), kTarnDone);
  EXPECT_EQ(TarnGetOption(slot, kTarnOptOpen), 0);
  EXPECT_EQ(TarnClose(slot), kTarnNotOpen);
  // Asking whether a slot is open gives 0 for a bad number, not an error. Version and build do not
  // depend on the slot, so -1 is accepted for them.
  EXPECT_EQ(TarnGetOption(-1, kTarnOptOpen), 0);
  EXPECT_EQ(TarnGetOption(-1, kTarnOptVersion), 0x109);
  EXPECT_EQ(TarnGetOption(-1, kTarnOptBuild), 1);
  EXPECT_EQ(TarnGetOption(slot, 7), kTarnBadOption);
  EXPECT_EQ(TarnSetOption(-1, kTarnOptTrace, 5), kTarnDone);
  EXPECT_EQ(TarnSetOption(slot, 7, 5), kTarnBadOption);
}

TEST_F(TarnTest, ARefusedConnectionGives10061AndItsText) {
  int slot = TarnCreate();
  int r = TarnConnect(slot, "127.0.0.1", ClosedPort());
  // The refusal can come from the call itself or only after it. In the second case the slot never
  // becomes writable, the error select fires, and the code is fetched from the slot, so both paths
  // end with the same number.
  if (r == kTarnDone) {
    EXPECT_EQ(TarnWaitWritable(slot, kWaitMs), 0);
    EXPECT_EQ(TarnSelect(slot, kTarnError), 1);
    r = TarnSocketError(slot);
  }
  EXPECT_EQ(r, -10061);
  EXPECT_STREQ(ErrorTextOf(r), "Connection refused by remote host.");
}

// EINPROGRESS and EWOULDBLOCK share 10035 because Windows Sockets reports a connection still being
// made as an operation that would block.
TEST(MailSocketErrors, ErrnoAndResolverErrorsMapToWindowsSocketsNumbers) {
  struct Case {
    int err;
    int code;
  } cases[] = {{ECONNREFUSED, 10061}, {ETIMEDOUT, 10060}, {EINPROGRESS, 10035},
               {EWOULDBLOCK, 10035},  {ECONNRESET, 10054}, {ENETUNREACH, 10051},
               {EHOSTUNREACH, 10065}, {EADDRINUSE, 10048}, {ENOTCONN, 10057}};
  for (const auto& c : cases) EXPECT_EQ(WinsockCode(c.err), c.code) << c.err;
  EXPECT_EQ(ResolverCode(EAI_NONAME), 11001);
  EXPECT_EQ(ResolverCode(EAI_AGAIN), 11002);
  EXPECT_EQ(ResolverCode(EAI_FAIL), 11003);
}

}  // namespace
