// Attribute charts and their Pareto categories, against figures worked out
// apart from this code.
#include "charts/stats/ChartStatistics.h"
#include "SubgroupTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace stats {
namespace {

using test::ExpectValues;
using test::kTol;
using test::M;
using test::SubgroupTable;


// Subgroups of (pieces, nonconforming pieces), one description with count 1 each.
SubgroupTable PieceTable(const std::vector<std::pair<double, double>>& subgroups)
{
    SubgroupTable t = SubgroupTable::Attribute(1);
    // Each row holds the pieces, the nonconforming pieces and the single category's count, so
    // m_TotalDefects comes to the number of valid subgroups whatever x is.
    for (auto [n, x] : subgroups)
        t.Add({n, x, 1}, {{"Desc_#1", "Scratch"}});
    return t;
}

// Limits keep what t.Input gives them, so a test that needs limits of its own fills the input
// itself, as AttributeLimitsTest does.
StatisticsBlock Compute(const SubgroupTable& t, const char* chart, const char* options = "")
{
    StatisticsInput in = t.Input(1);
    in.m_AttributeFlag = 1;
    in.m_ChartType = chart;
    in.m_SpecialOptions = options;
    return ComputeStatistics(in);
}

// `unit` is the factor from the plain fraction. `ucl` is written out in full, not multiplied up in
// the test: with p-bar 0.04 and 50 pieces, t is 0.0277 and 0.04 + 3 × 0.0277 gives 0.1231.
struct PUnitCase {
    const char* name;
    const char* options;
    double unit;
    double ucl;  // 0.04 + 3t in the unit, t = sqrt(0.04 × 0.96 / 50)
};

// The parameterised tests run as Units/PChartTest, which is why plain TESTs further down can use
// the suite name PChartTest beside this fixture.
class PChartTest : public ::testing::TestWithParam<PUnitCase> {};

TEST_P(PChartTest, ProportionInItsUnit)
{
    const PUnitCase& c = GetParam();
    SubgroupTable t = PieceTable({{50, 2}, {50, 3}, {50, 1}});
    StatisticsBlock b = Compute(t, "P", c.options);
    // The proportions are 2/50, 3/50 and 1/50 times the unit; p-bar is 6/150 = 0.04.
    ExpectValues(b.m_PValues, {0.04 * c.unit, 0.06 * c.unit, 0.02 * c.unit});
    ExpectValues(b.m_UpperValues, b.m_PValues);
    // The tolerance grows with the unit, because rounding errors in ppm figures are a million
    // times those in fractions.
    EXPECT_NEAR(b.m_GrandCentre, 0.04 * c.unit, kTol * c.unit);
    EXPECT_NEAR(b.m_CentreLine, 0.04 * c.unit, kTol * c.unit);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.m_SgUCL[i], c.ucl, kTol * c.unit);
        EXPECT_EQ(b.m_SgLCL[i], 0.0);  // 0.04 - 3t is below 0
    }
    EXPECT_NEAR(b.m_UCL, c.ucl, kTol * c.unit);
    EXPECT_EQ(b.m_LCL, 0.0);
    // m_Cpk holds the yield, 1 - p-bar, and stays a fraction in each unit, hence the unscaled
    // tolerance.
    EXPECT_NEAR(b.m_Cpk, 0.96, kTol);
    EXPECT_EQ(b.m_Cp, 0.0);
    EXPECT_EQ(b.m_TotalPieces, 150.0);
    EXPECT_EQ(b.m_TotalNcPieces, 6.0);
    EXPECT_EQ(b.m_TotalDefects, 3.0);
    EXPECT_EQ(b.m_MeanRange, 0.0);
    // 0 stands for no change of size: all three subgroups have 50 pieces.
    EXPECT_EQ(b.m_SizeChangeSg, 0);
    EXPECT_TRUE(b.m_Notices.empty());
}

