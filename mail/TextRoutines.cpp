/*
 * Implements the text primitives on plain loops, without regard to locale. Lengths and copies
 * build on TextLength and CopyText, and FindText tries CompareNoCase at each position. Several
 * routines take NULL as an empty or failed case, but CopyExact and HexValue need valid pointers.
 */
#include "TextRoutines.h"

#include <cstdio>

namespace zmx {

namespace {
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
}  // namespace

int CopyText(char* dst, const char* src, int n) {
  if (!dst || !src) return 0;
  int i = 0;
  for (; i < n && src[i]; ++i) dst[i] = src[i];
  dst[i < 0 ? 0 : i] = '\0';
  return i;
}

int CopyBounded(char* dst, const char* src, int size) {
  if (!dst || size < 1) return 0;
  if (!src) {
    dst[0] = '\0';
    return 0;
  }
  return CopyText(dst, src, size - 1);
}

void CopyExact(char* dst, const char* src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = src[i];
  dst[n] = '\0';
}

int TextLength(const char* text) {
  int n = 0;
  if (text)
    while (text[n]) ++n;
  return n;
}

void AppendText(char* dst, const char* src, int n) {
  if (!dst || !src || n < 1) return;
  // n counts the NUL, so n = 5 appends at most 4 characters.
  CopyText(dst + TextLength(dst), src, n - 1);
}

char* FindChar(const char* text, int c) {
  if (!text) return nullptr;
  for (;; ++text) {
    // Tested before the end check, so searching for 0 finds the terminator.
    if (*text == char(c)) return const_cast<char*>(text);
    if (!*text) return nullptr;
  }
}

int IndexOfChar(const char* text, int c, int n) {
  if (!text) return -1;
  for (int i = 0; i < n && text[i]; ++i)
    if (text[i] == char(c)) return i;
  return -1;
}

int CompareNoCase(const char* a, const char* b, int n) {
  if (n == 0 || !a || !b) return 0;
  for (int i = 0; i < n; ++i) {
    if (!a[i] && !b[i]) return 1;
    // When only one text has ended, its NUL differs from the other's character, so the loop stops
    // before reading past it.
    if (Upper(a[i]) != Upper(b[i])) return 0;
  }
  return 1;
}

char* FindText(const char* text, const char* search) {
  if (!text || !search) return nullptr;
  int m = TextLength(search);
  int t = TextLength(text);
  // An empty search text finds nothing instead of matching at the start.
  if (m == 0 || m > t) return nullptr;
  for (int pos = 0; pos <= t - m; ++pos)
    if (CompareNoCase(text + pos, search, m)) return const_cast<char*>(text + pos);
  return nullptr;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// A character that is no hex digit counts as 0 and does not stop the conversion.
int HexValue(const char* text, int n) {
  int value = 0;
  for (int i = 0; i < n; ++i) {
    char c = text[i];
    int digit = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                         : 0;
    value = value * 16 + digit;
  }
  return value;
}

const char* FileNamePart(const char* path) {
  if (!path) return nullptr;
  // Stops at index 1, so "/a" comes back whole while "x/a" gives "a".
  for (int i = TextLength(path) - 1; i >= 1; --i)
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') return path + i + 1;
  return path;
}

int JoinPath(char* dst, int size, const char* folder, const char* name) {
  int len = TextLength(folder);
  bool slash = len == 0 || folder[len - 1] == '/';
  // A result of size or more tells the caller that the path was cut.
  return std::snprintf(dst, size_t(size), "%s%s%s", folder, slash ? "" : "/", name);
}

}  // namespace zmx
