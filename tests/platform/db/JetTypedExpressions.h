#pragma once
// Typed expressions made from bytes, each with the type the engine's rules
// give it, worked out here on their own: the translator must give a SELECT of
// the expression that type, and every value the engine computes must be of
// it (or Null), unless the statement fails with the engine's conversion,
// overflow or division error. Shared by the seeded random test and the fuzz
// target.
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/EngineSupport.h"

#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace dbtest {

using platform::db::JetValueType;

// A typed table whose rows hold Nulls, texts that read as numbers and texts
// that do not, the ends of the date range and of the integer columns.
inline void CreateTypedTable(platform::db::Database& db)
{
    db.Execute("CREATE TABLE [Typed] ([D] DATETIME, [N] NUMBER, [I] SHORT, [L] LONG, [Y] YESNO, [T] TEXT(20))");
    db.Execute("INSERT INTO [Typed] VALUES (Null, Null, Null, Null, Null, Null)");
    db.Execute("INSERT INTO [Typed] VALUES (#1/1/2005 8:00#, 2.5, 3, 100000, TRUE, '7')");
    db.Execute("INSERT INTO [Typed] VALUES (#12/29/1899 06:00#, -1E300, -32768, 2147483647, FALSE, 'abc')");
    db.Execute("INSERT INTO [Typed] VALUES (#1/1/100#, 0, 32767, -2147483648, 0, ' 1E999 ')");
    db.Execute("INSERT INTO [Typed] VALUES (#12/31/9999 23:59:59#, 1E300, 0, 0, -1, '')");
}

