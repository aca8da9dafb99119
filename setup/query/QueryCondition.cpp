/*
 * Edits a query condition as plain text: it reads the last term and replaces or appends its field,
 * operator, value or connector. The functions keep no state; each takes a condition and returns a
 * new one. Most searches run on the copy made by Structure, whose equal length lets a position
 * found there be used on the original. AwaitsField and EndsWithOperator tell how far the last term
 * has got, and the editing functions choose between appending and replacing by that.
 */
#include "setup/query/QueryCondition.h"

#include "document/DocumentSupport.h"

namespace query {
namespace {

// Must be no bracket, delimiter, operator, parenthesis, letter or blank, or the hidden text would
// be found by the searches again.
constexpr QChar kHidden = QChar(0x1);
const QString kOperatorChars = QStringLiteral("=<>");
// The blank is here because numbers stand between blanks, as in "[Size]= 5 ".
const QString kDelimiters = QStringLiteral("#' ");

// `c` with the insides of bracketed names and of value literals ('...' with
// '' for an apostrophe, #...#) hidden, the same length: searches on it see
// only the structure of the condition.
QString Structure(const QString& c)
{
    QString s = c;
    enum class In { Plain, Name, Text, Date } in = In::Plain;
    for (qsizetype i = 0; i < c.size(); ++i) {
        const QChar ch = c[i];
        switch (in) {
        // Opening and closing characters stay visible, since the searches for fields and values
        // look for them.
        case In::Plain:
            in = ch == '[' ? In::Name : ch == '\'' ? In::Text : ch == '#' ? In::Date : In::Plain;
            break;
        case In::Name:
            if (ch == ']')
                in = In::Plain;
            else
                s[i] = kHidden;
            break;
        case In::Text:
            if (ch != '\'') {
                s[i] = kHidden;
            } else if (i + 1 < c.size() && c[i + 1] == '\'') {
                // Both halves of '' are hidden and the second is skipped; otherwise it would close
                // the text. In 'O''Brien' just the outer apostrophes remain.
                s[i] = s[i + 1] = kHidden;
                ++i;
            } else {
                in = In::Plain;
            }
            break;
        case In::Date:
            if (ch == '#')
                in = In::Plain;
            else
                s[i] = kHidden;
            break;
        }
    }
    return s;
}

qsizetype LastIndexOfAny(const QString& s, const QString& chars, qsizetype before)
{
    // `before` itself is not searched. With 0 or -1 the loop does not run and the result is -1, so
    // a failed search can be passed on.
    for (qsizetype i = std::min(before, s.size()) - 1; i >= 0; --i)
        if (chars.contains(s[i]))
            return i;
    return -1;
}

QString TrimmedRight(const QString& c)
{
    qsizetype end = c.size();
    while (end > 0 && c[end - 1].isSpace())
        --end;
    return c.left(end);
}

// Whether a new term starts here: nothing yet, or an open parenthesis, AND
// or OR last.
bool AwaitsField(const QString& condition)
{
    // Upper case makes "and" count as well. The blank in " AND" keeps a word such as "BRAND" from
    // passing as a connector.
    const QString s = TrimmedRight(Structure(condition)).toUpper();
    return s.isEmpty() || s.endsWith('(') || s == "AND" || s == "OR" || s.endsWith(" AND") || s.endsWith(" OR");
}

bool EndsWithOperator(const QString& condition)
{
    const QString s = TrimmedRight(Structure(condition));
    return !s.isEmpty() && kOperatorChars.contains(s.back());
}

// The condition with a blank after a number at its end, so that every value
// literal has a closing delimiter.
QString Closed(const QString& c)
{
    return c.isEmpty() || kDelimiters.contains(c.back()) ? c : c + ' ';
}

// The delimiters around the last value of `c`: an apostrophe last closes a
// text; otherwise the last "#", apostrophe or blank closes the value and the
// one before it opens it. open is -1 when there are not two.
struct Span {
    qsizetype open = -1;
    qsizetype close = -1;
};

Span LastValueSpan(const QString& c)
{
    const QString s = Structure(c);
    Span span;
    // For "[Size]= 5 " the blank at 9 closes and the one at 7 opens, leaving "5" between them.
    span.close = c.endsWith('\'') ? c.size() - 1 : LastIndexOfAny(s, kDelimiters, s.size());
    if (span.close > 0)
        span.open = LastIndexOfAny(s, c.endsWith('\'') ? QStringLiteral("#'") : kDelimiters, span.close);
    return span;
}

// The last operator of `s` (a structure): its start and length.
Span LastOperator(const QString& s)
{
    const qsizetype at = LastIndexOfAny(s, kOperatorChars, s.size());
    if (at < 0)
        return {};
    // `close` is the index of the operator's last character: ">=" in "[Size]>= 5 " gives 6 and 7,
    // "=" in "[Size]= 5 " gives 6 and 6.
    return at > 0 && kOperatorChars.contains(s[at - 1]) ? Span{at - 1, at} : Span{at, at};
}

QString Literal(const QString& value, QChar delimiter)
{
    QString inside = value;
    // Doubling keeps an apostrophe from ending the text early: O'Brien becomes 'O''Brien'.
    // LastTerm undoes it.
    if (delimiter == '\'')
        inside.replace("'", "''");
    return delimiter + inside + delimiter;
}

qsizetype MatchingParenthesis(const QString& s, qsizetype open)
{
    // Expects a structure, so that parentheses inside names and values are not counted. The one at
    // `open` brings the depth to 1; -1 means that it is never closed.
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        if (s[i] == '(')
            ++depth;
        else if (s[i] == ')' && --depth == 0)
            return i;
    }
    return -1;
}

bool IsWordCharacter(QChar ch)
{
    return ch.isLetterOrNumber() || ch == '_';
}

// Whether OR joins terms outside every parenthesis.
bool HasOrAtTopLevel(const QString& c)
{
    const QString s = Structure(c).toUpper();
    int depth = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == '(')
            ++depth;
        else if (s[i] == ')')
            --depth;
        else if (depth == 0 && s.mid(i, 2) == "OR" && (i == 0 || !IsWordCharacter(s[i - 1])) &&
                 (i + 2 == s.size() || !IsWordCharacter(s[i + 2])))
            return true;
    }
    return false;
}

