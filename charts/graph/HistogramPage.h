#pragma once
// What the three pictures of the histogram page share: which tolerance
// limits a characteristic has, the sample values, and text helpers.
#include "charts/graph/Graph.h"

#include <QString>
#include <vector>

namespace histogram_page {

// The specification limits, on the histogram page and the scatter plot.
inline constexpr platform::COLORREF kSpecColour = 0xFF8000;

// A characteristic's tolerance by its tolerance code: both limits when
// the tolerance is positive, only the lower one at -1.0, only the upper one
// at -2.0, none otherwise (no limits entered, or USL equal to LSL).
struct SpecLimits {
    bool hasUpper = false, hasLower = false;
    double usl = 0.0, lsl = 0.0;

    SpecLimits(double upper, double lower, double tolerance);
    bool Within(double v) const { return (!hasUpper || v <= usl) && (!hasLower || v >= lsl); }
};

// The first `count` values that are not "no value".
std::vector<double> PresentValues(const double* values, int count);

// A value through a printf format, trimmed.
QString Formatted(const QString& format, double value);

// The scatter plot's r or r² in "%7.4f", or "undefined" when it has none
// (NaN: one side does not vary).
QString CorrelationText(double value);

} // namespace histogram_page
