// The program's SQL dialect against a Part file: each case is one statement
// and the rows it returns or leaves behind.
#include "DbTestSupport.h"

#include "platform/os/Clock.h"

#include <sqlite3.h>

#include <filesystem>

using namespace platform::db;
using dbtest::ErrorOf;
using dbtest::Rows;

namespace {

const char* const kTable = "[Bore ---- Line 2]";

// Subgroups across a month's start, midnight and a year's end; texts in mixed case.
const char* const kFixture[] = {
    "CREATE TABLE [Bore ---- Line 2] ([Date] DATETIME, [Time] DATETIME, [Sample 1] NUMBER, [Shift] TEXT(10), "
    "[Operator] TEXT(20), [Invalidated] TEXT(1), CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]));",
    "INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Shift], [Operator]) VALUES ('3/9/2004', '08:00:00', 1.5, 'A', 'Ann')",
    "INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Shift], [Operator]) VALUES ('3/10/2004', '09:00:00', 2.5, 'a', 'Abel')",
    "INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Shift], [Operator]) VALUES ('3/1/2004', '10:00:00', -3, Null, 'bob')",
    "INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Shift], [Operator]) VALUES ('7/15/2004', '23:59:59', 4, 'B', 'Abigail')",
    "INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Shift], [Operator]) VALUES ('7/16/2004', '00:00:00', Null, 'C', 'Cy')",
    "INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Shift], [Operator]) VALUES ('12/31/2004', '23:59:59', 6, 'A', 'Dee')",
    "INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Shift], [Operator]) VALUES ('1/1/2005', '00:00:00', 7, 'B', 'Eve')",
    "INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Shift], [Operator]) VALUES ('10/25/2004', '14:03:00', 8, 'A', 'Fay')",
    // Shifts that read as numbers and shifts that do not, beside number,
    // integer, Yes/No and Date/Time columns.
    "CREATE TABLE [Turn ---- Line 3] ([Date] DATETIME, [Time] DATETIME, [Sample 1] NUMBER, [Sample 2] NUMBER, "
    "[Shift] TEXT(10), [Size] SHORT, [Parts] LONG, [Checked] YESNO, CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]))",
    "INSERT INTO [Turn ---- Line 3] VALUES (#1/1/2005#, #8:00#, 1, 10, 'Afternoon', 1, 100, FALSE)",
    "INSERT INTO [Turn ---- Line 3] VALUES (#1/2/2005#, #8:00#, 2, 20, '1', 2, 200, FALSE)",
    "INSERT INTO [Turn ---- Line 3] VALUES (#1/3/2005#, #8:00#, 3, 30, 'Morning', 3, 300, FALSE)",
    "INSERT INTO [Turn ---- Line 3] VALUES (#1/4/2005#, #8:00#, 4, 40, '3', 4, 400, FALSE)",
    "INSERT INTO [Turn ---- Line 3] VALUES (#1/5/2005#, #8:00#, 5, 50, 'Night', 5, 500, FALSE)",
};

// Who is left, in the order the program loads subgroups.
const char* const kNewestFirst = "SELECT [Operator] FROM [Bore ---- Line 2] ORDER BY [Date] DESC,[Time] DESC";
using Rowset = std::vector<std::string>;
// Newest date first: Eve's row is dated 1/1/2005, Dee's 12/31/2004, then Fay, Cy (7/16), Abigail
// (7/15), Abel, Ann and bob (3/1). The fixture inserts its rows in another order, so a list that
// matches shows that the sort was carried out. Cases that delete rows expect this list with the
// deleted names taken out.
const Rowset kEveryone = {"Eve", "Dee", "Fay", "Cy", "Abigail", "Abel", "Ann", "bob"};

// One case of the table below, filled in by position. The trailing fields have defaults, so a case
// that must succeed can stop after its rows. To give a description, a case has to spell out the
// error and the date order before it.
struct StatementCase {
    // Only the pointer is kept. The text must therefore outlive the tests, as string literals do,
    // and as the namespace-level kHugeUpdate does for the one case that uses its c_str().
    const char* statement;
    // This field also decides how the statement is run. With nullptr and a statement beginning
    // with "SELECT", the rows come from the statement itself; otherwise the statement is executed
    // and this query supplies the rows.
    const char* check;  // read after a statement that changes rows; nullptr for a SELECT
    // Each row is one string, its values joined by "|", with Null shown as an empty text:
    // "03/10/2004|09:00:00|2.5|a|Abel|" ends in the Null of [Invalidated]. With a check, an empty
    // list has its own meaning: the table that the check reads must not exist afterwards, as after
    // DROP TABLE or a refused CREATE TABLE. Without a check it means no rows, or a refused SELECT.
    Rowset rows;        // rows the SELECT returns, or the check reads afterwards
    // Zero means that the statement must run without an exception. Any other value must equal the
    // exception's number, and then the database file must also stay the same byte for byte.
    int error = 0;      // the error the statement gives
    // Set on the opened copy before the statement runs, so it holds for the check as well. It
    // governs quoted dates and how dates are shown: '25/10/2004' stored under DayMonthYear is read
    // back as 25/10/2004. Literals between "#" signs keep the month first under any setting.
    DateOrder order = DateOrder::MonthDayYear;
    // Compared as a whole and exactly when given; nullptr leaves the text unchecked and only the
    // number counts.
    const char* description = nullptr;  // the error's text, where it matters
};

// The samples of the fixture, by date: what a refused change must leave.
const char* const kSamples = "SELECT [Sample 1] FROM [Bore ---- Line 2] ORDER BY [Date], [Time]";
// In date order these belong to bob, Ann, Abel, Abigail, Cy (Null), Fay, Dee and Eve. Setting
// [Sample 1] to 10 / ([Sample 1] - 4) divides by zero at Abigail's 4 alone, so finding this list
// afterwards shows that the values worked out for the other rows were not kept either.
const Rowset kUnchangedSamples = {"-3", "1.5", "2.5", "4", "", "8", "6", "7"};
// The second table's Sample 2, Size and Time by date, and what a refused
// change must leave of them.
const char* const kTurn = "SELECT [Sample 2], [Size], [Time] FROM [Turn ---- Line 3] ORDER BY [Date]";
// [Time] is read too because several cases try to add rows at 9:00 on the same dates, and a row
// left over from a refused insert would show here. [Sample 2] * 1000 fits a SHORT for the first
// three rows (10000, 20000, 30000) and fails at 40000, so the list also proves that nothing is
// half done. Where the change is accepted, [Sample 2] / 4 gives 2.5, 5, 7.5, 10 and 12.5, stored
// as 2, 5, 8, 10 and 12.
const Rowset kUnchangedTurn = {"10|1|08:00:00", "20|2|08:00:00", "30|3|08:00:00", "40|4|08:00:00", "50|5|08:00:00"};
// The second table's dates and Yes/No values by sample.
const char* const kTurnDates = "SELECT [Date], [Time], [Checked] FROM [Turn ---- Line 3] ORDER BY [Sample 1]";
// The rows are sorted by [Sample 1] and not by date, so a case may move a date without changing
// the order of the lines. The dates are the serials 38353 to 38357, which add up to 191775 and
// average 38355. Subtracting #1/1/2005# and adding 1 leaves the serials 1 to 5, that is 12/31/1899
// to 01/04/1900. Adding 3000000 goes past the year 9999 and is refused.
const Rowset kUnchangedTurnDates = {"01/01/2005|08:00:00|0", "01/02/2005|08:00:00|0", "01/03/2005|08:00:00|0",
                                    "01/04/2005|08:00:00|0", "01/05/2005|08:00:00|0"};
// The first table's shifts by date.
const char* const kShifts = "SELECT [Shift] FROM [Bore ---- Line 2] ORDER BY [Date], [Time]";
// Goes with kConversionError: a value that was computed or read from a column cannot be turned
// into the type of the column it is stored in, such as [Shift] or 'abc' & '' put into [Sample 2].
// A bare quoted text in VALUES is a different case: 'many' for a number column gives
// kTypeMismatch.
const char* const kConversion = "Data type conversion error.";
// Goes with kTypeMismatch and, despite its wording, is not limited to WHERE. It is also expected
// for operands inside a SELECT list or a SET, such as Avg([Shift]) over 'Afternoon', or [Shift] +
// 1. Compare SET [Sample 2] = [Shift], which fails only on storing and so gives kConversion.
const char* const kCriteria = "Data type mismatch in criteria expression.";
// Goes with kNumericOverflow: the value is a finite number but lies outside the integer column's
// range, such as 100000 for a SHORT. A result beyond a double, such as 1E400, or a date beyond the
// calendar gives kOverflow and the text "Overflow" instead.
const char* const kFieldOverflow = "Numeric field overflow.";
// The same value as the default of StatementCase::order. It is there so that a case can fill that
// place on its way to the description.
constexpr DateOrder kMdy = DateOrder::MonthDayYear;
// A number of 200,000 digits: far beyond the range of a double.
const std::string kHugeUpdate = "UPDATE [Bore ---- Line 2] SET [Sample 1] = " + std::string(200000, '9');

// The cases do not depend on each other, since each runs on its own copy of the fixture; a DROP
// TABLE in one leaves the next untouched. The table must stay below the row lists and kHugeUpdate:
// it copies the lists and takes a pointer from the string, and objects at namespace level are
// initialised in the order in which they are defined. Test names come from the position in this
// table, so a case added in the middle renumbers those after it.
const StatementCase kCases[] = {
    // DELETE * and the loader's newest-first order across a year end and midnight.
    {kNewestFirst, nullptr, kEveryone},
    {"DELETE * FROM [Bore ---- Line 2] WHERE [Shift] = 'B'", kNewestFirst, {"Dee", "Fay", "Cy", "Abel", "Ann", "bob"}},
    {"Delete * from [Bore ---- Line 2] WHERE ([Date] LIKE #3/9/4#)", kNewestFirst,
     {"Eve", "Dee", "Fay", "Cy", "Abigail", "Abel", "bob"}},
    {"DELETE FROM [Bore ---- Line 2] WHERE (Month(Date) = 7) AND (Year(Date) = 2004)", kNewestFirst,
     {"Eve", "Dee", "Fay", "Abel", "Ann", "bob"}},
    {"DELETE * FROM [Bore ---- Line 2] WHERE ( Year(Date) = 2004);", kNewestFirst, {"Eve"}},
    {"DELETE * FROM [Bore ---- Line 2] WHERE (([Date] LIKE #12/31/2004#) AND ([Time] LIKE #23:59:59#))", kNewestFirst,
     {"Eve", "Fay", "Cy", "Abigail", "Abel", "Ann", "bob"}},
    // UPDATE DISTINCTROW glued to its bracket, keyed as the entry form keys a subgroup.
    {"UPDATE DISTINCTROW[Bore ---- Line 2] SET [Date]='10/25/2004', [Time]='14:03:00', [Sample 1]=1.502, "
     "[Operator]='Zed' WHERE (([Date] LIKE #10/25/2004#) AND ([Time] LIKE #14:03:00#))",
     "SELECT [Operator], [Sample 1] FROM [Bore ---- Line 2] WHERE [Sample 1] > 1 AND [Sample 1] < 2 ORDER BY [Operator]",
     {"Ann|1.5", "Zed|1.502"}},
    {"UPDATE DISTINCTROW[Bore ---- Line 2] SET [Operator]='O''Hara'  WHERE [Date] = #1/1/2005# AND [Time] = #00:00:00#",
     "SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #1/1/2005#", {"O'Hara"}},
    // Date literals: month first, one-, two- and four-digit years.
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #3/9/4#", nullptr, {"Ann"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #03/10/04#", nullptr, {"Abel"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #3/01/2004#", nullptr, {"bob"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] LIKE #10/25/2004#", nullptr, {"Fay"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Time] LIKE #23:59:59# ORDER BY [Date]", nullptr, {"Abigail", "Dee"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Time] = #8:00# OR [Time] = #0:00:00# ORDER BY [Date]", nullptr,
     {"Ann", "Cy", "Eve"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] BETWEEN #7/1/2004# AND #12/31/2004# ORDER BY [Date]",
     nullptr, {"Abigail", "Cy", "Fay", "Dee"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] >= #12/31/2004 00:00:00#", nullptr, {"Dee", "Eve"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] < '3/9/2004'", nullptr, {"bob"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE Month(Date) = 7 AND Year(Date) = 2004 ORDER BY [Date]", nullptr,
     {"Abigail", "Cy"}},
    {"SELECT Day([Date]), Hour([Time]), Minute([Time]), Second([Time]) FROM [Bore ---- Line 2] WHERE [Operator] = 'Fay'",
     nullptr, {"25|14|3|0"}},
    // The loader's rewrite of a "not equal" condition, upper-cased whole.
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Shift] <> 'A' OR (IsNULL([SHIFT])) ORDER BY [Operator]",
     nullptr, {"Abigail", "bob", "Cy", "Eve"}},
    {"SELECT [OPERATOR] FROM [BORE ---- LINE 2] WHERE [SHIFT] <> 'A' OR (ISNULL([SHIFT])) ORDER BY [DATE] DESC,[TIME] DESC",
     nullptr, {"Eve", "Cy", "Abigail", "bob"}},
    {"SELECT [OPERATOR] FROM [BORE ---- LINE 2] WHERE [OPERATOR] = 'ABEL'", nullptr, {"Abel"}},
    {"SELECT Count('Date') AS [TotRecsTempFieldName] FROM [Bore ---- Line 2] ;", nullptr, {"8"}},
    {"SELECT COUNT('DATE') AS [TOTRECSTEMPFIELDNAME] FROM [BORE ---- LINE 2] WHERE ([SHIFT] = 'a') ;", nullptr, {"4"}},
    // LIKE with the engine's wildcards, case-blind.
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Operator] LIKE 'Ab*' ORDER BY [Operator]", nullptr,
     {"Abel", "Abigail"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Operator] LIKE '?E*' ORDER BY [Operator]", nullptr, {"Dee"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Operator] LIKE '[a-b]*' AND [Operator] NOT LIKE '*l' "
     "ORDER BY [Operator]", nullptr, {"Ann", "bob"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Sample 1] LIKE '#.5'", nullptr, {"Ann", "Abel"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] LIKE '12/*'", nullptr, {"Dee"}},
    // Double-quoted texts are texts; DISTINCTROW; Null and TRUE.
    {"SELECT DISTINCTROW [Operator] FROM [Bore ---- Line 2] WHERE [Operator] = \"Cy\"", nullptr, {"Cy"}},
    {"SELECT Count(*) FROM [Bore ---- Line 2] WHERE (\"NULL\")", nullptr, {"0"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Sample 1] Is Null", nullptr, {"Cy"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE TRUE AND [Sample 1] IN (4, '6')", nullptr, {"Abigail", "Dee"}},
    // Functions.
    {"SELECT Val(' 1 2.5x'), Len([Operator]), UCase([Operator]), LCase('ÄB'), Trim('  x  '), Left([Operator], 2), "
     "Right([Operator], 2), Mid([Operator], 2, 1), Mid([Operator], 2), IIf([Sample 1] > 5, 'big', 'small'), "
     "Abs([Sample 1]), Int(-2.5), [Operator] & '/' & [Shift] & Null FROM [Bore ---- Line 2] WHERE [Operator] = 'Abigail'",
     nullptr, {"12.5|7|ABIGAIL|äb|x|Ab|il|b|bigail|small|4|-3|Abigail/B"}},
    // UCase and LCase keep each letter's own capital and small form: a dotless
    // i is no dotted one, a final sigma has a capital.
    {"UPDATE [Bore ---- Line 2] SET [Operator] = UCase('Iışık σς') & '/' & LCase('İSTANBUL') WHERE [Operator] = 'Ann'",
     "SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #3/9/2004#", {"IIŞIK ΣΣ/istanbul"}},
    {"SELECT 7 / 2, 7 \\ 2, 7 Mod 2, 2 ^ 3, -2 ^ 2 FROM [Bore ---- Line 2] WHERE [Operator] = 'Ann'", nullptr,
     {"3.5|3|1|8|-4"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = Date()", nullptr, {"Fay"}},
    {"SELECT Year(Now()), Hour(Now()), Time() FROM [Bore ---- Line 2] WHERE [Operator] = 'Fay'", nullptr,
     {"2004|8|08:00:00"}},
    {"SELECT Sum([Sample 1]), Max([Date]) FROM [Bore ---- Line 2] WHERE [Shift] = 'A'", nullptr,
     {"18|12/31/2004"}},
    // Quoted dates into Date/Time columns follow the date order of the database.
    {"INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Operator]) VALUES ('25/10/2004', '15:00:00', 'Gil')",
     "SELECT [Date], [Time] FROM [Bore ---- Line 2] WHERE [Operator] = 'Gil'", {"25/10/2004|15:00:00"}, 0,
     DateOrder::DayMonthYear},
    {"INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Operator]) VALUES ('10/25/2004', '15:00:00', 'Gil')",
     "SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #10/25/2004# AND [Time] = #15:00#", {"Gil"}},
    {"INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Operator]) VALUES ('2004/10/26', '3:00 PM', 'Gil')",
     "SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #10/26/2004# AND [Time] = #15:00#", {"Gil"}, 0,
     DateOrder::YearMonthDay},
    {"INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Operator]) VALUES ('Monday', '15:00:00', 'Gil')",
     "SELECT Count(*) FROM [Bore ---- Line 2]", {"8"}, JetError::kTypeMismatch},
    {"INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1]) VALUES ('10/25/2004', '15:00:00', 'many')",
     "SELECT Count(*) FROM [Bore ---- Line 2]", {"8"}, JetError::kTypeMismatch},
    {"INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Operator]) VALUES ('10/25/2004', '14:03:00', 'Dup')",
     "SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #10/25/2004#", {"Fay"}, JetError::kDuplicateKey},
    // Names with blanks, "#", "$", "-", "/", "." and the middle dot; Jet DDL.
    {"CREATE TABLE [Dia. 1 ---- Turn\u00B7ing] ([Date] DATETIME, [Time] DATETIME, [Gap #1] NUMBER, [Cost $] DOUBLE, "
     "[A-B/C.D] text(5), [Note] MEMO, [Ok] YESNO, [Bits] BIT, [N] SHORT, [L] LONG, [I] INTEGER, [T] Text(3), "
     "CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]))",
     "SELECT Count(*) FROM [dia. 1 ---- turn\u00B7ing]", {"0"}},
    {"ALTER TABLE [Bore ---- Line 2] ADD COLUMN [Gage #] TEXT(5)",
     "SELECT Count([Gage #]), Count(*) FROM [Bore ---- Line 2]", {"0|8"}},
    {"DROP TABLE [Bore ---- Line 2];", "SELECT Count(*) FROM [Bore ---- Line 2]", {}, 0},
    // What the translator does not understand never reaches the engine.
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #13/45/2004#", nullptr, {}, JetError::kSyntaxInExpression},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE Weekday([Date]) = 1", nullptr, {}, JetError::kUndefinedFunction},
    {"UPDATE [Bore ---- Line 2] SET WHERE [Shift] = 'A'", kNewestFirst, kEveryone, JetError::kSyntaxInUpdate},
    // A date without its year lies in the current year (the clock says
    // 10/25/2004), month first whatever the date order; with or without a time.
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #3/10#", nullptr, {"Abel"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #3/10#", nullptr, {"Abel"}, 0, DateOrder::DayMonthYear},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #3/10#", nullptr, {"Abel"}, 0, DateOrder::YearMonthDay},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE ( [Date] = #12/31# AND [Time] > #8:00# AND [Time] < #23:59:59# )",
     nullptr, {}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] > #7/01#  AND  [Date] < #12-31# ORDER BY [Date]", nullptr,
     {"Abigail", "Cy", "Fay"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] < #3/10 12:00# ORDER BY [Date]", nullptr,
     {"bob", "Ann", "Abel"}},
    {"SELECT * FROM [BORE ---- LINE 2]  WHERE ( [DATE]=#3/10# ) ORDER BY [DATE] DESC,[TIME] DESC", nullptr,
     {"03/10/2004|09:00:00|2.5|a|Abel|"}},
    {"UPDATE [Bore ---- Line 2] SET [Date] = #7/4# WHERE [Operator] = 'Eve'",
     "SELECT [Date] FROM [Bore ---- Line 2] WHERE [Operator] = 'Eve'", {"07/04/2004"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #2/30#", nullptr, {}, JetError::kSyntaxInExpression,
     DateOrder::MonthDayYear,
     "Syntax error in date in query expression 'SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #2/30#'."},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = #3/10/#", nullptr, {}, JetError::kSyntaxInExpression},
    // Division by zero, and numbers beyond the range of a double, fail the
    // statement whole.
    {"UPDATE [Bore ---- Line 2] SET [Sample 1] = 10 / ([Sample 1] - 4)", kSamples, kUnchangedSamples,
     JetError::kDivisionByZero, DateOrder::MonthDayYear, "Division by zero"},
    {"DELETE * FROM [Bore ---- Line 2] WHERE [Sample 1] \\ 0 = 1", kSamples, kUnchangedSamples,
     JetError::kDivisionByZero},
    {"UPDATE [Bore ---- Line 2] SET [Sample 1] = [Sample 1] Mod 0", kSamples, kUnchangedSamples,
     JetError::kDivisionByZero},
    {"SELECT [Sample 1] / 0 FROM [Bore ---- Line 2] WHERE [Operator] = 'Ann'", nullptr, {}, JetError::kDivisionByZero},
    {"UPDATE [Bore ---- Line 2] SET [Sample 1] = 10 / [Sample 1] WHERE [Sample 1] = 4", kSamples,
     {"-3", "1.5", "2.5", "2.5", "", "8", "6", "7"}},
    {"UPDATE [Bore ---- Line 2] SET [Sample 1] = 1E400", kSamples, kUnchangedSamples, JetError::kOverflow,
     DateOrder::MonthDayYear, "Overflow"},
    {kHugeUpdate.c_str(), kSamples, kUnchangedSamples, JetError::kOverflow},
    {"UPDATE [Bore ---- Line 2] SET [Sample 1] = [Sample 1] * 1E308", kSamples, kUnchangedSamples, JetError::kOverflow},
    {"UPDATE [Bore ---- Line 2] SET [Sample 1] = 10 ^ 400", kSamples, kUnchangedSamples, JetError::kOverflow},
    {"INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1]) VALUES (#1/2/2005#, #8:00#, -1E308 - 1E308)",
     kSamples, kUnchangedSamples, JetError::kOverflow},
    {"UPDATE [Bore ---- Line 2] SET [Sample 1] = 1E-400 WHERE [Operator] = 'bob'", kSamples,
     {"0", "1.5", "2.5", "4", "", "8", "6", "7"}},
    // A text compared with a number converts neither; a quoted number meets a
    // number column, and like types compare as ever.
    {"DELETE * FROM [Bore ---- Line 2] WHERE ( [Shift] > 2 )", kNewestFirst, kEveryone, JetError::kTypeMismatch,
     DateOrder::MonthDayYear, "Data type mismatch in criteria expression."},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE 2 < [Shift]", nullptr, {}, JetError::kTypeMismatch},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Shift] IN (1, 2)", nullptr, {}, JetError::kTypeMismatch},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Shift] BETWEEN 1 AND 2", nullptr, {}, JetError::kTypeMismatch},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Operator] = [Sample 1]", nullptr, {}, JetError::kTypeMismatch},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE UCase([Shift]) = Len([Operator])", nullptr, {},
     JetError::kTypeMismatch},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Shift] > 'a' ORDER BY [Operator]", nullptr,
     {"Abigail", "Cy", "Eve"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Sample 1] > 5 ORDER BY [Operator]", nullptr,
     {"Dee", "Eve", "Fay"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE Len([Operator]) = '4' AND [Sample 1] >= '2.5'", nullptr,
     {"Abel"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Operator] = 'b' & 'ob'", nullptr, {"bob"}},
    // A number column holds numbers: a text converts when it reads as one.
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = [Shift]", kTurn, kUnchangedTurn, JetError::kConversionError, kMdy,
     kConversion},
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = 'abc' & ''", kTurn, kUnchangedTurn, JetError::kConversionError, kMdy,
     kConversion},
    {"INSERT INTO [Turn ---- Line 3] ([Date], [Time], [Sample 2]) SELECT [Date], #9:00#, [Shift] FROM [Turn ---- Line 3]",
     kTurn, kUnchangedTurn, JetError::kConversionError, kMdy, kConversion},
    {"INSERT INTO [Turn ---- Line 3] SELECT [Date], #9:00#, [Sample 1], [Shift], [Sample 2], [Size], [Parts], [Checked] "
     "FROM [Turn ---- Line 3]", kTurn, kUnchangedTurn, JetError::kConversionError, kMdy, kConversion},
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = [Shift] WHERE [Shift] IN ('1', '3')", kTurn,
     {"10|1|08:00:00", "1|2|08:00:00", "30|3|08:00:00", "3|4|08:00:00", "50|5|08:00:00"}},
    {"INSERT INTO [Turn ---- Line 3] SELECT [Date], #9:00#, [Sample 1], [Sample 2], [Shift], [Size], [Parts], [Checked] "
     "FROM [Turn ---- Line 3] WHERE [Shift] = 'Night'",
     "SELECT [Shift], [Sample 2], [Time] FROM [Turn ---- Line 3] WHERE [Date] = #1/5/2005#",
     {"Night|50|08:00:00", "Night|50|09:00:00"}},
    {"INSERT INTO [Turn ---- Line 3] SELECT * FROM [Turn ---- Line 3] AS t WHERE t.[Shift] = 'Night'", kTurn,
     kUnchangedTurn, JetError::kDuplicateKey},
    // Every item of INSERT ... SELECT is converted for the column it lands in
    // by its place, "*" over a subquery and the items after it included.
    {"INSERT INTO [Turn ---- Line 3] SELECT * FROM (SELECT [Date], #9:00#, [Shift], [Sample 2], [Shift], [Size], "
     "[Parts], 0 FROM [Turn ---- Line 3]) AS q", kTurn, kUnchangedTurn, JetError::kConversionError, kMdy, kConversion},
    {"INSERT INTO [Turn ---- Line 3] SELECT * FROM (SELECT 'yesterday', #9:00#, [Sample 1], [Sample 2], [Shift], "
     "[Size], [Parts], 0 FROM [Turn ---- Line 3]) AS q", kTurn, kUnchangedTurn, JetError::kConversionError},
    {"INSERT INTO [Turn ---- Line 3] ([Date], [Time], [Sample 1], [Size]) SELECT *, 100000 FROM "
     "(SELECT [Date], #9:00#, [Sample 1] FROM [Turn ---- Line 3]) AS q", kTurn, kUnchangedTurn,
     JetError::kNumericOverflow, kMdy, kFieldOverflow},
    {"INSERT INTO [Turn ---- Line 3] SELECT q.*, 3 FROM (SELECT [Date] + 10, [Time] + #1:00#, [Sample 1], '7', [Shift], "
     "2.5, [Parts] FROM [Turn ---- Line 3] WHERE [Size] = 1) AS q",
     "SELECT [Date], [Time], [Sample 2], [Size], [Checked] FROM [Turn ---- Line 3] WHERE [Date] > #1/5/2005#",
     {"01/11/2005|09:00:00|7|2|-1"}},
    {"INSERT INTO [Turn ---- Line 3] ([Date], [Time]) SELECT * FROM (SELECT [Date], [Time], [Shift] FROM "
     "[Turn ---- Line 3]) AS q", kTurn, kUnchangedTurn, JetError::kValueCount},
    // A date column holds dates: a number is a serial, a text must read as a date.
    {"UPDATE [Turn ---- Line 3] SET [Time] = [Shift]", kTurn, kUnchangedTurn, JetError::kConversionError, kMdy,
     kConversion},
    {"UPDATE [Turn ---- Line 3] SET [Time] = '9:30' & '', [Date] = [Sample 2] + 40000 WHERE [Shift] = 'Night'",
     "SELECT [Date], [Time] FROM [Turn ---- Line 3] WHERE [Shift] = 'Night'", {"08/25/2009|09:30:00"}},
    {"UPDATE [Turn ---- Line 3] SET [Time] = [Sample 2] * 1E9", kTurn, kUnchangedTurn, JetError::kConversionError},
    // A date literal meets a number as its serial.
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = #1/1/2020# WHERE [Shift] = 'Night'", kTurn,
     {"10|1|08:00:00", "20|2|08:00:00", "30|3|08:00:00", "40|4|08:00:00", "43831|5|08:00:00"}},
    {"SELECT [Shift] FROM [Turn ---- Line 3] WHERE [Sample 2] - 10 = #12/30/1899#", nullptr, {"Afternoon"}},
    {"SELECT Count(*) FROM [Turn ---- Line 3] WHERE #1/3/1900# > [Sample 1]", nullptr, {"3"}},
    // Integer columns take whole numbers in their range, rounded half to even.
    {"UPDATE [Turn ---- Line 3] SET [Size] = [Sample 2] / 4", kTurn,
     {"10|2|08:00:00", "20|5|08:00:00", "30|8|08:00:00", "40|10|08:00:00", "50|12|08:00:00"}},
    {"UPDATE [Turn ---- Line 3] SET [Size] = 2.5, [Parts] = '-7.5'", "SELECT DISTINCT [Size], [Parts] FROM [Turn ---- Line 3]",
     {"2|-8"}},
    {"UPDATE [Turn ---- Line 3] SET [Size] = 100000", kTurn, kUnchangedTurn, JetError::kNumericOverflow, kMdy,
     kFieldOverflow},
    {"UPDATE [Turn ---- Line 3] SET [Size] = 1E300", kTurn, kUnchangedTurn, JetError::kNumericOverflow},
    {"UPDATE [Turn ---- Line 3] SET [Size] = [Sample 2] * 1000", kTurn, kUnchangedTurn, JetError::kNumericOverflow,
     kMdy, kFieldOverflow},
    {"INSERT INTO [Turn ---- Line 3] ([Date], [Time], [Parts]) VALUES (#1/9/2005#, #8:00#, 2147483648)", kTurn,
     kUnchangedTurn, JetError::kNumericOverflow},
    {"UPDATE [Turn ---- Line 3] SET [Size] = [Shift]", kTurn, kUnchangedTurn, JetError::kConversionError},
    // Null stays Null; a text column takes any value as its text.
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = [Sample 2] + Null, [Size] = Null, [Shift] = [Sample 1] * 2",
     "SELECT [Sample 2], [Size], [Shift] FROM [Turn ---- Line 3] WHERE [Date] = #1/2/2005#", {"||4"}},
    // No value that is not finite, NaN included, is stored or compared.
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = (1E300*1E300) - (1E300*1E300)", kTurn, kUnchangedTurn,
     JetError::kOverflow, kMdy, "Overflow"},
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = 0 * (1E300*1E300)", kTurn, kUnchangedTurn, JetError::kOverflow},
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = 1E300 * 1E300 * 0", kTurn, kUnchangedTurn, JetError::kOverflow},
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = (1E300*1E300) Mod 3", kTurn, kUnchangedTurn, JetError::kOverflow},
    {"UPDATE [Turn ---- Line 3] SET [Shift] = 1E308 + 1E308 - 1E308", kTurn, kUnchangedTurn, JetError::kOverflow},
    {"INSERT INTO [Turn ---- Line 3] ([Date], [Time], [Sample 1]) SELECT [Date], #9:00#, [Sample 1] * 1E308 * 10 "
     "FROM [Turn ---- Line 3]", kTurn, kUnchangedTurn, JetError::kOverflow},
    {"DELETE * FROM [Turn ---- Line 3] WHERE 1E300*1E300 > [Sample 1]", kTurn, kUnchangedTurn, JetError::kOverflow},
    {"SELECT [Shift] FROM [Turn ---- Line 3] ORDER BY [Sample 1] * 1E308 * 10", nullptr, {}, JetError::kOverflow},
    {"SELECT Count(*) FROM [Turn ---- Line 3] HAVING Sum([Sample 1] * 0 + 1E308) > 0", nullptr, {},
     JetError::kOverflow},
    {"SELECT Int(1E300 * 1E300) FROM [Turn ---- Line 3]", nullptr, {}, JetError::kOverflow},
    {"SELECT Val('1E999') FROM [Turn ---- Line 3]", nullptr, {}, JetError::kOverflow},
    {"SELECT Abs(-9223372036854775808) FROM [Turn ---- Line 3]", nullptr, {}, JetError::kOverflow, kMdy, "Overflow"},
    {"SELECT Val(' 2 E3'), Val('-.5e-1x'), Val('x1') FROM [Turn ---- Line 3] WHERE [Size] = 1", nullptr,
     {"2000|-0.05|0"}},
    {"SELECT 6 * 7, 7 / 2 * 2, 3 * [Sample 1] / 2 FROM [Turn ---- Line 3] WHERE [Size] = 1", nullptr, {"42|7|1.5"}},
    // Dates compute as serials: a date with a number is a date, two dates
    // added are a date, a date less a date is a number of days; Abs, unary
    // minus, Int, Mod, Sum and Avg take a date's serial.
    {"UPDATE [Turn ---- Line 3] SET [Time] = [Time] + #00:30# WHERE [Time] = #08:00# AND [Size] < 3", kTurnDates,
     {"01/01/2005|08:30:00|0", "01/02/2005|08:30:00|0", "01/03/2005|08:00:00|0", "01/04/2005|08:00:00|0",
      "01/05/2005|08:00:00|0"}},
    {"UPDATE [Turn ---- Line 3] SET [Date] = [Date] + 1, [Time] = [Time] - 1 / 24 WHERE [Shift] = 'Night'",
     kTurnDates, {"01/01/2005|08:00:00|0", "01/02/2005|08:00:00|0", "01/03/2005|08:00:00|0", "01/04/2005|08:00:00|0",
                  "01/06/2005|07:00:00|0"}},
    {"SELECT [Date] - #1/1/2005#, 1 + [Date] - #1/1/2005#, #1/2/2005# - [Size] FROM [Turn ---- Line 3] WHERE [Size] > 3 "
     "ORDER BY [Date]", nullptr, {"3|4|12/29/2004", "4|5|12/28/2004"}},
    {"SELECT -[Date], Abs([Date]), Int([Date] + #12:00#), [Date] Mod 7, Year([Date] + 365) FROM [Turn ---- Line 3] "
     "WHERE [Size] = 1", nullptr, {"-38353|38353|38353|0|2006"}},
    {"SELECT Sum([Date]), Avg([Date]), Sum([Size]), Avg([Sample 1]) FROM [Turn ---- Line 3]", nullptr,
     {"191775|38355|15|3"}},
    {"UPDATE [Turn ---- Line 3] SET [Date] = [Date] + 3000000", kTurnDates, kUnchangedTurnDates, JetError::kOverflow,
     kMdy, "Overflow"},
    {"UPDATE [Turn ---- Line 3] SET [Date] = [Date] - #1/1/2005# + 1", kTurnDates,
     {"12/31/1899|08:00:00|0", "01/01/1900|08:00:00|0", "01/02/1900|08:00:00|0", "01/03/1900|08:00:00|0",
      "01/04/1900|08:00:00|0"}},
    // Dates in criteria: a date column meets a computed date or number as a
    // date, so the rows of the days asked for are chosen.
    {"DELETE * FROM [Turn ---- Line 3] WHERE [Date] > #1/4/2005# - 1", kTurn,
     {"10|1|08:00:00", "20|2|08:00:00", "30|3|08:00:00"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] >= Date() - 30 ORDER BY [Date]", nullptr,
     {"Fay", "Dee", "Eve"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE Year([Date] + 1) = 2005 ORDER BY [Date]", nullptr,
     {"Dee", "Eve"}},
    {"SELECT Count(*) FROM [Turn ---- Line 3] WHERE [Date] = 38352 + [Size]", nullptr, {"5"}},
    {"SELECT [Shift] FROM [Turn ---- Line 3] WHERE [Date] BETWEEN [Size] * 0 + 38354 AND #1/3/2005# ORDER BY [Date]",
     nullptr, {"1", "Morning"}},
    {"SELECT [Shift] FROM [Turn ---- Line 3] WHERE [Date] IN (38353 + [Size] * 0, #1/5/2005#) ORDER BY [Date]",
     nullptr, {"Afternoon", "Night"}},
    // "+" joins texts; a text meets a number only when it reads as one.
    {"UPDATE [Bore ---- Line 2] SET [Shift] = [Shift] + '1'", kShifts, {"", "A1", "a1", "B1", "C1", "A1", "A1", "B1"}},
    {"UPDATE [Bore ---- Line 2] SET [Operator] = [Operator] + 'x' WHERE [Shift] = 'B'",
     "SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Operator] LIKE '*x' ORDER BY [Date]", {"Abigailx", "Evex"}},
    {"SELECT [Shift] + [Operator], [Operator] + 1 & '' FROM [Bore ---- Line 2] WHERE [Operator] = 'F' + 'ay'", nullptr,
     {}, JetError::kTypeMismatch, kMdy, kCriteria},
    {"SELECT [Shift] + [Operator], '2' + 1, '2' - '1', [Date] + '1' FROM [Bore ---- Line 2] WHERE [Operator] = 'J.' + "
     "' Smith' OR [Operator] = 'F' + 'ay'", nullptr, {"AFay|3|1|10/26/2004"}},
    {"SELECT -[Shift] FROM [Bore ---- Line 2] WHERE [Operator] = 'Fay'", nullptr, {}, JetError::kTypeMismatch, kMdy,
     kCriteria},
    {"SELECT Abs([Shift]) FROM [Bore ---- Line 2]", nullptr, {}, JetError::kTypeMismatch},
    {"SELECT Avg([Shift]) FROM [Turn ---- Line 3]", nullptr, {}, JetError::kTypeMismatch, kMdy, kCriteria},
    {"SELECT Avg([Shift]), Sum([Shift]), -[Shift] FROM [Turn ---- Line 3] WHERE [Shift] IN ('1', '3') GROUP BY [Size] "
     "ORDER BY [Size]", nullptr, {"1|1|-1", "3|3|-3"}},
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = [Shift] + 1", kTurn, kUnchangedTurn, JetError::kTypeMismatch, kMdy,
     kCriteria},
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = +'abc'", kTurn, kUnchangedTurn, JetError::kTypeMismatch},
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = [Shift] + 1 WHERE [Shift] IN ('1', '3')", kTurn,
     {"10|1|08:00:00", "2|2|08:00:00", "30|3|08:00:00", "4|4|08:00:00", "50|5|08:00:00"}},
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = '1E999' - '1E999'", kTurn, kUnchangedTurn, JetError::kOverflow, kMdy,
     "Overflow"},
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = [Shift] * '1E999' WHERE [Shift] = '1'", kTurn, kUnchangedTurn,
     JetError::kOverflow},
    // Null propagates through every operator but "&".
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Sample 1] + 1 IS NULL AND -[Sample 1] IS NULL AND "
     "(NOT [Sample 1]) IS NULL AND Abs([Sample 1]) IS NULL AND [Date] + Null IS NULL AND [Shift] + Null IS NULL AND "
     "([Sample 1] & '') = ''", nullptr, {"Cy"}},
    {"SELECT Sum([Sample 1]), Avg([Date]) FROM [Bore ---- Line 2] WHERE [Sample 1] IS NULL", nullptr, {"|38184"}},
    // Comparisons and NOT give -1 and 0 (NOT of a number is its bitwise NOT);
    // a Yes/No column stores -1 for any value but 0.
    {"UPDATE [Turn ---- Line 3] SET [Sample 2] = ([Sample 1] > 4), [Size] = NOT 0, [Parts] = NOT 5",
     "SELECT [Sample 2], [Size], [Parts] FROM [Turn ---- Line 3] ORDER BY [Date]",
     {"0|-1|-6", "0|-1|-6", "0|-1|-6", "0|-1|-6", "-1|-1|-6"}},
    {"DELETE * FROM [Turn ---- Line 3] WHERE ([Sample 1] > 4) = True", kTurn,
     {"10|1|08:00:00", "20|2|08:00:00", "30|3|08:00:00", "40|4|08:00:00"}},
    {"SELECT Count(*), Sum(NOT ([Sample 1] > 4)), Sum([Size] > 2 AND [Size] < 5) FROM [Turn ---- Line 3] "
     "WHERE NOT ([Sample 1] > 4) = (1 = 1)", nullptr, {"4|-4|-2"}},
    {"UPDATE [Turn ---- Line 3] SET [Checked] = [Sample 1] / 2 - 0.5", kTurnDates,
     {"01/01/2005|08:00:00|0", "01/02/2005|08:00:00|-1", "01/03/2005|08:00:00|-1", "01/04/2005|08:00:00|-1",
      "01/05/2005|08:00:00|-1"}},
    {"UPDATE [Turn ---- Line 3] SET [Checked] = 5 WHERE [Size] = 1", "SELECT Sum([Checked]) FROM [Turn ---- Line 3]",
     {"-1"}},
    {"UPDATE [Turn ---- Line 3] SET [Checked] = 0.5 WHERE [Size] < 3", "SELECT Sum([Checked]) FROM [Turn ---- Line 3]",
     {"-2"}},
    {"UPDATE [Turn ---- Line 3] SET [Checked] = [Shift] WHERE [Shift] = 'Night'", kTurnDates, kUnchangedTurnDates,
     JetError::kConversionError, kMdy, kConversion},
    // A default is kept as the column stores a value.
    {"ALTER TABLE [Turn ---- Line 3] ADD COLUMN [X] SHORT DEFAULT 100000", kTurn, kUnchangedTurn,
     JetError::kNumericOverflow, kMdy, kFieldOverflow},
    {"ALTER TABLE [Turn ---- Line 3] ADD COLUMN [X] YESNO DEFAULT 7", "SELECT DISTINCT [X] FROM [Turn ---- Line 3]",
     {"-1"}},
    {"ALTER TABLE [Turn ---- Line 3] ADD COLUMN [X] LONG DEFAULT -7.5", "SELECT DISTINCT [X] FROM [Turn ---- Line 3]",
     {"-8"}},
    {"ALTER TABLE [Turn ---- Line 3] ADD COLUMN [X] YESNO DEFAULT TRUE", "SELECT DISTINCT [X] FROM [Turn ---- Line 3]",
     {"-1"}},
    {"ALTER TABLE [Turn ---- Line 3] ADD COLUMN [X] TEXT(3) DEFAULT '\xC3\xA4\xC3\xB6\xC3\xBC'",
     "SELECT DISTINCT [X] FROM [Turn ---- Line 3]", {"\xC3\xA4\xC3\xB6\xC3\xBC"}},
    {"ALTER TABLE [Turn ---- Line 3] ADD COLUMN [X] TEXT(2) DEFAULT 'abc'", kTurn, kUnchangedTurn,
     JetError::kFieldTooSmall, kMdy,
     "The field 'X' is too small to accept the amount of data you attempted to add. Try inserting or pasting less "
     "data."},
    {"CREATE TABLE [New] ([T] TEXT(2) DEFAULT 'abc')", "SELECT Count(*) FROM [New]", {}, JetError::kFieldTooSmall},
    {"CREATE TABLE [New] ([N] SHORT DEFAULT 100000)", "SELECT Count(*) FROM [New]", {}, JetError::kNumericOverflow},
    {"CREATE TABLE [New] ([N] NUMBER DEFAULT 1E999)", "SELECT Count(*) FROM [New]", {}, JetError::kOverflow, kMdy,
     "Overflow"},
    // A text column compared with a subquery's number, as with any number.
    {"SELECT [Shift] FROM [Turn ---- Line 3] WHERE [Shift] = (SELECT Max([Sample 1]) FROM [Turn ---- Line 3])", nullptr,
     {}, JetError::kTypeMismatch, kMdy, "Data type mismatch in criteria expression."},
    {"SELECT [Shift] FROM [Turn ---- Line 3] WHERE [Shift] IN (SELECT [Sample 1] FROM [Turn ---- Line 3])", nullptr,
     {}, JetError::kTypeMismatch},
    {"SELECT [Shift] FROM [Turn ---- Line 3] WHERE [Shift] IN (SELECT [Shift] FROM [Turn ---- Line 3] WHERE [Size] = 2) "
     "OR [Sample 1] = (SELECT Max([Size]) FROM [Turn ---- Line 3] WHERE [Size] < 5) ORDER BY [Date]", nullptr, {"1", "3"}},
    // A date meets a text of any origin as the date the text reads as, or
    // the statement fails whole.
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] > '12/31/2004' & ''", nullptr, {"Eve"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Time] < Left('09:30:00 shift', 8) AND [Date] < #7/1/2004# "
     "ORDER BY [Date]", nullptr, {"Ann", "Abel"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] BETWEEN '12/31/2004' AND IIf([Sample 1] > 0, '3/5/2004', "
     "'1/1/2000') ORDER BY [Date]", nullptr, {"bob", "Ann", "Abel", "Abigail", "Cy", "Fay", "Dee"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] IN ('3/9/2004' & '', #3/1/2004#) ORDER BY [Date]", nullptr,
     {"bob", "Ann"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] IN (SELECT Mid([Operator] & '3/9/2004', 4) FROM "
     "[Bore ---- Line 2] WHERE [Operator] = 'bob') ORDER BY [Date]", nullptr, {"Ann"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] NOT IN (SELECT [Shift] FROM [Bore ---- Line 2])", nullptr,
     {}, JetError::kTypeMismatch, kMdy, kCriteria},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] = '25/10/2004' & ''", nullptr, {"Fay"}, 0,
     DateOrder::DayMonthYear},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] < (SELECT Max([Operator]) FROM [Bore ---- Line 2])", nullptr,
     {}, JetError::kTypeMismatch, kMdy, kCriteria},
    {"UPDATE [Bore ---- Line 2] SET [Sample 1] = 0 WHERE [Date] > [Operator] & ''", kSamples, kUnchangedSamples,
     JetError::kTypeMismatch, kMdy, kCriteria},
    {"DELETE * FROM [Turn ---- Line 3] WHERE [Shift] = #1/1/2005#", kTurn, kUnchangedTurn, JetError::kTypeMismatch,
     kMdy, kCriteria},
    // BETWEEN takes its bounds in either order.
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Date] BETWEEN #12/31/2004# AND #7/1/2004# ORDER BY [Date]",
     nullptr, {"Abigail", "Cy", "Fay", "Dee"}},
    {"UPDATE [Bore ---- Line 2] SET [Sample 1] = 0 WHERE [Date] BETWEEN #3/31# AND #3/1#", kSamples,
     {"0", "0", "0", "4", "", "8", "6", "7"}},
    {"SELECT [Shift] FROM [Turn ---- Line 3] WHERE [Size] BETWEEN 3 AND 1 ORDER BY [Date]", nullptr,
     {"Afternoon", "1", "Morning"}},
    {"SELECT [Shift] FROM [Turn ---- Line 3] WHERE [Size] BETWEEN 4 AND [Sample 1] - 3 ORDER BY [Date]", nullptr,
     {"Afternoon", "1", "Morning", "3"}},
    {"SELECT [Shift] FROM [Turn ---- Line 3] WHERE [Size] NOT BETWEEN 4 AND 2 ORDER BY [Date]", nullptr,
     {"Afternoon", "Night"}},
    // "&" gives Null only when every operand is Null.
    {"SELECT Null & Null, Null & 'x', 'x' & Null, IsNull([Shift] & [Invalidated]), IsNull([Shift] & [Sample 1]) "
     "FROM [Bore ---- Line 2] WHERE [Operator] = 'bob'", nullptr, {"|x|x|-1|0"}},
    {"UPDATE [Bore ---- Line 2] SET [Operator] = [Shift] & [Invalidated]",
     "SELECT [Date] FROM [Bore ---- Line 2] WHERE IsNull([Operator])", {"03/01/2004"}},
    // AND and OR are bitwise on numbers, as NOT is; a condition keeps the rows
    // where they are not zero.
    {"SELECT 5 AND 3, 12 AND 10, 5 OR 3, 12 OR 10, NOT 5, (1 = 1) AND 6, 6 AND Null, 0 AND Null, -1 OR Null, "
     "(1 = 1) OR (1 = 2) FROM [Turn ---- Line 3] WHERE [Size] = 1", nullptr, {"1|8|7|14|-6|6||0|-1|-1"}},
    {"SELECT Count(*) FROM [Turn ---- Line 3] WHERE 1 AND 2", nullptr, {"0"}},
    {"SELECT [Shift] FROM [Turn ---- Line 3] WHERE [Size] AND 2 ORDER BY [Date]", nullptr, {"1", "Morning"}},
    {"SELECT [Shift] FROM [Turn ---- Line 3] WHERE [Size] > 1 AND ([Size] AND 1) ORDER BY [Date]", nullptr,
     {"Morning", "Night"}},
    {"SELECT [Shift] FROM [Turn ---- Line 3] WHERE [Size] = 1 OR ([Size] AND 4) ORDER BY [Date]", nullptr,
     {"Afternoon", "3", "Night"}},
    {"UPDATE [Turn ---- Line 3] SET [Parts] = [Parts] AND 12, [Size] = [Size] OR 8",
     "SELECT [Parts], [Size] FROM [Turn ---- Line 3] ORDER BY [Date]", {"4|9", "8|10", "12|11", "0|12", "4|13"}},
    {"DELETE * FROM [Turn ---- Line 3] WHERE [Shift] AND 1", kTurn, kUnchangedTurn, JetError::kTypeMismatch, kMdy,
     kCriteria},
    // Texts of any origin are told apart only by more than letter case, in
    // DISTINCT, GROUP BY, ORDER BY, Min and Max as in comparisons.
    {"SELECT Count(*) FROM (SELECT DISTINCT [Shift] & '' FROM [Bore ---- Line 2]) AS X", nullptr, {"4"}},
    {"SELECT Count(*) FROM (SELECT DISTINCT [Shift] FROM [Bore ---- Line 2] WHERE [Shift] > '') AS X", nullptr, {"3"}},
    {"SELECT Count(*) FROM (SELECT DISTINCT * FROM [Bore ---- Line 2]) AS X", nullptr, {"8"}},
    {"SELECT Count(*) FROM (SELECT [Shift] & '' FROM [Bore ---- Line 2] UNION SELECT UCase([Shift]) FROM "
     "[Bore ---- Line 2]) AS X", nullptr, {"5"}},
    {"SELECT Count(*) FROM (SELECT Count(*) FROM [Bore ---- Line 2] GROUP BY [Shift] & '') AS X", nullptr, {"4"}},
    {"SELECT Max([Operator] & ''), Min(IIf(TRUE, [Operator], Null)) FROM [Bore ---- Line 2]", nullptr, {"Fay|Abel"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE [Operator] IN ('BOB', 'cy') ORDER BY [Operator] & ''", nullptr,
     {"bob", "Cy"}},
    {"SELECT Count(*) FROM [Bore ---- Line 2] WHERE 'b' BETWEEN 'C' AND 'A' AND 'b' IN ('B')", nullptr, {"8"}},
    // A value whose type shows only when the statement runs meets a text as
    // the dialect has it: case-blind, or as the number or date it reads as.
    {"SELECT Count(*) FROM [Bore ---- Line 2] WHERE IIf(TRUE, [Shift], Null) IN ('a') AND IIf(TRUE, 1, 0.5) > '0'",
     nullptr, {"4"}},
    {"SELECT [Operator] FROM [Bore ---- Line 2] WHERE IIf(TRUE, [Date], Null) < '3/9/2004'", nullptr, {"bob"}},
    {"DELETE * FROM [Bore ---- Line 2] WHERE IIf(TRUE, [Shift], Null) > 1", kSamples, kUnchangedSamples,
     JetError::kTypeMismatch, kMdy, kCriteria},
};

