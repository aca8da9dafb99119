/*
 * Interprets a characteristic's formula text as a small calculator and answers questions about its
 * bounds and popup word. Apply scans the upper-cased text once from left to right, changing a
 * running value at each operator or function and fetching named operands through FormulaOperands.
 * MIN= and MAX= are only stepped over there; IsReasonable applies them separately, so a caller
 * must pass it the value Apply returned to have the result judged.
 */
#include "entry/formula/SampleFormula.h"

#include "platform/text/NumberText.h"

#include <cmath>
#include <string>
#include <vector>

namespace formula {
namespace {

using options::OptionKeyword;
using options::ValueForm;

// Apply steps over this word and "MAX=" with a fixed 4, so a change in their length must be made
// there too.
constexpr OptionKeyword kMin{"MIN=", ValueForm::Chars, 11};
constexpr OptionKeyword kMax{"MAX=", ValueForm::Chars, 11};
constexpr std::size_t kOperandChars = 11;
constexpr std::size_t kTagChars = 3;
constexpr std::size_t kPolynomialTerms = 6;

enum class Op { None, Multiply, Divide, Add, Subtract };

Op OperatorOf(char c)
{
    switch (c) {
    case '*': return Op::Multiply;
    case '/': return Op::Divide;
    case '+': return Op::Add;
    case '-': return Op::Subtract;
    default: return Op::None;
    }
}

// The running value is the left side: "-2" subtracts 2 from it and "/2" halves it. Dividing by a
// zero operand gives an infinity or NaN, which IsReasonable turns down.
double ApplyOp(Op op, double v, double operand)
{
    switch (op) {
    case Op::Multiply: return operand * v;
    case Op::Divide: return v / operand;
    case Op::Add: return operand + v;
    case Op::Subtract: return v - operand;
    case Op::None: break;
    }
    return v;
}

std::string Trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

// Cuts `line` at commas into at most `maxFields` trimmed fields, as the
// program's field splitter does: an empty remainder ends the list, so a
// trailing comma adds no field but anything after it does.
std::vector<std::string> CommaFields(std::string_view line, std::size_t maxFields)
{
    std::vector<std::string> fields;
    while (!line.empty() && fields.size() < maxFields) {
        const std::size_t comma = line.find(',');
        fields.push_back(Trimmed(line.substr(0, comma)));
        line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    }
    return fields;
}

// The coefficients after "@U01(": the first ")" closes the list unless it
// opens it; anything after it is a seventh field and leaves the polynomial
// unevaluated.
std::optional<double> Polynomial(std::string_view args, double v)
{
    std::string list(args);
    if (const std::size_t close = list.find(')'); close != std::string::npos && close > 0)
        list[close] = ',';
    // One field more than needed is allowed so that surplus text shows up as a wrong count instead
    // of being cut off. "1,2,0,0,0,0)" becomes a list with a trailing comma, hence six fields, and
    // gives 1 + 2 * 2 = 5 for v = 2.
    const std::vector<std::string> fields = CommaFields(list, kPolynomialTerms + 1);
    if (fields.size() != kPolynomialTerms)
        return std::nullopt;
    double sum = 0.0;
    double power = 1.0;
    for (const std::string& field : fields) {
        sum += platform::ReadNumber(field) * power;
        power *= v;
    }
    return sum;
}

bool StartsAt(std::string_view text, std::size_t p, std::string_view word)
{
    // p must not lie beyond the end, where substr throws; near the end the shorter piece simply
    // compares unequal.
    return text.substr(p, word.size()) == word;
}

} // namespace

SampleFormula::SampleFormula(std::string_view text) : m_text(text) {}

FormulaResult SampleFormula::Apply(double value, FormulaOperands& operands) const
{
    const std::string_view f = m_text.Upper();
    FormulaResult r{value, false};
    char prev = 0;
    std::size_t p = 0;
    // There is no operator precedence: "+2*3" applied to 1 gives 9. Every branch moves next past
    // p, which ends the loop and keeps f[next - 1] valid below.
    while (p < f.size()) {
        const char c = f[p];
        std::size_t next = p + 1;
        // A sign straight after "=", "*" or "/" belongs to a number: "X=-5" leaves the value
        // alone.
        const Op op = (prev == '=' || prev == '*' || prev == '/') ? Op::None : OperatorOf(c);
        if (op != Op::None) {
            r.applied = true;
            double operand = 0.0;
            const char after = p + 1 < f.size() ? f[p + 1] : 0;
            if (after == '[') {
                // Without a closing "]" the rest of the formula is taken as the field name and the
                // scan ends.
                const std::size_t close = f.find(']', p + 2);
                operand = operands.FieldValue(f.substr(p + 2, close == std::string_view::npos ? close : close - p - 2));
                next = close == std::string_view::npos ? f.size() : close + 1;
            } else if (after == '{') {
                // The key has a fixed length and needs no closing brace; a "}" after it matches no
                // branch and is passed over.
                const std::string_view key = f.substr(p + 2, kTagChars);
                operand = operands.TaggedSample(key);
                next = p + 2 + key.size();
            } else {
                std::size_t used = 0;
                operand = platform::ReadNumber(f.substr(p + 1, kOperandChars), &used);
                next = p + 1 + used;
            }
            r.value = ApplyOp(op, r.value, operand);
        } else if (StartsAt(f, p, "@ABS")) {
            r.value = std::fabs(r.value);
            r.applied = true;
            next = p + 4;
        } else if (StartsAt(f, p, "@U00")) {
            // Both "@U" functions end the scan, so operators count only before them: "+1@U00"
            // applied to 1 gives 24 + 8 + 0.125 = 32.125.
            const double v = r.value;
            r.value = 3 * v * v * v + 2 * v * v + 0.125;
            r.applied = true;
            return r;
        } else if (StartsAt(f, p, "@U01")) {
            // The offset skips the word and its "("; the min keeps substr in range when the
            // formula ends right after "@U01". Unless there are exactly six coefficients, the
            // value stays as it was.
            if (const std::optional<double> y = Polynomial(f.substr(std::min(p + 5, f.size())), r.value)) {
                r.value = *y;
                r.applied = true;
            }
            return r;
        } else if (StartsAt(f, p, "#P")) {
            // The tag's own characters are skipped, so a "-" or "+" among them is not run as an
            // operator.
            next = std::min(p + 2 + kTagChars, f.size());
        } else if (StartsAt(f, p, kMin.text) || StartsAt(f, p, kMax.text)) {
            std::size_t used = 0;
            platform::ReadNumber(f.substr(p + 4, kOperandChars), &used);
            next = p + 4 + used;
        }
        prev = f[next - 1];
        p = next;
    }
    return r;
}

std::optional<double> SampleFormula::Min() const { return m_text.Number(kMin); }
std::optional<double> SampleFormula::Max() const { return m_text.Number(kMax); }

bool SampleFormula::IsReasonable(double value) const
{
    // Needed before the comparisons: NaN is neither above MAX nor below MIN and would pass both.
    // The bounds themselves are allowed values, and a missing one is not tested.
    if (!std::isfinite(value))
        return false;
    if (const auto max = Max(); max && value > *max)
        return false;
    if (const auto min = Min(); min && value < *min)
        return false;
    return true;
}

Popup SampleFormula::PopupMode() const
{
    // WARN is looked for first and wins when the formula holds both words.
    if (m_text.Has("POPUP=WARN"))
        return Popup::Warn;
    if (m_text.Has("POPUP=DENY"))
        return Popup::Deny;
    return Popup::None;
}

} // namespace formula