// Reads the bytes one at a time; zeros once they run out.
class ByteSource {
public:
    ByteSource(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    unsigned Next(unsigned n) { return m_size ? (--m_size, *m_data++ % n) : 0; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

struct TypedExpression {
    std::string text;
    JetValueType type = JetValueType::Unknown;
    bool truth = false;  // a comparison or a logical operator: -1 or 0
};

namespace typed_detail {

inline bool Numeric(JetValueType t)
{
    return t == JetValueType::Number || t == JetValueType::Integer || t == JetValueType::YesNo;
}

inline bool Whole(JetValueType t) { return t == JetValueType::Integer || t == JetValueType::YesNo; }

// -x, Abs(x): a number; whole where x is.
inline JetValueType Negated(JetValueType t)
{
    if (t == JetValueType::Null) return t;
    return Whole(t) ? JetValueType::Integer : JetValueType::Number;
}

inline JetValueType Sum(JetValueType a, char op, JetValueType b)
{
    using T = JetValueType;
    if (a == T::Null || b == T::Null) return T::Null;
    if (a == T::Unknown || b == T::Unknown) return T::Unknown;
    if (a == T::Text && b == T::Text) return op == '+' ? T::Text : T::Number;
    if (a == T::Date && b == T::Date) return op == '+' ? T::Date : T::Number;
    if (a == T::Date || b == T::Date) return T::Date;
    return Whole(a) && Whole(b) ? T::Integer : T::Number;
}

inline TypedExpression Leaf(ByteSource& in)
{
    using T = JetValueType;
    static const TypedExpression leaves[] = {
        {"[D]", T::Date},         {"[N]", T::Number},       {"[I]", T::Integer},     {"[L]", T::Integer},
        {"[Y]", T::YesNo},        {"[T]", T::Text},         {"3", T::Integer},       {"2.5", T::Number},
        {"1E300", T::Number},     {"'7'", T::Text},         {"'abc'", T::Text},      {"#1/2/2005#", T::Date},
        {"#08:30#", T::Date},     {"NULL", T::Null},        {"TRUE", T::YesNo, true},      {"0", T::Integer},
        {"Date()", T::Date},      {"'1/2/2005'", T::Text},
    };
    return leaves[in.Next(std::size(leaves))];
}

} // namespace typed_detail

// An expression of at most `depth` levels of operators and functions.
inline TypedExpression MakeTypedExpression(ByteSource& in, int depth)
{
    using namespace typed_detail;
    using T = JetValueType;
    if (depth <= 0) return Leaf(in);
    unsigned form = in.Next(16);
    if (form == 0) return Leaf(in);
    TypedExpression a = MakeTypedExpression(in, depth - 1);
    auto wrap = [](std::string text, T type, bool truth = false) { return TypedExpression{std::move(text), type, truth}; };
    switch (form) {
    case 1: return wrap("-(" + a.text + ")", Negated(a.type));
    case 2: return wrap("(NOT " + a.text + ")", a.truth ? T::YesNo : a.type == T::Null ? T::Null : T::Integer, a.truth);
    case 3: return wrap("Abs(" + a.text + ")", Negated(a.type));
    case 4: return wrap("Int(" + a.text + ")", T::Number);
    case 5: return wrap("Year(" + a.text + ")", T::Integer);
    case 6: return wrap("UCase(" + a.text + ")", T::Text);
    case 7: return wrap("Len(" + a.text + ")", T::Integer);
    default: break;
    }
    TypedExpression b = MakeTypedExpression(in, depth - 1);
    switch (form) {
    case 8:
    case 9: {
        char op = form == 8 ? '+' : '-';
        return wrap("(" + a.text + " " + op + " " + b.text + ")", Sum(a.type, op, b.type));
    }
    case 10: return wrap("(" + a.text + " & " + b.text + ")", T::Text);
    case 11: {
        static const char* const ops[] = {" * ", " / ", " Mod ", " \\ ", " ^ "};
        return wrap("(" + a.text + ops[in.Next(5)] + b.text + ")", T::Number);
    }
    case 12: {
        static const char* const ops[] = {" = ", " <> ", " < ", " >= "};
        return wrap("(" + a.text + ops[in.Next(4)] + b.text + ")", T::YesNo, true);
    }
    case 13: {
        // Of truth values a truth value; otherwise the bitwise result, a whole number.
        const bool truths = a.truth && b.truth;
        return wrap("(" + a.text + (in.Next(2) ? " AND " : " OR ") + b.text + ")", truths ? T::YesNo : T::Integer, truths);
    }
    case 14: return wrap("(" + a.text + " IS NULL)", T::YesNo, true);
    default: {
        TypedExpression c = MakeTypedExpression(in, depth - 1);
        return wrap("IIf(" + a.text + ", " + b.text + ", " + c.text + ")", b.type == c.type ? b.type : T::Unknown);
    }
    }
}

// Whether the engine's value `v` is of type `t` (Null is of every type).
inline bool ValueIsOfType(sqlite3_value* v, JetValueType t)
{
    using T = JetValueType;
    int kind = sqlite3_value_type(v);
    if (kind == SQLITE_NULL || t == T::Unknown) return true;
    double number = sqlite3_value_double(v);
    switch (t) {
    case T::Text: return kind == SQLITE_TEXT;
    case T::Number: return (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) && std::isfinite(number);
    case T::Integer: return kind == SQLITE_INTEGER || (kind == SQLITE_FLOAT && number == std::trunc(number));
    case T::YesNo: return kind == SQLITE_INTEGER && (sqlite3_value_int64(v) == -1 || sqlite3_value_int64(v) == 0);
    case T::Date: {
        if (kind != SQLITE_TEXT) return false;
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return platform::db::DateTime::FromCanonical(text ? text : "").has_value();
    }
    default: return false;  // Null: only Null
    }
}

inline std::string TypeName(JetValueType t)
{
    static const char* const names[] = {"Unknown", "Null", "Text", "Number", "Integer", "Date", "YesNo"};
    return names[static_cast<int>(t)];
}

// Empty when `e` keeps its type through the translator and the engine, else
// what went wrong. `aggregate` sums the expression over the rows instead.
inline std::string CheckTypedExpression(platform::db::Database& db, const TypedExpression& e, bool aggregate)
{
    namespace jet = platform::db;
    using T = JetValueType;
    const std::string item = aggregate ? "Sum(" + e.text + ")" : e.text;
    const T expected = aggregate ? T::Number : e.type;
    const std::string statement = "SELECT " + item + " FROM [Typed]";
    jet::JetTranslation t;
    try {
        t = db.Translate(statement);
    } catch (const jet::DbException& ex) {
        // A text compared with a number, or a literal beyond a double.
        if (ex.Number() == jet::JetError::kTypeMismatch || ex.Number() == jet::JetError::kOverflow) return {};
        return "translation refused with " + std::to_string(ex.Number()) + " " + ex.Description() + ": " + statement;
    }
    if (t.columns.size() != 1 || t.columns[0] != expected)
        return "translated as " + (t.columns.empty() ? std::string("nothing") : TypeName(t.columns[0])) + ", not " +
               TypeName(expected) + ": " + statement;
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db.Handle(), t.sql.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
        return std::string("the engine refused ") + t.sql + ": " + sqlite3_errmsg(db.Handle());
    std::string problem;
    int rc = SQLITE_ROW;
    while (problem.empty() && (rc = sqlite3_step(prepared)) == SQLITE_ROW) {
        sqlite3_value* v = sqlite3_column_value(prepared, 0);
        if (!ValueIsOfType(v, expected)) {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
            problem = "the value '" + std::string(text ? text : "") + "' is no " + TypeName(expected) + ": " + statement;
        }
    }
    if (problem.empty() && rc != SQLITE_DONE) {
        // Only the engine's own errors of computing may stop the statement.
        std::string message = sqlite3_errmsg(db.Handle());
        bool expectedError = false;
        for (int number : {jet::JetError::kTypeMismatch, jet::JetError::kOverflow, jet::JetError::kDivisionByZero})
            expectedError = expectedError || message.starts_with(std::string(jet::kFunctionErrorPrefix) +
                                                                 std::to_string(number) + ":");
        if (!expectedError) problem = "the engine failed with '" + message + "': " + statement;
    }
    sqlite3_finalize(prepared);
    return problem;
}

} // namespace dbtest
