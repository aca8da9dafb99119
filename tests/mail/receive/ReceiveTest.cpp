// Retrieving messages decoded: the saved-message file, the attachment files
// and the decoder's log lines, against the scripted POP3 server.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "MailSamples.h"
#include "Pop3TestSupport.h"

using namespace mailtest;

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// Four lines of 20 bytes, 80 in all. In kMixed their base64 takes a line of 76 characters, which
// holds the first 57 bytes, and one of 32.
const std::string kPdf =
    "%PDF-1.4 cpk report\n%PDF-1.4 cpk report\n%PDF-1.4 cpk report\n%PDF-1.4 cpk report\n";

// A text part and a PDF attachment named with a Windows path.
const std::string kMixed =
    "From: Line 7 <line7@plant.example>\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed;\r\n"
    "\tboundary=\"==outer==\"\r\n"
    "Subject: Cpk report\r\n"
    "X-Mailer: plant mailer\r\n"
    "\r\n"
    "This is a multi-part message in MIME format.\r\n"
    "--==outer==\r\n"
    "Content-Type: text/plain; charset=us-ascii\r\n"
    "Content-Transfer-Encoding: 7bit\r\n"
    "\r\n"
    "The report is attached.\r\n"
    "--==outer==\r\n"
    "Content-Type: application/pdf; name=\"cpk.pdf\"\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "Content-Disposition: attachment; filename=\"C:\\reports\\cpk.pdf\"\r\n"
    "\r\n"
    "JVBERi0xLjQgY3BrIHJlcG9ydAolUERGLTEuNCBjcGsgcmVwb3J0CiVQREYtMS40IGNwayByZXBv\r\n"
    "cnQKJVBERi0xLjQgY3BrIHJlcG9ydAo=\r\n"
    "--==outer==--\r\n";

// Text and HTML alternatives inside a mixed message, then a CSV file.
const std::string kNested =
    "Subject: Alarm\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=outer1\r\n"
    "\r\n"
    "--outer1\r\n"
    "Content-Type: multipart/alternative; boundary=\"inner2\"\r\n"
    "\r\n"
    "--inner2\r\n"
    "Content-Type: text/plain\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "\r\n"
    "Sample 12 =3E UCL\r\n"
    "--inner2\r\n"
    "Content-Type: text/html\r\n"
    "\r\n"
    "<p>Sample 12 &gt; UCL</p>\r\n"
    "--inner2--\r\n"
    "\r\n"
    "--outer1\r\n"
    "Content-Type: text/csv; name=samples.csv\r\n"
    "\r\n"
    "12.1,12.3\r\n"
    "--outer1--\r\n";

// A multipart message around the given parts, each a header block and a body.
std::string Multipart(const std::vector<std::string>& parts) {
  // There is no preamble: the first boundary line follows the blank line that ends the message's
  // headers.
  std::string text =
      "Subject: Parts\r\n"
      "MIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed; boundary=\"b1\"\r\n"
      "\r\n";
  // A part must end with CRLF, or the next boundary would not start a line. A part without headers
  // has to begin with a blank line.
  for (const auto& part : parts) text += "--b1\r\n" + part;
  return text + "--b1--\r\n";
}

std::string Slurp(const fs::path& path) { return ReadFile(path.string()); }

// Runs one retrieval after another on channel 0 and reads back what it left. Retrieve wraps a
// message into a RETR answer, RetrieveAnswer takes the answer as it is, and both end in
// RetrievePieces, which sets up a new server, login and log. The message goes to mailDir_ and the
// attachments to attachDir_; a test may point either elsewhere before retrieving. Message,
// Attachments, Notes and SavedList then show the result of the last retrieval, though files of
// earlier ones stay until the test removes them.
class ReceiveTest : public Pop3Test {
 protected:
  void SetUp() override {
    Pop3Test::SetUp();
    root_ = TestFolder() + "receive";
    mailDir_ = root_ + "/mail";
    attachDir_ = root_ + "/attach";
    fs::create_directories(mailDir_);
    fs::create_directories(attachDir_);
  }
  void TearDown() override {
    server_.reset();
    fs::remove_all(root_);
    Pop3Test::TearDown();
  }

