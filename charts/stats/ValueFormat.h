#pragma once
// One double through a document's printf format ("%6.3f").
#include <string>

namespace stats {

// Formats `value` with `format` in the C locale. A format that is not one
// floating conversion (with flags, width and precision) and plain text is
// not handed to printf; "%f" stands in for it.
std::string FormatValue(const std::string& format, double value);

} // namespace stats
