#pragma once
// Process sigma, the shares outside the tolerance, Cp and Cpk, the
// AutoMod limit switch, and the moments of the histogram page.
#include "charts/stats/StatisticsBlock.h"

#include <span>

namespace stats {

// Sample standard deviation of N values from their sum of squares and mean;
// 0 below 2 values or when the variance is not above 0.
double RmsSigma(double sumOfSquares, int count, double mean);

// From block.m_Sigma, the tolerance limits and m_GrandCentre: the Z values, the
// shares outside and within, Cp and Cpk (not a number, read "Undefined",
// without a spread to divide by).
void ComputeCapability(StatisticsBlock& block);

// With autoMod > 0 the limits become modified when cpk >= autoMod, else
// computed; extended limits are off either way.
LimitMode ApplyAutoMod(LimitMode mode, double autoMod, double cpk);

// Skewness (m3 / sigma³, the chart's sigma), half of it, kurtosis m4 / m2²
// and excess kurtosis, about m_GrandCentre over the valid samples
// (ForEachValidSample); all 0 without samples or with sigma 0.
void ComputeMoments(StatisticsBlock& block);

} // namespace stats
