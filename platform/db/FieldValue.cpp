/*
 * Holds one value under a kind tag and converts it on request. The named constructors set the tag
 * and its one matching member, and the readers switch on the tag to choose which member to use.
 * The integer readers go through AsDouble and a checked rounding unless a stored integer already
 * fits. Unreadable text ends in Mismatch, while Null gives each reader's empty or zero result.
 */
#include "platform/db/FieldValue.h"

#include "platform/db/DbError.h"
#include "platform/db/NumberFormat.h"
#include "platform/db/TextFold.h"

#include <cmath>

namespace platform::db {
namespace {

[[noreturn]] void Mismatch(const std::string& text, const char* wanted)
{
    throw DbException(JetError::kTypeMismatch,
                      "Data type mismatch: the value '" + text + "' cannot be read as " + wanted + ".");
}

std::int64_t RoundToInteger(double v, double lo, double hi)
{
    double r = std::nearbyint(v);  // half to even, as the engine converts
    // The range is tested after rounding: for a 16-bit result 32767.4 becomes 32767 and passes,
    // while 32767.5 becomes 32768 and throws. The negated form also rejects NaN, which fails both
    // comparisons; casting it to an integer would be undefined.
    if (!(r >= lo && r <= hi))
        throw DbException(JetError::kNumericOverflow, "Numeric field overflow: " + JetNumberText(v) + ".");
    return static_cast<std::int64_t>(r);
}

} // namespace

FieldValue FieldValue::Integer(std::int64_t v)
{
    FieldValue f;
    f.m_kind = Kind::Integer;
    f.m_int = v;
    return f;
}

FieldValue FieldValue::Real(double v)
{
    FieldValue f;
    f.m_kind = Kind::Double;
    f.m_double = v;
    return f;
}

FieldValue FieldValue::Text(std::string v)
{
    FieldValue f;
    f.m_kind = Kind::Text;
    f.m_text = std::move(v);
    return f;
}

FieldValue FieldValue::Date(const DateTime& v)
{
    FieldValue f;
    f.m_kind = Kind::DateTime;
    f.m_date = v;
    return f;
}

std::string FieldValue::AsText(DateOrder order) const
{
    switch (m_kind) {
    case Kind::Null: return {};
    case Kind::Integer: return std::to_string(m_int);
    case Kind::Double: return JetNumberText(m_double);
    case Kind::Text: return m_text;
    case Kind::DateTime: return DateTimeText(m_date, order);
    }
    return {};
}

double FieldValue::AsDouble() const
{
    switch (m_kind) {
    case Kind::Null: return 0;
    case Kind::Integer: return static_cast<double>(m_int);
    case Kind::Double: return m_double;
    case Kind::DateTime: return m_date.ToSerial();
    case Kind::Text:
        if (auto v = ReadJetNumber(m_text)) return *v;
        Mismatch(m_text, "a number");
    }
    return 0;
}

std::int16_t FieldValue::AsShort() const
{
    // An integer in range needs no rounding. One out of range goes on to RoundToInteger, which
    // throws.
    if (m_kind == Kind::Integer && m_int >= -32768 && m_int <= 32767) return static_cast<std::int16_t>(m_int);
    return static_cast<std::int16_t>(RoundToInteger(AsDouble(), -32768, 32767));
}

std::int32_t FieldValue::AsLong() const
{
    if (m_kind == Kind::Integer && m_int >= INT32_MIN && m_int <= INT32_MAX) return static_cast<std::int32_t>(m_int);
    return static_cast<std::int32_t>(RoundToInteger(AsDouble(), INT32_MIN, INT32_MAX));
}

bool FieldValue::AsBool() const
{
    if (m_kind == Kind::Text) {
        for (const char* word : {"true", "yes", "on"})
            if (EqualCaseBlind(m_text, word)) return true;
        for (const char* word : {"false", "no", "off"})
            if (EqualCaseBlind(m_text, word)) return false;
        // Tried after the words, so "0" is false, "-1" is true and "maybe" throws.
        if (auto v = ReadJetNumber(m_text)) return *v != 0;
        Mismatch(m_text, "Yes/No");
    }
    if (m_kind == Kind::Integer) return m_int != 0;
    // Null counts as 0 and so as false; a date is true unless its serial number is 0.
    return AsDouble() != 0;
}

DateTime FieldValue::AsDateTime(DateOrder order) const
{
    switch (m_kind) {
    case Kind::Null: return DateTime::Zero();
    case Kind::DateTime: return m_date;
    case Kind::Text:
        if (auto d = ParseDateText(m_text, order)) return *d;
        Mismatch(m_text, "a date or time");
    case Kind::Integer:
    case Kind::Double:
        // A number outside the range of dates gives no value here and is reported as a mismatch.
        if (auto d = DateTime::FromSerial(AsDouble())) return *d;
        Mismatch(AsText(), "a date or time");
    }
    return DateTime::Zero();
}

} // namespace platform::db
