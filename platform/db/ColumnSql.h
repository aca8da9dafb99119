#pragma once
// How Jet column definitions are kept in the engine's schema. The declared
// type of a column is one of DATETIME, TEXT(n), LONGTEXT, DOUBLE, SMALLINT,
// INTEGER, YESNO (chosen so the engine's own type rules keep texts as texts and
// numbers as numbers); a TEXT(n) column carries a named size check, text
// columns compare case-blind (NOCASE), key and required columns refuse Null.
#include "platform/db/TableDef.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::db {

// Prefix of the name of the CHECK constraint that limits a text's size; the
// column name follows it.
inline constexpr std::string_view kSizeCheckPrefix = "quorin_size:";

// An identifier quoted for the engine: "name" with inner quotes doubled.
std::string QuoteIdentifier(std::string_view name);
// A text quoted as a literal for the engine: 'text' with inner quotes doubled.
std::string QuoteLiteral(std::string_view text);

// A Jet DDL type word (DATETIME, TEXT, NUMBER, SHORT, YESNO, ...) as a type;
// nothing when it is none of them. The word is matched case-blind.
std::optional<JetType> JetTypeFromWord(std::string_view word);

// The engine's column definition of `column`. `inKey` makes the column refuse
// Null, as a primary-key column does. A default value that does not suit the
// type throws DbException 3464; an integer default beyond the column's range
// 3349.
std::string ColumnSql(const ColumnDef& column, bool inKey = false);

// A column as kept in the schema, back as a definition.
ColumnDef ColumnFromSchema(std::string_view name, std::string_view declType, bool notNull,
                           std::string_view defaultSql, bool autoIncrement);

} // namespace platform::db
