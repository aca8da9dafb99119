/*
 * Scans the statement once from left to right, choosing each token's kind from its first byte and
 * its end from a helper or a search for the closing mark. Blanks and control characters other than
 * NUL separate tokens and yield none. Each token keeps the offset where it starts, quotes and
 * brackets included, while its text leaves those marks out. A sign is an operator, not part of the
 * number after it.
 */
#include "platform/db/JetLexer.h"

namespace platform::db {
namespace {

// Bytes from 0x80 up count as letters, so a UTF-8 word stays in one piece without being decoded.
bool IsWordStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return IsWordStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A quoted text from s[i] (the quote) on; a doubled quote stands for one.
std::string QuotedText(std::string_view s, std::size_t& i)
{
    char quote = s[i++];
    std::string text;
    for (;;) {
        if (i >= s.size() || s[i] == '\0') throw JetSyntaxError{};
        if (s[i] == quote) {
            // Looking one byte ahead tells a doubled quote from the closing one: 'it''s' gives
            // it's. The other kind of quote is an ordinary character here.
            if (i + 1 < s.size() && s[i + 1] == quote) {
                text += quote;
                i += 2;
                continue;
            }
            ++i;
            return text;
        }
        text += s[i++];
    }
}

std::size_t NumberLength(std::string_view s, std::size_t i)
{
    std::size_t start = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent is taken only if a digit follows, so 1.5e+3 has length 6, but 12e has
        // length 2 and its e starts a word.
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) ++j;
            i = j;
        }
    }
    return i - start;
}

} // namespace

std::vector<JetToken> LexJet(std::string_view s)
{
    std::vector<JetToken> tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0) throw JetSyntaxError{};
        if (c <= ' ' || c == 0x7F) {
            ++i;
            continue;
        }
        JetToken t;
        t.pos = i;
        if (IsWordStart(c)) {
            std::size_t j = i;
            while (j < s.size() && IsWordChar(static_cast<unsigned char>(s[j]))) ++j;
            t.type = JetTok::Word;
            t.text = s.substr(i, j - i);
            i = j;
        } else if (c == '[') {
            std::size_t close = s.find(']', i + 1);
            std::size_t nul = s.find('\0', i + 1);
            // With no NUL, nul is npos, the largest value, so the last test fails as it must. An
            // empty [] is refused.
            if (close == std::string_view::npos || close == i + 1 || nul < close) throw JetSyntaxError{};
            t.type = JetTok::Name;
            t.text = s.substr(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == '\'' || c == '"') {
            t.type = JetTok::String;
            t.text = QuotedText(s, i);
        } else if (c == '#') {
            std::size_t close = s.find('#', i + 1);
            if (close == std::string_view::npos) throw JetSyntaxError{true};
            t.type = JetTok::Date;
            t.text = s.substr(i + 1, close - i - 1);
            i = close + 1;
        } else if (IsDigit(c) || (c == '.' && i + 1 < s.size() && IsDigit(s[i + 1]))) {
            std::size_t n = NumberLength(s, i);
            t.type = JetTok::Number;
            t.text = s.substr(i, n);
            i += n;
        } else {
            static const char* const twoChar[] = {"<>", "<=", ">="};
            t.type = JetTok::Op;
            // The pairs go first, or <= would come out as two operators.
            for (const char* op : twoChar)
                if (s.substr(i, 2) == op) t.text = op;
            if (t.text.empty()) {
                if (std::string_view("()=<>+-*/\\^&,.;!?").find(static_cast<char>(c)) == std::string_view::npos)
                    throw JetSyntaxError{};
                t.text = std::string(1, static_cast<char>(c));
            }
            i += t.text.size();
        }
        tokens.push_back(std::move(t));
    }
    JetToken end;
    // The closing End token sits just past the text, and an empty statement yields it alone.
    end.pos = s.size();
    tokens.push_back(end);
    return tokens;
}

} // namespace platform::db
