#include "platform/db/JetTranslator.h"

#include "platform/db/ColumnSql.h"
#include "platform/db/DbError.h"
#include "platform/db/JetLexer.h"
#include "platform/db/NumberFormat.h"
#include "platform/db/TextFold.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace platform::db {
namespace {

// Nesting of parentheses, functions and subqueries allowed; deeper statements
// are refused before they reach the engine's parser stack.
constexpr int kMaxDepth = 20;

const char* const kReserved[] = {
    "ALL",   "AND",   "AS",     "ASC",   "BETWEEN", "BY",     "CONSTRAINT", "DESC",  "DISTINCT", "DISTINCTROW",
    "EXISTS", "FROM", "GROUP",  "HAVING", "IN",     "INNER",  "INTO",       "IS",    "JOIN",     "LEFT",
    "LIKE",  "MOD",   "NOT",    "NULL",  "ON",      "OR",     "ORDER",      "OUTER", "RIGHT",    "SELECT",
    "SET",   "TOP",   "UNION",  "VALUES", "WHERE",  "TRUE",   "FALSE",
};

bool IsReserved(std::string_view word)
{
    for (const char* r : kReserved)
        if (EqualCaseBlind(word, r)) return true;
    return false;
}

using ValueType = JetValueType;

ValueType TypeOf(JetType t)
{
    switch (t) {
    case JetType::Text:
    case JetType::Memo: return ValueType::Text;
    case JetType::DateTime: return ValueType::Date;
    case JetType::YesNo: return ValueType::YesNo;
    case JetType::Double: return ValueType::Number;
    default: return ValueType::Integer;
    }
}

// Integers and Yes/No values are numbers in arithmetic and comparisons.
bool IsNumeric(ValueType t) { return t == ValueType::Number || t == ValueType::Integer || t == ValueType::YesNo; }

// How the engine-side operators are told an operand's type: N number, D
// date, T text, U unknown.
char Tag(ValueType t)
{
    switch (t) {
    case ValueType::Text: return 'T';
    case ValueType::Date: return 'D';
    case ValueType::Unknown: return 'U';
    default: return 'N';
    }
}

// The type of a + b or a - b: texts join, a date with a number is a date, a
// date less a date is a number of days, a text meeting a number or date is
// read as a number, whole numbers stay whole.
ValueType AddType(ValueType a, char op, ValueType b)
{
    if (a == ValueType::Null || b == ValueType::Null) return ValueType::Null;
    if (a == ValueType::Unknown || b == ValueType::Unknown) return ValueType::Unknown;
    if (a == ValueType::Text && b == ValueType::Text) return op == '+' ? ValueType::Text : ValueType::Number;
    bool aDate = a == ValueType::Date, bDate = b == ValueType::Date;
    if (aDate || bDate) return op == '-' && aDate && bDate ? ValueType::Number : ValueType::Date;
    bool whole = (a == ValueType::Integer || a == ValueType::YesNo) && (b == ValueType::Integer || b == ValueType::YesNo);
    return whole ? ValueType::Integer : ValueType::Number;
}

// The type of -x, Abs(x), NOT x: a number whatever x is (a date gives its
// serial), whole where x is.
ValueType NumberType(ValueType t, bool wholeAlways = false)
{
    if (t == ValueType::Null) return t;
    return wholeAlways || t == ValueType::Integer || t == ValueType::YesNo ? ValueType::Integer : ValueType::Number;
}

// A translated expression. Literals keep their value so that a comparison or
// an INSERT can convert them to the type of the column they meet. A truth
// value (a comparison, AND, OR, NOT of truth values) is -1 or 0 as a value;
// `cond`, where set, is the form of the expression as a condition, which the
// engine's optimiser can use.
struct Operand {
    enum class Kind { Sql, Number, String, Date, Column, Parameter } kind = Kind::Sql;
    std::string sql;
    std::string cond;
    bool truth = false;
    std::string value;  // String: the text; Number: the literal; Column: its name
    DateTime date;
    ValueType type = ValueType::Unknown;
    std::size_t parameter = 0;  // Parameter: its index among the statement's "?"