  // Retrieves message 1, whose text is sent as the answer to RETR.
  int Retrieve(const std::string& message, const std::string& file = "m.txt") {
    // The message must end with CRLF so that the closing dot stands on a line of its own. Nothing
    // is dot-stuffed here, so a message line that starts with a dot must be given with the dot
    // doubled.
    return RetrieveAnswer("+OK " + std::to_string(message.size()) + " octets\r\n" + message + ".\r\n", file);
  }
  int RetrieveAnswer(const std::string& answer, const std::string& file = "m.txt", bool hangUp = false) {
    return RetrievePieces({answer}, 0, file, hangUp);
  }
  // The answer to RETR in separate writes, gapMs apart.
  int RetrievePieces(const std::vector<std::string>& pieces, int gapMs, const std::string& file = "m.txt",
                     bool hangUp = false) {
    // Drops the connection of an earlier retrieval, so a test can retrieve several times.
    // Parameters set on the channel remain in force across this.
    zmxAbort(0);
    server_ = std::make_unique<ScriptServer>();
    // The script waits for one line after the login, the RETR command, before it sends the first
    // piece.
    Greet(*server_).Expect(1).SendPieces(pieces, gapMs);
    if (hangUp) server_->Close();
    // A value of its own, so that a failed login is not mistaken for a result of the retrieval.
    if (Connect(*server_) != 0) return -9999;
    // Started after the login, so the log begins with the retrieval.
    StartLog("receive_log.txt");
    return zmxGetEmailFile(0, 1, file.c_str(), mailDir_.c_str(), attachDir_.c_str());
  }
  // Reads the default name only; a test that passes another file name has to read that file
  // itself.
  std::string Message() const { return ReadFile(mailDir_ + "/m.txt"); }
  static Files FilesIn(const std::string& dir) {
    Files files;
    // Does not descend into subfolders: a folder appears under its name with empty contents. The
    // map sorts the names, so the order of the directory listing does not matter.
    for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = Slurp(entry.path());
    return files;
  }
  Files Attachments() const { return FilesIn(attachDir_); }
  // The decoder's bracketed log lines, in order.
  std::vector<std::string> Notes() const {
    std::vector<std::string> notes;
    std::istringstream in(ReadFile(log_));
    for (std::string line; std::getline(in, line);) {
      // The log ends its lines with CRLF and getline removes only the LF. With the CR left on, no
      // line would end in a bracket.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > 1 && line.front() == '[' && line.back() == ']') notes.push_back(line);
    }
    return notes;
  }
  // The expected lines appear in the log in this order (others may lie between).
  ::testing::AssertionResult LoggedInOrder(const std::vector<std::string>& expected) const {
    // Searches forward only. Each match is stepped over, so a line expected twice, such as the one
    // for a boundary, must also be logged twice.
    std::vector<std::string> notes = Notes();
    size_t at = 0;
    for (const auto& line : expected) {
      while (at < notes.size() && notes[at] != line) ++at;
      if (at == notes.size()) {
        std::string all;
        for (const auto& n : notes) all += n + "\n";
        return ::testing::AssertionFailure() << "missing or out of order: " << line << "\nlog:\n" << all;
      }
      ++at;
    }
    return ::testing::AssertionSuccess();
  }
  std::string SavedList() {
    char list[1100] = {};
    zmxDebug(0, ZMX_DBG_SAVED_LIST, list, sizeof list);
    return list;
  }
  // The same text appears in the log and in the saved message. The line end is not part of it, so
  // expected message texts add CRLF themselves.
  std::string Note(const std::string& name) const {
    return "[Attachment saved to \"" + attachDir_ + "/" + name + "\"]";
  }

  std::unique_ptr<ScriptServer> server_;
  std::string root_, mailDir_, attachDir_;
};

// One message as sent, with all that its retrieval must leave behind.
struct MessageCase {
  const char* name;
  std::string message;
  // Of the message's headers only Date, From, Subject and To appear here, with their encoded words
  // decoded. Received, Message-ID, X-Mailer and the MIME headers are left out. The blank line
  // after the headers stays, and a line in the place of each saved part names its file.
  std::string saved;
  // The names are those on disk, not those in the message. Only the part after the last slash or
  // backslash counts, so C:\reports\cpk.pdf becomes cpk.pdf and ../../../tmp/evil.sh becomes
  // evil.sh. Characters such as =, ?, |, < and > and control characters turn into underscores:
  // a=b?.txt is saved as a_b_.txt. The name .. leaves no file at all, and the part's base64 text
  // stays in the message undecoded.
  Files attachments;
  // Names in the order of saving, joined by semicolons unless the separator is changed.
  std::string savedList;
  // Only a selection of the log in its order; LoggedInOrder passes over other lines.
  std::vector<std::string> notes;
};

