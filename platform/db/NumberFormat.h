#pragma once
// Numbers as the engine turns them into text and back, in the C locale
// whatever the user's locale: 1.502 gives "1.502", 5.0 gives "5", 1E20 "1E+20".
#include <optional>
#include <string>
#include <string_view>

namespace platform::db {

// Fifteen significant digits, no trailing zeros, exponent only where needed.
std::string JetNumberText(double value);
// The whole text (blanks around it allowed) as a decimal number; nothing when
// it is empty or holds anything else.
std::optional<double> ReadJetNumber(std::string_view text);

} // namespace platform::db