    bool IsLiteral() const { return kind == Kind::Number || kind == Kind::String || kind == Kind::Date; }
    // A value whose type the column it meets decides.
    bool Adapts() const { return IsLiteral() || kind == Kind::Parameter; }
};

bool IsWholeNumber(JetType t) { return t == JetType::Short || t == JetType::Long || t == JetType::Counter; }

// The range of an integer column.
std::pair<double, double> RangeOf(JetType t)
{
    if (t == JetType::Short) return {-32768, 32767};
    return {-2147483648.0, 2147483647.0};
}

// A value of a SET, VALUES or INSERT ... SELECT item as its column holds it:
// the engine's column types would keep a text in a number column, so any
// value but a literal (converted when translated) is converted as it is
// stored, and refused when it does not suit the column. Text columns take
// any value as its text.
std::string Stored(const Operand& value, const ColumnDef* column)
{
    if (value.IsLiteral() || !column) return value.sql;
    if (IsWholeNumber(column->type)) {
        auto [low, high] = RangeOf(column->type);
        return "jet_store_integer(" + value.sql + ", " + JetNumberText(low) + ", " + JetNumberText(high) + ")";
    }
    switch (TypeOf(column->type)) {
    case ValueType::Number: return "jet_store_number(" + value.sql + ")";
    case ValueType::YesNo: return "jet_store_yesno(" + value.sql + ")";
    case ValueType::Date: return "jet_store_date(" + value.sql + ")";
    default:
        if (value.type == ValueType::Text) return value.sql;
        return "jet_store_text('" + std::string(1, Tag(value.type)) + "', " + value.sql + ")";
    }
}

Operand SqlOperand(std::string sql, ValueType type)
{
    Operand o;
    o.sql = std::move(sql);
    o.type = type;
    return o;
}

// A truth value from its condition: -1, 0 or Null.
Operand Truth(std::string cond)
{
    Operand o = SqlOperand("(-" + cond + ")", ValueType::YesNo);
    o.cond = std::move(cond);
    o.truth = true;
    return o;
}

// An expression as a condition: a truth value as its condition, any other
// value true when it is not zero.
const std::string& Cond(const Operand& o) { return o.cond.empty() ? o.sql : o.cond; }

[[noreturn]] void TypeMismatch(const Operand& literal, std::string_view statement)
{
    std::string value = literal.kind == Operand::Kind::Date ? literal.date.Canonical() : literal.value;
    throw DbException(JetError::kTypeMismatch, "Data type mismatch in criteria expression: the value '" + value +
                                                   "' does not suit its field in '" + std::string(statement) +
                                                   "'.");
}

// A text compared with a number: the engine converts neither.
[[noreturn]] void CriteriaMismatch()
{
    throw DbException(JetError::kTypeMismatch, "Data type mismatch in criteria expression.");
}

[[noreturn]] void LiteralOverflow() { throw DbException(JetError::kOverflow, "Overflow"); }

// Texts and numbers meet in a comparison only through a quoted text, which
// is read as a number where it meets one.
void CheckComparable(const Operand& a, const Operand& b)
{
    bool mixed = (a.type == ValueType::Text && IsNumeric(b.type)) || (IsNumeric(a.type) && b.type == ValueType::Text);
    if (mixed && a.kind != Operand::Kind::String && b.kind != Operand::Kind::String) CriteriaMismatch();
}

// The kinds of value that compare directly in the engine: texts with texts
// (case-blind), numbers with numbers, dates with dates.
enum class Family { None, Text, Number, Date, Unknown };

Family FamilyOf(ValueType t)
{
    if (t == ValueType::Null) return Family::None;
    if (t == ValueType::Text) return Family::Text;
    if (t == ValueType::Date) return Family::Date;
    return IsNumeric(t) ? Family::Number : Family::Unknown;
}

// The type a value has where it meets `other`: a "?" is bound as the value
// it is compared with.
ValueType TypeBeside(const Operand& o, const Operand& other)
{
    return o.kind == Operand::Kind::Parameter && other.kind != Operand::Kind::Parameter ? other.type : o.type;
}

// Whether the engine can compare a and b as they are: both of one family,
// or one of them Null. Any other pair is compared when the statement runs,
// by the types the values then have.
bool Direct(const Operand& a, const Operand& b)
{
    Family fa = FamilyOf(TypeBeside(a, b)), fb = FamilyOf(TypeBeside(b, a));
    if (fa == Family::None || fb == Family::None) return true;
    return fa == fb && fa != Family::Unknown;
}

// An operand of a direct comparison, an ordering or a grouping: a text (or
// a value that may be one) compares case-blind, through the program's folding
// whatever the collation its column was made with.
std::string Collated(const Operand& o, ValueType type)
{
    if (type != ValueType::Text && type != ValueType::Unknown) return o.sql;
    const std::string sql = o.kind == Operand::Kind::Column ? o.sql : "(" + o.sql + ")";
    return sql + " COLLATE CASEBLIND";
}

// Two values of known types of two families meet as the dialect has them
// meet: a text beside a date as the date it reads as (a literal is converted
// when translated), a date beside a number as its serial. Both then compare
// directly, so that a column keeps its index.
void MeetFamilies(Operand& a, Operand& b)
{
    const Family fa = FamilyOf(TypeBeside(a, b)), fb = FamilyOf(TypeBeside(b, a));
    if (fa == fb || fa == Family::None || fb == Family::None || fa == Family::Unknown || fb == Family::Unknown) return;
    for (Operand* o : {&a, &b}) {
        const Family mine = o == &a ? fa : fb, other = o == &a ? fb : fa;
        if (o->kind == Operand::Kind::Parameter) continue;
        if (mine == Family::Text && other == Family::Date)
            *o = SqlOperand("jet_criteria_date(" + o->sql + ")", ValueType::Date);
        else if (mine == Family::Date && other == Family::Number)
            *o = SqlOperand("jet_serial(" + o->sql + ")", ValueType::Number);
    }
}

// jet_compare(tags, a, b): -1, 0 or 1, or Null, by the dialect's rules for the
// types the values have when the statement runs.
std::string CompareCall(const Operand& a, const Operand& b)
{
    std::string tags{Tag(TypeBeside(a, b)), Tag(TypeBeside(b, a))};
    return "jet_compare('" + tags + "', " + a.sql + ", " + b.sql + ")";
}

// `terms` joined by `word`, nested as a balanced tree so that a long list
// stays within the engine's limit on the depth of an expression.
std::string Joined(const std::vector<std::string>& terms, std::size_t from, std::size_t to, const char* word)
{
    if (to - from == 1) return terms[from];
    std::size_t middle = from + (to - from) / 2;
    return "(" + Joined(terms, from, middle, word) + " " + word + " " + Joined(terms, middle, to, word) + ")";
}

struct Function {
    const char* name;
    int minArgs, maxArgs;
    const char* sql;  // the engine's function; nullptr for the forms built in Translator::Call
    ValueType type;
};

const Function kFunctions[] = {
    {"YEAR", 1, 1, "jet_year", ValueType::Integer},     {"MONTH", 1, 1, "jet_month", ValueType::Integer},
    {"DAY", 1, 1, "jet_day", ValueType::Integer},       {"HOUR", 1, 1, "jet_hour", ValueType::Integer},
    {"MINUTE", 1, 1, "jet_minute", ValueType::Integer}, {"SECOND", 1, 1, "jet_second", ValueType::Integer},
    {"DATE", 0, 0, "jet_date", ValueType::Date},        {"NOW", 0, 0, "jet_now", ValueType::Date},
    {"TIME", 0, 0, "jet_time", ValueType::Date},        {"VAL", 1, 1, "jet_val", ValueType::Number},
    {"LEN", 1, 1, "length", ValueType::Integer},        {"UCASE", 1, 1, "jet_ucase", ValueType::Text},
    {"LCASE", 1, 1, "jet_lcase", ValueType::Text},      {"LEFT", 2, 2, "jet_left", ValueType::Text},
    {"RIGHT", 2, 2, "jet_right", ValueType::Text},      {"MID", 2, 3, "jet_mid", ValueType::Text},
    {"ABS", 1, 1, "jet_abs", ValueType::Number},        {"INT", 1, 1, "jet_int", ValueType::Number},
    {"FIX", 1, 1, "jet_fix", ValueType::Number},        {"CSTR", 1, 1, "jet_cstr", ValueType::Text},
    {"CDBL", 1, 1, "jet_cdbl", ValueType::Number},      {"SUM", 1, 1, "jet_sum", ValueType::Number},
    {"AVG", 1, 1, "jet_avg", ValueType::Number},        {"MIN", 1, 1, "min", ValueType::Unknown},
    {"MAX", 1, 1, "max", ValueType::Unknown},           {"COUNT", 1, 1, "count", ValueType::Integer},
    {"TRIM", 1, 1, nullptr, ValueType::Text},           {"LTRIM", 1, 1, nullptr, ValueType::Text},
    {"RTRIM", 1, 1, nullptr, ValueType::Text},          {"ISNULL", 1, 1, nullptr, ValueType::YesNo},
    {"IIF", 3, 3, nullptr, ValueType::Unknown},         {"STRCOMP", 2, 3, "jet_strcomp", ValueType::Integer},
};

struct Source {
    std::string alias;        // the name that qualifies its columns
    const JetTable* table;    // nullptr for a subquery
};

class Translator {
public:
    Translator(std::string_view statement, JetSchema& schema, DateOrder order)
        : m_statement(statement), m_schema(schema), m_order(order)
    {
    }

    JetTranslation Run();
    // The engine's syntax error for the kind of statement, naming the statement.
    [[noreturn]] void ThrowSyntaxError(const JetSyntaxError& e) const;

private:
    // Tokens.
    const JetToken& Peek(std::size_t k = 0) const { return m_tokens[std::min(m_pos + k, m_tokens.size() - 1)]; }
    bool IsWord(const char* w, std::size_t k = 0) const
    {
        return Peek(k).type == JetTok::Word && EqualCaseBlind(Peek(k).text, w);
    }
    bool IsOp(const char* op, std::size_t k = 0) const { return Peek(k).type == JetTok::Op && Peek(k).text == op; }
    bool AcceptWord(const char* w) { return IsWord(w) ? (++m_pos, true) : false; }
    bool AcceptOp(const char* op) { return IsOp(op) ? (++m_pos, true) : false; }
    void ExpectWord(const char* w) { if (!AcceptWord(w)) Fail(); }
    void ExpectOp(const char* op) { if (!AcceptOp(op)) Fail(); }
    [[noreturn]] void Fail() const { throw JetSyntaxError{}; }
    bool AtNameToken() const
    {
        return Peek().type == JetTok::Name || (Peek().type == JetTok::Word && !IsReserved(Peek().text));
    }
    std::string TakeName()
    {
        if (!AtNameToken()) Fail();
        return m_tokens[m_pos++].text;
    }

    struct DepthGuard {
        explicit DepthGuard(Translator& t) : t(t)
        {
            if (++t.m_depth > kMaxDepth)
                throw DbException(JetError::kQueryTooComplex, "Query is too complex: '" + std::string(t.m_statement) + "'.");
        }
        ~DepthGuard() { --t.m_depth; }
        Translator& t;
    };

    // Statements.
    // `items`, when given, receives the types of the first SELECT's items
    // (a subquery compared with a value gives its first), a "*" one Unknown.
    std::string Select(std::vector<ValueType>* items = nullptr);
    // `unique`: the rows are told apart as a UNION without ALL tells them.
    std::string SelectCore(std::string& limit, std::vector<ValueType>& items, bool unique);
    bool UnionRemovesTwins() const;
    std::string SelectList(std::vector<ValueType>& items, bool distinct);
    std::string StarColumns(const std::string& qualifier, bool distinct);
    std::string FromList();
    std::string FromItem();
    std::string FromOperand();
    std::string OrderBy();
    std::string Insert();
    std::string StoredSelect(const std::string& insert, const std::vector<const ColumnDef*>& targets);
    std::string Update();
    std::string Delete();
    std::string CreateTable();
    std::string CreateIndex(bool unique);
    std::string Drop();
    std::string AlterTable();
    ColumnDef ColumnDefinition(bool& primaryKey, bool& unique);
    std::string NameList(const JetTable* table, std::vector<std::string>* names = nullptr);

    // Names.
    const JetTable* TableRef(std::string& sql);
    // The table the statement writes, defines or drops.
    const JetTable* TargetRef(std::string& sql);
    Operand ColumnRef(const std::string& qualifier, const std::string& name);
    const ColumnDef* FindColumn(const JetTable* table, std::string_view name) const;

