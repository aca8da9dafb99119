#pragma once
// Texts that come from a user, a file or another program and go into a name
// or a line of a file: a control character in a name cannot be seen or typed
// again, and a line break in a field splits the line it is written on.
#include <QString>

#include <optional>

namespace platform::text {

// Whether `c` is a control character: below U+0020, U+007F, the C1 range
// U+0080 to U+009F, and the line and paragraph separators U+2028 and U+2029.
constexpr bool IsControlCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// The first control character of `text`; nothing when it holds none.
std::optional<QChar> FirstControlCharacter(const QString& text);

// `text` with each control character replaced by `with`.
QString ReplaceControlCharacters(QString text, QChar with = u'_');

// `text` as one line, or one field of one line, of a line-based or key=value
// file: each control character but the tab (CR, LF, NUL, ESC, U+0085,
// U+2028 ...) becomes a blank, so that a field never becomes two lines, a
// reader never stops at a NUL, and a terminal showing the file is never
// steered by it.
QString OneLine(QString text);

// "U+000A": how a box names a character that cannot be shown.
QString CodeName(QChar c);

} // namespace platform::text