// Without its enclosing parentheses, unless it needs them before " AND ":
// then with them.
QString Grouped(const QString& c)
{
    const QString s = Structure(c);
    // Checking the first and last character would not do: in "(a) OR (b)" the first parenthesis
    // closes at 2, not at 9.
    const bool enclosed = s.startsWith('(') && MatchingParenthesis(s, 0) == s.size() - 1;
    const QString inner = enclosed ? c.mid(1, c.size() - 2).trimmed() : c;
    // AND binds tighter than OR, so "a OR b" followed by " AND c" would mean a OR (b AND c). "(a
    // AND b)" can lose its parentheses, "(a OR b)" keeps them.
    if (!HasOrAtTopLevel(inner))
        return inner;
    return enclosed ? c : "( " + c + " )";
}

} // namespace

ValueForm ValueFormOf(const QString& fieldName, const QString& fieldType)
{
    // A time field also has the type "Date" and is told apart by its name; it takes colons where a
    // date takes slashes.
    if (fieldType == "Date")
        return {'#', fieldName == "Time" ? QStringLiteral("0123456789:") : QStringLiteral("0123456789/")};
    if (fieldType == "sample" || fieldType == "number")
        return {' ', {}};
    return {'\'', {}};
}

QString FilterValue(const QString& value, const ValueForm& form, int* dropped)
{
    *dropped = 0;
    // An empty set accepts everything. `dropped` is written in either case and must not be null.
    if (form.accepted.isEmpty())
        return value;
    QString kept;
    for (QChar ch : value) {
        if (form.accepted.contains(ch))
            kept += ch;
        else
            ++*dropped;
    }
    return kept;
}

QString StartingCondition(const QString& statement, const QString& query)
{
    QString c = docsupport::SelectCondition(statement);
    // The trailing connector leaves the condition waiting for a field, so the next WithField
    // appends a term instead of changing one of these.
    if (!c.isEmpty())
        return Grouped(c) + " AND ";
    // A whole SELECT left by the Chart Options is no condition.
    if (!query.startsWith("SELECT"))
        c = query;
    return c.isEmpty() ? QStringLiteral("[Date]=") : c;
}

