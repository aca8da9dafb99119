#pragma once
// One double through a document's printf format ("%6.3f").
#include <string>
#include <vector>

namespace stats {

// The word every window, page and report shows for a figure that cannot be
// computed (Cp and Cpk without a spread).
inline constexpr const char* kUndefinedText = "Undefined";

// Formats `value` with `format` in the C locale. A format that is not one
// floating conversion (with flags, width and precision) and plain text is
// not handed to printf; "%f" stands in for it.
std::string FormatValue(const std::string& format, double value);

// The forms of a figure, longest first: as `format` writes it, then with
// fewer and fewer decimals, then in exponent form ("1.235E+04") with fewer
// and fewer digits, from as many as the format's own form shows and the
// value has (at most 15). A place too narrow for one form takes the next. None
// for a value that is not finite: no form shows it.
std::vector<std::string> FigureForms(const std::string& format, double value);

// The digits a form shows, from its first that is not 0 to the end of its
// figure (an exponent's digits are not counted): "0.0120" has 3, "0.000" none.
int SignificantDigits(const std::string& form);

// The fewest significant digits, at most 15, that give the value as
// exactly as 15 do: more would only add zeros ("1E+06" for a million).
int DigitsOf(double value);

// The number read back from FormatValue(format, value), for many values of
// one format. A format that is one fixed conversion alone ("%7.3f") rounds
// without text; any other goes through the text.
class FormattedRounding {
public:
    explicit FormattedRounding(const std::string& format);
    double operator()(double value) const;

private:
    std::string m_Format;
    int m_Places = -1;  // -1: through the text
};

} // namespace stats
