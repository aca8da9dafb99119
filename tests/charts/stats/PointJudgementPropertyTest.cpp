// Random subgroup sets judged against limits worked out here from the plain
// formulas: p-bar with each subgroup's own limits, R-bar over the subgroups
// that hold a range, sigma = R-bar / d2.
#include "charts/stats/ChartStatistics.h"
#include "charts/stats/PointJudgement.h"
#include "SubgroupTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace stats {
namespace {

using test::M;
using test::SubgroupTable;

// Feeds seeded random subgroups to ComputeStatistics and checks its values and judgements against
// a second calculation made here. The attribute test covers four chart types and judges each point
// by the limits of its own subgroup size, leaving the expected values to AttributeOracle. The
// variable test works out means, ranges and sigma inline, with blanks left out, and judges ranges
// by one common limit. The seed is part of the failure messages, so a failing set can be generated
// again.
constexpr int kSeeds = 400;
// A point this close to a limit is left out: either side is right.
constexpr double kMargin = 1e-6;

// A limit that is not set is near nothing, so it never causes a point to be skipped.
bool Near(double v, const std::optional<double>& limit)
{
    return limit && std::fabs(v - *limit) < kMargin;
}

struct Attr {
    double n, x;
};

std::vector<Attr> RandomAttributes(std::mt19937& rng)
{
    // The standard leaves the algorithm of these distributions to the library, so a seed gives the
    // same subgroups only with the same standard library.
    std::uniform_int_distribution<int> count(1, 25), size(1, 300), share(0, 30);
    std::vector<Attr> sgs(count(rng));
    for (Attr& a : sgs) {
        a.n = size(rng);
        // The count never exceeds n, which keeps p-bar at most 1 and the root in the P limits
        // real. About one subgroup in four has its share tripled, which helps points reach beyond
        // the limits: n 200 at 10 percent gives 20, or 60 when tripled.
        a.x = std::min<double>(a.n, std::round(a.n * share(rng) / 100.0 * (rng() % 4 == 0 ? 3 : 1)));
    }
    return sgs;
}

// The plotted value and the limits at each subgroup, from the textbook.
void AttributeOracle(const std::string& chart, const std::vector<Attr>& sgs, std::vector<double>& v,
                     std::vector<double>& ucl, std::vector<double>& lcl)
{
    // The averages need the totals of all subgroups, so this pass must finish before the first
    // limit is worked out.
    double sumN = 0, sumX = 0;
    for (const Attr& a : sgs)
        sumN += a.n, sumX += a.x;
    const double k = static_cast<double>(sgs.size());
    for (const Attr& a : sgs) {
        double value = 0, centre = 0, half = 0;
        if (chart == "P") {
            const double p = sumX / sumN;
            value = a.x / a.n, centre = p, half = 3 * std::sqrt(p * (1 - p) / a.n);
        } else if (chart == "U") {
            const double u = sumX / sumN;
            value = a.x / a.n, centre = u, half = 3 * std::sqrt(u / a.n);
        } else if (chart == "N") {
            // np-bar is an average over subgroups, so a small one can hold fewer pieces than it.
            // With np-bar 6.25 and n 5, 1 - 6.25 / 5 is -0.25; the root is then taken of 0 and
            // both limits fall on the centre.
            const double np = sumX / k;
            value = a.x, centre = np, half = 3 * std::sqrt(std::max(0.0, np * (1 - np / a.n)));
        } else {
            const double c = sumX / k;
            value = a.x, centre = c, half = 3 * std::sqrt(c);
        }
        v.push_back(value);
        ucl.push_back(centre + half);
        // Left unclipped: the values are never negative, so a lower limit below 0 puts no point
        // outside.
        lcl.push_back(centre - half);
    }
}

class AttributePropertyTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AttributePropertyTest, EveryPointByTheLimitsAtIt)
{
    const std::string chart = GetParam();
    int judged = 0, outside = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        std::mt19937 rng(seed);
        const std::vector<Attr> sgs = RandomAttributes(rng);
        SubgroupTable t = SubgroupTable::Attribute(1);
        // The same count goes in as nonconforming pieces and as defects, so one table serves all
        // four chart types.
        for (const Attr& a : sgs)
            t.Add({a.n, a.x, a.x}, {{"Desc_#1", "Scratch"}});
        StatisticsInput in = t.Input(1);
        in.m_AttributeFlag = 1;
        in.m_ChartType = chart;
        const StatisticsBlock b = ComputeStatistics(in);
        std::vector<double> v, ucl, lcl;
        AttributeOracle(chart, sgs, v, ucl, lcl);
        // Must stop the test on a mismatch, because the loop below indexes the result by the
        // generated subgroups.
        ASSERT_EQ(b.m_NumSgs, static_cast<int>(sgs.size())) << "seed " << seed;
        for (std::size_t sg = 0; sg < sgs.size(); ++sg) {
            const PointLimits at = UpperLimitsAt(b, static_cast<int>(sg));
            ASSERT_NEAR(b.m_UpperValues[sg], v[sg], 1e-9) << "seed " << seed << " subgroup " << sg + 1;
            // Skipped points are not counted in judged either, so the two closing checks see only
            // points that were really compared.
            if (Near(v[sg], ucl[sg]) || Near(v[sg], lcl[sg]))
                continue;
            const bool expected = v[sg] > ucl[sg] || v[sg] < lcl[sg];
            ++judged;
            outside += expected;
            EXPECT_EQ(IsOutside(b.m_UpperValues[sg], at), expected)
                << chart << " seed " << seed << " subgroup " << sg + 1 << " value " << v[sg] << " own limits "
                << lcl[sg] << ".." << ucl[sg] << " judged by " << at.lower.value_or(NAN) << ".."
                << at.upper.value_or(NAN);
        }
    }
    // The generator reaches both sides.
    EXPECT_GT(outside, 0);
    EXPECT_GT(judged - outside, 0);
}

