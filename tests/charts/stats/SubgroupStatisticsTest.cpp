// The shared subgroup routines. Expected texts and figures were worked out
// by hand and with a separate script (normal tails by the 26.2.16 formula
// with single-precision coefficients).
#include "charts/stats/SubgroupStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace stats {
namespace {

struct FormatCase {
    const char* name;
    SubgroupStatsFormat format;
    std::vector<std::string> samples;
    SubgroupStatsTexts expected;
};

class FormatSubgroupStatsTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatSubgroupStatsTest, Texts)
{
    const FormatCase& c = GetParam();
    SubgroupStatsTexts t = FormatSubgroupStats(c.format, c.samples);
    EXPECT_EQ(t.min, c.expected.min);
    EXPECT_EQ(t.max, c.expected.max);
    EXPECT_EQ(t.mean, c.expected.mean);
    EXPECT_EQ(t.median, c.expected.median);
    EXPECT_EQ(t.range, c.expected.range);
    EXPECT_EQ(t.sigma, c.expected.sigma);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatSubgroupStatsTest, ::testing::Values(
    // A blank sample is absent; sigma 4 / 2.326 uses d2 of the size 5, not of the 4 values.
    FormatCase{"RangeOverD2", {5, false, "%6.3f", "%7.4f"}, {"1", "2", "   ", "4", "5"},
               {" 1.000", " 5.000", " 3.0000", " 3.000", " 4.000", " 1.7197"}},
    // Sample deviation of 1, 2, 4, 5: sqrt(10 / 3).
    FormatCase{"Rms", {5, true, "%6.3f", "%7.4f"}, {"1", "2", "", "4", "5"},
               {" 1.000", " 5.000", " 3.0000", " 3.000", " 4.000", " 1.8257"}},
    FormatCase{"AllBlank", {3, false, "%7.3f", "%9.4f"}, {"", " ", "\t"},
               {"-------", "-------", "---------", "-------", "-------", "---------"}},
    FormatCase{"DashesStopAt17", {2, true, "%20.3f", "%4.1f"}, {"", ""},
               {"-----------------", "-----------------", "----", "-----------------",
                "-----------------", "----"}},
    FormatCase{"IndividualHasNoSigma", {1, false, "%5.2f", "%5.2f"}, {"7"},
               {" 7.00", " 7.00", " 7.00", " 7.00", " 0.00", " 0.00"}},
    FormatCase{"IndividualHasNoRmsSigma", {1, true, "%5.2f", "%5.2f"}, {"7"},
               {" 7.00", " 7.00", " 7.00", " 7.00", " 0.00", " 0.00"}},
    // Size 50 takes 4.322: 9 / 4.322.
    FormatCase{"SizeAbove40", {50, false, "%4.1f", "%7.4f"},
               [] { std::vector<std::string> s(50); s[0] = "1"; s[49] = "10"; return s; }(),
               {" 1.0", "10.0", " 5.5000", " 5.5", " 9.0", " 2.0824"}},
    // "abc" is 0: range 4 over d2 1.693.
    FormatCase{"TextCountsAsZero", {3, false, "%5.3f", "%6.4f"}, {"abc", "4", "2"},
               {"0.000", "4.000", "2.0000", "2.000", "4.000", "2.3627"}},
    FormatCase{"OnlyTheSubgroupSizeIsRead", {2, false, "%3.1f", "%3.1f"}, {"1", "3", "100"},
               {"1.0", "3.0", "2.0", "2.0", "2.0", "1.8"}},
    // Values beyond a billion keep their own extremes.
    FormatCase{"LargeValues", {2, false, "%.1f", "%.1f"}, {"2000000000", "2000000004"},
               {"2000000000.0", "2000000004.0", "2000000002.0", "2000000002.0", "4.0", "3.5"}},
    FormatCase{"NegativeValues", {2, false, "%.1f", "%.1f"}, {"-2000000000", "-2000000004"},
               {"-2000000004.0", "-2000000000.0", "-2000000002.0", "-2000000002.0", "4.0", "3.5"}},
    // Squares of 1E300 overflow; the deviation sqrt(4 / 3) E300 does not.
    FormatCase{"HugeValuesByRms", {3, true, "%.3e", "%.3e"}, {"1E300", "-1E300", "1E300"},
               {"-1.000e+300", "1.000e+300", "3.333e+299", "1.000e+300", "2.000e+300", "1.155e+300"}},
    // The range 2E308 overflows and is dashes; its half over d2 1.128 does not.
    FormatCase{"HugeValuesByRange", {2, false, "%.3e", "%.3e"}, {"1E308", "-1E308"},
               {"-1.000e+308", "1.000e+308", "0.000e+00", "0.000e+00", "---------", "1.773e+308"}},
    // Their sum overflows; the mean and the median of two are the value.
    FormatCase{"TwiceTheLargest", {2, true, "%.3e", "%.3e"}, {"1.7E308", "1.7E308"},
               {"1.700e+308", "1.700e+308", "1.700e+308", "1.700e+308", "0.000e+00", "0.000e+00"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatSubgroupStatsTest, ForeignFormatIsNotHandedToPrintf)
{
    SubgroupStatsTexts t = FormatSubgroupStats({2, false, "%s%n", "%d"}, std::vector<std::string>{"1", "2"});
    EXPECT_EQ(t.min, "1.000000");
    EXPECT_EQ(t.mean, "1.500000");
}

struct TailCase {
    double sigma, usl, lsl, tolerance, mean;
    double below, above, zLower, zUpper, within;
};

class PercentOutOfSpecTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(PercentOutOfSpecTest, Shares)
{
    const TailCase& c = GetParam();
    OutOfSpec r = PercentOutOfSpec(c.sigma, c.usl, c.lsl, c.tolerance, c.mean);
    EXPECT_NEAR(r.pctBelow, c.below, 1e-12);
    EXPECT_NEAR(r.pctAbove, c.above, 1e-12);
    EXPECT_NEAR(r.zLower, c.zLower, 1e-6);
    EXPECT_NEAR(r.zUpper, c.zUpper, 1e-6);
    EXPECT_NEAR(r.pctWithin, c.within, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentOutOfSpecTest, ::testing::Values(
    // z = 3 on both sides: 0.135490 % each.
    TailCase{1, 13, 7, 6, 10, 0.13549043418195439, 0.13549043418195439, 3, 3, 99.729019131636093},
    // No lower limit.
    TailCase{1, 13, 7, -2, 10, 0, 0.13549043418195439, 3, 3, 99.86450956581804},
    // No upper limit: one sigma above the LSL.
    TailCase{1, 1e9, 3, -1, 4, 15.864866182365814, 0, 1, 999999996, 84.135133817634184},
    // Mean on the USL: half beyond it.
    TailCase{2, 13, 7, 6, 13, 0.13549043418195439, 49.999994649767096, 3, 0, 49.86451491605095},
    // Sigma 0: all beyond a limit the mean has passed, nothing beyond the other.
    TailCase{0, 13, 7, 6, 14, 0, 100, 0, 0, 0},
    TailCase{0, 13, 7, 6, 5, 100, 0, 0, 0, 0},
    TailCase{0, 13, 7, 6, 10, 0, 0, 0, 0, 100},
    // Mean above the USL: the far tail plus the near half.
    TailCase{1, 13, 7, 6, 16, 0.0, 99.86450956581804, 9, -3, 0.13549043418195439}));

TEST(PercentOutOfSpecTest, ApproximationAtThreeSigmas)
{
    OutOfSpec r = PercentOutOfSpec(1.0, 3.0, -3.0, 6.0, 0.0);
    EXPECT_NEAR(r.pctAbove, 0.135490, 5e-7);
}

struct QuartileCase {
    std::vector<double> values;
    double median, q1, q3;
};

class MedianQuartilesTest : public ::testing::TestWithParam<QuartileCase> {};

TEST_P(MedianQuartilesTest, Figures)
{
    const QuartileCase& c = GetParam();
    std::vector<double> copy = c.values;
    Quartiles q = MedianQuartiles(c.values);
    EXPECT_EQ(q.median, c.median);
    EXPECT_EQ(q.q1, c.q1);
    EXPECT_EQ(q.q3, c.q3);
    EXPECT_EQ(copy, c.values);
}

INSTANTIATE_TEST_SUITE_P(Cases, MedianQuartilesTest, ::testing::Values(
    QuartileCase{{3, 1, 2}, 2, 1.5, 2.5},
    QuartileCase{{8, 3, 5, 1, 7, 2, 6, 4}, 4.5, 2.5, 6.5},  // k = 2, m = 6
    QuartileCase{{5, 1, 4, 2, 3}, 3, 1.5, 3.5},             // k = 1, m = 3
    QuartileCase{{9, 1, 8, 2, 7, 3, 6, 4, 5}, 5, 2.5, 6.5}, // k = 2, m = 6
    QuartileCase{{7}, 7, 7, 7},
    QuartileCase{{4, 9}, 6.5, 6.5, 6.5},
    QuartileCase{{}, 0, 0, 0}));

TEST(MedianQuartilesTest, NotANumberSortsLast)
{
    Quartiles q = MedianQuartiles(std::vector<double>{std::nan(""), 3, 1, 2});
    EXPECT_EQ(q.median, 2.5);
    EXPECT_EQ(q.q1, 1.5);
}

} // namespace
} // namespace stats
