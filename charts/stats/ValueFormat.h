#pragma once
// One double through a document's printf format ("%6.3f").
#include <string>

namespace stats {

// Formats `value` with `format` in the C locale. A format that is not one
// floating conversion (with flags, width and precision) and plain text is
// not handed to printf; "%f" stands in for it.
std::string FormatValue(const std::string& format, double value);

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
