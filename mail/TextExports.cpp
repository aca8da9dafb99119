// zmxExtractText and zmxExtractLine: pick one line out of a text (a header out
// of a received message) into a caller's buffer.
#include "TextRoutines.h"
#include "zmxmail.h"

namespace {

// Copies from `from` up to and including the first LF. Returns the count with
// the LF, or the count before a NUL; 0 when the buffer fills first, which
// still leaves a terminated text.
int CopyLine(const char* from, char* buf, int bufLen) {
  if (bufLen < 1) return 0;
  for (int i = 0; i < bufLen - 1; ++i) {
    buf[i] = from[i];
    if (from[i] == '\0') return i;
    if (from[i] == '\n') {
      buf[i + 1] = '\0';
      return i + 1;
    }
  }
  buf[bufLen - 1] = '\0';
  return 0;
}

}  // namespace

extern "C" {

int zmxExtractText(const char* text, const char* search, char* buf, int bufLen) {
  if (!text || !search || !buf) return 0;
  const char* found = zmx::FindText(text, search);
  return found ? CopyLine(found, buf, bufLen) : 0;
}

int zmxExtractLine(const char* text, int lineNbr, char* buf, int bufLen) {
  if (!text || !buf) return 0;
  const char* line = text;
  for (int skip = 1; skip < lineNbr; ++skip) {
    const char* lf = zmx::FindChar(line, '\n');
    if (!lf) return 0;
    line = lf + 1;
  }
  return CopyLine(line, buf, bufLen);
}

}  // extern "C"
