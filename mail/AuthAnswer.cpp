/*
 * Formats a digest login reply into the channel, computing the keyed digest first for CRAM-MD5.
 */
#include "AuthAnswer.h"

#include <cstdio>

#include "Md5.h"

namespace zmx {

void AuthAnswer(ZmxChannel* ch, const unsigned char digest[16]) {
  // 16 bytes give 32 digits, plus the NUL.
  char hex[33];
  DigestToHex(digest, hex);
  std::snprintf(ch->Challenge, sizeof ch->Challenge, "%s %s", ch->User, hex);
}

void CramMd5Answer(ZmxChannel* ch, const char* challenge) {
  unsigned char digest[16];
  HmacMd5Text(challenge, ch->AuthPassword, digest);
  AuthAnswer(ch, digest);
}

}  // namespace zmx
