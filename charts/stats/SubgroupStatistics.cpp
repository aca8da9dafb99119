#include "charts/stats/SubgroupStatistics.h"

#include "charts/stats/FactorTables.h"
#include "charts/stats/ValueFormat.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace stats {
namespace {

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

std::string Dashes(const std::string& text)
{
    return std::string(std::min<std::size_t>(text.size(), 17), '-');
}

// The share between the mean and |z| sigmas of a normal distribution.
double CentralShare(double z)
{
    constexpr double p = static_cast<double>(0.33267f);
    constexpr double a1 = static_cast<double>(0.4361836f);
    constexpr double a2 = static_cast<double>(0.1201676f);
    constexpr double a3 = static_cast<double>(0.9372980f);
    double f = 0.3989422803558185 * std::exp(-z * z / 2.0);
    double t = 1.0 / (1.0 + p * std::fabs(z));
    return 0.5 - f * (a1 * t - a2 * t * t + a3 * t * t * t);
}

// Half way between two values, halved before they are added: the same
// number as their sum halved, but finite for two values near the largest.
double Midway(double a, double b) { return a * 0.5 + b * 0.5; }

// NaN sorts last, so a stray one cannot break the ordering.
constexpr auto SortsNanLast = [](double x, double y) { return x < y || (std::isnan(y) && !std::isnan(x)); };

// A copy of the values to reorder: a subgroup's few samples on the stack,
// only long lists on the heap.
class Scratch {
public:
    explicit Scratch(std::span<const double> values) : m_Size(values.size())
    {
        if (m_Size > kOnStack) {
            m_Heap.resize(m_Size);
            m_Data = m_Heap.data();
        }
        std::copy(values.begin(), values.end(), m_Data);
    }
    double* begin() { return m_Data; }
    double* end() { return m_Data + m_Size; }

private:
    static constexpr std::size_t kOnStack = 64;
    double m_Stack[kOnStack];
    std::vector<double> m_Heap;
    double* m_Data = m_Stack;
    std::size_t m_Size;
};

// Mean, range and sum of squares of the values present (at least one).
struct SpreadSums {
    double mean = 0.0, lo = 0.0, hi = 0.0, range = 0.0, sumSq = 0.0;
};

SpreadSums SpreadOf(std::span<const double> present)
{
    SpreadSums s;
    double sum = 0.0;
    for (double v : present) {
        sum += v;
        s.sumSq += v * v;
    }
    auto [lo, hi] = std::minmax_element(present.begin(), present.end());
    s.lo = *lo;
    s.hi = *hi;
    s.mean = sum / present.size();
    // Large values overflow the plain sums; the scaled ones keep the figure.
    if (!std::isfinite(s.mean))
        s.mean = ScaledSpread(present).mean;
    s.range = s.hi - s.lo;
    return s;
}

// Range / d2, or the root mean square deviation; 0 for subgroups of one.
double SigmaOf(const SubgroupStatsFormat& format, std::span<const double> present, const SpreadSums& s)
{
    const int count = static_cast<int>(present.size());
    if (format.m_SgSize <= 1)
        return 0.0;
    if (!format.m_SdRms) {
        const double d2 = SubgroupStatsD2(format.m_SgSize);
        return std::isfinite(s.range) ? s.range / d2 : (s.hi / 2 - s.lo / 2) / d2 * 2;
    }
    if (count < 2)
        return 0.0;
    double s2 = (s.sumSq - count * s.mean * s.mean) / (count - 1);
    if (!std::isfinite(s2))
        return ScaledSpread(present).sigma;
    return s2 > 0.0 ? std::sqrt(s2) : 0.0;
}

} // namespace

SubgroupStatsFigures ComputeSubgroupStats(const SubgroupStatsFormat& format,
                                          std::span<const std::string> samples)
{
    std::size_t size = std::min<std::size_t>(std::max(format.m_SgSize, 0), samples.size());
    std::vector<double> kept;
    kept.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        if (!IsBlank(samples[i]))
            kept.push_back(platform::ReadNumber(samples[i]));
    return ComputeSubgroupFigures(format, kept);
}

SubgroupStatsFigures ComputeSubgroupFigures(const SubgroupStatsFormat& format, std::span<const double> present)
{
    SubgroupStatsFigures f;
    f.count = static_cast<int>(present.size());
    if (f.count == 0)
        return f;
    const SpreadSums s = SpreadOf(present);
    f.mean = s.mean;
    f.range = s.range;
    f.min = s.lo;
    f.max = s.hi;
    f.median = Median(present);
    f.sigma = SigmaOf(format, present, s);
    return f;
}

double SubgroupSigma(const SubgroupStatsFormat& format, std::span<const double> present)
{
    if (present.empty())
        return 0.0;
    return SigmaOf(format, present, SpreadOf(present));
}