// GoogleTest finds this through the type of its argument, so it must stay in the same namespace as
// StatementCase. Without it, a failing case would be shown as the raw bytes of the structure
// instead of its SQL.
void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.statement; }

// Runs one test for each entry of kCases. The fixture database is built once for the whole suite
// and each test works on a copy of it, which keeps the cases independent without repeating the
// CREATE and INSERT statements for each one.
class JetStatementsTest : public ::testing::TestWithParam<StatementCase> {
protected:
    // Runs once, before the first case. The Database is a local variable, so it is gone before a
    // test copies the file it wrote.
    static void SetUpTestSuite()
    {
        // Created here and not as a static object, so the folder exists only between the suite's
        // set-up and its tear-down. The suite owns it through this pointer until TearDownTestSuite
        // deletes it.
        s_folder = new dbtest::TempFolder;
        Database db;
        db.Create(s_folder->File("FIXTURE.MDB"));
        // Order matters: each CREATE TABLE comes before the rows of its table. No date order is
        // set here, so the quoted dates of the first table are read in the default one, month
        // first: '3/9/2004' is the row that #3/9/4# finds. [Invalidated] is never filled, and the
        // cases that join it with "&" count on its being Null in each row.
        for (const char* statement : kFixture) db.Execute(statement);
    }
    // Runs once, after the last case. Resetting the pointer keeps later code from reaching the
    // deleted folder; if the suite is run again, SetUpTestSuite assigns a new one.
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }

    // Shared by the tests of the suite and valid only from SetUpTestSuite to TearDownTestSuite. It
    // holds both the fixture, which the tests only read, and the copy on which they work.
    static dbtest::TempFolder* s_folder;
};

