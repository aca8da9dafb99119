#pragma once
// The one case-blind view of text the program compares names and text
// criteria by: Unicode case folding, in full, so that "ß" and "ss", "µ" and
// "μ", "ς" and "σ" meet and a name never has to be upper-cased to be found.
// Texts are UTF-8; a byte that starts no valid sequence stands for the
// character of its Latin-1 value, so any byte string folds.
#include <string>
#include <string_view>

namespace platform::text {

// Appends code point `cp` to `out` in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// Decodes the code point at `i` and moves `i` past it.
char32_t DecodeNext(std::string_view text, std::size_t& i);

// The folded code points of a text, one at a time, without allocating.
class FoldedCodes {
public:
    explicit FoldedCodes(std::string_view text) : m_Text(text) {}
    // The next folded code point; false at the end of the text.
    bool Next(char32_t& code);

private:
    std::string_view m_Text;
    std::size_t m_At = 0;
    char32_t m_Pending[2] = {0, 0};
    int m_PendingCount = 0;
};

// The folding of one code point: up to three code points, the rest 0.
void FoldCode(char32_t code, char32_t (&out)[3]);

// The whole text folded, as UTF-8.
std::string FoldedText(std::string_view text);

// Negative, zero or positive as the folded `a` sorts before, equal to or
// after the folded `b` (by code point).
int CompareFolded(std::string_view a, std::string_view b);
inline bool EqualFolded(std::string_view a, std::string_view b) { return CompareFolded(a, b) == 0; }

} // namespace platform::text
