// MD5 (RFC 1321) and HMAC-MD5 (RFC 2104) for the CRAM-MD5 and APOP logins.
#pragma once

#include <cstdint>

namespace zmx {

struct Md5Context {
  uint32_t state[4];
  uint32_t count[2];  // bits, low word first
  unsigned char buffer[64];
};

void Md5Init(Md5Context* ctx);
void Md5Update(Md5Context* ctx, const void* data, unsigned len);
// Writes the 16-byte digest and clears the context.
void Md5Final(unsigned char digest[16], Md5Context* ctx);

void HmacMd5(const char* data, int dataLen, const char* key, int keyLen, unsigned char digest[16]);
// HMAC-MD5 of text up to its first CR, keyed by the NUL-terminated key.
int HmacMd5Text(const char* text, const char* key, unsigned char digest[16]);
// 32 lower-case hexadecimal digits and a NUL.
void DigestToHex(const unsigned char digest[16], char out[33]);

}  // namespace zmx
