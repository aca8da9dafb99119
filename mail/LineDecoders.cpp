#include "LineDecoders.h"

#include <cstring>

#include "TextRoutines.h"

namespace zmx {

int QpDecodeLine(const char* source, char* destination) {
  int j = 0;
  for (int i = 0; source[i]; ++i) {
    char c = source[i];
    if (c != '=') {
      destination[j++] = c;
      continue;
    }
    char next = source[i + 1];
    if (next == '\r' || next == '\0' || source[i + 2] == '\0') break;  // soft break or cut line
    if (IsHexDigit(next) && IsHexDigit(source[i + 2])) {
      destination[j++] = char(HexValue(source + i + 1, 2));
      i += 2;
    } else {
      // Not an escape ("=?", "=\"", "=ZZ"): RFC 2045 keeps such text as it is
      // rather than inventing a byte.
      destination[j++] = c;
    }
  }
  destination[j] = '\0';
  return j;
}

void CutChars(char* text, int n) {
  int len = TextLength(text);
  if (n <= 0) return;
  if (n > len) n = len;
  std::memmove(text, text + n, size_t(len - n + 1));
}

int UnstuffLine(char* line, int n) {
  if (n < 1) return 0;
  std::memmove(line, line + 1, size_t(n - 1));
  line[n - 1] = '\0';
  return n - 1;
}

}  // namespace zmx
