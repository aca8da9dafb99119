/*
 * Feeds short mail lines to the decoding helpers and compares both the text they leave behind and
 * the number they return. The quoted-printable cases run from a table, one test per row, while
 * in-place decoding, character cutting, dot unstuffing and encoded-word detection have their own
 * tests on writable arrays, because those calls change the line they are given.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HeaderWords.h"
#include "LineDecoders.h"

using namespace zmx;

namespace {

struct QpCase {
  const char* name;
  std::string source;
  std::string decoded;
};

const QpCase kQpCases[] = {
    {"EscapeGivesItsByte", "caf=E9\r\n", "caf\xE9\r\n"},
    {"LowerCaseDigitsGiveTheSameByte", "caf=e9 cr=e8me\r\n", "caf\xE9 cr\xE8me\r\n"},
    {"EscapedEqualsAndBlank", "a=3Db=20c\r\n", "a=b c\r\n"},
    {"SoftBreakDropsTheLineEnd", "to be continued=\r\n", "to be continued"},
    {"EqualsAtTheEndOfTheText", "no line end=", "no line end"},
    {"EqualsWithOneCharacterLeft", "cut=4", "cut"},
    {"EqualsBeforeBareLineFeed", "bare=\n", "bare"},
    {"EqualsBeforeQuoteStays", "name=\"x\"\r\n", "name=\"x\"\r\n"},
    {"EqualsBeforeQuestionMarkStays", "a=?b\r\n", "a=?b\r\n"},
    {"EqualsBeforeNonDigitsStays", "=ZZ=G1\r\n", "=ZZ=G1\r\n"},
    {"EncodedNulIsKept", std::string("=00x", 4), std::string("\0x", 2)},
    {"EmptyLine", "", ""},
    {"PlainLineIsCopied", "Hello, world\r\n", "Hello, world\r\n"},
};

class QpDecodeLineTest : public ::testing::TestWithParam<QpCase> {};

TEST_P(QpDecodeLineTest, DecodesOneLine) {
  const QpCase& c = GetParam();
  char out[64];
  // The filler makes the terminator check below meaningful: a NUL at out[n] must have been written
  // by the decoder.
  std::memset(out, '#', sizeof out);
  int n = QpDecodeLine(c.source.c_str(), out);
  // Building the string from the returned length keeps a decoded NUL in the comparison, which a C
  // string compare would cut off.
  EXPECT_EQ(std::string(out, size_t(n)), c.decoded);
  EXPECT_EQ(out[n], '\0');
}

INSTANTIATE_TEST_SUITE_P(Lines, QpDecodeLineTest, ::testing::ValuesIn(kQpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QpDecodeLine, DecodesInPlace) {
  // Source and target may be the same buffer: =41 and =42 shrink to A and B, C is copied, and the
  // final soft break adds nothing, which leaves 3.
  char line[] = "=41=42C=\r\n";
  EXPECT_EQ(QpDecodeLine(line, line), 3);
  EXPECT_STREQ(line, "ABC");
}

TEST(CutChars, RemovesLeadingCharacters) {
  char a[] = "abcdef";
  CutChars(a, 2);
  EXPECT_STREQ(a, "cdef");
  char b[] = "abc";
  CutChars(b, 5);
  EXPECT_STREQ(b, "");
  char c[] = "abc";
  CutChars(c, 0);
  EXPECT_STREQ(c, "abc");
}

TEST(UnstuffLine, DropsTheDoubledDot) {
  char line[] = "..hidden\r\n";
  EXPECT_EQ(UnstuffLine(line, 10), 9);
  EXPECT_STREQ(line, ".hidden\r\n");
  char empty[] = "";
  EXPECT_EQ(UnstuffLine(empty, 0), 0);
}

struct TypeCase {
  const char* text;
  // 1 stands for the q form, 2 for the b form and 0 for no word in a recognised charset and form.
  int type;
};

TEST(EncodedWordType, NamesTheFormOfTheFirstDecodedCharset) {
  const TypeCase cases[] = {
      {"Subject: =?iso-8859-1?q?caf=E9?=", 1},
      {"Subject: =?ISO-8859-1?Q?caf=E9?=", 1},
      {"Subject: =?windows-1252?B?Y2Fm6Q==?=", 2},
      {"From: =?big5?q?=A4=A4?= <a@b>", 1},
      {"From: =?big5?b?pKQ=?= <a@b>", 2},
      // iso-8859-1 is tried before windows-1252, whatever comes first.
      {"Subject: =?windows-1252?q?a?= =?iso-8859-1?b?YQ==?=", 2},
      {"Subject: =?windows-1252?b?YQ==?= =?iso-8859-1?q?a?=", 1},
      {"Subject: =?utf-8?q?caf=C3=A9?=", 0},
      {"Subject: =?iso-8859-15?q?caf=E9?=", 0},
      {"Subject: =?iso-8859-1?x?abc?=", 0},
      {"Subject: plain", 0},
      {"", 0},
  };
  for (const TypeCase& c : cases) EXPECT_EQ(EncodedWordType(c.text), c.type) << c.text;
}

}  // namespace
