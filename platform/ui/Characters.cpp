/*
 * Walks UTF-16 text one code point at a time, so that counts and cuts fall between characters.
 */
#include "platform/ui/Characters.h"

namespace platform {
namespace {

// Units of the character that starts at `i`.
qsizetype CharacterUnits(QStringView text, qsizetype i)
{
    // A surrogate without its partner counts as one character of one unit, so the walk moves on
    // through broken text too.
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

} // namespace

int CharacterCount(QStringView text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); i += CharacterUnits(text, i))
        ++count;
    return count;
}

qsizetype UnitsOfCharacters(QStringView text, int count)
{
    qsizetype i = 0;
    for (int n = 0; n < count && i < text.size(); ++n)
        i += CharacterUnits(text, i);
    return i;
}

QString LeftCharacters(const QString& text, int count)
{
    return count < 0 ? text : text.left(UnitsOfCharacters(text, count));
}

} // namespace platform
