/*
 * Turns column definitions into the SQL that declares them and reads them back from a stored
 * schema. ColumnSql writes the type word, constraints and default, the last converted by
 * DefaultSql to the form the column stores; ColumnFromSchema takes the declared type, the NOT NULL
 * flag and the default text apart into a ColumnDef again. The two work as a pair, so a type word
 * or default form changed in one has to be understood by the other. A default that does not fit
 * its column ends in a DbException, while an unknown declared type is read as Memo.
 */
#include "platform/db/ColumnSql.h"

#include "platform/db/DateTime.h"
#include "platform/db/DbError.h"
#include "platform/db/NumberFormat.h"
#include "platform/db/TextFold.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform::db {

// These names serve the type mismatch message below; the words ColumnSql writes differ for some
// types, such as SMALLINT for Short and LONGTEXT for Memo.
std::string_view JetTypeName(JetType type)
{
    switch (type) {
    case JetType::Text: return "TEXT";
    case JetType::Memo: return "MEMO";
    case JetType::Double: return "DOUBLE";
    case JetType::Short: return "SHORT";
    case JetType::Long: return "LONG";
    case JetType::YesNo: return "YESNO";
    case JetType::DateTime: return "DATETIME";
    case JetType::Counter: return "COUNTER";
    }
    return "TEXT";
}

