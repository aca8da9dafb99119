#include "platform/db/TextFold.h"

#include "platform/text/CaseFold.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::db {
namespace {

using platform::text::DecodeNext;

char32_t Lower(char32_t c)
{
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32;                        // Latin-1
    if (c == 0x130) return 'i';                                         // dotted capital I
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
    if (c == 0x131) return 'I';                                         // dotless i
    if (c == 0x3C2) return 0x3A3;                                       // final sigma
    if (c >= 0x100 && c <= 0x137) return c & ~char32_t(1);
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return c & ~char32_t(1);
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
    if (c >= 0x3B1 && c <= 0x3CB) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

std::string Map(std::string_view text, char32_t (*f)(char32_t))
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        platform::text::AppendUtf8(out, f(DecodeNext(text, i)));
    return out;
}

// The folding of one code point.
std::u32string Folded(char32_t c)
{
    char32_t folded[3];
    platform::text::FoldCode(c, folded);
    std::u32string out;
    for (char32_t f : folded)
        if (f) out += f;
    return out;
}

// One element of a LIKE pattern: a folded letter, "*", or one character of
// the text: "?", "#" or a set.
struct LikeStep {
    enum Kind { Letter, Any, One, Digit, Set } kind;
    char32_t letter = 0;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;  // of letters that fold to one code point
    std::vector<std::u32string> longer;                 // letters that fold to several ("ß": "ss")

    LikeStep(Kind k, char32_t c = 0) : kind(k), letter(c) {}

    // Whether one character of the text, folded, is taken by this step.
    bool Takes(std::u32string_view character) const
    {
        if (kind == One) return true;
        const bool single = character.size() == 1;
        if (kind == Digit) return single && character[0] >= '0' && character[0] <= '9';
        const bool hit =
            single ? std::any_of(ranges.begin(), ranges.end(),
                                 [&](const auto& r) { return character[0] >= r.first && character[0] <= r.second; })
                   : std::find(longer.begin(), longer.end(), character) != longer.end();
        return hit != negate;
    }
};

// Parses the set after "[" at pattern[p]; moves p past "]". False when the
// set is not closed.
bool ParseSet(std::string_view pattern, std::size_t& p, LikeStep& step)
{
    step.kind = LikeStep::Set;
    step.negate = p < pattern.size() && pattern[p] == '!';
    if (step.negate) ++p;
    bool first = true;
    while (p < pattern.size()) {
        if (pattern[p] == ']' && !first) {
            ++p;
            return true;
        }
        first = false;
        const std::u32string lo = Folded(DecodeNext(pattern, p));
        std::u32string hi = lo;
        if (p + 1 < pattern.size() && pattern[p] == '-' && pattern[p + 1] != ']') {
            ++p;
            hi = Folded(DecodeNext(pattern, p));
        }
        if (lo.size() == 1 && hi.size() == 1)
            step.ranges.emplace_back(lo[0], hi[0]);
        else
            step.longer.insert(step.longer.end(), {lo, hi});
    }
    return false;
}

// The steps of a pattern, its letters folded as the text is; nothing when a
// set is not closed.
std::optional<std::vector<LikeStep>> LikeSteps(std::string_view pattern)
{
    std::vector<LikeStep> steps;
    for (std::size_t p = 0; p < pattern.size();) {
        const char pc = pattern[p];
        if (pc == '*' || pc == '?' || pc == '#') {
            steps.push_back({pc == '*' ? LikeStep::Any : pc == '?' ? LikeStep::One : LikeStep::Digit});
            ++p;
        } else if (pc == '[') {
            LikeStep step{LikeStep::Set};
            ++p;
            if (!ParseSet(pattern, p, step)) return std::nullopt;
            steps.push_back(std::move(step));
        } else {
            for (char32_t c : Folded(DecodeNext(pattern, p))) steps.push_back({LikeStep::Letter, c});
        }
    }
    return steps;
}

} // namespace

int CompareCaseBlind(std::string_view a, std::string_view b) { return platform::text::CompareFolded(a, b); }

std::string ToUpperText(std::string_view text) { return Map(text, Upper); }
std::string ToLowerText(std::string_view text) { return Map(text, Lower); }

std::size_t CharCount(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) DecodeNext(text, i);
    return n;
}

std::string_view CharSlice(std::string_view text, std::size_t start, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t k = 0; k < start && i < text.size(); ++k) DecodeNext(text, i);
    std::size_t from = i;
    for (std::size_t k = 0; k < count && i < text.size(); ++k) DecodeNext(text, i);
    return text.substr(from, i - from);
}

bool JetLike(std::string_view text, std::string_view pattern)
{
    const std::optional<std::vector<LikeStep>> steps = LikeSteps(pattern);
    if (!steps) return false;
    // The folded text, and where each of its characters ends: a letter of
    // the pattern meets one folded code point ("ss" meets "ß"), while "?",
    // "#" and a set take one character of the text, whatever its folding.
    std::u32string codes;
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < text.size();) {
        codes += Folded(DecodeNext(text, i));
        ends.resize(codes.size(), codes.size());
    }
    // Iterative matching with one backtrack point for the last "*": linear
    // enough for the patterns users type, and no recursion depth to exhaust.
    std::size_t t = 0, p = 0;
    std::size_t starP = std::string_view::npos, starT = 0;
    while (t < codes.size()) {
        if (p < steps->size() && (*steps)[p].kind == LikeStep::Any) {
            starP = ++p;
            starT = t;
            continue;
        }
        std::size_t next = t + 1;
        bool matched = false;
        if (p < steps->size()) {
            const LikeStep& step = (*steps)[p];
            if (step.kind == LikeStep::Letter) {
                matched = step.letter == codes[t];
            } else {
                next = ends[t];
                matched = step.Takes(std::u32string_view(codes).substr(t, next - t));
            }
        }
        if (matched) {
            ++p;
            t = next;
        } else if (starP != std::string_view::npos) {
            p = starP;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < steps->size() && (*steps)[p].kind == LikeStep::Any) ++p;
    return p == steps->size();
}

} // namespace platform::db
