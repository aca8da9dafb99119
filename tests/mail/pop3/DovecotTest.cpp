/*
 * Reads mail from a real Dovecot through the library's POP3 calls and compares the saved files
 * byte for byte; the last test also sends the message first, through an SMTP server. Each test
 * starts its own server with just the messages it needs and is skipped where Dovecot is not
 * installed. Messages go in with LF line ends and come back with CRLF, so expected texts are
 * converted or spelled out that way. The tests that log in successfully end the session with Quit,
 * which matters where a later session must see a deletion.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "DovecotPeer.h"
#include "MailSamples.h"
#include "MailTestSupport.h"
#include "SmtpPeer.h"

using namespace mailtest;

namespace {

const char kUser[] = "alarm";
const char kPassword[] = "s3cret pass";
const std::string kFirst =
    "From: Line 7 <line7@plant.example>\nSubject: Out of control\n\nSample 12 is above the upper limit.\n";
// The lines that begin with dots make the server's dot doubling visible in the saved file.
const std::string kSecond =
    "From: Line 9 <line9@plant.example>\nSubject: Shift report\n\n.starts with a dot\n..and two\nend\n";

// Expects bare LF; text that already has CRLF would get a second CR.
std::string Crlf(const std::string& text) { return std::regex_replace(text, std::regex("\n"), "\r\n"); }

class DovecotTest : public MailChannelTest {
 protected:
  // The port and the APOP choice are channel settings, not arguments of the connect call, so they
  // must be set before it.
  int Connect(int port, bool apop, const char* password = kPassword) {
    zmxIntegerParam(0, ZMX_IP_USE_APOP, apop ? 1 : 0);
    zmxIntegerParam(0, ZMX_IP_PORT_POP3, port);
    return zmxPop3Connect(0, "127.0.0.1", kUser, password);
  }
  // A fresh folder for one retrieval's files.
  static std::string Folder(const std::string& name) {
    // Emptied first, so that files left by an earlier retrieval cannot make a comparison succeed.
    std::string folder = TestFolder() + name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
  }
  // Comparing the whole map also catches missing, additional or renamed files, not just wrong
  // contents.
  static std::map<std::string, std::string> FilesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      files[entry.path().filename().string()] = ReadFile(entry.path().string());
    return files;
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
  // The size counts CRLF line ends, so it is larger than that of the LF text handed to the peer.
  EXPECT_EQ(zmxGetEmailSize(0, 2), int(Crlf(kSecond).size()));

  char uids[400];
  // Number -1 asks for the whole list, which comes back with the status line in front.
  EXPECT_GT(zmxGetEmailUID(0, -1, uids, sizeof uids), 0);
  EXPECT_TRUE(std::regex_match(uids, std::regex("\\+OK\r\n1 \\S+\r\n2 \\S+\r\n"))) << uids;

  char top[400] = {};
  // Zero body lines leave the headers and the blank line after them; the + 2 keeps that blank line
  // in the expected text.
  std::string head = "+OK\r\n" + Crlf(kFirst.substr(0, kFirst.find("\n\n") + 2));
  EXPECT_EQ(zmxGetEmailLines(0, 1, 0, top, sizeof top - 1), int(head.size()));
  EXPECT_EQ(std::string(top), head);

  std::string folder = TestFolder() + "dovecot";
  std::filesystem::create_directories(folder);
  // With this state at 1 the file holds the reply as it came over the wire: status line, doubled
  // dots and the closing dot line.
  zmxIntegerParam(0, ZMX_IP_MIME_STATE, 1);
  EXPECT_EQ(zmxGetEmailFile(0, 2, "second.eml", folder.c_str(), folder.c_str()), 0);
  // Each dot at the start of a line gets another in front: ".starts" becomes "..starts" and "..and
  // two" becomes "...and two".
  std::string stuffed = std::regex_replace(Crlf(kSecond), std::regex("(^|\n)\\."), "$1..");
  EXPECT_EQ(ReadFile(folder + "/second.eml"),
            "+OK " + std::to_string(Crlf(kSecond).size()) + " octets\r\n" + stuffed + ".\r\n");
  std::filesystem::remove_all(folder);

  EXPECT_EQ(zmxDeleteEmail(0, 1), 0);
  Quit();

  // The second session logs in without APOP, so both ways are covered, and it finds one message
  // left of two.
  ASSERT_EQ(Connect(peer.Port(), false), 0);
  EXPECT_EQ(zmxGetEmailCount(0), 1);
  Quit();
  EXPECT_EQ(Connect(peer.Port(), false, "wrong"), ZMX_E_POP3_ERROR);
  // A POP3 refusal carries no number; the statistic reports 500 for it.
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
  // Here the MIME state is not set to 1, so the text is decoded: the MIME headers are gone, and a
  // note with the full path stands where the attachment was.
  EXPECT_EQ(ReadFile(folder + "/limits.txt"), "From: Line 7 <line7@plant.example>\r\nSubject: Limits\r\n\r\n"
                                              "See the file.\r\n[Attachment saved to \"" + folder + "/limits.csv\"]\r\n");
  EXPECT_EQ(ReadFile(folder + "/limits.csv"), "UCL,12.5\n");
  std::filesystem::remove_all(folder);
  Quit();
}

TEST_F(DovecotTest, MailboxMessagesAreSavedWholeAndTheirWordsDecoded) {
  if (!DovecotPeer::Installed()) GTEST_SKIP() << "dovecot is not installed";
  const std::vector<SampleFile> files = {{"cpk.pdf", "application/pdf", SamplePdf()},
                                         {"samples.bin", "application/octet-stream", SampleBinary()}};
  // Encoded words mixed with look-alikes: "=3D" and "x=1b" stand outside any encoded word and must
  // stay as they are. The decoded bytes are kept in their own charset without conversion, and the
  // blank between two neighbouring encoded words disappears, so the big5 bytes are followed
  // directly by those of the next word.
  const std::string words =
      "From: =?iso-8859-1?B?SvZyZw==?= <j@plant.example>\n"
      "Subject: =?iso-8859-1?q?caf=E9?= =3D =?windows-1252?B?Y3LobWU=?= x=1b =?big5?Q?=A4=A4?= "
      "=?ISO-8859-1?b?w6k=?= / =?windows-1252?q?na=EFve?=\n\nbody\n";
  DovecotPeer peer(kUser, kPassword,
                   {MessageWithFiles("w76", files, 76, false, "\n"), MessageWithFiles("w72", files, 72, false, "\n"),
                    MessageWithFiles("w70", files, 70, false, "\n"), MessageWithFiles("blank", files, 72, true, "\n"),
                    words});
  ASSERT_GT(peer.Port(), 0) << "dovecot did not start: " << peer.Log();
  ASSERT_EQ(Connect(peer.Port(), false), 0);
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("message " + std::to_string(n));
    // Both folders are emptied in every round; otherwise the files of message 1 would satisfy the
    // check for message 2.
    std::string mail = Folder("dovecot-mail"), attach = Folder("dovecot-attach");
    ASSERT_EQ(zmxGetEmailFile(0, n, "m.txt", mail.c_str(), attach.c_str()), 0);
    EXPECT_EQ(FilesIn(attach), (std::map<std::string, std::string>{{"cpk.pdf", files[0].bytes},
                                                                    {"samples.bin", files[1].bytes}}));
  }
  std::string mail = Folder("dovecot-mail");
  ASSERT_EQ(zmxGetEmailFile(0, 5, "m.txt", mail.c_str(), mail.c_str()), 0);
  EXPECT_EQ(ReadFile(mail + "/m.txt"), "From: J\xF6rg <j@plant.example>\r\n"
                                       "Subject: caf\xE9 =3D cr\xE8me x=1b \xA4\xA4\xC3\xA9 / na\xEFve\r\n"
                                       "\r\nbody\r\n");
  Quit();
}

TEST_F(DovecotTest, HeadersJoinOnlyTheirContinuationsAndLastGroupsAreKept) {
  if (!DovecotPeer::Installed()) GTEST_SKIP() << "dovecot is not installed";
  std::string attach = TestFolder() + "dovecot-joins";
  std::vector<std::string> messages;
  for (const ReceivedSample& sample : JoinAndTailSamples(attach, "\n")) messages.push_back(sample.message);
  // The encoded word is decoded, while the folded second line keeps its own line and leading blank
  // in the saved text.
  messages.push_back("Subject: =?iso-8859-1?q?Temp=E9rature?= high\n on line 7\nFrom: Line 7 <line7@plant.example>\n\n"
                     "body\n");
  DovecotPeer peer(kUser, kPassword, messages);
  ASSERT_GT(peer.Port(), 0) << "dovecot did not start: " << peer.Log();
  ASSERT_EQ(Connect(peer.Port(), false), 0);
  int n = 0;
  // The samples are built again with the same arguments, so that sample n belongs to message n on
  // the server.
  for (const ReceivedSample& sample : JoinAndTailSamples(attach, "\n")) {
    SCOPED_TRACE(sample.name);
    std::string mail = Folder("dovecot-joins-mail");
    // Called for its emptying alone; this is the folder that attach names.
    Folder("dovecot-joins");
    ASSERT_EQ(zmxGetEmailFile(0, ++n, "m.txt", mail.c_str(), attach.c_str()), 0);
    EXPECT_EQ(ReadFile(mail + "/m.txt"), sample.saved);
    EXPECT_EQ(FilesIn(attach), sample.files);
  }
  std::string mail = Folder("dovecot-joins-mail");
  ASSERT_EQ(zmxGetEmailFile(0, ++n, "m.txt", mail.c_str(), mail.c_str()), 0);
  EXPECT_EQ(ReadFile(mail + "/m.txt"),
            "Subject: Temp\xE9rature high\r\n on line 7\r\nFrom: Line 7 <line7@plant.example>\r\n\r\nbody\r\n");
  Quit();
}

TEST_F(DovecotTest, RefusalsAreErrorsAndLinksAreNotFollowed) {
  if (!DovecotPeer::Installed()) GTEST_SKIP() << "dovecot is not installed";
  DovecotPeer peer(kUser, kPassword, {kFirst});
  ASSERT_GT(peer.Port(), 0) << "dovecot did not start: " << peer.Log();
  ASSERT_EQ(Connect(peer.Port(), false), 0);
  char text[200];
  // There is just one message, so number 9 is refused, and the server's own line ends up in the
  // error text with its CRLF.
  EXPECT_EQ(zmxGetEmailSize(0, 9), ZMX_E_POP3_ERROR);
  zmxErrorText(0, ZMX_E_POP3_ERROR, text, sizeof text);
  EXPECT_EQ(std::string(text), "POP3 returned error. -ERR There's no message 9.\r\n");
  EXPECT_EQ(zmxDeleteEmail(0, 9), ZMX_E_POP3_ERROR);

  std::string folder = Folder("dovecot-link");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // link is tried.
  std::ofstream(folder + "/target.txt") << "keep";
  std::filesystem::create_symlink(folder + "/target.txt", folder + "/m.txt");
  // The refusal must leave the session usable, as the deletions below run on the same connection.
  EXPECT_EQ(zmxGetEmailFile(0, 1, "m.txt", folder.c_str(), folder.c_str()), ZMX_E_CANNOT_CREATE_FILE);
  EXPECT_EQ(ReadFile(folder + "/target.txt"), "keep");

  EXPECT_EQ(zmxDeleteEmail(0, 1), 0);
  // The message is already marked as deleted, so the server refuses the second request.
  EXPECT_EQ(zmxDeleteEmail(0, 1), ZMX_E_POP3_ERROR);
  Quit();
}

// The alarm path end to end: sent with an image and two attachments through
// aiosmtpd, delivered to Dovecot's mailbox, retrieved and decoded.
TEST_F(DovecotTest, ARoundTripGivesTheFilesThatWereSent) {
  if (!DovecotPeer::Installed()) GTEST_SKIP() << "dovecot is not installed";
  SmtpPeer smtp("alarm", "secret");
  ASSERT_GT(smtp.Port(), 0) << "aiosmtpd did not start";
  std::string out = Folder("roundtrip-out");
  // The inline image is listed with the attachments, because retrieval is expected to save it
  // under its own name too.
  const std::map<std::string, std::string> sent = {
      {"chart.gif", "GIF89a" + SampleBinary(3000)}, {"cpk.pdf", SamplePdf()}, {"samples.bin", SampleBinary()}};
  for (const auto& [name, bytes] : sent) std::ofstream(out + "/" + name, std::ios::binary) << bytes;
  zmxIntegerParam(0, ZMX_IP_PORT_SMTP, smtp.Port());
  ASSERT_EQ(zmxSmtpConnect(0, "127.0.0.1", "Quality <alarm@plant.example>", ""), 0);
  zmxIntegerParam(0, ZMX_IP_BODY_TYPE, ZMX_BODY_HTML);
  std::string image = out + "/chart.gif";
  std::string attachments = out + "/cpk.pdf;" + out + "/samples.bin";
  ASSERT_EQ(zmxSendHTML(0, "<anna@plant.example>", "", "", "Out of control", "<img src=\"cid:message-root.1\">",
                        image.c_str(), "", attachments.c_str()),
            0);
  zmxClose(0);
  // The peer takes Maildir files with LF line ends, while the message arrived over SMTP with CRLF.
  std::string message = std::regex_replace(smtp.Message(1), std::regex("\r\n"), "\n");
  ASSERT_FALSE(message.empty());

  DovecotPeer peer(kUser, kPassword, {message});
  ASSERT_GT(peer.Port(), 0) << "dovecot did not start: " << peer.Log();
  ASSERT_EQ(Connect(peer.Port(), false), 0);
  std::string mail = Folder("roundtrip-mail"), attach = Folder("roundtrip-attach");
  ASSERT_EQ(zmxGetEmailFile(0, 1, "m.txt", mail.c_str(), attach.c_str()), 0);
  // Nothing may be lost, added or changed on the way: the three names and their bytes must equal
  // what was sent.
  EXPECT_EQ(FilesIn(attach), sent);
  Quit();
}

}  // namespace
