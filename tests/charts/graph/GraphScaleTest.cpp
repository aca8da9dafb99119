// The chart engine's arithmetic: nice steps, the automatic value scale, pen
// sizes by area, and the plot rectangles on the screen and on paper.
#include "charts/graph/GraphScale.h"

#include <gtest/gtest.h>
#include <vector>

using namespace graph;

namespace {

// Absolute tolerance for scale minima. It is a tenth of the smallest step, 0.00001, so a minimum
// that is off by one such step still fails.
constexpr double kClose = 1e-6;

TEST(NiceSteps, RunFromTenMillionthsToFiftyThousand)
{
    // The steps repeat the pattern 1, 2, 2.5, 4, 5 in each decade checked here; steps[5] is where
    // the next decade begins.
    const auto& steps = NiceSteps();
    EXPECT_NEAR(steps.front(), 0.00001, 1e-12);
    EXPECT_NEAR(steps[1], 0.00002, 1e-12);
    EXPECT_NEAR(steps[2], 0.000025, 1e-12);
    EXPECT_NEAR(steps[3], 0.00004, 1e-12);
    EXPECT_NEAR(steps[4], 0.00005, 1e-12);
    EXPECT_NEAR(steps[5], 0.0001, 1e-12);
    EXPECT_NEAR(steps.back(), 50000.0, 1e-2);
}

struct StepCase {
    double raw;
    double step;
};

class NiceStep : public testing::TestWithParam<StepCase> {};

// The comparison is strict: a raw step of 1.0 gives 2.0, not 1.0. Raw steps past the last table
// entry continue the same pattern, so 60000 gives 100000 and 260000 gives 400000. The tolerance is
// relative because the expected steps span many orders of magnitude.
TEST_P(NiceStep, IsTheFirstStepAboveTheRawStep)
{
    EXPECT_NEAR(NiceStepAbove(GetParam().raw), GetParam().step, GetParam().step * 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Table, NiceStep, testing::Values(
    StepCase{0.0, 0.00001}, StepCase{0.000001, 0.00001}, StepCase{0.3, 0.4}, StepCase{0.42, 0.5},
    StepCase{1.0, 2.0}, StepCase{2.2, 2.5}, StepCase{4.0, 5.0}, StepCase{7.0, 10.0},
    StepCase{45000.0, 50000.0}, StepCase{60000.0, 100000.0}, StepCase{260000.0, 400000.0}));

// One row of the scale table: the limits in the input, the plotted values, and the minimum and
// step they must lead to.
struct ScaleCase {
    const char* name;
    ScaleInput in;
    std::vector<double> values;
    double min, step;
};

// GoogleTest finds this overload through the type's namespace and prints the row's name in its
// output, where the test name itself carries just an index.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class AutoScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(AutoScale, GivesMinimumAndStep)
{
    // GetParam returns a const reference, so the row is copied before its value list is put into
    // the input.
    ScaleCase c = GetParam();
    c.in.values = c.values;
    const Scale s = ChooseScale(c.in);
    EXPECT_NEAR(s.step, c.step, c.step * 1e-6);
    EXPECT_NEAR(s.min, c.min, kClose);
}

ScaleInput Limits(int part, double ucl, double cl, double lcl, double mean)
{
    ScaleInput in;
    in.part = part;
    in.ucl = ucl;
    in.cl = cl;
    in.lcl = lcl;
    in.meanLine = mean;
    return in;
}

// With cl 10 and sigma 0.2 the 3 sigma span is 9.4 to 10.6, so tolerance limits of 9 and 11 lie
// outside it and decide the range.
ScaleInput Histogram(double usl, double target, double lsl, double kind)
{
    ScaleInput in;
    in.part = kHistogramPage;
    in.usl = usl;
    in.target = target;
    in.lsl = lsl;
    in.specKind = kind;
    in.cl = 10.0;
    in.sigma = 0.2;
    return in;
}

ScaleInput Attribute()
{
    ScaleInput in = Limits(kUpperChart, 0.08, 0.04, 0.0, 0.04);
    in.attribute = true;
    // Static, so the limits still exist when the returned input is used. The larger one, 0.11,
    // exceeds the chart's own UCL of 0.08 and sets the range: 0.11 / 10 = 0.011, and the next step
    // is 0.02.
    static const double sgUcl[] = {0.09, 0.11};
    in.sgUcl = sgUcl;
    return in;
}

// The limits alone would put the minimum well above 0; the specKind is what makes this upper chart
// zero-based. The range is then 5.0 over 10 steps, and since 0.5 is not above 0.5 the step becomes
// 1.0.
ScaleInput NoLowerSpec()
{
    ScaleInput in = Limits(kUpperChart, 5.0, 3.5, 2.0, 3.5);
    in.specKind = kNoLowerSpec;
    return in;
}

// Centred scales divide the range by 8 and put the minimum five steps below the middle, cut to a
// whole step. For histogram_no_usl, 9 to 10.6 gives 1.6 / 8 = 0.2, so the step is 0.25; the middle
// 9.8 less 1.25 is 8.55, which is cut to 8.5. Zero-based scales divide the maximum by 10 instead.
INSTANTIATE_TEST_SUITE_P(Table, AutoScale, testing::Values(
    // 9..13 over 8 steps: 0.5 is not above 0.5, so 1; centred on 11.
    ScaleCase{"upper_centred", Limits(kUpperChart, 13, 11, 9, 11), {10, 11, 12}, 6.0, 1.0},
    // The lower chart starts at 0: 4.2 over 10 steps.
    ScaleCase{"lower_zero_based", Limits(kLowerChart, 4.2, 2, 0, 2), {1, 2, 3, -1}, 0.0, 0.5},
    // Missing values count as the centre line; a range of 0 takes the smallest step.
    ScaleCase{"all_missing", Limits(kUpperChart, 5, 5, 5, 5), {kNoValue, 9.5e8, -999.0}, 4.99995, 0.00001},
    ScaleCase{"zero_based_max_zero", Limits(kLowerChart, 0, 0, 0, 0), {0, 0}, 0.0, 0.00001},
    // Attribute charts start at 0 and reach the largest per-subgroup limit.
    ScaleCase{"attribute", Attribute(), {0.02, 0.05}, 0.0, 0.02},
    // An upper-only tolerance with LSL 0 is zero-based.
    ScaleCase{"no_lower_spec", NoLowerSpec(), {3, 4}, 0.0, 1.0},
    // Truncation toward zero keeps a negative minimum above the data's floor.
    ScaleCase{"negative", Limits(kUpperChart, -6, -10, -14.6, -10), {-12.6, -8}, -20.0, 2.0},
    // The histogram page spans the tolerance limits, the target and 3 sigma.
    ScaleCase{"histogram", Histogram(11, 10, 9, 0.0), {9.8, 10.2}, 8.0, 0.4},
    // Without an upper tolerance limit its USL is left out.
    ScaleCase{"histogram_no_usl", Histogram(50, 10, 9, kNoUpperSpec), {9.8, 10.2}, 8.5, 0.25}));

TEST(AutoScale, HistogramScansOnlyTheValuesItIsGiven)
{
    ScaleInput in = Histogram(11, 10, 9, 0.0);
    const std::vector<double> values = {9.8, 10.2};
    in.values = values;
    const Scale s = ChooseScale(in);
    // The maximum is the USL, since 3 sigma reaches just 10.6, and the middle is halfway between
    // LSL 9 and USL 11.
    EXPECT_DOUBLE_EQ(s.max, 11.0);
    EXPECT_DOUBLE_EQ(s.mid, 10.0);
}

struct PenCase {
    int m;
    PenSizes sizes;
};

class Pens : public testing::TestWithParam<PenCase> {};

TEST_P(Pens, FollowTheSmallerSide)
{
    const PenSizes p = PenSizesFor(GetParam().m);
    const PenSizes& e = GetParam().sizes;
    EXPECT_EQ(p.pointSize, e.pointSize);
    EXPECT_EQ(p.limitBarWidth, e.limitBarWidth);
    EXPECT_EQ(p.curveWidth, e.curveWidth);
    EXPECT_EQ(p.shadowDepth, e.shadowDepth);
    EXPECT_EQ(p.pointGap, e.pointGap);
    EXPECT_EQ(p.lineWidth, e.lineWidth);
}

// The inner braces fill PenSizes in the order its fields are declared, so reordering those fields
// changes what the rows mean. The 2000 and 1999 rows straddle a change of rule: the curve gets
// wider, 4 to 5, as the side gets smaller.
INSTANTIATE_TEST_SUITE_P(Table, Pens, testing::Values(
    PenCase{2550, {18, 14, 6, 15, 8, 2}}, // 300-dpi letter paper
    // 2000 / 400 in the single-precision factor falls just short of 5.
    PenCase{2000, {14, 11, 4, 12, 7, 1}}, PenCase{1999, {14, 11, 5, 12, 7, 1}},
    PenCase{1100, {6, 5, 4, 8, 4, 1}}, PenCase{999, {5, 4, 3, 6, 3, 1}}, PenCase{768, {4, 3, 3, 5, 3, 1}},
    PenCase{399, {3, 3, 2, 4, 2, 1}}, PenCase{250, {2, 3, 2, 3, 2, 1}},
    PenCase{150, {1, 2, 1, 2, 1, 1}}, PenCase{99, {1, 1, 1, 1, 0, 1}}));

TEST(Crowding, ShrinksPointsThatDoNotFit)
{
    // 666 is the plot width of a 1024-pixel window, 819 - 153. A hundred points leave about 6.7
    // pixels each, too few for the normal size of 4 and gap of 3, while 25 points leave about 26
    // and keep their pens.
    PenSizes p = PenSizesFor(768);
    Crowd(p, 666, 100);
    EXPECT_EQ(p.pointSize, 2);
    EXPECT_EQ(p.pointGap, 1);
    EXPECT_EQ(p.curveWidth, 1);

    PenSizes roomy = PenSizesFor(768);
    Crowd(roomy, 666, 25);
    EXPECT_EQ(roomy.pointSize, 4);
    EXPECT_EQ(roomy.curveWidth, 3);

    PenSizes packed = PenSizesFor(768);
    // With far less than a pixel per point, size and gap still stop at 1 rather than falling to 0.
    Crowd(packed, 666, 8000);
    EXPECT_EQ(packed.pointSize, 1);
    EXPECT_EQ(packed.pointGap, 1);
}

struct LayoutCase {
    const char* name;
    LayoutInput in;
    PlotLayout out;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PlacesThePlotAndItsLabels)
{
    const PlotLayout p = LayOut(GetParam().in);
    const PlotLayout& e = GetParam().out;
    EXPECT_EQ(p.left, e.left);
    EXPECT_EQ(p.right, e.right);
    EXPECT_EQ(p.top, e.top);
    EXPECT_EQ(p.bottom, e.bottom);
    EXPECT_EQ(p.labelX, e.labelX);
    EXPECT_EQ(p.label2X, e.label2X);
    EXPECT_EQ(p.labelRowY, e.labelRowY);
    // Just the histogram page rows state distribution label positions, so for other parts the
    // field is not compared.
    if (GetParam().in.part == kHistogramPage) {
        EXPECT_EQ(p.distRowY, e.distRowY);
    }
}

LayoutInput Screen(int part, int w = 1024, int h = 768)
{
    LayoutInput in;
    in.part = part;
    in.width = w;
    in.height = h;
    // One short side is enough: the 120 x 400 rows count as small by their width alone.
    in.small = w < 150 || h < 150;
    return in;
}

// 300-dpi letter paper: 2550 x 3300 dots, one fiftieth of the height above.
LayoutInput Paper(int part)
{
    LayoutInput in;
    in.part = part;
    in.printing = true;
    in.areaTop = 66;
    in.width = 2550;
    in.height = 3234;
    return in;
}

// Takes the input by value and returns the changed copy, so a table row can start from Screen or
// Paper and state just what differs.
template <typename F>
LayoutInput With(LayoutInput in, F change)
{
    change(in);
    return in;
}

PlotLayout Plot(int l, int r, int t, int b, int lx, int l2x, std::array<int, 3> rows,
                std::array<int, 3> dist = {})
{
    PlotLayout p;
    p.left = l;
    p.right = r;
    p.top = t;
    p.bottom = b;
    p.labelX = lx;
    p.label2X = l2x;
    p.labelRowY = rows;
    p.distRowY = dist;
    return p;
}

// Expected positions are fractions of the area cut to whole pixels: 15% of 1024 is 153.6, so left
// is 153. On paper the area's top is added: 66 plus 42% of 3234 is 1424. A print shift of 10 moves
// the upper plot's top and bottom, but with attribute set the bottom stays at 2394.
INSTANTIATE_TEST_SUITE_P(Table, Layout, testing::Values(
    LayoutCase{"screen_upper", Screen(kUpperChart), Plot(153, 819, 46, 322, 911, 942, {92, 184, 276})},
    LayoutCase{"screen_lower", Screen(kLowerChart), Plot(153, 819, 384, 514, 911, 942, {407, 460, 514})},
    LayoutCase{"screen_pareto", Screen(kParetoChart), Plot(153, 819, 414, 583, 911, 942, {407, 460, 514})},
    LayoutCase{"screen_pareto_tall", With(Screen(kParetoChart), [](auto& i) { i.paretoTall = true; }),
               Plot(153, 819, 46, 514, 911, 942, {407, 460, 514})},
    LayoutCase{"screen_histogram", Screen(kHistogramPage),
               Plot(153, 768, 46, 537, 819, 921, {168, 314, 460}, {192, 360, 422})},
    LayoutCase{"screen_scatter", With(Screen(kHistogramPage), [](auto& i) { i.scatter = true; }),
               Plot(204, 819, 46, 537, 819, 921, {168, 314, 460}, {192, 360, 422})},
    LayoutCase{"small_upper", Screen(kUpperChart, 120, 400), Plot(18, 96, 40, 204, 106, 110, {56, 120, 184})},
    LayoutCase{"small_lower", Screen(kLowerChart, 120, 400), Plot(18, 96, 264, 356, 106, 110, {272, 312, 352})},
    LayoutCase{"small_histogram", Screen(kHistogramPage, 120, 400),
               Plot(24, 108, 40, 360, 96, 108, {80, 200, 320}, {80, 200, 320})},
    LayoutCase{"paper_upper", Paper(kUpperChart), Plot(255, 2167, 1424, 2394, 2269, 2346, {1585, 1909, 2233})},
    LayoutCase{"paper_lower", Paper(kLowerChart), Plot(255, 2167, 2556, 3202, 2269, 2346, {2620, 2911, 3202})},
    LayoutCase{"paper_side_table", With(Paper(kUpperChart), [](auto& i) { i.sideTable = true; }),
               Plot(255, 1530, 1424, 2394, 2269, 2346, {1585, 1909, 2233})},
    LayoutCase{"paper_shifted_upper", With(Paper(kUpperChart), [](auto& i) { i.printShift = 10; }),
               Plot(255, 2167, 1530, 2447, 2269, 2346, {1691, 1988, 2286})},
    LayoutCase{"paper_shifted_lower", With(Paper(kLowerChart), [](auto& i) { i.printShift = 10; }),
               Plot(255, 2167, 2609, 3202, 2269, 2346, {2620, 2911, 3202})},
    LayoutCase{"paper_shifted_attribute", With(Paper(kUpperChart), [](auto& i) {
                   i.printShift = 10;
                   i.attribute = true;
               }),
               Plot(255, 2167, 1530, 2394, 2269, 2346, {1691, 1962, 2233})},
    LayoutCase{"paper_shift_3_keeps", With(Paper(kUpperChart), [](auto& i) { i.printShift = 3; }),
               Plot(255, 2167, 1424, 2394, 2269, 2346, {1585, 1909, 2233})},
    LayoutCase{"paper_histogram", Paper(kHistogramPage),
               Plot(255, 1912, 1294, 3008, 2040, 2295, {1521, 2103, 2685}, {1553, 2038, 2523})}));

// placed tells whether a part has a plot at all; the header frame has none.
TEST(Layout, HeaderPartsKeepNoPlot)
{
    EXPECT_FALSE(LayOut(Screen(kHeaderFrame)).placed);
    EXPECT_TRUE(LayOut(Screen(kUpperChart)).placed);
}

struct TextScaleCase {
    double font1;
    int textSize;
    double scale;
};

class TextScaling : public testing::TestWithParam<TextScaleCase> {};

TEST_P(TextScaling, TakesTheSizePreferenceOverFont1)
{
    EXPECT_DOUBLE_EQ(TextScale(GetParam().font1, GetParam().textSize), GetParam().scale);
}

// A text size of 0 means no preference: font1 then applies, or 1.0 if that is 0 too. Sizes 1 to 4
// give fixed factors, so size 1 turns a font1 of 1.5 into 0.8.
INSTANTIATE_TEST_SUITE_P(Table, TextScaling, testing::Values(
    TextScaleCase{0.0, 0, 1.0}, TextScaleCase{1.5, 0, 1.5}, TextScaleCase{1.5, 1, 0.8},
    TextScaleCase{0.0, 2, 1.0}, TextScaleCase{0.0, 3, 1.2}, TextScaleCase{0.0, 4, 1.3}));

TEST(Mapping, PlacesValuesAndPositions)
{
    // 25 positions across 666 pixels with 4-pixel points.
    const double xStep = XStep(666, 4, 25);
    // 25 positions have 24 gaps. The step is rounded to single precision, so comparing with the
    // plain double quotient would fail.
    EXPECT_DOUBLE_EQ(xStep, double(float(656.0 / 24)));
    // 157 is the plot's left edge, 153, plus the point size of 4.
    EXPECT_EQ(PositionX(157, 0, xStep), 157);
    EXPECT_EQ(PositionX(157, 24, xStep), 157 + 656);
    // 10 steps of 1.0 over 276 pixels; 6.0 sits on the bottom line.
    const double yScale = YScale(46, 322, 11, 1.0);
    // 11 grid lines make 10 steps, so 276 pixels give 27.6 per unit. Y grows downward: 11.0 is
    // five units above the minimum, and 322 - 138 = 184.
    EXPECT_DOUBLE_EQ(yScale, 27.6);
    EXPECT_EQ(ValueY(322, 6.0, 6.0, yScale), 322);
    EXPECT_EQ(ValueY(322, 16.0, 6.0, yScale), 46);
    EXPECT_EQ(ValueY(322, 11.0, 6.0, yScale), 184);
}

// The offset is limited to a million pixels either way. Unlimited, 8.9e8 * 27.6 is about 2.5e10,
// which does not fit a 32-bit int.
TEST(Mapping, WildValuesLandFarOffThePlot)
{
    EXPECT_EQ(ValueY(322, 8.9e8, 0.0, 27.6), 322 - 1000000);
    EXPECT_EQ(ValueY(322, -1e300, 0.0, 27.6), 322 + 1000000);
}

TEST(TextHeights, OnScreenAndOnPaper)
{
    // The smaller side counts: 768 / 20 is 38.4, cut to 38, and the scale of 1.3 raises 38.4 to
    // 49.9, cut to 49.
    EXPECT_EQ(ScreenTextHeight(1024, 768, 20, 20, 6, 1.0), 38);
    EXPECT_EQ(ScreenTextHeight(1024, 768, 20, 20, 6, 1.3), 49);
    // Never below 7 pixels on the screen, whatever the floor and the scale.
    EXPECT_EQ(ScreenTextHeight(100, 80, 20, 20, 6, 1.0), 7);
    // 300 / 40 * 0.8 is 6, which the minimum lifts to 7; 480 / 40 * 0.8 is 9.6 and is cut to 9.
    EXPECT_EQ(ScreenTextHeight(426, 300, 40, 40, 6, 0.8), 7);
    EXPECT_EQ(ScreenTextHeight(640, 480, 40, 40, 6, 0.8), 9);
    EXPECT_EQ(PrintTextHeight(2550, 3300, 18), 65);
    EXPECT_EQ(PrintTextHeight(2550, 3300, 12), 43);
}

} // namespace