TEST_F(ReceiveTest, MessagesAreDecodedIntoTheirFiles) {
  // Left open after the slash: each case adds the file name, the quote and the bracket.
  const std::string a = "[Attachment saved to \"" + attachDir_ + "/";
  // Some cases mark limits of decoding. In quoted-printable text, "12=" at a line end joins with
  // the next line to 125, while "=3D" stays as sent when no transfer encoding is given. Of an
  // enclosed message only the blank line and the text remain, not its headers. Binary contents are
  // given with their length because they start with a NUL. The literal with \x01 is split before
  // "evil", since the e would otherwise be read as a further hex digit.
  const MessageCase cases[] = {
      {"plain text without MIME",
       "Received: from mx.plant.example\r\n"
       "Date: Mon, 7 Dec 2026 08:15:00 +0100\r\n"
       "From: Line 7 <line7@plant.example>\r\n"
       "Message-ID: <1@plant.example>\r\n"
       "Subject: Shift report\r\n"
       "To: qa@plant.example\r\n"
       "\r\n"
       "..dot line\r\n"
       "+OK is text here\r\n"
       "Content-Type: text in the body\r\n",
       "Date: Mon, 7 Dec 2026 08:15:00 +0100\r\n"
       "From: Line 7 <line7@plant.example>\r\n"
       "Subject: Shift report\r\n"
       "To: qa@plant.example\r\n"
       "\r\n"
       ".dot line\r\n"
       "+OK is text here\r\n"
       "Content-Type: text in the body\r\n",
       {},
       "",
       {"[EOH:Not doing MIME/2]", "[CLOSE]"}},
      {"quoted-printable single part",
       "From: =?iso-8859-1?q?J=F6rg?= <j@plant.example>\r\n"
       "Subject: =?iso-8859-1?q?Temp=E9rature?=\r\n"
       "MIME-Version: 1.0\r\n"
       "Content-Type: text/plain; charset=iso-8859-1\r\n"
       "Content-Transfer-Encoding: quoted-printable\r\n"
       "\r\n"
       "Temp=E9rature 12=\r\n"
       "5 =3D high\r\n",
       "From: J\xF6rg <j@plant.example>\r\nSubject: Temp\xE9rature\r\n\r\nTemp\xE9rature 125 = high\r\n",
       {},
       "",
       {"[MIME version seen]", "[Encoding is QUOTED]", "[EOH:MIME w/o boundary]", "[CLOSE]"}},
      {"base64 single part with a name",
       "Subject: Gage dump\r\n"
       "MIME-Version: 1.0\r\n"
       "Content-Type: application/octet-stream; name=\"gage.bin\"\r\n"
       "Content-Transfer-Encoding: base64\r\n"
       "\r\n"
       "AAEC/2dhZ2UNCmRhdGE=\r\n",
       "Subject: Gage dump\r\n\r\n" + a + "gage.bin\"]\r\n",
       {{"gage.bin", std::string("\x00\x01\x02\xffgage\r\ndata", 14)}},
       "gage.bin",
       {"[Filename='gage.bin']", "[AttachDir = '" + attachDir_ + "']", "[Filename = 'gage.bin']",
        "[Creating '" + attachDir_ + "/gage.bin']", "[Encoding is BASE64]", "[EOH:MIME w/o boundary]", "[CLOSE]",
        a + "gage.bin\"]"}},
      {"multipart with a text part and an attachment named with a path", kMixed,
       "From: Line 7 <line7@plant.example>\r\nSubject: Cpk report\r\n\r\nThe report is attached.\r\n" + a +
           "cpk.pdf\"]\r\n",
       {{"cpk.pdf", kPdf}},
       "cpk.pdf",
       {"[MIME version seen]", "[MIME boundary defined 11 (--==outer==)]", "[Boundary line found]",
        "[Encoding is 7-bit]", "[Boundary line found]", "[Filename='cpk.pdf']", "[Encoding is BASE64]",
        "[Filename='cpk.pdf']", "[Boundary line found]", a + "cpk.pdf\"]", "[CLOSE]"}},
      {"nested multipart/alternative", kNested,
       "Subject: Alarm\r\n\r\nSample 12 > UCL\r\n<p>Sample 12 &gt; UCL</p>\r\n" + a + "samples.csv\"]\r\n",
       {{"samples.csv", "12.1,12.3\r\n"}},
       "samples.csv",
       {"[MIME boundary defined 8 (--outer1)]", "[Boundary line found]",
        "[alternate MIME boundary #1 defined 8 (--inner2)]", "[Boundary line found]", "[Encoding is QUOTED]",
        "[Boundary line found]", "[Boundary line found]", "[Boundary line found]", "[Filename='samples.csv']",
        "[Boundary line found]", a + "samples.csv\"]"}},
      {"encoded file names",
       Multipart({"Content-Type: text/plain; name=\"=?iso-8859-1?q?r=E9sum=E9.txt?=\"\r\n\r\none\r\n",
                  "Content-Type: application/octet-stream\r\n"
                  "Content-Transfer-Encoding: base64\r\n"
                  "Content-Disposition: attachment; filename=\"=?windows-1252?b?culzdW3pLTIudHh0?=\"\r\n"
                  "\r\n"
                  "bGluZSBvbmUNCitPSyBub3QgYSBzdGF0dXMNCg==\r\n",
                  "Content-Type: text/plain; name=a=b?.txt\r\n\r\nthree\r\n"}),
       "Subject: Parts\r\n\r\n" + a + "r\xE9sum\xE9.txt\"]\r\n" + a + "r\xE9sum\xE9-2.txt\"]\r\n" + a +
           "a_b_.txt\"]\r\n",
       {{"r\xE9sum\xE9.txt", "one\r\n"},
        {"r\xE9sum\xE9-2.txt", "line one\r\n+OK not a status\r\n"},
        {"a_b_.txt", "three\r\n"}},
       "r\xE9sum\xE9.txt;r\xE9sum\xE9-2.txt;a_b_.txt",
       {"[iso-8859]", "[Filename='r\xE9sum\xE9.txt']", "[iso-8859]", "[Filename='r\xE9sum\xE9-2.txt']",
        "[Filename='a=b?.txt']", "[Creating '" + attachDir_ + "/a_b_.txt']"}},
      {"hostile file names",
       Multipart({"Content-Type: text/plain\r\nContent-Disposition: attachment; filename=\"../../../tmp/evil.sh\"\r\n"
                  "\r\nrm -rf /\r\n",
                  "Content-Type: text/plain; name=\"..\\..\\boot.ini\"\r\n\r\n[boot]\r\n",
                  "Content-Type: text/plain; name=\"/etc/passwd\"\r\n\r\nroot\r\n",
                  "Content-Type: text/plain; name=\"\x01" "evil|<x>.txt\"\r\n\r\nx\r\n",
                  "Content-Type: application/octet-stream; name=\"..\"\r\n"
                  "Content-Transfer-Encoding: base64\r\n\r\nAAEC\r\n"}),
       "Subject: Parts\r\n\r\n" + a + "evil.sh\"]\r\n" + a + "boot.ini\"]\r\n" + a + "passwd\"]\r\n" + a +
           "_evil__x_.txt\"]\r\nAAEC\r\n",
       {{"evil.sh", "rm -rf /\r\n"}, {"boot.ini", "[boot]\r\n"}, {"passwd", "root\r\n"}, {"_evil__x_.txt", "x\r\n"}},
       "evil.sh;boot.ini;passwd;_evil__x_.txt",
       {"[Creating '" + attachDir_ + "/evil.sh']", "[Creating '" + attachDir_ + "/_evil__x_.txt']"}},
      {"MIME without a transfer encoding",
       "MIME-Version: 1.0\r\nContent-Type: text/plain\r\nSubject: s\r\n\r\nbody=3D\r\n",
       "Subject: s\r\n\r\nbody=3D\r\n", {}, "", {"[MIME version seen]", "[EOH:Not doing MIME]"}},
      {"inline parts",
       Multipart({"Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n"
                  "Content-Disposition: inline\r\n\r\nbGluZSBvbmUNCitPSyBub3QgYSBzdGF0dXMNCg==\r\n",
                  "Content-Type: text/plain\r\nContent-Disposition: inline; filename=shown.txt\r\n\r\nfile\r\n"}),
       "Subject: Parts\r\n\r\nline one\r\n+OK not a status\r\n" + a + "shown.txt\"]\r\n",
       {{"shown.txt", "file\r\n"}}, "shown.txt", {"[Encoding is BASE64]", "[inline]", "[Filename='shown.txt']"}},
      {"message/rfc822 part",
       Multipart({"Content-Type: message/rfc822\r\n\r\n"
                  "From: inner@plant.example\r\nSubject: Original\r\n\r\nForwarded text\r\n"}),
       "Subject: Parts\r\n\r\n\r\nForwarded text\r\n", {}, "", {"[Ignoring blank line]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so a file left by the previous case would count as an attachment
    // of this one.
    for (const auto& entry : fs::directory_iterator(attachDir_)) fs::remove(entry.path());
    ASSERT_EQ(Retrieve(c.message), 0);
    EXPECT_EQ(Message(), c.saved);
    EXPECT_EQ(Attachments(), c.attachments);
    EXPECT_EQ(SavedList(), c.savedList);
    EXPECT_EQ(zmxStatistics(0, ZMX_ST_ATTACHMENTS_SAVED), int(c.attachments.size()));
    EXPECT_TRUE(LoggedInOrder(c.notes));
    // The two folders read as empty text, so any other entry here is a file that a name with ..
    // has put one level up.
    EXPECT_EQ(FilesIn(root_), (Files{{"attach", ""}, {"mail", ""}})) << "nothing outside the two folders";
    EXPECT_EQ(FilesIn(mailDir_).size(), 1u);
    // A retrieval sends nothing but RETR; in particular the message is not deleted.
    EXPECT_EQ(AfterLogin(server_->Received()), "RETR 1\r\n");
  }
}

// Mailers write base64 in lines of any length up to 76, and some put blanks
// inside; the saved files are the files that were sent.
TEST_F(ReceiveTest, Base64AttachmentsInAnyLineLengthAreSavedWhole) {
  // The same bytes serve as input and as expected contents, so each layout must decode to
  // identical files.
  const std::vector<SampleFile> files = {{"cpk.pdf", "application/pdf", SamplePdf()},
                                         {"samples.bin", "application/octet-stream", SampleBinary()}};
  struct Layout {
    size_t width;
    bool blank;
  };
  // 76 and 72 are multiples of 4, so every line holds whole base64 groups. 70 is 17 groups and 2
  // characters, so a group runs on into the next line and the decoder has to carry the rest over.
  // The blank tests that characters outside the alphabet do not count towards a group.
  for (Layout layout : {Layout{76, false}, Layout{72, false}, Layout{70, false}, Layout{72, true}}) {
    SCOPED_TRACE("width " + std::to_string(layout.width) + (layout.blank ? " with a blank" : ""));
    fs::remove_all(attachDir_);
    fs::create_directories(attachDir_);
    ASSERT_EQ(Retrieve(MessageWithFiles("Files", files, layout.width, layout.blank)), 0);
    EXPECT_EQ(Attachments(), (Files{{"cpk.pdf", files[0].bytes}, {"samples.bin", files[1].bytes}}));
    EXPECT_EQ(Message(), "From: Line 7 <line7@plant.example>\r\nSubject: Files\r\n\r\nFiles attached.\r\n" +
                             Note("cpk.pdf") + "\r\n" + Note("samples.bin") + "\r\n");
  }
}

TEST_F(ReceiveTest, HeadersJoinOnlyTheirContinuationsAndLastGroupsAreKept) {
  for (const ReceivedSample& sample : JoinAndTailSamples(attachDir_, "\r\n")) {
    SCOPED_TRACE(sample.name);
    // Each sample is compared with the full contents of the folder, so the files of the one before
    // must go first.
    for (const auto& entry : fs::directory_iterator(attachDir_)) fs::remove(entry.path());
    ASSERT_EQ(Retrieve(sample.message), 0);
    EXPECT_EQ(Message(), sample.saved);
    EXPECT_EQ(Attachments(), sample.files);
  }
}

// What the saved files hold never depends on how the network cut the lines:
// a fold whose continuation comes 300 ms after its first line is joined as
// one that arrives with it.
TEST_F(ReceiveTest, AFoldThatArrivesLaterIsJoinedAlike) {
  const std::string message =
      "Subject: =?iso-8859-1?q?Temp=E9rature?= high\r\n"
      " on line 7\r\n"
      "MIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed;\r\n"
      "\tboundary=\"b1\"\r\n"
      "\r\n"
      "--b1\r\n"
      "Content-Type: text/plain\r\n"
      "\r\n"
      "See the file.\r\n"
      "--b1\r\n"
      "Content-Type: text/csv; name=\"limits.csv\"\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n"
      "VUNMLDEyLjUK\r\n"
      "--b1--\r\n";
  const std::string answer = "+OK " + std::to_string(message.size()) + " octets\r\n" + message + ".\r\n";
  const std::string saved = "Subject: Temp\xE9rature high\r\n on line 7\r\n\r\nSee the file.\r\n" + Note("limits.csv") +
                            "\r\n";
  // The answer in one write sets the standard that the split ones must meet.
  ASSERT_EQ(RetrieveAnswer(answer), 0);
  EXPECT_EQ(Message(), saved);
  EXPECT_EQ(Attachments(), (Files{{"limits.csv", "UCL,12.5\n"}}));
  // The first cut leaves a complete Subject line, which cannot yet be known to go on. The second
  // comes after the blank that marks the continuation. The third separates the boundary from its
  // Content-Type; if they were not joined, no part would be recognized and limits.csv would not be
  // saved.
  for (const char* cut : {" on line 7", "on line 7", "\tboundary="}) {
    SCOPED_TRACE(cut);
    size_t at = answer.find(cut);
    ASSERT_EQ(RetrievePieces({answer.substr(0, at), answer.substr(at)}, 300), 0);
    EXPECT_EQ(Message(), saved);
    EXPECT_EQ(Attachments(), (Files{{"limits.csv", "UCL,12.5\n"}}));
  }
}

// Only the encoded words are decoded; the text between them stays as sent.
TEST_F(ReceiveTest, FromAndSubjectWordsAreDecodedExactly) {
  // The sample mixes B and Q words in either letter case with text that only looks encoded: "=3D"
  // and "x=1b" outside a word must stay.
  ASSERT_EQ(Retrieve("From: =?iso-8859-1?B?SvZyZw==?= <j@plant.example>\r\n"
                     "Subject: =?iso-8859-1?q?caf=E9?= =3D =?windows-1252?B?Y3LobWU=?= x=1b\r\n"
                     " =?big5?Q?=A4=A4?= =?ISO-8859-1?b?w6k=?= / =?windows-1252?q?na=EFve?=\r\n"
                     "\r\n"
                     "body\r\n"),
            0);
  // The blank between the two adjacent encoded words disappears, while the blanks around plain
  // text stay. No character set is converted: the big5 bytes A4 A4 and the bytes C3 A9 from the
  // base64 word are written as they are.
  EXPECT_EQ(Message(), "From: J\xF6rg <j@plant.example>\r\n"
                       "Subject: caf\xE9 =3D cr\xE8me x=1b\r\n \xA4\xA4\xC3\xA9 / na\xEFve\r\n"
                       "\r\n"
                       "body\r\n");
}

// Empty folders name the current folder, never the root.
TEST_F(ReceiveTest, EmptyFoldersMeanTheCurrentFolder) {
  // Lies inside root_, so TearDown removes it with the rest.
  std::string here = root_ + "/here";
  fs::create_directories(here);
  fs::path before = fs::current_path();
  fs::current_path(here);
  mailDir_ = attachDir_ = "";
  int r = Retrieve(kMixed, "saved.txt");
  // Restored before the first assertion, because a failed ASSERT leaves the test at once and the
  // process would stay in a folder that TearDown deletes.
  fs::current_path(before);
  ASSERT_EQ(r, 0);
  // With an empty folder the note has the bare file name, without a slash before it.
  EXPECT_EQ(FilesIn(here), (Files{{"saved.txt", "From: Line 7 <line7@plant.example>\r\nSubject: Cpk report\r\n\r\n"
                                                 "The report is attached.\r\n[Attachment saved to \"cpk.pdf\"]\r\n"},
                                   {"cpk.pdf", kPdf}}));
}

TEST_F(ReceiveTest, NumberedNamesCountOnFromTheGivenNumber) {
  // The number replaces the whole name, extension included: cpk.pdf is saved as 5.att, and the
  // counter then stands at 6 for the next attachment.
  zmxIntegerParam(0, ZMX_IP_NUMBERED_NAMES, 5);
  ASSERT_EQ(Retrieve(kMixed), 0);
  EXPECT_EQ(Attachments(), (Files{{"5.att", kPdf}}));
  EXPECT_EQ(SavedList(), "5.att");
  EXPECT_EQ(ch_->NumberedNames, 6);
}

TEST_F(ReceiveTest, NumberPrefixCountsAttachmentsSinceAttach) {
  zmxIntegerParam(0, ZMX_IP_NUMBER_PREFIX, 1);
  zmxIntegerParam(0, ZMX_IP_ATTACH_SEPARATOR, '|');
  ASSERT_EQ(Retrieve(kMixed), 0);
  // The prefix goes on from the first message, so these two files get 2 and 3.
  ASSERT_EQ(Retrieve(Multipart({"Content-Type: text/plain; name=a.txt\r\n\r\nA\r\n",
                                "Content-Type: text/plain; name=b.txt\r\n\r\nB\r\n"})),
            0);
  EXPECT_EQ(Attachments(), (Files{{"1-cpk.pdf", kPdf}, {"2-a.txt", "A\r\n"}, {"3-b.txt", "B\r\n"}}));
  // The list and the count of saved files start again with each message, unlike the prefix. The
  // separator set above takes the place of the semicolon.
  EXPECT_EQ(SavedList(), "2-a.txt|3-b.txt");
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_ATTACHMENTS_SAVED), 2);
}

