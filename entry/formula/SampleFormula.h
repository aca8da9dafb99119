#pragma once
// The sample formula of a characteristic: its [Math Formula] text, which
// turns a typed sample or a gage reading into the value that is stored and
// says whether that value is reasonable.
//
// Elements, found anywhere in the upper-cased text:
//   "*" "/" "+" "-"  an operator, unless the character before it is "=", "*"
//                    or "/" (there a minus sign belongs to the number); its
//                    operand is "[name]" (the form's field of that name),
//                    "{abc}" (the last sample of the characteristic tagged
//                    "#Pabc") or the number in the next 11 characters
//   "@ABS"           absolute value
//   "@U00"           3v^3 + 2v^2 + 0.125, ends the formula
//   "@U01(a,b,c,d,e,f)"  a + b v + c v^2 + d v^3 + e v^4 + f v^5, ends the
//                    formula; evaluated only when it closes the text
//   "MIN=" "MAX="    bounds of a reasonable value (11 characters each)
//   "POPUP=WARN" "POPUP=DENY"  how an unreasonable typed value is handled
//   "#Pabc"          the tag by which other formulas refer to this one
// Other words of the text (gage options) are not elements and are passed by.
//
// An operand, once read, is consumed with the characters it was read from,
// as are the numbers of MIN= and MAX= and the three characters of a tag, so
// that the sign of an exponent ("*1E-5"), a signed operand ("+-2") or a
// "-" in a field name or tag is never taken for another operator.
//
// No Qt and no window: the entry form and the gage input use it, and it is
// fuzzed alone.
#include "document/options/OptionText.h"

#include <optional>
#include <string_view>

namespace formula {

// Values a formula refers to outside its own text.
class FormulaOperands {
public:
    virtual ~FormulaOperands() = default;
    // The number in the entry form's field whose upper-cased name is
    // `upperName`; 0 when no field has that name.
    virtual double FieldValue(std::string_view upperName) = 0;
    // The last sample taken by the open characteristic whose formula holds
    // "#P" followed by `key`; 0 when there is none.
    virtual double TaggedSample(std::string_view key) = 0;
};

struct FormulaResult {
    double value = 0.0;
    bool applied = false; // some element of the formula acted on the value
};

enum class Popup { None, Warn, Deny };

class SampleFormula {
public:
    explicit SampleFormula(std::string_view text);

    // The value after the formula's operators and functions.
    FormulaResult Apply(double value, FormulaOperands& operands) const;

    // Within MIN= and MAX= (a value equal to a bound is reasonable). A value
    // that is not a finite number (a division by a zero operand) is never
    // reasonable: it cannot be stored as a sample.
    bool IsReasonable(double value) const;
    std::optional<double> Min() const;
    std::optional<double> Max() const;

    // POPUP=WARN wins over POPUP=DENY when both stand in the text.
    Popup PopupMode() const;

    const options::OptionText& Text() const { return m_text; }

private:
    options::OptionText m_text;
};

} // namespace formula
