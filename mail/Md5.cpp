/*
 * Computes MD5 digests and the keyed HMAC-MD5 built on them. A digest runs through Md5Init, any
 * number of Md5Update calls and Md5Final, which share one Md5Context holding the bit count, the
 * running state and an unfinished 64-byte block. Full blocks go to Transform; the rest waits in
 * the buffer. HmacMd5 runs this sequence twice, and DigestToHex makes the result printable.
 */
#include "Md5.h"

#include <cstring>

#include "TextRoutines.h"

namespace zmx {

namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// n must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined; kShift stays
// within 4 to 23.
uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void Transform(uint32_t state[4], const unsigned char block[64]) {
  uint32_t m[16];
  // Assembles words low byte first whatever the host's byte order: 01 02 03 04 becomes 0x04030201.
  for (int i = 0; i < 16; ++i)
    m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 |
           uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // Steps 16, 17 and 18 take words 1, 6 and 11. The factors 5, 3 and 7 are odd, so each round
      // still uses each of the 16 words once.
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    uint32_t next = b + RotateLeft(a + f + kSine[i] + m[g], kShift[i]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void Md5Init(Md5Context* ctx) {
  ctx->count[0] = ctx->count[1] = 0;
  ctx->state[0] = 0x67452301;
  ctx->state[1] = 0xefcdab89;
  ctx->state[2] = 0x98badcfe;
  ctx->state[3] = 0x10325476;
}

void Md5Update(Md5Context* ctx, const void* data, unsigned len) {
  const auto* input = static_cast<const unsigned char*>(data);
  // Must be read before the count grows: it is the number of bytes already waiting in the buffer.
  unsigned index = (ctx->count[0] >> 3) & 0x3F;
  uint32_t bits = uint32_t(len) << 3;
  // A sum smaller than its addend has wrapped: 0xFFFFFFF8 + 0x10 gives 8, so one is carried. The
  // next line adds the three bits that the shift of len pushed out.
  if ((ctx->count[0] += bits) < bits) ++ctx->count[1];
  ctx->count[1] += uint32_t(len) >> 29;
  unsigned room = 64 - index;
  unsigned i = 0;
  // With 60 bytes waiting and 70 new ones, 4 complete the buffer, 64 are transformed straight from
  // the input and 2 are kept.
  if (len >= room) {
    std::memcpy(ctx->buffer + index, input, room);
    Transform(ctx->state, ctx->buffer);
    for (i = room; i + 63 < len; i += 64) Transform(ctx->state, input + i);
    index = 0;
  }
  std::memcpy(ctx->buffer + index, input + i, len - i);
}

void Md5Final(unsigned char digest[16], Md5Context* ctx) {
  unsigned char bits[8];
  // Saved before padding, because Md5Update counts the padding too.
  for (int i = 0; i < 8; ++i) bits[i] = static_cast<unsigned char>(ctx->count[i / 4] >> (8 * (i % 4)));
  unsigned index = (ctx->count[0] >> 3) & 0x3F;
  // Pads to 56 bytes modulo 64 with at least one byte: index 55 takes 1, index 56 takes 64. The 8
  // length bytes then complete the last block.
  unsigned padLen = index < 56 ? 56 - index : 120 - index;
  static const unsigned char kPadding[64] = {0x80};
  Md5Update(ctx, kPadding, padLen);
  Md5Update(ctx, bits, 8);
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<unsigned char>(ctx->state[i / 4] >> (8 * (i % 4)));
  // The context needs Md5Init before it can be used again.
  std::memset(ctx, 0, sizeof *ctx);
}

void HmacMd5(const char* data, int dataLen, const char* key, int keyLen, unsigned char digest[16]) {
  unsigned char keyDigest[16];
  // A key of exactly 64 bytes is used as it is; a longer one is replaced by its 16-byte digest.
  // Shorter keys are filled up with zeros by the pads below.
  if (keyLen > 64) {
    Md5Context ctx;
    Md5Init(&ctx);
    Md5Update(&ctx, key, unsigned(keyLen));
    Md5Final(keyDigest, &ctx);
    key = reinterpret_cast<const char*>(keyDigest);
    keyLen = 16;
  }
  unsigned char innerPad[64] = {}, outerPad[64] = {};
  std::memcpy(innerPad, key, size_t(keyLen));
  std::memcpy(outerPad, key, size_t(keyLen));
  for (int i = 0; i < 64; ++i) {
    innerPad[i] ^= 0x36;
    outerPad[i] ^= 0x5C;
  }
  unsigned char inner[16];
  Md5Context ctx;
  Md5Init(&ctx);
  Md5Update(&ctx, innerPad, 64);
  Md5Update(&ctx, data, unsigned(dataLen));
  Md5Final(inner, &ctx);
  Md5Init(&ctx);
  Md5Update(&ctx, outerPad, 64);
  Md5Update(&ctx, inner, 16);
  Md5Final(digest, &ctx);
}

// Hashes the text up to its first CR, so "abc\r\n" counts as 3 bytes; without a CR all of it is
// used.
int HmacMd5Text(const char* text, const char* key, unsigned char digest[16]) {
  int len = IndexOfChar(text, '\r', TextLength(text));
  if (len < 0) len = TextLength(text);
  HmacMd5(text, len, key, TextLength(key), digest);
  return 1;
}

void DigestToHex(const unsigned char digest[16], char out[33]) {
  static const char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) {
    // The high half comes first and leading zeros stay, so byte 0x0A gives "0a".
    out[i * 2] = kHex[digest[i] >> 4];
    out[i * 2 + 1] = kHex[digest[i] & 15];
  }
  out[32] = '\0';
}

}  // namespace zmx
