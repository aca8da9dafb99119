// The engine-side half of the translator: the case-blind collation and the
// SQL functions that translated statements call (jet_like, jet_year, ...).
#include "platform/db/EngineSupport.h"
#include "platform/db/JetFunctionSupport.h"

#include "platform/db/DbError.h"
#include "platform/db/FieldValue.h"
#include "platform/db/NumberFormat.h"
#include "platform/db/TextFold.h"
#include "platform/os/Clock.h"
#include "platform/text/NumberText.h"

#include <cmath>
#include <string>

namespace platform::db {
namespace {

template <int Part>
void DatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        DateTime d = ValueOf(argv[0], true).AsDateTime(OrderOf(ctx));
        const int parts[] = {d.year, d.month, d.day, d.hour, d.minute, d.second};
        sqlite3_result_int(ctx, parts[Part]);
    });
}

DateTime Today(bool date, bool time)
{
    LocalTime now = Clock::Instance().Now();
    DateTime d;
    if (date) {
        d.year = now.year;
        d.month = now.month;
        d.day = now.day;
    }
    if (time) {
        d.hour = now.hour;
        d.minute = now.minute;
        d.second = now.second;
    }
    return d;
}

void NowFn(sqlite3_context* ctx, int, sqlite3_value**) { ResultDate(ctx, Today(true, true)); }
void DateFn(sqlite3_context* ctx, int, sqlite3_value**) { ResultDate(ctx, Today(true, false)); }
void TimeFn(sqlite3_context* ctx, int, sqlite3_value**) { ResultDate(ctx, Today(false, true)); }

void LikeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        std::string text = ValueOf(argv[0]).AsText(OrderOf(ctx));
        std::string pattern = ValueOf(argv[1]).AsText(OrderOf(ctx));
        sqlite3_result_int(ctx, JetLike(text, pattern) ? 1 : 0);
    });
}

// A date-time as the engine shows it as text; anything else unchanged.
void DateTextFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] { ResultText(ctx, ValueOf(argv[0], true).AsText(OrderOf(ctx))); });
}

void CStrFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) { DateTextFn(ctx, argc, argv); }

void CDblFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] { sqlite3_result_double(ctx, ValueOf(argv[0], true).AsDouble()); });
}

[[noreturn]] void DivisionByZero() { throw DbException(JetError::kDivisionByZero, "Division by zero"); }

// A result beyond the range of a double fails the statement.
void FiniteResult(sqlite3_context* ctx, double r)
{
    if (!std::isfinite(r)) throw DbException(JetError::kOverflow, "Overflow");
    sqlite3_result_double(ctx, r);
}

// Val: the number at the start of a text, blanks ignored; 0 when none.
void ValFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        std::string text = ValueOf(argv[0]).AsText();
        std::string packed;
        for (char c : text)
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') packed += c;
        std::size_t end = 0;
        while (end < packed.size() && (isdigit(static_cast<unsigned char>(packed[end])) || packed[end] == '.' ||
                                       ((packed[end] == '-' || packed[end] == '+') && end == 0)))
            ++end;
        if (end < packed.size() && (packed[end] == 'e' || packed[end] == 'E')) {
            std::size_t e = end + 1;
            if (e < packed.size() && (packed[e] == '-' || packed[e] == '+')) ++e;
            if (e < packed.size() && isdigit(static_cast<unsigned char>(packed[e]))) {
                while (e < packed.size() && isdigit(static_cast<unsigned char>(packed[e]))) ++e;
                end = e;
            }
        }
        std::size_t firstDot = packed.find('.');
        if (firstDot < end) {
            std::size_t second = packed.find('.', firstDot + 1);
            if (second < end) end = second;
        }
        std::size_t used = 0;
        double v = ReadNumber(std::string_view(packed).substr(0, end), &used);
        if (used == 0) return sqlite3_result_double(ctx, 0);
        FiniteResult(ctx, v);
    });
}

void UCaseFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] { ResultText(ctx, ToUpperText(ValueOf(argv[0]).AsText(OrderOf(ctx)))); });
}

void LCaseFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] { ResultText(ctx, ToLowerText(ValueOf(argv[0]).AsText(OrderOf(ctx)))); });
}

long Count(sqlite3_value* v)
{
    double n = ValueOf(v).AsDouble();
    if (n < 0 || !std::isfinite(n))
        throw DbException(JetError::kTypeMismatch, "Invalid procedure call: a negative or missing length.");
    return n > 1e9 ? 1000000000L : static_cast<long>(std::nearbyint(n));
}

// StrComp(a, b[, compare]): -1, 0 or 1 as a sorts before, equal to or after
// b; compare 0 by the characters as they are, otherwise case-blind.
void StrCompFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        const std::string a = ValueOf(argv[0]).AsText(OrderOf(ctx));
        const std::string b = ValueOf(argv[1]).AsText(OrderOf(ctx));
        const bool binary = argc == 3 && ValueOf(argv[2]).AsDouble() == 0;
        const int order = binary ? a.compare(b) : CompareCaseBlind(a, b);
        sqlite3_result_int(ctx, order < 0 ? -1 : order > 0 ? 1 : 0);
    });
}

void LeftFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        std::string text = ValueOf(argv[0]).AsText(OrderOf(ctx));
        ResultText(ctx, std::string(CharSlice(text, 0, Count(argv[1]))));
    });
}

void RightFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        std::string text = ValueOf(argv[0]).AsText(OrderOf(ctx));
        std::size_t n = static_cast<std::size_t>(Count(argv[1]));
        std::size_t length = CharCount(text);
        ResultText(ctx, std::string(CharSlice(text, n >= length ? 0 : length - n, n)));
    });
}

void MidFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        std::string text = ValueOf(argv[0]).AsText(OrderOf(ctx));
        long start = Count(argv[1]);
        if (start < 1) throw DbException(JetError::kTypeMismatch, "Invalid procedure call: Mid starts before 1.");
        std::size_t n = argc > 2 ? static_cast<std::size_t>(Count(argv[2])) : std::string::npos;
        ResultText(ctx, std::string(CharSlice(text, static_cast<std::size_t>(start - 1), n)));
    });
}

template <double (*Round)(double)>
void RoundFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        double v = Round(OperandNumber(argv[0]));
        if (std::fabs(v) < 9e15) sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v));
        else sqlite3_result_double(ctx, v);
    });
}

// A run of "*" and "/" from left to right: the first argument names the
// operators between the operands that follow. "/" divides in floating point
// and fails on a zero divisor, where the engine's "/" gives Null; whole
// numbers multiply as whole numbers while they fit. Every step is checked,
// for an infinity times zero would otherwise reach the engine as NaN, which
// it turns into Null.
void MulDivFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 2) return ResultError(ctx, JetError::kEngineError, "jet_muldiv: operators and operands do not match");
    Guarded(ctx, argc - 1, argv + 1, true, [&] {
        std::string_view ops(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                             static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
        if (ops.size() + 2 != static_cast<std::size_t>(argc))
            throw DbException(JetError::kEngineError, "jet_muldiv: operators and operands do not match");
        bool whole = sqlite3_value_type(argv[1]) == SQLITE_INTEGER;
        sqlite3_int64 n = sqlite3_value_int64(argv[1]);
        double r = OperandNumber(argv[1]);
        for (std::size_t i = 0; i < ops.size(); ++i) {
            sqlite3_value* operand = argv[i + 2];
            double x = OperandNumber(operand);
            if (ops[i] == '/') {
                if (x == 0) DivisionByZero();
                whole = false;
                r /= x;
            } else {
                whole = whole && sqlite3_value_type(operand) == SQLITE_INTEGER &&
                        !__builtin_mul_overflow(n, sqlite3_value_int64(operand), &n);
                r *= x;
            }
            if (!std::isfinite(r)) throw DbException(JetError::kOverflow, "Overflow");
        }
        if (whole) sqlite3_result_int64(ctx, n);
        else sqlite3_result_double(ctx, r);
    });
}

[[noreturn]] void ConversionError() { throw DbException(JetError::kConversionError, "Data type conversion error."); }

// A value on its way into a number column as a number: a date as its
// serial, a text only when it reads as a number.
double StoredNumber(sqlite3_value* v)
{
    FieldValue value = ValueOf(v, true);
    if (value.GetKind() == FieldValue::Kind::Text && !ReadJetNumber(value.AsText())) ConversionError();
    double n = value.AsDouble();
    if (!std::isfinite(n)) throw DbException(JetError::kOverflow, "Overflow");
    return n;
}

// Into a number column; a whole number stays whole.
void StoreNumberFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, argv[0]);
        sqlite3_result_double(ctx, StoredNumber(argv[0]));
    });
}

// Into an integer column of the range given by the other two arguments:
// rounded half to even, as the engine rounds; beyond the range it fails.
void StoreIntegerFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        double r = std::nearbyint(StoredNumber(argv[0]));
        if (!(r >= sqlite3_value_double(argv[1]) && r <= sqlite3_value_double(argv[2])))
            throw DbException(JetError::kNumericOverflow, "Numeric field overflow.");
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
    });
}

// jet_store_text(tag, x), into a text column: a number as the engine writes it
// (5, not 5.0), a date (tag D, or for tag U a canonical date-time text) as
// CStr writes it; a text as it is.
void StoreTextFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const char* tag = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if ((tag && *tag == 'T') || sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_value(ctx, argv[1]);
    CStrFn(ctx, 1, argv + 1);
}

// Into a Date/Time column: a number as its serial, a text that reads as a
// date in the database's order.
void StoreDateFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        FieldValue value = ValueOf(argv[0], true);
        std::optional<DateTime> date;
        switch (value.GetKind()) {
        case FieldValue::Kind::DateTime: date = value.AsDateTime(); break;
        case FieldValue::Kind::Text: date = ParseDateText(value.AsText(), OrderOf(ctx)); break;
        default: date = DateTime::FromSerial(StoredNumber(argv[0])); break;
        }
        if (!date) ConversionError();
        ResultDate(ctx, *date);
    });
}

