/*
 * Folds UTF-8 text for case-blind comparison. Bytes are decoded to code points, each is folded to
 * one to three others, and FoldedCodes hands these out singly. FoldedText encodes that stream
 * again, while CompareFolded walks two streams side by side without building strings.
 */
#include "platform/text/CaseFold.h"

#include "platform/text/CaseFoldTable.h"

#include <algorithm>

namespace platform::text {

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Needs i below the size, and moves it by at least one byte, so a loop over any text ends. A
// broken sequence uses up its first byte alone: C3 41 gives U+00C3, then "A".
char32_t DecodeNext(std::string_view s, std::size_t& i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len <= 1 || i + len > s.size()) {
        ++i;
        return c;
    }
    // The shift leaves the lead byte's payload bits: for three bytes, 0x7F >> 3 is 0x0F.
    char32_t cp = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

void FoldCode(char32_t code, char32_t (&out)[3])
{
    out[0] = code;
    out[1] = out[2] = 0;
    if (code < 0x80) {
        if (code >= 'A' && code <= 'Z')
            out[0] = code + 32;
        return;
    }
    const CaseFoldEntry* end = kCaseFoldTable + kCaseFoldTableSize;
    // The binary search needs the table sorted by ascending from; a code without an entry stays as
    // it is.
    const CaseFoldEntry* hit =
        std::lower_bound(kCaseFoldTable, end, code, [](const CaseFoldEntry& e, char32_t c) { return e.from < c; });
    if (hit != end && hit->from == code)
        std::copy(hit->to, hit->to + 3, out);
}

bool FoldedCodes::Next(char32_t& code)
{
    // Codes left over from the last character go out before more text is decoded: "ß" returns one
    // "s" at once and keeps the second here.
    if (m_PendingCount > 0) {
        code = m_Pending[0];
        m_Pending[0] = m_Pending[1];
        --m_PendingCount;
        return true;
    }
    if (m_At >= m_Text.size())
        return false;
    char32_t folded[3];
    FoldCode(DecodeNext(m_Text, m_At), folded);
    code = folded[0];
    m_Pending[0] = folded[1];
    m_Pending[1] = folded[2];
    m_PendingCount = folded[2] ? 2 : folded[1] ? 1 : 0;
    return true;
}

std::string FoldedText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    FoldedCodes codes(text);
    for (char32_t c; codes.Next(c);)
        AppendUtf8(out, c);
    return out;
}

int CompareFolded(std::string_view a, std::string_view b)
{
    FoldedCodes first(a), second(b);
    for (;;) {
        char32_t x = 0, y = 0;
        const bool more = first.Next(x), moreOther = second.Next(y);
        // When one text ends first it sorts first: "ab" against "ABC" gives -1.
        if (!more || !moreOther)
            return more ? 1 : moreOther ? -1 : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
}

} // namespace platform::text
