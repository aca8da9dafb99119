/*
 * Runs LOGIN, PLAIN and CRAM-MD5 logins against a live aiosmtpd server, once with the right
 * password and once with a wrong one. Login sets the mask and the credentials on channel 0 before
 * it connects, because the login takes place inside the connect call.
 */
#include <gtest/gtest.h>

#include "MailTestSupport.h"
#include "SmtpPeer.h"

using namespace mailtest;

namespace {

class AiosmtpdLoginTest : public MailChannelTest {
 protected:
  int Login(int port, int mask, const char* password) {
    zmxIntegerParam(0, ZMX_IP_USE_AUTH, 1);
    zmxIntegerParam(0, ZMX_IP_AUTH_MASK, mask);
    zmxStringParam(0, ZMX_SP_AUTH_USER, "alarm@plant.example");
    zmxStringParam(0, ZMX_SP_AUTH_PASSWORD, password);
    return ConnectTo(port);
  }
};

TEST_F(AiosmtpdLoginTest, LoginPlainAndCramMd5AgainstARealServer) {
  SmtpPeer peer("alarm@plant.example", "Sup3r secret password for the plant");
  ASSERT_GT(peer.Port(), 0) << "aiosmtpd did not start";
  struct Case {
    int mask;
    const char* password;
    int result;
  } cases[] = {
      {ZMX_AUTH_LOGIN, "Sup3r secret password for the plant", 0},
      {ZMX_AUTH_PLAIN, "Sup3r secret password for the plant", 0},
      {ZMX_AUTH_CRAM_MD5, "Sup3r secret password for the plant", 0},
      {ZMX_AUTH_LOGIN, "wrong", ZMX_E_SMTP_ERROR},
      {ZMX_AUTH_PLAIN, "wrong", ZMX_E_SMTP_ERROR},
      {ZMX_AUTH_CRAM_MD5, "wrong", ZMX_E_SMTP_ERROR},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Login(peer.Port(), c.mask, c.password), c.result) << c.mask << c.password;
    if (c.result < 0) {
      EXPECT_EQ(zmxStatistics(0, ZMX_ST_REPLY_CODE), 535) << c.mask;
    }
    zmxIntegerParam(0, ZMX_IP_PACING_WAIT, 1);
    // A refused login leaves the channel connected, so it is closed here before the next case
    // connects on channel 0 again.
    zmxClose(0);
  }
}

}  // namespace
