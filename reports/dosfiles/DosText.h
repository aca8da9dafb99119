#pragma once
// Text and numbers in the bytes of the older DOS program's files.
#include <string>
#include <string_view>

// The bytes as the program's UTF-8 text: kept as they are when they are
// valid UTF-8, otherwise read as Latin-1, one character per byte.
std::string DosText(std::string_view bytes);

// The decimal integer at the start of the text, as the DOS files write
// counts and numbers: leading blanks, an optional sign, then digits; 0 when
// no digit follows. A number too large for an int is held at its limit.
int DosInteger(std::string_view text);

// The text without its leading and trailing blanks, tabs, CRs and LFs.
std::string_view DosTrim(std::string_view text);
