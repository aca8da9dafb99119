/*
 * Checks the base64, quoting, UTF-8 and uuencode conversions against known texts, at their size
 * limits and on incomplete input. The helpers Encode and Decode turn a call on raw buffers into
 * one on strings, using the returned count as the length. Many output buffers are filled with '#'
 * beforehand, so that a byte written where none belongs shows up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Encodings.h"
#include "MailSamples.h"
#include "zmxmail.h"

namespace {

// Twice the input plus 16 leaves room for the growth by a third, the padding and the line ends:
// 200 bytes become 276, and 416 are there. The count becomes an unsigned length, so negative
// results must not pass through here; the test with length -1 calls zmxEncodeBuffer directly.
std::string Encode(const std::string& in) {
  std::vector<char> out(in.size() * 2 + 16, '#');
  int n = zmxEncodeBuffer(in.data(), out.data(), int(in.size()));
  return std::string(out.data(), size_t(n));
}

std::string Decode(const std::string& in) {
  std::vector<char> out(in.size() + 8, '#');
  int n = zmxDecodeBuffer(in.data(), out.data(), int(in.size()));
  return std::string(out.data(), size_t(n));
}

// 57 bytes are 19 groups of three, which give 76 characters and a CR LF, 78 in all. The 58th byte
// starts a second line, "YQ==" with its own CR LF, which makes 84.
TEST(MailBase64, EncodeBufferBreaksLinesEvery57Bytes) {
  EXPECT_EQ(Encode("abc"), "YWJj\r\n");
  std::string b57(57, 'a'), b58(58, 'a');
  std::string e57 = Encode(b57);
  EXPECT_EQ(e57.size(), 78u);
  EXPECT_EQ(e57.substr(76), "\r\n");
  EXPECT_EQ(e57.find('\r'), 76u);
  std::string e58 = Encode(b58);
  EXPECT_EQ(e58.size(), 84u);
  EXPECT_EQ(e58.substr(78), "YQ==\r\n");
  EXPECT_EQ(Encode(""), "");
  char out[8] = "#######";
  EXPECT_EQ(zmxEncodeBuffer("abc", out, -1), 0);
  EXPECT_STREQ(out, "#######");
}

TEST(MailBase64, ResultCountsFollowTheFormula) {
  for (int n : {1, 2, 3, 56, 57, 58, 114, 115, 200}) {
    std::string in(size_t(n), '\xff');
    // Four characters for each group begun and two for each line begun. For n = 58 this is 4 * 20
    // + 2 * 2 = 84, for n = 57 it is 4 * 19 + 2 * 1 = 78.
    int expected = 4 * ((n + 2) / 3) + 2 * ((n + 56) / 57);
    EXPECT_EQ(int(Encode(in).size()), expected) << n;
    EXPECT_EQ(Decode(Encode(in)), in) << n;
  }
}

// Only one byte is to be encoded, but the byte behind it differs between the two arrays. Equal
// results show that the unused bits of the last group are filled with zeros and not taken from
// memory after the input.
TEST(MailBase64, PaddingIgnoresTheBytesAfterTheInput) {
  char a[2] = {'M', 'x'};
  char b[2] = {'M', 'y'};
  char outA[8], outB[8];
  ASSERT_EQ(zmxEncodeBuffer(a, outA, 1), 6);
  ASSERT_EQ(zmxEncodeBuffer(b, outB, 1), 6);
  EXPECT_EQ(std::string(outA, 6), "TQ==\r\n");
  EXPECT_EQ(std::string(outB, 6), "TQ==\r\n");
  EXPECT_EQ(Encode("Ma"), "TWE=\r\n");
}

TEST(MailBase64, DecodeBufferKeepsALastLineWithoutCR) {
  EXPECT_EQ(Decode("YWJj\r\nZGVm"), "abcdef");
  EXPECT_EQ(Decode("YWJj\r\nZGVm\r\n"), "abcdef");
  EXPECT_EQ(Decode("YWJj"), "abc");
}

// Mailers and servers break base64 as they like: every layout gives the
// bytes that were encoded, and the count of them.
TEST(MailBase64, DecodeBufferTakesAnyLineLayout) {
  struct Layout {
    const char* name;
    size_t width;
    bool blank;
    const char* eol;
  } layouts[] = {{"CR LF", 76, false, "\r\n"},        {"LF", 76, false, "\n"},
                 {"70 characters", 70, false, "\r\n"}, {"a blank inside", 72, true, "\r\n"},
                 {"LF, 70 and a blank", 70, true, "\n"}};
  // These sizes leave 0, 1 and 2 bytes after the last whole group, so texts with no '=', with two
  // and with one are all covered.
  for (size_t size : {999u, 1000u, 1001u}) {
    const std::string data = mailtest::SampleBinary(size);
    for (const Layout& layout : layouts) {
      for (bool padded : {true, false}) {
        SCOPED_TRACE(std::string(layout.name) + ", " + std::to_string(size) +
                     (padded ? " bytes" : " bytes, no padding"));
        std::string text = mailtest::Base64Lines(data, layout.width, layout.blank, layout.eol);
        if (!padded) text.erase(std::remove(text.begin(), text.end(), '='), text.end());
        std::vector<char> out(text.size() + 8, '#');
        int n = zmxDecodeBuffer(text.data(), out.data(), int(text.size()));
        EXPECT_EQ(n, int(size));
        // A negative count is turned into 0 here, so that a failure is reported as a mismatch
        // instead of asking for a string of enormous length.
        EXPECT_EQ(std::string(out.data(), size_t(n < 0 ? 0 : n)), data);
        EXPECT_EQ(out[size], '#') << "nothing written past the bytes";
      }
    }
  }
  // Without any line end at all, and lines that are not whole groups.
  EXPECT_EQ(Decode("YWJjZA"), "abcd");
  // Groups may run across line ends, and the padding may even stand on a line of its own.
  EXPECT_EQ(Decode("YW\r\nJjZA\r\n=="), "abcd");
  EXPECT_EQ(Decode("YWJ\njZGVm\n"), "abcdef");
}

// The line decoder works on whole groups of four: "YWJ" gives nothing and "YWJjZ" gives the three
// bytes of its first group. zmxDecodeBuffer differs here, as it also decodes an unpadded rest.
TEST(MailBase64, DecodeLinePadding) {
  char out[16];
  EXPECT_EQ(zmx::Base64DecodeLine("YQ==", out, 4), 1);
  EXPECT_EQ(out[0], 'a');
  EXPECT_EQ(zmx::Base64DecodeLine("YWI=", out, 4), 2);
  EXPECT_EQ(std::string(out, 2), "ab");
  EXPECT_EQ(zmx::Base64DecodeLine("YWJ", out, 3), 0);
  EXPECT_EQ(zmx::Base64DecodeLine("YWJjZ", out, 5), 3);  // a partial group is not used
}

TEST(MailQuote, QuoteBufferEscapesEqualsLineEndsAnd8BitBytes) {
  char out[100];
  // 'a' and 'b' stay single and three characters are escaped to three each, so 2 + 9 = 11. The
  // count leaves out the terminating zero.
  EXPECT_EQ(zmxQuoteBuffer("a=b\r\n", out, 100), 11);
  EXPECT_STREQ(out, "a=3Db=0D=0A");
  // Size 5 holds "a=3D" and its terminating zero; the 'b' no longer fits.
  EXPECT_EQ(zmxQuoteBuffer("a=b\r\n", out, 5), 4);
  EXPECT_STREQ(out, "a=3D");
  EXPECT_EQ(zmxQuoteBuffer("\xe9", out, 100), 3);
  EXPECT_STREQ(out, "=E9");
  EXPECT_EQ(zmxQuoteBuffer("x\t\x7f", out, 100), 7);
  EXPECT_STREQ(out, "x=09=7F");
}

TEST(MailQuote, TrailingBlanksStayBlanks) {
  char out[100];
  EXPECT_EQ(zmxQuoteBuffer("end  ", out, 100), 5);
  EXPECT_STREQ(out, "end  ");
}

TEST(MailQuote, QuoteBufferNeverWritesPastItsSize) {
  char out[12];
  // The full result would take 19 characters and a zero, so every size tried cuts the text short.
  // At size 0 not even the zero may be written; from 1 on the text must end with one inside the
  // size.
  for (int size = 0; size <= 8; ++size) {
    std::memset(out, '#', sizeof out);
    int n = zmxQuoteBuffer("===a===", out, size);
    if (size < 1) {
      EXPECT_EQ(n, 0);
      EXPECT_EQ(out[0], '#');
      continue;
    }
    EXPECT_LT(n, size) << size;
    EXPECT_EQ(out[n], '\0') << size;
    for (int i = size; i < 12; ++i) EXPECT_EQ(out[i], '#') << size;
  }
}

// The rows stand on both sides of each change of length: 0x7F and 0x80 for one and two bytes,
// 0x7FF and 0x800 for two and three. 0xFFFF is the largest code that fits the two bytes the
// decoder fills.
TEST(MailUtf8, EncodeAtTheBoundaries) {
  struct Case {
    int code;
    std::string bytes;
  } cases[] = {{0x41, "A"},
               {0x7F, "\x7f"},
               {0x80, "\xc2\x80"},
               {0xE9, "\xc3\xa9"},
               {0x5D0, "\xd7\x90"},
               {0x7FF, "\xdf\xbf"},
               {0x800, "\xe0\xa0\x80"},
               {0xFFFF, "\xef\xbf\xbf"}};
  for (const auto& c : cases) {
    char out[4];
    EXPECT_EQ(zmxEncodeUTF8(c.code, out), int(c.bytes.size())) << c.code;
    EXPECT_EQ(std::string(out), c.bytes) << c.code;
    char back[2];
    EXPECT_EQ(zmxDecodeUTF8(out, back), int(c.bytes.size())) << c.code;
    // The decoder stores the low byte first. The masks keep a signed char from spreading its sign
    // bit over the upper bits.
    EXPECT_EQ((back[0] & 0xFF) | (back[1] & 0xFF) << 8, c.code) << c.code;
  }
}

TEST(MailUtf8, DecodeRefusesInvalidLeadBytes) {
  char out[2] = {'#', '#'};
  // Continuation bytes and leads of four-byte or impossible sequences are refused, and so are the
  // last two entries, whose leads are valid but whose sequences break off.
  for (const char* bad : {"\x80", "\xbf", "\xf0\x9f\x98\x80", "\xff", "\xc3", "\xe0\xa0"}) {
    EXPECT_EQ(zmxDecodeUTF8(bad, out), 0) << int(bad[0] & 0xFF);
    EXPECT_EQ(out[0], '#');
  }
  EXPECT_EQ(zmxDecodeUTF8("\xe0\xa0\x80", out), 3);
  EXPECT_EQ(out[0], 0x00);
  EXPECT_EQ(out[1], 0x08);
}

// Each character stands for its code less 32: "86)C" gives 24, 22, 9 and 35, whose 24 bits are
// "abc". No length character is expected in front. An incomplete group adds nothing, so two
// characters give 0 and six give 3 bytes; a backquote counts as zero.
TEST(MailUu, DecodesFromTheFirstCharacter) {
  char out[16];
  EXPECT_EQ(zmxDecodeUU("86)C", out), 3);
  EXPECT_EQ(std::string(out, 3), "abc");
  EXPECT_EQ(zmxDecodeUU("86)C\r\n", out), 3);
  EXPECT_EQ(zmxDecodeUU("86", out), 0);
  EXPECT_EQ(zmxDecodeUU("``````", out), 3);
  EXPECT_EQ(std::string(out, 3), std::string(3, '\0'));
}

}  // namespace
