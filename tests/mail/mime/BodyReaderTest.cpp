/*
 * Feeds message texts to the body reader in its line modes and compares the lines it hands out for
 * the wire. The in-memory tests go through Lines, which starts a reader on a fresh channel and
 * calls it until the result is negative. An empty line gives 0, so only a negative result ends a
 * text. The last test starts the reader on a file descriptor instead.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BodyReader.h"
#include "Frame.h"
#include "MailTestSupport.h"
#include "zmxmail.h"

using namespace zmx;

namespace {

// The parameters are shared by the whole process, so they are reset on both sides of the run. The
// reader gets a mutable copy that must outlive the loop, and the cap of 10000 lines keeps an
// endless reader from hanging the test.
std::vector<std::string> Lines(const std::string& text, LineMode mode, bool pass8Bit = false) {
  Params() = ZmxGlobalParams{};
  Params().Pass8Bit = pass8Bit;
  auto ch = std::make_unique<ZmxChannel>();
  std::string copy = text;
  StartReader(ch.get(), copy.data(), -1, mode);
  std::vector<std::string> lines;
  char out[kBufSize];
  for (int n; lines.size() < 10000 && (n = ReadBodyLine(ch.get(), out, kBufSize)) >= 0;) {
    EXPECT_EQ(n, int(std::string(out).size()));
    lines.push_back(out);
  }
  Params() = ZmxGlobalParams{};
  return lines;
}

using V = std::vector<std::string>;

TEST(MailBodyReader, QuotedPrintableLines) {
  // A full line holds 76 characters, and a soft break spends one on its "=". So 77 letters give 75
  // plus "=", while 74 letters before "=3D" would reach 77 and break at once. A dot moved to the
  // start of a line by such a break is doubled too.
  std::string a75(75, 'a'), a76(76, 'a'), a74(74, 'a');
  struct Case {
    const char* name;
    std::string text;
    V lines;
  } cases[] = {
      {"escapes", "a=b\tc\xe9", {"a=3Db=09c=E9"}},
      {"blank stays blank inside", "a b", {"a b"}},
      {"trailing blanks", "end  \r\nnext \n", {"end =20", "next=20"}},
      {"trailing tab", "x\t", {"x=09"}},
      {"76 characters fit a line", a76, {a76}},
      {"77 characters break after 75", a76 + "b", {a75 + "=", "ab"}},
      {"an escape does not cross the limit", a74 + "==", {a74 + "=", "=3D=3D"}},
      {"a pending dot is stuffed", a75 + ".x", {a75 + "=", "..x"}},
      {"a line of one dot", "x\n.\ny", {"x", "..", "y"}},
      {"a dot before escapes", ".\xe9=", {"..=E9=3D"}},
      {"CR dropped", "one\r\ntwo\rthree", {"one", "twothree"}},
      {"empty lines", "a\n\nb\n", {"a", "", "b"}},
      {"last line without LF", "last", {"last"}},
      {"empty text", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.text, kLineQuotedPrintable), c.lines) << c.name;
}

TEST(MailBodyReader, QuotedPrintableLinesStayWithin76) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += char(i % 3 == 0 ? '=' : (i % 7 == 0 ? ' ' : 'q'));
  for (const std::string& line : Lines(text, kLineQuotedPrintable)) EXPECT_LE(line.size(), 76u) << line;
}

TEST(MailBodyReader, PlainAndVerbatimLines) {
  EXPECT_EQ(Lines("\xe9\tx\r\n.", kLinePlain), (V{"~~x", ".."}));
  EXPECT_EQ(Lines("\xe9\tx", kLinePlain, true), (V{"\xe9\tx"}));
  EXPECT_EQ(Lines("\xe9\tx\n.\nend", kLineVerbatim), (V{"\xe9\tx", "..", "end"}));
}

TEST(MailBodyReader, Base64LinesCarryTheTextWithCrLfLineEnds) {
  std::string text, canonical;
  for (int i = 0; i < 40; ++i) {
    text += "line " + std::to_string(i) + "\n";
    canonical += "line " + std::to_string(i) + "\r\n";
  }
  V lines = Lines(text + "\r\n", kLineBase64);
  ASSERT_FALSE(lines.empty());
  std::string decoded;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 76u) << line;
    // 76 base64 characters decode to at most 57 bytes.
    char out[64];
    decoded.append(out, size_t(zmxDecodeBuffer(line.c_str(), out, int(line.size()))));
  }
  EXPECT_EQ(decoded, canonical + "\r\n");
  for (size_t i = 0; i + 1 < lines.size(); ++i) {  // padding only at the end
    EXPECT_EQ(lines[i].size(), 76u) << i;
    EXPECT_EQ(lines[i].find('='), std::string::npos) << i;
  }
}

TEST(MailBodyReader, AFileIsReadThroughTheWindowWithoutBreaks) {
  std::string path = mailtest::TestFolder() + "body_reader.txt";
  std::string text;
  for (int i = 0; i < 300; ++i) text += std::to_string(i) + std::string(97, '-') + "\n";
  // The explicit length keeps the bytes after the NUL in the string, so the file holds text that
  // the reader must not return.
  text += std::string("tail\n\0after\n", 12);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  auto ch = std::make_unique<ZmxChannel>();
  ch->LogHandle = -1;
  int fd = fileno(std::fopen(path.c_str(), "rb"));
  StartReader(ch.get(), nullptr, fd, kLineVerbatim);
  std::string back;
  char out[kBufSize];
  for (int n, i = 0; i < 1000 && (n = ReadBodyLine(ch.get(), out, kBufSize)) >= 0; ++i)
    back += std::string(out) + "\n";
  EXPECT_EQ(back, text.substr(0, text.find('\0')));  // the NUL byte ends the text
  std::remove(path.c_str());
}

}  // namespace
