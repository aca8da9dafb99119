/*
 * Turns bytes into base64, quoted-printable, UU and UTF-8 text and back, in buffers the caller has
 * sized. Base64Line builds the groups for the base64 encoders, and PutGroup joins four 6-bit
 * values for the base64 and UU decoders. A base64 stream that arrives in pieces goes through
 * Base64DecodeStream with the same carry each time, then once through Base64FinishStream, since
 * its last group may still be open. The base64 buffer functions add no NUL, so their callers go by
 * the returned length.
 */
#include "Encodings.h"

#include <cstring>

#include "TextRoutines.h"
#include "zmxmail.h"

namespace zmx {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// A multiple of 3, so only the last chunk of a text can need '='; 57 bytes make 76 characters.
constexpr int kBytesPerLine = 57;

// The 6-bit value of an alphabet character, -1 for any other character.
int AlphabetIndex(unsigned char c) {
  // strchr also finds the terminating NUL, which would give a NUL byte the value 64; hence the
  // test of c.
  const char* p = c ? std::strchr(kAlphabet, c) : nullptr;
  return p ? int(p - kAlphabet) : -1;
}

// Gives 0 for '=' too, so a padded group decodes to zero bits that the caller then cuts off.
int Base64Value(unsigned char c) {
  int v = AlphabetIndex(c);
  return v < 0 ? 0 : v;
}

// Three bytes from four 6-bit values, as base64 and UU share it.
void PutGroup(char* out, int a, int b, int c, int d) {
  // "TWFu" has the values 19, 22, 5 and 46 and gives 77, 97 and 110, which is "Man".
  out[0] = char(a << 2 | b >> 4);
  out[1] = char((b & 15) << 4 | c >> 2);
  out[2] = char((c & 3) << 6 | d);
}

}  // namespace

int IsPrintable(int c) {
  c &= 0xFF;
  return c >= 32 && c <= 126;
}

int Base64Line(const char* in, char* out, int n) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(in);
  int groups = (n + 2) / 3;
  for (int g = 0; g < groups; ++g) {
    int i = g * 3;
    unsigned b0 = bytes[i];
    // Bytes past the end count as zero; the input is not read beyond n.
    unsigned b1 = i + 1 < n ? bytes[i + 1] : 0;
    unsigned b2 = i + 2 < n ? bytes[i + 2] : 0;
    char* o = out + g * 4;
    o[0] = kAlphabet[b0 >> 2];
    o[1] = kAlphabet[(b0 & 3) << 4 | b1 >> 4];
    o[2] = kAlphabet[(b1 & 15) << 2 | b2 >> 6];
    o[3] = kAlphabet[b2 & 63];
  }
  int len = groups * 4;
  // One byte left over ends in "==", two in "=": for n = 4 the 8 characters get '=' at 6 and 7.
  if (n % 3 == 1) out[len - 2] = '=';
  if (n % 3 != 0) out[len - 1] = '=';
  out[len] = '\r';
  out[len + 1] = '\n';
  return len;
}

int Base64OneLine(const char* in, int n, char* out) {
  int written = 0;
  for (int pos = 0; pos < n; pos += kBytesPerLine) {
    int chunk = n - pos < kBytesPerLine ? n - pos : kBytesPerLine;
    written += Base64Line(in + pos, out + written, chunk);  // the next chunk overwrites the CR LF
  }
  out[written] = '\r';
  out[written + 1] = '\n';
  return written + 2;
}

// Characters after the last whole group are ignored. The output is cleared before the input is
// read, so the two buffers must not overlap.
int Base64DecodeLine(const char* in, char* out, int n) {
  if (n < 4) return 0;
  int whole = n / 4;
  std::memset(out, 0, size_t(3 * whole + 4));
  const auto* chars = reinterpret_cast<const unsigned char*>(in);
  for (int g = 0; g < whole; ++g) {
    const unsigned char* c = chars + g * 4;
    PutGroup(out + g * 3, Base64Value(c[0]), Base64Value(c[1]), Base64Value(c[2]),
             Base64Value(c[3]));
  }
  // Each '=' at the end stands for one byte that was not sent: 8 characters ending in "==" give 6
  // - 2 = 4 bytes.
  int result = 3 * whole;
  const char* last = in + whole * 4 - 1;
  if (last[0] == '=') {
    --result;
    if (last[-1] == '=') --result;
  }
  return result;
}

// The carry must start with Count 0 and holds at most three characters between calls. Decoding
// goes on after padding, so encoded texts joined end to end all come out.
int Base64DecodeStream(const char* in, int n, char* out, Base64Carry* carry) {
  int written = 0;
  for (int i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c == '=') {
      // Padding closes the group: what it holds so far gives its bytes.
      written += Base64FinishStream(out + written, carry);
      continue;
    }
    if (AlphabetIndex(c) < 0) continue;
    carry->Chars[carry->Count++] = char(c);
    if (carry->Count == 4) {
      const char* g = carry->Chars;
      PutGroup(out + written, Base64Value(g[0]), Base64Value(g[1]), Base64Value(g[2]), Base64Value(g[3]));
      written += 3;
      carry->Count = 0;
    }
  }
  return written;
}