    // Expressions, from the loosest binding to the tightest.
    Operand Expr();
    template <typename Next>
    Operand Logical(const char* word, Next next);
    Operand OrExpr();
    Operand AndExpr();
    Operand NotExpr();
    Operand Comparison();
    Operand Concat();
    Operand Additive();
    Operand ModExpr();
    Operand IntDiv();
    Operand Multiplicative();
    Operand Unary();
    Operand Power();
    Operand Primary();
    Operand Call(const std::string& name);
    Operand Subquery();

    // Conversions.
    Operand Compare(Operand left, const std::string& op, Operand right);
    Operand Between(Operand value, Operand low, Operand high, bool negate);
    Operand InList(Operand left);
    Operand InSelect(Operand left);
    std::optional<double> BoundValue(const Operand& bound) const;
    Operand Like(Operand left, Operand pattern, bool negate);
    void ConvertTo(Operand& literal, ValueType type);
    void Adapt(Operand& a, Operand& b);
    void ConvertForColumn(Operand& value, const ColumnDef* column);

    std::string_view m_statement;
    JetSchema& m_schema;
    DateOrder m_order;
    std::vector<JetToken> m_tokens;
    std::size_t m_pos = 0;
    JetStatementKind m_kind = JetStatementKind::Select;
    int m_depth = 0;
    int m_exprNumber = 1000;
    bool m_inFrom = false;  // a syntax error there is one of the FROM clause
    std::vector<std::vector<Source>> m_scopes;
    std::vector<JetParameterType> m_parameters;
    std::string m_target;
    std::string m_droppedColumn;
    // The types of the statement's select list.
    std::vector<ValueType> m_items;
};

// ---------------------------------------------------------------- statements

void Translator::ThrowSyntaxError(const JetSyntaxError& e) const
{
    std::string quoted = "'" + std::string(m_statement) + "'";
    if (e.inDate) throw DbException(JetError::kSyntaxInExpression, "Syntax error in date in query expression " + quoted + ".");
    if (m_inFrom) throw DbException(JetError::kSyntaxInFrom, "Syntax error in FROM clause " + quoted + ".");
    switch (m_kind) {
    case JetStatementKind::Insert:
        throw DbException(JetError::kSyntaxInInsert, "Syntax error in INSERT INTO statement " + quoted + ".");
    case JetStatementKind::Update:
        throw DbException(JetError::kSyntaxInUpdate, "Syntax error in UPDATE statement " + quoted + ".");
    case JetStatementKind::CreateTable:
    case JetStatementKind::CreateIndex:
        throw DbException(JetError::kSyntaxInCreateTable, "Syntax error in CREATE TABLE statement " + quoted + ".");
    case JetStatementKind::AlterTable:
        throw DbException(JetError::kSyntaxInAlterTable, "Syntax error in ALTER TABLE statement " + quoted + ".");
    case JetStatementKind::DropTable:
    case JetStatementKind::DropIndex:
        throw DbException(JetError::kSyntaxInDrop, "Syntax error in DROP TABLE or DROP INDEX " + quoted + ".");
    default:
        throw DbException(JetError::kSyntaxInExpression, "Syntax error in query expression " + quoted + ".");
    }
}

JetTranslation Translator::Run()
{
    // The kind comes from the first words, so that even a statement that does
    // not split into tokens gets the syntax error of its kind.
    std::size_t at = m_statement.find_first_not_of(" \t\r\n");
    std::string_view text = at == std::string_view::npos ? std::string_view() : m_statement.substr(at);
    auto starts = [&](std::string_view w) { return EqualCaseBlind(text.substr(0, w.size()), w); };
    bool known = true;
    if (starts("SELECT")) m_kind = JetStatementKind::Select;
    else if (starts("INSERT")) m_kind = JetStatementKind::Insert;
    else if (starts("UPDATE")) m_kind = JetStatementKind::Update;
    else if (starts("DELETE")) m_kind = JetStatementKind::Delete;
    else if (starts("CREATE")) m_kind = JetStatementKind::CreateTable;
    else if (starts("DROP")) m_kind = JetStatementKind::DropTable;
    else if (starts("ALTER")) m_kind = JetStatementKind::AlterTable;
    else known = false;

    m_tokens = LexJet(m_statement);
    JetTranslation out;
    if (known && IsWord("SELECT")) {
        out.sql = Select(&m_items);
    } else if (known && AcceptWord("INSERT")) {
        out.sql = Insert();
    } else if (known && AcceptWord("UPDATE")) {
        out.sql = Update();
    } else if (known && AcceptWord("DELETE")) {
        out.sql = Delete();
    } else if (known && AcceptWord("CREATE")) {
        if (AcceptWord("TABLE")) {
            out.sql = CreateTable();
        } else {
            m_kind = JetStatementKind::CreateIndex;
            bool unique = AcceptWord("UNIQUE");
            ExpectWord("INDEX");
            out.sql = CreateIndex(unique);
        }
    } else if (known && AcceptWord("DROP")) {
        if (IsWord("INDEX")) m_kind = JetStatementKind::DropIndex;
        out.sql = Drop();
    } else if (known && AcceptWord("ALTER")) {
        out.sql = AlterTable();
    } else {
        throw DbException(JetError::kInvalidStatement,
                          "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE': '" +
                              std::string(m_statement) + "'.");
    }
    out.kind = m_kind;
    if (AcceptOp(";") && Peek().type != JetTok::End)
        throw DbException(JetError::kTrailingCharacters,
                          "Characters found after end of SQL statement: '" + std::string(m_statement) + "'.");
    if (Peek().type != JetTok::End) Fail();
    out.parameters = m_parameters;
    out.table = m_target;
    out.droppedColumn = m_droppedColumn;
    out.columns = m_items;
    return out;
}

std::string Translator::Select(std::vector<ValueType>* items)
{
    DepthGuard guard(*this);
    std::size_t scopes = m_scopes.size();
    std::string limit;
    std::vector<ValueType> first, other;
    const bool unique = UnionRemovesTwins();
    std::string sql = SelectCore(limit, first, unique);
    if (items) *items = std::move(first);
    while (AcceptWord("UNION")) {
        sql += AcceptWord("ALL") ? " UNION ALL " : " UNION ";
        std::string otherLimit;
        m_scopes.resize(scopes);
        sql += SelectCore(otherLimit, other, unique);
        if (!limit.empty() || !otherLimit.empty()) Fail();  // TOP applies to one SELECT only
    }
    if (IsWord("ORDER")) sql += OrderBy();
    sql += limit;
    m_scopes.resize(scopes);
    return sql;
}

// Whether the SELECT starting here is joined to another by UNION without
// ALL, which removes rows that are twins.
bool Translator::UnionRemovesTwins() const
{
    int depth = 0;
    for (std::size_t i = m_pos; i < m_tokens.size() && m_tokens[i].type != JetTok::End; ++i) {
        const JetToken& t = m_tokens[i];
        if (t.type == JetTok::Op && t.text == "(") ++depth;
        if (t.type == JetTok::Op && t.text == ")" && --depth < 0) return false;
        if (depth == 0 && t.type == JetTok::Word && EqualCaseBlind(t.text, "UNION")) {
            const JetToken& next = m_tokens[std::min(i + 1, m_tokens.size() - 1)];
            if (!(next.type == JetTok::Word && EqualCaseBlind(next.text, "ALL"))) return true;
        }
    }
    return false;
}

std::string Translator::SelectCore(std::string& limit, std::vector<ValueType>& items, bool unique)
{
    ExpectWord("SELECT");
    std::string sql = "SELECT ";
    const bool distinct = AcceptWord("DISTINCT");
    if (distinct) sql += "DISTINCT ";
    else if (!AcceptWord("DISTINCTROW")) AcceptWord("ALL");
    if (AcceptWord("TOP")) {
        if (Peek().type != JetTok::Number || Peek().text.find_first_not_of("0123456789") != std::string::npos) Fail();
        limit = " LIMIT " + m_tokens[m_pos++].text;
        if (IsWord("PERCENT")) Fail();
    }
    // The FROM clause comes first, so that the select list resolves its names.
    std::size_t listStart = m_pos;
    std::size_t fromPos = 0;
    int depth = 0;
    for (std::size_t i = m_pos; i < m_tokens.size() && m_tokens[i].type != JetTok::End; ++i) {
        const JetToken& t = m_tokens[i];
        if (t.type == JetTok::Op && t.text == "(") ++depth;
        if (t.type == JetTok::Op && t.text == ")" && --depth < 0) break;
        if (depth == 0 && t.type == JetTok::Word && EqualCaseBlind(t.text, "UNION")) break;
        if (depth == 0 && t.type == JetTok::Word && EqualCaseBlind(t.text, "FROM")) {
            fromPos = i;
            break;
        }
    }
    m_scopes.emplace_back();
    std::string from;
    std::size_t afterFrom = 0;
    if (fromPos != 0) {
        m_pos = fromPos + 1;
        m_inFrom = true;
        from = " FROM " + FromList();
        m_inFrom = false;
        afterFrom = m_pos;
        m_pos = listStart;
    }
    sql += SelectList(items, distinct || unique);
    if (fromPos != 0) {
        if (m_pos != fromPos) Fail();
        m_pos = afterFrom;
    }
    sql += from;
    if (AcceptWord("WHERE")) sql += " WHERE " + Cond(Expr());
    if (AcceptWord("GROUP")) {
        ExpectWord("BY");
        sql += " GROUP BY ";
        do {
            Operand key = Expr();
            sql += Collated(key, key.type);
            if (IsOp(",")) sql += ", ";
        } while (AcceptOp(","));
    }
    if (AcceptWord("HAVING")) sql += " HAVING " + Cond(Expr());
    return sql;
}

// The items of a select list. Under DISTINCT a text (or a value that may be
// one) is told apart from another only by more than letter case.
std::string Translator::SelectList(std::vector<ValueType>& items, bool distinct)
{
    std::string sql;
    items.clear();
    do {
        if (!sql.empty()) sql += ", ";
        if (AcceptOp("*")) {
            sql += StarColumns(std::string(), distinct);
            items.push_back(ValueType::Unknown);
            continue;
        }
        if (AtNameToken() && (IsOp(".", 1) || IsOp("!", 1)) && IsOp("*", 2)) {
            std::string qualifier = TakeName();
            m_pos += 2;
            sql += StarColumns(qualifier, distinct);
            items.push_back(ValueType::Unknown);
            continue;
        }
        Operand value = Expr();
        items.push_back(value.type);
        const std::string item = distinct ? Collated(value, value.type) : value.sql;
        sql += item;
        if (AcceptWord("AS")) {
            sql += " AS " + QuoteIdentifier(TakeName());
        } else if (value.kind != Operand::Kind::Column) {
            // The engine's name for an unnamed expression.
            sql += " AS " + QuoteIdentifier("Expr" + std::to_string(m_exprNumber++));
        } else if (item != value.sql) {
            sql += " AS " + QuoteIdentifier(value.value);
        }
    } while (AcceptOp(","));
    return sql;
}

// "*" or "qualifier.*" in a select list. Under DISTINCT the columns of the
// tables are named one by one, so that texts are told apart case-blind.
std::string Translator::StarColumns(const std::string& qualifier, bool distinct)
{
    std::vector<const Source*> sources;
    for (const Source& s : m_scopes.back())
        if (qualifier.empty() || EqualCaseBlind(s.alias, qualifier)) sources.push_back(&s);
    const bool named = distinct && !sources.empty() &&
                       std::all_of(sources.begin(), sources.end(), [](const Source* s) { return s->table != nullptr; });
    if (!named) {
        if (qualifier.empty()) return "*";
        return QuoteIdentifier(sources.empty() ? qualifier : sources.front()->alias) + ".*";
    }
    std::string sql;
    for (const Source* s : sources) {
        for (const ColumnDef& c : s->table->columns) {
            Operand column = SqlOperand(QuoteIdentifier(s->alias) + "." + QuoteIdentifier(c.name), TypeOf(c.type));
            column.kind = Operand::Kind::Column;
            sql += (sql.empty() ? "" : ", ") + Collated(column, column.type) + " AS " + QuoteIdentifier(c.name);
        }
    }
    return sql;
}

std::string Translator::FromList()
{
    std::string sql = FromItem();
    while (AcceptOp(",")) sql += ", " + FromItem();
    return sql;
}

std::string Translator::FromItem()
{
    std::string sql = FromOperand();
    for (;;) {
        std::string join;
        if (AcceptWord("INNER")) join = " INNER JOIN ";
        else if (AcceptWord("LEFT")) join = " LEFT JOIN ";
        else if (AcceptWord("RIGHT")) join = " RIGHT JOIN ";
        else break;
        if (join != " INNER JOIN ") AcceptWord("OUTER");
        ExpectWord("JOIN");
        sql += join + FromOperand();
        ExpectWord("ON");
        sql += " ON " + Cond(Expr());
    }
    return sql;
}

std::string Translator::FromOperand()
{
    DepthGuard guard(*this);
    if (AcceptOp("(")) {
        if (IsWord("SELECT")) {
            std::string sub = "(" + Select() + ")";
            ExpectOp(")");
            AcceptWord("AS");
            std::string alias = TakeName();
            m_scopes.back().push_back({alias, nullptr});
            return sub + " AS " + QuoteIdentifier(alias);
        }
        std::string inner = "(" + FromItem() + ")";
        ExpectOp(")");
        return inner;
    }
    std::string sql;
    const JetTable* table = TableRef(sql);
    std::string alias = table ? table->name : m_tokens[m_pos - 1].text;
    if (AcceptWord("AS") || AtNameToken()) {
        alias = TakeName();
        sql += " AS " + QuoteIdentifier(alias);
    }
    m_scopes.back().push_back({alias, table});
    return sql;
}

std::string Translator::OrderBy()
{
    ExpectWord("ORDER");
    ExpectWord("BY");
    std::string sql = " ORDER BY ";
    do {
        if (sql.size() > 10) sql += ", ";
        Operand key = Expr();
        sql += Collated(key, key.type);
        if (AcceptWord("DESC")) sql += " DESC";
        else if (AcceptWord("ASC")) sql += " ASC";
    } while (AcceptOp(","));
    return sql;
}

std::string Translator::Insert()
{
    ExpectWord("INTO");
    std::string sql = "INSERT INTO ";
    const JetTable* table = TargetRef(sql);
    m_scopes.emplace_back();
    std::vector<const ColumnDef*> targets;
    if (AcceptOp("(")) {
        sql += " (";
        do {
            std::string name = TakeName();
            const ColumnDef* column = FindColumn(table, name);
            if (targets.size() > 0) sql += ", ";
            sql += QuoteIdentifier(column ? column->name : name);
            targets.push_back(column);
        } while (AcceptOp(","));
        ExpectOp(")");
        sql += ")";
    } else if (table) {
        for (const ColumnDef& c : table->columns) targets.push_back(&c);
    }
    if (IsWord("SELECT")) return StoredSelect(sql, targets);
    ExpectWord("VALUES");
    ExpectOp("(");
    std::vector<Operand> values;
    do {
        values.push_back(Expr());
    } while (AcceptOp(","));
    ExpectOp(")");
    if ((table || !targets.empty()) && values.size() != targets.size())
        throw DbException(JetError::kValueCount, "Number of query values and destination fields are not the same: '" +
                                                     std::string(m_statement) + "'.");
    sql += " VALUES (";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i < targets.size()) ConvertForColumn(values[i], targets[i]);
        sql += (i ? ", " : "") + Stored(values[i], i < targets.size() ? targets[i] : nullptr);
    }
    return sql + ")";
}