TEST_F(ReceiveTest, MarkedTextPartsAndNoSavedNotes) {
  zmxIntegerParam(0, ZMX_IP_MARK_TEXT_PARTS, 1);
  // The mark is put before the Content-Type line of each text part, and that line is then shown in
  // the message.
  zmxStringParam(0, ZMX_SP_MARK_TEXT, "##");
  ASSERT_EQ(Retrieve(kNested), 0);
  // A marked text part is shown, not saved, even when it has a name.
  EXPECT_EQ(Message(),
            "Subject: Alarm\r\n\r\n##Content-Type: text/plain\r\nSample 12 > UCL\r\n"
            "##Content-Type: text/html\r\n<p>Sample 12 &gt; UCL</p>\r\n"
            "##Content-Type: text/csv; name=samples.csv\r\n12.1,12.3\r\n");
  EXPECT_EQ(Attachments(), Files{});

  // The second half turns marking off again, so that the PDF note is missing because of the other
  // parameter alone.
  zmxIntegerParam(0, ZMX_IP_MARK_TEXT_PARTS, 0);
  zmxIntegerParam(0, ZMX_IP_NO_SAVED_NOTE, 1);
  ASSERT_EQ(Retrieve(kMixed), 0);
  EXPECT_EQ(Message(), "From: Line 7 <line7@plant.example>\r\nSubject: Cpk report\r\n\r\nThe report is attached.\r\n");
  EXPECT_EQ(Attachments(), (Files{{"cpk.pdf", kPdf}}));
  // Only the line in the message is suppressed; the log still names the saved file.
  EXPECT_TRUE(LoggedInOrder({Note("cpk.pdf")}));
}