int Base64FinishStream(char* out, Base64Carry* carry) {
  int have = carry->Count;
  carry->Count = 0;
  // A single character holds only 6 bits, not a whole byte, and is dropped; two give one byte and
  // three give two. This also makes the second '=' of "==" add nothing.
  if (have < 2) return 0;
  char bytes[3];
  const char* g = carry->Chars;
  PutGroup(bytes, Base64Value(g[0]), Base64Value(g[1]), have > 2 ? Base64Value(g[2]) : 0, 0);
  // PutGroup always writes three bytes, so it fills a local array and only the valid ones reach
  // the caller's buffer.
  std::memcpy(out, bytes, size_t(have - 1));
  return have - 1;
}

}  // namespace zmx

using namespace zmx;

extern "C" {

int zmxEncodeBuffer(const char* in, char* out, int inLen) {
  if (!in || !out || inLen <= 0) return 0;
  int written = 0;
  for (int pos = 0; pos < inLen; pos += kBytesPerLine) {
    int n = inLen - pos < kBytesPerLine ? inLen - pos : kBytesPerLine;
    // Base64Line leaves its CR LF out of the count, so 2 is added to keep it: 58 bytes give 78 + 6
    // = 84 characters.
    written += Base64Line(in + pos, out + written, n) + 2;
  }
  return written;
}

int zmxDecodeBuffer(const char* in, char* out, int inLen) {
  if (!in || !out || inLen <= 0) return 0;
  // One stream, as a received part: lines of any length and line end, blanks
  // inside and a last group without its padding give the bytes that were sent.
  Base64Carry carry{};
  int n = Base64DecodeStream(in, inLen, out, &carry);
  return n + Base64FinishStream(out + n, &carry);
}

int zmxQuoteBuffer(const char* in, char* out, int outLen) {
  if (!out || outLen < 1) return 0;
  int n = TextLength(in);
  int j = 0;
  // Each turn may write three characters, and the NUL needs one more. Text that does not fit is
  // left out, and an outLen below 4 gives an empty string.
  for (int i = 0; i < n && j < outLen - 3; ++i) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (IsPrintable(c) && c != '=') {
      out[j++] = char(c);
    } else {
      out[j++] = '=';
      out[j++] = kHexDigits[c >> 4];
      out[j++] = kHexDigits[c & 15];
    }
  }
  out[j] = '\0';
  return j;
}

int zmxDecodeUU(const char* line, char* out) {
  if (!line || !out) return 0;
  int len = IndexOfChar(line, '\r', 120);
  if (len < 0) len = TextLength(line);
  if (len <= 2) return 0;
  int whole = len / 4;
  std::memset(out, 0, size_t(3 * whole + 4));
  for (int g = 0; g < whole; ++g) {
    const char* c = line + g * 4;
    // The mask makes both the blank (32) and '`' (96) the value 0.
    auto v = [](char ch) { return (static_cast<unsigned char>(ch) - 32) & 63; };
    PutGroup(out + g * 3, v(c[0]), v(c[1]), v(c[2]), v(c[3]));
  }
  return 3 * whole;
}

// The output needs up to four bytes with the NUL: 0x20AC becomes E2 82 AC.
int zmxEncodeUTF8(int code, char* out) {
  if (!out) return 0;
  int n;
  if (code <= 0x7F) {
    out[0] = char(code & 0xFF);
    n = 1;
  } else if (code <= 0x7FF) {
    out[0] = char(0xC0 | code >> 6);
    out[1] = char(0x80 | (code & 63));
    n = 2;
  } else {
    out[0] = char(0xE0 | ((code >> 12) & 15));
    out[1] = char(0x80 | ((code >> 6) & 63));
    out[2] = char(0x80 | (code & 63));
    n = 3;
  }
  out[n] = '\0';
  return n;
}

// Stores the value as two bytes, low byte first, and returns the bytes taken from the input, not
// those written. The ending NUL decodes as 0 with 1 taken, so a caller's loop must test for it.
int zmxDecodeUTF8(const char* in, char* out) {
  if (!in || !out) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(in);
  unsigned value;
  int taken;
  if (b[0] < 0x80) {
    value = b[0];
    taken = 1;
  } else if ((b[0] & 0xE0) == 0xC0 && b[1]) {
    value = (b[0] & 31u) << 6 | (b[1] & 63u);
    taken = 2;
  } else if ((b[0] & 0xF0) == 0xE0 && b[1] && b[2]) {
    value = (b[0] & 15u) << 12 | (b[1] & 63u) << 6 | (b[2] & 63u);
    taken = 3;
  } else {
    return 0;  // a continuation byte, a longer lead, or a sequence cut by the NUL
  }
  out[0] = char(value & 0xFF);
  out[1] = char(value >> 8);
  return taken;
}

}  // extern "C"
