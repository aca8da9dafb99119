#pragma once
// Three routines the charts, the entry form and the reports share: one
// subgroup's statistics as display texts, the normal tails beyond the
// tolerance limits, and the median with its quartiles.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

namespace stats {

struct Spread {
    double mean = 0.0;
    double sigma = 0.0;  // sample standard deviation; 0 below two values
};

// Mean and sample standard deviation of the values that visit(f) hands to
// f, in three passes over them scaled by a power of two near the largest:
// neither overflows where the true figure is finite (a sum of squares of
// 1E300 would).
template <typename Visit>
Spread ScaledSpread(Visit&& visit)
{
    double top = 0.0;
    int n = 0;
    visit([&](double x) {
        top = std::max(top, std::fabs(x));
        ++n;
    });
    if (n == 0 || top == 0.0)
        return {};
    if (!std::isfinite(top))
        return {std::nan(""), std::nan("")};
    const int e = std::ilogb(top);
    double sum = 0.0;
    visit([&](double x) { sum += std::ldexp(x, -e); });
    const double mean = sum / n;
    double squares = 0.0;
    visit([&](double x) {
        const double d = std::ldexp(x, -e) - mean;
        squares += d * d;
    });
    return {std::ldexp(mean, e), n < 2 ? 0.0 : std::ldexp(std::sqrt(squares / (n - 1)), e)};
}

inline Spread ScaledSpread(std::span<const double> values)
{
    return ScaledSpread([values](auto&& f) {
        for (double x : values)
            f(x);
    });
}

// What FormatSubgroupStats needs of the document.
struct SubgroupStatsFormat {
    int m_SgSize = 0;         // samples per subgroup; decides d2, not the count present
    bool m_SdRms = false;     // sigma by root mean square, else range / d2
    std::string m_FmtSamps;   // printf format of one double: min, max, median, range
    std::string m_FmtCalcs;   // printf format of one double: mean, sigma
};

struct SubgroupStatsTexts {
    std::string min, max, mean, median, range, sigma;
};

// The figures behind the texts; all 0 when no value is present.
struct SubgroupStatsFigures {
    int count = 0;
    double min = 0.0, max = 0.0, mean = 0.0, median = 0.0, range = 0.0, sigma = 0.0;
};

SubgroupStatsFigures ComputeSubgroupStats(const SubgroupStatsFormat& format,
                                          std::span<const std::string> samples);
// The same over the values present, already read, in sample order.
SubgroupStatsFigures ComputeSubgroupFigures(const SubgroupStatsFormat& format, std::span<const double> present);
// Only the sigma of those figures.
double SubgroupSigma(const SubgroupStatsFormat& format, std::span<const double> present);

// Reads the first m_SgSize sample texts; a text that is blank after trimming
// is absent, any other counts with atof's value (0 for "abc"). With no value
// present every text is dashes as long as its formatted 0 (at most 17).
SubgroupStatsTexts FormatSubgroupStats(const SubgroupStatsFormat& format,
                                       std::span<const std::string> samples);

struct OutOfSpec {
    double pctBelow = 0.0;
    double pctAbove = 0.0;
    double zLower = 0.0;
    double zUpper = 0.0;
    double pctWithin = 0.0;
};

// Normal tails beyond each limit by Abramowitz-Stegun 26.2.16 with its
// coefficients in single precision, in percent. tolerance -1.0: no upper
// limit (pctAbove 0); -2.0: no lower limit (pctBelow 0). With sigma 0 a tail
// is 100 % when the mean lies strictly beyond that limit, else 0, and both
// z values are 0.
OutOfSpec PercentOutOfSpec(double sigma, double usl, double lsl, double tolerance, double mean);

struct Quartiles {
    double median = 0.0;
    double q1 = 0.0;
    double q3 = 0.0;
};

// n = 1: all three the value; n = 2: all three the mean; n >= 3: the middle
// of the sorted values, q1 the mean of the 1-based positions (n+1)/4 and
// (n+1)/4 + 1, q3 of 3n/4 and 3n/4 + 1 (integer divisions). No value: zeros.
Quartiles MedianQuartiles(std::span<const double> values);
// MedianQuartiles(values).median, by selection instead of a full sort.
double Median(std::span<const double> values);
// The same, reordering `values` in place instead of copying them.
double MedianReordering(std::span<double> values);

} // namespace stats
