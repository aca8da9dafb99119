/*
 * Checks which text zmxErrorText gives for a code, how it is cut to the caller's buffer and what
 * is returned. Every test attaches one channel and releases it afterwards. The SMTP text takes its
 * tail from that channel's ReplyBuf, and the file errors take theirs from the names set
 * beforehand. The last test asks the table directly through ErrorTextOf.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ErrorTable.h"
#include "Frame.h"
#include "zmxmail.h"

using namespace zmx;

namespace {

class ErrorTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(zmxAttach(1), 1); }
  void TearDown() override { zmxRelease(); }
};

TEST_F(ErrorTextTest, TextsAndTheirCuts) {
  std::snprintf(ChannelAt(0)->ReplyBuf, kBufSize, "550 5.1.1 <nobody@example.com>: Recipient address rejected: User unknown\r\n");
  // bufLen counts the terminating null, so 10 leaves room for the 9 characters of "Must call". The
  // SMTP text is a 21-character lead followed by the reply: 80 gives 79 characters, 58 of them
  // from the reply, and 22 fits just the lead. With 10 the lead is cut and the result is 0, though
  // 9 characters are stored.
  struct Case {
    int code;
    int bufLen;
    int result;
    std::string text;
  } cases[] = {
      {ZMX_E_NOT_ATTACHED, 80, 26, "Must call zmxAttach first."},
      {ZMX_E_NOT_ATTACHED, 10, 9, "Must call"},
      {ZMX_E_TIMED_OUT, 80, 15, "tarn timed out."},
      {-10061, 80, 34, "Connection refused by remote host."},
      {-11001, 80, 20, "Host does not exist."},
      {ZMX_E_SMTP_ERROR, 80, 79,
       std::string("SMTP returned error. 550 5.1.1 <nobody@example.com>: Recipient address rejected: User unknown\r\n")
           .substr(0, 79)},
      {ZMX_E_SMTP_ERROR, 10, 0, "SMTP retu"},
      {ZMX_E_SMTP_ERROR, 22, 21, "SMTP returned error. "},
      {-1005, 80, 0, ""},
      {-104, 80, 0, ""},
      {0, 80, 13, "Cannot comply"},
  };
  for (const auto& c : cases) {
    char buf[200];
    // The filler shows a write past the limit: buf[bufLen] must still be '#'.
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(zmxErrorText(0, c.code, buf, c.bufLen), c.result) << c.code << "/" << c.bufLen;
    EXPECT_EQ(std::string(buf), c.text) << c.code << "/" << c.bufLen;
    EXPECT_EQ(buf[c.bufLen], '#') << c.code << "/" << c.bufLen;
  }
  char buf[4] = "##";
  EXPECT_EQ(zmxErrorText(0, ZMX_E_TIMED_OUT, buf, 0), 0);
  EXPECT_STREQ(buf, "##");
  EXPECT_EQ(zmxErrorText(1, ZMX_E_TIMED_OUT, buf, 4), ZMX_E_CHANNEL_RANGE);
}

TEST_F(ErrorTextTest, FileErrorsNameTheirFile) {
  char buf[128];
  zmxErrorText(0, ZMX_E_CANNOT_OPEN_FILE, buf, sizeof buf);
  EXPECT_EQ(std::string(buf).substr(0, 17), "Cannot open file ");
  // The leading '@' does not appear in the text, which makes 17 + 11 = 28 characters.
  SetOpenErrorName("@missing.htm");
  EXPECT_EQ(zmxErrorText(0, ZMX_E_CANNOT_OPEN_FILE, buf, sizeof buf), 28);
  EXPECT_STREQ(buf, "Cannot open file missing.htm");
  // Of a 70-character name the first 50 are shown.
  SetOpenErrorName(std::string(70, 'n').c_str());
  zmxErrorText(0, ZMX_E_CANNOT_OPEN_FILE, buf, sizeof buf);
  EXPECT_EQ(std::string(buf), "Cannot open file " + std::string(50, 'n'));
  SetCreateErrorName("out.txt");
  zmxErrorText(0, ZMX_E_CANNOT_CREATE_FILE, buf, sizeof buf);
  EXPECT_STREQ(buf, "Cannot create file out.txt");
}

TEST_F(ErrorTextTest, EveryLibraryCodeHasItsText) {
  const int codes[] = {0,   -1,  -4,  -5,  -7,  -8,  -9,  -12, -18, -31, -32, -34, -35,
                       -36, -37, -38, -39, -40, -41, -43, -44, -45, -46, -47, -48, -49,
                       -50, -51, -52, -53, -54, -55, -56, -57, -58, -59, -61, -62, -63,
                       -64, -65, -66, -67, -68, -69, -70, -71, -72, -73};
  for (int code : codes) EXPECT_NE(ErrorTextOf(code), nullptr) << code;
  const int socketCodes[] = {-10004, -10009, -10013, -10014, -10022, -10024, -10035, -10036,
                             -10037, -10038, -10039, -10040, -10041, -10042, -10043, -10044,
                             -10045, -10047, -10048, -10049, -10050, -10051, -10052, -10053,
                             -10054, -10055, -10056, -10057, -10058, -10060, -10061, -10064,
                             -10065, -10091, -10092, -10093, -11001, -11002, -11003, -11004};
  for (int code : socketCodes) EXPECT_NE(ErrorTextOf(code), nullptr) << code;
  // A code without an entry gives null, not an empty string.
  EXPECT_EQ(ErrorTextOf(-2), nullptr);
  EXPECT_EQ(ErrorTextOf(999), nullptr);
}

}  // namespace
