// The operators of translated statements, computed with the engine's types
// rather than SQLite's: a date is a serial day number in arithmetic, "+" joins
// two texts, a text meets a number only when it reads as one, NOT is the
// bitwise NOT, AND and OR of whole numbers, and nothing that is not finite
// comes out.
// The translator passes each operand's type as a letter: N number, D date,
// T text, U unknown (a canonical date-time text is then taken for a date).
#include "platform/db/JetFunctionSupport.h"
#include "platform/db/NumberFormat.h"
#include "platform/db/TextFold.h"
#include "platform/text/NumberText.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace platform::db {
namespace {

[[noreturn]] void Overflow() { throw DbException(JetError::kOverflow, "Overflow"); }
[[noreturn]] void Mismatch() { throw DbException(JetError::kTypeMismatch, "Data type mismatch in criteria expression."); }

std::string_view TextArg(sqlite3_value* v)
{
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return {text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(v))};
}

// A text as a number when it reads as one; a number beyond a double's range
// is an overflow, not a text.
double TextNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::size_t used = 0;
    double v = text.empty() ? 0 : ReadNumber(text, &used);
    if (text.empty() || used != text.size()) Mismatch();
    if (!std::isfinite(v)) Overflow();
    return v;
}

// One operand with the type it has in the engine.
struct Value {
    enum class Kind { Null, Number, Date, Text } kind = Kind::Null;
    double number = 0;           // Number, Date (its serial)
    sqlite3_int64 whole = 0;     // a Number held as a whole number
    bool isWhole = false;
    std::string text;            // Text
};

Value Read(sqlite3_value* v, char tag)
{
    Value out;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return out;
    case SQLITE_INTEGER:
        out.kind = Value::Kind::Number;
        out.whole = sqlite3_value_int64(v);
        out.isWhole = true;
        out.number = static_cast<double>(out.whole);
        return out;
    case SQLITE_FLOAT:
        out.kind = Value::Kind::Number;
        out.number = sqlite3_value_double(v);
        return out;
    default: break;
    }
    std::string_view text = TextArg(v);
    if (tag != 'T')
        if (auto d = DateTime::FromCanonical(text)) {
            out.kind = Value::Kind::Date;
            out.number = d->ToSerial();
            return out;
        }
    out.kind = Value::Kind::Text;
    out.text = std::string(text);
    return out;
}

// A text operand of arithmetic becomes the number it reads as.
void MakeNumber(Value& v)
{
    if (v.kind != Value::Kind::Text) return;
    v.kind = Value::Kind::Number;
    v.number = TextNumber(v.text);
    v.isWhole = false;
}

char TagAt(std::string_view tags, std::size_t i) { return i < tags.size() ? tags[i] : 'U'; }

void Result(sqlite3_context* ctx, const Value& v)
{
    switch (v.kind) {
    case Value::Kind::Null: return sqlite3_result_null(ctx);
    case Value::Kind::Text: return ResultText(ctx, v.text);
    case Value::Kind::Date: {
        std::optional<DateTime> d = DateTime::FromSerial(v.number);
        if (!d) Overflow();  // beyond the years 100 to 9999
        return ResultDate(ctx, *d);
    }
    case Value::Kind::Number:
        if (v.isWhole) return sqlite3_result_int64(ctx, v.whole);
        if (!std::isfinite(v.number)) Overflow();
        return sqlite3_result_double(ctx, v.number);
    }
}

// a + b or a - b: texts join; a date with a number, or two dates added, is a
// date; a date less a date is a number of days; whole numbers stay whole
// while they fit.
Value AddStep(Value a, char op, Value b)
{
    if (op == '+' && a.kind == Value::Kind::Text && b.kind == Value::Kind::Text) {
        a.text += b.text;
        return a;
    }
    MakeNumber(a);
    MakeNumber(b);
    bool dates = a.kind == Value::Kind::Date || b.kind == Value::Kind::Date;
    Value r;
    r.kind = dates && !(op == '-' && a.kind == b.kind) ? Value::Kind::Date : Value::Kind::Number;
    r.number = op == '+' ? a.number + b.number : a.number - b.number;
    if (!std::isfinite(r.number)) Overflow();
    r.isWhole = !dates && a.isWhole && b.isWhole &&
                !(op == '+' ? __builtin_add_overflow(a.whole, b.whole, &r.whole)
                            : __builtin_sub_overflow(a.whole, b.whole, &r.whole));
    return r;
}

