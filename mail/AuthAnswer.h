// Answers of the digest logins, built in the channel's Challenge field.
#pragma once

#include "Channel.h"

namespace zmx {

// Challenge := User, a blank and the digest as 32 lower-case hexadecimal digits.
void AuthAnswer(ZmxChannel* ch, const unsigned char digest[16]);
// CRAM-MD5 (RFC 2195): the HMAC-MD5 of the decoded challenge (up to its first
// CR) keyed by the AUTH password.
void CramMd5Answer(ZmxChannel* ch, const char* challenge);

}  // namespace zmx
