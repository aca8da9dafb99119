/*
 * Builds the limits that apply to a plotted point and sorts the point into inside, warning or
 * outside. Limits come from the statistics block as optionals, are replaced by a subgroup's own
 * where present, and are then passed to the judging functions, which treat an absent limit as one
 * that cannot be crossed.
 */
#include "charts/stats/PointJudgement.h"

namespace stats {

PointLimits LimitsAt(const PointLimits& common, std::span<const double> sgUpper, std::span<const double> sgLower,
                     int sg)
{
    PointLimits l = common;
    const std::size_t i = static_cast<std::size_t>(sg);
    // Testing l.upper first keeps an empty common limit empty even when the subgroup arrays hold a
    // number for it.
    if (l.upper && sg >= 0 && i < sgUpper.size())
        l.upper = sgUpper[i];
    if (l.lower && sg >= 0 && i < sgLower.size())
        l.lower = sgLower[i];
    return l;
}

namespace {

// A limit left empty is no limit.
PointLimits Entered(double upper, double lower, double centre, bool upperEmpty, bool lowerEmpty)
{
    PointLimits l{upper, lower, centre};
    if (upperEmpty)
        l.upper.reset();
    if (lowerEmpty)
        l.lower.reset();
    return l;
}

} // namespace

PointLimits UpperLimits(const StatisticsBlock& b)
{
    return Entered(b.m_UCL, b.m_LCL, b.m_CentreLine, b.m_EmptyLimits.ucl, b.m_EmptyLimits.lcl);
}

PointLimits UpperLimitsAt(const StatisticsBlock& b, int sg)
{
    return LimitsAt(UpperLimits(b), b.m_SgUCL, b.m_SgLCL, sg);
}

PointLimits LowerLimits(const StatisticsBlock& b)
{
    return Entered(b.m_UCLR, b.m_LCLR, b.m_CentreLineR, b.m_EmptyLimits.uclr, b.m_EmptyLimits.lclr);
}

bool IsOutside(double v, const PointLimits& limits)
{
    return (limits.upper && v > *limits.upper) || (limits.lower && v < *limits.lower);
}

PointZone Judge(double v, const PointLimits& limits, double band, WarningSides sides)
{
    if (IsOutside(v, limits))
        return PointZone::Outside;
    const auto& [upper, lower, centre] = limits;
    // Past this return at least one limit is set, which makes the dereference of lower in the next
    // statement valid.
    if (!upper && !lower)
        return PointZone::Inside;
    // One distance serves both sides. With centre 10, upper 16 and band 0.5, g is 3: points warn
    // above 13 and, when both sides count and a lower limit exists, below 7.
    const double g = band * (upper ? *upper - centre : centre - *lower);
    const bool above = upper && v > centre + g;
    const bool below = sides == WarningSides::Both && lower && v < centre - g;
    return above || below ? PointZone::Warning : PointZone::Inside;
}

} // namespace stats
