#pragma once
// The samples of a characteristic's valid subgroups by their position in
// the subgroup: the quartile page reads them by sample number, the scatter
// plot pairs them with another characteristic's by date and time.
#include "charts/stats/StatisticsBlock.h"

#include <QString>
#include <vector>

class CQuorinDoc;

namespace chartview {

struct PositionedSamples {
    int size = 0;                 // values per subgroup
    std::vector<QString> stamps;  // date and time of each valid subgroup
    std::vector<double> values;   // `size` per valid subgroup, kMissingValue for a missing sample
};

// Oldest subgroup first, as `block` was computed from `doc`.
PositionedSamples ValidSamplesByPosition(const CQuorinDoc& doc, const stats::StatisticsBlock& block);

// For each slot of `ours`, the mate's sample at the same position of its
// valid subgroup of the same date and time; kMissingValue where the mate has
// no such subgroup or sample.
std::vector<double> PairedMateSlots(const PositionedSamples& ours, const PositionedSamples& mate);

} // namespace chartview
