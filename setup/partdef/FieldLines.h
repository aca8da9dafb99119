#pragma once
// The two forms of a traceability field line. Stored form: name, tab, type,
// tab, size, a comma and the flag letters P, I, R ("Shift\tText\t 3,PIR").
// List form: name, type, size and the three marks "x" or empty, all tab
// separated ("Shift\tText\t 3\tx\tx\tx").
#include <QString>

namespace partdef {

// The list line of a stored-form line; a line whose format has no comma
// keeps its text and gets three empty marks.
QString ListLine(const QString& stored);

// The stored-form line of a list line: its tail of marks becomes a comma
// and the flag letters.
QString StoredLine(const QString& listLine);

// The three marks of a flag text: "\tx" for each of P, I, R it holds.
QString Marks(const QString& flagLetters);

// The field name of a line in either form: its text before the first tab.
inline QString FieldName(const QString& line) { return line.section('\t', 0, 0); }

} // namespace partdef
