/*
 * Turns a settings text of four comma-separated fields into typed line settings and back. Parsing
 * splits and trims the text, converts each field with its own strict helper and gives a value only
 * when all four pass, so a caller never receives half-read settings. Formatting writes the parity
 * letter in upper case, so "9600,n,8,1" comes back as "9600,N,8,1".
 */
#include "platform/serial/CommSettings.h"

#include <charconv>
#include <vector>

namespace platform {
namespace {

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The views point into the caller's text, which must outlive them. Empty fields count:
// "9600,n,8,1," gives five, which the parser refuses.
std::vector<std::string_view> Fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = text.find(',');
        fields.push_back(Trimmed(text.substr(0, comma)));
        if (comma == std::string_view::npos)
            return fields;
        text.remove_prefix(comma + 1);
    }
}

// A whole field of decimal digits.
std::optional<int> WholeNumber(std::string_view s)
{
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first non-digit without an error: "96x0" reads as 96, and only the
    // end check refuses it. A minus sign passes here and falls to the caller's range checks.
    if (s.empty() || error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

std::optional<CommParity> Parity(std::string_view s)
{
    if (s.size() != 1)
        return std::nullopt;
    switch (s.front()) {
    case 'n': case 'N': return CommParity::None;
    case 'e': case 'E': return CommParity::Even;
    case 'o': case 'O': return CommParity::Odd;
    case 'm': case 'M': return CommParity::Mark;
    case 's': case 'S': return CommParity::Space;
    default: return std::nullopt;
    }
}

std::optional<CommStopBits> StopBits(std::string_view s)
{
    if (s == "1")
        return CommStopBits::One;
    if (s == "1.5")
        return CommStopBits::OneAndHalf;
    if (s == "2")
        return CommStopBits::Two;
    return std::nullopt;
}

} // namespace

std::optional<CommSettings> ParseCommSettings(std::string_view text)
{
    const std::vector<std::string_view> fields = Fields(text);
    if (fields.size() != 4)
        return std::nullopt;
    const auto baud = WholeNumber(fields[0]);
    const auto parity = Parity(fields[1]);
    const auto dataBits = WholeNumber(fields[2]);
    const auto stopBits = StopBits(fields[3]);
    if (!baud || *baud <= 0 || !parity || !dataBits || *dataBits < 5 || *dataBits > 8 || !stopBits)
        return std::nullopt;
    return CommSettings{*baud, *parity, *dataBits, *stopBits};
}

std::string FormatCommSettings(const CommSettings& settings)
{
    // Both tables are indexed by enumerator value, so their order must follow the enums in
    // CommSettings.h.
    static constexpr char kParityLetters[] = {'N', 'E', 'O', 'M', 'S'};
    static constexpr const char* kStopBits[] = {"1", "1.5", "2"};
    return std::to_string(settings.baudRate) + ',' + kParityLetters[int(settings.parity)] + ',' +
           std::to_string(settings.dataBits) + ',' + kStopBits[int(settings.stopBits)];
}

} // namespace platform
