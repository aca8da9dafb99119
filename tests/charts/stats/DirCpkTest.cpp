// The Directory Cpk Report's figures of one characteristic, against values
// worked out by hand.
#include "charts/stats/ChartStatistics.h"
#include "charts/stats/DirCpk.h"
#include "SubgroupTable.h"

#include "document/options/OptionText.h"

#include <gtest/gtest.h>

#include <functional>

namespace stats {
namespace {

using test::M;
using test::SubgroupTable;

// What one run leaves behind: the characteristic's figures, the pools it was added to, and the
// texts of the message boxes in the order they came up.
struct Outcome {
    CpkCharResult r;
    CpkPools pools;
    std::vector<std::string> badSize, severe;
};

// Computes `t` with the characteristic set up by `setUp`; the boxes answer
// `answerSevere` (true: OK).
Outcome Compute(const SubgroupTable& t, int sgSize, const std::function<void(StatisticsInput&)>& setUp,
            const char* options = "", double attrScale = 1.0, bool answerSevere = true)
{
    Outcome run;
    // The limits 0 and 2 around the target 1 are set before `setUp` runs, so a test names only
    // what differs.
    StatisticsInput in = t.Input(sgSize);
    in.m_USL = 2.0;
    in.m_Target = 1.0;
    in.m_LSL = 0.0;
    setUp(in);
    const options::OptionText text(options);
    // The settings keep a pointer to `text`, which therefore has to live until ComputeCpk returns.
    // The department "Turning" lands in customer group 6, which is why tests read pools.groups[6].
    CpkSettings settings{&text, "Turning", attrScale, 9, "%7.4f", "%6.3f"};
    CpkBoxes boxes{[&](const std::string& s) { run.badSize.push_back(s); },
                   [&](const std::string& s) {
                       run.severe.push_back(s);
                       // false plays the user's Cancel.
                       return answerSevere;
                   }};
    // run.pools starts out empty in each call, so pool figures come from this one characteristic.
    run.r = ComputeCpk(in, settings, run.pools, boxes);
    return run;
}

// (1.0, 1.2) and (1.1, 1.3) valid, (5.0, 5.0) invalidated.
SubgroupTable Pairs()
{
    // The valid samples average 4.6 / 4 = 1.15 with ranges of 0.2 each. Were the invalidated pair
    // counted, the average would rise above the upper limit 2 and its zero range would lower
    // R-bar.
    SubgroupTable t = SubgroupTable::Variable(2);
    t.Add({1.0, 1.2}).Add({5.0, 5.0}, {{"Invalidated", "Y"}}).Add({1.1, 1.3});
    return t;
}

SubgroupTable Individuals(const std::vector<double>& values)
{
    SubgroupTable t = SubgroupTable::Variable(1);
    for (double v : values)
        t.Add({v});
    return t;
}

// Blank samples and a subgroup of one sample, which has no range: R-bar =
// (0.4 + 0.3 + 0.5) / 3 = 0.4, sigma 0.4 / 2.326, as the chart window has them.
TEST(DirCpkTest, ASingleSampleSubgroupGivesNoRangeAsInTheWindow)
{
    // The ranges are 10.3 - 9.9, 10.1 - 9.8 and 10.4 - 9.9. Counting the single sample as a range
    // of 0 would give 1.2 / 4 = 0.3. The divisor 2.326 goes with the nominal size 5, though two of
    // the ranges come from fewer samples.
    SubgroupTable t = SubgroupTable::Variable(5);
    t.Add({10.0, 10.2, 9.9, 10.1, 10.3}).Add({10.1, 9.8, 10.0, M, M}).Add({M, 10.2, M, M, M}).Add({9.9, 10.4, 10.0, 10.1, M});
    const auto limits = [](StatisticsInput& in) {
        in.m_USL = 10.6;
        in.m_LSL = 9.4;
    };
    const Outcome run = Compute(t, 5, limits);
    EXPECT_NEAR(run.r.rBar, 0.4, 1e-12);
    EXPECT_NEAR(run.r.sigma, 0.4 / 2.326, 1e-12);
    StatisticsInput in = t.Input(5);
    limits(in);
    // The report and the chart statistics are computed by separate calls and have to agree on the
    // same data and limits.
    EXPECT_NEAR(run.r.cpk, ComputeStatistics(in).m_Cpk, 1e-12);
}

TEST(DirCpkTest, SubgroupsBySigmaFromRangesOrRms)
{
    const Outcome rd2 = Compute(Pairs(), 2, [](StatisticsInput&) {});
    EXPECT_EQ(rd2.r.validCount, 2);
    // This is the 9 that Compute passes in the settings, handed through; the table itself has
    // three subgroups.
    EXPECT_EQ(rd2.r.totalInFile, 9);
    EXPECT_NEAR(rd2.r.average, 1.15, 1e-12);
    EXPECT_NEAR(rd2.r.rBar, 0.2, 1e-12);
    EXPECT_TRUE(rd2.r.sigmaByRd2);
    EXPECT_NEAR(rd2.r.sigma, 0.2 / 1.128, 1e-12);
    EXPECT_NEAR(rd2.r.sigma, 0.1773, 5e-5);
    // Cp is 2 / (6 × 0.1773). Cpk takes the nearer limit, the upper one: (2 - 1.15) / (3 × 0.1773)
    // = 1.598.
    EXPECT_NEAR(rd2.r.cp, 1.880, 5e-4);
    EXPECT_NEAR(rd2.r.cpk, 1.598, 5e-4);
    EXPECT_NEAR(rd2.r.tolerance, 2.0, 1e-12);
    EXPECT_FALSE(rd2.r.undefined);

    // The deviations from 1.15 are -0.15, 0.05, -0.05 and 0.15; their squares add up to 0.05, and
    // sqrt(0.05 / 3) = 0.1291, so the divisor is n - 1.
    const Outcome rms = Compute(Pairs(), 2, [](StatisticsInput& in) { in.m_SdRms = true; });
    EXPECT_FALSE(rms.r.sigmaByRd2);
    EXPECT_NEAR(rms.r.sigma, 0.1291, 5e-5);
    EXPECT_NEAR(rms.r.cp, 2.582, 5e-4);
    EXPECT_NEAR(rms.r.cpk, 2.195, 5e-4);
    EXPECT_TRUE(rd2.severe.empty());
}

// Individuals: moving ranges over windows of 2 (MAWS 0, d2 1.128) or 4
// (MAWS 3, d2 2.059) valid values.
TEST(DirCpkTest, IndividualsTakeTheirMovingRanges)
{
    // Windows of 2 give the ranges 0.4, 0.2 and 0.4; the one window of 4 gives 1.6 - 1.0 = 0.6.
    // MAWS 6 yields the same figures as 0.
    const struct {
        int maws;
        double rBar;
        double d2;
    } cases[] = {{0, (0.4 + 0.2 + 0.4) / 3, 1.128}, {3, 0.6, 2.059}, {6, (0.4 + 0.2 + 0.4) / 3, 1.128}};
    for (const auto& c : cases) {
        const Outcome run = Compute(Individuals({1.0, 1.4, 1.2, 1.6}), 1, [&](StatisticsInput& in) { in.m_MAWS = c.maws; });
        EXPECT_NEAR(run.r.average, 1.3, 1e-12) << c.maws;
        EXPECT_NEAR(run.r.rBar, c.rBar, 1e-12) << c.maws;
        EXPECT_NEAR(run.r.sigma, c.rBar / c.d2, 1e-12) << c.maws;
        EXPECT_FALSE(run.r.undefined) << c.maws;
    }
}

// One value has no neighbour to form a moving range with. Sigma and Cp are then 0, and `undefined`
// tells these zeros from computed figures.
TEST(DirCpkTest, OneValidIndividualIsUndefined)
{
    SubgroupTable t = SubgroupTable::Variable(1);
    t.Add({1.0}).Add({1.5}, {{"Invalidated", "Y"}});
    const Outcome run = Compute(t, 1, [](StatisticsInput&) {});
    EXPECT_EQ(run.r.validCount, 1);
    EXPECT_TRUE(run.r.undefined);
    EXPECT_EQ(run.r.sigma, 0.0);
    EXPECT_EQ(run.r.cp, 0.0);
}

// A missing sample is left out of the sums and the range; "y" does not
// invalidate; sizes above 50 take d2 4.498; values beyond a million count.
TEST(DirCpkTest, MissingSamplesLowerCaseMarksLargeSizesAndLargeValues)
{
    // Four samples adding up to 4.7 and five adding up to 6.0 are divided by the 9 present, not by
    // 10. Both ranges are 0.4.
    SubgroupTable five = SubgroupTable::Variable(5);
    five.Add({1.0, M, 1.4, 1.2, 1.1}).Add({1.0, 1.1, 1.2, 1.3, 1.4}, {{"Invalidated", "y"}});
    const Outcome missing = Compute(five, 5, [](StatisticsInput&) {});
    EXPECT_EQ(missing.r.validCount, 2);
    EXPECT_NEAR(missing.r.rBar, 0.4, 1e-12);
    EXPECT_NEAR(missing.r.average, (4.7 + 6.0) / 9, 1e-12);

    SubgroupTable sixty = SubgroupTable::Variable(60);
    std::vector<double> values;
    for (int i = 0; i < 60; ++i)
        values.push_back(1.0 + i * 0.01);
    sixty.Add(values);
    const Outcome big = Compute(sixty, 60, [](StatisticsInput&) {});
    EXPECT_NEAR(big.r.sigma, 0.59 / 4.498, 1e-12);

    // The ranges are 1 and 3 here, and 3 and 1 for the individuals below, so R-bar is 2 in both.
    SubgroupTable large = SubgroupTable::Variable(2);
    large.Add({20000000.0, 20000001.0}).Add({20000000.0, 20000003.0});
    EXPECT_NEAR(Compute(large, 2, [](StatisticsInput&) {}).r.rBar, 2.0, 1e-9);
    const Outcome individuals = Compute(Individuals({2000000.0, 2000003.0, 2000004.0}), 1, [](StatisticsInput&) {});
    EXPECT_NEAR(individuals.r.rBar, 2.0, 1e-9);
}

TEST(DirCpkTest, OneSidedZeroToleranceSurplusAndTolX)
{
    // Upper limit only: Cpk is CPU, the LSL far below.
    const Outcome upper = Compute(Pairs(), 2, [](StatisticsInput& in) { in.m_Unilateral = 1; }, "DIRCPK=SURPLUS");
    const double sigma = 0.2 / 1.128;
    EXPECT_TRUE(upper.r.oneSided);
    // A one-sided characteristic has a negative tolerance, so the sign has to be checked before
    // using it as a width.
    EXPECT_EQ(upper.r.tolerance, -2.0);
    EXPECT_NEAR(upper.r.cpk, (2.0 - 1.15) / (3 * sigma), 1e-9);
    EXPECT_EQ(upper.pools.groups[6].lsl, -1000000000.0);
    EXPECT_EQ(upper.r.surplus, 0.0) << "an upper-only characteristic has no surplus";

    // Lower limit only at 1.0: the distances above it.
    const Outcome lower = Compute(Pairs(), 2, [](StatisticsInput& in) {
        in.m_Unilateral = 2;
        in.m_LSL = 1.0;
    }, "DIRCPK=SURPLUS");
    EXPECT_EQ(lower.r.tolerance, -1.0);
    // The samples 1.2, 1.1 and 1.3 lie above the limit by these amounts; 1.0 lies on it and adds
    // nothing.
    EXPECT_NEAR(lower.r.surplus, 0.2 + 0.1 + 0.3, 1e-12);
    EXPECT_NEAR(lower.r.cpk, (1.15 - 1.0) / (3 * sigma), 1e-9);
    EXPECT_EQ(Compute(Pairs(), 2, [](StatisticsInput&) {}).r.surplus, 0.0) << "without DIRCPK=SURPLUS";

    // Tolerance 0 at 1.0: the smaller index, not the nearer limit's.
    const Outcome zero = Compute(Pairs(), 2, [](StatisticsInput& in) { in.m_USL = in.m_LSL = 1.0; });
    // Both limits are 0.15 from the average, so nearness cannot decide: CPU is (1 - 1.15) / (3 ×
    // sigma) and CPL the same with a plus sign, and the smaller one counts.
    EXPECT_NEAR(zero.r.cpk, -0.15 / (3 * sigma), 1e-9);
    EXPECT_EQ(zero.r.cp, 0.0);

    // Above the upper limit: a negative Cpk from CPU.
    const Outcome outside = Compute(Pairs(), 2, [](StatisticsInput& in) { in.m_USL = 1.1; });
    EXPECT_NEAR(outside.r.cpk, (1.1 - 1.15) / (3 * sigma), 1e-9);

    // KELDOR=3: TOLX= around the target.
    const Outcome tolx = Compute(Pairs(), 2, [](StatisticsInput& in) {
        in.m_Target = 10.0;
        in.m_SpecialInst = "tolx=0.050";
    }, "KELDOR=3");
    // 10 ± 0.050 replaces the limits 0 and 2 set by Compute; the keyword is found in lower case
    // too.
    EXPECT_NEAR(tolx.pools.groups[6].usl, 10.05, 1e-12);
    EXPECT_NEAR(tolx.pools.groups[6].lsl, 9.95, 1e-12);
    EXPECT_NEAR(tolx.r.tolerance, 0.1, 1e-12);
    EXPECT_NEAR(Compute(Pairs(), 2, [](StatisticsInput& in) { in.m_SpecialInst = "TOLX=0.050"; }).r.tolerance, 2.0,
                1e-12)
        << "TOLX= counts only under KELDOR=3";
}

TEST(DirCpkTest, ABadSizeIsSaidAndGivesAnUndefinedRow)
{
    const Outcome run = Compute(Pairs(), 0, [](StatisticsInput&) {});
    EXPECT_EQ(run.badSize, std::vector<std::string>{"SG size is bad! Contact QDZ"});
    EXPECT_TRUE(run.r.undefined);
    EXPECT_EQ(run.r.sigma, 0.0);
}

// Each row holds pieces, nonconforming pieces and two category counts. The valid ones give p-bar
// (2 + 1) / 200 = 0.015, the yield 1 - 0.015 = 0.985 and 2 + 1 + 1 + 0 = 4 nonconformities.
// Trailing blanks do not split Scratch, hence 2 + 1 = 3.
TEST(DirCpkTest, AttributesGivePBarTotalsAndTheYield)
{
    SubgroupTable t = SubgroupTable::Attribute(2);
    t.Add({100, 2, 2, 1}, {{"Desc_#1", "Scratch   "}, {"Desc_#2", "Dent"}})
        .Add({100, 1, 1, 0}, {{"Desc_#1", "Scratch"}, {"Desc_#2", "Dent"}})
        .Add({100, 50, 50, 0}, {{"Desc_#1", "Burr"}, {"Invalidated", "Y"}});
    const auto attribute = [](StatisticsInput& in) { in.m_AttributeFlag = 1; };
    const Outcome plain = Compute(t, 1, attribute);
    EXPECT_EQ(plain.r.validCount, 2);
    EXPECT_NEAR(plain.r.average, 0.015, 1e-12);
    EXPECT_NEAR(plain.r.cpk, 0.985, 1e-12);
    EXPECT_EQ(plain.r.totalPieces, 200);
    EXPECT_EQ(plain.r.totalNonconforming, 3);
    EXPECT_EQ(plain.r.totalNonconformities, 4);
    EXPECT_EQ(plain.pools.totalNonconformities, 4);
    EXPECT_FALSE(plain.r.undefined);
    ASSERT_EQ(plain.pools.tally.Slots().size(), 2u) << "the invalidated Burr is not tallied";
    EXPECT_EQ(plain.pools.tally.Slots()[0].text, "Scratch");
    EXPECT_EQ(plain.pools.tally.Slots()[0].count, 3);
    EXPECT_EQ(plain.pools.tally.Slots()[1].text, "Dent");
    EXPECT_EQ(plain.pools.tally.Slots()[1].count, 1);

    // The scale multiplies the average only; the yield stays a fraction.
    const Outcome percent = Compute(t, 1, attribute, "ATTR=%", 100.0);
    EXPECT_NEAR(percent.r.average, 1.5, 1e-12);
    EXPECT_NEAR(percent.r.cpk, 0.985, 1e-12);
}

// No pieces in any valid subgroup: each such subgroup is said, and p-bar
// and the yield are undefined.
TEST(DirCpkTest, AttributesWithoutPiecesAreUndefined)
{
    SubgroupTable t = SubgroupTable::Attribute(1);
    t.Add({0, 0, 0}).Add({M, 0, 0});
    const Outcome run = Compute(t, 1, [](StatisticsInput& in) {
        in.m_AttributeFlag = 1;
        in.m_SgSize = 5;
    });
    // Zero and missing pieces bring up the same message, once per subgroup. Both subgroups still
    // count as valid, so validCount alone does not show that there are figures.
    EXPECT_EQ(run.severe, std::vector<std::string>(2, "No samples (# of pcs) were found in a Subgroup."));
    EXPECT_TRUE(run.r.undefined);
    EXPECT_EQ(run.r.validCount, 2);
}

// Cancel in a "SEVERE ERROR!" box ends the reading after that subgroup.
TEST(DirCpkTest, CancelInASevereErrorStopsAfterThatSubgroup)
{
    // Size 3 does not match the pairs. The subgroup that raised the box is still counted, so the
    // average is (1.0 + 1.2) / 2 = 1.1.
    const Outcome run = Compute(Pairs(), 3, [](StatisticsInput&) {}, "", 1.0, false);
    EXPECT_EQ(run.severe, std::vector<std::string>{"Subgroup sizes don't match."});
    EXPECT_EQ(run.r.validCount, 1);
    EXPECT_NEAR(run.r.average, 1.1, 1e-12);

    const Outcome ok = Compute(Pairs(), 3, [](StatisticsInput&) {});
    // Two boxes for three subgroups: the invalidated one raises none.
    EXPECT_EQ(ok.severe.size(), 2u);
    EXPECT_EQ(ok.r.validCount, 2);
}

TEST(DirCpkTest, TheThousandthNewDescriptionAndLaterOnesPoolAsAllOthers)
{
    DefectTally tally;
    // D1 to D999 fill slots 0 to 998. D1000, D1001 and D1002 share the last slot, whose count is
    // therefore 3.
    for (int i = 1; i <= 1002; ++i)
        tally.Add("D" + std::to_string(i), 1);
    // A name that has its own slot is still found once the tally is full: D5 goes from 1 to 3.
    tally.Add("D5", 2);
    ASSERT_EQ(tally.Slots().size(), 1000u);
    EXPECT_EQ(tally.Slots()[998].text, "D999");
    EXPECT_EQ(tally.Slots()[999].text, "All others");
    EXPECT_EQ(tally.Slots()[999].count, 3);
    EXPECT_EQ(tally.Slots()[4].count, 3);
}

TEST(DirCpkTest, CustomerGroupsByTheFirstWordTheNameHolds)
{
    // Matching looks inside words: WIDTH contains ID and shares the group of BORE ID. The order of
    // the checks matters too, as SAW CUT >150MM also contains SAW CUT but belongs to group 2.
    const struct {
        const char* dept;
        int group;
    } cases[] = {{"BORE ID", 0}, {"OD GRIND", 1}, {"SAW CUT >150MM", 2}, {"SAW CUT", 3},
                 {"TRIM LENGTH", 4}, {"WALL", 5}, {"TURNING", 6}, {"WIDTH", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CustomerGroupOf(c.dept), c.group) << c.dept;

    const Outcome run = Compute(Pairs(), 2, [](StatisticsInput&) {});
    const CustomerGroup& other = run.pools.groups[6];
    // The group pools single samples, not subgroup averages: four valid values with the sum 4.6
    // and the squares 5.34.
    EXPECT_EQ(other.n, 4);
    EXPECT_NEAR(other.sum, 4.6, 1e-12);
    EXPECT_NEAR(other.sumOfSquares, 1.0 + 1.44 + 1.21 + 1.69, 1e-12);
    EXPECT_TRUE(other.fmtCalcs.empty()) << "\"Other\" keeps no formats";
}

} // namespace
} // namespace stats
