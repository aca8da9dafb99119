// Random DELETE and UPDATE statements through the SQL command tool, each
// checked against a reading of the rows apart from the translator: the rows
// it touches and the count its question announces are those the dialect's
// comparison rules select, No leaves the file byte-identical, and the gate
// asked is the one of what changed. A fixed seed runs in every test run;
// QUORIN_SQL_SEED=<n> (and QUORIN_SQL_STATEMENTS=<count>) runs another.
#include "reports/sqlcommand/SqlCommand.h"

#include "platform/os/Clock.h"
#include "platform/ui/Prompt.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/SpineFixture.h"

#include <sqlite3.h>

#include <QDate>
#include <QFile>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <random>

using namespace platform;
using namespace partfiles;

namespace {

// Writes random DELETE and UPDATE statements and predicts, row by row, what they should do.
// Generator builds a condition in two forms at once: SQL text for the tool, and a closure that
// works on V values through Order, Like and the three-valued Not, And and Or. Check reads the rows
// with plain SQLite, applies the closure, runs the text through RunSqlCommand and compares the
// question, the gate and the stored rows. After a Yes it puts the fixture's bytes back, since the
// next statement counts on the same rows. The other tests use counts and texts written out by
// hand, apart from the closures.
const QString kKey = "Bore ---- Lathe";
// Subqueries read this second table. The random statements change only the first one, so the copy
// of these rows that Generator holds stays true for the whole run.
const QString kOther = "Bore ---- Mill";
const QList<Field> kFields = {{"Shift", "text", "3,PIR"}, {"Operator", "text", "12,PIR"}, {"Lot", "text", "12,PIR"}};

// ------------------------------------------------------------------ the rows

struct Row {
    // The rowid. An UPDATE leaves it alone, so it ties a row read before the statement to the same
    // row read after it.
    sqlite3_int64 id = 0;
    std::optional<double> date;  // days since 12/30/1899
    // An empty optional is Null, which the rules keep apart from 0 and from an empty text.
    std::optional<double> sample1, sample2;
    std::optional<QString> shift, op, lot;
    bool operator==(const Row&) const = default;
};

// Whole days from the dialect's day zero: 12/30/1899 gives 0, 12/31/2003 gives 37986 and 1/1/2004
// gives 37987. Dates can then be compared, and moved on by a day, as plain numbers.
double Serial(const QDate& d) { return double(d.toJulianDay() - QDate(1899, 12, 30).toJulianDay()); }

std::optional<double> StoredDate(const char* text)
{
    // A Null column arrives as a null pointer. Otherwise only the first ten characters count, so a
    // time of day behind the date is dropped; a text that is no date reads as Null too.
    if (!text) return std::nullopt;
    QDate d = QDate::fromString(QString(text).left(10), "yyyy-MM-dd");
    return d.isValid() ? std::optional<double>(Serial(d)) : std::nullopt;
}

// The rows of `table` as the engine stores them, read with its own SQL.
std::vector<Row> ReadRows(const QString& path, const QString& table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    // The fixed order by rowid lets Check compare the rows before and after by position.
    const QByteArray sql = ("SELECT rowid, \"Date\", \"Sample 1\", \"Sample 2\", \"Shift\", \"Operator\", \"Lot\" FROM \"" +
                            table + "\" ORDER BY rowid")
                               .toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    std::vector<Row> rows;
    // The column type is asked first because sqlite3_column_double returns 0 for Null, which would
    // make a Null sample look like a measured 0.
    auto number = [&](int i) {
        return sqlite3_column_type(st, i) == SQLITE_NULL ? std::nullopt : std::optional<double>(sqlite3_column_double(st, i));
    };
    // The text is copied at once: SQLite's pointer holds only until the next step or finalize.
    auto text = [&](int i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        return t ? std::optional<QString>(QString::fromUtf8(reinterpret_cast<const char*>(t))) : std::nullopt;
    };
    // A statement that does not prepare leaves st null, so the loop is skipped and the caller gets
    // no rows.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        Row r;
        r.id = sqlite3_column_int64(st, 0);
        r.date = StoredDate(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        r.sample1 = number(2);
        r.sample2 = number(3);
        r.shift = text(4);
        r.op = text(5);
        r.lot = text(6);
        rows.push_back(r);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// ---------------------------------------------------------------- the oracle

// A value of the dialect: a text, a number, a date (as its serial) or Null.
struct V {
    // A value built as V{} is Null. Text uses only the text member, while Num and Date share
    // number and are told apart by kind alone.
    enum Kind { Null, Text, Num, Date } kind = Null;
    QString text;
    double number = 0;
};

V Text(const std::optional<QString>& t) { return t ? V{V::Text, *t, 0} : V{}; }
V Num(std::optional<double> n) { return n ? V{V::Num, {}, *n} : V{}; }
V DateV(std::optional<double> d) { return d ? V{V::Date, {}, *d} : V{}; }

// A statement the oracle cannot decide: the generator writes none.
struct Undecided {};

// "m/d/yyyy" as the database's month-day-year order reads it.
double ReadDate(const QString& text)
{
    // Throws rather than guesses, so a text that is no date drops the whole statement from the
    // random test instead of giving a false expectation.
    const QDate d = QDate::fromString(text.trimmed(), "M/d/yyyy");
    if (!d.isValid()) throw Undecided{};
    return Serial(d);
}

// Blanks around the number are ignored and an exponent is read: " 10 " and "1E1" both give 10.
// Anything else throws Undecided.
double ReadNum(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok) throw Undecided{};
    return v;
}

// A text folded for comparison: Unicode case folding in full, so that "ß"
// meets "ss" and "ς" meets "σ".
QString Fold(const QString& text)
{
    QString out;
    // QChar folds one character to one character and cannot turn "ß" into two letters, so that
    // case is written out. The result can be longer than the input, which Like has to allow for.
    for (QChar c : text) out += c == QChar(0xDF) ? QString("ss") : QString(c).toCaseFolded();
    return out;
}

// UCase and LCase: each letter to its one capital or small letter.
QString MapLetters(QString text, bool upper)
{
    // Not the same as Fold: the capital of "ı" is "I", yet "ı" does not fold to "i". So
    // UCase('ıi') equals 'II' while the bare texts differ. "ß" has no single capital and stays as
    // it is.
    for (QChar& c : text) c = upper ? c.toUpper() : c.toLower();
    return text;
}

// The dialect's LIKE over folded letters: "*" any run, "?" one character,
// "#" one digit, "[a-m]" or "[!a-m]" one character of (or not of) a set.
bool Like(const QString& text, const QString& pattern)
{
    std::function<bool(int, int)> match = [&](int t, int p) -> bool {
        // The pattern must use up the whole text: at its end there is a match only if no text is
        // left.
        if (p == pattern.size()) return t == text.size();
        const QChar c = pattern[p];
        // The star either stands for nothing and the pattern moves on, or takes one character and
        // stays. This has to come before the check for the end of the text, so that "str*" still
        // matches "str".
        if (c == '*') return match(t, p + 1) || (t < text.size() && match(t + 1, p));
        if (t == text.size()) return false;
        if (c == '?') return match(t + 1, p + 1);
        if (c == '#') return text[t].isDigit() && match(t + 1, p + 1);
        if (c == '[') {
            // Takes the set between the brackets without its "!". For "[!a-z]*" at p = 0, end is 5
            // and negate counts as 1, so mid(2, 3) gives "a-z". A "[" in a pattern needs its "]".
            const int end = pattern.indexOf(']', p);
            const bool negate = pattern[p + 1] == '!';
            const QString set = Fold(pattern.mid(p + 1 + negate, end - p - 1 - negate));
            const QString ch = Fold(text.mid(t, 1));
            bool in = false;
            for (int i = 0; i < set.size(); ++i) {
                // Three characters with "-" in the middle are a range with both ends included. The
                // extra step of 2 together with the loop's own passes over all three; a "-" at
                // either end of the set stands for itself.
                if (i + 2 < set.size() && set[i + 1] == '-') {
                    in = in || (ch >= set.mid(i, 1) && ch <= set.mid(i + 2, 1));
                    i += 2;
                } else {
                    in = in || ch == set.mid(i, 1);
                }
            }
            return in != negate && match(t + 1, end + 1);
        }
        // A letter meets the text's letters folded: "ss" meets "ß".
        const QString want = Fold(QString(c));
        // Both sides are folded one character at a time, so a "ß" on either side gives two letters
        // here and needs the two steps below.
        const QString have = Fold(text.mid(t, 1));
        if (have == want) return match(t + 1, p + 1);
        // One pattern letter against two text letters: the "ß" of "straße" folds to "ss" and takes
        // both S of "STRASSE", so t moves by 2 and p by 1.
        if (want.size() == 2 && Fold(text.mid(t, 2)) == want) return match(t + 2, p + 1);
        // The reverse: the text's "ß" uses up two pattern letters, as when "*SS*" meets "Straße".
        // At the pattern's last letter there is no pair, and the empty text cannot equal two
        // letters.
        const QString two = p + 1 < pattern.size() ? Fold(pattern.mid(p, 2)) : QString();
        return have.size() == 2 && have == two && match(t + 1, p + 2);
    };
    return match(0, 0);
}

// -1, 0, 1, or nothing for Null: texts case-blind, a text meeting a number
// or a date as what it reads as, a date meeting a number as its serial.
std::optional<int> Order(V a, V b)
{
    // Null is tested first, so a Null beside a text that cannot be read as a number is still Null
    // and does not throw.
    if (a.kind == V::Null || b.kind == V::Null) return std::nullopt;
    if (a.kind == V::Text && b.kind == V::Text) {
        // Reduced to -1, 0 or 1, as compare may return any size of difference.
        const int c = Fold(a.text).compare(Fold(b.text));
        return (c > 0) - (c < 0);
    }
    // At most one side is still a text here, and it takes the kind of the other: '1/1/2004' beside
    // a date becomes 37987, '5' beside a number becomes 5. The parameters are copies, so the
    // caller's values keep their kind.
    for (V* t : {&a, &b}) {
        const V& other = t == &a ? b : a;
        if (t->kind == V::Text) *t = V{other.kind, {}, other.kind == V::Date ? ReadDate(t->text) : ReadNum(t->text)};
    }
    return (a.number > b.number) - (a.number < b.number);
}

// Truth of the dialect's three values: 1, 0, or nothing for Null.
using Truth = std::optional<bool>;

// Not of Null stays Null, so a row with an undecided condition is selected neither by the
// condition nor by its negation.
Truth Not(Truth t) { return t ? Truth(!*t) : Truth(); }
Truth And(Truth a, Truth b)
{
    // A false side decides before Null is looked at: false AND Null is false, true AND Null is
    // Null.
    if ((a && !*a) || (b && !*b)) return false;
    if (!a || !b) return std::nullopt;
    return true;
}
// Built from And by De Morgan's rule, so the two cannot drift apart. Null OR true becomes
// Not(And(Null, false)), which is true; Null OR false stays Null.
Truth Or(Truth a, Truth b) { return Not(And(Not(a), Not(b))); }

// ------------------------------------------------------------- the generator

// An expression: its text in the dialect and its value on a row.
struct Expr {
    // The two members must mean the same. A change to the text written here without the same
    // change to the closure shows up as a failure of the tool.
    std::string sql;
    std::function<V(const Row&)> value;
    bool quoted = false;  // a quoted text standing for a number or date
};

// A condition in the same two forms. The closures hold copies of what they need, so a Cond can be
// passed around and nested freely.
struct Cond {
    std::string sql;
    std::function<Truth(const Row&)> truth;
};

enum class Domain { Text, Number, Date };

// Grows expressions and conditions from one random stream. The depth passed down falls with each
// nesting, and at 0 only plain columns and literals are drawn, which ends the recursion.
class Generator {
public:
    Generator(unsigned seed, std::vector<Row> other) : m_random(seed), m_other(std::move(other)) {}

    // Gives 0 to n - 1, so n must be at least 1. Every random choice goes through here, and the
    // order of the calls decides the statement: one extra call changes everything a seed produces
    // after it.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }
    template <typename T, std::size_t N>
    const T& OneOf(const T (&items)[N]) { return items[Pick(N)]; }

    // A column name in a letter case of its own.
    std::string Column(std::string name)
    {
        // One name in three gets a random case letter by letter, such as [sHiFT], because the
        // dialect finds columns whatever their case.
        if (Pick(3) == 0)
            for (char& c : name) c = char(Pick(2) ? std::toupper(c) : std::tolower(c));
        return "[" + name + "]";
    }

    Expr Of(Domain d, int depth)
    {
        switch (d) {
        case Domain::Text: return TextExpr(depth);
        case Domain::Number: return NumberExpr(depth);
        default: return DateExpr(depth);
        }
    }

    // A value whose type the translator sees only when the statement runs:
    // beside Null, or beside a branch of another type never taken.
    Expr Unknown(Expr e, const char* otherType = "'x'")
    {
        // The three shapes are equally likely. In the first the other type stands in a branch that
        // is not taken, so the value is that of e and only the type the translator can see becomes
        // unclear.
        if (Pick(3) == 0) return {"IIf(FALSE, " + std::string(otherType) + ", " + e.sql + ")", e.value};
        if (Pick(2)) return {"IIf(TRUE, " + e.sql + ", Null)", e.value};
        auto v = e.value;
        // The only shape that changes the value: where [Sample 1] is 2 or less, or Null, the
        // result is Null. The closure repeats that test with Order.
        return {"IIf([Sample 1] > 2, " + e.sql + ", Null)", [v](const Row& r) {
                    auto t = Order(Num(r.sample1), V{V::Num, {}, 2});
                    return t && *t > 0 ? v(r) : V{};
                }};
    }

    Expr TextExpr(int depth)
    {
        // Cases 0 to 2 are the leaves. The ones above them wrap a smaller expression, and both 7
        // and 8 go to the default.
        switch (Pick(depth > 0 ? 9 : 3)) {
        case 0: return {Column("Shift"), [](const Row& r) { return Text(r.shift); }};
        case 1:
            if (Pick(2)) return {Column("Lot"), [](const Row& r) { return Text(r.lot); }};
            return {Column("Operator"), [](const Row& r) { return Text(r.op); }};
        case 2: {
            static const char* const texts[] = {"a", "A", "b", "B", "", "\u00e9", "\u00c9", "bob", "BOB", "ann", "c", "10", "Z",
                                                "stra\u00dfe", "STRASSE", "\u00b5M", "\u03c3\u03a3", "\u0131", "I", "\u03c2"};
            QString t = QString::fromUtf8(OneOf(texts));
            return {"'" + t.toStdString() + "'", [t](const Row&) { return V{V::Text, t, 0}; }};
        }
        case 3: {
            Expr e = TextExpr(depth - 1);
            auto v = e.value;
            // Removes blanks at both ends and nothing else. The test on the kind leaves a Null
            // alone, so ' bob' becomes 'bob' and Null stays Null.
            return {"Trim(" + e.sql + ")", [v](const Row& r) {
                        V x = v(r);
                        while (x.kind == V::Text && x.text.startsWith(' ')) x.text.remove(0, 1);
                        while (x.kind == V::Text && x.text.endsWith(' ')) x.text.chop(1);
                        return x;
                    }};
        }
        case 4: {
            Expr e = TextExpr(depth - 1);
            auto v = e.value;
            const bool upper = Pick(2);
            return {(upper ? "UCase(" : "LCase(") + e.sql + ")", [v, upper](const Row& r) {
                        // Only the text changes. A Null holds an empty text and keeps its kind, so
                        // UCase(Null) is still Null.
                        V x = v(r);
                        x.text = MapLetters(x.text, upper);
                        return x;
                    }};
        }
        case 5: {
            Expr e = TextExpr(depth - 1);
            auto v = e.value;
            const int n = int(1 + Pick(2));
            return {"Left(" + e.sql + ", " + std::to_string(n) + ")", [v, n](const Row& r) {
                        V x = v(r);
                        x.text = x.text.left(n);
                        return x;
                    }};
        }
        case 6: {
            // Two declarators, not two arguments of one call: the left operand is then surely
            // drawn first, and a seed gives the same text with any order of argument evaluation.
            Expr a = TextExpr(depth - 1), b = TextExpr(depth - 1);
            auto va = a.value, vb = b.value;
            return {"(" + a.sql + " & " + b.sql + ")", [va, vb](const Row& r) {
                        V x = va(r), y = vb(r);
                        // "&" reads a Null beside a text as empty, so only two Nulls give Null.
                        // The joining below needs no special case, since a Null's text is empty
                        // already.
                        if (x.kind == V::Null && y.kind == V::Null) return V{};
                        return V{V::Text, x.text + y.text, 0};
                    }};
        }
        default: return Unknown(TextExpr(depth - 1), "0");
        }
    }

    Expr NumberExpr(int depth)
    {
        switch (Pick(depth > 0 ? 7 : 4)) {
        case 0: return {Column("Sample 1"), [](const Row& r) { return Num(r.sample1); }};
        case 1: return {Column("Sample 2"), [](const Row& r) { return Num(r.sample2); }};
        case 2: {
            static const double numbers[] = {0, 1, 2.5, 3, 10, -1, 1e10};
            double n = OneOf(numbers);
            char text[32];
            // Fifteen significant digits write 1e10 as 10000000000 and 2.5 as 2.5, which read back
            // as the same value.
            std::snprintf(text, sizeof text, "%.15G", n);
            return {text, [n](const Row&) { return V{V::Num, {}, n}; }};
        }
        case 3: {
            static const char* const texts[] = {"3", "2.5", " 10 ", "-1", "1E1"};
            QString t = OneOf(texts);
            // Marked as quoted: its value is a text until Order meets it with a number and reads
            // it. Beside must not pair it with another such text.
            return {"'" + t.toStdString() + "'", [t](const Row&) { return V{V::Text, t, 0}; }, true};
        }
        case 4: return {"IIf(TRUE, 1, 0.5)", [](const Row&) { return V{V::Num, {}, 1}; }};
        case 5: {
            Expr e = NumberExpr(depth - 1);
            // Adding to a quoted text is avoided. If the plain draw is quoted too, the whole
            // expression is drawn again one level lower, and since depth falls this ends.
            if (e.quoted) e = NumberExpr(0);
            if (e.quoted) return NumberExpr(depth - 1);
            auto v = e.value;
            return {"(" + e.sql + " + 1)", [v](const Row& r) {
                        V x = v(r);
                        if (x.kind == V::Text) x = V{V::Num, {}, ReadNum(x.text)};
                        // Null is marked by kind alone, so raising the number of a Null leaves it
                        // Null, as the dialect has it.
                        x.number += 1;
                        return x;
                    }};
        }
        default: {
            Expr e = NumberExpr(depth - 1);
            // A quoted text is returned bare because Unknown builds a new Expr without the mark,
            // and Beside could then no longer see it.
            return e.quoted ? e : Unknown(e);
        }
        }
    }

    Expr DateExpr(int depth)
    {
        static const QDate dates[] = {{2003, 12, 31}, {2004, 1, 5}, {2004, 6, 15}, {2005, 1, 1}, {2004, 3, 1}};
        switch (Pick(depth > 0 ? 6 : 4)) {
        case 0: return {Column("Date"), [](const Row& r) { return DateV(r.date); }};
        case 1: {
            QDate d = OneOf(dates);
            double s = Serial(d);
            return {d.toString("#M/d/yyyy#").toStdString(), [s](const Row&) { return V{V::Date, {}, s}; }};
        }
        case 2: {
            // Of the year the clock gives.
            QDate d = OneOf(dates);
            // The year must be that of the fixture's clock. A drawn 12/31/2003 is written #12/31#
            // and so means 12/31/2004, a different day from the full literal.
            double s = Serial(QDate(2004, d.month(), d.day()));
            return {d.toString("#M/d#").toStdString(), [s](const Row&) { return V{V::Date, {}, s}; }};
        }
        case 3: {
            QString t = OneOf(dates).toString("M/d/yyyy");
            return {"'" + t.toStdString() + "'", [t](const Row&) { return V{V::Text, t, 0}; }, true};
        }
        case 4: {
            // One more than a date is the next day. Only a leaf is used, and a quoted date is
            // turned down because "+" would meet a text instead of a date.
            Expr e = DateExpr(0);
            if (e.quoted) return DateExpr(depth - 1);
            auto v = e.value;
            return {"(" + e.sql + " + 1)", [v](const Row& r) {
                        V x = v(r);
                        x.number += 1;
                        return x;
                    }};
        }
        default: {
            Expr e = DateExpr(depth - 1);
            return e.quoted ? e : Unknown(e);
        }
        }
    }

    // An operand meeting `other`: two quoted texts standing for numbers or
    // dates would meet as texts, which no reader of them means.
    Expr Beside(Domain d, const Expr& other)
    {
        for (;;) {
            // Draws again until at most one of the two is quoted. When `other` is not quoted the
            // first draw is taken.
            Expr e = Of(d, 2);
            if (!(e.quoted && other.quoted)) return e;
        }
    }

    Cond Comparison()
    {
        const Domain d = static_cast<Domain>(Pick(3));
        Expr left = Of(d, 2);
        // Two kinds lead to a plain comparison, and kind 5 does so as well unless the domain is
        // text. For kind 6 the left operand is thrown away, but its draws have been made and are
        // part of the seed's sequence.
        const std::size_t kind = Pick(8);
        if (kind == 5 && d == Domain::Text) return LikeCond(left);
        if (kind == 6) return Exists(d);
        if (kind == 7) return InGroups(d, left);
        switch (kind) {
        case 0: {
            // Each bound is checked against the tested value, not against the other bound.
            Expr low = Beside(d, left), high = Beside(d, left);
            const bool negate = Pick(2);
            auto v = left.value, l = low.value, h = high.value;
            return {left.sql + (negate ? " NOT BETWEEN " : " BETWEEN ") + low.sql + " AND " + high.sql,
                    [v, l, h, negate](const Row& r) {
                        auto a = Order(v(r), l(r)), b = Order(v(r), h(r));
                        // The product is 0 or less when the value equals a bound or lies between
                        // them, in whichever order they stand. For 3 BETWEEN 5 AND 1 the orders
                        // are -1 and 1, so the product is -1 and the result true. A Null on any
                        // side makes it Null.
                        Truth t = a && b ? Truth(*a * *b <= 0) : Truth();
                        return negate ? Not(t) : t;
                    }};
        }
        case 1: {
            std::vector<Expr> items;
            for (std::size_t n = 1 + Pick(3); n > 0; --n) items.push_back(Beside(d, left));
            const bool negate = Pick(2);
            std::string list;
            for (const Expr& i : items) list += (list.empty() ? "" : ", ") + i.sql;
            auto v = left.value;
            return {left.sql + (negate ? " NOT IN (" : " IN (") + list + ")", [v, items, negate](const Row& r) {
                        // Starts false and is joined by Or with one equality per item. With no
                        // match but a Null among the items the result is Null, so NOT IN then
                        // selects nothing either.
                        Truth t = false;
                        for (const Expr& i : items) {
                            auto o = Order(v(r), i.value(r));
                            t = Or(t, o ? Truth(*o == 0) : Truth());
                        }
                        return negate ? Not(t) : t;
                    }};
        }
        case 2: return InOther(d, left);
        case 3: {
            const bool negate = Pick(2);
            auto v = left.value;
            // The one test here that turns Null into plain true or false, so its negation is
            // exact.
            return {left.sql + (negate ? " IS NOT NULL" : " IS NULL"),
                    [v, negate](const Row& r) { return Truth((v(r).kind == V::Null) != negate); }};
        }
        default: {
            static const char* const ops[] = {"=", "<>", "<", "<=", ">", ">="};
            std::string op = OneOf(ops);
            Expr right = Beside(d, left);
            auto a = left.value, b = right.value;
            return {left.sql + " " + op + " " + right.sql, [a, b, op](const Row& r) {
                        auto o = Order(a(r), b(r));
                        // Tested before the operators, so "<>" with a Null is not true either.
                        if (!o) return Truth();
                        if (op == "=") return Truth(*o == 0);
                        if (op == "<>") return Truth(*o != 0);
                        if (op == "<") return Truth(*o < 0);
                        if (op == "<=") return Truth(*o <= 0);
                        if (op == ">") return Truth(*o > 0);
                        return Truth(*o >= 0);
                    }};
        }
        }
    }

    // x LIKE a pattern, letters in either case, some whose capitals are
    // longer or of another script.
    Cond LikeCond(const Expr& left)
    {
        static const char* const patterns[] = {
            "stra\u00dfe", "STRASSE", "str*", "*SS*", "\u00b5*", "\u039c?", "?\u03c2", "\u03c3*", "\u03a3\u03a3", "\u0131*",
            "I*", "i*", "[\u03c3]*", "[a-m]*", "[!a-z]*", "*", "", "b?b", "#0", "1#", "*e", "A*", "ann", "?"};
        const QString pattern = QString::fromUtf8(OneOf(patterns));
        const bool negate = Pick(2);
        auto v = left.value;
        return {left.sql + (negate ? " NOT LIKE '" : " LIKE '") + pattern.toStdString() + "'", [v, pattern, negate](const Row& r) {
                    const V x = v(r);
                    // Returned before negate is applied: Null NOT LIKE '*' is Null, not false.
                    if (x.kind == V::Null) return Truth();
                    return Truth(Like(x.text, pattern) != negate);
                }};
    }

    // [NOT] EXISTS a subgroup of the other characteristic whose value meets
    // this one's: a correlated subquery.
    Cond Exists(Domain d)
    {
        using Value = std::function<V(const Row&)>;
        struct Side {
            std::string sql;
            Value value;
        };
        // Both tables have the same column names, and inside the subquery a bare name means the
        // inner table. The outer row's columns therefore need the table in front.
        const std::string outer = "[" + kKey.toStdString() + "].";
        const Value shift = [](const Row& r) { return Text(r.shift); }, op = [](const Row& r) { return Text(r.op); },
                    lot = [](const Row& r) { return Text(r.lot); };
        const Value s1 = [](const Row& r) { return Num(r.sample1); }, s2 = [](const Row& r) { return Num(r.sample2); };
        const Value date = [](const Row& r) { return DateV(r.date); };
        const Value upperLot = [](const Row& r) {
            V x = Text(r.lot);
            x.text = MapLetters(x.text, true);
            return x;
        };
        std::vector<Side> mine, theirs;
        if (d == Domain::Text) {
            // Some outer values are wrapped in UCase or IIf, so the correlated column also reaches
            // the comparison as an expression. The closure beside each gives the value after the
            // wrapping.
            mine = {{outer + "[Shift]", shift}, {"UCase(" + outer + "[Lot])", upperLot},
                    {"IIf(TRUE, " + outer + "[Operator], Null)", op}, {"IIf(FALSE, 0, " + outer + "[Lot])", lot}};
            theirs = {{"[Shift]", shift}, {"[Operator]", op}, {"[Lot]", lot}};
        } else if (d == Domain::Number) {
            mine = {{outer + "[Sample 1]", s1}, {"IIf(FALSE, 'x', " + outer + "[Sample 2])", s2}};
            theirs = {{"[Sample 1]", s1}, {"[Sample 2]", s2}};
        } else {
            mine = {{outer + "[Date]", date}, {"IIf(FALSE, 'x', " + outer + "[Date])", date}};
            theirs = {{"[Date]", date}};
        }
        const Side a = mine[Pick(mine.size())], b = theirs[Pick(theirs.size())];
        static const char* const ops[] = {"=", "<>", "<", ">="};
        const std::string o = OneOf(ops);
        const bool negate = Pick(2);
        // Copied into the closure, so the condition does not depend on the generator still being
        // there.
        std::vector<Row> other = m_other;
        return {std::string(negate ? "NOT " : "") + "EXISTS (SELECT * FROM [" + kOther.toStdString() + "] WHERE " + b.sql +
                    " " + o + " " + a.sql + ")",
                [a, b, o, other, negate](const Row& r) {
                    bool any = false;
                    for (const Row& x : other) {
                        // The inner value stands on the left, as in the SQL text. Swapping them
                        // would turn "<" around.
                        auto c = Order(b.value(x), a.value(r));
                        any = any || (c && (o == "=" ? *c == 0 : o == "<>" ? *c != 0 : o == "<" ? *c < 0 : *c >= 0));
                    }
                    // A Null comparison only fails to count as a hit. EXISTS itself is true or
                    // false, so NOT EXISTS is its exact opposite.
                    return Truth(any != negate);
                }};
    }

    // x IN (SELECT key FROM the other characteristic GROUP BY key HAVING ...):
    // texts grouped case-blind, Null a group of its own.
    Cond InGroups(Domain d, const Expr& left)
    {
        static const char* const texts[] = {"[Shift]", "[Operator]", "[Lot]"};
        const std::string key = d == Domain::Text ? OneOf(texts) : d == Domain::Number ? "[Sample 1]" : "[Date]";
        // Takes the key's text by copy and must give the same column that the SQL groups by.
        auto keyOf = [key](const Row& r) {
            if (key == "[Shift]") return Text(r.shift);
            if (key == "[Operator]") return Text(r.op);
            if (key == "[Lot]") return Text(r.lot);
            return key == "[Date]" ? DateV(r.date) : Num(r.sample1);
        };
        const bool byCount = Pick(2);
        const int bound = int(1 + Pick(2));
        // The groups that pass, by one value each.
        std::vector<V> keys;
        std::vector<std::vector<Row>> groups;
        for (const Row& r : m_other) {
            const V k = keyOf(r);
            std::size_t g = 0;
            while (g < keys.size() && !(keys[g].kind == V::Null ? k.kind == V::Null : k.kind != V::Null && Order(keys[g], k) == 0)) ++g;
            // No earlier key was equal, so this value opens a group and stands for it. Of the
            // shifts "é" and "É" the first one met is kept, and both rows go into one group.
            if (g == keys.size()) {
                keys.push_back(k);
                groups.emplace_back();
            }
            groups[g].push_back(r);
        }
        std::vector<V> passing;
        for (std::size_t g = 0; g < keys.size(); ++g) {
            // Max skips Null samples. A group with nothing but Nulls has no top and fails the
            // test, but Count(*) still counts its rows.
            std::optional<double> top;
            for (const Row& r : groups[g])
                if (r.sample1 && (!top || *r.sample1 > *top)) top = r.sample1;
            // With [Shift] as the key, "é" and "É" form the only group of two, so Count(*) >= 2
            // lets just that through. Max([Sample 1]) > 1 passes the groups of b, Null and C, with
            // 5, 10 and 3.
            if (byCount ? int(groups[g].size()) >= bound : top && *top > bound) passing.push_back(keys[g]);
        }
        const std::string having = byCount ? "Count(*) >= " + std::to_string(bound) : "Max([Sample 1]) > " + std::to_string(bound);
        auto v = left.value;
        return {left.sql + " IN (SELECT " + key + " FROM [" + kOther.toStdString() + "] GROUP BY " + key + " HAVING " + having + ")",
                [v, passing](const Row& r) {
                    // A group of Null keys may be among those that pass. It makes the result Null
                    // instead of false for values that match no other key.
                    Truth t = false;
                    for (const V& k : passing) {
                        auto c = Order(v(r), k);
                        t = Or(t, c ? Truth(*c == 0) : Truth());
                    }
                    return t;
                }};
    }

    // x IN (SELECT ... FROM the other characteristic).
    Cond InOther(Domain d, const Expr& left)
    {
        Expr item = d == Domain::Text ? (Pick(2) ? Expr{"[Shift]", [](const Row& r) { return Text(r.shift); }}
                                                 : Unknown({"[Shift]", [](const Row& r) { return Text(r.shift); }}))
                    : d == Domain::Number ? Expr{"[Sample 1]", [](const Row& r) { return Num(r.sample1); }}
                                          : Expr{"[Date]", [](const Row& r) { return DateV(r.date); }};
        // A text item has already had its chance of being wrapped above, so only numbers and dates
        // get it here.
        if (Pick(2) && d != Domain::Text) item = Unknown(item);
        const bool negate = Pick(2);
        auto v = left.value, i = item.value;
        std::vector<Row> other = m_other;
        return {left.sql + (negate ? " NOT IN (" : " IN (") + "SELECT " + item.sql + " FROM [" + kOther.toStdString() + "])",
                [v, i, other, negate](const Row& r) {
                    // The other table holds a Null shift and a Null sample. NOT IN over either
                    // column can therefore be false or Null but not true, and selects no row.
                    Truth t = false;
                    for (const Row& o : other) {
                        auto c = Order(v(r), i(o));
                        t = Or(t, c ? Truth(*c == 0) : Truth());
                    }
                    return negate ? Not(t) : t;
                }};
    }

    Cond Condition(int depth)
    {
        // At depth 0, and otherwise one time in three, a single comparison is written. From depth
        // 2 a condition holds at most four of them.
        if (depth == 0 || Pick(3) == 0) return Comparison();
        switch (Pick(3)) {
        case 0: {
            Cond c = Condition(depth - 1);
            auto t = c.truth;
            return {"NOT (" + c.sql + ")", [t](const Row& r) { return Not(t(r)); }};
        }
        default: {
            const bool isAnd = Pick(2);
            Cond a = Condition(depth - 1), b = Condition(depth - 1);
            auto ta = a.truth, tb = b.truth;
            return {"(" + a.sql + (isAnd ? " AND " : " OR ") + b.sql + ")", [ta, tb, isAnd](const Row& r) {
                        // Both sides are worked out before And or Or is called, so an Undecided on
                        // either side drops the statement even where the other side alone would
                        // settle it.
                        return isAnd ? And(ta(r), tb(r)) : Or(ta(r), tb(r));
                    }};
        }
        }
    }

private:
    std::mt19937 m_random;
    std::vector<Row> m_other;
};

// What an UPDATE writes into [Operator]: the text of the value, numbers as
// the engine writes them, dates as CStr gives them.
struct Setting {
    // Goes into the SET clause as it stands, while text gives what must be stored from the row as
    // it was before the update.
    const char* sql;
    std::function<std::optional<QString>(const Row&)> text;
};

std::optional<QString> NumberText(std::optional<double> n)
{
    if (!n) return std::nullopt;
    char text[32];
    // Writes 1E10 as 10000000000 and 2.5 as 2.5; a Null sample stores Null, not "0".
    std::snprintf(text, sizeof text, "%.15G", *n);
    return QString(text);
}

// The literals differ from what they store: 10.0 becomes "10" and 1E2 becomes "100". Dates get two
// digits for month and day, so 1/5/2004 is stored as "01/05/2004". A Null shift joined with '*'
// gives "*".
const Setting kSettings[] = {
    {"'Zed'", [](const Row&) { return QString("Zed"); }},
    {"10.0", [](const Row&) { return QString("10"); }},
    {"1E2", [](const Row&) { return QString("100"); }},
    {"1e10", [](const Row&) { return QString("10000000000"); }},
    {"[Date]",
     [](const Row& r) {
         // Undoes Serial: 37986 days after 12/30/1899 is 12/31/2003.
         return r.date ? std::optional<QString>(QDate(1899, 12, 30).addDays(qint64(*r.date)).toString("MM/dd/yyyy"))
                       : std::nullopt;
     }},
    {"[Sample 1]", [](const Row& r) { return NumberText(r.sample1); }},
    {"[Shift] & '*'", [](const Row& r) { return r.shift.value_or("") + "*"; }},
};

// ------------------------------------------------------------- the fixture

class SqlProperty : public SpineFixture {
protected:
    SqlProperty()
    {
        // The file is made before the two tables, and both get the same fields, because the
        // subqueries compare columns of one with those of the other.
        CreatePartFile(Path("P.MDB"), "123", kFields);
        AddCharTable(Path("P.MDB"), kKey, 2, kFields);
        AddCharTable(Path("P.MDB"), kOther, 2, kFields);
        // Case twins, Nulls, empty texts, blanks around names, dates either
        // side of the clock's year.
        static const char* const shifts[] = {"A", "a", "B", "b", "", nullptr, "\u00e9", "\u00c9", "C", "A", "b", "c"};
        static const char* const ops[] = {"Ann", "ANN", "bob", "Bob ", " bob", "", "10", nullptr, "Zo\u00eb", "ann"};
        static const char* const samples[] = {"1", "2.5", "3", "5", "-1", "10", nullptr, "0", "3", "1E10", "2"};
        static const char* const dates[] = {"12/31/2003", "1/5/2004", "6/15/2004", "1/1/2005", "3/1/2004", "6/16/2004"};
        static const char* const lots[] = {"Stra\u00dfe", "STRASSE", "\u00b5m", "\u039cM", "\u03c3\u03c2", "\u03a3\u03a3",
                                           "\u0131i", "II", nullptr, "", "ann", "10"};
        QStringList rows;
        // A null pointer becomes the bare word Null; in quotes it would be a text of four letters.
        auto text = [](const char* t) { return t ? "'" + QString::fromUtf8(t) + "'" : QString("Null"); };
        // The lists have different lengths, so texts, samples and dates meet in varied pairs.
        // [Sample 2] and [Lot] step through theirs faster: for i = 1 they take entries 10 and 5.
        // The hour is 8 + i, which gives each subgroup of a table its own time.
        auto insert = [&](const QString& key, int i) {
            rows << QString("INSERT INTO [%1] ([Date], [Time], [Sample 1], [Sample 2], [Shift], [Operator], [Lot]) "
                            "VALUES (#%2#, #%3:00#, %4, %5, %6, %7, %8)")
                        .arg(key, dates[i % 6], QString::number(8 + i), samples[i % 11] ? samples[i % 11] : "Null",
                             samples[(i * 7 + 3) % 11] ? samples[(i * 7 + 3) % 11] : "Null", text(shifts[i % 12]),
                             text(ops[i % 10]), text(lots[(i * 5) % 12]));
        };
        // The last hour is 8 + 15 = 23, so a further row would need another way to set its time.
        // The hand counts in kFixedCases also rest on these 16 rows.
        for (int i = 0; i < 16; ++i) insert(kKey, i);
        // Rows 3 to 8 have the shifts b, empty, Null, é, É and C and one Null sample, so
        // subqueries meet Nulls and case twins.
        for (int i = 3; i < 9; ++i) insert(kOther, i);
        RunSql(Path("P.MDB"), rows);
        // Taken once the rows are in: these are the bytes that each kept change is undone with.
        m_Fixture = ReadFile(Path("P.MDB"));
    }

    // Runs `statement` through the tool, answering the question `keep`, and
    // checks it against `touched`, the oracle's rows: the count asked about,
    // the rows deleted or changed to `setting`, the gate, or No's file.
    void Check(const std::string& statement, const std::function<Truth(const Row&)>& where, bool isDelete,
               const Setting* setting, bool keep)
    {
        SCOPED_TRACE(statement);
        const std::vector<Row> before = ReadRows(Path("P.MDB"), kKey);
        std::vector<bool> touched;
        // WHERE takes a row only when the condition is true, so Null counts as not touched.
        for (const Row& r : before) touched.push_back(where(r).value_or(false));
        const int count = int(std::count(touched.begin(), touched.end(), true));
        const QByteArray bytes = ReadFile(Path("P.MDB"));

        m_Prompts.Clear();
        m_Frame.m_GateAsked.clear();
        // The answers are queued before the run, in the order of the boxes: the question first
        // and, after a Yes, the closing box.
        m_Prompts.Answer(keep ? IDYES : IDNO);
        if (keep) m_Prompts.Answer(IDOK);
        RunSqlCommand(Path("P.MDB"), QString::fromStdString(statement));

        ASSERT_FALSE(m_Prompts.Shown().isEmpty());
        // The question is expected even when no row is touched, and then names 0 subgroups.
        EXPECT_EQ(m_Prompts.Shown()[0].text, QString("This command will %1 %2 subgroups.\n\nDo you want to keep this change?")
                                                 .arg(isDelete ? "delete" : "change")
                                                 .arg(count));
        // The gate is asked once, with 7 for a deletion and 8 for a change.
        EXPECT_EQ(m_Frame.m_GateAsked, QList<int>{isDelete ? 7 : 8});
        // A journal beside the file would mean that the transaction was not finished or rolled
        // back.
        EXPECT_FALSE(QFile::exists(Path("P.MDB-journal")));
        if (!keep) {
            EXPECT_EQ(ReadFile(Path("P.MDB")), bytes);
            return;
        }
        std::vector<Row> expected;
        // Builds the table as it should be: untouched rows as they were, changed rows with both
        // set columns, and nothing for deleted ones.
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (!touched[i]) {
                expected.push_back(before[i]);
            } else if (!isDelete) {
                Row r = before[i];
                // Worked out from the old row, as the right side of SET sees the values before the
                // update.
                r.op = setting->text(before[i]);
                r.sample2 = 999;
                expected.push_back(r);
            }
        }
        const std::vector<Row> after = ReadRows(Path("P.MDB"), kKey);
        EXPECT_EQ(after.size(), expected.size());
        // Stops at the shorter list, so a wrong number of rows is reported above without reading
        // past an end.
        for (std::size_t i = 0; i < std::min(after.size(), expected.size()); ++i) {
            EXPECT_TRUE(after[i] == expected[i]) << "row " << expected[i].id << ": [Operator] "
                                                 << after[i].op.value_or("(Null)").toStdString() << " for "
                                                 << expected[i].op.value_or("(Null)").toStdString();
        }
        // Without this the deletions would add up and later statements would soon run on an empty
        // table.
        WriteFile(Path("P.MDB"), m_Fixture);
    }

    // Runs `statement`, which the dialect refuses as a text meeting a number:
    // the box says so and the file keeps every byte.
    void CheckRefused(const std::string& statement)
    {
        SCOPED_TRACE(statement);
        const QByteArray bytes = ReadFile(Path("P.MDB"));
        m_Prompts.Clear();
        // One OK is enough: the refusal is the only box, and no question may come before it.
        m_Prompts.Answer(IDOK);
        RunSqlCommand(Path("P.MDB"), QString::fromStdString(statement));
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        // Looks for a part of the text, since the box first repeats the statement, which differs
        // each time.
        EXPECT_TRUE(m_Prompts.Shown()[0].text.contains("\n\nThe error was: \n\n\t'Data type mismatch in criteria expression"))
            << m_Prompts.Shown()[0].text.toStdString();
        EXPECT_EQ(ReadFile(Path("P.MDB")), bytes);
        EXPECT_FALSE(QFile::exists(Path("P.MDB-journal")));
    }

    std::string Delete(const std::string& where) { return "DELETE * FROM [" + kKey.toStdString() + "] WHERE " + where; }
    std::string Update(const Setting& s, const std::string& where)
    {
        // The fixed 999 is no sample of the fixture, so a changed row is recognised even where
        // [Operator] gets the text it already had.
        return "UPDATE [" + kKey.toStdString() + "] SET [Operator] = " + s.sql + ", [Sample 2] = 999 WHERE " + where;
    }

    // Fixed in 2004, the year DateExpr gives to dates written without one. Changing one means
    // changing the other, and the hand counts too.
    ScopedManualClock m_Clock{LocalTime{2004, 6, 15, 8, 0, 0, 0}};
    testing_support::FrameStandIn m_Frame;
    QByteArray m_Fixture;
};

unsigned EnvNumber(const char* name, unsigned fallback)
{
    const char* v = std::getenv(name);
    // An unset or empty variable gives the fallback. A text that does not start with a number
    // reads as 0, which for the count of statements means that none run.
    return v && *v ? unsigned(std::strtoul(v, nullptr, 10)) : fallback;
}

TEST_F(SqlProperty, RandomStatementsTouchTheRowsTheRulesSelect)
{
    const unsigned seed = EnvNumber("QUORIN_SQL_SEED", 20041025);
    const unsigned statements = EnvNumber("QUORIN_SQL_STATEMENTS", 1500);
    SCOPED_TRACE("seed " + std::to_string(seed));
    Generator g(seed, ReadRows(Path("P.MDB"), kOther));
    // Stops at the first failure, so the report shows one statement with its seed and not those
    // that follow from it.
    for (unsigned n = 0; n < statements && !HasFailure(); ++n) {
        Cond c = g.Condition(2);
        try {
            // A trial over the rows before the tool runs. An Undecided then skips the statement
            // while no answer is queued; it still uses up one of the count.
            for (const Row& r : ReadRows(Path("P.MDB"), kKey)) c.truth(r);
        } catch (const Undecided&) {
            continue;
        }
        // These draws come after the condition, and CheckRefused and Check draw none, so the seed
        // alone decides the whole run.
        const bool isDelete = g.Pick(2);
        const Setting& s = kSettings[g.Pick(std::size(kSettings))];
        // A text meeting a number, seen when translated or when it runs.
        static const char* const mismatches[] = {"[Shift] > 1 OR ", "IIf(TRUE, 'x', Null) > 1 AND "};
        if (g.Pick(10) == 0) {
            // The brackets keep the random condition whole behind the OR or AND. About one
            // statement in ten goes this way and must be refused whatever the rest says.
            const std::string where = mismatches[g.Pick(2)] + ("(" + c.sql + ")");
            CheckRefused(isDelete ? Delete(where) : Update(s, where));
            continue;
        }
        // Two in three are answered Yes and checked row by row; the others check that No leaves
        // the bytes alone.
        Check(isDelete ? Delete(c.sql) : Update(s, c.sql), c.truth, isDelete, &s, g.Pick(3) != 0);
    }
}

// Statements of every kind the comparison rules once went wrong on, with the
// subgroups of the fixture they select counted by hand.
struct FixedCase {
    // Used for both statement kinds, so it must not depend on what is set.
    const char* where;
    int rows;
};

// The shifts equal to 'a' are rows 0, 1, 9, 12 and 13, hence 5. Three rows are dated 12/31/2003,
// so the BETWEEN with its bounds reversed finds the other 13. The subquery's shifts match five b,
// one empty, two é and two C, hence 10; its Null does not spoil the last case, as NOT of a false
// NOT IN is true.
const FixedCase kFixedCases[] = {
    {"[Shift] IN ('a')", 5},
    {"Trim([Shift]) IN ('a')", 5},
    {"Left([Operator], 1) NOT BETWEEN 'a' AND 'k'", 6},
    {"'b' NOT BETWEEN 'A' AND 'C'", 0},
    {"[Shift] = 'a' OR 'b' NOT BETWEEN 'A' AND 'C'", 5},
    {"UCase([Shift]) = 'a'", 5},
    {"[Shift] & '' IN ('A', 'c')", 7},
    {"IIf(TRUE, 1, 0.5) < '0'", 0},
    {"IIf([Sample 1] > 3, [Sample 1], Null) > '5'", 2},
    {"[Sample 1] > '5'", 2},
    {"IIf(TRUE, [Date], Null) < '1/1/2004'", 3},
    {"[Date] < '1/1/2004'", 3},
    {"[Date] < #1/1#", 3},
    {"IIf(TRUE, [Date], Null) BETWEEN #1/1/2005# AND '1/1/2004'", 13},
    {"[Shift] IN (SELECT IIf(TRUE, [Shift], Null) FROM [Bore ---- Mill])", 10},
    {"NOT ([Shift] NOT IN (SELECT [Shift] FROM [Bore ---- Mill]))", 10},
};

TEST_F(SqlProperty, FixedStatementsSelectTheSubgroupsCountedByHand)
{
    for (bool isDelete : {true, false}) {
        for (const FixedCase& c : kFixedCases) {
            SCOPED_TRACE(c.where);
            const std::string statement = isDelete ? Delete(c.where) : Update(kSettings[0], c.where);
            m_Prompts.Clear();
            // Answered No each time, so the file keeps its rows and needs no restoring between
            // cases.
            m_Prompts.Answer(IDNO);
            RunSqlCommand(Path("P.MDB"), QString::fromStdString(statement));
            ASSERT_EQ(m_Prompts.Shown().size(), 1);
            EXPECT_EQ(m_Prompts.Shown()[0].text,
                      QString("This command will %1 %2 subgroups.\n\nDo you want to keep this change?")
                          .arg(isDelete ? "delete" : "change")
                          .arg(c.rows));
        }
    }
}

// A number or date put into a text column is stored as its text in the
// dialect, and measured so against the column's size.
TEST_F(SqlProperty, NumbersAndDatesAreStoredAsTheirTexts)
{
    struct Case {
        const char* set;
        const char* stored;
    };
    // The conditions pick the subgroup of 8:00, the fixture's first, which is dated 12/31/2003;
    // the expected dates come from there.
    const Case cases[] = {
        {"[Operator] = 10.0", "10"},     {"[Operator] = 10.0 + 0", "10"}, {"[Operator] = 1e10", "10000000000"},
        {"[Shift] = 1E2", "100"},        {"[Operator] = [Date]", "12/31/2003"},
        {"[Operator] = CStr([Date])", "12/31/2003"}, {"[Operator] = #12/31/2003#", "12/31/2003"},
        {"[Operator] = IIf(TRUE, [Date], Null)", "12/31/2003"}, {"[Shift] = 1.5 * 2", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        m_Prompts.Clear();
        m_Prompts.Answer({IDYES, IDOK});
        // Takes the text up to the first blank, "[Operator]" or "[Shift]". A column with a blank
        // in its name would be cut short.
        const QString column = QString(c.set).section(' ', 0, 0);
        RunSqlCommand(Path("P.MDB"), QString("UPDATE [%1] SET %2 WHERE [Time] = #8:00#").arg(kKey, c.set));
        EXPECT_EQ(m_Prompts.Shown().size(), 2);
        EXPECT_EQ(ColumnTexts(Path("P.MDB"), QString("SELECT %1 FROM [%2] WHERE [Time] = #8:00#").arg(column, kKey)),
                  QStringList{c.stored});
        // Puts the old values back, so a case that stores nothing cannot pass on the text of the
        // one before.
        WriteFile(Path("P.MDB"), m_Fixture);
    }
}

// What the tool asks and does, or the box that refuses the statement, for
// the statements that are neither a DELETE nor an UPDATE of subgroups.
TEST_F(SqlProperty, OtherStatementsCountAndRefuseByTheSameRules)
{
    QString chain = "[Shift]";
    // Joins 130 empty texts to the shift. The value stays the same, so the long expression must
    // still select the five subgroups of shift a.
    for (int i = 0; i < 130; ++i) chain += " & ''";
    const QString vfd = "_QDZ3_Variable Field Descriptions";
    RunSql(Path("P.MDB"), {"CREATE INDEX [Names] ON [" + vfd + "] ([Name])"});
    // Taken again because the new index changed the file; the comparison after each case needs
    // these bytes.
    m_Fixture = ReadFile(Path("P.MDB"));
    struct Case {
        QString statement;
        QString shown;  // the question, or the refusal's description
    };
    const QString refused = "An error occurred trying to Execute DOSQL using the following statement:\n\n\t'%1'\n\n"
                            "The error was: \n\n\t'%2'.\n";
    // The DISTINCT case gives 5 rows: a, b, c and é each without regard to case, and one empty
    // text that the Null shift joins. The index belongs to one table only, so dropping it from
    // another is refused by name, while its own table is found in capitals too.
    const Case cases[] = {
        {"INSERT INTO [" + vfd + "] ([Name]) SELECT DISTINCT [Shift] & '' FROM [" + kKey + "]",
         "This command will change 5 rows of the table '" + vfd + "'."},
        {"DELETE FROM [" + kKey + "] WHERE " + chain + " = 'a'", "This command will delete 5 subgroups."},
        {"DROP INDEX [Names] ON [" + kKey + "]", "Cannot find table or constraint 'Names' on '" + kKey + "'."},
        {"DROP INDEX [Names] ON [No Such Table]",
         "The database engine cannot find the input table or query 'No Such Table'. Make sure it exists and that its "
         "name is spelled correctly."},
        {"DROP INDEX [names] ON [" + vfd.toUpper() + "]", "This command will change the indexes of the table '" + vfd + "'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement.toStdString());
        m_Prompts.Clear();
        // Serves both outcomes: it turns the question down or closes the refusal, and in either
        // case the file must stay as it was.
        m_Prompts.Answer(IDNO);
        RunSqlCommand(Path("P.MDB"), c.statement);
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        const QString text = m_Prompts.Shown()[0].text;
        // The start of the expected text tells a question from a refusal, which is put into the
        // frame of the error box together with its statement.
        if (c.shown.startsWith("This command"))
            EXPECT_EQ(text, c.shown + "\n\nDo you want to keep this change?");
        else
            EXPECT_EQ(text, refused.arg(c.statement, c.shown));
        EXPECT_EQ(ReadFile(Path("P.MDB")), m_Fixture);
    }
}

} // namespace
