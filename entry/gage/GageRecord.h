#pragma once
// Gage records as they arrive: characters of one port collect in its buffer
// until a record end, and the record before it is cut out. No Qt: the
// record handling is tested and fuzzed alone.
//
// Text is held as one char32_t per character, so positions and the limit of
// waiting characters count characters whatever their encoding (serial ports
// deliver Latin-1 bytes, FILEDATA.TXT and session-bus samples any text).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace gage {

using Text = std::u32string;
using TextView = std::u32string_view;

// A find's result as the traces show it: -1 for not found.
inline long Position(std::size_t found) { return found == Text::npos ? -1 : long(found); }

// Characters that may wait without a record end; one more is an overflow.
inline constexpr std::size_t kMaxWaiting = 200;

// How a port's records end.
struct RecordEnd {
    bool semicolonPairs = false; // ";;" ends a record too ("[TERM]=[3B3B]")
    bool crLfOnly = false;       // only CR LF ends a record (FOWLERCONTn)
};

struct Cut {
    enum Kind { Waiting, Record, Overflow } kind = Waiting;
    Text record;
    // Overflow: the three boxes that report it, in order.
    std::array<std::string, 3> overflow;
};

// Cuts the first record out of `buffer`: the text before its end. The
// buffer keeps what follows the end's first character (so the LF of a CR LF
// waits, and is dropped with the next character). Without an end, more than
// kMaxWaiting characters are an overflow and are dropped; under crLfOnly a
// CR followed by DC2 drops what waited.
Cut CutRecord(Text& buffer, int port, const RecordEnd& end);

// The characters `first` to `first` + `count` - 1 of `text` (1-based): cut at
// the end of the text, empty past it or for a count below 1.
Text Piece(TextView text, long first, long count);

// The text in UTF-8, for messages.
std::string Utf8(TextView text);
// The record as trace and status texts show it: every blank as "^".
std::string ShownBlanks(TextView text);
// The echo line of a port buffer: " Comm Buffer: " and the buffer cut at
// its first CR with "[CR]" added, then at its first LF with "[LF]".
std::string EchoLine(TextView buffer);

} // namespace gage
