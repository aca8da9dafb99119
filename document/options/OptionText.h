#pragma once
// The one reader of option texts: the installation's special options and a
// characteristic's [Special Inst] and [Math Formula] texts. Every reader
// follows the same rules:
// - the text is searched in an upper-cased copy, so keywords ignore case;
//   values are handed over as typed;
// - a keyword is on when it stands anywhere, also inside a longer word, a
//   value of another keyword or the free text after "//SS=";
// - a value follows the keyword in the form its entry in the vocabulary
//   names (OptionKeywords.h): a number read from a fixed count of characters,
//   the text up to the next comma, a path (which a comma at its first or
//   second character does not end), a fixed count of comma-separated
//   fields, the text between "=[" and "]", or the rest of the text;
// - of a keyword family the member tested last wins;
// - an absent keyword means the default behaviour, decided by the caller.
// No Qt: the statistics and the formula cores read options through it too.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace options {

enum class ValueForm {
    None,      // a switch: present or not
    Chars,     // `chars` characters right after the keyword, mostly a number
    ToComma,   // the text after the keyword up to the next comma or the end
    // A folder or file: as ToComma, but a comma at the value's first or
    // second character does not end it (nor does any later one then).
    Path,
    Fields,    // `chars` comma-separated fields after the keyword, such as "9600,N,8,1"
    Bracketed, // the keyword ends with "[": the text up to the next "]"
    Rest,      // the text from `chars` characters after the keyword to the end
};

// One keyword of the vocabulary and the form of its value.
struct OptionKeyword {
    std::string_view text;
    ValueForm form = ValueForm::None;
    // Characters (Chars) or fields (Fields) of the value; characters skipped
    // before it (Rest).
    std::size_t chars = 0;
    // Chars only: values outside low..high are ignored (no range when equal).
    double low = 0.0;
    double high = 0.0;
};

// An upper-cased copy of one option text.
class OptionText {
public:
    OptionText() = default;
    explicit OptionText(std::string_view text);

    const std::string& Upper() const { return m_upper; }

    bool Has(std::string_view keyword) const;
    bool Has(const OptionKeyword& keyword) const { return Has(keyword.text); }

    // Chars form: the number at the start of the `chars` characters after
    // the first occurrence (0 when they hold none); nothing when the keyword
    // is absent or the number lies outside the keyword's range.
    std::optional<double> Number(const OptionKeyword& keyword) const;
    // The value as typed (letter case kept: it may name a file) after the
    // first occurrence: up to the next comma (ToComma, Path) or "]"
    // (Bracketed) or the end, the `chars` characters (Chars), the `chars`
    // fields without the blanks at either end (Fields), or the rest behind
    // `chars` more characters (Rest); nothing when the keyword is absent.
    std::optional<std::string> Text(const OptionKeyword& keyword) const;

    // The index of the last member of `family` that the text holds, or -1.
    int LastOf(std::span<const OptionKeyword> family) const;

private:
    // The text of `count` comma-separated fields from `start`, trimmed.
    std::string FieldsAt(std::size_t start, std::size_t count) const;
    // Position just after the first occurrence, or npos.
    std::size_t After(std::string_view keyword) const;

    std::string m_typed;
    std::string m_upper;
};

// The text upper-cased as the option readers see it (ASCII letters only; the
// keywords are all ASCII).
std::string UpperCased(std::string_view text);

// PAPERTALL= or PAPERWIDE=: the whole number of its value when above 100
// and below 32000, else `current`.
int PaperOption(const OptionText& options, const OptionKeyword& keyword, int current);

} // namespace options
