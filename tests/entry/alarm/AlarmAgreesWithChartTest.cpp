// The alarm's test of a new subgroup and the chart's judgement of the same
// subgroup agree: a point drawn outside an extended limit raises the alarm,
// and no alarm is raised for a subgroup whose points lie within them.
#include "charts/stats/ChartStatistics.h"
#include "charts/stats/PointJudgement.h"
#include "entry/alarm/OutOfControlTest.h"
#include "SubgroupTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

using stats::test::M;

constexpr int kSeeds = 600;

std::string Text(double v)
{
    if (v == M)
        return {};
    char s[32];
    std::snprintf(s, sizeof s, "%.2f", v);
    return s;
}

// An entered limit, or none; drawn from hundredths so no value meets one.
std::optional<double> RandomLimit(std::mt19937& rng, int from, int to)
{
    if (rng() % 3 == 0)
        return std::nullopt;
    return (std::uniform_int_distribution<int>(from, to)(rng) + 0.5) / 100.0;
}

// The chart plots averages and ranges, medians under MEDIAN=1, standard
// deviations under XBARS=1.
class AlarmAgreesWithChartTest : public ::testing::TestWithParam<ooc::Plotted> {};

TEST_P(AlarmAgreesWithChartTest, ForEveryNewSubgroup)
{
    const ooc::Plotted plotted = GetParam();
    int alarms = 0, quiet = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> hundredths(950, 1050), kind(0, 5);
        stats::test::SubgroupTable t = stats::test::SubgroupTable::Variable(5);
        std::vector<std::string> last;
        for (int i = 0; i < 4; ++i) {
            std::vector<double> sg;
            const int k = kind(rng);
            for (int s = 0; s < 5; ++s)
                sg.push_back(k == 0 && s != 3 ? M : k == 1 && s > 0 ? sg[0] : hundredths(rng) / 100.0);
            t.Add(sg);
            last.clear();
            for (double v : sg)
                last.push_back(Text(v));
        }
        stats::StatisticsInput in = t.Input(5);
        in.m_FmtSamps = in.m_FmtCalcs = "%.4f";
        in.m_MedianMode = plotted.median;
        if (plotted.stdDev)
            in.m_SpecialOptions = "XBARS=1";
        in.m_UCLx = RandomLimit(rng, 1000, 1040);
        in.m_LCLx = RandomLimit(rng, 960, 1000);
        in.m_UCLr = RandomLimit(rng, 0, 80);
        in.m_LCLr = RandomLimit(rng, 0, 10);
        if (!in.m_UCLx && !in.m_LCLx && !in.m_UCLr && !in.m_LCLr)
            continue;
        const stats::StatisticsBlock b = stats::ComputeStatistics(in);
        ASSERT_TRUE(b.m_UseExtendedLimits) << "seed " << seed;
        const int sg = b.m_NumSgs - 1;
        const double lower = b.m_LowerValues[sg];
        const bool drawnOutside = stats::IsOutside(b.m_UpperValues[sg], stats::UpperLimitsAt(b, sg)) ||
                                  (lower != stats::kNoLowerPoint && stats::IsOutside(lower, stats::LowerLimits(b)));
        const ooc::OocResult r =
            ooc::TestSubgroup(last, {5, false, "%.4f", "%.4f"}, {in.m_UCLx, in.m_LCLx, in.m_UCLr, in.m_LCLr}, plotted);
        EXPECT_EQ(r.OutOfControl(), drawnOutside)
            << "seed " << seed << " mean " << r.averageText << " range " << r.rangeText << " reason " << r.reason;
        (r.OutOfControl() ? alarms : quiet)++;
    }
    EXPECT_GT(alarms, 0);
    EXPECT_GT(quiet, 0);
}

INSTANTIATE_TEST_SUITE_P(Charts, AlarmAgreesWithChartTest,
                         ::testing::Values(ooc::Plotted{}, ooc::Plotted{true, false}, ooc::Plotted{false, true}),
                         [](const auto& info) {
                             return info.param.median ? "Medians" : info.param.stdDev ? "StdDevs" : "Averages";
                         });

} // namespace