// Doubling an inner quote keeps the name one token: a"b becomes "a""b".
std::string QuoteIdentifier(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// O'Brien becomes 'O''Brien'; ColumnFromSchema undoes exactly this doubling.
std::string QuoteLiteral(std::string_view text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// Compares the whole word, so TEXT(20) finds nothing; ColumnFromSchema cuts the size off first.
// Several words share one type, so the original word is lost: BYTE becomes Short and is written as
// SMALLINT.
std::optional<JetType> JetTypeFromWord(std::string_view word)
{
    struct Entry { const char* word; JetType type; };
    static const Entry table[] = {
        {"TEXT", JetType::Text},         {"CHAR", JetType::Text},        {"VARCHAR", JetType::Text},
        {"STRING", JetType::Text},       {"ALPHANUMERIC", JetType::Text},
        {"MEMO", JetType::Memo},         {"LONGTEXT", JetType::Memo},    {"LONGCHAR", JetType::Memo},
        {"NOTE", JetType::Memo},
        {"NUMBER", JetType::Double},     {"DOUBLE", JetType::Double},    {"FLOAT", JetType::Double},
        {"FLOAT8", JetType::Double},     {"NUMERIC", JetType::Double},   {"REAL", JetType::Double},
        {"SINGLE", JetType::Double},     {"CURRENCY", JetType::Double},
        {"SHORT", JetType::Short},       {"SMALLINT", JetType::Short},   {"INTEGER2", JetType::Short},
        {"BYTE", JetType::Short},
        {"LONG", JetType::Long},         {"INTEGER", JetType::Long},     {"INT", JetType::Long},
        {"INTEGER4", JetType::Long},
        {"YESNO", JetType::YesNo},       {"BIT", JetType::YesNo},        {"LOGICAL", JetType::YesNo},
        {"LOGICAL1", JetType::YesNo},
        {"DATETIME", JetType::DateTime}, {"DATE", JetType::DateTime},    {"TIME", JetType::DateTime},
        {"TIMESTAMP", JetType::DateTime},
        {"COUNTER", JetType::Counter},   {"AUTOINCREMENT", JetType::Counter},
    };
    for (const Entry& e : table)
        if (EqualCaseBlind(word, e.word)) return e.type;
    return std::nullopt;
}

namespace {

// A default is kept as the column would store it: a Yes/No default as -1
// or 0, an integer one rounded half to even within the column's range, a
// number for a Date/Time column as its serial.
std::string DefaultSql(const ColumnDef& c)
{
    const std::string& v = *c.defaultValue;
    // Stays empty when the text is no number; the cases that need a number then break out of the
    // switch to the type mismatch at the end.
    std::optional<double> n = ReadJetNumber(v);
    switch (c.type) {
    case JetType::Text:
        // Characters, as the column's size counts them: bytes that do not
        // continue a UTF-8 sequence.
        if (std::ranges::count_if(v, [](char b) { return (static_cast<unsigned char>(b) & 0xC0) != 0x80; }) > c.size)
            throw DbException(JetError::kFieldTooSmall, "The field '" + c.name +
                                                            "' is too small to accept the amount of data you attempted "
                                                            "to add. Try inserting or pasting less data.");
        return QuoteLiteral(v);
    case JetType::Memo:
        return QuoteLiteral(v);
    case JetType::DateTime:
        // Date text is tried first, and only what fails as a date is taken as a serial number.
        // Either way the canonical text is stored, so it needs quoting.
        if (auto d = ParseDateText(v, DateOrder::MonthDayYear)) return QuoteLiteral(d->Canonical());
        if (auto d = n ? DateTime::FromSerial(*n) : std::nullopt) return QuoteLiteral(d->Canonical());
        break;
    case JetType::YesNo:
        if (EqualCaseBlind(v, "true") || EqualCaseBlind(v, "yes")) return "-1";
        if (EqualCaseBlind(v, "false") || EqualCaseBlind(v, "no")) return "0";
        // Any number other than zero counts as true, so 5 is stored as -1.
        if (n) return *n != 0 ? "-1" : "0";
        break;
    case JetType::Short:
    case JetType::Long:
    case JetType::Counter:
        if (n) {
            // Rounding comes before the range test: for a Short, 32767.4 is kept as 32767, while
            // 32767.5 becomes 32768 and is refused.
            double r = std::nearbyint(*n);
            double limit = c.type == JetType::Short ? 32768 : 2147483648.0;
            // The limit is one past the largest value, hence the exclusive upper bound. Written as
            // a negated test, it refuses NaN too.
            if (!(r >= -limit && r < limit)) throw DbException(JetError::kNumericOverflow, "Numeric field overflow.");
            return JetNumberText(r);
        }
        break;
    case JetType::Double:
        if (n) return JetNumberText(*n);
        break;
    }
    throw DbException(JetError::kTypeMismatch, "The default value '" + v + "' does not suit the column '" +
                                                   c.name + "' of type " + std::string(JetTypeName(c.type)) + ".");
}

} // namespace

std::string ColumnSql(const ColumnDef& c, bool inKey)
{
    std::string name = QuoteIdentifier(c.name);
    std::string sql = name;
    switch (c.type) {
    case JetType::Text: sql += " TEXT(" + std::to_string(c.size) + ") COLLATE NOCASE"; break;
    case JetType::Memo: sql += " LONGTEXT COLLATE NOCASE"; break;
    case JetType::Double: sql += " DOUBLE"; break;
    case JetType::Short: sql += " SMALLINT"; break;
    case JetType::Long: sql += " INTEGER"; break;
    case JetType::YesNo: sql += " YESNO"; break;
    case JetType::DateTime: sql += " DATETIME"; break;
    // A counter is complete here: it is the primary key by itself, and neither NOT NULL nor a
    // default is added.
    case JetType::Counter: return sql + " INTEGER PRIMARY KEY AUTOINCREMENT";
    }
    // A key column is declared NOT NULL even if not marked required, so it reads back as required
    // when the schema's flag is passed on.
    if (c.required || inKey) sql += " NOT NULL";
    if (c.defaultValue) sql += " DEFAULT " + DefaultSql(c);
    // The size in TEXT(n) is only part of the declared type; this check is what enforces it. A
    // Null passes, since a check fails only when its condition is false.
    if (c.type == JetType::Text)
        sql += " CONSTRAINT " + QuoteIdentifier(std::string(kSizeCheckPrefix) + c.name) + " CHECK(length(" + name +
               ") <= " + std::to_string(c.size) + ")";
    return sql;
}

ColumnDef ColumnFromSchema(std::string_view name, std::string_view decl, bool notNull, std::string_view dflt,
                           bool autoIncrement)
{
    ColumnDef c;
    c.name = std::string(name);
    c.required = notNull;
    // Without a parenthesis find gives npos and substr keeps the whole declaration; "TEXT (20)"
    // leaves "TEXT " and the loop drops the space.
    std::string_view word = decl.substr(0, decl.find('('));
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    // INTEGER must be caught before JetTypeFromWord, which knows it only as Long: Long and Counter
    // are both declared INTEGER, and autoIncrement alone tells them apart.
    if (EqualCaseBlind(word, "LONGTEXT")) c.type = JetType::Memo;
    else if (EqualCaseBlind(word, "SMALLINT")) c.type = JetType::Short;
    else if (EqualCaseBlind(word, "INTEGER")) c.type = autoIncrement ? JetType::Counter : JetType::Long;
    else if (auto t = JetTypeFromWord(word)) c.type = *t;
    else c.type = JetType::Memo;  // a column of a file we did not make: keep its text whole
    if (c.type == JetType::Text) {
        std::size_t open = decl.find('(');
        int size = 255;
        if (open != std::string_view::npos) {
            std::string_view digits = decl.substr(open + 1);
            // Parsing stops at the closing parenthesis, so TEXT(20) gives 20. With no digits, or a
            // number too large for int, size keeps its 255.
            std::from_chars(digits.data(), digits.data() + digits.size(), size);
        }
        c.size = size;
    }
    // An empty dflt means no default at all; a default of empty text arrives as two quotes and is
    // kept as an empty value.
    if (!dflt.empty()) {
        std::string v(dflt);
        if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') {
            std::string plain;
            for (std::size_t i = 1; i + 1 < v.size(); ++i) {
                plain += v[i];
                // Skips the second quote of a doubled pair, so 'O''Brien' comes back as O'Brien.
                if (v[i] == '\'') ++i;
            }
            v = plain;
        }
        // The canonical text is turned month first, the order in which DefaultSql parses a date;
        // text that is not canonical stays as it is.
        if (c.type == JetType::DateTime)
            if (auto d = DateTime::FromCanonical(v)) v = FormatDateTime(*d, "%m/%d/%Y %H:%M:%S");
        c.defaultValue = v;
    }
    return c;
}

} // namespace platform::db