// A static data member that is not inline needs this one definition outside the class, or the
// program does not link.
dbtest::TempFolder* JetStatementsTest::s_folder = nullptr;

// Copies the fixture, runs the statement under a fixed clock and the case's date order, then
// compares in turn the error, its text, the rows and, for a refused statement, the file itself. It
// uses EXPECT throughout, so one failing comparison does not hide the results of the others.
TEST_P(JetStatementsTest, StatementGivesItsRows)
{
    const StatementCase& c = GetParam();
    std::string copy = s_folder->File("CASE.MDB");
    // The copies share one file name, so overwriting is needed: without it, copy_file would throw
    // from the second case on. It also wipes out whatever the previous case did.
    std::filesystem::copy_file(s_folder->File("FIXTURE.MDB"), copy, std::filesystem::copy_options::overwrite_existing);
    // Taken before the database is opened, so that anything written by opening, by the refused
    // statement or by closing would show up in the comparison at the end.
    const std::string before = dbtest::FileBytes(copy);
    // Holds the time at 8:00 on October 25, 2004 until the test ends. That is the date of Fay's
    // row, so Date() finds Fay, and Date() - 30, which is September 25, leaves Fay, Dee and Eve.
    // The year also completes dates written without one: #3/10# becomes March 10, 2004, Abel's
    // row.
    platform::ScopedManualClock clock({2004, 10, 25, 8, 0, 0, 0});
    Database db;
    db.Open(copy);
    // Must come before the statement, because quoted dates are read in this order: '25/10/2004' &
    // '' finds Fay's row only with the day first.
    db.SetDateOrder(c.order);
    // The comparison respects letter case, so a SELECT in the table has to begin with the word in
    // capitals; written otherwise, it would be executed and its rows would never be collected.
    // Taking the first six characters is also valid for a shorter statement, as substr stops at
    // the end.
    bool select = std::string_view(c.statement).substr(0, 6) == "SELECT" && !c.check;
    // Stays empty when a SELECT is refused, which is what the empty list in such a case is
    // compared with.
    Rowset rows;
    std::string description;
    // Only DbException is expected here. Any other exception leaves the test body, and GoogleTest
    // reports it as a failure.
    try {
        if (select) rows = Rows(db, c.statement);
        else db.Execute(c.statement);
    } catch (const DbException& e) {
        // This also catches a statement that should have succeeded: its case expects 0, and the
        // exception's number does not match. The description is added to the message because the
        // number alone says little.
        EXPECT_EQ(e.Number(), c.error) << e.Description();
        // Kept for two uses: the comparison with the case's text, and as the sign that an
        // exception was thrown at all.
        description = e.Description();
    }
    // An empty text means that nothing was thrown, which is right only for a case that expects no
    // error. Without this test, a statement that ought to be refused but runs could pass whenever
    // its rows happen to match.
    if (description.empty()) {
        EXPECT_EQ(c.error, 0);
    }
    // Exact wording matters here: for #2/30#, the expected text contains the whole statement after
    // "Syntax error in date in query expression".
    if (c.description) {
        EXPECT_EQ(description, c.description);
    }
    // The check runs after a refused statement too, on the same open database, so it sees what the
    // statement left there and not only what reached the file.
    if (c.check) {
        // ErrorOf turns an exception into its number, so a failing check does not end the test.
        // The assignment takes place only if the query succeeds; after a failure rows is still
        // empty.
        int checkError = ErrorOf([&] { rows = Rows(db, c.check); });
        // With an empty list, the check has to fail because its table is missing. This tells a
        // dropped or never created table from one that merely holds no rows. When rows are
        // expected and the check fails, the comparison below reports it.
        if (c.rows.empty()) {
            EXPECT_EQ(checkError, JetError::kTableNotFound);
        }
    }
    // Compares the order as well as the contents, which is why the cases that return several rows
    // usually sort them.
    EXPECT_EQ(rows, c.rows);
    // The file must be closed before its bytes are read again, so that the comparison sees it as
    // the database finally leaves it.
    db.Close();
    // Stricter than the check query, which reads only a few columns: a leftover row, table or
    // column anywhere in the file counts as a change. It applies to refused SELECT statements as
    // well.
    if (c.error) {
        // Written as EXPECT_TRUE on a comparison, so a failure prints the short message and not
        // the contents of two database files.
        EXPECT_TRUE(dbtest::FileBytes(copy) == before) << "a refused statement changed the file";
    }
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name and requires the
// names to differ. SQL text cannot serve as one, so the position in kCases does; PrintTo supplies
// the statement in messages.
std::string CaseName(const ::testing::TestParamInfo<StatementCase>& info)
{
    // The count starts at zero: Case0 is the plain newest-first SELECT and Case1 the DELETE for
    // shift 'B'.
    return "Case" + std::to_string(info.index);
}

// Makes one test of each entry, with names such as
// Dialect/JetStatementsTest.StatementGivesItsRows/Case0, which can be used in a filter to run a
// single case.
INSTANTIATE_TEST_SUITE_P(Dialect, JetStatementsTest, ::testing::ValuesIn(kCases), CaseName);

// Column names are checked on an empty table: they have to be available from the opened query
// itself, with no row to read.
TEST(JetStatementsExtraTest, UnnamedExpressionsAreNamedAsTheEngineNamesThem)
{
    dbtest::TempFolder folder;
    Database db;
    db.Create(folder.File("X.MDB"));
    // The first entry of kFixture is the CREATE TABLE of the first table, without rows. This test
    // and two others below take it by its index, so it has to stay first.
    db.Execute(kFixture[0]);
    Recordset rs(db);
    // Holds the three kinds of column: an expression without a name, a plain column and an
    // expression with an alias. GROUP BY matters as well: over an empty table it yields no groups
    // and so no rows, whereas Count(*) without it would yield one row.
    rs.Open("SELECT Count(*), [Operator], Max([Shift]) AS [Top] FROM [Bore ---- Line 2] GROUP BY [Operator]");
    // The expression without an alias gets a made-up name, while the two columns after it keep the
    // column's own name and the alias.
    EXPECT_EQ(rs.GetFieldName(0), "Expr1000");
    EXPECT_EQ(rs.GetFieldName(1), "Operator");
    EXPECT_EQ(rs.GetFieldName(2), "Top");
    // True straight after Open, as the table has no rows to group.
    EXPECT_TRUE(rs.IsEOF());
}

// INSERT ... SELECT names its select for the conversions: a table of the
// user's, whatever its name, is read and written as itself.
TEST(JetStatementsExtraTest, InsertSelectReadsAndWritesATableOfAnyName)
{
    dbtest::TempFolder folder;
    Database db;
    db.Create(folder.File("X.MDB"));
    // Declaring name as std::string turns the literals into strings, which the concatenations
    // below need. The three tables are created in one database, so each name must also get along
    // with the tables made before it.
    for (const std::string name : {"quorin: stored items", "stored items", "item 1"}) {
        // The passes of the loop share the same lines, so the name is attached to any failure to
        // tell which table it came from.
        SCOPED_TRACE(name);
        db.Execute("CREATE TABLE [" + name + "] ([N] SHORT, [T] TEXT(5))");
        db.Execute("INSERT INTO [" + name + "] VALUES (1, 'a')");
        // Reads and writes the same table. It finds the single row (1, 'a') and adds (2, 'ab'); if
        // the SELECT also saw the rows being inserted, the table would grow further and the
        // comparison below would fail.
        db.Execute("INSERT INTO [" + name + "] SELECT [N] + 1, [T] + 'b' FROM [" + name + "]");
        // Names only [T] as its target, so [N] of the new row stays Null. The subquery finds 2 as
        // the highest [N], which selects 'ab' and adds (Null, 'ab'). The table's name now stands
        // as target, as source and inside a nested query.
        db.Execute("INSERT INTO [" + name + "] ([T]) SELECT [T] FROM [" + name + "] WHERE [N] IN (SELECT Max([N]) FROM [" +
                   name + "])");
        // Sorted by text first, then by number. Null sorts before 2, so "|ab" comes before "2|ab",
        // and the empty part in front of the bar is the Null left by the last insert.
        EXPECT_EQ(Rows(db, "SELECT [N], [T] FROM [" + name + "] ORDER BY [T], [N]"),
                  (std::vector<std::string>{"1|a", "|ab", "2|ab"}));
    }
}

// The engine's plan of a translated statement, its lines joined.
std::string QueryPlan(Database& db, const std::string& statement)
{
    // Starts as null so that a failed prepare is harmless: sqlite3_step on a null statement does
    // not return SQLITE_ROW, sqlite3_finalize does nothing with it, and the function returns an
    // empty text, in which the caller finds neither of its words.
    sqlite3_stmt* plan = nullptr;
    // The prefix goes in front of the translated text because EXPLAIN QUERY PLAN belongs to
    // SQLite's own language. The statement is only planned and not carried out, so an UPDATE can
    // be examined without changing a row.
    const std::string sql = "EXPLAIN QUERY PLAN " + db.Translate(statement).sql;
    // Prepared on the database's own connection, so the plan is made against its tables and their
    // keys. The length -1 tells SQLite to read up to the terminating zero, and the SQL is added to
    // the failure message.
    EXPECT_EQ(sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &plan, nullptr), SQLITE_OK) << sql;
    std::string lines;
    // Each result row is one step of the plan, and its column 3, counted from zero, holds the
    // readable description. SQLite keeps that text only until the next step, so it is copied into
    // lines at once.
    while (sqlite3_step(plan) == SQLITE_ROW)
        lines += std::string(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3))) + "\n";
    // Has to happen before the database is closed, since a statement still open keeps its SQLite
    // connection in use.
    sqlite3_finalize(plan);
    return lines;
}

