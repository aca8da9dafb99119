/*
 * Checks how a single line is copied out of a text, found by its beginning or by its number. The
 * result counts the line end but not the terminator, and 0 stands for a line that is absent or
 * does not fit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zmxmail.h"

namespace {

const char kHeaders[] = "From: <a@b.c>\r\nSubject: Alarm\r\nTo: <d@e.f>\r\n";

TEST(MailExtract, ExtractTextFindsAHeaderWithoutRegardToCase) {
  char buf[64];
  EXPECT_EQ(zmxExtractText(kHeaders, "subject:", buf, sizeof buf), 16);
  EXPECT_STREQ(buf, "Subject: Alarm\r\n");
  EXPECT_EQ(zmxExtractText(kHeaders, "Cc:", buf, sizeof buf), 0);
  EXPECT_EQ(zmxExtractText(nullptr, "a", buf, sizeof buf), 0);
}

TEST(MailExtract, ExtractTextStopsAtTheEndOfTheText) {
  char buf[64];
  EXPECT_EQ(zmxExtractText("x: last", "x:", buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "x: last");
}

TEST(MailExtract, ALineLongerThanTheBufferGivesZeroButATerminatedText) {
  char buf[16];
  std::memset(buf, '#', sizeof buf);
  // Eight bytes hold the 7 characters of "Subject" and the terminator. The bytes behind them must
  // stay '#', and a size of 0 must not write even a terminator.
  EXPECT_EQ(zmxExtractText(kHeaders, "Subject:", buf, 8), 0);
  EXPECT_EQ(std::string(buf), "Subject");
  EXPECT_EQ(std::string(buf + 8, 8), std::string(8, '#'));
  EXPECT_EQ(zmxExtractText(kHeaders, "Subject:", buf + 8, 0), 0);
  EXPECT_EQ(buf[8], '#');
}

TEST(MailExtract, ExtractLineTable) {
  struct Case {
    int line;
    int result;
    const char* text;
  } cases[] = {{1, 15, "From: <a@b.c>\r\n"}, {0, 15, "From: <a@b.c>\r\n"},
               {2, 16, "Subject: Alarm\r\n"}, {3, 13, "To: <d@e.f>\r\n"},
               {4, 0, ""}, {5, 0, nullptr}};
  for (const auto& c : cases) {
    char buf[64] = "";
    EXPECT_EQ(zmxExtractLine(kHeaders, c.line, buf, sizeof buf), c.result) << c.line;
    if (c.text) {
      EXPECT_STREQ(buf, c.text) << c.line;
    }
  }
  char buf[64];
  EXPECT_EQ(zmxExtractLine("one\ntwo\n", 3, buf, sizeof buf), 0);
  EXPECT_EQ(zmxExtractLine("one\ntwo", 3, buf, sizeof buf), 0);
}

}  // namespace