// jet_addsub(ops, tags, operand...): a run of "+" and "-" from left to right.
void AddSubFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 3) return ResultError(ctx, JetError::kEngineError, "jet_addsub: operators and operands do not match");
    Guarded(ctx, argc, argv, false, [&] {
        std::string_view ops = TextArg(argv[0]);
        std::string_view tags = TextArg(argv[1]);
        if (ops.size() + 3 != static_cast<std::size_t>(argc))
            throw DbException(JetError::kEngineError, "jet_addsub: operators and operands do not match");
        for (int i = 2; i < argc; ++i)
            if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        Value acc = Read(argv[2], TagAt(tags, 0));
        for (std::size_t i = 0; i < ops.size(); ++i) acc = AddStep(acc, ops[i], Read(argv[i + 3], TagAt(tags, i + 1)));
        Result(ctx, acc);
    });
}

// A number operand: a date as its serial, a text as the number it reads as.
Value NumberArg(sqlite3_value* v, std::string_view tags)
{
    Value value = Read(v, TagAt(tags, 0));
    MakeNumber(value);
    if (value.kind == Value::Kind::Date) value.kind = Value::Kind::Number;
    return value;
}

// jet_neg(sign, tag, x): unary "-" or "+".
void NegFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        Value v = NumberArg(argv[2], TextArg(argv[1]));
        if (TextArg(argv[0]) == "-") {
            v.number = -v.number;
            v.isWhole = v.isWhole && !__builtin_sub_overflow(sqlite3_int64(0), v.whole, &v.whole);
        }
        Result(ctx, v);
    });
}

// jet_abs(tag, x)
void AbsFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        Value v = NumberArg(argv[1], TextArg(argv[0]));
        if (v.isWhole && v.whole < 0 && __builtin_sub_overflow(sqlite3_int64(0), v.whole, &v.whole)) Overflow();
        v.number = std::fabs(v.number);
        Result(ctx, v);
    });
}

// An operand of NOT, AND and OR: the value rounded to a whole number of the
// engine's long range.
sqlite3_int64 WholeArg(sqlite3_value* v, char tag)
{
    double r = std::nearbyint(NumberArg(v, std::string_view(&tag, 1)).number);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) Overflow();
    return static_cast<sqlite3_int64>(r);
}

// jet_not(tag, x): the bitwise NOT, so that NOT -1 is 0, NOT 0 is -1 and
// NOT 5 is -6.
void NotFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] { sqlite3_result_int64(ctx, ~WholeArg(argv[1], TagAt(TextArg(argv[0]), 0))); });
}

// jet_bits(word, tags, operand...): the bitwise AND or OR of a run, so that
// 5 AND 3 is 1, 12 AND 10 is 8 and truth values (-1, 0) combine as truths. A
// Null leaves its bits unknown: the result is Null unless the other operands
// decide every bit (x AND 0 is 0, x OR -1 is -1).
void BitsFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 3) return ResultError(ctx, JetError::kEngineError, "jet_bits: no operands");
    Guarded(ctx, argc, argv, false, [&] {
        const bool isAnd = TextArg(argv[0]) == "AND";
        std::string_view tags = TextArg(argv[1]);
        const sqlite3_int64 decided = isAnd ? 0 : -1;
        sqlite3_int64 r = isAnd ? -1 : 0;
        bool unknown = false;
        for (int i = 2; i < argc; ++i) {
            if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
                unknown = true;
                continue;
            }
            const sqlite3_int64 v = WholeArg(argv[i], TagAt(tags, static_cast<std::size_t>(i - 2)));
            r = isAnd ? (r & v) : (r | v);
        }
        if (unknown && r != decided) return sqlite3_result_null(ctx);
        sqlite3_result_int64(ctx, r);
    });
}

// A text meeting a date is the date it reads as in the database's order.
void MakeDate(Value& v, DateOrder order)
{
    if (v.kind != Value::Kind::Text) return;
    std::optional<DateTime> date = ParseDateText(v.text, order);
    if (!date) Mismatch();
    v.kind = Value::Kind::Date;
    v.number = date->ToSerial();
}

