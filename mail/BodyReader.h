// The line encoder of outgoing bodies and text attachments: characters come
// through an 8 KB read-ahead window from memory or a file and leave as
// quoted-printable, plain or verbatim lines, dot-stuffed for SMTP.
#pragma once

#include "Channel.h"

namespace zmx {

enum LineMode : uint8_t {
  kLinePlain = 0,            // unprintable bytes become '~' (unless 8-bit passes)
  kLineQuotedPrintable = 1,  // RFC 2045, at most 76 characters a line
  kLineVerbatim = 2,         // every byte as it is
  kLineBase64 = 3,           // 57 bytes of the text a line, line ends as CR LF
};

// Starts reading from memory (the text at `text`) or from the file `fd`.
void StartReader(ZmxChannel* ch, char* text, int fd, LineMode mode);
// The next character 1-255, or 0 at the end of the text.
int GetMsgChar(ZmxChannel* ch);
// The next line without its line end, NUL-terminated, into `out` of `room`
// bytes; its length, or -1 when the text is exhausted.
int ReadBodyLine(ZmxChannel* ch, char* out, int room);

}  // namespace zmx
