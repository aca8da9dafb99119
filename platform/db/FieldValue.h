#pragma once
// One value of a recordset row, read as the type the caller asks for. A value
// of another type converts as the engine converts it: a number read as text
// gives its text, a numeric text read as a number gives the number, a Null
// reads as "", 0, false or the zero date. A value that cannot be converted
// (the text "abc" read as a number) throws DbException 3464.
#include "platform/db/DateTime.h"

#include <cstdint>
#include <string>

namespace platform::db {

class FieldValue {
public:
    enum class Kind { Null, Integer, Double, Text, DateTime };

    FieldValue() = default;
    static FieldValue Integer(std::int64_t v);
    static FieldValue Real(double v);
    static FieldValue Text(std::string v);
    static FieldValue Date(const DateTime& v);

    Kind GetKind() const { return m_kind; }
    bool IsNull() const { return m_kind == Kind::Null; }

    // Dates read as text follow `order` (see DateTimeText).
    std::string AsText(DateOrder order = DateOrder::MonthDayYear) const;
    double AsDouble() const;
    // 16-bit integer, rounded half to even; out of range throws 3349.
    std::int16_t AsShort() const;
    // 32-bit integer, rounded half to even; out of range throws 3349.
    std::int32_t AsLong() const;
    // Any non-zero number is true (a Yes/No column stores -1 for true; 1 reads
    // as true as well); the texts "True"/"False"/"Yes"/"No" are understood.
    bool AsBool() const;
    // Dates as they are; numbers as days since 1899-12-30; texts as read by
    // ParseDateText in `order`.
    DateTime AsDateTime(DateOrder order = DateOrder::MonthDayYear) const;

private:
    Kind m_kind = Kind::Null;
    std::int64_t m_int = 0;
    double m_double = 0;
    std::string m_text;
    DateTime m_date;
};

} // namespace platform::db
