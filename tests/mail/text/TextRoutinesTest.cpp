/*
 * Runs the small C-string helpers on literals and local buffers, so the tests share no state and
 * can run in any order. Bytes of '#' planted past the permitted end reveal a write that goes too
 * far. Whether a count includes the closing NUL differs from helper to helper, and the expected
 * values fix which is which.
 */
#include <gtest/gtest.h>

#include <string>

#include "TextRoutines.h"

using namespace zmx;

namespace {

TEST(MailText, CopyTextStopsAtItsCountAndTerminates) {
  std::string longText(200, 'x');
  char dst[140];
  std::fill(std::begin(dst), std::end(dst), '#');
  // The count leaves out the NUL: 128 characters fill dst[0] to dst[127], the NUL goes to
  // dst[128], and dst[129] is the first byte left alone.
  EXPECT_EQ(CopyText(dst, longText.c_str(), 128), 128);
  EXPECT_EQ(std::string(dst), std::string(128, 'x'));
  EXPECT_EQ(dst[129], '#');
  EXPECT_EQ(CopyText(dst, "hello", 128), 5);
  EXPECT_STREQ(dst, "hello");
  EXPECT_EQ(CopyText(nullptr, "a", 4), 0);
  EXPECT_EQ(CopyText(dst, nullptr, 4), 0);
}

TEST(MailText, CopyBoundedHonoursTheBufferSize) {
  char dst[8] = "#######";
  EXPECT_EQ(CopyBounded(dst, "abc", 0), 0);
  EXPECT_STREQ(dst, "#######");
  // Here the size includes the NUL, so 4 gives three characters and a NUL in dst[3]. Size 1 leaves
  // room for the NUL alone, and size 0 writes nothing at all.
  EXPECT_EQ(CopyBounded(dst, "abcdefghij", 4), 3);
  EXPECT_STREQ(dst, "abc");
  EXPECT_EQ(dst[4], '#');
  EXPECT_EQ(CopyBounded(dst, "abc", 1), 0);
  EXPECT_STREQ(dst, "");
}

TEST(MailText, CopyExactTakesEveryByte) {
  char dst[8];
  CopyExact(dst, "ab\0cd", 4);
  // dst starts uninitialised, so the fifth byte can be relied on as zero only if CopyExact adds a
  // NUL after the 4 bytes it was asked for.
  EXPECT_EQ(std::string(dst, 5), std::string("ab\0c\0", 5));
}

TEST(MailText, AppendTextAlwaysTerminatesWithinItsSize) {
  char dst[16] = "abc";
  AppendText(dst, "de", 8);
  EXPECT_STREQ(dst, "abcde");
  char full[16] = "ab";
  full[6] = '#';
  AppendText(full, "0123456789", 4);  // room for 3 characters and the NUL
  EXPECT_STREQ(full, "ab012");
  EXPECT_EQ(full[6], '#');
  AppendText(full, "zz", 0);
  EXPECT_STREQ(full, "ab012");
}

TEST(MailText, CompareNoCaseTable) {
  struct Case {
    const char* a;
    const char* b;
    int n;
    // 1 means equal and 0 different, the reverse of strcmp. A count of 0 never matches, and "["
    // against "{" shows that only letters are folded, though the two differ by the same bit as a
    // letter's cases.
    int expected;
  } cases[] = {
      {"AUTH", "auth", 4, 1},     {"To:", "To", 3, 0},       {"abc", "abc", 10, 1},
      {"Subject: x", "SUBJECT:", 8, 1}, {"abc", "abd", 3, 0}, {"abc", "abd", 2, 1},
      {"abc", "abc", 0, 0},       {"", "", 5, 1},            {"[", "{", 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareNoCase(c.a, c.b, c.n), c.expected) << c.a << " / " << c.b << " / " << c.n;
  EXPECT_EQ(CompareNoCase(nullptr, "a", 1), 0);
}

TEST(MailText, FindTextTable) {
  const char* line = "250-AUTH PLAIN LOGIN";
  EXPECT_EQ(FindText(line, " LOGIN"), line + 14);
  EXPECT_EQ(FindText("250-AUTH PLAIN LOGI", " LOGIN"), nullptr);
  EXPECT_EQ(FindText(line, "p"), line + 9);
  EXPECT_EQ(FindText(line, "auth"), line + 4);
  EXPECT_EQ(FindText(line, ""), nullptr);
  EXPECT_EQ(FindText("ab", "abc"), nullptr);
}

TEST(MailText, FindCharAndIndexOfChar) {
  const char* text = "ab\0\r";
  const char* abc = "abc";
  EXPECT_EQ(FindChar(abc, 'b'), abc + 1);
  EXPECT_EQ(FindChar(abc, 'z'), nullptr);
  EXPECT_EQ(FindChar(abc, '\0'), abc + 3);
  EXPECT_EQ(IndexOfChar(text, '\r', 4), -1);  // the NUL ends the search
  EXPECT_EQ(IndexOfChar("a\rb", '\r', 3), 1);
  EXPECT_EQ(IndexOfChar("a\rb", '\r', 1), -1);
}

TEST(MailText, HexValueReadsVersionWords) {
  EXPECT_EQ(HexValue("0364", 4), 0x364);
  EXPECT_EQ(HexValue("0109", 4), 0x109);
  EXPECT_EQ(HexValue("fF", 2), 0xFF);
  // A character that is no hex digit adds nothing but keeps its place: 1 * 16 + 0 = 0x10.
  EXPECT_EQ(HexValue("1x", 2), 0x10);
}

TEST(MailText, FileNamePartTable) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"C:\\mail\\pics\\logo.gif", "logo.gif"},
      {"C:logo.gif", "logo.gif"},
      {"logo.gif", "logo.gif"},
      {"/home/user/pics/logo.gif", "logo.gif"},
      {"pics/logo.gif", "logo.gif"},
      {"/logo.gif", "/logo.gif"},
      {"dir\\", ""},
      {"dir/", ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(FileNamePart(c.path), c.name) << c.path;
}

}  // namespace