// INSERT ... SELECT: the select is named, its items numbered, so that each
// item is converted for the column it is stored into by its place, whatever
// the select holds ("*" over a subquery included). A select of another
// number of items fails in the engine as a count that does not match. The
// name holds "]", which no name of the dialect can: no table of the file
// is hidden by it.
std::string Translator::StoredSelect(const std::string& insert, const std::vector<const ColumnDef*>& targets)
{
    std::vector<ValueType> types;
    std::string select = Select(&types);
    if (targets.empty()) return insert + " " + select;
    if (types.size() != targets.size()) types.assign(targets.size(), ValueType::Unknown);
    const std::string items = QuoteIdentifier("[stored items]");
    std::string names, stored;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        std::string name = QuoteIdentifier("item " + std::to_string(i + 1));
        names += (i ? ", " : "") + name;
        stored += (i ? ", " : "") + Stored(SqlOperand(name, types[i]), targets[i]);
    }
    return "WITH " + items + " (" + names + ") AS (" + select + ") " + insert + " SELECT " + stored + " FROM " + items;
}

std::string Translator::Update()
{
    AcceptWord("DISTINCTROW");
    std::string sql = "UPDATE ";
    const JetTable* table = TargetRef(sql);
    m_scopes.push_back({{table ? table->name : std::string(), table}});
    ExpectWord("SET");
    sql += " SET ";
    bool first = true;
    do {
        std::string name = TakeName();
        if (AcceptOp(".") || AcceptOp("!")) name = TakeName();  // [table].[column]
        const ColumnDef* column = FindColumn(table, name);
        ExpectOp("=");
        Operand value = Expr();
        ConvertForColumn(value, column);
        sql += (first ? "" : ", ") + QuoteIdentifier(column ? column->name : name) + " = " + Stored(value, column);
        first = false;
    } while (AcceptOp(","));
    if (AcceptWord("WHERE")) sql += " WHERE " + Cond(Expr());
    return sql;
}

