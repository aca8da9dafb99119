/*
 * Cuts the texts of one subgroup record from fixed positions. The constructor pads the record
 * once, and the methods then go through Text, which gives the full width asked for. Where the
 * attribute texts lie depends on a mark inside the record itself, so it is looked up at each call.
 */
#include "reports/dosfiles/DosRecord.h"

#include "document/options/OptionText.h"

#include <array>

namespace {

// The record is padded to at least this length.
constexpr std::size_t kPaddedLength = 251;

// Ten columns take 80 characters and end at 93, just before the layout mark at 94.
constexpr std::array<std::size_t, 10> kTraceWidths = {5, 5, 5, 10, 5, 10, 10, 10, 10, 10};
constexpr std::size_t kTraceStart = 13;
constexpr std::size_t kNotesWidth = 15;

} // namespace

DosRecord::DosRecord(std::string_view value) : m_value(value)
{
    if (m_value.size() < kPaddedLength)
        m_value.resize(kPaddedLength, ' ');
}

std::string DosRecord::Text(std::size_t pos, std::size_t width) const
{
    // substr throws beyond the end, hence the test.
    std::string text = pos < m_value.size() ? m_value.substr(pos, width) : std::string();
    text.resize(width, ' ');
    return text;
}

bool DosRecord::ShiftMarksInvalid() const { return options::UpperCased(ShiftText()) == "INV"; }

std::vector<std::string> DosRecord::TraceValues(int columns) const
{
    std::vector<std::string> values;
    std::size_t pos = kTraceStart;
    for (int i = 0; i < columns && i < int(kTraceWidths.size()); ++i) {
        const std::size_t width = columns == 6 && i == 5 ? kNotesWidth : kTraceWidths[i];
        values.push_back(Text(pos, width));
        pos += width;
    }
    return values;
}

std::string DosRecord::AttributeCount(int k) const
{
    const bool wide = WideAttributeLayout();
    // An item is its count plus 10 characters of description, so 13 or 14 apart. Ten items end at
    // 227, or 237 when wide, where the pieces text begins.
    return Text(kDosSampleStart + std::size_t(k) * (wide ? 14 : 13), wide ? 4 : 3);
}

std::string DosRecord::AttributeDescription(int k) const
{
    const bool wide = WideAttributeLayout();
    return Text(kDosSampleStart + std::size_t(k) * (wide ? 14 : 13) + (wide ? 4 : 3), 10);
}

std::string DosRecord::PiecesText() const { return WideAttributeLayout() ? Text(237, 5) : Text(227, 3); }

std::string DosRecord::NonconformingText() const { return WideAttributeLayout() ? Text(242, 5) : Text(230, 3); }