// The option is read in either letter case. With both given PPM decides, so the last case expects
// the limit of Ppm.
INSTANTIATE_TEST_SUITE_P(Units, PChartTest, ::testing::Values(
    PUnitCase{"Fraction", "", 1.0, 0.1231384387633061},
    PUnitCase{"Percent", "attr=%", 100.0, 12.31384387633061},
    PUnitCase{"Ppm", "ATTR=PPM", 1000000.0, 123138.4387633061},
    PUnitCase{"PpmWinsOverPercent", "ATTR=PPM, ATTR=%", 1000000.0, 123138.4387633061}),
    [](const auto& info) { return std::string(info.param.name); });

// p-bar stays 6/150 = 0.04, but the spread uses each subgroup's own pieces: 3 × sqrt(0.0384 / 40)
// = 0.0930 gives 0.1330 for 40 pieces, and 60 pieces give 0.1159.
TEST(PChartTest, VaryingPiecesGiveLimitsPerSubgroup)
{
    SubgroupTable t = PieceTable({{50, 2}, {40, 3}, {60, 1}});
    StatisticsBlock b = Compute(t, "P");
    ExpectValues(b.m_SgUCL, {0.1231384387633061, 0.13295160030897801, 0.1158946638440411});
    // The single m_UCL is the last subgroup's limit.
    EXPECT_NEAR(b.m_UCL, 0.1158946638440411, kTol);
    // This is the zero-based index of the first subgroup whose size differs; the further change at
    // index 2 does not move it.
    EXPECT_EQ(b.m_SizeChangeSg, 1);
}

// 36 nonconforming in 30 pieces give p-bar 1.2, for which p × (1 - p) is negative and has no real
// root. Taking p as 1 in the spread makes it 0, so both limits fall on the centre, which itself is
// not cut back to 1.
TEST(PChartTest, PBarAboveOneIsReportedOnceAndLimitsUseOne)
{
    SubgroupTable t = PieceTable({{10, 12}, {10, 12}, {10, 12}});
    StatisticsBlock b = Compute(t, "P");
    EXPECT_NEAR(b.m_GrandCentre, 1.2, kTol);
    EXPECT_EQ(b.m_Notices, (std::vector<StatsNotice>{{"WARNING: P-Bar is greater than 1.0", ""}}));
    ExpectValues(b.m_SgUCL, {1.2, 1.2, 1.2});
    ExpectValues(b.m_SgLCL, {1.2, 1.2, 1.2});
}

// The centre is the mean count, 6/3 = 2, and the limits are 2 ± 3 × sqrt(2 × (1 - 2/n)). For 50
// pieces that is 2 + 3 × sqrt(1.92) = 6.157, for 40 pieces 2 + 3 × sqrt(1.9) = 6.135; the lower
// ones would be negative and stop at 0.
TEST(NpChartTest, SizesVary)
{
    SubgroupTable t = PieceTable({{50, 2}, {50, 3}, {40, 1}});
    StatisticsBlock b = Compute(t, "N");
    ExpectValues(b.m_UpperValues, {2, 3, 1});
    EXPECT_NEAR(b.m_GrandCentre, 2.0, kTol);
    EXPECT_EQ(b.m_SizeChangeSg, 2);
    ExpectValues(b.m_SgUCL, {6.156921938165306, 6.156921938165306, 6.1352146256270661});
    ExpectValues(b.m_SgLCL, {0, 0, 0});
    // On an N chart m_Cpk repeats the centre, unlike the yield of a P chart.
    EXPECT_NEAR(b.m_Cpk, 2.0, kTol);
}

// With a centre c above 0, c × (1 - c / -5) is positive and has a root, so it is the negative size
// itself that puts both limits on the centre.
TEST(NpChartTest, NegativePiecesGiveNoSpread)
{
    SubgroupTable t = PieceTable({{50, 2}, {-5, 1}});
    StatisticsBlock b = Compute(t, "N");
    EXPECT_NEAR(b.m_SgUCL[1], b.m_GrandCentre, kTol);
    EXPECT_NEAR(b.m_SgLCL[1], b.m_GrandCentre, kTol);
}