SubgroupStatsTexts FormatSubgroupStats(const SubgroupStatsFormat& format,
                                       std::span<const std::string> samples)
{
    SubgroupStatsFigures f = ComputeSubgroupStats(format, samples);
    // No value, or one that cannot be computed (a range of +-1E308), is dashes.
    auto text = [&f](const std::string& fmt, double value) {
        const std::string written = FormatValue(fmt, f.count > 0 && std::isfinite(value) ? value : 0.0);
        return f.count > 0 && std::isfinite(value) ? written : Dashes(written);
    };
    return {text(format.m_FmtSamps, f.min),    text(format.m_FmtSamps, f.max),   text(format.m_FmtCalcs, f.mean),
            text(format.m_FmtSamps, f.median), text(format.m_FmtSamps, f.range), text(format.m_FmtCalcs, f.sigma)};
}

OutOfSpec PercentOutOfSpec(double sigma, double usl, double lsl, double tolerance, double mean)
{
    double shareUpper = sigma == 0.0 ? 0.5 : CentralShare((usl - mean) / sigma);
    double shareLower = sigma == 0.0 ? 0.5 : CentralShare((lsl - mean) / sigma);
    OutOfSpec r;
    r.pctAbove = usl < mean ? 0.5 + shareUpper : 0.5 - shareUpper;
    r.pctBelow = mean < lsl ? 0.5 + shareLower : 0.5 - shareLower;
    if (tolerance == -1.0)
        r.pctAbove = 0.0;
    if (tolerance == -2.0)
        r.pctBelow = 0.0;
    r.pctAbove *= 100.0;
    r.pctBelow *= 100.0;
    r.pctWithin = 100.0 - (r.pctBelow + r.pctAbove);
    if (sigma != 0.0) {
        r.zLower = (mean - lsl) / sigma;
        r.zUpper = (usl - mean) / sigma;
    }
    return r;
}

Quartiles MedianQuartiles(std::span<const double> values)
{
    std::size_t n = values.size();
    if (n == 0)
        return {};
    if (n <= 2) {
        double m = n == 1 ? values[0] : Midway(values[1], values[0]);
        return {m, m, m};
    }
    Scratch b(values);
    std::sort(b.begin(), b.end(), SortsNanLast);
    // 1-based positions as the rule states them.
    auto at = [&b](std::size_t pos) { return b.begin()[pos - 1]; };
    Quartiles q;
    q.median = n % 2 ? at((n + 1) / 2) : Midway(at((n + 2) / 2), at(n / 2));
    std::size_t k = (n + 1) / 4;
    std::size_t m = 3 * n / 4;
    q.q1 = Midway(at(k + 1), at(k));
    q.q3 = Midway(at(m + 1), at(m));
    return q;
}

// Up to this many values without NaN are sorted by a network rather than
// selected.
constexpr std::size_t kNetworkMedian = 12;

// The median of a few values without NaN, sorted by rounds of exchanges
// between neighbours that take no branch on the values: the smaller goes
// first, and the other is whichever of the two the smaller is not, bit for
// bit.
double NetworkMedian(std::span<const double> values)
{
    double s[kNetworkMedian];
    const std::size_t n = values.size();
    std::copy(values.begin(), values.end(), s);
    for (std::size_t round = 0; round < n; ++round) {
        for (std::size_t i = round & 1; i + 1 < n; i += 2) {
            const double a = s[i], b = s[i + 1];
            const double lo = b < a ? b : a;
            s[i] = lo;
            s[i + 1] = std::bit_cast<double>(std::bit_cast<std::uint64_t>(a) ^ std::bit_cast<std::uint64_t>(b)
                                             ^ std::bit_cast<std::uint64_t>(lo));
        }
    }
    return n % 2 ? s[n / 2] : Midway(s[n / 2], s[n / 2 - 1]);
}

double Median(std::span<const double> values)
{
    if (values.size() <= 2)
        return MedianQuartiles(values).median;
    if (values.size() <= kNetworkMedian
        && std::none_of(values.begin(), values.end(), [](double x) { return std::isnan(x); }))
        return NetworkMedian(values);
    Scratch b(values);
    return MedianReordering({b.begin(), b.end()});
}

double MedianReordering(std::span<double> values)
{
    std::size_t n = values.size();
    if (n <= 2)
        return MedianQuartiles(values).median;
    double* upper = values.data() + n / 2;  // 1-based position n/2 + 1
    std::nth_element(values.data(), upper, values.data() + n, SortsNanLast);
    if (n % 2)
        return *upper;
    return Midway(*upper, *std::max_element(values.data(), upper, SortsNanLast));
}

} // namespace stats
