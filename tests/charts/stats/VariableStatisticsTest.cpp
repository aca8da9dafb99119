// Variable-data statistics against figures worked out apart from this code
// (a short script with the single-precision factors, and by hand).
#include "charts/stats/ChartStatistics.h"
#include "charts/stats/VariableStatistics.h"
#include "SubgroupTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace stats {
namespace {

using test::ExpectValues;
using test::kTol;
using test::M;
using test::SubgroupTable;


// The samples the process statistics are taken over, in order.
std::vector<double> ValidSamples(const StatisticsBlock& b)
{
    // The callback receives the samples as the statistics see them, after the display transform
    // and any sample pick, so their order and values can be checked together.
    std::vector<double> samples;
    ForEachValidSample(b, [&](double x) { samples.push_back(x); });
    return samples;
}

// Four subgroups of five; the second lacks a sample, the fourth is invalidated.
SubgroupTable FiveSampleTable()
{
    // The gap M leaves the second subgroup with four samples, and the values 11 to 13 of the
    // fourth would shift the results visibly if they were counted.
    SubgroupTable t = SubgroupTable::Variable(5);
    t.Add({10.1, 10.4, 9.8, 10.0, 10.2})
        .Add({9.9, 10.3, M, 10.1, 10.0})
        .Add({10.5, 10.2, 10.0, 9.7, 10.1})
        .Add({12.0, 12.5, 11.0, 13.0, 12.2}, {{"Invalidated", "Y"}});
    return t;
}

StatisticsInput FiveSampleInput(const SubgroupTable& t)
{
    // The limits 9 and 11 give a tolerance of 2. The data's centre, about 10.09, lies a little
    // above its middle, so the upper side decides Cpk.
    StatisticsInput in = t.Input(5);
    in.m_USL = 11.0;
    in.m_LSL = 9.0;
    return in;
}

// Follows one table through the whole X-bar and R calculation: validity, points, limits, sigma,
// capability and the shape of the distribution. The points cover all four subgroups, whereas the
// summary figures use just the first three.
TEST(XbarRChartTest, SubgroupSize5)
{
    SubgroupTable t = FiveSampleTable();
    StatisticsBlock b = ComputeStatistics(FiveSampleInput(t));

    EXPECT_EQ(b.m_SgValid, (std::vector<char>{1, 1, 1, 0}));
    EXPECT_EQ(b.m_NumValidSgs, 3);
    EXPECT_EQ(b.m_NumInvalidSgs, 1);
    EXPECT_EQ(b.m_NumValidSamples, 14);
    EXPECT_EQ(b.m_NumOutOfSpecSamples, 0);  // the invalidated subgroup's 12s do not count
    // The invalidated subgroup still has its point, 60.7 / 5 = 12.14, and the incomplete one
    // divides by its own count, 40.3 / 4 = 10.075.
    ExpectValues(b.m_UpperValues, {10.1, 10.075, 10.1, 12.14});
    ExpectValues(b.m_LowerValues, {0.6, 0.4, 0.8, 2.0});
    // The centre is the mean of all 14 valid samples, not of the means.
    EXPECT_NEAR(b.m_GrandCentre, 10.092857142857142, kTol);
    // (0.6 + 0.4 + 0.8) / 3; the range 2.0 of the invalidated subgroup is left out.
    EXPECT_NEAR(b.m_MeanRange, 0.6000000000000002, kTol);
    // A2 of 5 is 0.577, so the limits lie 0.577 × 0.6 = 0.3462 either side of the centre. The
    // factor is held in single precision, which shows from the eighth decimal on.
    EXPECT_NEAR(b.m_UCL, 10.439057156017848, kTol);
    EXPECT_NEAR(b.m_LCL, 9.7466571296964357, kTol);
    EXPECT_NEAR(b.m_CentreLine, b.m_GrandCentre, kTol);
    EXPECT_NEAR(b.m_UCLR, 1.2684000492095953, kTol);
    EXPECT_EQ(b.m_LCLR, 0.0);
    EXPECT_NEAR(b.m_CentreLineR, 0.6000000000000002, kTol);
    // The nominal size 5 selects d2, although one subgroup has four samples; sigma is then 0.6 /
    // 2.326.
    EXPECT_EQ(b.m_D2, 2.326);
    EXPECT_TRUE(b.m_SigmaByRange);
    EXPECT_NEAR(b.m_Sigma, 0.25795356835769567, kTol);
    EXPECT_NEAR(b.m_Cp, 1.2922222222222219, kTol);
    // Cpk goes by the nearer limit: (11 - 10.092857) / (3 × 0.257954) = 1.1722, which is also
    // m_ZUpper / 3.
    EXPECT_NEAR(b.m_Cpk, 1.17223015873016, 1e-11);
    EXPECT_NEAR(b.m_ZLower, 4.2366428571428516, 1e-11);
    EXPECT_NEAR(b.m_ZUpper, 3.51669047619048, 1e-11);
    EXPECT_NEAR(b.m_PctBelowLSL, 0.001148125362514358, 1e-12);
    EXPECT_NEAR(b.m_PctAboveUSL, 0.021994707009728439, 1e-12);
    EXPECT_NEAR(b.m_PctWithin, 99.976857167627756, 1e-10);
    // Moments about the centre, skewness over the chart's sigma cubed.
    EXPECT_NEAR(b.m_Skewness, 0.05197597997862969, 1e-10);
    EXPECT_NEAR(b.m_HalfSkewness, 0.05197597997862969 / 2, 1e-10);
    EXPECT_NEAR(b.m_Kurtosis, 2.5194373332337032, 1e-10);
    EXPECT_NEAR(b.m_ExcessKurtosis, -0.48056266676629678, 1e-10);
    EXPECT_TRUE(b.m_Notices.empty());
}

// Whole-number data makes the centre 3 and the mean range 4 exact, so an exact comparison shows
// the factors themselves: 0.577 and 2.114 rounded to float and then widened to double.
TEST(XbarRChartTest, IdenticalSubgroupsGiveTheFloatFactors)
{
    SubgroupTable t = SubgroupTable::Variable(5);
    for (int i = 0; i < 3; ++i)
        t.Add({1, 2, 3, 4, 5});
    StatisticsBlock b = ComputeStatistics(t.Input(5));
    EXPECT_EQ(b.m_UCL, 3 + 0.5770000219345093 * 4);
    EXPECT_EQ(b.m_UCLR, 2.114000082015991 * 4);
    EXPECT_EQ(b.m_LCLR, 0.0);
}

// m_SdRms exchanges the sigma estimate but not the control limits. Sigma becomes the sample
// deviation of the 14 pooled values about their mean, sqrt(0.629286 / 13) = 0.2200, and the
// capability fields then hold Pp and Ppk.
TEST(XbarRChartTest, RmsSigmaGivesPpAndPpk)
{
    SubgroupTable t = FiveSampleTable();
    StatisticsInput in = FiveSampleInput(t);
    in.m_SdRms = true;
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_FALSE(b.m_SigmaByRange);
    EXPECT_NEAR(b.m_Sigma, 0.22001498450472207, kTol);
    EXPECT_NEAR(b.m_Cp, 2.0 / (6 * 0.22001498450472207), 1e-11);
    // The limits stay those of the range chart.
    EXPECT_NEAR(b.m_UCL, 10.439057156017848, kTol);
}

// Just above 2^24 = 16777216 a float can hold even numbers only, so 20000003 would turn into
// 20000004 and the first range into 4. The samples have to stay in double to give 3.
TEST(XbarRChartTest, RangesOfLargeValues)
{
    SubgroupTable t = SubgroupTable::Variable(2);
    t.Add({20000000.0, 20000003.0}).Add({-20000000.0, -20000004.0});
    StatisticsBlock b = ComputeStatistics(t.Input(2));
    ExpectValues(b.m_LowerValues, {3.0, 4.0});
}

// Samples far beyond a part's measurements, yet numbers a column holds:
// where the plain sums overflow, the mean and the sigma are taken scaled and
// stay finite wherever their true values are.
TEST(XbarRChartTest, HugeSamplesKeepTheFiguresThatAreFinite)
{
    // Two samples of this size already pass the largest double, about 1.8E308, when they are added
    // with the same sign or subtracted with opposite signs.
    const double big = 1e308;
    // The expected figures must not overflow themselves: 2 * (big / 1.128) is about 1.773E308, but
    // 2 * big would be infinite before the division.
    const struct {
        const char* name;
        int size;
        std::vector<std::vector<double>> subgroups;
        bool rms;
        double mean, sigma;
    } cases[] = {
        // Range / d2 of n = 5: (1E300 - 1) / 2.326.
        {"1E300 by range", 5, {{1e300, 1, 2, 3, 4}}, false, 2e299, 1e300 / 2.326},
        // sqrt(((0.8E300)^2 + 4 x (0.2E300)^2) / 4)
        {"1E300 by RMS", 5, {{1e300, 1, 2, 3, 4}}, true, 2e299, std::sqrt(0.2) * 1e300},
        // Each range 2E308 overflows; half of it over d2 of n = 2 does not.
        {"+-1E308 by range", 2, {{big, -big}, {-big, big}}, false, 0.0, 2 * (big / 1.128)},
        {"+-1E308 by RMS", 2, {{big, -big}, {-big, big}}, true, 0.0, std::sqrt(4.0 / 3.0) * big},
        {"1E308 twice", 2, {{big, big}, {big, big}}, true, big, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SubgroupTable t = SubgroupTable::Variable(c.size);
        for (const std::vector<double>& sg : c.subgroups)
            t.Add(sg);
        StatisticsInput in = t.Input(c.size);
        in.m_USL = 11.0;
        in.m_LSL = 9.0;
        in.m_SdRms = c.rms;
        const StatisticsBlock b = ComputeStatistics(in);
        // The tolerances scale with the expected figure, because at 1E300 the absolute kTol lies
        // far below the spacing of doubles. Where 0 is expected the tolerance is 0 as well, so the
        // result has to be exactly 0.
        EXPECT_NEAR(b.m_GrandCentre, c.mean, std::fabs(c.mean) * 1e-12);
        EXPECT_NEAR(b.m_Sigma, c.sigma, c.sigma * 1e-6);
        // These have to stay finite in the case with sigma 0 too, where a plain division by sigma
        // would give infinity or NaN.
        for (double figure : {b.m_ZUpper, b.m_ZLower, b.m_PctWithin, b.m_Skewness, b.m_Kurtosis})
            EXPECT_TRUE(std::isfinite(figure)) << figure;
        // Without a spread Cp and Cpk are undefined.
        for (double figure : {b.m_Cp, b.m_Cpk})
            EXPECT_EQ(std::isfinite(figure), c.sigma > 0.0) << figure;
    }
}

// The centre is 10.1, the middle one of 10.1, 10.05 and 10.1, and the range 0.6, the middle one of
// 0.6, 0.4 and 0.8. The limits then use the factor for medians: 10.1 ± 0.712 × 0.6.
TEST(MedianChartTest, MediansOfValidSubgroups)
{
    SubgroupTable t = FiveSampleTable();
    StatisticsInput in = FiveSampleInput(t);
    in.m_MedianMode = true;
    StatisticsBlock b = ComputeStatistics(in);
    // A subgroup of four takes the mean of its middle two: (10.0 + 10.1) / 2 = 10.05.
    ExpectValues(b.m_UpperValues, {10.1, 10.05, 10.1, 12.2});
    // Median of the valid medians and of the valid ranges; factors of n = 5.
    EXPECT_NEAR(b.m_GrandCentre, 10.1, kTol);
    EXPECT_NEAR(b.m_CentreLine, 10.1, kTol);
    EXPECT_NEAR(b.m_MeanRange, 0.6, kTol);
    EXPECT_NEAR(b.m_UCL, 10.5272, kTol);
    EXPECT_NEAR(b.m_LCL, 9.6728, kTol);
    EXPECT_NEAR(b.m_UCLR, 2.179 * 0.6, kTol);
    EXPECT_EQ(b.m_LCLR, 0.0);
    // Sigma comes from the mean range before the median replaces it.
    EXPECT_NEAR(b.m_Sigma, 0.25795356835769567, kTol);
}

// If the zeros of the invalidated subgroup counted, the medians 0, 2, 3, 6 and the ranges 0, 2, 3,
// 4 would both give 2.5 instead of 3.
TEST(MedianChartTest, InvalidSubgroupsAreNotAmongTheMedians)
{
    SubgroupTable t = SubgroupTable::Variable(3);
    t.Add({0, 0, 0}, {{"Invalidated", "Y"}}).Add({1, 2, 4}).Add({2, 3, 4}).Add({5, 6, 9});
    StatisticsInput in = t.Input(3);
    in.m_MedianMode = true;
    StatisticsBlock b = ComputeStatistics(in);
    // Medians 2, 3, 6 and ranges 3, 2, 4 of the valid subgroups; factors of n = 3.
    EXPECT_EQ(b.m_GrandCentre, 3.0);
    EXPECT_EQ(b.m_MeanRange, 3.0);
    EXPECT_NEAR(b.m_UCL, 3.0 + 1.265 * 3.0, kTol);
    // 3 - 3.795 = -0.795: a negative lower limit is not raised to zero.
    EXPECT_NEAR(b.m_LCL, 3.0 - 1.265 * 3.0, kTol);
    EXPECT_NEAR(b.m_UCLR, 2.745 * 3.0, kTol);
    EXPECT_EQ(b.m_LCLR, 0.0);
}

// Chart type H overrides the median mode for the centre. The control limits stay 0, while the
// capability is the same as on the X-bar chart.
TEST(MedianChartTest, HistogramPageKeepsTheMeanAndDrawsNoLimits)
{
    SubgroupTable t = FiveSampleTable();
    StatisticsInput in = FiveSampleInput(t);
    in.m_MedianMode = true;
    in.m_ChartType = "H";
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_NEAR(b.m_GrandCentre, 10.092857142857142, kTol);
    // The page centres on the mean of the samples.
    EXPECT_EQ(b.m_CentreLine, b.m_GrandCentre);
    EXPECT_EQ(b.m_UCL, 0.0);
    EXPECT_EQ(b.m_UCLR, 0.0);
    EXPECT_NEAR(b.m_Cpk, 1.17223015873016, 1e-11);
}

SubgroupTable ThreeSubgroupTable()
{
    // There are no gaps and no invalidated subgroup, so each S comes from five samples. The means
    // are 10.1, 10.18 and 10.1, the ranges 0.6, 0.7 and 0.8.
    SubgroupTable t = SubgroupTable::Variable(5);
    t.Add({10.1, 10.4, 9.8, 10.0, 10.2}).Add({9.9, 10.3, 10.6, 10.1, 10.0}).Add({10.5, 10.2, 10.0, 9.7, 10.1});
    return t;
}

// XBARS=1 puts subgroup deviations in the place of the ranges, so m_LowerValues, m_MeanRange and
// m_UCLR refer to S here. The option works in lower case, as in this test, and in upper case, as
// in the next.
TEST(StdDevChartTest, RmsSubgroupSigmasUseTextbookFactors)
{
    SubgroupTable t = ThreeSubgroupTable();
    StatisticsInput in = t.Input(5);
    in.m_SpecialOptions = "xbars=1";
    in.m_SdRms = true;
    // The rounding by this format comes before S-bar is formed: sqrt(0.2 / 4) = 0.2236 enters as
    // 0.224, and S-bar is 0.793 / 3.
    in.m_FmtCalcs = "%6.3f";
    StatisticsBlock b = ComputeStatistics(in);
    // Each S is the sample deviation rounded to the calculation format.
    ExpectValues(b.m_LowerValues, {0.224, 0.277, 0.292});
    EXPECT_NEAR(b.m_MeanRange, 0.26433333333333331, kTol);
    EXPECT_NEAR(b.m_GrandCentre, 10.126666666666665, kTol);
    EXPECT_NEAR(b.m_UCL, 10.503949446429104, 1e-11);  // ± A3 × S-bar
    EXPECT_NEAR(b.m_LCL, 9.7493838869042264, 1e-11);
    EXPECT_NEAR(b.m_UCLR, 0.55219176994127128, 1e-11);  // B4 × S-bar
    EXPECT_EQ(b.m_LCLR, 0.0);                          // B3 of 5 is 0
    // Sigma is the deviation of all 15 samples about the grand mean, sqrt(0.869333 / 14), and not
    // S-bar over c4, which would be about 0.281.
    EXPECT_NEAR(b.m_Sigma, 0.24918916127165186, kTol);
}

// Without m_SdRms each S is a range over d2, such as 0.7 / 2.326 = 0.30095, rounded to 0.301. It
// already estimates the process sigma, so S-bar serves as m_Sigma and the limits need no c4:
// 10.126667 ± 3 × 0.301 / sqrt(5).
TEST(StdDevChartTest, RangeOverD2SubgroupSigmasAreSigmaEstimates)
{
    SubgroupTable t = ThreeSubgroupTable();
    StatisticsInput in = t.Input(5);
    in.m_SpecialOptions = "XBARS=1";
    in.m_FmtCalcs = "%6.3f";
    StatisticsBlock b = ComputeStatistics(in);
    ExpectValues(b.m_LowerValues, {0.258, 0.301, 0.344});
    EXPECT_NEAR(b.m_MeanRange, 0.301, kTol);
    EXPECT_NEAR(b.m_UCL, 10.530500543403127, 1e-11);  // ± 3 S-bar / sqrt(5)
    EXPECT_NEAR(b.m_LCL, 9.7228327899302034, 1e-11);
    EXPECT_NEAR(b.m_UCLR, 0.63631402468681331, 1e-11);  // D4 × S-bar
    EXPECT_NEAR(b.m_Sigma, 0.301, kTol);
    EXPECT_TRUE(b.m_SigmaByRange);
}

// Modified limits start from the tolerance and move inwards by 3 sigma less the spread of a mean.
// Here sigma is S-bar / c4 = 0.2812, so the step is 0.8436 - 0.3773 (A3 × S-bar) = 0.4663, taken
// off 11 and added to 9.
TEST(StdDevChartTest, ModifiedLimitsUseTheSigmaOfSBar)
{
    SubgroupTable t = ThreeSubgroupTable();
    StatisticsInput in = t.Input(5);
    in.m_SpecialOptions = "XBARS=1";
    in.m_SdRms = true;
    in.m_FmtCalcs = "%6.3f";
    in.m_USL = 11.0;
    in.m_LSL = 9.0;
    in.m_ModifiedLimits = 1;
    StatisticsBlock b = ComputeStatistics(in);
    ASSERT_TRUE(b.m_UseModifiedLimits);
    EXPECT_NEAR(b.m_UCL, 10.533652837473543, 1e-11);
    EXPECT_NEAR(b.m_LCL, 9.466347162526457, 1e-11);
}

// A window of 1 plots the values themselves, and the moving range spans two values, hence d2 =
// 1.128. The first subgroup has no predecessor and gets -1, which does not enter the mean range.
TEST(IndividualsChartTest, Window1)
{
    SubgroupTable t = SubgroupTable::Variable(1);
    t.Add({10.0}).Add({12.0}).Add({11.0}).Add({15.0}, {{"Invalidated", "Y"}}).Add({9.0}).Add({10.5});
    StatisticsBlock b = ComputeStatistics(t.Input(1));
    EXPECT_EQ(b.m_MovingWindow, 1);
    ExpectValues(b.m_UpperValues, {10.0, 12.0, 11.0, 15.0, 9.0, 10.5});
    // Moving ranges reach back over the invalidated subgroup.
    ExpectValues(b.m_LowerValues, {-1.0, 2.0, 1.0, 4.0, 2.0, 1.5});
    EXPECT_NEAR(b.m_GrandCentre, 10.5, kTol);
    // (2 + 1 + 2 + 1.5) / 4; the 4.0 at the invalidated subgroup is not counted. The second 2 is
    // 11 - 9, since the 15 in between is passed over.
    EXPECT_NEAR(b.m_MeanRange, 1.625, kTol);
    EXPECT_NEAR(b.m_UCL, 10.5 + 3 / 1.128 * 1.625, kTol);
    EXPECT_NEAR(b.m_LCL, 10.5 - 3 / 1.128 * 1.625, kTol);
    // D4 for the two values of a moving range: 3.267 × 1.625.
    EXPECT_NEAR(b.m_UCLR, 5.3088749349117279, kTol);
    EXPECT_NEAR(b.m_Sigma, 1.4406028368794328, kTol);
    EXPECT_EQ(b.m_D2, 1.128);
}

// m_MAWS is a stored index, so 2 means a window of 3. The first two points stay at -999 for the
// average and -1 for the range, because the window is not yet full.
TEST(IndividualsChartTest, MovingAverageOf3)
{
    SubgroupTable t = SubgroupTable::Variable(1);
    t.Add({10.0}).Add({12.0}).Add({11.0}).Add({15.0}).Add({9.0}, {{"Invalidated", "Y"}}).Add({10.5}).Add({11.5});
    StatisticsInput in = t.Input(1);
    in.m_MAWS = 2;
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_EQ(b.m_MovingWindow, 3);
    // The invalidated 9 gets a point of its own, (11 + 15 + 9) / 3 = 11.667, but later windows
    // pass over it: the next is (11 + 15 + 10.5) / 3 = 12.167.
    ExpectValues(b.m_UpperValues, {-999.0, -999.0, 11.0, 12.666666666666666, 11.666666666666666,
                                   12.166666666666666, 12.333333333333334});
    ExpectValues(b.m_LowerValues, {-1.0, -1.0, 2.0, 4.0, 6.0, 4.5, 4.5});
    // (2 + 4 + 4.5 + 4.5) / 4, without the 6.0 of the invalidated subgroup.
    EXPECT_NEAR(b.m_MeanRange, 3.75, kTol);
    // The centre is the mean of the six valid single values, 70 / 6, not of the moving averages.
    EXPECT_NEAR(b.m_GrandCentre, 11.666666666666666, kTol);
    // A moving average varies sqrt(3) less than one value.
    EXPECT_NEAR(b.m_UCL, 15.503164320761936, 1e-11);
    EXPECT_NEAR(b.m_LCL, 7.830169012571397, 1e-11);
    EXPECT_NEAR(b.m_UCLR, 9.6524995565414429, kTol);
    // The window of 3 also selects d2: 3.75 / 1.693.
    EXPECT_NEAR(b.m_Sigma, 2.215002953337271, kTol);
    EXPECT_EQ(b.m_D2, 1.693);
}

TEST(IndividualsChartTest, MovingRangesOfLargeValues)
{
    SubgroupTable t = SubgroupTable::Variable(1);
    t.Add({2000000.0}).Add({2000003.0}).Add({1999999.0});
    StatisticsBlock b = ComputeStatistics(t.Input(1));
    ExpectValues(b.m_LowerValues, {-1.0, 3.0, 4.0});
    EXPECT_NEAR(b.m_MeanRange, 3.5, kTol);
}

// The pick counts from 1 and takes effect with the PICKANDCHOOSE option. The second sample of each
// subgroup then makes a chart of individuals, with no notice about the size; without the option
// the same input keeps its size of 3.
TEST(IndividualsChartTest, PickedSampleMakesIndividuals)
{
    SubgroupTable t = SubgroupTable::Variable(3);
    t.Add({1, 10, 100}).Add({2, 20, 200}).Add({3, 30, 300});
    StatisticsInput in = t.Input(3);
    in.m_PickSample = 2;
    in.m_SpecialOptions = "PICKANDCHOOSE";
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_EQ(b.m_SgSizeUsed, 1);
    ExpectValues(b.m_UpperValues, {10, 20, 30});
    ExpectValues(b.m_LowerValues, {-1, 10, 10});
    EXPECT_EQ(ValidSamples(b), (std::vector<double>{10, 20, 30}));
    EXPECT_TRUE(b.m_Notices.empty());

    in.m_SpecialOptions.clear();
    EXPECT_EQ(ComputeStatistics(in).m_SgSizeUsed, 3);
}

SubgroupTable UnitRangeTable()
{
    // Both ranges are 1, so the mean range is 1 and the factors can be read straight off the
    // limits. The means 5.2 and 4.2 give a centre of 4.7.
    SubgroupTable t = SubgroupTable::Variable(5);
    t.Add({5, 5, 5, 5, 6}).Add({4, 4, 5, 4, 4});
    return t;
}

// Unilateral 0 uses both specification limits, 1 the upper and 2 the lower. With 1 the lower
// control limit is 0; with 2 the upper one is reckoned from 1E9 and not from the given USL of 10.
struct ModifiedCase {
    const char* name;
    int unilateral;
    double ucl, lcl, centre;
};

class ModifiedLimitsTest : public ::testing::TestWithParam<ModifiedCase> {};

TEST_P(ModifiedLimitsTest, ToleranceLessSpread)
{
    const ModifiedCase& c = GetParam();
    SubgroupTable t = UnitRangeTable();
    StatisticsInput in = t.Input(5);
    in.m_USL = 10.0;
    in.m_LSL = 0.0;
    in.m_Unilateral = c.unilateral;
    in.m_ModifiedLimits = 1;
    StatisticsBlock b = ComputeStatistics(in);
    ASSERT_TRUE(b.m_UseModifiedLimits);
    EXPECT_FALSE(b.m_UseExtendedLimits);
    EXPECT_NEAR(b.m_UCL, c.ucl, kTol);
    EXPECT_NEAR(b.m_LCL, c.lcl, kTol);
    EXPECT_NEAR(b.m_CentreLine, c.centre, kTol);
    // The range chart keeps its computed limits.
    EXPECT_NEAR(b.m_UCLR, 2.1140000820159912, kTol);
}

// k = (3 / 2.326 - A2 of 5) × R-bar 1 = 0.71276781985396886.
INSTANTIATE_TEST_SUITE_P(Cases, ModifiedLimitsTest, ::testing::Values(
    ModifiedCase{"TwoSided", 0, 9.2872321801460309, 0.71276781985396886, 5.0},
    ModifiedCase{"UpperOnly", 1, 9.2872321801460309, 0.0, 9.2872321801460309 / 2},
    ModifiedCase{"LowerOnly", 2, 1e9 - 0.71276781985396886, 0.71276781985396886,
                 (1e9 - 0.71276781985396886 + 0.71276781985396886) / 2}),
    [](const auto& info) { return std::string(info.param.name); });

// With subgroups of one, a mean spreads as widely as a single value, so nothing is taken off the
// tolerance and the limits equal the USL and LSL exactly.
TEST(ModifiedLimitsTest, IndividualsTakeTheTolerance)
{
    SubgroupTable t = SubgroupTable::Variable(1);
    t.Add({4}).Add({6}).Add({5});
    StatisticsInput in = t.Input(1);
    in.m_USL = 10.0;
    in.m_LSL = 2.0;
    in.m_ModifiedLimits = 1;
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_EQ(b.m_UCL, 10.0);
    EXPECT_EQ(b.m_LCL, 2.0);
}

// Entered limits replace the computed ones and are not touched by the display multiplier, whereas
// the samples are: their mean 4.7 becomes 9.4. The centre line is the midpoint of the entered
// limits, (10 + 0) / 2.
TEST(ExtendedLimitsTest, EnteredLimitsAsStored)
{
    SubgroupTable t = UnitRangeTable();
    StatisticsInput in = t.Input(5);
    in.m_UCLx = 10.0;
    in.m_LCLx = 0.0;
    in.m_UCLr = 6.0;
    in.m_SpecialInst = "DISPLAYMULTIPLY=2.000";
    StatisticsBlock b = ComputeStatistics(in);
    ASSERT_TRUE(b.m_UseExtendedLimits);
    EXPECT_EQ(b.m_UCL, 10.0);
    EXPECT_EQ(b.m_LCL, 0.0);
    EXPECT_EQ(b.m_CentreLine, 5.0);
    EXPECT_EQ(b.m_UCLR, 6.0);
    EXPECT_EQ(b.m_LCLR, 0.0);
    EXPECT_NEAR(b.m_CentreLineR, 2.8382212711544321, kTol);  // 6 / D4 of 5
    EXPECT_NEAR(b.m_GrandCentre, 9.4, kTol);                 // the data's, doubled
}

// Without a valid subgroup there is no mean to report, so the grand centre takes the midpoint (8 +
// 2) / 2 as the centre line does.
TEST(ExtendedLimitsTest, NoValidSubgroupCentresOnTheLimits)
{
    SubgroupTable t = SubgroupTable::Variable(2);
    t.Add({1, 2}, {{"Invalidated", "Y"}});
    StatisticsInput in = t.Input(2);
    in.m_UCLx = 8.0;
    in.m_LCLx = 2.0;
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_EQ(b.m_GrandCentre, 5.0);
    EXPECT_EQ(b.m_CentreLine, 5.0);
}

// One subgroup 3, 4, 5 with RMS sigma: centre 4, sigma exactly 1.
struct OneSidedCase {
    const char* name;
    int unilateral;
    double usl, lsl;
    double tolerance, below, above, zLower, zUpper, cp, cpk;
};

// An absent side is replaced by a limit of ±1E9, hence the Z values 1000000004 and 999999996. The
// tolerance then holds a marker, -2 for upper only and -1 for lower only, and m_Cp divides that
// marker by 6 sigma, so it comes out negative.
class OneSidedSpecTest : public ::testing::TestWithParam<OneSidedCase> {};

TEST_P(OneSidedSpecTest, Capability)
{
    const OneSidedCase& c = GetParam();
    SubgroupTable t = SubgroupTable::Variable(3);
    t.Add({3, 4, 5});
    StatisticsInput in = t.Input(3);
    in.m_SdRms = true;
    in.m_USL = c.usl;
    in.m_LSL = c.lsl;
    in.m_Unilateral = c.unilateral;
    StatisticsBlock b = ComputeStatistics(in);
    // With sigma 1 each Z is the plain distance from 4 to the limit, such as 10 - 4 = 6. The
    // figures below rest on this, so the test stops here if it fails.
    ASSERT_EQ(b.m_Sigma, 1.0);
    EXPECT_EQ(b.m_Tolerance, c.tolerance);
    EXPECT_NEAR(b.m_PctBelowLSL, c.below, 1e-12);
    EXPECT_NEAR(b.m_PctAboveUSL, c.above, 1e-12);
    // Near 1E9 neighbouring doubles lie about 1.2E-7 apart, so these values cannot be held to
    // kTol.
    EXPECT_NEAR(b.m_ZLower, c.zLower, 1e-6);
    EXPECT_NEAR(b.m_ZUpper, c.zUpper, 1e-6);
    EXPECT_NEAR(b.m_Cp, c.cp, kTol);
    // The smaller Z over 3: 6 / 3 = 2 with the upper limit alone, 1 / 3 with the lower alone.
    EXPECT_NEAR(b.m_Cpk, c.cpk, kTol);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneSidedSpecTest, ::testing::Values(
    OneSidedCase{"UpperOnly", 1, 10, 0, -2.0, 0, 1.0149974859754755e-07, 1000000004, 6, -2.0 / 6, 2.0},
    OneSidedCase{"LowerOnly", 2, 0, 3, -1.0, 15.864866182365814, 0, 1, 999999996, -1.0 / 6, 1.0 / 3},
    OneSidedCase{"TwoSided", 0, 10, 0, 10.0, 0.0031993521813979825, 1.0149974859754755e-07, 4, 6, 10.0 / 6, 4.0 / 3},
    // Centre 2 sigmas above the USL: Cpk takes the side nearer the centre.
    OneSidedCase{"CentreAboveUsl", 0, 2, -8, 10.0, 0, 97.72411899614626, 12, -2, 10.0 / 6, -2.0 / 3},
    // No tolerance entered: Cpk is the smaller of ZU/3 and ZL/3.
    OneSidedCase{"NoTolerance", 0, 0, 0, 0.0, 0.0031993521813979825, 99.9968006478186, 4, -4, 0.0, -4.0 / 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct OutOfSpecCase {
    const char* name;
    int unilateral;
    double usl, lsl;
    int outOfSpec;
};

// A sample exactly on a limit is inside. The side that a one-sided specification does not use is
// ignored: the LSL of 10 in UpperOnly would otherwise put all the samples outside. USL and LSL
// both 0 mean that nothing is judged.
class OutOfSpecCountTest : public ::testing::TestWithParam<OutOfSpecCase> {};

TEST_P(OutOfSpecCountTest, SamplesBeyondTheLimits)
{
    const OutOfSpecCase& c = GetParam();
    SubgroupTable t = SubgroupTable::Variable(3);
    // Of the valid samples just 3 and 5 lie outside 3.5 to 4.5. The invalidated 6s would add three
    // more to the BothSides case if they were counted.
    t.Add({3, 4, 5}).Add({4, 4, 4}).Add({6, 6, 6}, {{"Invalidated", "Y"}});
    StatisticsInput in = t.Input(3);
    in.m_USL = c.usl;
    in.m_LSL = c.lsl;
    in.m_Unilateral = c.unilateral;
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_EQ(b.m_NumOutOfSpecSamples, c.outOfSpec);
    EXPECT_EQ(b.m_SgOutOfSpec, (std::vector<char>{c.outOfSpec > 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutOfSpecCountTest, ::testing::Values(
    OutOfSpecCase{"BothSides", 0, 4.5, 3.5, 2},
    OutOfSpecCase{"OnTheLimitsIsInside", 0, 5, 3, 0},
    OutOfSpecCase{"UpperOnly", 1, 4.5, 10, 1},
    OutOfSpecCase{"LowerOnly", 2, 0, 3.5, 1},
    OutOfSpecCase{"NoTolerance", 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct DisplayCase {
    const char* name;
    const char* options;
    double usl;
    std::vector<double> samples;
};

// The options change the USL and the samples alike, multiplying first and adding after: 5 × 2 +
// 1.5 = 11.5. Metric is a factor of 25.4. The number is cut to five characters, so 1.2345 acts as
// 1.234 and the USL becomes 6.234.
class DisplayTransformTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTransformTest, ToleranceAndSamples)
{
    const DisplayCase& c = GetParam();
    SubgroupTable t = SubgroupTable::Variable(3);
    // The absent third sample has to stay absent through the transform, so two samples are
    // expected in each case.
    t.Add({1, 2, M});
    StatisticsInput in = t.Input(3);
    in.m_USL = 5.0;
    in.m_SpecialInst = c.options;
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_NEAR(b.m_USL, c.usl, kTol);
    const std::vector<double> samples = ValidSamples(b);
    ASSERT_EQ(samples.size(), c.samples.size());
    for (std::size_t i = 0; i < c.samples.size(); ++i)
        EXPECT_NEAR(samples[i], c.samples[i], kTol);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayTransformTest, ::testing::Values(
    DisplayCase{"None", "", 5.0, {1, 2}},
    DisplayCase{"Metric", "displaymetric", 127.0, {25.4, 50.8}},
    DisplayCase{"MultiplierWinsOverMetric", "DISPLAYMETRIC, DISPLAYMULTIPLY=2.000", 10.0, {2, 4}},
    DisplayCase{"MultiplyAndAdd", "DISPLAYMULTIPLY=2.000,DISPLAYADD=1.500", 11.5, {3.5, 5.5}},
    DisplayCase{"OnlyFiveCharactersAreRead", "DISPLAYADD=1.2345", 6.234, {2.234, 3.234}}),
    [](const auto& info) { return std::string(info.param.name); });

// A subgroup is flagged when the named field holds text, whatever the text says. The field name is
// matched without regard to case and ends at the comma.
TEST(SubgroupFlagTest, NamedTextFieldMarksSubgroups)
{
    SubgroupTable t = SubgroupTable::Variable(2);
    t.Add({1, 2}, {{"Operator", "ann"}}).Add({1, 2}).Add({1, 2}, {{"Operator", "bob"}});
    StatisticsInput in = t.Input(2);
    in.m_SpecialInst = "sgflag=operator,DISPLAYADD=0";
    EXPECT_EQ(ComputeStatistics(in).m_SgFlagged, (std::vector<char>{1, 0, 1}));
    in.m_SpecialInst.clear();
    EXPECT_EQ(ComputeStatistics(in).m_SgFlagged, (std::vector<char>{0, 0, 0}));
}

// Subgroups can become invalid without a "Y": here all their samples are absent. The summary
// figures then stay 0 instead of being divided by a zero count, but Cpk is NaN, which needs isnan
// because NaN compares unequal even to itself.
TEST(NoDataTest, SubgroupsWithoutSamplesDropOutAndNoLimitsAreComputed)
{
    SubgroupTable t = SubgroupTable::Variable(3);
    t.Add({M, M, M}).Add({M, M, M});
    StatisticsInput in = t.Input(3);
    in.m_USL = 10.0;
    in.m_LSL = 0.0;
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_EQ(b.m_SgValid, (std::vector<char>{0, 0}));
    EXPECT_EQ(b.m_UpperValues, (std::vector<double>{kNoUpperPoint, kNoUpperPoint}));
    EXPECT_EQ(b.m_LowerValues, (std::vector<double>{kNoLowerPoint, kNoLowerPoint}));
    EXPECT_EQ(b.m_D2, 0.0);
    EXPECT_EQ(b.m_Sigma, 0.0);
    EXPECT_EQ(b.m_GrandCentre, 0.0);
    EXPECT_EQ(b.m_UCL, 0.0);
    EXPECT_EQ(b.m_LCL, 0.0);
    EXPECT_EQ(b.m_UCLR, 0.0);
    EXPECT_TRUE(std::isnan(b.m_Cpk));
    EXPECT_EQ(b.m_Skewness, 0.0);
    EXPECT_EQ(b.m_Kurtosis, 0.0);
    EXPECT_TRUE(b.m_Notices.empty());
}

TEST(NoDataTest, OneEmptySubgroupAmongOthers)
{
    SubgroupTable t = SubgroupTable::Variable(2);
    t.Add({1, 3}).Add({M, M}).Add({2, 6});
    StatisticsBlock b = ComputeStatistics(t.Input(2));
    EXPECT_EQ(b.m_SgValid, (std::vector<char>{1, 0, 1}));
    // The empty subgroup keeps its slot, so positions in the lists still match the rows of the
    // table.
    EXPECT_EQ(b.m_UpperValues[1], kNoUpperPoint);
    EXPECT_NEAR(b.m_GrandCentre, 3.0, kTol);
    EXPECT_NEAR(b.m_MeanRange, 3.0, kTol);  // (2 + 4) / 2: the empty one adds nothing
}

// The table has four sample fields while the input claims a size of 5. All six subgroups mismatch,
// yet the pair of notices appears once.
TEST(NoticeTest, SizeMismatchIsReportedOnceWithItsSecondBox)
{
    SubgroupTable t = SubgroupTable::Variable(4);
    for (int i = 0; i < 5; ++i)
        t.Add({1, 2, 3, 4});
    t.Add({1, 2, 3, 4}, {{"Invalidated", "Y"}});
    StatisticsBlock b = ComputeStatistics(t.Input(5));
    EXPECT_EQ(b.m_Notices, (std::vector<StatsNotice>{{"Subgroup sizes don't match.", ""},
                                                     {"Subgroup sizes don't match.", "SEVERE ERROR!"}}));
    // Every subgroup is still read.
    EXPECT_EQ(b.m_NumValidSgs, 5);
    EXPECT_NEAR(b.m_MeanRange, 3.0, kTol);
}

// With no numeric field declared, Add accepts empty lists. Two subgroups meet the same trouble and
// each notice is still expected once; comparing whole vectors also fixes their order.
TEST(NoticeTest, NoSampleFields)
{
    SubgroupTable t;
    t.Text("Date", 10, "Date").Text("Invalidated", 1);
    t.Add({}).Add({});
    StatisticsBlock b = ComputeStatistics(t.Input(3));
    EXPECT_EQ(b.m_Notices, (std::vector<StatsNotice>{{"No samples were found in a Subgroup.", ""},
                                                     {"Subgroup sizes don't match.", ""},
                                                     {"Subgroup sizes don't match.", "SEVERE ERROR!"}}));
}

// A size of 0 leaves no valid subgroup, although the table holds a complete one, and no size
// mismatch is reported besides.
TEST(NoticeTest, BadSubgroupSize)
{
    SubgroupTable t = SubgroupTable::Variable(2);
    t.Add({1, 2});
    StatisticsBlock b = ComputeStatistics(t.Input(0));
    EXPECT_EQ(b.m_Notices, (std::vector<StatsNotice>{{"SG size is bad! Contact QDZ", ""}}));
    EXPECT_EQ(b.m_NumValidSgs, 0);
}

// The check goes by magnitude: -2E11 is reported just as 2E11 is. The notice for the upper chart
// comes first.
TEST(NoticeTest, HugeLimits)
{
    SubgroupTable t = SubgroupTable::Variable(2);
    t.Add({1, 2});
    StatisticsInput in = t.Input(2);
    in.m_UCLx = 2e11;
    in.m_UCLr = -2e11;
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_EQ(b.m_Notices, (std::vector<StatsNotice>{{"Possible uclmax problem (quorinch a).", ""},
                                                     {"Possible uclr problem (quorinch b).", ""}}));
}

// The settings are list indexes: the sigmas are index + 2 (0 gives 2, 4 gives 6) and the window is
// index + 1 (0 gives 1, 5 gives 6). Beyond those ends, as with -1, they fall back to 3 sigmas and
// a window of 1.
TEST(SettingsTest, HistogramSigmasAndMovingWindowFromStoredIndexes)
{
    SubgroupTable t = SubgroupTable::Variable(1);
    t.Add({1});
    StatisticsInput in = t.Input(1);
    struct { int histogram, maws, sigmas, window; } cases[] = {
        {0, 0, 2, 1}, {4, 5, 6, 6}, {5, 6, 3, 1}, {-1, -1, 3, 1}};
    for (const auto& c : cases) {
        in.m_HistogramSigmas = c.histogram;
        in.m_MAWS = c.maws;
        StatisticsBlock b = ComputeStatistics(in);
        EXPECT_EQ(b.m_HistogramSigmas, c.sigmas) << c.histogram;
        EXPECT_EQ(b.m_MovingWindow, c.window) << c.maws;
    }
}

// The step decides whether a scale is fixed. The lower chart has a step but no low value and is
// fixed from 0; the histogram has a low value but no step and stays automatic.
TEST(SettingsTest, ScalesFromTheCharacteristic)
{
    SubgroupTable t = SubgroupTable::Variable(2);
    t.Add({1, 2});
    StatisticsInput in = t.Input(2);
    in.m_VSXL = 5;
    in.m_VSXI = 0.5;
    in.m_VSRI = 0.25;
    in.m_VSHL = 3;
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_FALSE(b.m_UpperScale.m_ScaleAuto);
    EXPECT_EQ(b.m_UpperScale.m_ScaleLow, 5);
    EXPECT_EQ(b.m_UpperScale.m_ScaleStep, 0.5);
    EXPECT_FALSE(b.m_LowerScale.m_ScaleAuto);
    EXPECT_EQ(b.m_LowerScale.m_ScaleLow, 0);
    EXPECT_EQ(b.m_LowerScale.m_ScaleStep, 0.25);
    EXPECT_TRUE(b.m_HistogramScale.m_ScaleAuto);  // no step: the low value is ignored
    EXPECT_EQ(b.m_HistogramScale.m_ScaleLow, 0);
}

} // namespace
} // namespace stats
