/*
 * Formats a double as text and reads text back as a double, accepting only finite numbers when
 * reading.
 */
#include "platform/db/NumberFormat.h"

#include "platform/text/NumberText.h"

#include <cmath>

namespace platform::db {

std::string JetNumberText(double value)
{
    if (value == 0) return "0";  // also -0
    return FormatText("%.15G", value);
}

std::optional<double> ReadJetNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    double v = ReadNumber(text, &used);
    // The number must use up the trimmed text: "12 x" stops before its end and gives nothing.
    if (used != text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace platform::db
