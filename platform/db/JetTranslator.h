#pragma once
// The one way a statement of the program's SQL dialect (Jet SQL) reaches the
// engine: TranslateJet turns it into SQLite's SQL, whole, or refuses it with
// the engine's error (a syntax error names the statement). It knows the
// dialect's literals (#m/d/y#, #m/d# of the current year by the platform
// clock, #h:mm:ss#, TRUE, "text"), DELETE * FROM, DISTINCTROW, bracketed
// names, LIKE with * ? # [...], the functions the program and its users
// call, and the DDL of Part files. Free of Qt and of the engine itself, so it
// can be fuzzed alone.
#include "platform/db/DateTime.h"
#include "platform/db/TableDef.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

struct JetTable {
    std::string name;
    std::vector<ColumnDef> columns;
    std::vector<std::string> indexes;  // the names of its indexes, as stored
};

// The tables the translator resolves names against (case-blind), and whose
// Date/Time, number and text columns decide how literals are put into them.
class JetSchema {
public:
    virtual ~JetSchema() = default;
    // The table whose name equals `name` case-blind, or nullptr. The pointer
    // stays valid for the translation.
    virtual const JetTable* FindTable(std::string_view name) = 0;
};

enum class JetStatementKind { Select, Insert, Update, Delete, CreateTable, DropTable, AlterTable, CreateIndex, DropIndex };

// What a bound value ("?") of a statement is put into or compared with, so
// that it is converted as a literal there would be.
enum class JetParameterType { Any, Text, Number, Date };

// The type of a value as the engine computes it: a literal's, a column's by
// its Jet type, a function's or an operator's by its operands. Integer and
// Yes/No (-1 or 0) are numbers too; Null is the type of the literal NULL.
enum class JetValueType { Unknown, Null, Text, Number, Integer, Date, YesNo };

struct JetTranslation {
    JetStatementKind kind = JetStatementKind::Select;
    std::string sql;  // one SQLite statement, without ";"
    // One entry per "?", in the order they stand.
    std::vector<JetParameterType> parameters;
    // The table a statement other than SELECT writes, defines or drops, named
    // as stored when it exists; empty for a SELECT.
    std::string table;
    // The column an ALTER TABLE ... DROP COLUMN removes, named as stored when
    // it exists; empty for any other statement.
    std::string droppedColumn;
    // A SELECT's items by type, in order; a "*" counts as one Unknown item.
    std::vector<JetValueType> columns;
};

// Quoted texts put into Date/Time columns, or compared with them, are read in
// `order`. Throws DbException: a syntax error (3075, 3134, 3144, 3290, 3293,
// 3295, 3129 by the kind of statement, the statement in the description), a
// second statement after ";" (3142), an unknown function (3085), a text that
// is no date for a Date/Time column (3464), a text compared with a number
// (3464), a number beyond the range of a double (6), a table that exists
// (3010), a statement nested too deeply (3360), a literal beyond the range of
// its integer column (3349), DROP INDEX of a table that does not exist (3078)
// or of an index that is not the table's (3371). When the engine runs the statement, division by
// zero (11) and a computed value that is not finite (6) fail it wherever they
// arise, and so does a computed value that does not suit the column it is
// stored into: a text that reads as no number (or no date) for a number (or
// Date/Time) column (3421), a number beyond an integer column's range (3349),
// and a computed text compared with a date that reads as no date (3464).
// AND and OR of truth values are truth values; of other numbers they are
// bitwise, as NOT is. BETWEEN takes its bounds in either order. Texts compare
// case-blind (collation CASEBLIND) in every comparison, IN, BETWEEN, DISTINCT,
// UNION, GROUP BY, ORDER BY, Min and Max; two values whose types are known
// but differ meet as the dialect has them meet, and a value whose type shows
// only when the statement runs is compared then (jet_compare).
JetTranslation TranslateJet(std::string_view statement, JetSchema& schema, DateOrder order);

} // namespace platform::db
