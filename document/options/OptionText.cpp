/*
 * Looks up keywords in one option text by plain substring search. The constructor keeps two copies
 * of equal length: keywords are found in the upper-cased one, and Text cuts its value from the
 * typed one at the same position. After takes the first occurrence, so the value of a repeated
 * keyword's later occurrence is not read. Number and Text return nothing for an absent keyword,
 * which lets a caller such as PaperOption keep its own default.
 */
#include "document/options/OptionText.h"

#include "platform/text/NumberText.h"

namespace options {

std::string UpperCased(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

int PaperOption(const OptionText& options, const OptionKeyword& keyword, int current)
{
    const std::optional<double> value = options.Number(keyword);
    // The bounds are tested before the fraction is cut off, so 100.5 passes and gives 100, while
    // 100 itself keeps current.
    return value && *value > 100 && *value < 32000 ? int(*value) : current;
}

// Upper-casing touches ASCII letters only, so positions in the copy are
// positions in the typed text.
OptionText::OptionText(std::string_view text) : m_typed(text), m_upper(UpperCased(text)) {}

// The keyword must be given in upper case: a lower-case letter in it can never match m_upper.
bool OptionText::Has(std::string_view keyword) const
{
    return m_upper.find(keyword) != std::string::npos;
}

std::size_t OptionText::After(std::string_view keyword) const
{
    const std::size_t at = m_upper.find(keyword);
    return at == std::string::npos ? at : at + keyword.size();
}

std::optional<double> OptionText::Number(const OptionKeyword& keyword) const
{
    const std::size_t start = After(keyword.text);
    if (start == std::string::npos)
        return std::nullopt;
    const double value = platform::ReadNumber(std::string_view(m_upper).substr(start, keyword.chars));
    // Both bounds are themselves accepted.
    if (keyword.low != keyword.high && (value < keyword.low || value > keyword.high))
        return std::nullopt;
    return value;
}

std::optional<std::string> OptionText::Text(const OptionKeyword& keyword) const
{
    const std::size_t start = After(keyword.text);
    if (start == std::string::npos)
        return std::nullopt;
    if (keyword.form == ValueForm::Chars)
        return m_typed.substr(start, keyword.chars);
    if (keyword.form == ValueForm::Fields)
        return FieldsAt(start, keyword.chars);
    // substr throws when it starts past the end, so a text too short for the skipped characters
    // gives an empty value instead.
    if (keyword.form == ValueForm::Rest)
        return start + keyword.chars < m_typed.size() ? m_typed.substr(start + keyword.chars) : std::string();
    const char end = keyword.form == ValueForm::Bracketed ? ']' : ',';
    std::size_t stop = m_upper.find(end, start);
    if (keyword.form == ValueForm::Path && stop != std::string::npos && stop - start < 2)
        stop = std::string::npos;
    return m_typed.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
}

std::string OptionText::FieldsAt(std::size_t start, std::size_t count) const
{
    std::size_t stop = start;
    // The first search starts at the value itself, so an empty first field counts; later ones step
    // past the comma just found. With count 4, "9600,N,8,1,X" stops at the fourth comma and gives
    // "9600,N,8,1"; with fewer fields the value runs to the end.
    for (std::size_t field = 0; field < count && stop != std::string::npos; ++field)
        stop = m_typed.find(',', field == 0 ? stop : stop + 1);
    std::string value = m_typed.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
    const std::size_t first = value.find_first_not_of(' ');
    const std::size_t last = value.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

int OptionText::LastOf(std::span<const OptionKeyword> family) const
{
    int last = -1;
    // No early exit, since a later member must override an earlier match.
    for (std::size_t i = 0; i < family.size(); ++i)
        if (Has(family[i]))
            last = static_cast<int>(i);
    return last;
}

} // namespace options
