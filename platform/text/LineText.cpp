/*
 * Finds, replaces and names control characters one UTF-16 unit at a time, which misses none
 * because they all lie below U+10000.
 */
#include "platform/text/LineText.h"

#include <algorithm>

namespace platform::text {

std::optional<QChar> FirstControlCharacter(const QString& text)
{
    const auto found = std::ranges::find_if(text, [](QChar c) { return IsControlCharacter(c.unicode()); });
    return found == text.end() ? std::nullopt : std::optional<QChar>(*found);
}

QString ReplaceControlCharacters(QString text, QChar with)
{
    for (QChar& c : text)
        if (IsControlCharacter(c.unicode()))
            c = with;
    return text;
}

QString OneLine(QString text)
{
    for (QChar& c : text)
        if (c != u'\t' && IsControlCharacter(c.unicode()))
            c = u' ';
    return text;
}

QString CodeName(QChar c)
{
    // Pads to four hexadecimal digits; toUpper raises the letters among them, so "U+1b" padded to
    // "U+001b" ends as "U+001B".
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
}

} // namespace platform::text
