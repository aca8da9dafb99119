#pragma once
// The statistics of one chart repaint, computed anew from the subgroups in
// memory: what the chart view's statistics block holds, for every chart kind.
#include "charts/stats/StatisticsBlock.h"
#include "charts/stats/StatisticsInput.h"

namespace stats {

inline constexpr const char* kBadSizeNotice = "SG size is bad! Contact QDZ";
inline constexpr const char* kUclMaxNotice = "Possible uclmax problem (quorinch a).";
inline constexpr const char* kUclrNotice = "Possible uclr problem (quorinch b).";

// Variable data (m_AttributeFlag 0) or attribute data. Control limits are
// computed for the process chart letters X, R, P, U, N and C only; the
// histogram page (H) keeps the grand mean as its centre. The view writes
// m_LimitMode and m_D2 back to the document and shows m_Notices after
// painting.
StatisticsBlock ComputeStatistics(const StatisticsInput& in);
// The same into a block kept from the last pass: its lists are refilled in
// the memory they hold, so a repaint maps no fresh pages.
void ComputeStatistics(const StatisticsInput& in, StatisticsBlock& block);

// A notice of the subgroup pass: it speaks of the subgroups loaded, not of
// one repaint of them.
bool IsSubgroupPassNotice(const StatsNotice& notice);

} // namespace stats
