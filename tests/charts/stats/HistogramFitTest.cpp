// Histogram classes and the goodness of fit of the normal curve, against a
// separate script's figures.
#include "charts/stats/HistogramFit.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace stats {
namespace {

struct FitCase {
    const char* name;
    std::vector<double> values;
    HistogramScale scale;
    double usl, lsl, sigma, target;
    std::vector<std::pair<int, int>> classes;  // (inside, outside)
    int largest;
    double meanLine, amplitude, chiSquared;
};

class FitHistogramTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitHistogramTest, ClassesAndFit)
{
    const FitCase& c = GetParam();
    HistogramFit fit = FitHistogram(c.values, c.scale, c.usl, c.lsl, c.sigma, c.target);
    ASSERT_EQ(fit.classes.size(), c.classes.size());
    for (std::size_t j = 0; j < c.classes.size(); ++j) {
        EXPECT_EQ(fit.classes[j].inside, c.classes[j].first) << "class " << j;
        EXPECT_EQ(fit.classes[j].outside, c.classes[j].second) << "class " << j;
    }
    EXPECT_EQ(fit.largestTotal, c.largest);
    EXPECT_NEAR(fit.meanLine, c.meanLine, 1e-12);
    EXPECT_NEAR(fit.amplitude, c.amplitude, 1e-12);
    EXPECT_NEAR(fit.chiSquared, c.chiSquared, 1e-10);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitHistogramTest, ::testing::Values(
    // 9.83 is below the LSL 9.9 and 10.93 above the USL 10.8: both outside.
    FitCase{"Spread", {9.83, 10.02, 10.05, 10.18, 10.21, 10.22, 10.25, 10.38, 10.44, 10.93}, {9.6, 0.2, 9},
            10.8, 9.9, 0.3, 0,
            {{0, 0}, {0, 1}, {2, 0}, {4, 0}, {2, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 0}},
            4, 10.250999999999999, 2.6596148000000004, 2.3653135421423168},
    // Values only on even classes: the curve is twice as high.
    FitCase{"EverySecondClass", {10.01, 10.02, 10.39, 10.41, 10.42, 9.61}, {9.6, 0.2, 7}, 11, 9, 0.25, 0,
            {{1, 0}, {0, 0}, {2, 0}, {0, 0}, {3, 0}, {0, 0}, {0, 0}},
            3, 10.143333333333333, 3.8298453120000007, 1.5385717847245104},
    // Sigma 0: a flat curve far from every class.
    FitCase{"NoSigma", {10.01, 10.02}, {9.6, 0.2, 5}, 11, 9, 0.0, 0,
            {{0, 0}, {0, 0}, {2, 0}, {0, 0}, {0, 0}}, 2, 10.015, 2.0, 8.0},
    FitCase{"NoValues", {}, {9.6, 0.2, 5}, 11, 9, 0.3, 10.5,
            {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0, 10.5, 0.0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FitHistogramTest, ValueOnALimitIsInside)
{
    HistogramFit fit = FitHistogram(std::vector<double>{10.0, 11.0}, {10.0, 1.0, 2}, 11.0, 10.0, 1.0, 0.0);
    EXPECT_EQ(fit.classes[0].inside, 1);
    EXPECT_EQ(fit.classes[1].inside, 1);
    EXPECT_EQ(fit.classes[0].outside + fit.classes[1].outside, 0);
}

} // namespace
} // namespace stats
