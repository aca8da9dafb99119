/*
 * Sends whole messages through the public mail calls to a scripted SMTP server and compares what
 * the server received with the expected bytes. A test scripts the replies, connects channel 0,
 * sets its parameters, sends, and then looks at the received data, the statistics or the log.
 * Serve covers the usual dialogue and Data cuts out the message and replaces its changing parts,
 * so that expected texts can be literal. FailInsideTheData produces a failure halfway through a
 * message. The last test needs no server and checks the date formatting alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>

#include "DateHeader.h"
#include "Encodings.h"
#include "MailTestSupport.h"
#include "MimeMessage.h"
#include "ScriptServer.h"

using namespace mailtest;

namespace {

const char kEnvelope[] = "HELO plant.example\r\nMAIL FROM:<alarm@plant.example>\r\n";

class ComposeTest : public MailChannelTest {
 protected:
  // A server that takes the envelope of `recipients` and one message.
  void Serve(ScriptServer& server, int recipients, const char* finalReply = "250 queued\r\n",
             int finalDelayMs = 0) {
    // The replies stand in the order of the SMTP dialogue: greeting, HELO, MAIL FROM, one RCPT TO
    // for each address, DATA. The count must therefore include To, CC and hidden recipients; with
    // a wrong one the replies no longer match the commands. ExpectTail holds back the final reply
    // until the lone dot has arrived.
    server.Send("220 test\r\n").Reply("250 test\r\n").Reply("250 sender ok\r\n");
    for (int i = 0; i < recipients; ++i) server.Reply("250 recipient ok\r\n");
    server.Reply("354 go ahead\r\n").ExpectTail("\r\n.\r\n");
    if (finalDelayMs > 0) server.Pause(finalDelayMs);
    server.Send(finalReply);
    server.Start();
    // ASSERT_EQ needs a function returning void, which is why Serve gives no result.
    ASSERT_EQ(ConnectTo(server.Port()), 0);
  }
  // The message data: everything after DATA, with the Date line checked and
  // replaced by "Date" and the boundary base by "B".
  static std::string Data(const std::string& received) {
    // The 6 is the length of "DATA" with its line end, so the data starts at the first header
    // line.
    std::string data = received.substr(received.find("DATA\r\n") + 6);
    std::regex date("Date: (Sun|Mon|Tue|Wed|Thu|Fri|Sat), [1-9][0-9]? "
                    "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{4} "
                    "[0-9]{2}:[0-9]{2}:[0-9]{2} [-+][0-9]{4}\r\n");
    EXPECT_TRUE(std::regex_search(data, date)) << data.substr(0, 60);
    // Only the first match is replaced, so a similar line further down in a body would stay
    // visible. The boundary base is replaced wherever it occurs, which leaves the endings that
    // tell the levels apart: BMIX===, BREL=== and BALT===.
    data = std::regex_replace(data, date, "Date\r\n", std::regex_constants::format_first_only);
    std::string base = zmx::BoundaryBase();
    for (size_t at; (at = data.find(base)) != std::string::npos;) data.replace(at, base.size(), "B");
    return data;
  }
  std::string TempFile(const char* name, const std::string& bytes) {
    std::string path = TestFolder() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // The path is remembered so that TearDown removes the file even when an ASSERT ends the test
    // early. A file that is already gone, or a name listed twice, only makes a later remove fail,
    // and that result is ignored.
    files_.push_back(path);
    return path;
  }
  // Sends a message whose body file vanishes between the checks and the
  // sending, so that it fails after DATA; returns the driver's last result.
  int FailInsideTheData(ScriptServer& server) {
    std::string body = TempFile("compose_vanishing.txt", "text\n");
    server.Send("220 test\r\n").Reply("250 test\r\n").Reply("250 ok\r\n").Reply("250 ok\r\n");
    server.Reply("354 go ahead\r\n");
    server.Start();
    if (ConnectTo(server.Port()) != 0) return 1;
    // Without automatic driving zmxSendEmail returns after its checks, with the message still to
    // be sent. That gap is what allows the body file to be removed before zmxDriver comes to open
    // it.
    zmxIntegerParam(0, ZMX_IP_AUTO_DRIVE, 0);
    std::string message = "@" + body;
    if (zmxSendEmail(0, "<a@x.y>", "", "", "", message.c_str(), "") != 0) return 1;
    std::remove(body.c_str());
    int r = 1;
    // The limit on the steps turns a driver that never finishes into a failed test.
    for (int i = 0; r > 0 && i < 100000; ++i) r = zmxDriver(0);
    return r;
  }
  void TearDown() override {
    for (const auto& f : files_) std::remove(f.c_str());
    MailChannelTest::TearDown();
  }
  std::vector<std::string> files_;
};

// An HTML body without images or attachments still gets all three multipart levels, and without an
// alternative text the plain part stays empty. The two recipients are the To and the CC address.
TEST_F(ComposeTest, TheProgramsAlarmMessageByteForByte) {
  ScriptServer server;
  Serve(server, 2);
  zmxIntegerParam(0, ZMX_IP_BODY_TYPE, ZMX_BODY_HTML);
  zmxIntegerParam(0, ZMX_IP_HTML_CHARSET, ZMX_CHARSET_US_ASCII);
  std::string html = "<html><body><p>Part 4711 out of control</p>\n<p>X-bar = 12.5</p></body></html>\n";
  EXPECT_EQ(zmxSendHTML(0, "Anna <a@x.y>", "<c@x.y>", "", "Out of control", html.c_str(), "", "", ""), 0);
  EXPECT_EQ(Data(server.Received()),
            "Date\r\n"
            "To: Anna <a@x.y>\r\n"
            "From: Alarm <alarm@plant.example>\r\n"
            "Subject: Out of control\r\n"
            "CC: <c@x.y>\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed; boundary=\"BMIX===\"\r\n"
            "\r\n"
            "--BMIX===\r\n"
            "Content-Type: multipart/related; boundary=\"BREL===\"\r\n"
            "\r\n"
            "--BREL===\r\n"
            "Content-Type: multipart/alternative; boundary=\"BALT===\"\r\n"
            "\r\n"
            "--BALT===\r\n"
            "Content-Type: text/plain\r\n"
            "\r\n"
            "--BALT===\r\n"
            "Content-Type: text/html;  charset=us-ascii\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n"
            "\r\n"
            "<html><body><p>Part 4711 out of control</p>\r\n"
            "<p>X-bar =3D 12.5</p></body></html>\r\n"
            "--BALT===--\r\n"
            "\r\n"
            "--BREL===--\r\n"
            "\r\n"
            "\r\n"
            "--BMIX===--\r\n"
            "\r\n"
            ".\r\n");
  const std::string wire[] = {"<html><body><p>Part 4711 out of control</p>",
                              "<p>X-bar =3D 12.5</p></body></html>"};
  // The count covers the body as encoded, with CRLF line ends, and leaves out headers and
  // boundaries: 43 + 2 + 35 + 2 = 82 bytes. The source has 78, as "=" grows to "=3D" and each LF
  // to CRLF.
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_MSG_BYTES_OUT), int(wire[0].size() + 2 + wire[1].size() + 2));
  zmx::Params().PacingWait = 25;
  // The close may still be under way when it returns ZMX_WAITING, so the test waits for QUIT to
  // arrive at the server instead of looking at once.
  EXPECT_EQ(zmxClose(0), ZMX_WAITING);
  EXPECT_TRUE(server.WaitFor("QUIT\r\n"));
}

// The server accepts DATA and then reads no more, so the sender is stuck in writing the body and
// not in waiting for a reply. The reply wait has to end that state as well.
TEST_F(ComposeTest, ASendToAServerThatStopsReadingEndsWithinTheReplyWait) {
  // More than the socket buffers of both ends hold.
  std::string line = std::string(998, 'x') + "\n";
  std::string text;
  while (text.size() < 12u * 1024 * 1024) text += line;
  std::string body = "@" + TempFile("compose_big.txt", text);
  ScriptServer server;
  server.Send("220 test\r\n").Reply("250 test\r\n").Reply("250 ok\r\n").Reply("250 ok\r\n");
  server.Reply("354 go ahead\r\n").StopReading();
  server.Start();
  ASSERT_EQ(ConnectTo(server.Port()), 0);
  zmxIntegerParam(0, ZMX_IP_REPLY_WAIT, 2000);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "", "Big", body.c_str(), ""), ZMX_E_TIMED_OUT);
  // The reply wait governs, not a fixed minute: the bound stays far below
  // the minute and far above the wait, so a loaded machine does not fail it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_SOCKET_CODE), -10060);
}

TEST_F(ComposeTest, APlainMessageHasNoMimeLines) {
  ScriptServer server;
  // The hidden recipient counts in the envelope, so there are two, but its address must not show
  // up in the headers.
  Serve(server, 2);
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "<hidden@x.y>", "Line\r\nBcc: <evil@x.y>",
                         "first\n.\n..two\n\xe9", ""),
            0);
  // CR and LF in the subject each become a blank, hence the two blanks before "Bcc:", and the text
  // cannot start a header line of its own. In the body a leading dot is doubled, so "..two" goes
  // out as "...two", and the 8-bit byte becomes "~" because Pass8Bit is off.
  EXPECT_EQ(Data(server.Received()),
            "Date\r\nTo: <a@x.y>\r\nFrom: Alarm <alarm@plant.example>\r\n"
            "Subject: Line  Bcc: <evil@x.y>\r\n\r\n"
            "first\r\n..\r\n...two\r\n~\r\n\r\n.\r\n");
}

// One body, "a=b", then a dot, a blank and an 8-bit byte, goes through each combination. With
// quoted-printable "=" and the byte are escaped; without it they stay, apart from the "~" when
// 8-bit bytes may not pass. The base64 row encodes ten bytes, CRLF line ends included, and its dot
// is not doubled, since no encoded line can start with one.
TEST_F(ComposeTest, TheTransferEncodingHeaderMatchesTheBody) {
  struct Case {
    int bodyType;
    const char* encodingText;
    int pass8Bit;
    std::string part;
  } cases[] = {
      {8, "", 0, "Content-Type: text/plain\r\n\r\na=b\r\n.. ~\r\n"},
      {8, "", 1, "Content-Type: text/plain\r\n\r\na=b\r\n.. \xe9\r\n"},
      {ZMX_BODY_PLAIN, "", 0,
       "Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
       "a=3Db\r\n.. =E9\r\n"},
      {ZMX_BODY_PLAIN_ISO8859_1, "Content-Transfer-Encoding: 8bit", 1,
       "Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
       "a=b\r\n.. \xe9\r\n"},
      {ZMX_BODY_PLAIN, "Content-Transfer-Encoding: base64", 0,
       "Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\nYT1iDQouIOkNCg==\r\n"},
  };
  for (const auto& c : cases) {
    ScriptServer server;
    Serve(server, 1);
    zmxIntegerParam(0, ZMX_IP_PASS_8BIT, c.pass8Bit);
    zmxIntegerParam(0, ZMX_IP_BODY_TYPE, c.bodyType);
    zmxStringParam(0, ZMX_SP_ENCODING_TEXT, c.encodingText);
    EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "", "", "a=b\n. \xe9\n", ""), 0);
    std::string data = Data(server.Received());
    // The match runs from the opening boundary to the closing one, so an additional or missing
    // header line in the part fails the test.
    EXPECT_NE(data.find("--BMIX===\r\n" + c.part + "\r\n--BMIX===--"), std::string::npos) << data;
    // Each row connects channel 0 again, so the old connection has to go first.
    zmxAbort(0);
  }
}

// An unstuffed lone dot would end the message there, and the server would take the next line,
// QUIT, as a command. The text mixes LF and CRLF, and both must go out as CRLF.
TEST_F(ComposeTest, TheAlternativeTextIsDotStuffed) {
  ScriptServer server;
  Serve(server, 1);
  zmxIntegerParam(0, ZMX_IP_BODY_TYPE, ZMX_BODY_HTML);
  EXPECT_EQ(zmxSendHTML(0, "<a@x.y>", "", "", "", "<p>x</p>", "", "Plain words\n.\nQUIT\r\n", ""), 0);
  std::string data = Data(server.Received());
  EXPECT_NE(data.find("--BALT===\r\nContent-Type: text/plain\r\n\r\nPlain words\r\n..\r\nQUIT\r\n\r\n"
                      "--BALT===\r\nContent-Type: text/html\r\n"),
            std::string::npos)
      << data;
}

TEST_F(ComposeTest, ImagesAndAttachments) {
  // The GIF bytes contain a NUL, so the length is given; a plain literal would stop after six
  // bytes.
  std::string gif("GIF89a\0\x01\x02", 9), jpg(200, '\xff'), csv = "a;b\n1;2\n";
  std::string gifPath = TempFile("compose_logo.gif", gif);
  std::string jpgPath = TempFile("compose_chart.JPG", jpg);
  std::string csvPath = TempFile("compose_data.bin", csv);
  ScriptServer server;
  Serve(server, 1);
  zmxIntegerParam(0, ZMX_IP_BODY_TYPE, ZMX_BODY_HTML);
  std::string images = gifPath + ";" + jpgPath;
  // The part after "|" is the name shown to the recipient. Its double quotes become single ones in
  // the headers, where the name itself stands in double quotes.
  std::string attachments = csvPath + "|Report \"May\".csv";
  EXPECT_EQ(zmxSendHTML(0, "<a@x.y>", "", "", "", "<img src=\"cid:message-root.1\">", images.c_str(),
                        "", attachments.c_str()),
            0);
  std::string data = Data(server.Received());
  auto base64 = [](const std::string& bytes) {
    // The largest input is the 200 byte image: 268 characters on four lines, 276 with a CRLF after
    // each.
    char out[400];
    return std::string(out, size_t(zmxEncodeBuffer(bytes.data(), out, int(bytes.size()))));
  };
  // Images go into the related part and are numbered in list order, so that "cid:message-root.1"
  // in the HTML finds the first. The attachment follows in the outer mixed part and has no
  // Content-ID. The upper case .JPG is recognised like a lower case one.
  EXPECT_NE(data.find("--BALT===--\r\n\r\n\r\n\r\n--BREL===\r\n"
                      "Content-Type: Image/GIF; name=\"compose_logo.gif\"\r\n"
                      "Content-ID: <message-root.1>\r\n"
                      "Content-Transfer-Encoding: base64\r\n"
                      "Content-Disposition: inline; filename=\"compose_logo.gif\"\r\n\r\n" +
                      base64(gif) +
                      "\r\n\r\n--BREL===\r\n"
                      "Content-Type: Image/JPEG; name=\"compose_chart.JPG\"\r\n"
                      "Content-ID: <message-root.2>\r\n"
                      "Content-Transfer-Encoding: base64\r\n"
                      "Content-Disposition: inline; filename=\"compose_chart.JPG\"\r\n\r\n" +
                      base64(jpg) +
                      "\r\n\r\n--BREL===--\r\n\r\n"
                      "\r\n\r\n--BMIX===\r\n"
                      "Content-Type: application/octet-stream; name=\"Report 'May'.csv\"\r\n"
                      "Content-Transfer-Encoding: base64\r\n"
                      "Content-Disposition: attachment; filename=\"Report 'May'.csv\"\r\n\r\n" +
                      base64(csv) + "\r\n--BMIX===--\r\n\r\n.\r\n"),
            std::string::npos)
      << data;
  EXPECT_EQ(base64(jpg).find('\r'), 76u);  // full base64 lines of 76
  // Images count as attachment bytes too, and in their size before encoding: 9 + 200 + 8 = 217.
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_ATT_BYTES_IN), int(gif.size() + jpg.size() + csv.size()));
}

// The script ends after the HELO reply, since files are checked before the envelope begins. The
// first failure must leave the connection usable, because the second send runs into its own file
// check on it. The error text carries the path alone, without the "@" of a body file or the shown
// name after "|".
TEST_F(ComposeTest, AMissingFileFailsBeforeMailFrom) {
  ScriptServer server;
  server.Send("220 test\r\n").Reply("250 test\r\n");
  server.Start();
  ASSERT_EQ(ConnectTo(server.Port()), 0);
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "", "", "@/no/such/body.htm", ""), ZMX_E_CANNOT_OPEN_FILE);
  char text[80];
  zmxErrorText(0, ZMX_E_CANNOT_OPEN_FILE, text, sizeof text);
  EXPECT_STREQ(text, "Cannot open file /no/such/body.htm");
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "", "", "text", "/no/such/a.pdf|A.pdf"),
            ZMX_E_CANNOT_OPEN_FILE);
  zmxErrorText(0, ZMX_E_CANNOT_OPEN_FILE, text, sizeof text);
  EXPECT_STREQ(text, "Cannot open file /no/such/a.pdf");
  // The 100 ms give a wrongly sent MAIL command time to arrive before its absence is believed.
  EXPECT_FALSE(server.WaitFor("MAIL", 100));
  EXPECT_EQ(server.Received(), "HELO plant.example\r\n");
}

// Three recipients are served although only the CC address appears in the headers: the To line is
// switched off and the hidden address is never shown. Both addresses still need their RCPT TO. The
// header text holds two lines without a final line end, which the message must add.
TEST_F(ComposeTest, EveryHeaderLineInItsOrder) {
  ScriptServer server;
  Serve(server, 3);
  zmxIntegerParam(0, ZMX_IP_BODY_TYPE, ZMX_BODY_PLAIN);
  zmxIntegerParam(0, ZMX_IP_XMAILER, 1);
  zmxIntegerParam(0, ZMX_IP_NO_TO_HEADER, 1);
  ASSERT_GE(zmxStringParam(0, ZMX_SP_REPLY_TO, "Desk <desk@plant.example>"), 0);
  ASSERT_GE(zmxStringParam(0, ZMX_SP_HEADER, "X-Priority: 1\r\nX-Station: Lathe 3"), 0);
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "<c@x.y>", "<hidden@x.y>", "Alarm", "body", ""), 0);
  EXPECT_EQ(Data(server.Received()),
            "X-Mailer: Quorin zmxmail 3.6.4\r\n"
            "Date\r\n"
            "From: Alarm <alarm@plant.example>\r\n"
            "Reply-To: Desk <desk@plant.example>\r\n"
            "Subject: Alarm\r\n"
            "X-Priority: 1\r\n"
            "X-Station: Lathe 3\r\n"
            "CC: <c@x.y>\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed; boundary=\"BMIX===\"\r\n"
            "\r\n"
            "--BMIX===\r\n"
            "Content-Type: text/plain\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n"
            "\r\n"
            "body\r\n"
            "\r\n"
            "--BMIX===--\r\n"
            "\r\n"
            ".\r\n");
}

// An attachment alone turns a message into multipart/mixed, even with no body type set. The text
// part then has a Content-Type but no transfer encoding line.
TEST_F(ComposeTest, APlainMessageWithAnAttachment) {
  std::string pdf("%PDF-1.4\n\0\x80", 11);
  std::string path = TempFile("compose_report.pdf", pdf);
  ScriptServer server;
  Serve(server, 1);
  // The log has to be started before the send, as the test reads the lines written during it.
  StartLog("compose_attachment_log.txt");
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "", "", "see attached", path.c_str()), 0);
  char encoded[40];
  std::string base64(encoded, size_t(zmxEncodeBuffer(pdf.data(), encoded, int(pdf.size()))));
  EXPECT_EQ(Data(server.Received()),
            "Date\r\nTo: <a@x.y>\r\nFrom: Alarm <alarm@plant.example>\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed; boundary=\"BMIX===\"\r\n"
            "\r\n"
            "--BMIX===\r\n"
            "Content-Type: text/plain\r\n"
            "\r\n"
            "see attached\r\n"
            "\r\n"
            "\r\n"
            "--BMIX===\r\n"
            "Content-Type: application/octet-stream; name=\"compose_report.pdf\"\r\n"
            "Content-Transfer-Encoding: base64\r\n"
            "Content-Disposition: attachment; filename=\"compose_report.pdf\"\r\n"
            "\r\n" +
                base64 +
                "\r\n--BMIX===--\r\n"
                "\r\n"
                ".\r\n");
  std::string log = ReadFile(log_);
  for (const std::string& line :
       {std::string("*** zmxSendEmail\r\n*** Sending...\r\n"), "$$$ AttachBegPtr = [" + path + "]\r\n",
        std::string("$$$ AttachEndPtr = []\r\n"), "Opening file [" + path + "]. Handle = ",
        "### AttachBegPtr = [" + path + "]\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(ComposeTest, AttachmentTypesFollowTheNameAndTheSettings) {
  // The four contents decide the outcome together with the settings. A NUL makes an attachment
  // binary even when text attachments are on. So does a CR without LF: the quoted-printable reader
  // drops CR, and only base64 brings that byte through.
  std::string gif("GIF89a\0", 7), text = "a=b\n.\nend\n", binary("ab\0cd", 5), bareCr = "ab\rcd";
  const char* octets = "Content-Type: application/octet-stream; name=";
  struct Case {
    const char* name;
    const std::string* bytes;
    // With the type by extension off, logo.gif is an ordinary octet-stream attachment; with it on,
    // images go inline and get a Content-ID.
    int typeByExtension;
    // Both 1 and 2 send text as quoted-printable; 1 marks it inline and 2 as an attachment. With
    // 0, data.csv goes out as base64 with its bare LF line ends and its dot unchanged, whereas a
    // base64 body gets CRLF.
    int textAttachments;
    const char* attachType;
    std::string type;  // the Content-Type line (and Content-ID line) without the name
    const char* encoding;
    const char* disposition;
    const char* body;  // the first lines of the part's body
  } cases[] = {
      {"scan.TIF", &binary, 1, 0, "", "Content-Type: Image/TIFF; name=\"scan.TIF\"\r\nContent-ID: <message-root.1>",
       "base64", "inline", "YWIAY2Q=\r\n"},
      {"chart.bmp", &binary, 1, 0, "", "Content-Type: Image/BMP; name=\"chart.bmp\"\r\nContent-ID: <message-root.1>",
       "base64", "inline", "YWIAY2Q=\r\n"},
      {"logo.gif", &gif, 0, 0, "", octets + std::string("\"logo.gif\""), "base64", "attachment", "R0lGODlhAA==\r\n"},
      {"notes.txt", &text, 1, 1, "", "Content-Type: text/plain", "quoted-printable", "inline",
       "a=3Db\r\n..\r\nend\r\n"},
      {"notes.txt", &text, 1, 2, "", "Content-Type: text/plain", "quoted-printable", "attachment", "a=3Db\r\n"},
      {"data.bin", &binary, 1, 1, "", octets + std::string("\"data.bin\""), "base64", "attachment", "YWIAY2Q=\r\n"},
      {"raw.dat", &bareCr, 1, 1, "", octets + std::string("\"raw.dat\""), "base64", "attachment", "YWINY2Q=\r\n"},
      {"data.csv", &text, 1, 0, "Content-Type: text/csv", "Content-Type: text/csv", "base64", "attachment",
       "YT1iCi4KZW5kCg==\r\n"},
  };
  for (const auto& c : cases) {
    std::string path = TempFile(c.name, *c.bytes);
    ScriptServer server;
    Serve(server, 1);
    // All three settings are written for each row, even when 0 or empty, so that no row depends on
    // the one before.
    zmxIntegerParam(0, ZMX_IP_TYPE_BY_EXTENSION, c.typeByExtension);
    zmxIntegerParam(0, ZMX_IP_TEXT_ATTACHMENTS, c.textAttachments);
    zmxStringParam(0, ZMX_SP_ATTACH_TYPE_TEXT, c.attachType);
    EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "", "", "text", path.c_str()), 0) << c.name;
    std::string data = Data(server.Received());
    std::string part = c.type + "\r\nContent-Transfer-Encoding: " + c.encoding + "\r\nContent-Disposition: " +
                       c.disposition + "; filename=\"" + c.name + "\"\r\n\r\n" + c.body;
    // The boundary in front of the part ties the type line to the start of the part, so an
    // unexpected header before it fails the test.
    EXPECT_NE(data.find("\r\n\r\n--BMIX===\r\n" + part), std::string::npos)
        << c.name << c.textAttachments << "\n" << data;
    zmxAbort(0);
  }
}

TEST_F(ComposeTest, BodyAndAlternativeTextFromFilesGoOutWhole) {
  std::string text;
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) {
    // The longest line has 69 characters and no "=", so quoted-printable changes nothing and one
    // expected text serves both files. The lone dot starts at byte 10540, which tests the stuffing
    // well beyond the first 8192 bytes.
    std::string line = i == 150 ? "." : "line " + std::to_string(i) + " " + std::string(60, 'x');
    text += line + "\r\n";
    lines.push_back(i == 150 ? ".." : line);
  }
  ASSERT_GT(text.size(), 8192u * 1.5);
  std::string wire;
  for (const auto& line : lines) wire += line + "\r\n";
  std::string body = TempFile("compose_body.htm", text);
  std::string alt = TempFile("compose_alt.txt", text);
  ScriptServer server;
  Serve(server, 1);
  StartLog("compose_files_log.txt");
  zmxIntegerParam(0, ZMX_IP_BODY_TYPE, ZMX_BODY_HTML);
  std::string bodyArg = "@" + body, altArg = "@" + alt;
  EXPECT_EQ(zmxSendHTML(0, "<a@x.y>", "", "", "", bodyArg.c_str(), "", altArg.c_str(), ""), 0);
  std::string data = Data(server.Received());
  EXPECT_NE(data.find("--BALT===\r\nContent-Type: text/plain\r\n\r\n" + wire + "\r\n--BALT===\r\n"),
            std::string::npos);
  EXPECT_NE(data.find("Content-Transfer-Encoding: quoted-printable\r\n\r\n" + wire + "--BALT===--\r\n"),
            std::string::npos);
  std::string log = ReadFile(log_);
  // The texts stop at "Handle = " because the number after it varies from run to run.
  for (const std::string& line :
       {"Opening ALT file [" + alt + "]. ALT Handle = ", std::string("Closing ALT file "),
        "Opening message file [" + body + "]\r\nOpening file [" + body + "]. Handle = ",
        std::string("Closing file ")})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

// Texts that the message carries as whole header lines take no line break:
// a refused text changes nothing, and no line of it reaches the server.
TEST_F(ComposeTest, HeaderLineTextsRefuseLineBreaks) {
  std::string path = TempFile("compose_limits.csv", "UCL;12.5\n");
  ScriptServer server;
  Serve(server, 1);
  zmxIntegerParam(0, ZMX_IP_BODY_TYPE, ZMX_BODY_CUSTOM);
  // An accepted text returns its length, here 42. It is set before the refused ones, so the
  // expected message shows that they did not replace it; the default encoding and attachment type
  // show the same for the other two codes.
  ASSERT_EQ(zmxStringParam(0, ZMX_SP_BODY_TYPE_TEXT, "Content-Type: text/plain; charset=us-ascii"), 42);
  const int codes[] = {ZMX_SP_BODY_TYPE_TEXT, ZMX_SP_ENCODING_TEXT, ZMX_SP_ATTACH_TYPE_TEXT};
  // A line end at the very end of the text is refused as well, not only one with something after
  // it.
  for (int code : codes)
    for (const char* text : {"Content-Type: text/csv\r\nBcc: <evil@x.y>", "Content-Type: text/csv\nBcc: <evil@x.y>",
                             "Content-Type: text/csv\rBcc: <evil@x.y>", "Content-Type: text/csv\r\n",
                             "Content-Type: text/csv\r\n\r\nbody"})
      EXPECT_EQ(zmxStringParam(0, code, text), -1) << code << " " << text;
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "", "Limits", "text", path.c_str()), 0);
  EXPECT_EQ(Data(server.Received()),
            "Date\r\nTo: <a@x.y>\r\nFrom: Alarm <alarm@plant.example>\r\nSubject: Limits\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed; boundary=\"BMIX===\"\r\n"
            "\r\n"
            "--BMIX===\r\n"
            "Content-Type: text/plain; charset=us-ascii\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n"
            "\r\n"
            "text\r\n"
            "\r\n"
            "\r\n"
            "--BMIX===\r\n"
            "Content-Type: application/octet-stream; name=\"compose_limits.csv\"\r\n"
            "Content-Transfer-Encoding: base64\r\n"
            "Content-Disposition: attachment; filename=\"compose_limits.csv\"\r\n"
            "\r\n"
            "VUNMOzEyLjUK\r\n"
            "\r\n--BMIX===--\r\n"
            "\r\n"
            ".\r\n");
}

// A subject with bytes above 0x7F goes out as RFC 2047 words: UTF-8 when it
// is that, else the body's 8-bit character set, else Latin-1.
TEST_F(ComposeTest, ASubjectWithEightBitBytesGoesOutAsEncodedWords) {
  // The second subject is split before its last "e", as that letter would otherwise be read as
  // another digit of the hex escape. In the third row 0xE9 is followed by "r", which is not valid
  // UTF-8, and the body type names no 8-bit set, so Latin-1 is used. In the last row CR and LF
  // become blanks before the encoding, so the decoded subject has none either.
  struct Case {
    int bodyType;
    const char* subject;
    const char* line;
  } cases[] = {
      {ZMX_BODY_PLAIN, "Out of control", "Subject: Out of control"},
      {ZMX_BODY_PLAIN, "Temp\xC3\xA9rature \xC3\xA9lev\xC3\xA9" "e",
       "Subject: =?utf-8?B?VGVtcMOpcmF0dXJlIMOpbGV2w6ll?="},
      {ZMX_BODY_PLAIN, "Temp\xE9rature", "Subject: =?iso-8859-1?B?VGVtcOlyYXR1cmU=?="},
      {ZMX_BODY_PLAIN_WIN1252, "Temp\xE9rature \x80", "Subject: =?windows-1252?B?VGVtcOlyYXR1cmUggA==?="},
      {ZMX_BODY_PLAIN_WIN1255, "\xF9\xEC\xE5\xED", "Subject: =?windows-1255?B?+ezl7Q==?="},
      {ZMX_BODY_NONE, "Line\r\nBcc: \xE9", "Subject: =?iso-8859-1?B?TGluZSAgQmNjOiDp?="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    ScriptServer server;
    Serve(server, 1);
    zmxIntegerParam(0, ZMX_IP_BODY_TYPE, c.bodyType);
    EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "", c.subject, "text", ""), 0);
    std::string data = Data(server.Received());
    // The line ends on both sides make sure that the whole subject stands on one line.
    EXPECT_NE(data.find("\r\n" + std::string(c.line) + "\r\n"), std::string::npos) << data;
    zmxAbort(0);
  }
}

// A long subject is folded into words that each stay within a line of 76
// characters; no character is cut between two words.
TEST_F(ComposeTest, ALongEncodedSubjectIsFoldedBetweenCharacters) {
  std::string subject;
  // Characters of two, three and one bytes alternate, so a cut at a fixed byte count would soon
  // fall inside one. The 180 bytes make 240 base64 characters, far too many for one word.
  for (int i = 0; i < 30; ++i) subject += "\xC3\xA9\xE2\x82\xAC ";  // "é€ " thirty times
  ScriptServer server;
  Serve(server, 1);
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "", subject.c_str(), "text", ""), 0);
  std::string data = Data(server.Received());
  std::smatch header;
  // A dot in the pattern does not match CR or LF, so each group takes one line, and the lines
  // after the first must begin with a blank.
  ASSERT_TRUE(std::regex_search(data, header, std::regex("Subject: ((.*\r\n)( .*\r\n)*)")));
  std::string decoded;
  int words = 0;
  std::string text = header[1];
  std::regex word("(^| )=\\?utf-8\\?B\\?([A-Za-z0-9+/=]+)\\?=\r\n");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
    std::string line = (*it)[0];
    // The match includes the CRLF, which does not count, and the first word shares its line with
    // the nine characters of "Subject: ".
    EXPECT_LE(line.size() - 2 + (words == 0 ? 9 : 0), 76u) << line;
    std::string b64 = (*it)[2];
    char out[80];
    int n = zmxDecodeBuffer(b64.data(), out, int(b64.size()));
    std::string piece(out, size_t(n));
    EXPECT_TRUE(zmx::IsUtf8(piece.c_str())) << "a character cut at the end of " << line;
    decoded += piece;
    ++words;
  }
  EXPECT_GT(words, 1);
  // The pieces are joined without blanks because a mail reader ignores the space between two
  // encoded words. The subject's own blanks must therefore be inside the words.
  EXPECT_EQ(decoded, subject);
}

TEST_F(ComposeTest, ASlowFinalReplyIsAwaited) {
  ScriptServer server;
  // The last reply comes 300 ms late. The reply before it was 354, so a code of 250 after the send
  // can only be the late one.
  Serve(server, 1, "250 queued at last\r\n", 300);
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "", "", "text", ""), 0);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_REPLY_CODE), 250);
}

TEST_F(ComposeTest, AnAbortedMessageLeavesTheChannelReadyForANewConnection) {
  ScriptServer first;
  ASSERT_EQ(FailInsideTheData(first), ZMX_E_CANNOT_OPEN_FILE);
  EXPECT_EQ(zmxAbort(0), 1);
  // A result of 0 shows that nothing of the failed message is left to drive. The second send has
  // no driver loop behind it either, although the helper had switched automatic driving off for
  // the first connection.
  EXPECT_EQ(zmxDriver(0), 0);
  ScriptServer second;
  Serve(second, 1);
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "", "", "again", ""), 0);
  EXPECT_NE(second.Received().find("\r\nagain\r\n\r\n.\r\n"), std::string::npos);
}

TEST_F(ComposeTest, ARefusingFinalReplyIsAnError) {
  ScriptServer server;
  Serve(server, 1, "554 5.7.1 message refused\r\n");
  // The whole message was accepted up to its final dot, so success may be reported only after this
  // reply has been read.
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "", "", "text", ""), ZMX_E_SMTP_ERROR);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_REPLY_CODE), 554);
}

TEST_F(ComposeTest, AFailureInsideTheDataLeavesNoQuitInTheMessage) {
  ScriptServer server;
  EXPECT_EQ(FailInsideTheData(server), ZMX_E_CANNOT_OPEN_FILE);
  // After DATA the server reads everything as message text until the lone dot, so a QUIT would
  // become part of the mail. The failed send drops the connection instead, which is why the next
  // send finds none and the close has nothing to wait for.
  EXPECT_EQ(zmxSendEmail(0, "<a@x.y>", "", "", "", "next", ""), ZMX_E_NOT_CONNECTED);
  EXPECT_EQ(zmxClose(0), 0);
  // The server must have finished before its data is searched, or a late QUIT would be missed.
  EXPECT_TRUE(server.WaitFinished(2000));
  EXPECT_EQ(server.Received().find("QUIT"), std::string::npos);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_SOCKET_SLOT), -1);
}

TEST(MailDateHeader, TwoDigitHoursAndHalfHourZones) {
  // The weekday is set by hand, since the formatter gets the fields as they are. The year counts
  // from 1900 and the month from 0.
  std::tm t{};
  t.tm_year = 104;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_wday = 1;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  struct Case {
    // The offset is in seconds and only fills the zone; the clock time stays 09:05:07 in each row.
    // -12600 is three and a half hours, and its minutes must not bring a second minus sign:
    // "-0330".
    long offset;
    const char* text;
  } cases[] = {{-5 * 3600, "Date: Mon, 5 Jan 2004 09:05:07 -0500"},
               {0, "Date: Mon, 5 Jan 2004 09:05:07 +0000"},
               {19800, "Date: Mon, 5 Jan 2004 09:05:07 +0530"},
               {-12600, "Date: Mon, 5 Jan 2004 09:05:07 -0330"}};
  for (const auto& c : cases) {
    char buf[64];
    EXPECT_EQ(zmx::FormatDateHeader(t, c.offset, buf, sizeof buf), int(std::string(c.text).size()));
    EXPECT_STREQ(buf, c.text);
  }
}

}  // namespace
