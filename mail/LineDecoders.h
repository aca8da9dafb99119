// Decoders of one received line: quoted-printable, and the small in-place
// edits the message decoder makes to its lines. None of them ever writes more
// than it reads, so a destination as large as the source text suffices.
#pragma once

namespace zmx {

// Decodes one quoted-printable line of `source` into `destination` and
// terminates it. "=XX" with two hexadecimal digits (either case) gives one
// byte; '=' before CR (a soft break) or before the end of the text ends the
// line without its line end; any other '=' stays as it is. A line without a
// soft break keeps its CR LF. Returns the bytes written before the NUL.
int QpDecodeLine(const char* source, char* destination);
// Removes the first n characters of the text (all of it when shorter).
void CutChars(char* text, int n);
// Removes the first of the n characters of a line (the doubled leading dot of
// a dot-stuffed line) and terminates it; returns the new length.
int UnstuffLine(char* line, int n);

}  // namespace zmx
