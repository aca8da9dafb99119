// Header lines of received messages: RFC 2047 encoded words of the From and
// Subject lines and of file names, folded header lines, and the file name of
// a message part. They work on the channel's ReplyBuf in place, use WorkBuf
// for decoding, and some read further lines from the socket to complete a
// folded header.
#pragma once

#include "Channel.h"

namespace zmx {

// 1 when the text holds a q-encoded word of a decoded character set, 2 when
// it holds a b-encoded one (iso-8859-1 first, then windows-1252, then big5),
// else 0. Words of other character sets are not decoded.
int EncodedWordType(const char* text);
// Copies `in` to `out` with every encoded word of a decoded character set
// replaced by its bytes; white space between two such words is dropped, all
// other text stays as it is. `out` needs no more room than `in`. Returns the
// bytes written before the NUL.
int DecodeWords(const char* in, char* out);
// Decodes the encoded words of ReplyBuf from its fifth character on.
void DecodeEncodedWords(ZmxChannel* ch);
// True for a "Subject:" or "From:" line, after joining its folded
// continuations and decoding its encoded words; false for any other line.
bool DecodeFromSubject(ZmxChannel* ch);
// Appends the next received line behind ReplyBuf, both keeping their CR LF.
bool JoinContinuation(ZmxChannel* ch);
// Appends every continuation line of the header in ReplyBuf (a line starting
// with a blank or a tab, and holding more than blanks), each keeping its CR LF.
void KeepContinuations(ZmxChannel* ch);
// Unfolds the header in ReplyBuf: its line becomes CR LF without trailing
// blanks, and each continuation line replaces that line end, without its
// leading blanks. Only continuation lines are joined; the blank line ending
// the headers never is.
void UnfoldParameterLine(ZmxChannel* ch);
// Takes the file name of a Content-Type or Content-Disposition line into
// AttachName (at most 128 characters, without any folder part); false when
// the line names no file.
bool ParsePartFileName(ZmxChannel* ch);

}  // namespace zmx
