#pragma once
// Statistics of variable data: subgroup means (or medians, individuals,
// moving averages), ranges (or standard deviations, moving ranges), their
// centres, sigma, capability and the control limits of both charts.
#include "charts/stats/ChartSettings.h"
#include "charts/stats/StatisticsBlock.h"
#include "charts/stats/SubgroupLayout.h"

namespace stats {

inline constexpr const char* kNoSamplesNotice = "No samples were found in a Subgroup.";
inline constexpr const char* kSizesNotice = "Subgroup sizes don't match.";
inline constexpr const char* kSevereCaption = "SEVERE ERROR!";

// Fills the block from the subgroups; block.m_LimitMode holds the mode
// chosen before and receives the AutoMod switch.
void ComputeVariableStatistics(const StatisticsInput& in, const ChartSettings& settings,
                               const SubgroupLayout& layout, StatisticsBlock& block);

} // namespace stats