TEST(UChartTest, NoPiecesMakesTheSubgroupInvalid)
{
    SubgroupTable t = SubgroupTable::Attribute(2);
    t.Add({10, 2, 3, 1}, {{"Desc_#1", "Dent"}, {"Desc_#2", "Scratch"}})
        .Add({0, 1, 5, M}, {{"Desc_#1", "Dent"}})
        .Add({20, 2, 2, 2}, {{"Desc_#1", "Dent"}, {"Desc_#2", "Scratch"}});
    StatisticsBlock b = Compute(t, "U");
    EXPECT_EQ(b.m_SgValid, (std::vector<char>{1, 0, 1}));
    // Defects are added up even for the subgroup without pieces, 5 with the missing count taken as
    // 0. Its plotted value is 0, as there is nothing to divide by.
    ExpectValues(b.m_Defects, {4, 5, 4});
    ExpectValues(b.m_UpperValues, {0.4, 0.0, 0.2});
    EXPECT_EQ(b.m_TotalPieces, 30.0);
    EXPECT_EQ(b.m_TotalDefects, 8.0);
    // 8 defects in 30 pieces, the invalid subgroup's 5 left out.
    EXPECT_NEAR(b.m_GrandCentre, 0.26666666666666666, kTol);
    // 0.2667 + 3 × sqrt(0.2667 / 10) = 0.7566, and 20 pieces give 0.6131. The invalid subgroup has
    // both limits on the centre.
    ExpectValues(b.m_SgUCL, {0.75656461522330232, 0.26666666666666666, 0.61307682818044218});
    ExpectValues(b.m_SgLCL, {0, 0.26666666666666666, 0});
    EXPECT_EQ(b.m_NumValidSgs, 2);
    EXPECT_EQ(b.m_NumInvalidSgs, 1);
    // The invalid subgroup's 5 dents are not booked.
    EXPECT_EQ(b.m_Categories, (std::vector<std::string>{"Dent", "Scratch"}));
    EXPECT_EQ(b.m_CategoryTotals, (std::vector<double>{5, 3}));
}

// One defect in two subgroups gives the mean 0.5 and the upper limit 0.5 + 3 × sqrt(0.5) = 2.621;
// the lower one, -1.621, is cut to 0.
TEST(CChartTest, LowerLimitStopsAtZero)
{
    SubgroupTable t = SubgroupTable::Attribute(1);
    t.Add({10, 1, 1}).Add({10, 0, 0});
    StatisticsBlock b = Compute(t, "C");
    EXPECT_NEAR(b.m_GrandCentre, 0.5, kTol);
    EXPECT_NEAR(b.m_UCL, 2.6213203435596428, kTol);
    EXPECT_EQ(b.m_LCL, 0.0);
    EXPECT_NEAR(b.m_Cpk, 0.5, kTol);
}

struct MissingCountCase {
    const char* name;
    double pieces, ncPieces;
};

class MissingCountTest : public ::testing::TestWithParam<MissingCountCase> {};

