#pragma once
// Case-blind text as the engine compares it: letters of the Latin, Greek and
// Cyrillic alphabets match their other case, so an upper-cased statement
// still finds its mixed-case texts and table names. Texts are UTF-8.
#include <string>
#include <string_view>

namespace platform::db {

// Negative, zero or positive as a sorts before, equal to or after b, ignoring case.
int CompareCaseBlind(std::string_view a, std::string_view b);
inline bool EqualCaseBlind(std::string_view a, std::string_view b) { return CompareCaseBlind(a, b) == 0; }

std::string ToUpperText(std::string_view text);
std::string ToLowerText(std::string_view text);

// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view text);
// The characters [start, start + count) of a UTF-8 text, counted in code points.
std::string_view CharSlice(std::string_view text, std::size_t start, std::size_t count);

// The engine's LIKE: "*" any run of characters, "?" any one character, "#"
// one digit, "[abc]", "[a-z]", "[!abc]" one character of (or not of) a set;
// case-blind. A malformed set ("[a" without "]") matches nothing.
bool JetLike(std::string_view text, std::string_view pattern);

} // namespace platform::db