// Comparisons joined by AND or OR, beside a number or not, and BETWEEN with
// literal bounds in either order, still find their rows through the index
// of the subgroup table's key.
TEST(JetStatementsExtraTest, ComparisonsInLogicalRunsStillUseTheIndex)
{
    dbtest::TempFolder folder;
    Database db;
    db.Create(folder.File("X.MDB"));
    // The table alone is enough, without rows: the plan follows from the primary key on [Date] and
    // [Time], for which SQLite keeps an index.
    db.Execute(kFixture[0]);
    // Each condition restricts [Date], the first column of the key, which the index needs in order
    // to be searched. The translation must leave that column bare: wrapped in a function, it could
    // not be looked up. BETWEEN #12/31/2004# AND #7/1/2004# has to reach the engine with its
    // bounds the right way round, and '12/31/2004' & '' has to become a date on its own side of
    // the comparison.
    for (const char* statement : {
             "SELECT * FROM [Bore ---- Line 2] WHERE [Date] = #3/9/2004# AND [Time] = #8:00#",
             "SELECT * FROM [Bore ---- Line 2] WHERE [Date] = #3/9/2004# AND ([Sample 1] AND 1)",
             "SELECT * FROM [Bore ---- Line 2] WHERE [Date] = #3/9/2004# OR [Date] = #3/10/2004#",
             "SELECT * FROM [Bore ---- Line 2] WHERE [Date] BETWEEN #12/31/2004# AND #7/1/2004#",
             "UPDATE [Bore ---- Line 2] SET [Sample 1] = 0 WHERE [Date] BETWEEN #3/31/2004# AND #3/1/2004#",
             "SELECT * FROM [Bore ---- Line 2] WHERE [Date] > '12/31/2004' & ''",
         }) {
        // Attaches the statement to a failure, as the six statements share the same two
        // expectations.
        SCOPED_TRACE(statement);
        const std::string plan = QueryPlan(db, statement);
        // In SQLite's plans, SEARCH stands for going straight to the matching rows and SCAN for
        // reading through them all.
        EXPECT_NE(plan.find("SEARCH"), std::string::npos) << plan;
        // Needed beside the test for SEARCH, because a scan can also run along an index, and a
        // search can go by the row number instead of one.
        EXPECT_NE(plan.find("INDEX"), std::string::npos) << plan;
    }
}

