#include "platform/db/TextFold.h"

#include <cstdint>

namespace platform::db {
namespace {

// Decodes the code point at `i` and advances `i`; a byte that does not start a
// valid sequence stands for itself, so any byte string decodes.
char32_t Next(std::string_view s, std::size_t& i)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len <= 1 || i + len > s.size()) {
        ++i;
        return c;
    }
    char32_t cp = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

void Append(std::string& out, char32_t cp)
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

char32_t Lower(char32_t c)
{
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32;                        // Latin-1
    if (c >= 0x100 && c <= 0x137) return c | 1;                         // Latin Extended-A, pairs
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return c | 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;          // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 32;                        // Cyrillic
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

char32_t Upper(char32_t c)
{
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0xE0) return c;
    if (c <= 0xFE) return c == 0xF7 ? c : c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x137) return c & ~char32_t(1);
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return c & ~char32_t(1);
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

std::string Map(std::string_view text, char32_t (*f)(char32_t))
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        Append(out, f(Next(text, i)));
    return out;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Matches one "[...]" set at pattern[p] (just after "[") against c; moves p
// past "]". False with p = npos when the set is not closed.
bool MatchSet(std::string_view pattern, std::size_t& p, char32_t c)
{
    bool negate = p < pattern.size() && pattern[p] == '!';
    if (negate) ++p;
    bool hit = false;
    bool first = true;
    while (p < pattern.size()) {
        if (pattern[p] == ']' && !first) {
            ++p;
            return hit != negate;
        }
        first = false;
        char32_t lo = Lower(Next(pattern, p));
        char32_t hi = lo;
        if (p + 1 < pattern.size() && pattern[p] == '-' && pattern[p + 1] != ']') {
            ++p;
            hi = Lower(Next(pattern, p));
        }
        if (c >= lo && c <= hi) hit = true;
    }
    p = std::string_view::npos;
    return false;
}

} // namespace

int CompareCaseBlind(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x = Lower(Next(a, i));
        char32_t y = Lower(Next(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::string ToUpperText(std::string_view text) { return Map(text, Upper); }
std::string ToLowerText(std::string_view text) { return Map(text, Lower); }

std::size_t CharCount(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) Next(text, i);
    return n;
}

std::string_view CharSlice(std::string_view text, std::size_t start, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t k = 0; k < start && i < text.size(); ++k) Next(text, i);
    std::size_t from = i;
    for (std::size_t k = 0; k < count && i < text.size(); ++k) Next(text, i);
    return text.substr(from, i - from);
}

bool JetLike(std::string_view text, std::string_view pattern)
{
    // Iterative matching with one backtrack point for the last "*": linear
    // enough for the patterns users type, and no recursion depth to exhaust.
    std::size_t t = 0, p = 0;
    std::size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        bool matched = false;
        std::size_t nextP = p, nextT = t;
        if (p < pattern.size()) {
            char pc = pattern[p];
            if (pc == '*') {
                starP = ++p;
                starT = t;
                continue;
            }
            char32_t c = Lower(Next(text, nextT));
            if (pc == '?') {
                matched = true;
                nextP = p + 1;
            } else if (pc == '#') {
                matched = IsDigit(c);
                nextP = p + 1;
            } else if (pc == '[') {
                nextP = p + 1;
                matched = MatchSet(pattern, nextP, c);
                if (nextP == std::string_view::npos) return false;
            } else {
                matched = Lower(Next(pattern, nextP)) == c;
            }
        }
        if (matched) {
            p = nextP;
            t = nextT;
        } else if (starP != std::string_view::npos) {
            p = starP;
            Next(text, starT);
            t = starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

} // namespace platform::db
