#pragma once
// The text work of the Query Wizard: a condition on a characteristic's
// subgroups (the text of an SQL WHERE condition over bracketed field names,
// dates as #m/d/y#, texts in single quotes, numbers bare) built term by term
// from a field, an operator and a value. Searches for the last term's parts
// skip what stands inside bracketed names and value literals, so a value or
// a field name holding "#", "'", "=" or "]" is taken as one piece.
#include <QString>

namespace query {

// How the values of a field are written into a condition.
struct ValueForm {
    QChar delimiter;  // put on both sides of the value: '#', ' ' or '\''
    QString accepted; // the characters a value may hold; empty: any
};

// Dates and times between "#" (a date takes digits and "/", the field
// "Time" digits and ":"), numbers and samples between blanks, all others
// between apostrophes.
ValueForm ValueFormOf(const QString& fieldName, const QString& fieldType);

// `value` with only the characters the form accepts; *dropped counts those
// left out.
QString FilterValue(const QString& value, const ValueForm& form, int* dropped);

// The condition a wizard starts from. `statement` is the last SELECT (the
// document's, or the main frame's under QUERY=G): its condition, with " AND "
// after it for the next term; a condition holding OR at its top level keeps
// (or gets) its parentheses, so that the next term applies to all of it.
// Without one, `query` (unless it is a whole SELECT), else "[Date]=".
QString StartingCondition(const QString& statement, const QString& query);

// The last term of a condition as the controls show it: its field name, its
// operator ("=", ">", ">=", "<", "<=", "<>" or another pair) and its value
// (apostrophes undoubled). Empty parts were not found; the value is empty
// while the condition ends with its operator or with AND or OR.
struct Term {
    QString field;
    QString op;
    QString value;
};
Term LastTerm(const QString& condition);

// A field was picked: a new term "[field]" after AND, OR, "(" or nothing;
// otherwise the last term's field is renamed.
QString WithField(const QString& condition, const QString& field);

// An operator was picked: after a field it is appended between blanks;
// otherwise it replaces the last term's operator. Unchanged when neither
// applies.
QString WithOperator(const QString& condition, const QString& op);

// The value box changed: after an operator the value is appended between its
// delimiters; otherwise it replaces the last term's value, delimiters and
// all. An emptied value leaves the term ending with its operator. Nothing
// changes while no operator follows the last field, nor before a field.
QString WithValue(const QString& condition, const QString& value, QChar delimiter);

// AND or OR was pressed: `connector` (" AND " or " OR ") takes the place of
// a trailing connector. An empty condition gets none.
QString WithConnector(const QString& condition, const QString& connector);

// A condition ready to be stored: trimmed on the right, trailing AND and OR
// dropped, and every "] =" form written "]=" (the loader reads "[Time]=" as a
// pattern of the time).
QString WithoutTrailingConnectors(const QString& condition);
QString WithTightEquals(const QString& condition);

} // namespace query