// The string selects both the chart type under test and the oracle's formula; "C" is the oracle's
// final else branch, so a misspelt name would be given the C limits.
INSTANTIATE_TEST_SUITE_P(Charts, AttributePropertyTest, ::testing::Values("P", "U", "N", "C"));

// Size 5: some samples blank, some subgroups of one sample, some without spread.
std::vector<std::vector<double>> RandomVariables(std::mt19937& rng)
{
    std::uniform_int_distribution<int> count(2, 20), hundredths(950, 1050), kind(0, 9);
    std::vector<std::vector<double>> sgs(count(rng));
    for (auto& sg : sgs) {
        // One draw decides the shape: 0 makes all five alike, 1 leaves only the third sample, 2
        // blanks one at random, and 3 to 9 keep all five. At least one sample always remains,
        // which the division by present.size() and the minmax_element dereference in the test
        // depend on.
        const int k = kind(rng);
        const double same = hundredths(rng) / 100.0;
        for (int i = 0; i < 5; ++i)
            sg.push_back(k == 0 ? same : hundredths(rng) / 100.0);
        if (k == 1)
            for (int i = 0; i < 5; ++i)
                if (i != 2)
                    sg[i] = M;
        if (k == 2)
            sg[rng() % 5] = M;
    }
    return sgs;
}

TEST(VariablePropertyTest, SigmaFromTheRangesThatExistAndPointsByTheCommonLimits)
{
    // The factors of size 5 hold for every subgroup, even one with blanks, as they follow the
    // table's size and not the samples present.
    constexpr double kD2 = 2.326, kD4 = 2.114;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        std::mt19937 rng(seed);
        const auto sgs = RandomVariables(rng);
        SubgroupTable t = SubgroupTable::Variable(5);
        double sum = 0, ranges = 0;
        int samples = 0, withRange = 0;
        std::vector<double> means, rs;
        for (const auto& sg : sgs) {
            t.Add(sg);
            std::vector<double> present;
            for (double x : sg)
                if (x != M)
                    present.push_back(x);
            double s = 0;
            for (double x : present)
                s += x;
            // The grand mean weighs samples, not subgroups: five samples averaging 10.0 and a
            // single 10.6 give 60.6 / 6 = 10.1, not 10.3.
            sum += s, samples += static_cast<int>(present.size());
            means.push_back(s / present.size());
            const auto [lo, hi] = std::minmax_element(present.begin(), present.end());
            // A single sample has no range, which is not a range of 0: it gets the marker value
            // and stays out of R-bar, whereas five equal samples count with 0.
            rs.push_back(present.size() > 1 ? *hi - *lo : kNoLowerPoint);
            if (present.size() > 1)
                ranges += *hi - *lo, ++withRange;
        }
        StatisticsInput in = t.Input(5);
        in.m_USL = 10.6;
        in.m_LSL = 9.4;
        const StatisticsBlock b = ComputeStatistics(in);
        const double rbar = withRange ? ranges / withRange : 0.0;
        EXPECT_NEAR(b.m_GrandCentre, sum / samples, 1e-9) << "seed " << seed;
        EXPECT_NEAR(b.m_MeanRange, rbar, 1e-9) << "seed " << seed;
        EXPECT_NEAR(b.m_Sigma, rbar / kD2, 1e-9) << "seed " << seed;
        // Comparing with 0.0 exactly is sound here, since equal samples subtract to exactly 0 and
        // a set without ranges is given 0.0.
        EXPECT_EQ(std::isnan(b.m_Cpk), rbar == 0.0) << "seed " << seed;
        const PointLimits lower = LowerLimits(b);
        for (std::size_t sg = 0; sg < sgs.size(); ++sg) {
            EXPECT_NEAR(b.m_UpperValues[sg], means[sg], 1e-9) << "seed " << seed << " subgroup " << sg + 1;
            EXPECT_NEAR(b.m_LowerValues[sg], rs[sg], 1e-9) << "seed " << seed << " subgroup " << sg + 1;
            // D4 as a widened float is 2.1140000820159912, but ranges reach at most 1.0, so that
            // difference moves the limit by less than 1e-7, well inside the margin. Near also
            // drops the case where the range and R-bar are both 0.
            if (rs[sg] != kNoLowerPoint && !Near(rs[sg], kD4 * rbar) && withRange) {
                EXPECT_EQ(IsOutside(rs[sg], lower), rs[sg] > kD4 * rbar) << "seed " << seed << " subgroup " << sg + 1;
            }
        }
    }
}

} // namespace
} // namespace stats
