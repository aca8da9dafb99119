/*
 * Turns the sigma, grand centre and tolerance limits of a block into capability figures and
 * distribution moments. The block is both source and destination, so those values must be set
 * before ComputeCapability and ComputeMoments run. ApplyAutoMod works on a copy of the limit mode
 * and needs a finished Cpk.
 */
#include "charts/stats/Capability.h"

#include "charts/stats/SubgroupStatistics.h"

#include <algorithm>
#include <cmath>

namespace stats {

double RmsSigma(double sumOfSquares, int count, double mean)
{
    if (count < 2)
        return 0.0;
    // The values 1, 2 and 3 give (14 - 3 * 4) / 2 = 1. Rounding can bring alike values slightly
    // below 0, where the square root would not be a number.
    double v = (sumOfSquares - count * mean * mean) / (count - 1);
    return v > 0.0 ? std::sqrt(v) : 0.0;
}

void ComputeCapability(StatisticsBlock& b)
{
    OutOfSpec out = PercentOutOfSpec(b.m_Sigma, b.m_USL, b.m_LSL, b.m_Tolerance, b.m_GrandCentre);
    b.m_PctBelowLSL = out.pctBelow;
    b.m_PctAboveUSL = out.pctAbove;
    b.m_PctWithin = out.pctWithin;
    b.m_ZLower = out.zLower;
    b.m_ZUpper = out.zUpper;
    // Without a spread (no sample, one sample, all alike) neither is defined.
    if (!(b.m_Sigma > 0.0) || !std::isfinite(b.m_Sigma)) {
        b.m_Cp = b.m_Cpk = std::nan("");
        return;
    }
    b.m_Cp = b.m_Tolerance / (6.0 * b.m_Sigma);
    double a = b.m_ZUpper / 3.0;
    double lower = b.m_ZLower / 3.0;
    if (b.m_Tolerance == 0.0)
        b.m_Cpk = a < lower ? a : lower;
    else
        b.m_Cpk = std::fabs(a) < std::fabs(lower) ? a : lower;
}

LimitMode ApplyAutoMod(LimitMode mode, double autoMod, double cpk)
{
    if (autoMod > 0.0) {
        // A Cpk that is not a number fails this comparison, so the limits become computed.
        mode.m_LimitsModified = cpk >= autoMod;
        mode.m_LimitsComputed = !mode.m_LimitsModified;
        mode.m_LimitsExtended = false;
    }
    return mode;
}

void ComputeMoments(StatisticsBlock& b)
{
    b.m_Skewness = b.m_HalfSkewness = b.m_Kurtosis = b.m_ExcessKurtosis = 0.0;
    if (b.m_NumValidSamples == 0 || b.m_Sigma <= 0.0 || !std::isfinite(b.m_Sigma))
        return;
    // The deviations are taken scaled by a power of two near the largest
    // sample, so that large samples do not overflow their powers.
    double top = std::fabs(b.m_GrandCentre);
    ForEachValidSample(b, [&](double x) { top = std::max(top, std::fabs(x)); });
    // A largest magnitude of 1000 gives e = 9, so all is divided by 512; sigma is scaled alike,
    // which leaves the ratios below unchanged.
    const int e = top > 0.0 ? std::ilogb(top) : 0;
    const double centre = std::ldexp(b.m_GrandCentre, -e), sigma = std::ldexp(b.m_Sigma, -e);
    double m2 = 0.0, m3 = 0.0, m4 = 0.0;
    ForEachValidSample(b, [&](double x) {
        double d = std::ldexp(x, -e) - centre;
        double d2 = d * d;
        m2 += d2;
        m3 += d2 * d;
        m4 += d2 * d2;
    });
    double n = static_cast<double>(b.m_NumValidSamples);
    m2 /= n;
    m3 /= n;
    m4 /= n;
    b.m_Skewness = m3 / (sigma * sigma * sigma);
    b.m_HalfSkewness = b.m_Skewness / 2.0;
    // Sigma is not derived from these deviations, so m2 is tested on its own before dividing.
    if (m2 > 0.0) {
        b.m_Kurtosis = m4 / (m2 * m2);
        b.m_ExcessKurtosis = b.m_Kurtosis - 3.0;
    }
}

} // namespace stats
