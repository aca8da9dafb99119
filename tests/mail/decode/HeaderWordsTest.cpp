/*
 * Decodes encoded words in mail header lines and takes file names from them, working on the line
 * held in a channel's ReplyBuf. DecodeFromSubject rewrites that line in place, while
 * ParsePartFileName leaves its result in AttachName. Single lines are put straight into the
 * buffer; for folded headers a scripted server sends the text, and the code under test fetches
 * continuation lines through the channel's Slot. The script has to be set before ReadFirstLine
 * starts the server and connects, and NextLine afterwards shows what was left unread. Tables of
 * cases drive the parameterised tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HeaderWords.h"
#include "MailTestSupport.h"
#include "ScriptServer.h"
#include "Tarn.h"
#include "TextRoutines.h"

using namespace zmx;

namespace {

constexpr int kWaitMs = 3000;

class HeaderWordsTest : public mailtest::MailChannelTest {
 protected:
  // Puts a line into the buffer without a connection. The limit leaves room for the closing zero,
  // which is the extra byte copied. A failed ASSERT leaves only this helper, not the test that
  // called it.
  void SetLine(const std::string& text) {
    ASSERT_LT(text.size(), size_t(kBufSize));
    std::memcpy(ch_->ReplyBuf, text.c_str(), text.size() + 1);
  }
  std::string Line() const { return ch_->ReplyBuf; }

  // Connects the channel to the server and takes its first line as the
  // message decoder's line step does.
  void ReadFirstLine(ScriptServer& server) {
    // The server has to run before its port is used for the connection.
    server.Start();
    int slot = TarnCreate();
    ASSERT_GE(slot, 0);
    RingReset(slot);
    ASSERT_EQ(TarnConnect(slot, "127.0.0.1", server.Port()), kTarnDone);
    ASSERT_EQ(TarnWaitWritable(slot, kWaitMs), 1);
    // From here on the functions under test can read further lines by themselves; without the slot
    // a folded header could not be completed.
    ch_->Slot = slot;
    ASSERT_GT(TarnRecvLines(slot, ch_->ReplyBuf, kReplyRoom, kWaitMs, kWaitMs), 0);
  }
  // The next received line, as the line step would take it after the decoder.
  std::string NextLine() {
    char buf[kReplyRoom];
    int n = TarnRecvLines(ch_->Slot, buf, sizeof buf, kWaitMs, kWaitMs);
    // An empty text means that no line came. That differs from the blank line at the end of the
    // headers, which comes back as "\r\n".
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
  }
};

struct SubjectCase {
  // Becomes part of the test's name, so it has to be unique in its table and made of letters and
  // digits.
  const char* name;
  std::string line;
  // The expected return value. It tells which header this is, not whether something was decoded: a
  // plain subject gives true as well.
  bool isFromOrSubject;
  std::string result;
};

// Words in iso-8859-1, windows-1252 and big5 become their raw bytes, with no conversion between
// charsets; utf-8 words stay encoded. Blanks between two decoded words vanish, but those next to
// plain text or to a word left alone stay. The literal is split in "caf\xE9" "a b" because a hex
// escape takes every hex digit that follows, and the "a" would be read as part of it.
const SubjectCase kSubjectCases[] = {
    {"QWordGivesItsByte", "Subject: =?iso-8859-1?q?caf=E9?=\r\n", true, "Subject: caf\xE9\r\n"},
    {"LowerCaseHexDigits", "Subject: =?ISO-8859-1?Q?caf=e9?=\r\n", true, "Subject: caf\xE9\r\n"},
    {"QUnderscoreIsABlank", "Subject: =?iso-8859-1?q?Hello_World?= keep_this\r\n", true,
     "Subject: Hello World keep_this\r\n"},
    {"BWordGivesItsBytesOnly", "Subject: =?windows-1252?b?Y2Fm6Q==?= ok\r\n", true, "Subject: caf\xE9 ok\r\n"},
    {"AdjacentWordsAreJoined", "Subject: =?windows-1252?b?Y2Fm6Q==?= \t=?big5?q?a_b?=\r\n", true,
     "Subject: caf\xE9" "a b\r\n"},
    {"FiveWordsInThreeCharsetsWithPlainTextBetween",
     "Subject: =?iso-8859-1?q?caf=E9?= =3D =?windows-1252?B?Y3LobWU=?= x=1b =?big5?Q?=A4=A4?= "
     "=?ISO-8859-1?b?w6k=?= / =?windows-1252?q?na=EFve?= =?utf-8?q?caf=C3=A9?= end=\r\n",
     true, "Subject: caf\xE9 =3D cr\xE8me x=1b \xA4\xA4\xC3\xA9 / na\xEFve =?utf-8?q?caf=C3=A9?= end=\r\n"},
    {"FromWithABWordAndAnAddress", "From: =?iso-8859-1?B?SvZyZw==?= <j@plant.example>\r\n", true,
     "From: J\xF6rg <j@plant.example>\r\n"},
    {"BigFiveFromLine", "From: =?big5?q?=A4=A4?= <chen@plant.example>\r\n", true,
     "From: \xA4\xA4 <chen@plant.example>\r\n"},
    {"TwoWordsOfTwoCharsets", "Subject: =?iso-8859-1?q?a=E9?= and =?windows-1252?q?b=E8?=\r\n", true,
     "Subject: a\xE9 and b\xE8\r\n"},
    {"EveryWordIsDecoded",
     "Subject: =?iso-8859-1?q?1?= =?iso-8859-1?q?2?= =?iso-8859-1?q?3?= =?iso-8859-1?q?4?= end\r\n", true,
     "Subject: 1234 end\r\n"},
    {"OtherCharsetKeepsTheBlanksAroundIt", "Subject: =?iso-8859-1?q?a?= =?utf-8?q?b?= =?iso-8859-1?q?c?=\r\n", true,
     "Subject: a =?utf-8?q?b?= c\r\n"},
    {"OtherCharsetStays", "Subject: =?utf-8?q?caf=C3=A9?=\r\n", true, "Subject: =?utf-8?q?caf=C3=A9?=\r\n"},
    {"PlainSubjectStays", "Subject: Out of control at 10=30 =3D x=1b\r\n", true,
     "Subject: Out of control at 10=30 =3D x=1b\r\n"},
    {"HeaderNameInOtherCase", "SUBJECT: =?iso-8859-1?q?=C4?=\r\n", true, "SUBJECT: \xC4\r\n"},
    {"OtherHeaderIsNotTouched", "To: =?iso-8859-1?q?caf=E9?= <a@b>\r\n", false,
     "To: =?iso-8859-1?q?caf=E9?= <a@b>\r\n"},
    {"WordWithoutItsEndStays", "Subject: =?iso-8859-1?q?caf=E9\r\n", true, "Subject: =?iso-8859-1?q?caf=E9\r\n"},
    {"PrefixAtTheEndOfTheLine", "Subject: x =?iso-8859-1?q?", true, "Subject: x =?iso-8859-1?q?"},
    {"WordWithABlankInsideStays", "Subject: =?iso-8859-1?q?a b?=\r\n", true, "Subject: =?iso-8859-1?q?a b?=\r\n"},
    {"BWordWithoutPadding", "Subject: =?iso-8859-1?b?QUI?=\r\n", true, "Subject: AB\r\n"},
    {"BWordWithoutLineEnd", "Subject: =?iso-8859-1?b?Y2Fm6Q==?=", true, "Subject: caf\xE9"},
    {"BadBase64GivesNothing", "Subject: =?iso-8859-1?b?!!!!?= x\r\n", true, "Subject:  x\r\n"},
};

class SubjectTest : public HeaderWordsTest, public ::testing::WithParamInterface<SubjectCase> {};

TEST_P(SubjectTest, DecodesTheLineInPlace) {
  const SubjectCase& c = GetParam();
  SetLine(c.line);
  // Decoding comes first, since it changes the buffer that Line reads.
  EXPECT_EQ(DecodeFromSubject(ch_), c.isFromOrSubject);
  EXPECT_EQ(Line(), c.result);
}

INSTANTIATE_TEST_SUITE_P(Lines, SubjectTest, ::testing::ValuesIn(kSubjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeaderWordsTest, AWordFillingTheWholeBufferStaysInside) {
  // The 24 are the characters before the data ("Subject: " has 9, the start of the word 15) and
  // the 4 are "?=\r\n". The line thus has kBufSize - 1 characters, the most that fits with the
  // closing zero.
  std::string line = "Subject: =?iso-8859-1?b?" + std::string(kBufSize - 1 - 24 - 4, 'Q') + "?=\r\n";
  ASSERT_EQ(line.size(), size_t(kBufSize - 1));
  SetLine(line);
  EXPECT_TRUE(DecodeFromSubject(ch_));
  // 8165 characters: 2041 groups of "QQQQ", the one left over gives nothing.
  std::string group("A\x04\x10", 3);
  std::string bytes;
  // Four characters give three bytes, so 2041 groups make 6123 bytes. The result is shorter than
  // its source, which is why it can be written over it.
  for (int i = 0; i < 2041; ++i) bytes += group;
  EXPECT_EQ(Line(), "Subject: " + bytes + "\r\n");
}

struct NameCase {
  const char* name;
  std::string line;
  bool found;
  // Compared only when a name is expected; otherwise the earlier name has to stay.
  std::string attachName;
};

// A word is decoded before the path is cut off: slashes in base64 are data, while those in the
// decoded text separate folders, so the encoded path gives just "x". A name that is only a folder
// or ".." counts as not found. An unquoted value ends at a semicolon, at the line end or at the
// end of the text, but a quoted one needs its closing quote.
const NameCase kNameCases[] = {
    {"QuotedPathKeepsItsLastPart", "Content-Type: application/pdf; name=\"C:\\docs\\week 12.pdf\"\r\n", true,
     "week 12.pdf"},
    {"UnquotedValueEndsAtSemicolon", "Content-Disposition: attachment; filename=data.csv; size=10\r\n", true,
     "data.csv"},
    {"UnquotedValueEndsAtCR", "Content-Type: text/plain; name=notes.txt\r\n", true, "notes.txt"},
    {"OneCharacterBeforeTheQuote", "Content-Type: text/plain; name= \"a b.txt\"\r\n", true, "a b.txt"},
    {"UnixPathKeepsItsLastPart", "Content-Type: text/plain; name=\"/etc/cron.d/job\"\r\n", true, "job"},
    {"RootFileKeepsItsName", "Content-Type: text/plain; name=\"/job\"\r\n", true, "job"},
    {"QWordIsDecoded", "Content-Type: application/pdf; name=\"=?iso-8859-1?q?caf=E9_menu.pdf?=\"\r\n", true,
     "caf\xE9 menu.pdf"},
    {"BWordIsDecoded", "Content-Type: application/pdf; name=\"=?windows-1252?b?Y2Fm6S5wZGY=?=\"\r\n", true,
     "caf\xE9.pdf"},
    {"SlashesOfBase64AreNotFolders", "Content-Type: text/plain; name=\"=?iso-8859-1?b?///+LnR4dA==?=\"\r\n",
     true, "\xFF\xFF\xFE.txt"},
    {"EncodedPathKeepsItsLastPart",
     "Content-Type: text/plain; name=\"=?iso-8859-1?b?Li4vLi4vZXRjL2Nyb24uZC94?=\"\r\n", true, "x"},
    {"OtherCharsetIsCopied", "Content-Type: text/plain; name=\"=?utf-8?q?r=C3=A9.txt?=\"\r\n", true,
     "=?utf-8?q?r=C3=A9.txt?="},
    {"NoName", "Content-Type: text/plain; charset=us-ascii\r\n", false, ""},
    {"QuoteNeverClosed", "Content-Type: text/plain; name=\"open.txt\r\n", false, ""},
    {"UnquotedWithoutLineEnd", "Content-Type: text/plain; name=open.txt", true, "open.txt"},
    {"NameIsAFolder", "Content-Type: text/plain; name=\"C:\\docs\\\"\r\n", false, ""},
    {"NameIsTheParentFolder", "Content-Type: text/plain; name=\"..\"\r\n", false, ""},
    {"NameBeforeTheParameters", "Content: name=x.txt\r\n", false, ""},
    {"ShortLine", "name=x\r\n", false, ""},
};

class PartFileNameTest : public HeaderWordsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PartFileNameTest, TakesTheFileName) {
  const NameCase& c = GetParam();
  // A name from before, to show that a line without a usable name leaves AttachName alone.
  std::strcpy(ch_->AttachName, "incoming.txt");
  SetLine(c.line);
  EXPECT_EQ(ParsePartFileName(ch_), c.found);
  EXPECT_EQ(std::string(ch_->AttachName), c.found ? c.attachName : "incoming.txt");
}

INSTANTIATE_TEST_SUITE_P(Lines, PartFileNameTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeaderWordsTest, ALongNameIsCutAt128Characters) {
  std::string name(200, 'n');
  // 200 characters go in and the first 128 are kept; the long name is still reported as found.
  SetLine("Content-Type: text/plain; name=\"" + name + "\"\r\n");
  EXPECT_TRUE(ParsePartFileName(ch_));
  EXPECT_EQ(std::string(ch_->AttachName), name.substr(0, 128));
}

TEST_F(HeaderWordsTest, FileNameIsLogged) {
  // The log has to be open before the call whose entries are looked for.
  StartLog("decode_name.log");
  SetLine("Content-Type: application/pdf; name=\"=?iso-8859-1?q?caf=E9.pdf?=\"\r\n");
  ASSERT_TRUE(ParsePartFileName(ch_));
  std::string log = mailtest::ReadFile(log_);
  // The line is logged as received, with its own line end inside the brackets, and the name after
  // decoding.
  EXPECT_NE(log.find("[iso-8859]\r\n[r:Content-Type: application/pdf; name=\"=?iso-8859-1?q?caf=E9.pdf?=\"\r\n]\r\n"
                     "[Filename='caf\xE9.pdf']\r\n"),
            std::string::npos)
      << log;
}

TEST_F(HeaderWordsTest, FoldedSubjectIsJoinedBeforeDecoding) {
  StartLog("decode_subject.log");
  ScriptServer server;
  // The second line starts with a blank and so continues the subject; "To:" starts a header of its
  // own.
  server.Send("Subject: =?iso-8859-1?q?caf=E9?=\r\n =?iso-8859-1?q?cr=E8me?=\r\nTo: a@b\r\n");
  ReadFirstLine(server);
  EXPECT_TRUE(DecodeFromSubject(ch_));
  // White space between two encoded words, the fold included, is not text.
  EXPECT_EQ(Line(), "Subject: caf\xE9" "cr\xE8me\r\n");
  // Finding the end of the fold must not use up the line after it.
  EXPECT_EQ(NextLine(), "To: a@b\r\n");
  std::string log = mailtest::ReadFile(log_);
  // The joined line is logged before decoding, with the fold still in it.
  EXPECT_NE(log.find("[From/Subject]\n[8859/1252]\r\n[Combined line follows]\n"
                     "Subject: =?iso-8859-1?q?caf=E9?=\r\n =?iso-8859-1?q?cr=E8me?=\r\n"),
            std::string::npos)
      << log;
}

TEST_F(HeaderWordsTest, UnfoldedSubjectLeavesTheNextHeader) {
  ScriptServer server;
  server.Send("Subject: =?windows-1252?b?Y2Fm6Q==?=\r\nTo: a@b\r\n");
  ReadFirstLine(server);
  EXPECT_TRUE(DecodeFromSubject(ch_));
  EXPECT_EQ(Line(), "Subject: caf\xE9\r\n");
  // Even with no fold to join, the line after the subject is left for the next read.
  EXPECT_EQ(NextLine(), "To: a@b\r\n");
}

TEST_F(HeaderWordsTest, JoinContinuationKeepsBothLineEnds) {
  StartLog("decode_join.log");
  ScriptServer server;
  server.Send("From: a\r\n b\r\n");
  ReadFirstLine(server);
  // The continuation is added as it came, line end and leading blank included. UnfoldParameterLine
  // takes these out.
  EXPECT_TRUE(JoinContinuation(ch_));
  EXPECT_EQ(Line(), "From: a\r\n b\r\n");
  EXPECT_NE(mailtest::ReadFile(log_).find("[Combined line follows]\nFrom: a\r\n b\r\n"), std::string::npos);
}

struct UnfoldCase {
  const char* name;
  // All that the server sends; its first line is in the buffer before the call.
  std::string received;
  std::string line;
  // What the next read must give, showing that nothing beyond the fold was taken.
  std::string next;
};

// Blanks before the line end and the one that starts the continuation go, and nothing is put in
// their place: "application/pdf" and "name=" end up side by side. Trailing blanks go even when no
// line follows to be joined. A line of blanks alone is no continuation and stays unread.
const UnfoldCase kUnfoldCases[] = {
    {"SemicolonJoinsTheNextLine", "Content-Type: multipart/mixed;  \r\n\tboundary=\"b1\"\r\nX: 1\r\n",
     "Content-Type: multipart/mixed;boundary=\"b1\"\r\n", "X: 1\r\n"},
    {"BlankContinuationIsJoined", "Content-Type: application/pdf\r\n name=\"x.pdf\"\r\nX: 1\r\n",
     "Content-Type: application/pdfname=\"x.pdf\"\r\n", "X: 1\r\n"},
    {"TabContinuationIsJoined", "Content-Type: application/pdf\r\n\tname=\"x.pdf\"\r\nX: 1\r\n",
     "Content-Type: application/pdfname=\"x.pdf\"\r\n", "X: 1\r\n"},
    {"NextHeaderIsNotJoined", "Content-Type: text/plain \t\r\nX: 1\r\n", "Content-Type: text/plain\r\n",
     "X: 1\r\n"},
    {"BlanksAloneAreNotJoined", "Content-Type: text/plain\r\n  \r\nX: 1\r\n", "Content-Type: text/plain\r\n",
     "  \r\n"},
};

class UnfoldTest : public HeaderWordsTest, public ::testing::WithParamInterface<UnfoldCase> {};

TEST_P(UnfoldTest, JoinsAFoldedParameterLine) {
  const UnfoldCase& c = GetParam();
  ScriptServer server;
  server.Send(c.received);
  ReadFirstLine(server);
  UnfoldParameterLine(ch_);
  EXPECT_EQ(Line(), c.line);
  EXPECT_EQ(NextLine(), c.next);
}

INSTANTIATE_TEST_SUITE_P(Lines, UnfoldTest, ::testing::ValuesIn(kUnfoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeaderWordsTest, FoldedFileNameIsFound) {
  ScriptServer server;
  server.Send("Content-Type: application/octet-stream;\r\n\tname=\"C:\\tmp\\r.zip\"\r\n\r\n");
  ReadFirstLine(server);
  // Called on the folded line directly: taking the file name includes the unfolding.
  EXPECT_TRUE(ParsePartFileName(ch_));
  EXPECT_EQ(std::string(ch_->AttachName), "r.zip");
  EXPECT_EQ(NextLine(), "\r\n");
}

TEST_F(HeaderWordsTest, EncodedWordBrokenOverAFoldIsJoined) {
  ScriptServer server;
  // The "?=" that ends the word comes only after the fold. The blank before it has to go in the
  // join, or the word would not be complete.
  server.Send("Content-Disposition: attachment; filename==?iso-8859-1?b?Y2Fm6S5wZGY=\r\n ?=\r\nX: 1\r\n");
  ReadFirstLine(server);
  EXPECT_TRUE(ParsePartFileName(ch_));
  EXPECT_EQ(std::string(ch_->AttachName), "caf\xE9.pdf");
  EXPECT_EQ(NextLine(), "X: 1\r\n");
}

// A line that does not start with a blank or a tab is a header of its own,
// whatever the line before it ends with.
TEST_F(HeaderWordsTest, ALineWithoutALeadingBlankIsNeverJoined) {
  // The first text is the line in the buffer, the second the line that must stay unread, although
  // the first ends with a semicolon or inside an encoded word.
  const char* const cases[][2] = {
      {"Content-Disposition: attachment; filename==?iso-8859-1?b?Y2Fm6S5wZGY=\r\n", "?=\r\n"},
      {"Content-Type: text/plain;\r\n", "Content-Transfer-Encoding: quoted-printable\r\n"},
      {"Content-Type: application/octet-stream; name=\"x.bin\";\r\n", "Content-Transfer-Encoding: base64\r\n"},
      {"Content-Type: multipart/alternative;\r\n", "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    ScriptServer server;
    server.Send(std::string(c[0]) + c[1] + "X: 1\r\n");
    ReadFirstLine(server);
    // The return value is not looked at, since only some of these lines hold a name; what counts
    // is that line and stream stay as they were.
    ParsePartFileName(ch_);
    EXPECT_EQ(Line(), c[0]);
    EXPECT_EQ(NextLine(), c[1]);
    // ReadFirstLine creates a new slot on each pass and overwrites the old number, so the slot is
    // closed while it is still known.
    TarnClose(ch_->Slot);
  }
}

TEST_F(HeaderWordsTest, CompleteEncodedWordLeavesTheNextHeader) {
  ScriptServer server;
  server.Send("Content-Disposition: attachment; filename==?iso-8859-1?b?Y2Fm6S5wZGY=?=\r\n"
              "Content-Transfer-Encoding: base64\r\n");
  ReadFirstLine(server);
  EXPECT_TRUE(ParsePartFileName(ch_));
  EXPECT_EQ(std::string(ch_->AttachName), "caf\xE9.pdf");
  EXPECT_EQ(NextLine(), "Content-Transfer-Encoding: base64\r\n");
}

TEST_F(HeaderWordsTest, LineThatNeverComesLeavesTheLineUnchanged) {
  ScriptServer server;
  // The server closes after one line, so the semicolon promises a continuation that never arrives.
  server.Send("Content-Type: multipart/mixed;\r\n").Close();
  ReadFirstLine(server);
  UnfoldParameterLine(ch_);
  EXPECT_EQ(Line(), "Content-Type: multipart/mixed;\r\n");
}

TEST_F(HeaderWordsTest, JoinStopsAtTheEndOfTheBuffer) {
  ScriptServer server;
  // The three lines have 3019, 3009 and 3008 characters. The first two fit into the buffer
  // together (6028); the third goes beyond its end.
  std::string first = "Content-Type: x;" + std::string(3000, 'a') + ";\r\n";
  std::string second = "\tname=" + std::string(3000, 'b') + ";\r\n";
  std::string third = "\ttype=" + std::string(3000, 'c') + "\r\n";
  server.Send(first + second + third);
  ReadFirstLine(server);
  ASSERT_TRUE(JoinContinuation(ch_));  // about 6000 characters
  // Drops the line end of the second line, then adds as much of the third as there is room for.
  UnfoldParameterLine(ch_);
  EXPECT_EQ(TextLength(ch_->ReplyBuf), kBufSize - 2);  // filled, then the tab taken out
  // The rest of the third line is still there for the next read.
  std::string rest = NextLine();
  // Buffer and rest together must give the whole text, less the second line's end and the third
  // line's tab: what did not fit is not lost.
  EXPECT_EQ(Line() + rest, first + second.substr(0, second.size() - 2) + third.substr(1));
}

TEST_F(HeaderWordsTest, FullBufferIsNotJoined) {
  // No room is left for even one more character, so both functions must leave the line as it is.
  SetLine(std::string(kBufSize - 1, 'x'));
  EXPECT_FALSE(JoinContinuation(ch_));
  UnfoldParameterLine(ch_);
  EXPECT_EQ(Line(), std::string(kBufSize - 1, 'x'));
}

}  // namespace