std::string Translator::Delete()
{
    AcceptWord("DISTINCTROW");
    if (!AcceptOp("*") && AtNameToken() && !IsWord("FROM")) {
        TakeName();  // DELETE [table].* FROM [table]
        if (!AcceptOp(".") && !AcceptOp("!")) Fail();
        ExpectOp("*");
    }
    ExpectWord("FROM");
    std::string sql = "DELETE FROM ";
    const JetTable* table = TargetRef(sql);
    m_scopes.push_back({{table ? table->name : std::string(), table}});
    if (AcceptWord("WHERE")) sql += " WHERE " + Cond(Expr());
    return sql;
}

ColumnDef Translator::ColumnDefinition(bool& primaryKey, bool& unique)
{
    ColumnDef c;
    c.name = TakeName();
    if (Peek().type != JetTok::Word) Fail();
    std::optional<JetType> type = JetTypeFromWord(m_tokens[m_pos++].text);
    if (!type) Fail();
    c.type = *type;
    if (AcceptOp("(")) {
        if (c.type != JetType::Text || Peek().type != JetTok::Number) Fail();
        const std::string& n = m_tokens[m_pos++].text;
        if (n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos) Fail();
        c.size = std::stoi(n);
        if (c.size < 1 || c.size > 255) Fail();
        ExpectOp(")");
    }
    for (;;) {
        if (AcceptWord("NOT")) {
            ExpectWord("NULL");
            c.required = true;
        } else if (AcceptWord("CONSTRAINT")) {
            TakeName();
        } else if (AcceptWord("PRIMARY")) {
            ExpectWord("KEY");
            primaryKey = true;
        } else if (AcceptWord("UNIQUE")) {
            unique = true;
        } else if (AcceptWord("DEFAULT")) {
            bool negative = AcceptOp("-");
            const JetToken& v = Peek();
            bool truth = v.type == JetTok::Word && (EqualCaseBlind(v.text, "TRUE") || EqualCaseBlind(v.text, "FALSE"));
            bool literal = v.type == JetTok::Number ||
                           (!negative && (v.type == JetTok::String || v.type == JetTok::Date || truth));
            if (!literal) Fail();
            if (v.type == JetTok::Number && !ReadJetNumber(v.text)) LiteralOverflow();
            c.defaultValue = (negative ? "-" : "") + v.text;
            ++m_pos;
        } else {
            return c;
        }
    }
}

std::string Translator::NameList(const JetTable* table, std::vector<std::string>* names)
{
    ExpectOp("(");
    std::string sql = "(";
    do {
        if (sql.size() > 1) sql += ", ";
        std::string name = TakeName();
        if (names) names->push_back(name);
        const ColumnDef* column = FindColumn(table, name);
        sql += QuoteIdentifier(column ? column->name : name);
        if (AcceptWord("DESC")) sql += " DESC";
        else AcceptWord("ASC");
    } while (AcceptOp(","));
    ExpectOp(")");
    return sql + ")";
}

std::string Translator::CreateTable()
{
    std::string name = TakeName();
    if (m_schema.FindTable(name))
        throw DbException(JetError::kTableExists, "Table '" + name + "' already exists.");
    m_target = name;
    ExpectOp("(");
    struct Column { ColumnDef def; bool key = false, unique = false; };
    std::vector<Column> columns;
    std::vector<std::string> keyNames;
    std::vector<std::string> constraints;
    do {
        std::string constraintName;
        if (AcceptWord("CONSTRAINT")) constraintName = TakeName();
        if (IsWord("PRIMARY") || IsWord("UNIQUE")) {
            bool primary = AcceptWord("PRIMARY");
            if (primary) ExpectWord("KEY");
            else ExpectWord("UNIQUE");
            JetTable self{name, {}, {}};
            for (const Column& c : columns) self.columns.push_back(c.def);
            if (primary && !keyNames.empty()) Fail();
            std::string list = NameList(&self, primary ? &keyNames : nullptr);
            std::string prefix = constraintName.empty() ? "" : "CONSTRAINT " + QuoteIdentifier(constraintName) + " ";
            constraints.push_back(prefix + (primary ? "PRIMARY KEY " : "UNIQUE ") + list);
            continue;
        }
        if (!constraintName.empty()) Fail();
        Column c;
        c.def = ColumnDefinition(c.key, c.unique);
        if (c.key) {
            if (!keyNames.empty()) Fail();
            keyNames.push_back(c.def.name);
        }
        columns.push_back(std::move(c));
    } while (AcceptOp(","));
    ExpectOp(")");
    if (columns.empty()) Fail();

    // A counter is the engine's row number: it takes the primary key, and a
    // key declared on other columns stays a unique index.
    int counters = 0;
    for (const Column& c : columns) counters += c.def.type == JetType::Counter;
    if (counters > 1) Fail();
    std::string sql = "CREATE TABLE " + QuoteIdentifier(name) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        bool inKey = std::any_of(keyNames.begin(), keyNames.end(),
                                 [&](const std::string& k) { return EqualCaseBlind(k, c.def.name); });
        sql += (i ? ", " : "") + ColumnSql(c.def, inKey);
        if (c.key && c.def.type != JetType::Counter) sql += counters ? " UNIQUE" : " PRIMARY KEY";
        if (c.unique && !c.key) sql += " UNIQUE";
    }
    for (std::string& k : constraints) {
        if (counters && k.find("PRIMARY KEY ") != std::string::npos) {
            bool keyIsCounter = keyNames.size() == 1 && std::any_of(columns.begin(), columns.end(), [&](const Column& c) {
                return c.def.type == JetType::Counter && EqualCaseBlind(c.def.name, keyNames[0]);
            });
            if (keyIsCounter) continue;
            k.replace(k.find("PRIMARY KEY "), 12, "UNIQUE ");
        }
        sql += ", " + k;
    }
    return sql + ")";
}

std::string Translator::CreateIndex(bool unique)
{
    std::string index = TakeName();
    ExpectWord("ON");
    std::string sql = std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + QuoteIdentifier(index) + " ON ";
    const JetTable* table = TargetRef(sql);
    return sql + " " + NameList(table);
}

std::string Translator::Drop()
{
    if (AcceptWord("INDEX")) {
        std::string index = TakeName();
        ExpectWord("ON");
        std::string ignored;
        const JetTable* table = TargetRef(ignored);
        if (!table)
            throw DbException(JetError::kTableNotFound, "The database engine cannot find the input table or query '" +
                                                            m_target + "'. Make sure it exists and that its name is spelled correctly.");
        auto own = std::find_if(table->indexes.begin(), table->indexes.end(),
                                [&](const std::string& name) { return EqualCaseBlind(name, index); });
        if (own == table->indexes.end())
            throw DbException(JetError::kNoSuchIndex, "Cannot find table or constraint '" + index + "' on '" + m_target + "'.");
        return "DROP INDEX " + QuoteIdentifier(*own);
    }
    ExpectWord("TABLE");
    std::string sql = "DROP TABLE ";
    TargetRef(sql);
    return sql;
}

