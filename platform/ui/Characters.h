#pragma once
// Texts measured as the stored columns measure them: length() in SQL counts
// characters (code points), where a QString counts UTF-16 units and a
// character beyond the Basic Multilingual Plane takes two. A box with a
// width counts and cuts by these, so that no character is ever cut in half.
#include <QString>
#include <QStringView>

namespace platform {

// Characters of `text`, a surrogate pair one.
int CharacterCount(QStringView text);
// UTF-16 units of the first `count` characters of `text` (all of it when
// it has fewer).
qsizetype UnitsOfCharacters(QStringView text, int count);
// The first `count` characters of `text`; all of it for a negative count,
// as QString::left gives.
QString LeftCharacters(const QString& text, int count);

} // namespace platform
