#pragma once
// What the engine-side functions of the translator share: reading an
// argument as a value, giving a result or the engine's error, and the
// reading of an arithmetic operand by the type the translator gave it.
#include "platform/db/DateTime.h"
#include "platform/db/DbError.h"
#include "platform/db/EngineSupport.h"
#include "platform/db/FieldValue.h"

#include <sqlite3.h>

#include <new>
#include <string>

namespace platform::db {

inline DateOrder OrderOf(sqlite3_context* ctx) { return *static_cast<const DateOrder*>(sqlite3_user_data(ctx)); }

// The argument as a value; with `dates`, a canonical date-time text is a date
// (the arguments of the date functions), otherwise every text stays text.
inline FieldValue ValueOf(sqlite3_value* v, bool dates = false)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return FieldValue::Integer(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return FieldValue::Real(sqlite3_value_double(v));
    case SQLITE_NULL: return FieldValue();
    default: {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        std::string s(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
        if (dates)
            if (auto d = DateTime::FromCanonical(s)) return FieldValue::Date(*d);
        return FieldValue::Text(std::move(s));
    }
    }
}

inline void ResultText(sqlite3_context* ctx, const std::string& s)
{
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

inline void ResultDate(sqlite3_context* ctx, const DateTime& d) { ResultText(ctx, d.Canonical()); }

inline void ResultError(sqlite3_context* ctx, int number, const std::string& text)
{
    ResultText(ctx, "");
    std::string message = std::string(kFunctionErrorPrefix) + std::to_string(number) + ":" + text;
    sqlite3_result_error(ctx, message.c_str(), static_cast<int>(message.size()));
}

// Runs `body` with the arguments as values; a Null first argument gives Null,
// a failed conversion the engine's error.
template <typename Body>
void Guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool nullIn, Body body)
{
    try {
        if (nullIn)
            for (int i = 0; i < argc; ++i)
                if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        body();
    } catch (const DbException& e) {
        ResultError(ctx, e.Number(), e.Description());
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

// An operand of arithmetic as a number: a number as it is, a date (a Date/Time
// value, or for an operand of type `tag` 'U' any canonical date-time text)
// as its serial, a text only when it reads as a number. A text that reads as
// a number beyond the range of a double is "Overflow"; any other text fails
// as a type mismatch. Null must be handled before.
double OperandNumber(sqlite3_value* v, char tag = 'U');

// Registers the operators that compute with the engine's types (jet_addsub,
// jet_neg, jet_not, jet_bits, jet_abs, jet_serial, jet_criteria_date,
// jet_compare, jet_sum, jet_avg).
void RegisterJetOperators(sqlite3* db, void* order);

} // namespace platform::db
