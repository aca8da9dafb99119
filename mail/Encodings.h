// Base64, quoted-printable, UU and UTF-8 on caller buffers; no state, no
// allocation. The exported encoders are declared in zmxmail.h.
#pragma once

#include "Channel.h"

namespace zmx {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// One base64 line of n bytes (at most 57) followed by CR LF, no NUL.
// Returns the characters before the line end.
int Base64Line(const char* in, char* out, int n);
// All n bytes as one unbroken base64 line followed by CR LF; an empty input
// gives the line end alone. Returns the characters written with the line end.
int Base64OneLine(const char* in, int n, char* out);
// Decodes n characters of complete groups of four; out needs 4 spare bytes.
int Base64DecodeLine(const char* in, char* out, int n);
// Decodes n characters of a base64 stream that may be cut anywhere: blanks,
// line ends and other characters outside the alphabet are skipped, and an
// unfinished group waits in `carry` for the next piece. Returns the bytes
// written to out, at most 3 * (n + 3) / 4.
int Base64DecodeStream(const char* in, int n, char* out, Base64Carry* carry);
// The bytes of an unfinished group at the end of the stream (its '=' left
// out by the sender); empties the carry.
int Base64FinishStream(char* out, Base64Carry* carry);
// Printable bytes are 32 to 126.
int IsPrintable(int c);

}  // namespace zmx
