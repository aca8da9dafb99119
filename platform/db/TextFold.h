#pragma once
// Case-blind text as the engine compares it: by the program's one case
// folding (platform/text/CaseFold.h), in names and in text criteria alike.
// Texts are UTF-8.
#include <string>
#include <string_view>

namespace platform::db {

// Negative, zero or positive as a sorts before, equal to or after b, folded.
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
// case-blind by the same folding ("ß" meets "ss"; a set holds single
// letters). A malformed set ("[a" without "]") matches nothing.
bool JetLike(std::string_view text, std::string_view pattern);

} // namespace platform::db