TEST_F(ReceiveTest, OmittedHeadersLeaveTheBodies) {
  zmxIntegerParam(0, ZMX_IP_OMIT_HEADERS, 1);
  ASSERT_EQ(Retrieve(kMixed), 0);
  // The blank line that ends the headers is written even when the headers are not.
  EXPECT_EQ(Message(), "\r\nThe report is attached.\r\n" + Note("cpk.pdf") + "\r\n");
  // A single part's body is kept too.
  ASSERT_EQ(Retrieve("Subject: x\r\nMIME-Version: 1.0\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                     "a=3Db\r\n"),
            0);
  // The two writes looked for in the log are the blank line with 2 bytes and the decoded line a=b
  // with 5. The pattern between them is [\s\S]* because a dot does not match line ends.
  EXPECT_EQ(Message(), "\r\na=b\r\n");
  // Every write to the message file is logged with its handle and size.
  EXPECT_TRUE(std::regex_search(ReadFile(log_), std::regex("WriteToDisk\\(\\d+,\\.\\.\\.,2\\) 2 bytes\r\n[\\s\\S]*"
                                                           "WriteToDisk\\(\\d+,\\.\\.\\.,5\\) 5 bytes\r\n")));
}

TEST_F(ReceiveTest, UnnamedBase64PartsAreSavedWhenAsked) {
  // Neither message gives a file name, so the names noname for a single part and incoming.txt for
  // a part of a multipart come from the channel.
  const std::string single =
      "Subject: x\r\nMIME-Version: 1.0\r\nContent-Transfer-Encoding: base64\r\n\r\nAAEC/2dhZ2UNCmRhdGE=\r\n";
  const std::string multi = Multipart({"Content-Transfer-Encoding: base64\r\n\r\nQUJD\r\n"});
  ASSERT_EQ(Retrieve(single), 0);
  // By default such a part stays in the message as the base64 text it was sent in.
  EXPECT_EQ(Message(), "Subject: x\r\n\r\nAAEC/2dhZ2UNCmRhdGE=\r\n");
  EXPECT_EQ(Attachments(), Files{});

  zmxIntegerParam(0, ZMX_IP_SAVE_UNNAMED, 1);
  ASSERT_EQ(Retrieve(single), 0);
  EXPECT_EQ(Message(), "Subject: x\r\n\r\n" + Note("noname") + "\r\n");
  ASSERT_EQ(Retrieve(multi), 0);
  EXPECT_EQ(Message(), "Subject: Parts\r\n\r\n" + Note("incoming.txt") + "\r\n");
  // Both files are there because the folder is not emptied between the two retrievals.
  EXPECT_EQ(Attachments(), (Files{{"noname", std::string("\x00\x01\x02\xffgage\r\ndata", 14)}, {"incoming.txt", "ABC"}}));
}

TEST_F(ReceiveTest, AnAttachmentNeverReplacesTheMessageFileOrFollowsALink) {
  // Outside the mail folder and reachable from it only through the link, so a change of its text
  // would show that the link was followed.
  const std::string outside = root_ + "/outside.txt";
  std::ofstream(outside) << "keep";
  // Attachments now go to the folder of the message file, which is open under the name m.txt while
  // the first part asks for that name.
  attachDir_ = mailDir_;
  fs::create_symlink(outside, mailDir_ + "/link.txt");
  std::ofstream(mailDir_ + "/old.txt") << "an older and longer text";
  ASSERT_EQ(Retrieve(Multipart({"Content-Type: text/plain; name=m.txt\r\n\r\nnot the message\r\n",
                                "Content-Type: text/plain; name=link.txt\r\n\r\nnot outside\r\n",
                                "Content-Type: text/plain; name=old.txt\r\n\r\nnew\r\n"})),
            0);
  // A part whose file cannot be opened is not lost: its text goes into the message in place of the
  // note. Only old.txt, a plain file, is replaced.
  EXPECT_EQ(Message(), "Subject: Parts\r\n\r\nnot the message\r\nnot outside\r\n" + Note("old.txt") + "\r\n");
  EXPECT_EQ(Slurp(outside), "keep");
  // Five bytes take the place of 24, so the old file must have been emptied first.
  EXPECT_EQ(Slurp(mailDir_ + "/old.txt"), "new\r\n");
  EXPECT_TRUE(LoggedInOrder({"[Cannot open '" + mailDir_ + "/m.txt']", "[Cannot open '" + mailDir_ + "/link.txt']"}));
}

TEST_F(ReceiveTest, APathTooLongForTheFolderIsRefused) {
  // With the name of 60 characters the path comes to 122 characters and the length of root_.
  // Either name alone would be acceptable to the file system.
  attachDir_ = root_ + "/" + std::string(60, 'd');
  fs::create_directories(attachDir_);
  std::string name(60, 'n');
  ASSERT_EQ(Retrieve(Multipart({"Content-Type: text/plain; name=" + name + "\r\n\r\nbody\r\n"})), 0);
  // The retrieval still succeeds; the body is kept in the message and no file with a shortened
  // name appears.
  EXPECT_EQ(Message(), "Subject: Parts\r\n\r\nbody\r\n");
  EXPECT_EQ(Attachments(), Files{});
  EXPECT_TRUE(LoggedInOrder({"[Cannot open '" + attachDir_ + "/" + name + "']"}));
}

TEST_F(ReceiveTest, MalformedMessagesAreReadWithinBounds) {
  // Far longer than a line buffer, and of a kind that is not shown, so no piece of it may turn up
  // in the saved message.
  std::string longHeader = "X-Long: " + std::string(20000, 'h') + "\r\n";
  std::string longBase64 = std::string(9000, 'Q') + "\r\n";
  std::string deep;
  // Five further boundaries inside the outer one. The log expected below shows the third being
  // stored and a warning for a definition that finds no room.
  for (int i = 1; i <= 5; ++i)
    deep += "Content-Type: multipart/mixed; boundary=\"n" + std::to_string(i) + "\"\r\n";
  std::string message = "Subject: Broken\r\n" + longHeader +
                        "MIME-Version: 1.0\r\n"
                        "Content-Type: multipart/mixed; boundary=\"" + std::string(300, 'b') + "\"\r\n"
                        "\r\n"
                        "--" + std::string(300, 'b') + "\r\n" + deep +
                        "Content-Type: application/octet-stream; name=big.bin\r\n"
                        "Content-Transfer-Encoding: base64\r\n"
                        "\r\n" + longBase64 +
                        "--" + std::string(126, 'b') + "\r\n"
                        "Content-Type: application/octet-stream; name=cut.bin\r\n"
                        "Content-Transfer-Encoding: base64\r\n"
                        "\r\n"
                        "AAEC/2dh\r\n"
                        "Zg\r\n";  // the message ends inside the part, without its closing boundary
  // The outer boundary has 300 characters, of which 128 are kept: the two dashes and 126 letters.
  // The later, shorter boundary line has exactly that length and must therefore still end the
  // first part and begin the second.
  ASSERT_EQ(Retrieve(message), 0);
  Files files = Attachments();
  // Asserted first, because the lookups by name below would add a missing entry to the map instead
  // of failing clearly.
  ASSERT_EQ(files.size(), 2u);
  // A line longer than the line buffer arrives in pieces of 4095 characters;
  // the part is one stream, so the pieces give 9000 / 4 groups.
  std::string groups;
  // Q has the value 16, or 010000, so four of them make the bytes 41 04 10. The file has 2250 * 3
  // = 6750 bytes. As 4095 is not a multiple of 4, a decoder that started anew with each piece
  // would go wrong from the second one on.
  for (int i = 0; i < 2250; ++i) groups += std::string("A\x04\x10", 3);  // "QQQQ"
  EXPECT_EQ(files["big.bin"], groups);
  // The last group, its padding cut off with the message, still counts.
  EXPECT_EQ(files["cut.bin"], std::string("\x00\x01\x02\xff\x67\x61\x66", 7));
  EXPECT_EQ(Message(), "Subject: Broken\r\n\r\n" + Note("big.bin") + "\r\n" + Note("cut.bin") + "\r\n");
  EXPECT_TRUE(LoggedInOrder({"[MIME boundary defined 128 (--" + std::string(126, 'b') + ")]",
                             "[alternate MIME boundary #3 defined 4 (--n3)]",
                             "[WARNING: Boundary definition not saved!]", "[CLOSE]", Note("cut.bin")}));
  // The second attachment was still open when the message ended, so the end of the message has to
  // close it.
  EXPECT_EQ(ch_->FileHandle, -1);
}

TEST_F(ReceiveTest, ARefusedOrBrokenRetrievalIsAnError) {
  EXPECT_EQ(RetrieveAnswer("-ERR no such message\r\n"), ZMX_E_POP3_ERROR);
  // Here the status line is not written to the file, unlike when an answer is saved raw.
  EXPECT_EQ(Message(), "");

  // Cuts the answer just before the second base64 line of the PDF, after a whole first line.
  std::string cut = "+OK\r\n" + kMixed.substr(0, kMixed.find("cnQK"));
  EXPECT_EQ(RetrieveAnswer(cut, "m.txt", true), ZMX_E_CLOSED);
  // The part is closed and noted like a complete one; only the result code tells that the message
  // was cut short.
  EXPECT_EQ(Message(), "From: Line 7 <line7@plant.example>\r\nSubject: Cpk report\r\n\r\nThe report is attached.\r\n" +
                           Note("cpk.pdf") + "\r\n");
  // The one line that arrived has 76 characters, 19 groups of 3 bytes each, hence 57 bytes.
  EXPECT_EQ(Attachments(), (Files{{"cpk.pdf", kPdf.substr(0, 57)}}));
  EXPECT_TRUE(LoggedInOrder({"[EOF1]", "[CLOSE]", Note("cpk.pdf")}));
  EXPECT_EQ(ch_->FileHandle, -1);
  EXPECT_EQ(ch_->MsgFileHandle, -1);
}

// A device where the message file should be is refused before a byte goes
// to it; a file the disk refuses (a full file system of its own, where the
// kernel lets the test mount one) ends the retrieval at the failed write.
TEST_F(ReceiveTest, AMessageFileThatCannotBeWrittenEndsTheRetrieval) {
  // With the file name "full" this gives /dev/full, a device on which every write fails for lack
  // of space. The absence of any write in the log shows that it was refused when opened.
  mailDir_ = "/dev";
  EXPECT_EQ(Retrieve("Subject: Full\r\n\r\nbody\r\n", "full"), ZMX_E_CANNOT_CREATE_FILE);
  EXPECT_EQ(ErrorText(ZMX_E_CANNOT_CREATE_FILE), "Cannot create file /dev/full");
  EXPECT_EQ(ReadFile(log_).find("WriteToDisk"), std::string::npos) << ReadFile(log_);
  EXPECT_EQ(ch_->MsgFileHandle, -1);

  mailDir_ = root_ + "/full";
  fs::create_directories(mailDir_);
  // Mounting needs privileges that a test run may not have, so the rest is skipped without them.
  if (mount("tmpfs", mailDir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
    GTEST_SKIP() << "no file system of its own could be mounted";
  {
    std::ofstream filler(mailDir_ + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    // Offers 64 blocks of 4096 bytes, 256 KiB, to a file system of 64 KiB. The loop ends at the
    // first write that fails, and the file is closed with its block before the retrieval begins.
    for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) {
    }
  }
  // The empty message file can still be created on the full file system, so the failure comes with
  // its first bytes, the 15 of the Subject line with CRLF. Error 28 in the log is ENOSPC.
  const int result = Retrieve("Subject: Full\r\n\r\nbody\r\n", "full");
  // Unmounted before anything is checked, since TearDown could not remove a folder that is still a
  // mount point.
  umount2(mailDir_.c_str(), MNT_DETACH);
  // A failed write is reported with the same code as a file that cannot be created.
  EXPECT_EQ(result, ZMX_E_CANNOT_CREATE_FILE);
  EXPECT_EQ(ErrorText(ZMX_E_CANNOT_CREATE_FILE), "Cannot create file " + mailDir_ + "/full");
  EXPECT_TRUE(std::regex_search(ReadFile(log_), std::regex("WriteToDisk\\(\\d+\\) error 28\r\n"
                                                           "WriteToDisk\\(\\d+,\\.\\.\\.,15\\) -1 bytes\r\n")))
      << ReadFile(log_);
  EXPECT_EQ(ch_->MsgFileHandle, -1);
}

TEST_F(ReceiveTest, EachRetrievalStartsAfresh) {
  // Leaves a MIME version, two boundaries and a saved file behind, each of which could affect the
  // next message.
  ASSERT_EQ(Retrieve(kNested), 0);
  // Neither the MIME-Version nor a boundary of the last message counts here.
  ASSERT_EQ(Retrieve("Subject: Plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\na=3Db\r\n--inner2\r\n"),
            0);
  EXPECT_EQ(Message(), "Subject: Plain\r\n\r\na=b\r\n--inner2\r\n");
  // The list still held samples.csv after the first retrieval.
  EXPECT_EQ(SavedList(), "");
}

// Some mailers put Content-Type before MIME-Version and the other headers.
TEST_F(ReceiveTest, HeadersAfterTheContentTypeAreShownOrLeftOutAlike) {
  // The blank line right after the boundary means a part without headers, whose body starts at
  // once.
  ASSERT_EQ(Retrieve("Content-Type: multipart/mixed; boundary=\"b1\"\r\n"
                     "MIME-Version: 1.0\r\n"
                     "Date: Mon, 7 Dec 2026 08:15:00 +0100\r\n"
                     "Subject: Late\r\n"
                     "Message-ID: <2@plant.example>\r\n"
                     "\r\n"
                     "preamble\r\n"
                     "--b1\r\n"
                     "\r\n"
                     "text\r\n"
                     "--b1--\r\n"),
            0);
  // Date and Subject are shown although they follow the Content-Type, Message-ID is left out as
  // usual, and the preamble before the first boundary is dropped.
  EXPECT_EQ(Message(), "Date: Mon, 7 Dec 2026 08:15:00 +0100\r\nSubject: Late\r\n\r\ntext\r\n");
}

}  // namespace
