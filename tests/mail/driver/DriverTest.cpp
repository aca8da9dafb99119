/*
 * Drives the mail channel API against scripted servers on the loopback address and checks return
 * codes, statistics, error texts, the log and the bytes the server received. A connect or close
 * starts a sequence of numbered states that zmxDriver advances one step per call: a positive
 * result means more to do, 0 means idle and a negative one is an error. With auto drive on, the
 * connect and close calls do that stepping themselves; with it off, the test loops over zmxDriver.
 * The fixture attaches one channel, number 0, with short pacing before each test and releases it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MailTestSupport.h"
#include "ScriptServer.h"

using namespace mailtest;
using namespace std::string_literals;

namespace {

using DriverTest = MailChannelTest;

// One call for each export that takes a channel, with otherwise ordinary arguments, so that the
// attach and channel checks decide the result. An export added here is covered by both loops of
// the test below.
const std::function<int(int)> kChannelExports[] = {
    [](int c) { return zmxAbort(c); },
    [](int c) { return zmxClose(c); },
    [](int c) { return zmxCommand(c, "NOOP"); },
    [](int c) {
      char buf[16];
      return zmxDebug(c, ZMX_DBG_LAST_REPLY, buf, sizeof buf);
    },
    [](int c) { return zmxDeleteEmail(c, 1); },
    [](int c) { return zmxDriver(c); },
    [](int c) {
      char buf[16];
      return zmxErrorText(c, -8, buf, sizeof buf);
    },
    [](int c) { return zmxGetEmailCount(c); },
    [](int c) { return zmxGetEmailFile(c, 1, "m.txt", "/tmp", "/tmp"); },
    [](int c) {
      char buf[200];
      return zmxGetEmailLines(c, 1, 0, buf, sizeof buf);
    },
    [](int c) { return zmxGetEmailSize(c, 1); },
    [](int c) {
      char buf[200];
      return zmxGetEmailUID(c, 1, buf, sizeof buf);
    },
    [](int c) { return zmxIntegerParam(c, ZMX_IP_BODY_TYPE, 2); },
    [](int c) { return zmxPop3Connect(c, "127.0.0.1", "u", "p"); },
    [](int c) { return zmxSendEmail(c, "<a@b.c>", "", "", "s", "m", ""); },
    [](int c) { return zmxSendHTML(c, "<a@b.c>", "", "", "s", "<p>m</p>", "", "", ""); },
    [](int c) { return zmxSmtpConnect(c, "127.0.0.1", "<a@b.c>", ""); },
    [](int c) { return zmxStatistics(c, ZMX_ST_VERSION); },
    [](int c) { return zmxStringParam(c, ZMX_SP_FROM, "<a@b.c>"); },
    [](int c) { return zmxVerifyUser(c, "<a@b.c>"); },
};

TEST(MailDriverChecks, EveryChannelExportChecksAttachAndChannel) {
  // Drops any attachment that an earlier test left, since the first loop needs the detached state.
  zmxRelease();
  for (size_t i = 0; i < std::size(kChannelExports); ++i)
    EXPECT_EQ(kChannelExports[i](0), ZMX_E_NOT_ATTACHED) << i;
  ASSERT_EQ(zmxAttach(1), 1);
  for (size_t i = 0; i < std::size(kChannelExports); ++i) {
    // Attaching one channel makes 0 the sole valid number, so 1 is the first beyond the range.
    // 65536 would turn into 0 if the number were cut to 16 bits before the check.
    EXPECT_EQ(kChannelExports[i](1), ZMX_E_CHANNEL_RANGE) << i;
    EXPECT_EQ(kChannelExports[i](-1), ZMX_E_CHANNEL_RANGE) << i;
    EXPECT_EQ(kChannelExports[i](65536), ZMX_E_CHANNEL_RANGE) << i;
  }
  zmxRelease();
}

TEST_F(DriverTest, TheLogOfAConnectAndClose) {
  ScriptServer server;
  server.Send("220 test ESMTP\r\n").Reply("250 test\r\n").Reply("221 bye\r\n");
  server.Start();
  // Logging has to start before the connect, because the port setting made inside ConnectTo is the
  // first line expected.
  StartLog("driver_connect_log.txt");
  ASSERT_EQ(ConnectTo(server.Port()), 0);
  EXPECT_EQ(zmxDriver(0), 0);  // an idle channel logs its state line at every step
  EXPECT_EQ(zmxDriver(0), 0);
  // Set directly rather than through zmxIntegerParam, which would add a line of its own to the
  // log.
  zmx::Params().PacingWait = 25;  // the pause after QUIT ends the close's driving
  EXPECT_EQ(zmxClose(0), ZMX_WAITING);
  server.Finish();
  std::string port = std::to_string(server.Port());
  // The two lines for state 0 come from the two idle zmxDriver calls above. The 221 reply is
  // absent because the close stops driving during the pause and closes the socket after sending
  // QUIT.
  EXPECT_EQ(NormalizedLog(ReadFile(log_)),
            "*** zmxIntegerParam(0,15," + port + ")\r\n"
            "*** zmxSmtpConnect\r\n"
            "<200:T>\r\n"
            " TN Win32 Version 1.0.9 Build 1\r\n"
            "ZMX Win32 Version 3.6.4 Build 5\r\n"
            "<101:T>\r\n"
            "tarnet: 0 created\r\n"
            "<102:T>\r\n"
            "LocalHost = 'H'\r\n"
            "<104:T>\r\n"
            "Server = '127.0.0.1'\r\n"
            "ServerIP = 127.0.0.1\r\n"
            "<105:T>\r\n"
            "Socket=N, RemoteIP=7f000001, RemotePort=" + port + "\r\n"
            "<106:T>\r\n"
            "<201:T>\r\n"
            "R: 220 test ESMTP\r\n"
            "<202:T>\r\n"
            "S: HELO plant.example\r\n"
            "<203:T>\r\n"
            "R: 250 test\r\n"
            "<  0:T>\r\n"
            "<  0:T>\r\n"
            "*** zmxClose\r\n"
            "<258:T>\r\n"
            "S: QUIT\r\n"
            "tarnet: 0 closed\r\n");
  EXPECT_EQ(server.Received(), "HELO plant.example\r\nQUIT\r\n");
}

TEST_F(DriverTest, WithAutoDriveOffTheCallerStepsAndMeetsThePacing) {
  ScriptServer server;
  server.Send("220 test\r\n").Reply("250 test\r\n");
  server.Start();
  // Must come before the connect, which would otherwise run through all the states itself.
  ASSERT_EQ(zmxIntegerParam(0, ZMX_IP_AUTO_DRIVE, 0), 1);
  ASSERT_EQ(ConnectTo(server.Port()), 0);
  std::vector<int> results;
  auto start = std::chrono::steady_clock::now();
  int r = 1;
  // Stops at idle or at an error; the step and time limits keep a stuck channel from hanging the
  // test.
  while (r > 0 && results.size() < 100000 && ElapsedMs(start) < 5000) {
    r = zmxDriver(0);
    // Records a result just when it differs from the previous one, so long runs of waiting take
    // one entry.
    if (results.empty() || results.back() != r) results.push_back(r);
  }
  // A state that waits for its reply runs again until the reply is there,
  // as often as the machine's speed makes it: each state is listed once.
  std::vector<int> states;
  // Leaving out the waits brings repeats of one state together: 201, waiting, 201 becomes a single
  // 201.
  for (int result : results)
    if (result != ZMX_WAITING && (states.empty() || states.back() != result)) states.push_back(result);
  EXPECT_EQ(states, (std::vector<int>{101, 102, 104, 105, 106, 201, 202, 203, 0}));
  EXPECT_NE(std::find(results.begin(), results.end(), ZMX_WAITING), results.end());
  EXPECT_EQ(zmxDriver(0), 0);  // an idle channel stays idle
  // A lower bound, because a state that waits for its reply may run more than once.
  EXPECT_GE(zmxStatistics(0, ZMX_ST_STATE_COUNT), 9);
}

TEST_F(DriverTest, ThePacingWaitAnswers9999EvenWhenTheReplyIsThere) {
  ScriptServer server;
  server.Send("220 test\r\n").Reply("250 test\r\n");
  server.Start();
  zmxIntegerParam(0, ZMX_IP_PACING_WAIT, 100);
  ASSERT_EQ(zmxIntegerParam(0, ZMX_IP_AUTO_DRIVE, 0), 1);
  ASSERT_EQ(ConnectTo(server.Port()), 0);
  int r = 1;
  auto start = std::chrono::steady_clock::now();
  auto sent = start;
  while (r > 0 && r != 203 && ElapsedMs(start) < 5000) {
    // Taken before each step, so after the loop it holds the moment just before the step that sent
    // HELO. The measured time therefore cannot come out shorter than the real wait.
    sent = std::chrono::steady_clock::now();
    r = zmxDriver(0);
  }
  ASSERT_EQ(r, 203);  // HELO is sent: no step before 2 x 100 + 200 ms
  ASSERT_TRUE(server.WaitFor("HELO plant.example\r\n"));
  int waits = 0;
  while ((r = zmxDriver(0)) == ZMX_WAITING) ++waits;
  EXPECT_EQ(r, 0);
  EXPECT_GT(waits, 0);
  EXPECT_GE(ElapsedMs(sent), 395);  // the library's millisecond ticks round down
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_REPLY_CODE), 250);
}

TEST_F(DriverTest, AServerThatHangsUpIsAnErrorUnlessAfterQuit) {
  ScriptServer hangsUp;
  // Closes after the HELO line without answering it, so the client is still owed a reply.
  hangsUp.Send("220 test\r\n").Expect(1).Close();
  hangsUp.Start();
  EXPECT_EQ(ConnectTo(hangsUp.Port()), ZMX_E_CLOSED);

  ScriptServer quits;
  quits.Send("220 test\r\n").Reply("250 test\r\n").Expect(1).Close();
  quits.Start();
  ASSERT_EQ(ConnectTo(quits.Port()), 0);
  // Switched off after the connect, which still needs it, so that the close returns at once and
  // the loop below sees how the hang-up after QUIT ends: with 0, not an error.
  ASSERT_EQ(zmxIntegerParam(0, ZMX_IP_AUTO_DRIVE, 0), 1);
  EXPECT_EQ(zmxClose(0), 0);
  int r = 1;
  auto start = std::chrono::steady_clock::now();
  while (r > 0 && ElapsedMs(start) < 5000) r = zmxDriver(0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(quits.Finish(), "HELO plant.example\r\nQUIT\r\n");
}

TEST_F(DriverTest, ANotAnsweringServerEndsWithMinus8AtTheDeadline) {
  ScriptServer server;
  // The pause keeps the connection open well past the 300 ms reply wait, so the failure is a
  // timeout and not a hang-up.
  server.Send("220 test\r\n").Expect(1).Pause(3000);
  server.Start();
  zmxIntegerParam(0, ZMX_IP_REPLY_WAIT, 300);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ConnectTo(server.Port()), ZMX_E_TIMED_OUT);
  long elapsed = ElapsedMs(start);
  EXPECT_GE(elapsed, 300);
  // Stays below the fixture's default wait of 3000 ms, which shows that the shorter setting was
  // the one applied.
  EXPECT_LT(elapsed, 2500);
  char text[80];
  // The result is the text's length without its terminator.
  EXPECT_EQ(zmxErrorText(0, ZMX_E_TIMED_OUT, text, sizeof text), 15);
  EXPECT_STREQ(text, "tarn timed out.");
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_CONNECTED), 1);  // still connected after the failure
}

TEST_F(DriverTest, TheConnectWaitBoundsAConnectionThatIsNotAnswered) {
  SilentListener silent;
  // Limits the connect phase; the reply wait keeps the fixture's 3000 ms, so an end before 2500 ms
  // comes from this setting.
  zmxIntegerParam(0, ZMX_IP_CONNECT_WAIT, 300);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ConnectTo(silent.Port()), ZMX_E_TIMED_OUT);
  long elapsed = ElapsedMs(start);
  EXPECT_GE(elapsed, 300);
  EXPECT_LT(elapsed, 2500);
}

TEST_F(DriverTest, ARefusedConnectionGivesMinus36AndItsText) {
  EXPECT_EQ(ConnectTo(ClosedPort()), ZMX_E_CONNECT);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_SOCKET_CODE), -10061);
  char text[80];
  zmxErrorText(0, ZMX_E_CONNECT, text, sizeof text);
  EXPECT_STREQ(text, "Error attempting to connect. ");
  // The same call also turns a stored socket code into text, which gives the cause behind the
  // general connect error.
  zmxErrorText(0, zmxStatistics(0, ZMX_ST_SOCKET_CODE), text, sizeof text);
  EXPECT_STREQ(text, "Connection refused by remote host.");
}

TEST_F(DriverTest, AnUnresolvableHostGivesMinus46) {
  // The top-level domain .invalid is reserved and does not resolve, so the lookup fails before any
  // connection is tried.
  EXPECT_EQ(zmxSmtpConnect(0, "nohost.invalid", "<a@b.c>", ""), ZMX_E_SERVER_NOT_FOUND);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_SOCKET_CODE), -1009);
}

TEST_F(DriverTest, AnErrorGreetingGivesMinus49WithTheServersWords) {
  ScriptServer server;
  // The hyphen after the code marks a line with more to follow; the reply ends at the line with a
  // blank there.
  server.Send("554-No service\r\n554 for you\r\n");
  server.Start();
  EXPECT_EQ(ConnectTo(server.Port()), ZMX_E_SMTP_ERROR);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_REPLY_CODE), 554);
  char text[80];
  // 21 characters of prefix, 16 of the first line and 13 of the second, line ends included, make
  // 50.
  EXPECT_EQ(zmxErrorText(0, ZMX_E_SMTP_ERROR, text, sizeof text), 50);
  EXPECT_STREQ(text, "SMTP returned error. 554-No service\r\n554 for you\r\n");
  char last[200];
  // Holds just the last line of the reply. The result of 11 leaves out the CR LF, although the
  // buffer contains it.
  EXPECT_EQ(zmxDebug(0, ZMX_DBG_LAST_REPLY, last, sizeof last), 11);
  EXPECT_STREQ(last, "554 for you\r\n");
}

// A first reply code that is not three digits from 200 to 599, or a NUL byte
// in a reply line, makes a malformed reply: -49 as soon as it is seen,
// however long the reply wait.
TEST_F(DriverTest, AMalformedGreetingGivesMinus49AtOnce) {
  struct Case {
    const char* name;
    // A std::string, since some greetings contain NUL bytes that a plain C string would end at.
    std::string greeting;
    std::string text;
    // Stays 0 when the first line is already malformed; the case with a good 220-a line before the
    // bad one expects 220.
    int code = 0;  // of a first line read before
  } cases[] = {
      {"ten digits", "9999999999 hi\r\n", "SMTP returned error. 9999999999 hi\r\n"},
      {"thirty digits", std::string(30, '2') + " hi\r\n",
       "SMTP returned error. " + std::string(30, '2') + " hi\r\n"},
      {"a NUL", "220\0\0 hi\r\n"s, "SMTP returned error. 220"},
      {"a NUL in a later line, no end yet", "220-a\r\n220\0 b"s,
       "SMTP returned error. 220-a\r\n220", 220},
      {"000", "000 hi\r\n", "SMTP returned error. 000 hi\r\n"},
      {"five digits", "99999 hi\r\n", "SMTP returned error. 99999 hi\r\n"},
      {"below 200", "199 hi\r\n", "SMTP returned error. 199 hi\r\n"},
      {"beyond 599", "600 hi\r\n", "SMTP returned error. 600 hi\r\n"},
      {"a letter", "2x0 hi\r\n", "SMTP returned error. 2x0 hi\r\n"},
      {"no code", "hello\r\n", "SMTP returned error. hello\r\n"},
  };
  for (const Case& c : cases) {
    ScriptServer server;
    // Holding the connection open rules out a hang-up as the cause of the error.
    server.Send(c.greeting).Pause(3000);
    server.Start();
    // Far longer than the 2000 ms allowed below, so a pass means the reply was rejected on sight
    // and not by a timeout.
    zmxIntegerParam(0, ZMX_IP_REPLY_WAIT, 60000);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ConnectTo(server.Port()), ZMX_E_SMTP_ERROR) << c.name;
    EXPECT_LT(ElapsedMs(start), 2000) << c.name;
    EXPECT_EQ(zmxStatistics(0, ZMX_ST_REPLY_CODE), c.code) << c.name;
    char text[120];
    zmxErrorText(0, ZMX_E_SMTP_ERROR, text, sizeof text);
    // The error text ends at the NUL, so a greeting of 220 followed by NUL bytes shows just 220.
    EXPECT_EQ(std::string(text), c.text) << c.name;
    // Drops the failed connection so that the next case starts on a free channel.
    zmxAbort(0);
  }
}

TEST_F(DriverTest, CloseWithAutoDriveOffLeavesTheQuitExchangeToTheCaller) {
  ScriptServer server;
  server.Send("220 test\r\n").Reply("250 test\r\n").Reply("221 bye\r\n");
  server.Start();
  ASSERT_EQ(ConnectTo(server.Port()), 0);
  ASSERT_EQ(zmxIntegerParam(0, ZMX_IP_AUTO_DRIVE, 0), 1);
  EXPECT_EQ(zmxClose(0), 0);
  // The close has merely begun the QUIT exchange; the socket stays open while the caller steps
  // through it.
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_CONNECTED), 1);
  int r = 1;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; r > 0 && i < 100000 && ElapsedMs(start) < 5000; ++i) r = zmxDriver(0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_REPLY_CODE), 221);
  EXPECT_EQ(zmxAbort(0), 1);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_SOCKET_SLOT), -1);
  // Closing again after the abort answers 0 and sends nothing: the server's record below holds a
  // single QUIT.
  EXPECT_EQ(zmxClose(0), 0);
  EXPECT_EQ(server.Finish(), "HELO plant.example\r\nQUIT\r\n");
}

TEST_F(DriverTest, CloseOfANeverConnectedChannelChangesNothing) {
  EXPECT_EQ(zmxClose(0), 0);
  // With no SMTP connection, a call that needs one is refused even after the close.
  EXPECT_EQ(zmxVerifyUser(0, "<a@b.c>"), ZMX_E_SMTP_ONLY);
  EXPECT_EQ(zmxAbort(0), 1);
  EXPECT_EQ(zmxClose(0), 0);
}

TEST_F(DriverTest, ASecondConnectClosesTheFirstConnection) {
  ScriptServer first, second;
  first.Send("220 one\r\n").Reply("250 one\r\n");
  second.Send("220 two\r\n").Reply("250 two\r\n");
  first.Start();
  second.Start();
  ASSERT_EQ(ConnectTo(first.Port()), 0);
  ASSERT_EQ(ConnectTo(second.Port()), 0);
  EXPECT_TRUE(first.WaitFinished(2000));  // the client closed the first connection
  // No QUIT arrives here: the second connect drops the old connection without the closing
  // exchange.
  EXPECT_EQ(first.Received(), "HELO plant.example\r\n");
  // The second server is still running its script because the client keeps that connection open.
  EXPECT_FALSE(second.WaitFinished(50));
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_CONNECTED), 1);
}

}  // namespace
