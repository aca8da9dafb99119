// The choice between computed, extended and modified limits, kept by the
// document between repaints, and the AutoMod switch.
#include "charts/stats/ChartStatistics.h"
#include "SubgroupTable.h"

#include <gtest/gtest.h>

namespace stats {
namespace {

using test::SubgroupTable;

// Runs the statistics on one fixed set of subgroups and checks which kind of limits results. A
// LimitMode carries the choice together with the settings it was made from, so the tests hand in a
// stored mode and look at the mode that comes back. While the remembered settings match the
// current ones the choice stands; otherwise it is made again. The chosen mode and the limits
// really used are separate results, since an extended mode without entered limits uses none.
SubgroupTable Data()
{
    SubgroupTable t = SubgroupTable::Variable(5);
    // The sums are 50.5, 50.9 and 50.5, so the mean is 151.9 / 15 = 10.126667; the ranges 0.6, 0.7
    // and 0.8 give R-bar 0.7. The AutoMod test relies on these figures.
    t.Add({10.1, 10.4, 9.8, 10.0, 10.2}).Add({9.9, 10.3, 10.6, 10.1, 10.0}).Add({10.5, 10.2, 10.0, 9.7, 10.1});
    return t;
}

struct ModeCase {
    const char* name;
    LimitMode before;
    int modifiedLimits;
    double uclx;
    bool medianMode;
    LimitMode after;
};

class LimitModeChoiceTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(LimitModeChoiceTest, ChosenAgainOnlyWhenTheSettingsChanged)
{
    const ModeCase& c = GetParam();
    SubgroupTable t = Data();
    StatisticsInput in = t.Input(5);
    // The mode has to go in with the settings, because its last two fields are what the current
    // settings are compared with.
    in.m_LimitMode = c.before;
    in.m_ModifiedLimits = c.modifiedLimits;
    in.m_UCLx = c.uclx;
    in.m_MedianMode = c.medianMode;
    LimitMode m = ComputeStatistics(in).m_LimitMode;
    EXPECT_EQ(m.m_LimitsComputed, c.after.m_LimitsComputed);
    EXPECT_EQ(m.m_LimitsExtended, c.after.m_LimitsExtended);
    EXPECT_EQ(m.m_LimitsModified, c.after.m_LimitsModified);
    EXPECT_EQ(m.m_LastLimitsSum, c.after.m_LastLimitsSum);
    EXPECT_EQ(m.m_LastModifiedLimits, c.after.m_LastModifiedLimits);
}

// In these rows a remembered sum of 100 belongs to an entered UCLx of 10, and 0 to none.
// "Unchanged" and "EnteredLimitsChanged" have the same settings and differ only in that sum, which
// alone turns computed into extended. In median mode the remembered modified setting stays 0
// although 1 was passed in.
INSTANTIATE_TEST_SUITE_P(Cases, LimitModeChoiceTest, ::testing::Values(
    // Nothing changed: the mode stays, whatever the settings would choose now.
    ModeCase{"Unchanged", {true, false, false, 100.0, 0}, 0, 10.0, false, {true, false, false, 100.0, 0}},
    ModeCase{"EnteredLimitsChanged", {true, false, false, 0.0, 0}, 0, 10.0, false, {false, true, false, 100.0, 0}},
    ModeCase{"EnteredLimitsCleared", {false, true, false, 100.0, 0}, 0, 0.0, false, {true, false, false, 0.0, 0}},
    ModeCase{"ModifiedChosen", {false, true, false, 100.0, 0}, 1, 10.0, false, {false, false, true, 100.0, 1}},
    // Median charts have no modified limits.
    ModeCase{"ModifiedInMedianMode", {true, false, false, 0.0, 0}, 1, 10.0, true, {false, true, false, 100.0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The remembered 100 already matches UCLx 10, so no new choice is made and the entered limit must
// not leak into the computed UCL.
TEST(LimitModeTest, UnchangedComputedModeIgnoresEnteredLimits)
{
    SubgroupTable t = Data();
    StatisticsInput in = t.Input(5);
    in.m_LimitMode = {true, false, false, 100.0, 0};
    in.m_UCLx = 10.0;
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_FALSE(b.m_UseExtendedLimits);
    EXPECT_NE(b.m_UCL, 10.0);
}

// The remembered sum 0 matches the empty limits, so the mode stays extended; the centre line must
// then fall back to the grand centre.
TEST(LimitModeTest, ExtendedModeNeedsAnEnteredLimit)
{
    SubgroupTable t = Data();
    StatisticsInput in = t.Input(5);
    in.m_LimitMode = {false, true, false, 0.0, 0};  // chosen before the limits were cleared
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_FALSE(b.m_UseExtendedLimits);
    EXPECT_NEAR(b.m_CentreLine, b.m_GrandCentre, 1e-12);
}

struct AutoModCase {
    double autoMod;
    bool modified;
};

class AutoModTest : public ::testing::TestWithParam<AutoModCase> {};

// AutoMod is a threshold for Cpk: 0.8733 / 0.9028 gives about 0.9673, so 0.96 still selects
// modified limits and 1.33 leaves them computed. The entered UCLx must not select extended limits
// in either case.
TEST_P(AutoModTest, CpkDecides)
{
    // USL 11, LSL 9: Cpk = (11 - 10.126667) / (3 × R-bar / 2.326) with R-bar 0.7.
    SubgroupTable t = Data();
    StatisticsInput in = t.Input(5);
    in.m_USL = 11.0;
    in.m_LSL = 9.0;
    in.m_UCLx = 10.5;
    in.m_AutoMod = GetParam().autoMod;
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_NEAR(b.m_Cpk, (11.0 - 10.126666666666665) / (3 * 0.7 / 2.326), 1e-9);
    EXPECT_EQ(b.m_LimitMode.m_LimitsModified, GetParam().modified);
    EXPECT_EQ(b.m_LimitMode.m_LimitsComputed, !GetParam().modified);
    EXPECT_FALSE(b.m_LimitMode.m_LimitsExtended);
    EXPECT_EQ(b.m_UseModifiedLimits, GetParam().modified);
    EXPECT_FALSE(b.m_UseExtendedLimits);
}

// Cpk is 0.9672...: at or below it the limits are modified.
INSTANTIATE_TEST_SUITE_P(Cases, AutoModTest, ::testing::Values(
    AutoModCase{0.5, true}, AutoModCase{0.96, true}, AutoModCase{1.33, false}));

} // namespace
} // namespace stats
