#pragma once
// The option keywords and characteristic settings that steer one
// computation, read once before the subgroups.
#include "charts/stats/StatisticsBlock.h"
#include "charts/stats/StatisticsInput.h"

#include <string>

namespace stats {

struct ChartSettings {
    double displayFactor = 1.0;         // DISPLAYMETRIC, DISPLAYMULTIPLY=
    double displayOffset = 0.0;         // DISPLAYADD=
    std::string flagField = "xx&&**";   // SGFLAG= field name, upper-cased; matches no field when absent
    bool xbarS = false;                 // XBARS=1: the lower chart shows standard deviations
    bool pickMode = false;              // PICKANDCHOOSE with a sample number in 1..m_SgSize
    double attributeUnit = 1.0;         // P chart unit: ATTR=% 100, ATTR=PPM 1,000,000
    int maxCategories = 150;            // MAXATTR= when above 20 and at most 500
    char chartLetter = 'X';
    bool processFamily = true;          // X, R, P, U, N, C draw control limits
    bool histogramPage = false;         // H: centre lines without control limits
};

ChartSettings ReadChartSettings(const StatisticsInput& in);

// The displayed value of a present sample.
inline double Displayed(const ChartSettings& s, double value)
{
    return s.displayFactor * value + s.displayOffset;
}

// The tolerance limits and tolerance, histogram sigmas, moving window and the
// subgroup size used, into the block.
void ApplyCharacteristic(const StatisticsInput& in, const ChartSettings& s, StatisticsBlock& block);

// The limit mode chosen again when the extended limits or the modified
// choice changed since the last choice; unchanged otherwise.
LimitMode ChooseLimitMode(const StatisticsInput& in);

// Some entered (extended) limit is not 0.
bool AnyEnteredLimit(const StatisticsInput& in);

// The upper chart's entered limits UCLx and LCLx with their middle as the
// centre line (the process mean where one is empty); without a valid
// subgroup the middle is also the grand centre.
void ApplyEnteredLimits(const StatisticsInput& in, StatisticsBlock& block);

// Fixed scale from (low, step) when step > 0, else automatic.
ChartScale ScaleFrom(double low, double step);

} // namespace stats
