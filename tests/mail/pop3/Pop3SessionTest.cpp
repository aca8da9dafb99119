/*
 * Drives the POP3 commands of channel 0 against a scripted server: login, count, size, delete, top
 * lines, unique ids, raw commands and quit. A test queues the server's answers in the order the
 * client will ask for them, connects, makes the calls and compares results, error texts and the
 * lines the server received. The answers are consumed in turn, so one call that sends too much or
 * reads too little shifts all later ones; several tests therefore end with one more count. Tests
 * about timing set the shared ReplyWait, in milliseconds, and measure the elapsed time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Pop3TestSupport.h"

using namespace mailtest;
using namespace std::string_literals;

namespace {

using Pop3SessionTest = Pop3Test;

TEST_F(Pop3SessionTest, UserAndPassLoginAfterAGreetingInPieces) {
  ScriptServer server;
  // The last cut falls between CR and LF, so the greeting is complete only with the third piece.
  server.SendPieces({"+OK POP3 ", "server ready\r", "\n"}, 30).Reply("+OK\r\n").Reply("+OK logged in\r\n");
  StartLog("pop3_login_log.txt");
  EXPECT_EQ(Connect(server), 0);
  EXPECT_EQ(server.Received(), kLogin);
  std::string log = ReadFile(log_);
  EXPECT_NE(log.find("*** zmxPop3Connect\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("ZMX Win32 Version 3.6.4 Build 5\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Greeting seen\r\n"), std::string::npos) << log;
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_REPLY_CODE), 100);
}

TEST_F(Pop3SessionTest, ApopAnswersTheTimestampOfRfc1939) {
  ScriptServer server;
  // The digest expected below is the MD5 of the timestamp, angle brackets included, followed
  // directly by the password. The Connect helper is not used because it always logs in as its own
  // user.
  server.Send("+OK POP3 server ready <1896.697170952@dbc.mtview.ca.us>\r\n").Reply("+OK maildrop has 1 message\r\n");
  server.Start();
  zmxIntegerParam(0, ZMX_IP_USE_APOP, 1);
  zmxIntegerParam(0, ZMX_IP_PORT_POP3, server.Port());
  EXPECT_EQ(zmxPop3Connect(0, "127.0.0.1", "mrose", "tanstaaf"), 0);
  EXPECT_EQ(server.Received(), "APOP mrose c4c9334bac560ecc979e58001b3e22fb\r\n");
}

TEST_F(Pop3SessionTest, ApopWithoutATimestampSendsNothing) {
  ScriptServer server;
  server.Send("+OK POP3 server ready\r\n");
  server.Start();
  zmxIntegerParam(0, ZMX_IP_USE_APOP, 1);
  zmxIntegerParam(0, ZMX_IP_PORT_POP3, server.Port());
  EXPECT_EQ(zmxPop3Connect(0, "127.0.0.1", "mrose", "tanstaaf"), ZMX_E_NO_APOP_TIMESTAMP);
  EXPECT_EQ(ErrorText(ZMX_E_NO_APOP_TIMESTAMP), "APOP timestamp missing.");
  zmxAbort(0);
  // Without a timestamp there is no fallback to USER and PASS, which would send the password in
  // clear text.
  EXPECT_EQ(server.Finish(), "");
}

TEST_F(Pop3SessionTest, RefusedOrBrokenLogins) {
  struct Case {
    const char* name;
    // An empty entry waits for the client's line and answers nothing; an empty list leaves even
    // the greeting out.
    std::vector<std::string> replies;  // greeting, then one per client line
    bool close;
    int result;
    std::string sent;
    std::string text;
  } cases[] = {
      {"greeting refused", {"-ERR busy\r\n"}, false, ZMX_E_POP3_ERROR, "", "POP3 returned error. -ERR busy\r\n"},
      {"user refused", {"+OK\r\n", "-ERR who?\r\n"}, false, ZMX_E_POP3_ERROR, "USER alarm\r\n",
       "POP3 returned error. -ERR who?\r\n"},
      {"password refused",
       {"+OK\r\n", "+OK\r\n", "-ERR [AUTH] Authentication failed.\r\n"},
       false,
       ZMX_E_POP3_ERROR,
       kLogin,
       "POP3 returned error. -ERR [AUTH] Authentication failed.\r\n"},
      {"hung up after USER", {"+OK\r\n", ""}, true, ZMX_E_CLOSED, "USER alarm\r\n", "tarn has been closed."},
      {"silent", {}, false, ZMX_E_TIMED_OUT, "", "tarn timed out."},
  };
  // Keeps the silent case short, since it ends only when the wait runs out.
  zmx::Params().ReplyWait = 300;
  for (const auto& c : cases) {
    ScriptServer server;
    for (size_t i = 0; i < c.replies.size(); ++i) {
      if (i > 0) server.Expect();
      if (!c.replies[i].empty()) server.Send(c.replies[i]);
    }
    if (c.close) server.Close();
    EXPECT_EQ(Connect(server), c.result) << c.name;
    EXPECT_EQ(ErrorText(c.result), c.text) << c.name;
    zmxAbort(0);
    EXPECT_EQ(server.Finish(), c.sent) << c.name;
  }
}

TEST_F(Pop3SessionTest, CountSizeAndDelete) {
  ScriptServer server;
  Greet(server)
      .Reply("+OK 2 320\r\n")
      .Reply("+OK 2 4711\r\n")
      .Reply("+OK message 1 deleted\r\n");
  ASSERT_EQ(Connect(server), 0);
  EXPECT_EQ(zmxGetEmailCount(0), 2);
  EXPECT_EQ(zmxGetEmailSize(0, 2), 4711);
  EXPECT_EQ(zmxDeleteEmail(0, 1), 0);
  // DELE does not lower the stored count; only another STAT would replace it.
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_MESSAGE_COUNT), 2);  // as STAT left it
  EXPECT_EQ(AfterLogin(server.Received()), "STAT\r\nLIST 2\r\nDELE 1\r\n");
}

// A refused count, size or delete must not read as an empty mailbox, an
// empty message or a done delete.
TEST_F(Pop3SessionTest, RefusedStatListAndDeleAreErrors) {
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so each one has its channel
    // and arguments written in.
    int (*call)();
    std::string sent;
  };
  const Case cases[] = {
      {"STAT", [] { return zmxGetEmailCount(0); }, "STAT\r\n"},
      {"LIST", [] { return zmxGetEmailSize(0, 9); }, "LIST 9\r\n"},
      {"DELE", [] { return zmxDeleteEmail(0, 1); }, "DELE 1\r\n"},
  };
  for (const Case& c : cases) {
    ScriptServer server;
    // The second answer is for the count that follows each refusal, so a leftover of the first
    // would be read as that count.
    Greet(server).Reply("-ERR not now\r\n").Reply("+OK 3 900\r\n");
    ASSERT_EQ(Connect(server), 0) << c.name;
    EXPECT_EQ(c.call(), ZMX_E_POP3_ERROR) << c.name;
    EXPECT_EQ(ErrorText(ZMX_E_POP3_ERROR), "POP3 returned error. -ERR not now\r\n") << c.name;
    // The channel goes on: the next command is answered as usual.
    EXPECT_EQ(zmxGetEmailCount(0), 3) << c.name;
    EXPECT_EQ(AfterLogin(server.Received()), c.sent + "STAT\r\n") << c.name;
    zmxAbort(0);
    server.Finish();
  }
}

// A count or size that is not unsigned decimal within int, or a NUL byte in
// a status line, makes a malformed answer: -63 at once, and the channel goes on.
TEST_F(Pop3SessionTest, MalformedAnswersAreErrors) {
  // Thirty digits exceed even a 64-bit integer, so a parser that only widens its type would still
  // fail.
  const std::string digits30(30, '9');
  struct Case {
    const char* name;
    int (*call)();
    std::string answer;
    int result;
  };
  // The numbers are chosen to catch silent wrapping: in 32 bits 9999999999 would become
  // 1410065407, which looks like a real count, and 2147483648 would turn negative. Answers holding
  // a NUL need the s suffix, as a plain literal would end at the NUL. A status line with no number
  // at all is not malformed for STAT: it counts as 0.
  const Case cases[] = {
      {"STAT, the largest count", [] { return zmxGetEmailCount(0); }, "+OK 2147483647 1\r\n", 2147483647},
      {"STAT, one more", [] { return zmxGetEmailCount(0); }, "+OK 2147483648 1\r\n", ZMX_E_POP3_ERROR},
      {"STAT, ten digits", [] { return zmxGetEmailCount(0); }, "+OK 9999999999 1\r\n", ZMX_E_POP3_ERROR},
      {"STAT, thirty digits", [] { return zmxGetEmailCount(0); }, "+OK " + digits30 + " 1\r\n",
       ZMX_E_POP3_ERROR},
      {"STAT, a NUL", [] { return zmxGetEmailCount(0); }, "+OK\0 2 320\r\n"s, ZMX_E_POP3_ERROR},
      {"LIST, the largest size", [] { return zmxGetEmailSize(0, 1); }, "+OK 1 2147483647\r\n", 2147483647},
      {"LIST, ten digits", [] { return zmxGetEmailSize(0, 1); }, "+OK 1 9999999999\r\n", ZMX_E_POP3_ERROR},
      {"LIST, thirty digits", [] { return zmxGetEmailSize(0, 1); }, "+OK 1 " + digits30 + "\r\n",
       ZMX_E_POP3_ERROR},
      {"STAT, a short line", [] { return zmxGetEmailCount(0); }, "+OK\r\n", 0},
      {"STAT, a negative count", [] { return zmxGetEmailCount(0); }, "+OK -5 100\r\n", ZMX_E_POP3_ERROR},
      {"STAT, a count with a letter", [] { return zmxGetEmailCount(0); }, "+OK 2x 100\r\n", ZMX_E_POP3_ERROR},
      {"LIST, a negative size", [] { return zmxGetEmailSize(0, 1); }, "+OK 1 -7\r\n", ZMX_E_POP3_ERROR},
      {"LIST, a signed size", [] { return zmxGetEmailSize(0, 1); }, "+OK 1 +7\r\n", ZMX_E_POP3_ERROR},
  };
  // With a wait of a minute, a result within two seconds shows that the line itself was judged and
  // no timeout was involved.
  zmx::Params().ReplyWait = 60000;
  for (const Case& c : cases) {
    ScriptServer server;
    Greet(server).Reply(c.answer).Reply("+OK 3 900\r\n");
    ASSERT_EQ(Connect(server), 0) << c.name;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.call(), c.result) << c.name;
    EXPECT_LT(ElapsedMs(start), 2000) << c.name;
    if (c.result == ZMX_E_POP3_ERROR) {
      // The error text ends at the NUL, so "+OK", NUL, " 2 320" is reported as "+OK". Without a
      // NUL, find gives npos and the whole line is expected.
      const std::string shown = c.answer.substr(0, c.answer.find('\0'));
      EXPECT_EQ(ErrorText(ZMX_E_POP3_ERROR), "POP3 returned error. " + shown) << c.name;
    }
    EXPECT_EQ(zmxGetEmailCount(0), 3) << c.name;
    zmxAbort(0);
    server.Finish();
  }
}

// The greeting of a POP3 server is read as a malformed answer too.
TEST_F(Pop3SessionTest, AGreetingHoldingANulIsRefusedAtOnce) {
  ScriptServer server;
  // The server stays connected for 3 seconds, beyond the 2 seconds allowed below, so the refusal
  // cannot come from a hang-up.
  server.Send("+OK\0\0 hi\r\n"s).Pause(3000);
  zmx::Params().ReplyWait = 60000;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Connect(server), ZMX_E_POP3_ERROR);
  EXPECT_LT(ElapsedMs(start), 2000);
  EXPECT_EQ(ErrorText(ZMX_E_POP3_ERROR), "POP3 returned error. +OK");
  zmxAbort(0);
}

// A status line longer than the reply room is a malformed reply; the session
// ends there, so its rest is never read as the next command's answer.
TEST_F(Pop3SessionTest, AStatusLineBeyondTheReplyRoomEndsTheSession) {
  ScriptServer server;
  const std::string answer = "+OK " + std::string(5000, '7') + " 1\r\n";
  Greet(server).Reply(answer).Reply("+OK 3 900\r\n");
  ASSERT_EQ(Connect(server), 0);
  zmx::Params().ReplyWait = 60000;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(zmxGetEmailCount(0), ZMX_E_RESPONSE_OVERFLOW);
  EXPECT_LT(ElapsedMs(start), 2000);
  EXPECT_EQ(ErrorText(ZMX_E_RESPONSE_OVERFLOW), "Response buffer has overflowed.");
  // Unlike after a malformed number, the channel is no longer connected, and the scripted second
  // answer is never asked for.
  EXPECT_EQ(zmxGetEmailCount(0), ZMX_E_NOT_CONNECTED);
  EXPECT_EQ(AfterLogin(server.Finish()), "STAT\r\n");
}

// A reply trickled a byte at a time must be whole within one reply wait:
// each byte does not start the wait again. A status line or a line of a
// multi-line answer left unfinished ends the session.
TEST_F(Pop3SessionTest, ATrickledReplyGetsOneReplyWait) {
  // Splits a text into strings of one character, so that SendPieces makes a separate write of
  // each.
  const auto bytes = [](const std::string& text) {
    std::vector<std::string> pieces;
    for (char c : text) pieces.emplace_back(1, c);
    return pieces;
  };
  struct Case {
    const char* name;
    int (*call)();
    std::string whole;    // sent at once
    // The STAT line has 11 bytes and needs about two seconds. A wait of 700 ms renewed by each
    // byte would never expire at gaps of 200 ms, and the call would succeed.
    std::string trickled; // a byte every 200 ms
  } cases[] = {
      {"STAT", [] { return zmxGetEmailCount(0); }, "", "+OK 2 320\r\n"},
      {"TOP", [] {
         // Static because a lambda without captures cannot reach a buffer of the test.
         static char buf[256];
         return zmxGetEmailLines(0, 1, 0, buf, sizeof buf);
       }, "+OK\r\nSubject: a\r\n", "From: somebody@example.com\r\n.\r\n"},
  };
  for (const Case& c : cases) {
    ScriptServer server;
    Greet(server).Expect();
    if (!c.whole.empty()) server.Send(c.whole);
    server.SendPieces(bytes(c.trickled), 200);
    ASSERT_EQ(Connect(server), 0) << c.name;
    zmx::Params().ReplyWait = 700;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.call(), ZMX_E_TIMED_OUT) << c.name;
    const long elapsed = ElapsedMs(start);
    // The lower bound leaves 100 ms of tolerance under the 700 ms wait; the upper one lies below
    // the time the whole STAT line takes.
    EXPECT_GE(elapsed, 600) << c.name;
    EXPECT_LT(elapsed, 1500) << c.name;
    zmxAbort(0);
  }
}

TEST_F(Pop3SessionTest, TopFillsTheBufferWithTheAnswerDotUnstuffed) {
  ScriptServer server;
  // One cut splits a word and the last one parts the closing dot from its CRLF, so a dot at the
  // end of a read must not yet be taken for the end or for text.
  Greet(server).Expect().SendPieces(
      {"+OK top of message follows\r\nSubject: re", "port\r\n\r\n..and one line\r\n", "...\r\n.", "\r\n"}, 30);
  ASSERT_EQ(Connect(server), 0);
  char buf[256];
  // The filler makes a stray terminator visible: the byte after the 66 expected ones must still be
  // x.
  std::fill(std::begin(buf), std::end(buf), 'x');
  std::string expected = "+OK top of message follows\r\nSubject: report\r\n\r\n.and one line\r\n..\r\n";
  EXPECT_EQ(zmxGetEmailLines(0, 1, 3, buf, sizeof buf), int(expected.size()));
  EXPECT_EQ(std::string(buf, expected.size() + 1), expected + "x");  // no NUL after the lines
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_BUFFER_BYTES), int(expected.size()));
  EXPECT_EQ(AfterLogin(server.Received()), "TOP 1 3\r\n");
}

TEST_F(Pop3SessionTest, TopIntoASmallBufferKeepsItsFirstBytes) {
  ScriptServer server;
  std::string line(60, 'a');
  // The text has 5 + 3 * 62 = 191 bytes. The first 128 end with the CR of the second long line, so
  // the buffer is filled without regard to line ends.
  std::string answer = "+OK\r\n" + line + "\r\n" + line + "\r\n" + line + "\r\n";
  Greet(server).Reply(answer + ".\r\n");
  ASSERT_EQ(Connect(server), 0);
  char buf[129] = {};
  // A negative line count is sent as 0. An answer that does not fit is no error; the result is the
  // number of bytes kept.
  EXPECT_EQ(zmxGetEmailLines(0, 4, -2, buf, 128), 128);
  EXPECT_EQ(std::string(buf, 128), answer.substr(0, 128));
  EXPECT_EQ(AfterLogin(server.Received()), "TOP 4 0\r\n");
}

TEST_F(Pop3SessionTest, TopOfAMessageThatIsNotThereEndsAtOnce) {
  ScriptServer server;
  Greet(server).Reply("-ERR no such message\r\n").Reply("+OK 1 100\r\n");
  ASSERT_EQ(Connect(server), 0);
  // Zeroed because no NUL is written after the lines; the string comparison below relies on it.
  char buf[200] = {};
  EXPECT_EQ(zmxGetEmailLines(0, 7, 5, buf, sizeof buf), ZMX_E_POP3_ERROR);
  EXPECT_STREQ(buf, "-ERR no such message\r\n");
  EXPECT_EQ(ErrorText(ZMX_E_POP3_ERROR), "POP3 returned error. -ERR no such message\r\n");
  EXPECT_EQ(zmxGetEmailCount(0), 1);  // the channel goes on
}

TEST_F(Pop3SessionTest, UniqueIds) {
  ScriptServer server;
  Greet(server)
      .Reply("+OK 3 QhdPYR:00WBw1Ph7x7\r\n")
      .Expect()
      .SendPieces({"+OK\r\n1 whqtswO00WBw418f9t5JxYwZ\r\n2 QhdPY", "R:00WBw1Ph7x7\r\n.\r\n"}, 30)
      .Reply("+OK\r\n1 a\r\n.\r\n")
      .Reply("-ERR no such message\r\n");
  ASSERT_EQ(Connect(server), 0);
  // Left uninitialized on purpose of the checks below: the unique id call, unlike the one for top
  // lines, must end its text with a NUL.
  char buf[200];
  std::string one = "+OK 3 QhdPYR:00WBw1Ph7x7\r\n";
  // With a message number the answer is a single line, so the call must return without waiting for
  // a closing dot line.
  EXPECT_EQ(zmxGetEmailUID(0, 3, buf, sizeof buf), int(one.size()));
  EXPECT_EQ(std::string(buf), one);
  std::string list = "+OK\r\n1 whqtswO00WBw418f9t5JxYwZ\r\n2 QhdPYR:00WBw1Ph7x7\r\n";
  EXPECT_EQ(zmxGetEmailUID(0, -1, buf, sizeof buf), int(list.size()));
  EXPECT_EQ(std::string(buf), list);
  EXPECT_EQ(zmxGetEmailUID(0, 0, buf, sizeof buf), 10);  // 0 names no message: the whole list
  EXPECT_STREQ(buf, "+OK\r\n1 a\r\n");
  EXPECT_EQ(zmxGetEmailUID(0, 5, buf, sizeof buf), ZMX_E_POP3_ERROR);
  EXPECT_STREQ(buf, "-ERR no such message\r\n");
  EXPECT_EQ(AfterLogin(server.Received()), "UIDL 3\r\nUIDL\r\nUIDL\r\nUIDL 5\r\n");
}

TEST_F(Pop3SessionTest, UniqueIdsCutShortByTheServer) {
  ScriptServer server;
  Greet(server).Reply("+OK\r\n1 a\r\n").Close();
  ASSERT_EQ(Connect(server), 0);
  char buf[200];
  // The whole lines that arrived stay in the buffer, but the result is the error and not their 10
  // bytes.
  EXPECT_EQ(zmxGetEmailUID(0, -1, buf, sizeof buf), ZMX_E_CLOSED);
  EXPECT_STREQ(buf, "+OK\r\n1 a\r\n");
}

TEST_F(Pop3SessionTest, RawCommandsAndQuit) {
  ScriptServer server;
  Greet(server).Reply("+OK\r\n").Reply("-ERR unknown command\r\n").Reply("+OK bye\r\n");
  ASSERT_EQ(Connect(server), 0);
  EXPECT_EQ(zmxCommand(0, "NOOP"), 0);
  // The command is cut to its first 32 characters, as the received lines below show.
  EXPECT_EQ(zmxCommand(0, "XTND XLIST Message-ID 1 and a long tail"), ZMX_E_POP3_ERROR);
  EXPECT_EQ(ErrorText(ZMX_E_POP3_ERROR), "POP3 returned error. -ERR unknown command\r\n");
  zmxClose(0);
  EXPECT_EQ(AfterLogin(server.Finish()), "NOOP\r\nXTND XLIST Message-ID 1 and a lo\r\nQUIT\r\n");
  EXPECT_EQ(zmxGetEmailCount(0), ZMX_E_POP3_ONLY);  // closed: the channel has no mode
}

TEST_F(Pop3SessionTest, OperationsDrivenByTheCaller) {
  ScriptServer server;
  Greet(server).Reply("+OK 5 900\r\n");
  ASSERT_EQ(Connect(server), 0);
  // Switched off only after the login, which still runs to its end by itself. From here a call
  // merely starts the operation, so its 0 means started and is not the count.
  zmxIntegerParam(0, ZMX_IP_AUTO_DRIVE, 0);
  EXPECT_EQ(zmxGetEmailCount(0), 0);
  int r = 1;
  // zmxDriver is called while it returns a positive value. The step limit turns an operation that
  // never ends into a failed test instead of a hang.
  for (int steps = 0; r > 0 && steps < 100000; ++steps) r = zmxDriver(0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_MESSAGE_COUNT), 5);
}

}  // namespace
