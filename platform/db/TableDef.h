#pragma once
// Column definitions as the engine knows them: the declared Jet type of each
// column is kept in the file, so the layer knows which columns hold dates,
// Yes/No values and texts of a limited size.
#include <optional>
#include <string>
#include <string_view>

namespace platform::db {

enum class JetType {
    Text,      // TEXT(n): at most `size` characters, compared case-blind
    Memo,      // MEMO: text of any length, compared case-blind
    Double,    // NUMBER, DOUBLE, FLOAT
    Short,     // SHORT, SMALLINT: 16-bit integer
    Long,      // LONG, INTEGER, INT: 32-bit integer
    YesNo,     // YESNO, BIT: -1 for true, 0 for false
    DateTime,  // DATETIME, DATE, TIME: canonical date-time text
    Counter,   // COUNTER, AUTOINCREMENT: numbered by the engine
};

struct ColumnDef {
    std::string name;
    JetType type = JetType::Text;
    int size = 255;                         // characters, Text only (1 to 255)
    bool required = false;                  // Null refused
    std::optional<std::string> defaultValue; // the value itself ("4", "None"), not an expression
};

// The Jet name of a type as DDL writes it: "TEXT", "MEMO", "DOUBLE", "SHORT",
// "LONG", "YESNO", "DATETIME", "COUNTER".
std::string_view JetTypeName(JetType type);

} // namespace platform::db
