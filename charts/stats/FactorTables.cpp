/*
 * Supplies control-chart constants by subgroup size, from fixed tables for the range and median
 * charts and from the gamma function for the S chart. The lookups share no mutable state and can
 * be called in any order. Each maps a size it has no row for onto one it has, or to 0 in the
 * subgroup statistics case, so no index leaves its table. The fallback differs from lookup to
 * lookup, so they are not interchangeable at the ends.
 */
#include "charts/stats/FactorTables.h"

#include <algorithm>
#include <cmath>

namespace stats {
namespace {

// Index n = 1 .. 25; A2, D3 and D4 are single precision on purpose: the
// limits computed from them carry the rounding of the float constants.
constexpr float kA2[26] = {0.0f, 2.66f, 1.88f, 1.023f, 0.729f, 0.577f, 0.483f, 0.419f,
    0.373f, 0.337f, 0.308f, 0.285f, 0.266f, 0.249f, 0.235f, 0.223f, 0.212f, 0.203f,
    0.194f, 0.187f, 0.180f, 0.173f, 0.167f, 0.162f, 0.157f, 0.153f};
constexpr float kD3[26] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.076f, 0.136f,
    0.184f, 0.223f, 0.256f, 0.283f, 0.307f, 0.328f, 0.347f, 0.363f, 0.378f, 0.391f,
    0.403f, 0.415f, 0.425f, 0.434f, 0.443f, 0.452f, 0.459f};
constexpr float kD4[26] = {0.0f, 3.267f, 3.267f, 2.574f, 2.282f, 2.114f, 2.004f, 1.924f,
    1.864f, 1.816f, 1.777f, 1.744f, 1.717f, 1.693f, 1.672f, 1.653f, 1.637f, 1.622f,
    1.608f, 1.597f, 1.585f, 1.575f, 1.566f, 1.557f, 1.548f, 1.541f};

// Index n = 1 .. 50 (n = 1 holds the n = 2 value).
constexpr double kD2[51] = {0.0, 1.128, 1.128, 1.693, 2.059, 2.326, 2.534, 2.704, 2.847,
    2.970, 3.078, 3.173, 3.258, 3.336, 3.407, 3.472, 3.532, 3.588, 3.640, 3.689, 3.735,
    3.778, 3.819, 3.858, 3.895, 3.931, 3.962, 3.993, 4.024, 4.055, 4.086, 4.1114,
    4.1368, 4.1622, 4.1876, 4.213, 4.2348, 4.2566, 4.2784, 4.3002, 4.322, 4.3406,
    4.3592, 4.3778, 4.3964, 4.415, 4.4316, 4.4482, 4.4648, 4.4814, 4.498};

struct MedianRow { double A2, D3, D4; };
constexpr MedianRow kMedian[11] = {{0, 0, 0}, {0, 0, 0}, {2.224, 0, 3.865},
    {1.265, 0, 2.745}, {0.829, 0, 2.375}, {0.712, 0, 2.179}, {0.562, 0, 2.055},
    {0.520, 0.078, 1.967}, {0.441, 0.139, 1.901}, {0.419, 0.187, 1.850},
    {0.369, 0.227, 1.809}};

} // namespace

double D2Table(int n)
{
    return kD2[std::clamp(n, 1, 50)];
}

ControlChartFactors LookupControlChartFactors(int n)
{
    n = std::max(n, 1);
    int row = std::min(n, 25);
    // D2Table gets n rather than row, because its table runs on to 50: n = 30 yields the A2 of 25,
    // 0.153, with a d2 of 4.086.
    return {kA2[row], kD3[row], kD4[row], D2Table(n)};
}

double SubgroupStatsD2(int n)
{
    if (n <= 1)
        return 0.0;
    return kD2[std::min(n, 40)];
}

MedianFactors LookupMedianFactors(int n)
{
    // Sizes above 10 fall back to row 2 instead of being held at row 10, so n = 11 gives A2 =
    // 2.224, not 0.369.
    const MedianRow& row = kMedian[(n >= 2 && n <= 10) ? n : 2];
    return {row.A2, row.D3, row.D4};
}

StdDevChartFactors LookupStdDevChartFactors(int n)
{
    // Held as a double so that m / 2.0 keeps its half for odd sizes; the floor of 2 avoids
    // dividing by zero below.
    double m = std::max(n, 2);
    // Subtracting logarithms keeps the ratio finite for large n, where the gamma values themselves
    // would overflow. For n = 2, c4 is about 0.798 and spread about 2.267, hence B3 = 0 and B4 =
    // 3.267.
    double c4 = std::sqrt(2.0 / (m - 1.0)) * std::exp(std::lgamma(m / 2.0) - std::lgamma((m - 1.0) / 2.0));
    double spread = 3.0 * std::sqrt(1.0 - c4 * c4) / c4;
    return {c4, 3.0 / (c4 * std::sqrt(m)), std::max(0.0, 1.0 - spread), 1.0 + spread};
}

} // namespace stats
