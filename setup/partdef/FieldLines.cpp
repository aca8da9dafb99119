#include "setup/partdef/FieldLines.h"

#include <array>
#include <utility>

namespace partdef {

QString Marks(const QString& flagLetters)
{
    QString marks;
    for (QChar letter : {QChar('P'), QChar('I'), QChar('R')})
        marks += flagLetters.contains(letter) ? QStringLiteral("\tx") : QStringLiteral("\t");
    return marks;
}

// The comma is looked for in the format, after the last tab, so that a
// field name holding a comma keeps its whole name.
QString ListLine(const QString& stored)
{
    const qsizetype formatStart = stored.lastIndexOf('\t') + 1;
    const qsizetype comma = stored.indexOf(',', formatStart);
    if (comma < 0)
        return stored + Marks(QString());
    return stored.left(comma) + Marks(stored.mid(comma + 1));
}

QString StoredLine(const QString& listLine)
{
    static const std::array<std::pair<const char*, const char*>, 8> kTails = {{
        {"\tx\tx\tx", ",PIR"},
        {"\tx\tx\t", ",PI"},
        {"\tx\t\tx", ",PR"},
        {"\tx\t\t", ",P"},
        {"\t\tx\tx", ",IR"},
        {"\t\tx\t", ",I"},
        {"\t\t\tx", ",R"},
        {"\t\t\t", ","},
    }};
    for (const auto& [tail, flags] : kTails) {
        const qsizetype at = listLine.indexOf(QLatin1String(tail));
        if (at >= 0)
            return listLine.left(at) + QLatin1String(flags);
    }
    return listLine;
}

} // namespace partdef