TEST_P(MissingCountTest, SubgroupIsLeftOut)
{
    const MissingCountCase& c = GetParam();
    SubgroupTable t = PieceTable({{50, 2}, {c.pieces, c.ncPieces}, {50, 4}});
    StatisticsBlock b = Compute(t, "P");
    EXPECT_EQ(b.m_SgValid, (std::vector<char>{1, 0, 1}));
    // The middle subgroup is dropped whole: in NoNonconforming it has 50 pieces, yet the total
    // stays 50 + 50.
    EXPECT_EQ(b.m_TotalPieces, 100.0);
    EXPECT_EQ(b.m_TotalNcPieces, 6.0);
    EXPECT_NEAR(b.m_GrandCentre, 0.06, kTol);
    EXPECT_EQ(b.m_CategoryTotals, (std::vector<double>{2}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingCountTest, ::testing::Values(
    MissingCountCase{"NoPieces", M, 3}, MissingCountCase{"NoNonconforming", 50, M},
    MissingCountCase{"ZeroPieces", 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AttributeLimitsTest, ExtendedLimitsForEverySubgroup)
{
    SubgroupTable t = PieceTable({{50, 2}, {40, 3}});
    StatisticsInput in = t.Input(1);
    in.m_AttributeFlag = 1;
    in.m_ChartType = "P";
    in.m_UCLx = 0.2;
    in.m_LCLx = 0.01;
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_TRUE(b.m_UseExtendedLimits);
    EXPECT_EQ(b.m_SgUCL, (std::vector<double>{0.2, 0.2}));
    EXPECT_EQ(b.m_SgLCL, (std::vector<double>{0.01, 0.01}));
    // The centre line is the middle of the given limits, (0.2 + 0.01) / 2, not p-bar, which is
    // 5/90 = 0.056.
    EXPECT_NEAR(b.m_CentreLine, 0.105, kTol);
}

// The choice stays recorded in m_LimitMode while m_UseModifiedLimits is false, so the limit is the
// same 0.1231 as without it.
TEST(AttributeLimitsTest, ModifiedChoiceComputesLimits)
{
    SubgroupTable t = PieceTable({{50, 2}, {50, 3}, {50, 1}});
    StatisticsInput in = t.Input(1);
    in.m_AttributeFlag = 1;
    in.m_ChartType = "P";
    in.m_ModifiedLimits = 1;
    in.m_AutoMod = 0.5;
    StatisticsBlock b = ComputeStatistics(in);
    EXPECT_FALSE(b.m_UseModifiedLimits);
    EXPECT_TRUE(b.m_LimitMode.m_LimitsModified);  // AutoMod does not touch attribute data
    EXPECT_NEAR(b.m_UCL, 0.1231384387633061, kTol);
}

// Each subgroup books (description, count) pairs; the table has as many
// pairs as the longest subgroup, the others left empty.
StatisticsBlock Pareto(const std::vector<std::vector<std::pair<std::string, double>>>& subgroups,
                       const char* inst = "", std::vector<bool> invalid = {})
{
    std::size_t pairs = 1;
    for (const auto& sg : subgroups)
        pairs = std::max(pairs, sg.size());
    SubgroupTable t = SubgroupTable::Attribute(static_cast<int>(pairs));
    for (std::size_t i = 0; i < subgroups.size(); ++i) {
        // Pieces and nonconforming pieces come first, then one count per pair. Pairs a subgroup
        // does not fill stay at M without a description.
        std::vector<double> numbers(2 + pairs, M);
        numbers[0] = 10;
        numbers[1] = 1;
        std::map<std::string, std::string> texts;
        for (std::size_t k = 0; k < subgroups[i].size(); ++k) {
            texts["Desc_#" + std::to_string(k + 1)] = subgroups[i][k].first;
            numbers[2 + k] = subgroups[i][k].second;
        }
        // `invalid` may be shorter than `subgroups`; those past its end stay valid.
        if (i < invalid.size() && invalid[i])
            texts["Invalidated"] = "Y";
        t.Add(numbers, texts);
    }
    StatisticsInput in = t.Input(static_cast<int>(pairs));
    in.m_AttributeFlag = 1;
    in.m_ChartType = "C";
    in.m_SpecialInst = inst;
    return ComputeStatistics(in);
}

// Dent has the largest single count, 5, but Scratch leads with 2 + 4: the order goes by totals.
TEST(ParetoTest, TotalsLargestFirst)
{
    StatisticsBlock b = Pareto({{{"Scratch", 2}}, {{"Dent", 5}}, {{"Scratch", 4}}});
    EXPECT_EQ(b.m_NumCategories, 2);
    EXPECT_EQ(b.m_Categories, (std::vector<std::string>{"Scratch", "Dent"}));
    EXPECT_EQ(b.m_CategoryTotals, (std::vector<double>{6, 5}));
}

TEST(ParetoTest, TrailingBlanksAndCase)
{
    StatisticsBlock b = Pareto({{{"Dent", 1}, {"Dent  ", 2}, {"dent", 1}}});
    EXPECT_EQ(b.m_Categories, (std::vector<std::string>{"Dent", "dent"}));
    EXPECT_EQ(b.m_CategoryTotals, (std::vector<double>{3, 1}));
}

TEST(ParetoTest, EqualTotalsKeepTheExchangeOrder)
{
    // A 3, B 1, C 3, D 5 sorts by exchanges to D, C, A, B.
    StatisticsBlock b = Pareto({{{"A", 3}, {"B", 1}, {"C", 3}, {"D", 5}}});
    // D changes places with A (D B C A), C with B (D C B A), then B with A. A stable sort would
    // give D A C B, so another sort can change the order of ties.
    EXPECT_EQ(b.m_Categories, (std::vector<std::string>{"D", "C", "A", "B"}));
    EXPECT_EQ(b.m_CategoryTotals, (std::vector<double>{5, 3, 3, 1}));
}

TEST(ParetoTest, EmptyPairsBookNothingUnderABlankName)
{
    // The second subgroup's unused pair counts 0 under an empty description.
    StatisticsBlock b = Pareto({{{"Dent", 2}, {"Crack", 1}}, {{"Dent", 4}}});
    EXPECT_EQ(b.m_Categories, (std::vector<std::string>{"Dent", "Crack", ""}));
    EXPECT_EQ(b.m_CategoryTotals, (std::vector<double>{6, 1, 0}));
    EXPECT_EQ(b.m_TotalDefects, 7.0);
}

TEST(ParetoTest, InvalidSubgroupBooksNothing)
{
    StatisticsBlock b = Pareto({{{"Dent", 1}}, {{"Crack", 9}}}, "", {false, true});
    EXPECT_EQ(b.m_Categories, (std::vector<std::string>{"Dent"}));
}

TEST(ParetoTest, ANameBookedUnderAllOthersGoesThereEveryTime)
{
    // MAXATTR=21: D0..D19 keep their own; X and Y, each seen twice (once
    // with trailing blanks), are "All others" every time.
    std::vector<std::vector<std::pair<std::string, double>>> subgroups;
    std::vector<std::string> expected;
    for (int k = 0; k < 20; ++k) {
        subgroups.push_back({{"D" + std::to_string(k), 100.0 - k}});
        expected.push_back("D" + std::to_string(k));
    }
    for (const char* name : {"X", "Y", "X  ", "Y"})
        subgroups.push_back({{name, 1.0}});
    // Booked after the list is full, D0 still finds its own entry, 100 + 1 = 101; only new names
    // are pooled.
    subgroups.push_back({{"D0", 1.0}});
    expected.push_back("All others");
    StatisticsBlock b = Pareto(subgroups, "MAXATTR=21");
    EXPECT_EQ(b.m_Categories, expected);
    EXPECT_EQ(b.m_CategoryTotals.front(), 101.0);
    EXPECT_EQ(b.m_CategoryTotals.back(), 4.0);
}

struct LimitCase {
    const char* inst;
    int distinct;
    int categories;
    double others;  // total of "All others" (0: none)
};

class ParetoLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ParetoLimitTest, AllOthersTakesTheRest)
{
    const LimitCase& c = GetParam();
    std::vector<std::vector<std::pair<std::string, double>>> subgroups;
    for (int k = 0; k < c.distinct; ++k)
        subgroups.push_back({{"D" + std::to_string(k), 1000.0 - k}});
    StatisticsBlock b = Pareto(subgroups, c.inst);
    EXPECT_EQ(b.m_NumCategories, c.categories);
    double others = 0.0;
    // The pool is looked up by name because sorting can move it from the end: 4890 is above D0's
    // 1000.
    for (int k = 0; k < b.m_NumCategories; ++k)
        if (b.m_Categories[k] == "All others")
            others = b.m_CategoryTotals[k];
    // MAXATTR=5 is not taken as a limit of 5: all 30 names keep their own entries.
    EXPECT_EQ(others, c.others);
}

// MAXATTR=21: D0..D19 keep their own; D20..D24 (980 + 979 + 978 + 977 + 976)
// are "All others". Above 500 the limit stays 150: D149..D159 are "All others".
INSTANTIATE_TEST_SUITE_P(Cases, ParetoLimitTest, ::testing::Values(
    LimitCase{"MAXATTR=21", 25, 21, 4890}, LimitCase{"MAXATTR=21", 20, 20, 0},
    LimitCase{"maxattr=600", 160, 150, 9306},
    LimitCase{"MAXATTR=5", 30, 30, 0}));

} // namespace
} // namespace stats