std::string Translator::AlterTable()
{
    ExpectWord("TABLE");
    std::string sql = "ALTER TABLE ";
    const JetTable* table = TargetRef(sql);
    if (AcceptWord("ADD")) {
        AcceptWord("COLUMN");
        bool key = false, unique = false;
        ColumnDef c = ColumnDefinition(key, unique);
        if (key || unique || c.type == JetType::Counter) Fail();  // the engine adds no keyed column
        if (FindColumn(table, c.name))
            throw DbException(JetError::kFieldExists, "Field '" + c.name + "' already exists in table '" +
                                                          table->name + "'.");
        return sql + " ADD COLUMN " + ColumnSql(c);
    }
    ExpectWord("DROP");
    AcceptWord("COLUMN");
    std::string name = TakeName();
    const ColumnDef* column = FindColumn(table, name);
    m_droppedColumn = column ? column->name : name;
    return sql + " DROP COLUMN " + QuoteIdentifier(m_droppedColumn);
}

// --------------------------------------------------------------------- names

const JetTable* Translator::TargetRef(std::string& sql)
{
    const JetTable* table = TableRef(sql);
    m_target = table ? table->name : m_tokens[m_pos - 1].text;
    return table;
}

const JetTable* Translator::TableRef(std::string& sql)
{
    std::string name = TakeName();
    const JetTable* table = m_schema.FindTable(name);
    sql += QuoteIdentifier(table ? table->name : name);
    return table;
}

const ColumnDef* Translator::FindColumn(const JetTable* table, std::string_view name) const
{
    if (!table) return nullptr;
    for (const ColumnDef& c : table->columns)
        if (c.name == name) return &c;
    for (const ColumnDef& c : table->columns)
        if (EqualCaseBlind(c.name, name)) return &c;
    return nullptr;
}

Operand Translator::ColumnRef(const std::string& qualifier, const std::string& name)
{
    Operand o;
    o.kind = Operand::Kind::Column;
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope) {
        for (const Source& s : *scope) {
            if (!qualifier.empty() && !EqualCaseBlind(s.alias, qualifier)) continue;
            if (const ColumnDef* c = FindColumn(s.table, name)) {
                o.sql = (qualifier.empty() ? "" : QuoteIdentifier(s.alias) + ".") + QuoteIdentifier(c->name);
                o.value = c->name;
                o.type = TypeOf(c->type);
                return o;
            }
        }
    }
    o.sql = (qualifier.empty() ? "" : QuoteIdentifier(qualifier) + ".") + QuoteIdentifier(name);
    o.value = name;
    return o;
}

// --------------------------------------------------------------- expressions

Operand Translator::Expr()
{
    DepthGuard guard(*this);
    return OrExpr();
}

// The bitwise AND or OR of `operands`, told each one's type: one call per
// kMaxRun operands, within the engine's limit on arguments.
std::string BitsCall(const char* word, const std::vector<const Operand*>& operands)
{
    constexpr std::size_t kMaxRun = 100;
    std::string sql, tags, values;
    std::size_t inRun = 0;
    for (const Operand* o : operands) {
        if (inRun == kMaxRun) {
            sql = "jet_bits('" + std::string(word) + "', '" + tags + "'" + values + ")";
            tags = "N";
            values = ", " + sql;
            inRun = 1;
        }
        tags += Tag(o->type);
        values += ", " + o->sql;
        ++inRun;
    }
    return "jet_bits('" + std::string(word) + "', '" + tags + "'" + values + ")";
}

// A run of AND or OR, kept flat so that long runs do not nest. Of truth
// values it is a truth value; with any other operand it is the bitwise AND
// or OR of whole numbers, as NOT is, and as a condition keeps the rows where
// it is not zero. An AND keeps its truth values as conditions of their own,
// so that the comparisons among them can still use an index.
template <typename Next>
Operand Translator::Logical(const char* word, Next next)
{
    Operand first = next();
    if (!IsWord(word)) return first;
    std::vector<Operand> operands{first};
    while (AcceptWord(word)) operands.push_back(next());
    std::string truths;
    std::vector<const Operand*> all, others;
    for (const Operand& o : operands) {
        all.push_back(&o);
        if (o.truth) truths += (truths.empty() ? "(" : std::string(" ") + word + " ") + o.cond;
        else others.push_back(&o);
    }
    if (others.empty()) return Truth(truths + ")");
    Operand result = SqlOperand(BitsCall(word, all), ValueType::Integer);
    if (std::string_view(word) == "AND" && !truths.empty())
        result.cond = truths + " AND (" + BitsCall(word, others) + " <> 0))";
    return result;
}

Operand Translator::OrExpr() { return Logical("OR", [&] { return AndExpr(); }); }

Operand Translator::AndExpr() { return Logical("AND", [&] { return NotExpr(); }); }

// NOT of a truth value is the other truth value; of any other value, the
// engine's bitwise NOT of the whole number.
Operand Translator::NotExpr()
{
    if (AcceptWord("NOT")) {
        DepthGuard guard(*this);
        Operand operand = NotExpr();
        if (operand.truth) return Truth("(NOT " + operand.cond + ")");
        return SqlOperand("jet_not('" + std::string(1, Tag(operand.type)) + "', " + operand.sql + ")",
                          NumberType(operand.type, true));
    }
    return Comparison();
}

Operand Translator::Comparison()
{
    Operand left = Concat();
    for (;;) {
        static const char* const ops[] = {"=", "<>", "<=", ">=", "<", ">"};
        const char* op = nullptr;
        for (const char* o : ops)
            if (IsOp(o)) op = o;
        if (op) {
            ++m_pos;
            left = Compare(left, op, Concat());
            continue;
        }
        bool negate = IsWord("NOT") && (IsWord("LIKE", 1) || IsWord("BETWEEN", 1) || IsWord("IN", 1));
        if (negate) ++m_pos;
        if (AcceptWord("LIKE")) {
            left = Like(left, Concat(), negate);
        } else if (AcceptWord("BETWEEN")) {
            Operand low = Concat();
            ExpectWord("AND");
            Operand high = Concat();
            left = Between(left, low, high, negate);
        } else if (AcceptWord("IN")) {
            ExpectOp("(");
            left = IsWord("SELECT") ? InSelect(left) : InList(left);
            ExpectOp(")");
            if (negate) left = Truth("(NOT " + left.cond + ")");
        } else if (!negate && AcceptWord("IS")) {
            bool isNot = AcceptWord("NOT");
            ExpectWord("NULL");
            left = Truth("(" + left.sql + (isNot ? " IS NOT NULL)" : " IS NULL)"));
        } else {
            if (negate) Fail();
            return left;
        }
    }
}

// "&" joins the texts of its operands; a date is written as the engine shows
// it. One call per kMaxRun operands, within the engine's limit on arguments.
Operand Translator::Concat()
{
    Operand first = Additive();
    if (!IsOp("&")) return first;
    constexpr std::size_t kMaxRun = 100;
    std::string tags(1, Tag(first.type));
    std::string operands = first.sql;
    for (;;) {
        bool end = !IsOp("&");
        if (end || tags.size() == kMaxRun) {
            std::string sql = "jet_concat('" + tags + "', " + operands + ")";
            if (end) return SqlOperand(sql, ValueType::Text);
            tags = "T";
            operands = sql;
        }
        ++m_pos;
        Operand next = Additive();
        tags += Tag(next.type);
        operands += ", " + next.sql;
    }
}

// A run of "+" and "-": one call of jet_addsub per run (a new one every
// kMaxRun operands, within the engine's limit on arguments), told each
// operand's type.
Operand Translator::Additive()
{
    Operand first = ModExpr();
    if (!IsOp("+") && !IsOp("-")) return first;
    constexpr std::size_t kMaxRun = 100;
    Operand run = first;
    std::string ops, tags(1, Tag(first.type)), operands;
    for (;;) {
        bool end = !IsOp("+") && !IsOp("-");
        if (end || ops.size() == kMaxRun) {
            ValueType type = run.type;
            run = SqlOperand("jet_addsub('" + ops + "', '" + tags + "', " + run.sql + operands + ")", type);
            if (end) return run;
            ops.clear();
            operands.clear();
            tags = std::string(1, Tag(run.type));
        }
        char op = m_tokens[m_pos++].text[0];
        Operand operand = ModExpr();
        ops += op;
        tags += Tag(operand.type);
        operands += ", " + operand.sql;
        run.type = AddType(run.type, op, operand.type);
    }
}

