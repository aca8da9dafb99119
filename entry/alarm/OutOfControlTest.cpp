#include "entry/alarm/OutOfControlTest.h"

#include "platform/text/NumberText.h"

namespace ooc {

OocResult TestSubgroup(std::span<const std::string> samples, const stats::SubgroupStatsFormat& format,
                       const ControlLimits& limits, Plotted plotted)
{
    OocResult result;
    // Without a value the statistics are dashes; reading them as 0 would let
    // the low limits raise an alarm for a subgroup that holds nothing.
    const int count = stats::ComputeSubgroupStats(format, samples).count;
    if (count == 0)
        return result;
    // One value has no range (the chart plots none): the range limits test nothing.
    const bool ranged = count > 1;
    const stats::SubgroupStatsTexts texts = stats::FormatSubgroupStats(format, samples);
    result.tested = true;
    result.averageText = texts.mean;
    result.rangeText = texts.range;
    const double range = platform::ReadNumber(plotted.stdDev ? texts.sigma : texts.range);
    const double average = platform::ReadNumber(plotted.median ? texts.median : texts.mean);
    const struct {
        bool failed;
        const char* reason;
    } tests[kTestCount] = {
        {ranged && limits.uclr && range > *limits.uclr, "HiRge"},
        {ranged && limits.lclr && range < *limits.lclr, "LoRge"},
        {limits.uclx && average > *limits.uclx, "HiAvg"},
        {limits.lclx && average < *limits.lclx, "LoAvg"},
    };
    for (int i = 0; i < kTestCount; ++i) {
        result.failed[i] = tests[i].failed;
        if (tests[i].failed)
            result.reason = tests[i].reason;
    }
    return result;
}

} // namespace ooc
