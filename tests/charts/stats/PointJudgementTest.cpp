// Each plotted point against the limits drawn at it: attribute subgroups of
// different sizes by their own limits, extended limits left empty judging
// nothing; and the figures a single-sample subgroup and a zero spread give.
#include "charts/stats/ChartStatistics.h"
#include "charts/stats/PointJudgement.h"
#include "SubgroupTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace stats {
namespace {

using test::kTol;
using test::M;
using test::SubgroupTable;

// Subgroup 4 (n 200) lies above its own limit, under the last subgroup's
// (n 30); in the reverse, subgroup 3 (n 30) lies under its own limit, above
// the others' (n 200).
const std::vector<std::pair<double, double>> kOutsideOwn = {{200, 4}, {200, 6}, {200, 5}, {200, 21},
                                                            {200, 7}, {200, 6}, {200, 5}, {30, 1}};
const std::vector<std::pair<double, double>> kInsideOwn = {{200, 4}, {200, 6}, {30, 3}, {200, 5},
                                                           {200, 7}, {200, 6}, {200, 5}, {200, 4}};
// NP limits grow with n: the small subgroup's lie lower.
const std::vector<std::pair<double, double>> kNpOutsideOwn = {{200, 4}, {200, 6}, {200, 5}, {20, 13},
                                                              {200, 7}, {200, 6}, {200, 5}, {200, 4}};
const std::vector<std::pair<double, double>> kNpInsideOwn = {{200, 4}, {200, 6}, {200, 13}, {200, 5},
                                                             {200, 7}, {200, 6}, {200, 5}, {20, 4}};

struct AttributeCase {
    const char* name;
    const char* chart;
    const std::vector<std::pair<double, double>>* subgroups;  // (pieces, nonconforming = defects)
    int outside;        // 1-based, 0 none
    double ownUcl;      // the limit at the subgroup in question, worked out by hand
    int inQuestion;     // 1-based
};

class AttributeJudgementTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeJudgementTest, EachSubgroupByItsOwnLimits)
{
    const AttributeCase& c = GetParam();
    SubgroupTable t = SubgroupTable::Attribute(1);
    for (auto [n, x] : *c.subgroups)
        t.Add({n, x, x}, {{"Desc_#1", "Scratch"}});
    StatisticsInput in = t.Input(1);
    in.m_AttributeFlag = 1;
    in.m_ChartType = c.chart;
    const StatisticsBlock b = ComputeStatistics(in);
    const PointLimits own = UpperLimitsAt(b, c.inQuestion - 1);
    ASSERT_TRUE(own.upper);
    EXPECT_NEAR(*own.upper, c.ownUcl, 5e-5);
    for (int sg = 0; sg < b.m_NumSgs; ++sg)
        EXPECT_EQ(IsOutside(b.m_UpperValues[sg], UpperLimitsAt(b, sg)), sg + 1 == c.outside) << "subgroup " << sg + 1;
    // The statistics box's limits stay the last subgroup's.
    EXPECT_EQ(b.m_UCL, b.m_SgUCL.back());
}

