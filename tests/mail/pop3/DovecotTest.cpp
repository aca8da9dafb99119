#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "DovecotPeer.h"
#include "MailTestSupport.h"

using namespace mailtest;

namespace {

const char kUser[] = "alarm";
const char kPassword[] = "s3cret pass";
const std::string kFirst =
    "From: Line 7 <line7@plant.example>\nSubject: Out of control\n\nSample 12 is above the upper limit.\n";
const std::string kSecond =
    "From: Line 9 <line9@plant.example>\nSubject: Shift report\n\n.starts with a dot\n..and two\nend\n";

std::string Crlf(const std::string& text) { return std::regex_replace(text, std::regex("\n"), "\r\n"); }

class DovecotTest : public MailChannelTest {
 protected:
  int Connect(int port, bool apop, const char* password = kPassword) {
    zmxIntegerParam(0, ZMX_IP_USE_APOP, apop ? 1 : 0);
    zmxIntegerParam(0, ZMX_IP_PORT_POP3, port);
    return zmxPop3Connect(0, "127.0.0.1", kUser, password);
  }
  // QUIT with its reply, so that the server has removed what was deleted.
  void Quit() {
    EXPECT_EQ(zmxCommand(0, "QUIT"), 0);
    zmxClose(0);
  }
};

TEST_F(DovecotTest, ReadsAndDeletesMailOfARealServer) {
  if (!DovecotPeer::Installed()) GTEST_SKIP() << "dovecot is not installed";
  DovecotPeer peer(kUser, kPassword, {kFirst, kSecond});
  ASSERT_GT(peer.Port(), 0) << "dovecot did not start: " << peer.Log();

  ASSERT_EQ(Connect(peer.Port(), true), 0);
  EXPECT_EQ(zmxGetEmailCount(0), 2);
  EXPECT_EQ(zmxGetEmailSize(0, 2), int(Crlf(kSecond).size()));

  char uids[400];
  EXPECT_GT(zmxGetEmailUID(0, -1, uids, sizeof uids), 0);
  EXPECT_TRUE(std::regex_match(uids, std::regex("\\+OK\r\n1 \\S+\r\n2 \\S+\r\n"))) << uids;

  char top[400] = {};
  std::string head = "+OK\r\n" + Crlf(kFirst.substr(0, kFirst.find("\n\n") + 2));
  EXPECT_EQ(zmxGetEmailLines(0, 1, 0, top, sizeof top - 1), int(head.size()));
  EXPECT_EQ(std::string(top), head);

  std::string folder = TestFolder() + "dovecot";
  std::filesystem::create_directories(folder);
  zmxIntegerParam(0, ZMX_IP_MIME_STATE, 1);
  EXPECT_EQ(zmxGetEmailFile(0, 2, "second.eml", folder.c_str(), folder.c_str()), 0);
  std::string stuffed = std::regex_replace(Crlf(kSecond), std::regex("(^|\n)\\."), "$1..");
  EXPECT_EQ(ReadFile(folder + "/second.eml"),
            "+OK " + std::to_string(Crlf(kSecond).size()) + " octets\r\n" + stuffed + ".\r\n");
  std::filesystem::remove_all(folder);

  EXPECT_EQ(zmxDeleteEmail(0, 1), 0);
  Quit();

  ASSERT_EQ(Connect(peer.Port(), false), 0);
  EXPECT_EQ(zmxGetEmailCount(0), 1);
  Quit();
  EXPECT_EQ(Connect(peer.Port(), false, "wrong"), ZMX_E_POP3_ERROR);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_REPLY_CODE), 500);
}

TEST_F(DovecotTest, SavesAMessageDecodedWithItsAttachment) {
  if (!DovecotPeer::Installed()) GTEST_SKIP() << "dovecot is not installed";
  const std::string message =
      "From: Line 7 <line7@plant.example>\nSubject: Limits\nMIME-Version: 1.0\n"
      "Content-Type: multipart/mixed; boundary=\"zz\"\n\n--zz\nContent-Type: text/plain\n\nSee the file.\n"
      "--zz\nContent-Type: text/csv; name=\"limits.csv\"\nContent-Transfer-Encoding: base64\n\nVUNMLDEyLjUK\n"
      "--zz--\n";
  DovecotPeer peer(kUser, kPassword, {message});
  ASSERT_GT(peer.Port(), 0) << "dovecot did not start: " << peer.Log();
  ASSERT_EQ(Connect(peer.Port(), false), 0);
  std::string folder = TestFolder() + "dovecot-decoded";
  std::filesystem::create_directories(folder);
  EXPECT_EQ(zmxGetEmailFile(0, 1, "limits.txt", folder.c_str(), folder.c_str()), 0);
  EXPECT_EQ(ReadFile(folder + "/limits.txt"), "From: Line 7 <line7@plant.example>\r\nSubject: Limits\r\n\r\n"
                                              "See the file.\r\n[Attachment saved to \"" + folder + "/limits.csv\"]\r\n");
  EXPECT_EQ(ReadFile(folder + "/limits.csv"), "UCL,12.5\n");
  std::filesystem::remove_all(folder);
  Quit();
}

}  // namespace
