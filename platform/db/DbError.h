#pragma once
// The errors of the database layer. Every failure of an operation on a
// database, a recordset or a table definition is thrown as one DbException
// carrying the engine error number the callers know (3022 for a duplicate
// key, ...) and a description in plain words; running out of memory is
// thrown as DbMemoryException instead.
#include <exception>
#include <new>
#include <string>

namespace platform::db {

// The engine error numbers that callers test or that the layer reports.
namespace JetError {
constexpr int kDuplicateKey = 3022;         // duplicate value in a primary key or unique index
constexpr int kFileNotFound = 3024;         // the database file does not exist
constexpr int kReadOnly = 3027;             // the file or the database cannot be written
constexpr int kCannotOpen = 3049;           // a damaged database file
constexpr int kTableExists = 3010;          // a table of that name already exists
constexpr int kCannotOpenFile = 3051;       // no permission to open the file
constexpr int kNullInKey = 3058;            // Null in a primary-key column
constexpr int kTooFewParameters = 3061;     // unknown column name in a statement
constexpr int kSyntaxInExpression = 3075;   // syntax error in a query expression
constexpr int kTableNotFound = 3078;        // no table of that name
constexpr int kNoSuchIndex = 3371;          // DROP INDEX of an index the table does not have
constexpr int kUndefinedFunction = 3085;    // unknown function in an expression
constexpr int kInvalidStatement = 3129;     // the statement is none of those understood
constexpr int kSyntaxInFrom = 3131;         // syntax error in the FROM clause
constexpr int kSyntaxInInsert = 3134;       // syntax error in an INSERT statement
constexpr int kTrailingCharacters = 3142;   // a second statement after ";"
constexpr int kSyntaxInUpdate = 3144;       // syntax error in an UPDATE statement
constexpr int kFieldTooSmall = 3163;        // a text longer than its column's size
constexpr int kFieldExists = 3191;          // a column of that name already exists
constexpr int kDatabaseExists = 3204;       // creating a database over an existing file
constexpr int kLocked = 3218;               // the file is locked by another station
constexpr int kInvalidOperation = 3219;     // e.g. a recordset on a statement that returns no rows
constexpr int kLockedByUser = 3260;         // writing while another station holds the file
constexpr int kItemNotFound = 3265;         // unknown field name in a recordset
constexpr int kSyntaxInCreateTable = 3290;  // syntax error in CREATE TABLE
constexpr int kSyntaxInAlterTable = 3293;   // syntax error in ALTER TABLE
constexpr int kSyntaxInDrop = 3295;         // syntax error in DROP TABLE
constexpr int kRequired = 3314;             // Null in a required column
constexpr int kUnrecognizedFormat = 3343;   // the file is not a database
constexpr int kNumericOverflow = 3349;      // a number too large for its type
constexpr int kNoCurrentRecord = 3021;      // reading a field at BOF or EOF
constexpr int kTypeMismatch = 3464;         // a value that cannot be converted
constexpr int kConversionError = 3421;      // a computed value that does not suit its column
constexpr int kUnknownInsertField = 3127;   // INSERT INTO names a column the table lacks
constexpr int kValueCount = 3346;           // INSERT with more or fewer values than columns
constexpr int kAmbiguousField = 3079;       // a column name found in two tables of the FROM clause
constexpr int kQueryTooComplex = 3360;      // a statement nested too deeply
constexpr int kCannotExecuteSelect = 3065;  // Execute on a SELECT
constexpr int kNoTransaction = 3034;        // commit or rollback without a transaction
constexpr int kCanceled = 3059;             // a statement stopped by the user
constexpr int kValidationRule = 3317;       // a value a constraint of the table refuses
constexpr int kDiskFull = 3026;             // no space left on the disk
constexpr int kDiskError = 3043;            // a disk or network error
constexpr int kEngineError = 3000;          // any other failure of the engine
constexpr int kAggregateMisuse = 3096;      // an aggregate function where none is allowed
constexpr int kNotOpen = 3420;              // operation on a closed database or recordset
constexpr int kOverflow = 6;                // a number beyond the range of a double
constexpr int kDivisionByZero = 11;         // "/", "\\" or Mod by zero
} // namespace JetError

class DbException : public std::exception {
public:
    DbException(int number, std::string description);

    // The engine error number (see JetError).
    int Number() const noexcept { return m_number; }
    // What went wrong, in plain words, ready to be shown to the user.
    const std::string& Description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_description.c_str(); }

private:
    int m_number;
    std::string m_description;
};

// The engine ran out of memory. Derives from std::bad_alloc so a caller that
// guards against running out of memory catches both.
class DbMemoryException : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "out of memory in the database engine"; }
};

} // namespace platform::db