INSTANTIATE_TEST_SUITE_P(VaryingSizes, AttributeJudgementTest, ::testing::Values(
    // p-bar 55/1430 = 0.038462; UCL = p-bar + 3 sqrt(p-bar (1 - p-bar) / n)
    AttributeCase{"PAboveItsOwn", "P", &kOutsideOwn, 4, 0.0793, 4},
    // p-bar 40/1430 = 0.027972; at n 30: 0.027972 + 3 sqrt(0.027972 × 0.972028 / 30)
    AttributeCase{"PUnderItsOwn", "P", &kInsideOwn, 0, 0.1183, 3},
    // u-bar 55/1430; UCL = u-bar + 3 sqrt(u-bar / n)
    AttributeCase{"UAboveItsOwn", "U", &kOutsideOwn, 4, 0.0801, 4},
    AttributeCase{"UUnderItsOwn", "U", &kInsideOwn, 0, 0.1196, 3},
    // np-bar 50/8 = 6.25; UCL = 6.25 + 3 sqrt((1 - 6.25 / n) 6.25)
    AttributeCase{"NpAboveItsOwn", "N", &kNpOutsideOwn, 4, 12.4687, 4},
    AttributeCase{"NpUnderItsOwn", "N", &kNpInsideOwn, 0, 13.6319, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Averages near 10.05, ranges up to 0.2.
SubgroupTable SteadyTable()
{
    SubgroupTable t = SubgroupTable::Variable(5);
    t.Add({10.1, 10.0, 10.1, 10.05, 10.1}).Add({10.0, 10.1, 9.9, 10.0, 10.1}).Add({10.2, 10.0, 10.1, 10.1, 10.0});
    return t;
}

struct EnteredCase {
    const char* name;
    std::optional<double> uclx, lclx, uclr, lclr;
    bool rangesJudged, rangeOutside;
};

class EnteredLimitsTest : public ::testing::TestWithParam<EnteredCase> {};

TEST_P(EnteredLimitsTest, AnEmptyLimitJudgesNothing)
{
    const EnteredCase& c = GetParam();
    SubgroupTable t = SteadyTable();
    StatisticsInput in = t.Input(5);
    in.m_UCLx = c.uclx;
    in.m_LCLx = c.lclx;
    in.m_UCLr = c.uclr;
    in.m_LCLr = c.lclr;
    const StatisticsBlock b = ComputeStatistics(in);
    ASSERT_TRUE(b.m_UseExtendedLimits);
    const PointLimits ranges = LowerLimits(b);
    EXPECT_EQ(ranges.upper.has_value(), c.rangesJudged);
    bool anyRangeOut = false, anyAverageOut = false;
    for (int sg = 0; sg < b.m_NumSgs; ++sg) {
        anyRangeOut = anyRangeOut || IsOutside(b.m_LowerValues[sg], ranges);
        anyAverageOut = anyAverageOut || IsOutside(b.m_UpperValues[sg], UpperLimitsAt(b, sg));
    }
    EXPECT_EQ(anyRangeOut, c.rangeOutside);
    EXPECT_FALSE(anyAverageOut);
}

INSTANTIATE_TEST_SUITE_P(Extended, EnteredLimitsTest, ::testing::Values(
    EnteredCase{"OnlyTheXLimits", 10.3, 9.7, std::nullopt, std::nullopt, false, false},
    EnteredCase{"RangeLimitEntered", 10.3, 9.7, 0.15, 0.0, true, true},
    EnteredCase{"UpperXAloneWithLowerXEmpty", 10.3, std::nullopt, std::nullopt, std::nullopt, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An entered 0 for an X limit stays a limit: every average is above it.
TEST(EnteredLimitsTest, AnEnteredZeroForAnXLimitStaysALimit)
{
    SubgroupTable t = SteadyTable();
    StatisticsInput in = t.Input(5);
    in.m_UCLx = 0.0;
    in.m_LCLx = -1.0;
    const StatisticsBlock b = ComputeStatistics(in);
    ASSERT_TRUE(b.m_UseExtendedLimits);
    EXPECT_TRUE(IsOutside(b.m_UpperValues[0], UpperLimitsAt(b, 0)));
}

// Size 5 with blanks; subgroup 3 holds one sample, which has no range.
// R-bar = (0.4 + 0.3 + 0.5) / 3 = 0.4 (not 1.2 / 4 = 0.3); sigma = 0.4 / 2.326;
// the mean counts all 13 samples: 131.0 / 13.
TEST(SingleSampleSubgroupTest, GivesNoRangeToRBar)
{
    SubgroupTable t = SubgroupTable::Variable(5);
    t.Add({10.0, 10.2, 9.9, 10.1, 10.3}).Add({10.1, 9.8, 10.0, M, M}).Add({M, 10.2, M, M, M}).Add({9.9, 10.4, 10.0, 10.1, M});
    StatisticsInput in = t.Input(5);
    in.m_USL = 10.6;
    in.m_LSL = 9.4;
    const StatisticsBlock b = ComputeStatistics(in);
    const double mean = 131.0 / 13, sigma = 0.4 / 2.326;
    EXPECT_NEAR(b.m_GrandCentre, mean, kTol);
    EXPECT_NEAR(b.m_MeanRange, 0.4, kTol);
    EXPECT_NEAR(b.m_Sigma, sigma, kTol);
    EXPECT_NEAR(b.m_Cp, 1.2 / (6 * sigma), 1e-10);
    EXPECT_NEAR(b.m_Cpk, (10.6 - mean) / (3 * sigma), 1e-10);
    EXPECT_NEAR(b.m_UpperValues[2], 10.2, kTol);
    EXPECT_EQ(b.m_LowerValues[2], kNoLowerPoint);
}

// No spread to divide by: Cp and Cpk cannot be computed.
TEST(ZeroSpreadTest, CpAndCpkAreUndefined)
{
    const struct {
        const char* name;
        std::vector<std::vector<double>> subgroups;
    } cases[] = {
        {"all alike", {{10, 10, 10, 10, 10}, {10, 10, 10, 10, 10}}},
        {"one sample", {{10.2, M, M, M, M}}},
        {"no sample", {{M, M, M, M, M}}},
    };
    for (const auto& c : cases) {
        SubgroupTable t = SubgroupTable::Variable(5);
        for (const auto& sg : c.subgroups)
            t.Add(sg);
        StatisticsInput in = t.Input(5);
        in.m_USL = 10.6;
        in.m_LSL = 9.4;
        const StatisticsBlock b = ComputeStatistics(in);
        EXPECT_TRUE(std::isnan(b.m_Cp)) << c.name;
        EXPECT_TRUE(std::isnan(b.m_Cpk)) << c.name;
    }
}

} // namespace
} // namespace stats
