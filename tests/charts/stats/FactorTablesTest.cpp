// Factor lookups against the published constants; the single-precision
// values were worked out apart from this code (float rounding of the
// decimal constants), as were the S-chart factors from the gamma function.
#include "charts/stats/FactorTables.h"

#include <gtest/gtest.h>

namespace stats {
namespace {

// Compares the chart factors looked up by subgroup size with rows written out here, one struct and
// one parameterized test for each of three lookups. Table constants are compared exactly, so even
// a change in the precision of a stored constant fails, while the factors computed from the gamma
// function get a small tolerance. Some rows and the d2 list test also pin what sizes beyond a
// table give, which differs from lookup to lookup.
struct FactorCase {
    int n;
    double A2, D3, D4, d2;
};

class ControlChartFactorsTest : public ::testing::TestWithParam<FactorCase> {};

TEST_P(ControlChartFactorsTest, RowOfSubgroupSize)
{
    const FactorCase& c = GetParam();
    ControlChartFactors f = LookupControlChartFactors(c.n);
    // A2, D3 and D4 are expected as floats widened to double, so 0.577 appears as
    // 0.57700002193450928; d2 is expected as the plain double.
    EXPECT_EQ(f.A2, c.A2) << "n = " << c.n;
    EXPECT_EQ(f.D3, c.D3) << "n = " << c.n;
    EXPECT_EQ(f.D4, c.D4) << "n = " << c.n;
    EXPECT_EQ(f.d2, c.d2) << "n = " << c.n;
}

INSTANTIATE_TEST_SUITE_P(Table, ControlChartFactorsTest, ::testing::Values(
    // n = 1: E2 with the moving range's n = 2 values.
    FactorCase{1, 2.6600000858306885, 0.0, 3.2669999599456787, 1.128},
    FactorCase{2, 1.8799999952316284, 0.0, 3.2669999599456787, 1.128},
    FactorCase{5, 0.57700002193450928, 0.0, 2.1140000820159912, 2.326},
    FactorCase{7, 0.41899999976158142, 0.075999997556209564, 1.9240000247955322, 2.704},
    FactorCase{25, 0.15299999713897705, 0.45899999141693115, 1.5410000085830688, 3.931},
    // Above 25: the n = 25 factors with d2 of n, up to 50, then 4.498.
    FactorCase{26, 0.15299999713897705, 0.45899999141693115, 1.5410000085830688, 3.962},
    FactorCase{33, 0.15299999713897705, 0.45899999141693115, 1.5410000085830688, 4.1622},
    FactorCase{50, 0.15299999713897705, 0.45899999141693115, 1.5410000085830688, 4.498},
    FactorCase{60, 0.15299999713897705, 0.45899999141693115, 1.5410000085830688, 4.498}));

// Runs without the Table/ prefix that the parameterized rows carry, so a test filter written for
// one form misses the other.
TEST(ControlChartFactorsTest, A2TimesUnitRangeKeepsTheFloatRounding)
{
    EXPECT_EQ(LookupControlChartFactors(2).A2 * 1.0, 1.8799999952316284);
    // The double 1.88 and the widened float 1.88 are different numbers; a table kept in double
    // precision would fail here.
    EXPECT_NE(LookupControlChartFactors(2).A2, 1.88);
}

// This list is not interchangeable with the d2 of the factor rows: size 1 gives 0 instead of
// 1.128, and size 50 repeats the entry of 40, 4.322, where LookupControlChartFactors gives 4.498.
TEST(D2TableTest, SubgroupStatisticsListStopsAt40)
{
    EXPECT_EQ(SubgroupStatsD2(1), 0.0);
    EXPECT_EQ(SubgroupStatsD2(2), 1.128);
    EXPECT_EQ(SubgroupStatsD2(37), 4.2566);
    EXPECT_EQ(SubgroupStatsD2(40), 4.322);
    EXPECT_EQ(SubgroupStatsD2(41), 4.322);
    EXPECT_EQ(SubgroupStatsD2(50), 4.322);
}

struct MedianCase {
    int n;
    double A2, D3, D4;
};

class MedianFactorTest : public ::testing::TestWithParam<MedianCase> {};

// A size without a row falls back to the row of 2, not to the nearest one: 12 gives A2 2.224, not
// the 0.369 of size 10.
TEST_P(MedianFactorTest, RowOrTheRowOfTwo)
{
    const MedianCase& c = GetParam();
    MedianFactors f = LookupMedianFactors(c.n);
    EXPECT_EQ(f.A2, c.A2);
    EXPECT_EQ(f.D3, c.D3);
    EXPECT_EQ(f.D4, c.D4);
}

INSTANTIATE_TEST_SUITE_P(Table, MedianFactorTest, ::testing::Values(
    MedianCase{2, 2.224, 0.0, 3.865}, MedianCase{5, 0.712, 0.0, 2.179},
    MedianCase{8, 0.441, 0.139, 1.901}, MedianCase{10, 0.369, 0.227, 1.809},
    MedianCase{1, 2.224, 0.0, 3.865}, MedianCase{12, 2.224, 0.0, 3.865}));

struct StdDevCase {
    int n;
    double c4, A3, B3, B4;
};

class StdDevChartFactorTest : public ::testing::TestWithParam<StdDevCase> {};

// B3 is expected as 0 where 1 - 3 sqrt(1 - c4²) / c4 is negative: about 1 - 1.089 = -0.089 for n =
// 5, but 0.030 for n = 6.
TEST_P(StdDevChartFactorTest, FromGammaFunction)
{
    const StdDevCase& c = GetParam();
    StdDevChartFactors f = LookupStdDevChartFactors(c.n);
    EXPECT_NEAR(f.c4, c.c4, 1e-13);
    EXPECT_NEAR(f.A3, c.A3, 1e-13);
    EXPECT_NEAR(f.B3, c.B3, 1e-13);
    EXPECT_NEAR(f.B4, c.B4, 1e-13);
}

// Published: c4(5) 0.9400, A3(5) 1.427, B4(5) 2.089, B3(6) 0.030, B4(6) 1.970.
INSTANTIATE_TEST_SUITE_P(Table, StdDevChartFactorTest, ::testing::Values(
    StdDevCase{2, 0.79788456080286552, 2.6586807763582736, 0.0, 3.2665319192886},
    StdDevCase{5, 0.93998560298662537, 1.4272992929222166, 0.0, 2.0889978686302824},
    StdDevCase{6, 0.95153286194814446, 1.2871282962146755, 0.030363209495969157, 1.9696367905040308},
    StdDevCase{10, 0.97265927412158837, 0.97535007714522914, 0.28370555644201445, 1.7162944435579854}));

} // namespace
} // namespace stats