// Fills in what it finds and leaves the rest as Term sets it. "[Part]='O''Brien'" gives the field
// Part, the operator = and the value O'Brien.
Term LastTerm(const QString& condition)
{
    const QString c = Closed(condition);
    const QString s = Structure(c);
    Term term;
    const qsizetype open = s.lastIndexOf('['), close = s.lastIndexOf(']');
    if (open >= 0 && close > open)
        term.field = c.mid(open + 1, close - open - 1);
    const Span op = LastOperator(s);
    if (op.open >= 0)
        term.op = c.mid(op.open, op.close - op.open + 1);
    // The last term has no value yet, and the delimiters found would enclose something else:
    // "[A]='x' AND [B]=" would give "[B]=" as its value.
    if (AwaitsField(c) || EndsWithOperator(c) || TrimmedRight(s).endsWith(']'))
        return term;
    const Span value = LastValueSpan(c);
    if (value.open < 0)
        return term;
    term.value = c.mid(value.open + 1, value.close - value.open - 1);
    if (c[value.close] == '\'')
        term.value.replace("''", "'");
    return term;
}

QString WithField(const QString& condition, const QString& field)
{
    // "[A]='x' AND" with the field B becomes "[A]='x' AND [B]". In the other case the last name is
    // exchanged between its brackets, and the operator and value after it stay.
    if (AwaitsField(condition)) {
        const QString t = TrimmedRight(condition);
        return (t.isEmpty() ? QString() : t + ' ') + '[' + field + ']';
    }
    const QString s = Structure(condition);
    const qsizetype open = s.lastIndexOf('['), close = s.lastIndexOf(']');
    if (open < 0 || close < open)
        return condition;
    return condition.left(open + 1) + field + condition.mid(close);
}

QString WithOperator(const QString& condition, const QString& op)
{
    // Without a new field, replacing the last operator would change the finished term before the
    // connector.
    if (AwaitsField(condition))
        return condition;
    const QString t = TrimmedRight(condition);
    const QString s = Structure(t);
    // A bare field gets the operator appended, "[A]" becoming "[A] >= "; otherwise the last
    // operator is replaced in place and its value stays.
    if (s.endsWith(']'))
        return t + ' ' + op + ' ';
    const Span last = LastOperator(s);
    if (last.open < 0)
        return condition;
    return condition.left(last.open) + op + condition.mid(last.close + 1);
}

QString WithValue(const QString& condition, const QString& value, QChar delimiter)
{
    if (AwaitsField(condition) || TrimmedRight(Structure(condition)).endsWith(']'))
        return condition;
    // Nothing to replace yet, so the literal is appended; an empty value adds no empty literal.
    if (EndsWithOperator(condition))
        return value.isEmpty() ? condition : condition + Literal(value, delimiter);
    const QString c = Closed(condition);
    const Span span = LastValueSpan(c);
    if (span.open < 0)
        return condition;
    // The old literal goes together with its delimiters, so the new one may have others. An empty
    // value leaves the bare operator: "[A]='x'" becomes "[A]=".
    return c.left(span.open) + (value.isEmpty() ? QString() : Literal(value, delimiter)) + c.mid(span.close + 1);
}

QString WithConnector(const QString& condition, const QString& connector)
{
    // A connector already at the end is replaced, not doubled. The new one is appended as given
    // and must bring its own blanks; an empty condition stays empty, having nothing to join.
    const QString t = WithoutTrailingConnectors(condition);
    return t.isEmpty() ? t : t + connector;
}

QString WithoutTrailingConnectors(const QString& condition)
{
    QString t = TrimmedRight(condition);
    // Repeats because several connectors may stand in a row; each round shortens the text, so it
    // ends. A connector inside a literal is hidden and stays.
    for (;;) {
        const QString s = Structure(t).toUpper();
        if (s == "AND" || s == "OR")
            return {};
        if (s.endsWith(" AND"))
            t = TrimmedRight(t.chopped(4));
        else if (s.endsWith(" OR"))
            t = TrimmedRight(t.chopped(3));
        else
            return t;
    }
}

QString WithTightEquals(const QString& condition)
{
    QString c = condition;
    // The blanks before "=" go first, so that the last two patterns also find those terms. "]=  "
    // must precede "]= ", which would take one of two blanks and move on.
    for (const char* loose : {"]  =", "] =", "]=  ", "]= "}) {
        const QString pattern = QString::fromLatin1(loose);
        // The structure is made anew after each replacement, because the text has become shorter
        // and old positions no longer fit.
        for (qsizetype at = Structure(c).indexOf(pattern); at >= 0; at = Structure(c).indexOf(pattern, at + 1))
            c.replace(at, pattern.size(), "]=");
    }
    return c;
}

} // namespace query
