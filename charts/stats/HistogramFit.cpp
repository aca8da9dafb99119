/*
 * Sorts values into equal-width classes, then measures how far the counts lie from a normal curve.
 * Counting comes first, since the curve's height depends on which classes stayed empty, and the
 * chi-squared sum needs both the counts and the finished curve. The mean and the height use all
 * the values, including those that fall in no class.
 */
#include "charts/stats/HistogramFit.h"

#include <algorithm>
#include <cmath>

namespace stats {
namespace {

void CountClasses(std::span<const double> values, const HistogramScale& scale, double usl, double lsl,
                  HistogramFit& fit)
{
    fit.classes.assign(std::max(scale.gridLines, 0), {});
    for (std::size_t j = 0; j < fit.classes.size(); ++j) {
        double centre = scale.min + j * scale.step;
        HistogramClass& c = fit.classes[j];
        for (double v : values) {
            // The upper edge is excluded so that a value on a boundary is counted once: with min
            // 10 and step 2, the value 11 belongs to class 1, not class 0.
            if (v < centre - scale.step / 2.0 || v >= centre + scale.step / 2.0)
                continue;
            if (v < lsl || v > usl)
                ++c.outside;
            else
                ++c.inside;
        }
        fit.largestTotal = std::max(fit.largestTotal, c.inside + c.outside);
    }
}

// The data fall on every second class only.
bool AlternateClassesEmpty(const std::vector<HistogramClass>& classes)
{
    bool evenEmpty = true, oddEmpty = true;
    for (std::size_t j = 0; j < classes.size(); ++j) {
        bool empty = classes[j].inside + classes[j].outside == 0;
        (j % 2 ? oddEmpty : evenEmpty) &= empty;
    }
    return evenEmpty || oddEmpty;
}

} // namespace

double ExpectedCount(const HistogramFit& fit, double sigma, double v)
{
    // With z = 99 the exponential underflows to 0, so a zero sigma expects nothing at any value
    // and nothing is divided by it.
    double z = sigma == 0.0 ? 99.0 : (fit.meanLine - v) / sigma;
    return fit.amplitude * std::exp(-z * z / 2.0);
}

HistogramFit FitHistogram(std::span<const double> values, const HistogramScale& scale,
                          double usl, double lsl, double sigma, double target)
{
    HistogramFit fit;
    CountClasses(values, scale, usl, lsl, fit);
    double sum = 0.0;
    for (double v : values)
        sum += v;
    fit.meanLine = values.empty() ? target : sum / values.size();
    fit.amplitude = sigma == 0.0 ? 1.0 : values.size() * scale.step * 0.39894222 / sigma;
    // Must precede the loop below, because ExpectedCount reads the amplitude.
    if (AlternateClassesEmpty(fit.classes))
        fit.amplitude *= 2.0;
    for (std::size_t j = 0; j < fit.classes.size(); ++j) {
        int observed = fit.classes[j].inside + fit.classes[j].outside;
        if (observed <= 0)
            continue;
        double expected = ExpectedCount(fit, sigma, scale.min + j * scale.step);
        // The floor of 0.5 stops a tiny expectation from dominating the sum: expected 0.1 against
        // observed 2 adds 3.61 / 0.5 = 7.22 rather than 36.1.
        fit.chiSquared += (expected - observed) * (expected - observed) / std::max(expected, 0.5);
    }
    return fit;
}

} // namespace stats
