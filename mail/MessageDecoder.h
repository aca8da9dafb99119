// The received-message decoder: a line-by-line state machine that turns a
// retrieved message into a readable saved-message file (a few header lines,
// the text parts and a note per attachment) and saves every attachment,
// decoded, as a file of its own in the attachment folder. It never holds a
// whole message.
#pragma once

#include "Channel.h"

namespace zmx {

// Decoder states kept in MimeState.
enum MimeStates : uint8_t {
  kMimeCopy = 0,         // no MIME: every line goes to the file
  kMimeRaw = 1,          // retrieval without decoding
  kMimeStart = 2,        // before the server's status line
  kMimeHeaders = 3,      // headers of the message
  kMimePreamble = 4,     // multipart message before and between parts
  kMimePartHeaders = 5,  // headers of a part
  kMimePartBody = 6,     // body of a part
};

// Forgets everything of an earlier message before a retrieval.
void ResetDecoder(ZmxChannel* ch);
// Writes n bytes to a file, logging the write in the most recent debug log;
// returns the write result.
int WriteToDisk(int fd, const char* text, int n);
// Takes the received line in ReplyBuf (unstuffed; folded headers may be
// joined to it): 1 when the line is to be written to the saved-message file,
// 0 when not, or the negative result of a failed write to that file.
int MimeHeaderStep(ZmxChannel* ch);
// Runs one received line of n bytes through the decoder and writes what is
// to be written; a negative result is a failed write of the saved-message file.
int DecodeReceivedLine(ZmxChannel* ch, int n);
// The end of the message ends its last part as a boundary would: the part's
// last bytes are written, its attachment closed and noted in the
// saved-message file. A negative result is a failed write of that file.
int EndOfMessage(ZmxChannel* ch);

}  // namespace zmx
