/*
 * Checks the login part of opening an SMTP session: which mechanism the client picks from the EHLO
 * reply, and the exact lines it then sends. A test scripts the server, starts it, sets credentials
 * and mask through UseAuth, and calls ConnectTo, which runs the whole exchange; parameters set
 * later would miss the login. Expected lines are built with a separate Base64 function or written
 * out, so an error in the library's encoder cannot hide itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "MailTestSupport.h"
#include "ScriptServer.h"

using namespace mailtest;

namespace {

// Base64 written out here, independently of the library's encoder.
std::string Base64(const std::string& in) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    // Three bytes are packed into 24 bits and read back as four groups of six. The casts keep
    // bytes from 0x80 up from being sign-extended over their neighbours.
    unsigned v = (unsigned char)in[i] << 16;
    if (i + 1 < in.size()) v |= (unsigned char)in[i + 1] << 8;
    if (i + 2 < in.size()) v |= (unsigned char)in[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    // Missing input bytes become '=': "tim" gives "dGlt", while "t" alone gives "dA==".
    out += i + 1 < in.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

const char kGreeting[] = "220 test ESMTP\r\n";
const char kEhlo[] = "EHLO plant.example\r\n";

class SmtpSessionTest : public MailChannelTest {
 protected:
  void UseAuth(const std::string& user, const std::string& password, int mask = 255) {
    zmxIntegerParam(0, ZMX_IP_USE_AUTH, 1);
    zmxIntegerParam(0, ZMX_IP_AUTH_MASK, mask);
    ASSERT_GE(zmxStringParam(0, ZMX_SP_AUTH_USER, user.c_str()), 0);
    ASSERT_GE(zmxStringParam(0, ZMX_SP_AUTH_PASSWORD, password.c_str()), 0);
  }
};

const std::string kLongUser = "quality.alarms.station-07@plant-north.example.com";  // 49
const std::string kLongPassword = "correct horse battery staple";

TEST_F(SmtpSessionTest, AuthPlainSendsOneUnbrokenLine) {
  ScriptServer server;
  server.Send(kGreeting).Reply("250-test\r\n250 AUTH PLAIN\r\n").Reply("235 2.7.0 ok\r\n");
  server.Start();
  UseAuth(kLongUser, kLongPassword);
  EXPECT_EQ(ConnectTo(server.Port()), 0);
  // The user name goes in twice, as authorization and as authentication identity, with zero bytes
  // between the fields. '\0' must be a char here, since the string literal "\0" would append
  // nothing.
  std::string credentials = kLongUser + '\0' + kLongUser + '\0' + kLongPassword;
  // 57 bytes fill one 76-character base64 line. These are 49 + 1 + 49 + 1 + 28 = 128 bytes, or 172
  // characters, so an encoder that wraps lines would split the command and fail the comparison.
  ASSERT_GT(credentials.size(), 57u);
  EXPECT_TRUE(server.WaitFor("AUTH PLAIN"));
  server.WaitFor("\r\n", 100);
  EXPECT_EQ(server.Received(), std::string(kEhlo) + "AUTH PLAIN " + Base64(credentials) + "\r\n");
}

TEST_F(SmtpSessionTest, AuthLoginSendsUserAndPasswordEachOnOneLine) {
  ScriptServer server;
  server.Send(kGreeting)
      .Reply("250-test\r\n250 AUTH=LOGIN\r\n")
      .Reply("334 VXNlcm5hbWU6\r\n")
      .Reply("334 UGFzc3dvcmQ6\r\n")
      .Reply("235 ok\r\n");
  server.Start();
  std::string user = kLongUser + kLongUser;  // 98 characters, base64 far beyond 76
  // Only 64 characters are used as the user name. They encode to 88, still more than a
  // 76-character line.
  UseAuth(user.substr(0, 64), kLongPassword);
  EXPECT_EQ(ConnectTo(server.Port()), 0);
  EXPECT_EQ(server.Received(), std::string(kEhlo) + "AUTH LOGIN\r\n" + Base64(user.substr(0, 64)) +
                                   "\r\n" + Base64(kLongPassword) + "\r\n");
}

// The server waits for a line after its second 334, so an empty password must still be sent as a
// bare line end. That is the second "\r\n" after "dGlt".
TEST_F(SmtpSessionTest, AuthLoginWithAnEmptyPasswordSendsAnEmptyLine) {
  ScriptServer server;
  server.Send(kGreeting)
      .Reply("250 AUTH LOGIN\r\n")
      .Reply("334 VXNlcm5hbWU6\r\n")
      .Reply("334 UGFzc3dvcmQ6\r\n")
      .Reply("535 no\r\n");
  server.Start();
  UseAuth("tim", "");
  EXPECT_EQ(ConnectTo(server.Port()), ZMX_E_SMTP_ERROR);
  EXPECT_EQ(server.Received(), std::string(kEhlo) + "AUTH LOGIN\r\ndGlt\r\n\r\n");
}

TEST_F(SmtpSessionTest, CramMd5AnswersTheChallengeOfRfc2195) {
  ScriptServer server;
  std::string challenge = "<1896.697170952@postoffice.reston.mci.net>";
  server.Send(kGreeting)
      .Reply("250-test\r\n250 AUTH CRAM-MD5 LOGIN\r\n")
      .Reply("334 " + Base64(challenge) + "\r\n")
      .Reply("235 ok\r\n");
  server.Start();
  UseAuth("tim", "tanstaaftanstaaf");
  // The log is started before connecting so that it records the exchange, including the challenge
  // in decoded form.
  StartLog("smtp_cram_log.txt");
  EXPECT_EQ(ConnectTo(server.Port()), 0);
  // The answer is the base64 of the user name, a space and the hex HMAC-MD5 of the challenge,
  // keyed with the password. The password itself is not sent.
  EXPECT_EQ(server.Received(), std::string(kEhlo) + "AUTH CRAM-MD5\r\n" +
                                   "dGltIGI5MTNhNjAyYzdlZGE3YTQ5NWI0ZTZlNzMzNGQzODkw\r\n");
  std::string log = ReadFile(log_);
  EXPECT_NE(log.find("Challenge '" + challenge + "'\r\n"), std::string::npos);
  EXPECT_NE(log.find("AUTH CRAM-MD5 ok\r\n"), std::string::npos);
}

TEST_F(SmtpSessionTest, CramMd5WithALongUserAndALongChallengeStaysOnOneLine) {
  ScriptServer server;
  // The challenge has 219 characters, 292 in base64. The answer holds 49 + 1 + 32 = 82 bytes,
  // which makes 112 characters and again exceeds a 76-character line.
  std::string challenge = "<" + std::string(180, '7') + ".1234567890@postoffice.reston.mci.net>";
  ASSERT_GT(challenge.size(), 200u);
  server.Send(kGreeting)
      .Reply("250 AUTH CRAM-MD5\r\n")
      .Reply("334 " + Base64(challenge) + "\r\n")
      .Reply("235 ok\r\n");
  server.Start();
  UseAuth(kLongUser, "tanstaaftanstaaf");
  EXPECT_EQ(ConnectTo(server.Port()), 0);
  // The answer as Python's hmac module computes it for this user and challenge.
  EXPECT_EQ(server.Received(),
            std::string(kEhlo) + "AUTH CRAM-MD5\r\n" +
                "cXVhbGl0eS5hbGFybXMuc3RhdGlvbi0wN0BwbGFudC1ub3J0aC5leGFtcGxlLmNvbSBmNDk2OGVhNjE5ZD"
                "hjM2Y5NTMzN2ZhOThkMGExMzhlYw==\r\n");
}

// The client takes the strongest mechanism that is both offered and allowed by the mask: CRAM-MD5,
// then LOGIN, then PLAIN. Mask 6 rules out CRAM-MD5 and leaves LOGIN, and mask 4 leaves PLAIN.
// Lower case and the "AUTH=" form are recognised too. If nothing matches, the connect succeeds
// without a login.
TEST_F(SmtpSessionTest, TheMechanismChoiceMatrix) {
  struct Case {
    const char* offered;
    int mask;
    const char* chosen;  // NULL: none, the connect succeeds without AUTH
  } cases[] = {
      {"250-test\r\n250 AUTH PLAIN\r\n", 255, "AUTH PLAIN "},
      {"250-test\r\n250 AUTH PLAIN\r\n", 3, nullptr},
      {"250-test\r\n250 AUTH=LOGIN\r\n", 2, "AUTH LOGIN\r\n"},
      {"250-test\r\n250 AUTH LOGIN PLAIN CRAM-MD5\r\n", 255, "AUTH CRAM-MD5\r\n"},
      {"250-test\r\n250 AUTH LOGIN PLAIN CRAM-MD5\r\n", 6, "AUTH LOGIN\r\n"},
      {"250-test\r\n250 AUTH LOGIN PLAIN CRAM-MD5\r\n", 4, "AUTH PLAIN "},
      {"250-test\r\n250-auth login\r\n250 SIZE 1000\r\n", 255, "AUTH LOGIN\r\n"},
      {"250-test\r\n250 SIZE 1000\r\n", 255, nullptr},
  };
  for (const auto& c : cases) {
    ScriptServer server;
    // Refusing the AUTH command itself lets one script serve all mechanisms, as no challenge has
    // to be played. Where no mechanism is chosen, the 535 stays unused.
    server.Send(kGreeting).Reply(c.offered).Reply("535 5.7.8 refused\r\n");
    server.Start();
    UseAuth("tim", "secret", c.mask);
    int r = ConnectTo(server.Port());
    if (c.chosen) {
      EXPECT_EQ(r, ZMX_E_SMTP_ERROR) << c.offered << c.mask;
      EXPECT_TRUE(server.WaitFor(std::string(kEhlo) + c.chosen)) << c.offered << c.mask;
    } else {
      EXPECT_EQ(r, 0) << c.offered << c.mask;
      EXPECT_EQ(server.Received(), kEhlo) << c.offered << c.mask;
    }
    // The channel is still connected here, after a refused login as well as after a connect
    // without one, so it is dropped before the next case.
    zmxAbort(0);
  }
}

TEST_F(SmtpSessionTest, ARefusedAuthGivesMinus49AndStaysConnected) {
  ScriptServer server;
  server.Send(kGreeting).Reply("250 AUTH PLAIN\r\n").Reply("535 5.7.8 Authentication failed\r\n");
  server.Start();
  UseAuth("tim", "wrong");
  StartLog("smtp_refused_log.txt");
  EXPECT_EQ(ConnectTo(server.Port()), ZMX_E_SMTP_ERROR);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_CONNECTED), 1);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_REPLY_CODE), 535);
  char text[80];
  // The error text is a fixed phrase followed by the server's last reply, line end included. The
  // log repeats it below the line with the codes.
  zmxErrorText(0, ZMX_E_SMTP_ERROR, text, sizeof text);
  EXPECT_STREQ(text, "SMTP returned error. 535 5.7.8 Authentication failed\r\n");
  EXPECT_NE(NormalizedLog(ReadFile(log_)).find(
                "ERROR(T): SockCode=0 ZmxCode=-49 PrevState=170 ThisState=171 NextState=171\r\n"
                "SMTP returned error. 535 5.7.8 Authentication failed\r\n"),
            std::string::npos);
}

TEST_F(SmtpSessionTest, CredentialsWithLineBreaksAreRefused) {
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_AUTH_USER, "tim\r\nRSET"), ZMX_E_BAD_ADDRESS_CHAR);
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_AUTH_PASSWORD, "pw\n"), ZMX_E_BAD_ADDRESS_CHAR);
  EXPECT_EQ(zmxStringParam(0, ZMX_SP_FROM, "<a@b.c>\r\n"), ZMX_E_BAD_ADDRESS_CHAR);
  // A refused value is not stored: the user name is still empty. The check happens when the
  // parameter is set, so no connection is needed.
  EXPECT_STREQ(ch_->User, "");
}

}  // namespace