// Into a Yes/No column: any value other than zero is true (-1); the texts
// True, Yes, On, False, No, Off and those that read as numbers are understood.
void StoreYesNoFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        bool truth = false;
        try {
            truth = ValueOf(argv[0], true).AsBool();
        } catch (const DbException& e) {
            if (e.Number() != JetError::kTypeMismatch) throw;
            ConversionError();
        }
        sqlite3_result_int(ctx, truth ? -1 : 0);
    });
}

// The operands of Mod and "\" are rounded to whole numbers first.
template <bool Remainder>
void IntegerDivisionFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        double a = std::nearbyint(OperandNumber(argv[0]));
        double b = std::nearbyint(OperandNumber(argv[1]));
        if (b == 0) DivisionByZero();
        double r = Remainder ? std::fmod(a, b) : std::trunc(a / b);
        sqlite3_result_double(ctx, r);
    });
}

void PowFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guarded(ctx, argc, argv, true, [&] {
        FiniteResult(ctx, std::pow(OperandNumber(argv[0]), OperandNumber(argv[1])));
    });
}

// jet_concat(tags, operand...), "&": Null counts as an empty text beside
// another value and is Null only when every operand is; a date (tag D) is
// written as the engine shows it.
void ConcatFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 1) return ResultError(ctx, JetError::kEngineError, "jet_concat: no operand types");
    Guarded(ctx, argc, argv, false, [&] {
        const char* tags = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        std::string_view types(tags ? tags : "", static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
        std::string out;
        bool allNull = true;
        for (int i = 1; i < argc; ++i) {
            allNull = allNull && sqlite3_value_type(argv[i]) == SQLITE_NULL;
            bool date = static_cast<std::size_t>(i - 1) < types.size() && types[static_cast<std::size_t>(i - 1)] == 'D';
            out += ValueOf(argv[i], date).AsText(OrderOf(ctx));
        }
        if (allNull) return sqlite3_result_null(ctx);
        ResultText(ctx, out);
    });
}

int CaseBlindCollation(void*, int n1, const void* s1, int n2, const void* s2)
{
    return CompareCaseBlind(std::string_view(static_cast<const char*>(s1), static_cast<std::size_t>(n1)),
                            std::string_view(static_cast<const char*>(s2), static_cast<std::size_t>(n2)));
}

} // namespace

void RegisterJetFunctions(sqlite3* db, const DateOrder* order)
{
    using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
    struct Entry { const char* name; int args; Fn fn; bool deterministic; };
    static const Entry entries[] = {
        {"jet_year", 1, DatePart<0>, true},     {"jet_month", 1, DatePart<1>, true},
        {"jet_day", 1, DatePart<2>, true},      {"jet_hour", 1, DatePart<3>, true},
        {"jet_minute", 1, DatePart<4>, true},   {"jet_second", 1, DatePart<5>, true},
        {"jet_now", 0, NowFn, false},           {"jet_date", 0, DateFn, false},
        {"jet_time", 0, TimeFn, false},         {"jet_like", 2, LikeFn, true},
        {"jet_datetext", 1, DateTextFn, true},  {"jet_cstr", 1, CStrFn, true},
        {"jet_cdbl", 1, CDblFn, true},          {"jet_val", 1, ValFn, true},
        {"jet_ucase", 1, UCaseFn, true},        {"jet_lcase", 1, LCaseFn, true},
        {"jet_left", 2, LeftFn, true},          {"jet_right", 2, RightFn, true},
        {"jet_mid", 2, MidFn, true},            {"jet_mid", 3, MidFn, true},
        {"jet_strcomp", 2, StrCompFn, true},    {"jet_strcomp", 3, StrCompFn, true},
        {"jet_int", 1, RoundFn<std::floor>, true}, {"jet_fix", 1, RoundFn<std::trunc>, true},
        {"jet_mod", 2, IntegerDivisionFn<true>, true}, {"jet_intdiv", 2, IntegerDivisionFn<false>, true},
        {"jet_pow", 2, PowFn, true},            {"jet_muldiv", -1, MulDivFn, true},
        {"jet_concat", -1, ConcatFn, true},
        {"jet_store_number", 1, StoreNumberFn, true}, {"jet_store_integer", 3, StoreIntegerFn, true},
        {"jet_store_date", 1, StoreDateFn, true},     {"jet_store_text", 2, StoreTextFn, true},
        {"jet_store_yesno", 1, StoreYesNoFn, true},
    };
    void* data = const_cast<DateOrder*>(order);
    for (const Entry& e : entries)
        sqlite3_create_function_v2(db, e.name, e.args, SQLITE_UTF8 | (e.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   data, e.fn, nullptr, nullptr, nullptr);
    RegisterJetOperators(db, data);
    // The folding of every alphabet under a name of the program's own. The
    // engine's NOCASE stays as it is: stored indexes name it, and their order
    // must mean the same to every build and every tool that opens the file.
    sqlite3_create_collation_v2(db, "CASEBLIND", SQLITE_UTF8, nullptr, CaseBlindCollation, nullptr);
}

} // namespace platform::db