Operand Translator::ModExpr()
{
    Operand left = IntDiv();
    while (AcceptWord("MOD")) left = SqlOperand("jet_mod(" + left.sql + ", " + IntDiv().sql + ")", ValueType::Number);
    return left;
}

Operand Translator::IntDiv()
{
    Operand left = Multiplicative();
    while (AcceptOp("\\"))
        left = SqlOperand("jet_intdiv(" + left.sql + ", " + Multiplicative().sql + ")", ValueType::Number);
    return left;
}

Operand Translator::Multiplicative()
{
    Operand first = Unary();
    if (!IsOp("*") && !IsOp("/")) return first;
    // One call per run (jet_muldiv checks each step), a new one every
    // kMaxRun operands so that the engine's limit on arguments holds.
    constexpr std::size_t kMaxRun = 100;
    std::string sql = first.sql;
    std::string ops, operands;
    for (;;) {
        bool end = !IsOp("*") && !IsOp("/");
        if (end || ops.size() == kMaxRun) {
            sql = "jet_muldiv('" + ops + "', " + sql + operands + ")";
            if (end) return SqlOperand(sql, ValueType::Number);
            ops.clear();
            operands.clear();
        }
        ops += m_tokens[m_pos++].text;
        operands += ", " + Unary().sql;
    }
}

Operand Translator::Unary()
{
    if (IsOp("-") || IsOp("+")) {
        DepthGuard guard(*this);
        std::string op = m_tokens[m_pos++].text;
        Operand operand = Unary();
        if (operand.kind == Operand::Kind::Number && op == "-") {
            operand.value = operand.value[0] == '-' ? operand.value.substr(1) : "-" + operand.value;
            operand.sql = "(" + operand.value + ")";
            return operand;
        }
        return SqlOperand("jet_neg('" + op + "', '" + std::string(1, Tag(operand.type)) + "', " + operand.sql + ")",
                          NumberType(operand.type));
    }
    return Power();
}

Operand Translator::Power()
{
    Operand left = Primary();
    while (AcceptOp("^")) {
        DepthGuard guard(*this);
        Operand right = (IsOp("-") || IsOp("+")) ? Unary() : Primary();
        left = SqlOperand("jet_pow(" + left.sql + ", " + right.sql + ")", ValueType::Number);
    }
    return left;
}

Operand Translator::Primary()
{
    const JetToken& t = Peek();
    Operand o;
    switch (t.type) {
    case JetTok::Number:
        if (!ReadJetNumber(t.text)) LiteralOverflow();  // beyond the range of a double
        o.kind = Operand::Kind::Number;
        o.value = o.sql = t.text;
        // Digits alone that fit 64 bits are a whole number to the engine.
        o.type = t.text.size() <= 18 && t.text.find_first_not_of("0123456789") == std::string::npos ? ValueType::Integer
                                                                                                   : ValueType::Number;
        ++m_pos;
        return o;
    case JetTok::String:
        o.kind = Operand::Kind::String;
        o.value = t.text;
        o.sql = QuoteLiteral(t.text);
        o.type = ValueType::Text;
        ++m_pos;
        return o;
    case JetTok::Date: {
        std::optional<DateTime> d = ParseDateLiteral(t.text, Clock::Instance().Now().year);
        if (!d) throw JetSyntaxError{true};
        o.kind = Operand::Kind::Date;
        o.date = *d;
        o.sql = QuoteLiteral(d->Canonical());
        o.type = ValueType::Date;
        ++m_pos;
        return o;
    }
    case JetTok::Op:
        if (AcceptOp("?")) {
            o.kind = Operand::Kind::Parameter;
            o.parameter = m_parameters.size();
            o.sql = "?" + std::to_string(o.parameter + 1);
            m_parameters.push_back(JetParameterType::Any);
            return o;
        }
        if (AcceptOp("(")) {
            DepthGuard guard(*this);
            if (IsWord("SELECT")) {
                std::vector<ValueType> items;
                std::string select = Select(&items);
                Operand sub = SqlOperand("(" + select + ")", items.empty() ? ValueType::Unknown : items[0]);
                ExpectOp(")");
                return sub;
            }
            Operand inner = Expr();
            ExpectOp(")");
            if (!inner.IsLiteral() && inner.kind != Operand::Kind::Column) inner.sql = "(" + inner.sql + ")";
            return inner;
        }
        Fail();
    case JetTok::Name:
    case JetTok::Word:
        break;
    case JetTok::End:
        Fail();
    }
    if (t.type == JetTok::Word) {
        if (AcceptWord("NULL")) return SqlOperand("NULL", ValueType::Null);
        if (AcceptWord("TRUE")) return Truth("1");
        if (AcceptWord("FALSE")) return Truth("0");
        if (AcceptWord("EXISTS")) {
            DepthGuard guard(*this);
            ExpectOp("(");
            Operand sub = Truth("(EXISTS (" + Select() + "))");
            ExpectOp(")");
            return sub;
        }
        if (IsOp("(", 1)) {
            bool function = std::any_of(std::begin(kFunctions), std::end(kFunctions),
                                        [&](const Function& f) { return EqualCaseBlind(Peek().text, f.name); });
            if (IsReserved(Peek().text) && !function) Fail();  // LEFT( and RIGHT( are functions
            std::string name = m_tokens[m_pos].text;
            m_pos += 2;
            return Call(name);
        }
    }
    std::string name = TakeName();
    if (IsOp(".") || IsOp("!")) {
        if (Peek(1).type != JetTok::Name && Peek(1).type != JetTok::Word) Fail();
        ++m_pos;
        return ColumnRef(name, TakeName());
    }
    return ColumnRef(std::string(), name);
}

Operand Translator::Call(const std::string& name)
{
    DepthGuard guard(*this);
    const Function* f = nullptr;
    for (const Function& candidate : kFunctions)
        if (EqualCaseBlind(name, candidate.name)) f = &candidate;
    if (!f) throw DbException(JetError::kUndefinedFunction, "Undefined function '" + name + "' in expression.");
    std::vector<Operand> args;
    bool star = false;
    if (!IsOp(")")) {
        if (std::string_view(f->name) == "COUNT" && AcceptOp("*")) {
            star = true;
        } else {
            do args.push_back(Expr());
            while (AcceptOp(","));
        }
    }
    ExpectOp(")");
    int n = static_cast<int>(args.size());
    if (!star && (n < f->minArgs || n > f->maxArgs)) Fail();
    std::string_view fn = f->name;
    if (star) return SqlOperand("count(*)", ValueType::Integer);
    if (fn == "ISNULL") return Truth("(" + args[0].sql + " IS NULL)");
    if (fn == "IIF")
        return SqlOperand("(CASE WHEN " + Cond(args[0]) + " THEN " + args[1].sql + " ELSE " + args[2].sql + " END)",
                          args[1].type == args[2].type ? args[1].type : ValueType::Unknown);
    // These compute with the engine's types: told the type of their operand.
    if (fn == "SUM" || fn == "AVG" || fn == "ABS") {
        std::string sql = std::string(f->sql) + "('" + std::string(1, Tag(args[0].type)) + "', " + args[0].sql + ")";
        return SqlOperand(sql, fn == "ABS" ? NumberType(args[0].type) : f->type);
    }
    if (fn == "TRIM" || fn == "LTRIM" || fn == "RTRIM")
        return SqlOperand(ToLowerText(fn) + "(" + args[0].sql + ", ' ')", f->type);
    if (fn == "MIN" || fn == "MAX") return SqlOperand(std::string(f->sql) + "(" + Collated(args[0], args[0].type) + ")", args[0].type);
    std::string sql = std::string(f->sql) + "(";
    for (int i = 0; i < n; ++i) sql += (i ? ", " : "") + args[i].sql;
    return SqlOperand(sql + ")", f->type);
}

// --------------------------------------------------------------- conversions

