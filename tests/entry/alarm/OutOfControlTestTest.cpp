// The out-of-control test of a subgroup's mean and range as displayed.
#include "entry/alarm/OutOfControlTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each row runs one subgroup through TestSubgroup with the format and limits fixed in the test
// body. The places in failed count from 0: the range above its limit is 0, the mean too high 2 and
// the mean too low 3; no row sets 1.
struct Case {
    const char* name;
    std::vector<std::string> samples;
    const char* reason;
    std::array<bool, ooc::kTestCount> failed;
    bool tested;
};

class TestCases : public ::testing::TestWithParam<Case> {};

TEST_P(TestCases, ReasonAndFailedLimits)
{
    const Case& c = GetParam();
    // Samples to three places, mean to four; range limit 0.050.
    const stats::SubgroupStatsFormat format{5, false, "%.3f", "%.4f"};
    // The first two values bound the mean, 1.6 above and 1.4 below; the third is the upper limit
    // of the range.
    const ooc::ControlLimits limits{1.6, 1.4, 0.05, 0.0};
    const ooc::OocResult r = ooc::TestSubgroup(c.samples, format, limits);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.failed, c.failed);
    EXPECT_EQ(r.tested, c.tested);
}

// 1.5504 - 1.500 is 0.0504, shown as 0.050 and so not above the limit, while 0.051 is. In the
// HiAvg row both the range, 0.10, and the mean, 1.736, fail: both flags are set, but the reason
// names only the mean.
INSTANTIATE_TEST_SUITE_P(
    Alarm, TestCases,
    ::testing::Values(
        Case{"RangeEqualToUCLrPasses", {"1.500", "1.550", "1.520", "1.510", "1.530"}, "", {}, true},
        Case{"RangeShownEqualToUCLrPasses", {"1.500", "1.5504", "1.520", "1.510", "1.530"}, "", {}, true},
        Case{"OneUnitAboveUCLrFails", {"1.500", "1.551", "1.520", "1.510", "1.530"}, "HiRge",
             {true, false, false, false}, true},
        Case{"RangeAndAverageHighGiveHiAvg", {"1.70", "1.80", "1.75", "1.72", "1.71"}, "HiAvg",
             {true, false, true, false}, true},
        Case{"LowAverage", {"1.30", "1.31", "1.30", "1.30", "1.30"}, "LoAvg", {false, false, false, true}, true},
        Case{"BlankSamplesTestNothing", {"", " ", "", "", ""}, "", {}, false},
        Case{"AttributeDataTestsNothing", {}, "", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A limit left empty tests nothing: a range far above any range limit and
// a mean within the X limits pass.
TEST(OutOfControlTest, AnEmptyLimitIsNotTested)
{
    // The mean is 1.50 and the range 0.20, which would fail the 0.05 limit of the other tests.
    const ooc::OocResult r = ooc::TestSubgroup(std::vector<std::string>{"1.40", "1.60", "1.50", "1.45", "1.55"},
                                               {5, false, "%.3f", "%.4f"}, {1.6, 1.4, std::nullopt, std::nullopt});
    EXPECT_TRUE(r.tested);
    EXPECT_FALSE(r.OutOfControl());
    EXPECT_EQ(r.failed, (std::array<bool, ooc::kTestCount>{}));
}

TEST(OutOfControlTest, TheTextsAreTheDisplayedMeanAndRange)
{
    // The blank sample is left out of the count as well as the sum: 6.93 / 4 = 1.7325, where a
    // divisor of five would give 1.3860.
    const ooc::OocResult r =
        ooc::TestSubgroup(std::vector<std::string>{"1.70", "1.80", "", "1.72", "1.71"}, {5, false, "%.3f", "%.4f"},
                          {1.6, 1.4, 0.05, 0.0});
    EXPECT_EQ(r.averageText, "1.7325");
    EXPECT_EQ(r.rangeText, "0.100");
}

} // namespace
