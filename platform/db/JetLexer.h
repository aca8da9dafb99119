#pragma once
// Splits a Jet SQL statement into tokens: words, [bracketed names], 'texts'
// and "texts", numbers, #date literals#, operators and the "?" of a bound
// value. Throws JetSyntaxError on a character that starts no token (an
// unclosed text, bracket or date, a NUL).
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

// A statement the translator does not understand; the translator turns it into
// the engine's syntax error for the kind of statement.
struct JetSyntaxError {
    bool inDate = false;  // a malformed #date# literal
};

enum class JetTok { End, Word, Name, String, Number, Date, Op };

struct JetToken {
    JetTok type = JetTok::End;
    std::string text;   // the word, the name without brackets, the text without quotes,
                        // the number, the date literal's content, the operator
    std::size_t pos = 0;
};

std::vector<JetToken> LexJet(std::string_view statement);

} // namespace platform::db
