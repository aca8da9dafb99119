#include "BodyReader.h"

#include <unistd.h>

#include <cstring>

#include "Encodings.h"
#include "Frame.h"

namespace zmx {

namespace {

constexpr int kWindow = 8192;
constexpr int kQuotedLineMax = 76;

int QuotedLimit() {
  int limit = Params().LineLength;
  if (limit > kQuotedLineMax) return kQuotedLineMax;
  return limit < 4 ? 4 : limit;
}

// Refills the window when at most a line's worth of characters remains.
void Refill(ZmxChannel* ch) {
  if (ch->MsgWinEof) return;
  int remaining = ch->MsgWinEnd - ch->MsgWinPos;
  if (remaining > kQuotedLineMax + 2) return;
  std::memmove(ch->MsgWindow, ch->MsgWindow + ch->MsgWinPos, size_t(remaining));
  ch->MsgWinPos = 0;
  int room = kWindow - remaining;
  int count = 0;
  if (ch->ReadPtr) {
    while (count < room && ch->ReadPtr[count]) ++count;
    std::memcpy(ch->MsgWindow + remaining, ch->ReadPtr, size_t(count));
    ch->ReadPtr += count;
  } else if (ch->ReadFd >= 0) {
    ssize_t got = read(ch->ReadFd, ch->MsgWindow + remaining, size_t(room));
    count = got < 0 ? 0 : int(got);
    LogFormat(ch, "GetMsgChar:Read %d bytes\r\n", count);
  }
  if (count <= 0) ch->MsgWinEof = 1;
  ch->MsgBytesIn += count;
  ch->MsgWinEnd = remaining + count;
}

int PeekMsgChar(ZmxChannel* ch) {
  Refill(ch);
  return ch->MsgWinPos < ch->MsgWinEnd ? static_cast<unsigned char>(ch->MsgWindow[ch->MsgWinPos]) : 0;
}

int TakeChar(ZmxChannel* ch) {
  if (ch->PendingChar) {
    int c = static_cast<unsigned char>(ch->PendingChar);
    ch->PendingChar = 0;
    return c;
  }
  return GetMsgChar(ch);
}

void PutEscaped(char* out, int* count, int c) {
  out[(*count)++] = '=';
  out[(*count)++] = kHexDigits[(c >> 4) & 15];
  out[(*count)++] = kHexDigits[c & 15];
}

// One quoted-printable line: at most 75 characters and a soft break '=', or
// 76 characters before a hard line end; a blank before a line end is encoded.
int QuotedLine(ZmxChannel* ch, char* out, bool* taken) {
  int limit = QuotedLimit();
  int count = 0;
  for (int c = TakeChar(ch); c != 0; c = TakeChar(ch)) {
    *taken = true;
    if (c == '\r') continue;
    if (c == '\n') break;
    while (PeekMsgChar(ch) == '\r') GetMsgChar(ch);  // line ends are made by the sender
    int next = PeekMsgChar(ch);
    bool atLineEnd = next == '\n' || next == 0;
    bool literal = IsPrintable(c) && c != '=' && !(c == ' ' && atLineEnd);
    int width = literal ? 1 : 3;
    if (count + width > (atLineEnd ? limit : limit - 1)) {
      ch->PendingChar = char(c);
      out[count++] = '=';
      break;
    }
    if (literal)
      out[count++] = char(c);
    else
      PutEscaped(out, &count, c);
  }
  return count;
}

// A plain or verbatim line; a line longer than the buffer goes on in the next.
int PlainLine(ZmxChannel* ch, char* out, int room, bool verbatim, bool* taken) {
  int count = 0;
  bool keep = verbatim || Params().Pass8Bit;
  for (int c = TakeChar(ch); c != 0; c = TakeChar(ch)) {
    *taken = true;
    if (c == '\r') continue;
    if (c == '\n') break;
    out[count++] = (keep || IsPrintable(c)) ? char(c) : '~';
    if (count >= room - 2) break;
  }
  return count;
}

// One base64 line of the text: 57 bytes (fewer only at the end, so that no
// padding stands inside the body) with every line end made CR LF; the LF of
// a CR LF that does not fit waits in PendingChar.
int Base64Block(ZmxChannel* ch, char* out) {
  constexpr int kBlock = 57;
  char block[kBlock];
  int n = 0;
  while (n < kBlock) {
    if (ch->PendingChar) {
      block[n++] = ch->PendingChar;
      ch->PendingChar = 0;
      continue;
    }
    int c = GetMsgChar(ch);
    if (c == 0) break;
    if (c == '\r') continue;
    if (c == '\n') {
      block[n++] = '\r';
      ch->PendingChar = '\n';
      continue;
    }
    block[n++] = char(c);
  }
  if (n == 0) return -1;
  int len = Base64Line(block, out, n);
  out[len] = '\0';
  return len;
}

}  // namespace

void StartReader(ZmxChannel* ch, char* text, int fd, LineMode mode) {
  ch->MsgWinPos = ch->MsgWinEnd = ch->MsgWinEof = 0;
  ch->PendingChar = 0;
  ch->ReadPtr = text;
  ch->ReadFd = text ? -1 : fd;
  ch->BodyInMemory = text != nullptr;
  ch->LineMode = mode;
}

int GetMsgChar(ZmxChannel* ch) {
  int c = PeekMsgChar(ch);
  if (c) ++ch->MsgWinPos;
  return c;
}

int ReadBodyLine(ZmxChannel* ch, char* out, int room) {
  if (ch->LineMode == kLineBase64) return Base64Block(ch, out);
  bool taken = false;
  int count = ch->LineMode == kLineQuotedPrintable
                  ? QuotedLine(ch, out, &taken)
                  : PlainLine(ch, out, room, ch->LineMode == kLineVerbatim, &taken);
  if (!taken) return -1;
  if (count > 0 && out[0] == '.') {  // SMTP ends the data at a line of one dot
    std::memmove(out + 1, out, size_t(count));
    out[0] = '.';
    ++count;
  }
  out[count] = '\0';
  return count;
}

}  // namespace zmx