// A statement stopped through the progress handler fails with the engine's
// cancel and changes nothing; the handler is asked while it runs.
TEST(JetStatementsExtraTest, AStatementStoppedWhileRunningChangesNothing)
{
    dbtest::TempFolder folder;
    const std::string path = folder.File("X.MDB");
    {
        // The block ends this Database before the file's bytes are taken and the file is opened
        // again, so the comparison starts from a finished file.
        Database db;
        db.Create(path);
        db.Execute(kFixture[0]);
        // Groups the 300 inserts into one transaction, committed after the loop, so that they are
        // not each a transaction of their own.
        Transaction rows(db);
        // Adding i to the date gives each row its own day from 1/1/2006 on, which keeps the keys
        // distinct although the time is the same. [Sample 1] holds i itself, so its sum is known:
        // 0 + 1 + ... + 299 = 44850.
        for (int i = 0; i < 300; ++i)
            db.Execute("INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Sample 1], [Operator]) VALUES (#1/1/2006# + " +
                       std::to_string(i) + ", #8:00#, " + std::to_string(i) + ", 'Eve')");
        rows.Commit();
    }
    const std::string before = dbtest::FileBytes(path);
    Database db;
    db.Open(path);
    // The handler below holds a reference to this counter, so the counter has to exist for as long
    // as the handler is set.
    int asked = 0;
    // Returning true asks for the stop. The first two calls return false, so the statement is
    // already under way when the third one ends it.
    db.SetProgressHandler([&] { return ++asked == 3; });
    // Costly on purpose: for each row it counts the rows up to that date, 1 + 2 + ... + 300 =
    // 45150 matches in all, which gives the handler time to be asked repeatedly. Carried out, it
    // would set each [Sample 1] to i + 1, so each changed row would raise the sum by 1.
    const std::string correlated =
        "UPDATE [Bore ---- Line 2] SET [Sample 1] = (SELECT Count(*) FROM [Bore ---- Line 2] AS [Other] WHERE "
        "[Other].[Date] <= [Bore ---- Line 2].[Date] AND [Other].[Operator] LIKE '*' & 'e' & '*')";
    EXPECT_EQ(ErrorOf([&] { db.Execute(correlated); }), JetError::kCanceled);
    // Exactly three shows both that the handler was asked during the run and that it was not asked
    // again once it had requested the stop.
    EXPECT_EQ(asked, 3);
    // Removed before the next query, so that the reading below runs without being counted or
    // interrupted.
    db.SetProgressHandler(nullptr);
    // 44850 is the sum of 0 to 299 as inserted. An update carried out in full would give 45150,
    // and one kept in part something in between.
    EXPECT_EQ(Rows(db, "SELECT Sum([Sample 1]), Count(*) FROM [Bore ---- Line 2]"), (Rowset{"44850|300"}));
    // Closed first, as in the cases above, so that the bytes compared are those of the file at
    // rest.
    db.Close();
    EXPECT_TRUE(dbtest::FileBytes(path) == before);
}

} // namespace
