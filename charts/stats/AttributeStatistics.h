#pragma once
// Statistics of attribute data: the P, NP, U and C charts with their
// per-subgroup limits, the totals, the capability figure and the Pareto
// categories of the nonconformity descriptions.
#include "charts/stats/ChartSettings.h"
#include "charts/stats/StatisticsBlock.h"
#include "charts/stats/SubgroupLayout.h"

namespace stats {

inline constexpr const char* kPBarNotice = "WARNING: P-Bar is greater than 1.0";
inline constexpr const char* kOtherCategory = "All others";

void ComputeAttributeStatistics(const StatisticsInput& in, const ChartSettings& settings,
                                const SubgroupLayout& layout, StatisticsBlock& block);

} // namespace stats
