#pragma once
// The histogram page's classes and how well a normal curve fits them.
#include <span>
#include <vector>

namespace stats {

struct HistogramClass {
    int inside = 0;   // values within the tolerance (a value on a limit included)
    int outside = 0;  // values below the LSL or above the USL
};

struct HistogramScale {
    double min = 0.0;   // centre of class 0
    double step = 0.0;  // class width, the scale step
    int gridLines = 0;  // number of classes, one per scale line
};

struct HistogramFit {
    std::vector<HistogramClass> classes;
    int largestTotal = 0;
    double meanLine = 0.0;    // mean of the values, the target when there are none
    double amplitude = 0.0;   // expected count at the curve's peak
    double chiSquared = 0.0;  // sum of (e - o)² / max(e, 0.5) over classes with o > 0
};

// Class j is centred on min + j × step and holds c - step/2 <= v < c + step/2.
// The curve's amplitude is count × step × 0.39894222 / sigma (1 with sigma 0),
// doubled when every even or every odd class is empty; at a class centre v
// the expected count is amplitude × exp(-z²/2), z = (meanLine - v) / sigma
// (99 with sigma 0).
// The curve's expected count at the value v.
double ExpectedCount(const HistogramFit& fit, double sigma, double v);

HistogramFit FitHistogram(std::span<const double> values, const HistogramScale& scale,
                          double usl, double lsl, double sigma, double target);

} // namespace stats