// The order of two values that are not Null: texts case-blind, a text beside
// a date as the date it reads as, beside a number as the number it reads as,
// a date beside a number as its serial.
int Order(Value a, Value b, DateOrder order)
{
    if (a.kind == Value::Kind::Text && b.kind == Value::Kind::Text) {
        int c = CompareCaseBlind(a.text, b.text);
        return (c > 0) - (c < 0);
    }
    if (a.kind == Value::Kind::Date) MakeDate(b, order);
    if (b.kind == Value::Kind::Date) MakeDate(a, order);
    MakeNumber(a);
    MakeNumber(b);
    if (a.isWhole && b.isWhole) return (a.whole > b.whole) - (a.whole < b.whole);
    return (a.number > b.number) - (a.number < b.number);
}

// jet_compare(tags, a, b): -1, 0 or 1 as a comes before, equals or comes
// after b; Null when either is Null.
void CompareFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, false, [&] {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
        std::string_view tags = TextArg(argv[0]);
        sqlite3_result_int(ctx, Order(Read(argv[1], TagAt(tags, 0)), Read(argv[2], TagAt(tags, 1)), OrderOf(ctx)));
    });
}

// jet_criteria_date(x): a value compared with a date, as a date: a text read
// as a quoted text in a Date/Time column is (the database's date order), a
// number as a serial. A text that reads as no date fails the statement.
void CriteriaDateFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        std::optional<DateTime> date;
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER || sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
            date = DateTime::FromSerial(sqlite3_value_double(argv[0]));
            if (!date) Overflow();
        } else {
            date = ParseDateText(TextArg(argv[0]), OrderOf(ctx));
            if (!date) Mismatch();
        }
        ResultDate(ctx, *date);
    });
}

// jet_serial(x): a date compared with a number is compared as its serial.
void SerialFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        Value v = NumberArg(argv[0], "D");
        v.isWhole = false;
        Result(ctx, v);
    });
}

// Sum and Avg over the rows: Nulls skipped, dates as serials, texts as the
// numbers they read as; whole numbers sum as whole numbers while they fit.
struct Total {
    double sum;
    sqlite3_int64 whole;
    sqlite3_int64 count;
    bool fractional;
};

void TotalStep(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return;
    auto* total = static_cast<Total*>(sqlite3_aggregate_context(ctx, sizeof(Total)));
    if (!total) return sqlite3_result_error_nomem(ctx);
    try {
        (void)argc;
        Value v = NumberArg(argv[1], TextArg(argv[0]));
        total->sum += v.number;
        if (!std::isfinite(total->sum)) Overflow();
        total->fractional = total->fractional || !v.isWhole || __builtin_add_overflow(total->whole, v.whole, &total->whole);
        ++total->count;
    } catch (const DbException& e) {
        ResultError(ctx, e.Number(), e.Description());
    }
}

template <bool Average>
void TotalFinal(sqlite3_context* ctx)
{
    auto* total = static_cast<Total*>(sqlite3_aggregate_context(ctx, 0));
    if (!total || total->count == 0) return sqlite3_result_null(ctx);
    if (Average) return sqlite3_result_double(ctx, total->sum / static_cast<double>(total->count));
    if (!total->fractional) return sqlite3_result_int64(ctx, total->whole);
    sqlite3_result_double(ctx, total->sum);
}

} // namespace

double OperandNumber(sqlite3_value* v, char tag)
{
    Value value = Read(v, tag);
    MakeNumber(value);
    return value.number;
}

void RegisterJetOperators(sqlite3* db, void* order)
{
    using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
    struct Entry { const char* name; int args; Fn fn; };
    static const Entry entries[] = {
        {"jet_addsub", -1, AddSubFn}, {"jet_neg", 3, NegFn},       {"jet_abs", 2, AbsFn},
        {"jet_not", 2, NotFn},        {"jet_serial", 1, SerialFn}, {"jet_bits", -1, BitsFn},
        {"jet_criteria_date", 1, CriteriaDateFn}, {"jet_compare", 3, CompareFn},
    };
    for (const Entry& e : entries)
        sqlite3_create_function_v2(db, e.name, e.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, order, e.fn, nullptr,
                                   nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_sum", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, order, nullptr, TotalStep,
                               TotalFinal<false>, nullptr);
    sqlite3_create_function_v2(db, "jet_avg", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, order, nullptr, TotalStep,
                               TotalFinal<true>, nullptr);
}

} // namespace platform::db
