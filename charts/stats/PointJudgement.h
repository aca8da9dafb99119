#pragma once
// How a plotted point stands against the control limits drawn at it: the
// subgroup's own limits where they vary from one subgroup to the next
// (attribute data), the common ones otherwise. An extended limit left empty
// is no limit: nothing is judged against it.
#include "charts/stats/StatisticsBlock.h"

#include <optional>
#include <span>

namespace stats {

struct PointLimits {
    std::optional<double> upper, lower;
    double centre = 0.0;
};

enum class PointZone { Inside, Warning, Outside };

// Which side of the centre line a point may warn on: both for the upper
// plot, above only for the lower one.
enum class WarningSides { Both, Above };

// The limits at subgroup sg (0-based): its own from sgUpper and sgLower
// where they hold it, else the common ones; an empty common limit stays empty.
PointLimits LimitsAt(const PointLimits& common, std::span<const double> sgUpper, std::span<const double> sgLower,
                     int sg);
// The common limits of the upper plot, and those at subgroup sg (0-based).
PointLimits UpperLimits(const StatisticsBlock& b);
PointLimits UpperLimitsAt(const StatisticsBlock& b, int sg);
// The limits of the lower plot, the same at every subgroup.
PointLimits LowerLimits(const StatisticsBlock& b);

// Beyond a limit that is set.
bool IsOutside(double v, const PointLimits& limits);

// Outside beyond a limit; a warning beyond `band` of the way from the centre
// line to the upper limit (to the lower one where no upper is set), on the
// sides given and only where that side has a limit.
PointZone Judge(double v, const PointLimits& limits, double band, WarningSides sides);

} // namespace stats