void Translator::ConvertTo(Operand& literal, ValueType type)
{
    if (type != ValueType::Date && type != ValueType::Text && !IsNumeric(type)) return;
    if (literal.kind == Operand::Kind::Parameter) {
        m_parameters[literal.parameter] = type == ValueType::Text   ? JetParameterType::Text
                                          : type == ValueType::Date ? JetParameterType::Date
                                                                    : JetParameterType::Number;
        return;
    }
    if (!literal.IsLiteral()) return;
    if (type == ValueType::Date) {
        std::optional<DateTime> d;
        if (literal.kind == Operand::Kind::String) d = ParseDateText(literal.value, m_order);
        else if (literal.kind == Operand::Kind::Number) d = DateTime::FromSerial(ReadJetNumber(literal.value).value_or(1e300));
        else d = literal.date;
        if (!d) TypeMismatch(literal, m_statement);
        literal.sql = QuoteLiteral(d->Canonical());
        literal.type = ValueType::Date;
    } else if (IsNumeric(type) && literal.kind == Operand::Kind::String) {
        std::optional<double> v = ReadJetNumber(literal.value);
        if (!v) TypeMismatch(literal, m_statement);
        literal.sql = JetNumberText(*v);
        literal.type = ValueType::Number;
    } else if (IsNumeric(type) && literal.kind == Operand::Kind::Date) {
        literal.sql = JetNumberText(literal.date.ToSerial());
        literal.type = ValueType::Number;
    } else if (type == ValueType::Text && literal.kind == Operand::Kind::Date) {
        literal.sql = QuoteLiteral(DateTimeText(literal.date, m_order));
        literal.type = ValueType::Text;
    } else if (type == ValueType::Text && literal.kind == Operand::Kind::Number) {
        literal.sql = QuoteLiteral(JetNumberText(ReadJetNumber(literal.value).value_or(0)));
        literal.type = ValueType::Text;
    }
}

void Translator::ConvertForColumn(Operand& value, const ColumnDef* column)
{
    if (!column) return;
    ConvertTo(value, TypeOf(column->type));
    bool yesNo = column->type == JetType::YesNo;
    if (!value.IsLiteral() || !(IsWholeNumber(column->type) || yesNo)) return;
    double v = value.kind == Operand::Kind::Date ? value.date.ToSerial() : ReadJetNumber(value.value).value_or(0);
    if (yesNo) {
        value.sql = v != 0 ? "-1" : "0";
        return;
    }
    // A literal for an integer column: rounded half to even, as the engine
    // rounds, and within the column's range.
    double r = std::nearbyint(v);
    auto [low, high] = RangeOf(column->type);
    if (!(r >= low && r <= high)) throw DbException(JetError::kNumericOverflow, "Numeric field overflow.");
    value.sql = JetNumberText(r);
}

// Of two values compared, a literal (or "?") takes the type of the other;
// a text meets a number only as a quoted text.
void Translator::Adapt(Operand& a, Operand& b)
{
    CheckComparable(a, b);
    auto typed = [](const Operand& o) { return o.type == ValueType::Date || IsNumeric(o.type); };
    if (typed(a) && b.Adapts()) ConvertTo(b, a.type);
    else if (typed(b) && a.Adapts()) ConvertTo(a, b.type);
}

// x IN (a, b, ...): each item converted as in x = item; items that do not
// meet x directly are compared when the statement runs, Null where no item
// equals x and some comparison is Null.
Operand Translator::InList(Operand left)
{
    std::vector<Operand> items;
    do {
        items.push_back(Expr());
        Adapt(left, items.back());
    } while (AcceptOp(","));
    const bool oneFamily = std::all_of(items.begin(), items.end(),
                                       [&](const Operand& i) { return FamilyOf(i.type) == FamilyOf(items[0].type); });
    if (oneFamily)
        for (Operand& item : items) MeetFamilies(left, item);
    const bool direct = std::all_of(items.begin(), items.end(), [&](const Operand& i) { return Direct(left, i); });
    std::vector<std::string> terms;
    std::string list;
    for (const Operand& item : items) {
        if (direct) list += (list.empty() ? "" : ", ") + item.sql;
        else terms.push_back("(" + CompareCall(left, item) + " = 0)");
    }
    if (!direct) return Truth(Joined(terms, 0, terms.size(), "OR"));
    ValueType type = TypeBeside(left, items.front());
    return Truth("(" + Collated(left, type) + " IN (" + list + "))");
}

// x IN (SELECT ...): directly where x and the select's first item are of one
// family; otherwise each value is compared with x when the statement runs,
// with the same Null as a list.
Operand Translator::InSelect(Operand left)
{
    std::vector<ValueType> items;
    std::string select = Select(&items);
    Operand sub = SqlOperand(std::string(), items.empty() ? ValueType::Unknown : items[0]);
    CheckComparable(left, sub);
    if (Direct(left, sub)) return Truth("(" + Collated(left, TypeBeside(left, sub)) + " IN (" + select + "))");
    // The names hold "]", which no name of the dialect can: no table or
    // column of the file is hidden by them.
    const std::string values = QuoteIdentifier("[compared values]"), value = QuoteIdentifier("[value]");
    Operand each = SqlOperand(value, sub.type);
    return Truth("((WITH " + values + " (" + value + ") AS (" + select + ") SELECT CASE WHEN sum(" +
                 CompareCall(left, each) + " = 0) THEN 1 WHEN count(*) > count(" + CompareCall(left, each) +
                 ") THEN NULL ELSE 0 END FROM " + values + ") = 1)");
}

// The number or date a literal bound stands for, to put two bounds in order.
std::optional<double> Translator::BoundValue(const Operand& bound) const
{
    switch (bound.kind) {
    case Operand::Kind::Date: return bound.date.ToSerial();
    case Operand::Kind::Number: return ReadJetNumber(bound.value);
    case Operand::Kind::String:
        if (bound.type == ValueType::Date) {
            std::optional<DateTime> d = ParseDateText(bound.value, m_order);
            return d ? std::optional<double>(d->ToSerial()) : std::nullopt;
        }
        return IsNumeric(bound.type) ? ReadJetNumber(bound.value) : std::nullopt;
    default: return std::nullopt;
    }
}

// x BETWEEN a AND b takes its bounds in either order. Literal bounds are put
// in order here, so that the engine can still use an index on x.
Operand Translator::Between(Operand value, Operand low, Operand high, bool negate)
{
    Adapt(value, low);
    Adapt(value, high);
    if (FamilyOf(low.type) == FamilyOf(high.type)) {
        MeetFamilies(value, low);
        MeetFamilies(value, high);
    }
    std::string cond;
    if (!Direct(value, low) || !Direct(value, high)) {
        // Within the bounds in either order: not after both, not before both.
        cond = "(" + CompareCall(value, low) + " * " + CompareCall(value, high) + " <= 0)";
    } else {
        const bool texts = FamilyOf(value.type) == Family::Text;
        std::optional<double> lowValue = BoundValue(low), highValue = BoundValue(high);
        bool ordered = lowValue && highValue;
        if (ordered && *lowValue > *highValue) std::swap(low, high);
        if (texts && low.kind == Operand::Kind::String && high.kind == Operand::Kind::String) {
            ordered = true;
            if (CompareCaseBlind(low.value, high.value) > 0) std::swap(low, high);
        }
        const std::string subject = Collated(value, TypeBeside(value, low));
        cond = "(" + subject + " BETWEEN " + low.sql + " AND " + high.sql;
        if (!ordered) cond += " OR " + subject + " BETWEEN " + high.sql + " AND " + low.sql;
        cond += ")";
    }
    return Truth(negate ? "(NOT " + cond + ")" : cond);
}

Operand Translator::Compare(Operand left, const std::string& op, Operand right)
{
    Adapt(left, right);
    MeetFamilies(left, right);
    if (!Direct(left, right)) return Truth("(" + CompareCall(left, right) + " " + op + " 0)");
    return Truth("(" + Collated(left, TypeBeside(left, right)) + " " + op + " " + right.sql + ")");
}

Operand Translator::Like(Operand left, Operand pattern, bool negate)
{
    if (pattern.kind == Operand::Kind::Date) {
        // LIKE against a date or time literal means the same instant.
        if (left.type == ValueType::Text) ConvertTo(pattern, ValueType::Text);
        return Compare(left, negate ? "<>" : "=", pattern);
    }
    std::string subject = left.type == ValueType::Date ? "jet_datetext(" + left.sql + ")" : left.sql;
    return Truth(std::string(negate ? "(NOT " : "(") + "jet_like(" + subject + ", " + pattern.sql + "))");
}

} // namespace

JetTranslation TranslateJet(std::string_view statement, JetSchema& schema, DateOrder order)
{
    Translator t(statement, schema, order);
    try {
        return t.Run();
    } catch (const JetSyntaxError& e) {
        t.ThrowSyntaxError(e);
    }
}

} // namespace platform::db
