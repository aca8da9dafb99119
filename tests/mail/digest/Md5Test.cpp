/*
 * Checks the MD5 and HMAC-MD5 routines against published vectors, comparing digests as lower-case
 * hex. Two helpers turn a string into a hex digest, one through the init, update, final sequence
 * and one through the single HMAC call. Further tests cover input arriving in pieces, keys longer
 * than a block, and the text variant that takes C strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "Md5.h"

using namespace zmx;

namespace {

std::string Md5Hex(const std::string& data) {
  Md5Context ctx;
  Md5Init(&ctx);
  Md5Update(&ctx, data.data(), unsigned(data.size()));
  unsigned char digest[16];
  Md5Final(digest, &ctx);
  // 16 digest bytes give 32 hex digits, plus one place for the terminator.
  char hex[33];
  DigestToHex(digest, hex);
  return hex;
}

std::string HmacHex(const std::string& data, const std::string& key) {
  unsigned char digest[16];
  // Passing explicit lengths lets data and key hold any byte value, including NUL.
  HmacMd5(data.data(), int(data.size()), key.data(), int(key.size()), digest);
  char hex[33];
  DigestToHex(digest, hex);
  return hex;
}

TEST(MailMd5, Rfc1321TestSuite) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.text), c.digest) << c.text;
}

TEST(MailMd5, UpdateInPiecesEqualsOneUpdate) {
  std::string text(1000, 'q');
  Md5Context ctx;
  Md5Init(&ctx);
  // Since 37 does not divide the 64-byte MD5 block, pieces straddle block borders and the context
  // has to carry partial blocks over. 27 full pieces cover 999 bytes, so the last one is a single
  // byte.
  for (size_t i = 0; i < text.size(); i += 37)
    Md5Update(&ctx, text.data() + i, unsigned(std::min<size_t>(37, text.size() - i)));
  unsigned char digest[16];
  Md5Final(digest, &ctx);
  char hex[33];
  DigestToHex(digest, hex);
  EXPECT_EQ(std::string(hex), Md5Hex(text));
}

TEST(MailHmacMd5, Rfc2104AndRfc2202Vectors) {
  EXPECT_EQ(HmacHex("Hi There", std::string(16, '\x0b')), "9294727a3638bb1c13f48ef8158bfc9d");
  EXPECT_EQ(HmacHex("what do ya want for nothing?", "Jefe"), "750c783e6ab0b503eaa86e310a5db738");
  EXPECT_EQ(HmacHex(std::string(50, '\xdd'), std::string(16, '\xaa')),
            "56be34521d144c88dbb8c733f0e8b3f6");
}

TEST(MailHmacMd5, KeyLongerThan64BytesIsHashedFirst) {
  std::string key(80, '\xaa');
  EXPECT_EQ(HmacHex("Test Using Larger Than Block-Size Key - Hash Key First", key),
            "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd");
  // This text is 73 bytes long, so key and data both exceed one 64-byte block.
  EXPECT_EQ(HmacHex("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data", key),
            "6f630fad67cda0ee1fb1f562db3aa53e");
}

TEST(MailHmacMd5, TextStopsAtItsFirstCR) {
  const char* challenge = "<1896.697170952@postoffice.reston.mci.net>";
  unsigned char a[16], b[16];
  HmacMd5Text(challenge, "tanstaaftanstaaf", a);
  // The digest must match the one without a line end, so a challenge can be passed on just as it
  // was received.
  std::string withLineEnd = std::string(challenge) + "\r\n";
  HmacMd5Text(withLineEnd.c_str(), "tanstaaftanstaaf", b);
  char hexA[33], hexB[33];
  DigestToHex(a, hexA);
  DigestToHex(b, hexB);
  EXPECT_STREQ(hexA, "b913a602c7eda7a495b4e6e7334d3890");  // RFC 2195's example
  EXPECT_STREQ(hexB, hexA);
}

TEST(MailHmacMd5, AnEmptyKeyIsAZeroLengthKey) {
  EXPECT_EQ(HmacHex("", ""), "74e6f7298a9c2d168935f58c001bad88");
  unsigned char digest[16];
  // An empty key is accepted and answered with 1, and the digest is still computed.
  EXPECT_EQ(HmacMd5Text("<1896.697170952@postoffice.reston.mci.net>\r\n", "", digest), 1);
  char hex[33];
  DigestToHex(digest, hex);
  EXPECT_STREQ(hex, "a00b54b824afa19ec2de0f73cb2a04c2");
}

}  // namespace
