#include "charts/stats/PointJudgement.h"

namespace stats {

PointLimits LimitsAt(const PointLimits& common, std::span<const double> sgUpper, std::span<const double> sgLower,
                     int sg)
{
    PointLimits l = common;
    const std::size_t i = static_cast<std::size_t>(sg);
    if (l.upper && sg >= 0 && i < sgUpper.size())
        l.upper = sgUpper[i];
    if (l.lower && sg >= 0 && i < sgLower.size())
        l.lower = sgLower[i];
    return l;
}

PointLimits UpperLimits(const StatisticsBlock& b)
{
    PointLimits l{b.m_UCL, b.m_LCL, b.m_CentreLine};
    if (b.m_EmptyLimits.ucl)
        l.upper.reset();
    if (b.m_EmptyLimits.lcl)
        l.lower.reset();
    return l;
}

PointLimits UpperLimitsAt(const StatisticsBlock& b, int sg)
{
    return LimitsAt(UpperLimits(b), b.m_SgUCL, b.m_SgLCL, sg);
}

PointLimits LowerLimits(const StatisticsBlock& b)
{
    PointLimits l{b.m_UCLR, b.m_LCLR, b.m_CentreLineR};
    if (b.m_EmptyLimits.uclr)
        l.upper.reset();
    if (b.m_EmptyLimits.lclr)
        l.lower.reset();
    return l;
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
    if (!upper && !lower)
        return PointZone::Inside;
    const double g = band * (upper ? *upper - centre : centre - *lower);
    const bool above = upper && v > centre + g;
    const bool below = sides == WarningSides::Both && lower && v < centre - g;
    return above || below ? PointZone::Warning : PointZone::Inside;
}

} // namespace stats
