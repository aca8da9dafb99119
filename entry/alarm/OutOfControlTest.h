#pragma once
// The out-of-control test of a newly saved subgroup against the
// characteristic's extended control limits. No Qt: the samples come in as
// the texts the form saved.
#include "charts/stats/SubgroupStatistics.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace ooc {

// An empty limit (none entered) is not tested.
struct ControlLimits {
    std::optional<double> uclx, lclx; // average
    std::optional<double> uclr, lclr; // range
};

// The four tests in the order they run; each failing one replaces the reason.
enum OocTestIndex { kHighRange, kLowRange, kHighAverage, kLowAverage, kTestCount };

struct OocResult {
    // False when the subgroup holds no sample value: nothing was tested.
    bool tested = false;
    std::string averageText;
    std::string rangeText;
    std::array<bool, kTestCount> failed{};
    // "HiRge", "LoRge", "HiAvg" or "LoAvg" of the last failing test; empty
    // when every test passed.
    std::string reason;

    bool OutOfControl() const { return !reason.empty(); }
};

// Tests the mean and range as the characteristic's display formats show
// them (the texts read back as numbers), so that a value shown equal to a
// limit passes. The limits test what the chart plots and judges: medians
// under MEDIAN=1, standard deviations under XBARS=1.
struct Plotted {
    bool median = false, stdDev = false;
};
OocResult TestSubgroup(std::span<const std::string> samples, const stats::SubgroupStatsFormat& format,
                       const ControlLimits& limits, Plotted plotted = {});

} // namespace ooc
