/*
 * Computes scales, sizes and rectangles from plain numbers, with no state beyond a constant step
 * table built on first use. ChooseScale finds the range the data and limits need and rounds it to
 * a step from NiceStepAbove; YScale turns that step into pixels per unit. LayOut places a plot by
 * fractions of the area, PenSizesFor picks sizes from the area's smaller side, and Crowd reduces
 * them once the final plot width is known. Pixel results are truncated rather than rounded.
 */
#include "charts/graph/GraphScale.h"

#include <algorithm>
#include <cmath>

namespace graph {

namespace {

// Must stay ascending and below 10, because the step searches return the first match and the next
// decade starts at ten times the base.
constexpr std::array<double, 5> kMultiples = {1.0, 2.0, 2.5, 4.0, 5.0};

// x = left + trunc(f * extent) for one fraction.
int At(int origin, double f, int extent)
{
    // Only the scaled part is truncated, so moving the origin never changes the rounding: 0.15 of
    // 333 is 49.95 and gives 49.
    return origin + int(f * extent);
}

struct Fractions {
    double left, right, top, bottom;
    std::array<double, 3> rows;
};

// Screen, printing and small-screen fractions of the control charts and the
// Pareto chart.
Fractions ChartFractions(const LayoutInput& in)
{
    const bool print = in.printing;
    const bool small = !print && in.small;
    const double left = in.part == kParetoChart ? 0.15 : (print ? 0.1 : 0.15);
    const double right = print ? (in.sideTable ? 0.6 : 0.85) : 0.8;
    switch (in.part) {
    case kUpperChart:
        // The label rows are left empty because ChartLayout derives them from the rectangle after
        // the print shift.
        if (print)
            return {left, right, 0.42, 0.72, {}};
        if (small)
            return {left, right, 0.1, 0.51, {0.14, 0.3, 0.46}};
        return {left, right, 0.06, 0.42, {0.12, 0.24, 0.36}};
    case kLowerChart:
        if (print)
            return {left, right, 0.77, 0.97, {0.79, 0.88, 0.97}};
        if (small)
            return {left, right, 0.66, 0.89, {0.68, 0.78, 0.88}};
        return {left, right, 0.5, 0.67, {0.53, 0.6, 0.67}};
    default: { // Pareto
        Fractions f = print ? Fractions{left, right, 0.77, 0.97, {0.79, 0.88, 0.97}}
                    : small ? Fractions{left, right, 0.66, 0.89, {0.68, 0.78, 0.88}}
                            : Fractions{left, right, 0.54, 0.76, {0.53, 0.6, 0.67}};
        // A tall Pareto chart takes the space of both control charts: the upper one's top and the
        // lower one's bottom.
        if (in.paretoTall) {
            f.top = print ? 0.42 : small ? 0.1 : 0.06;
            f.bottom = print ? 0.97 : small ? 0.89 : 0.67;
        }
        return f;
    }
    }
}

PlotLayout ChartLayout(const LayoutInput& in)
{
    const Fractions f = ChartFractions(in);
    const int w = in.width, h = in.height;
    PlotLayout p;
    p.placed = true;
    p.left = At(in.areaLeft, f.left, w);
    p.right = At(in.areaLeft, f.right, w);
    p.top = At(in.areaTop, f.top, h);
    p.bottom = At(in.areaTop, f.bottom, h);
    p.labelX = At(in.areaLeft, 0.89, w);
    p.label2X = At(in.areaLeft, 0.92, w);
    for (int r = 0; r < 3; ++r)
        p.labelRowY[r] = At(in.areaTop, f.rows[r], h);

    if (in.printing && in.printShift > 3) {
        // A count of 8 is neutral. With h = 1200 a unit is 20, so a count of 4 gives d = -80: the
        // upper plot's top rises by 80, while its bottom and the lower plot's top both rise by 40,
        // which keeps the gap between the plots. For attribute data only the upper plot's top
        // moves.
        const int d = (in.printShift - 8) * (h / 60);
        if (in.part == kUpperChart) {
            p.top += d;
            if (!in.attribute)
                p.bottom += d / 2;
        } else if (in.part == kLowerChart && !in.attribute) {
            p.top += d / 2;
        }
    }
    if (in.printing && in.part == kUpperChart) {
        const int margin = int(0.05 * h);
        p.labelRowY = {p.top + margin, (p.top + p.bottom) / 2, p.bottom - margin};
    }
    return p;
}

PlotLayout HistogramLayout(const LayoutInput& in)
{
    const int w = in.width, h = in.height;
    const bool small = !in.printing && in.small;
    double left = 0.15, right = 0.75, top = 0.06, bottom = 0.7;
    std::array<double, 3> rows = {0.22, 0.41, 0.6}, dist = {0.25, 0.47, 0.55};
    if (in.printing) {
        left = 0.1;
        top = 0.38;
        bottom = 0.91;
        rows = {0.45, 0.63, 0.81};
        dist = {0.46, 0.61, 0.76};
    } else if (small) {
        left = 0.2;
        right = 0.9;
        top = 0.1;
        bottom = in.scatter ? 0.85 : 0.9;
        rows = dist = {0.2, 0.5, 0.8};
    }
    // Comes last so that scatter mode overrides the sides chosen for screen, small screen or paper
    // alike.
    if (in.scatter) {
        left = 0.2;
        right = 0.8;
    }
    PlotLayout p;
    p.placed = true;
    p.left = At(in.areaLeft, left, w);
    p.right = At(in.areaLeft, right, w);
    p.top = At(in.areaTop, top, h);
    p.bottom = At(in.areaTop, bottom, h);
    p.labelX = At(in.areaLeft, 0.8, w);
    p.label2X = At(in.areaLeft, 0.9, w);
    for (int r = 0; r < 3; ++r) {
        p.labelRowY[r] = At(in.areaTop, rows[r], h);
        p.distRowY[r] = At(in.areaTop, dist[r], h);
    }
    return p;
}

} // namespace

const std::array<double, 50>& NiceSteps()
{
    static const std::array<double, 50> steps = [] {
        std::array<double, 50> table{};
        // The single-precision start lies slightly below 0.000001, so the table's steps fall a
        // hair under their round values. A raw step of exactly 1.0 therefore gets about 2, not 1.
        double b = double(0.000001f);
        for (int i = 0; i < 10; ++i) {
            b *= 10.0;
            for (int j = 0; j < 5; ++j)
                table[i * 5 + j] = kMultiples[j] * b;
        }
        return table;
    }();
    return steps;
}

double NiceStepAbove(double raw)
{
    for (double step : NiceSteps())
        if (step > raw)
            return step;
    // Entry 45 is the base of the last decade, about 10000, so a raw step of 60000 gets about
    // 100000. A NaN or infinite raw step matches nothing, and the loop ends when b overflows,
    // leaving the table's last step.
    for (double b = NiceSteps()[45] * 10.0; std::isfinite(b); b *= 10.0)
        for (double m : kMultiples)
            if (m * b > raw)
                return m * b;
    return NiceSteps().back();
}

Scale ChooseScale(const ScaleInput& in)
{
    Scale s;
    s.min = 100000000.0;
    s.max = -100000000.0;
    auto widen = [&s](double v) {
        // Skipping non-finite numbers is what lets ScaleValues pass an empty limit as NaN.
        if (!std::isfinite(v))
            return;
        s.min = std::min(s.min, v);
        s.max = std::max(s.max, v);
    };
    for (double v : in.values) {
        if (in.part == kUpperChart && v == kNoUpperPoint)
            continue;
        if (in.part == kLowerChart && v == kNoLowerPoint)
            continue;
        // A missing value still widens the range to the centre line, unlike a subgroup without a
        // point, which is skipped above. Each skip mark counts only for its own chart: -1 is
        // ordinary data on the upper one.
        widen(IsNoValue(v) ? in.cl : v);
    }
    if (in.part == kUpperChart || in.part == kLowerChart) {
        for (double v : {in.ucl, in.cl, in.lcl, in.meanLine})
            widen(v);
        if (in.attribute)
            for (double v : in.sgUcl)
                widen(v);
    } else {
        if (in.specKind != kNoUpperSpec)
            widen(in.usl);
        if (in.specKind != kNoLowerSpec)
            widen(in.lsl);
        widen(in.target);
        widen(in.cl + in.sigmaMultiple * in.sigma);
        widen(in.cl - in.sigmaMultiple * in.sigma);
    }

    const int n = in.gridLines;
    const bool zeroBased = in.part == kLowerChart || in.attribute
                           || (in.specKind == kNoLowerSpec && in.documentLsl == 0.0);
    double raw;
    if (zeroBased) {
        s.min = 0.0;
        raw = s.max / (n - 1);
    } else {
        // Dividing by n - 3 instead of n - 1 leaves more than one spare step at each end. With 11
        // lines and data from 10 to 17, raw is 0.875 and the step about 1; the middle 13.5 puts
        // the minimum at 8.5, truncated to 8, so the axis runs from 8 to 18.
        raw = (s.max - s.min) / (n - 3);
    }
    s.step = NiceStepAbove(raw);
    if (!zeroBased) {
        s.mid = (s.min + s.max) / 2.0;
        s.min = s.mid - (n - 1) * s.step / 2.0;
    }
    // Truncation shifts the axis by less than one step, which the spare steps absorb.
    s.min = std::trunc(s.min / s.step) * s.step;
    return s;
}

PenSizes PenSizesFor(int m)
{
    PenSizes p;
    p.pointSize = int(m * double(1.0f / 140.0f));
    p.limitBarWidth = int(m * double(1.0f / 180.0f));
    p.curveWidth = int(m * double(1.0f / 400.0f));
    p.shadowDepth = int(m * double(1.0f / 165.0f));
    p.pointGap = int(m * double(1.0f / 285.0f));
    p.lineWidth = std::max(1, int(m * double(1.0f / 1100.0f)));

    struct Row { int below, point, bar, curve, shadow, gap; };
    static constexpr Row kRows[] = {
        {2000, 14, 11, 5, 12, 7}, {1200, 6, 5, 4, 8, 4}, {1000, 5, 4, 3, 6, 3},
        {800, 4, 3, 3, 5, 3},     {400, 3, 3, 2, 4, 2},  {300, 2, 3, 2, 3, 2},
        {200, 1, 2, 1, 2, 1},     {100, 1, 1, 1, 1, 0},
    };
    // There is no break: the limits descend, so the last matching row wins. For m = 350 that is
    // the 400 row, with point size 3. From 2000 up the proportional sizes stand, and the line
    // width always comes from its formula.
    for (const Row& r : kRows)
        if (m < r.below)
            p = {r.point, r.bar, r.curve, r.shadow, r.gap, p.lineWidth};
    return p;
}

void Crowd(PenSizes& sizes, int plotWidth, int perScreen)
{
    if (perScreen <= 0 || (2 * sizes.pointSize + sizes.pointGap) * perScreen <= plotWidth)
        return;
    // Two half-sizes and a gap of half a size take 2.5 sizes, so 2.75 leaves some slack. With 60
    // points of size 4 and gap 3 across 600, 660 is too wide; the size becomes 3 and the gap 1,
    // taking 420. The minimum of 1 means very dense charts can still overlap.
    const int t = int(plotWidth / (perScreen * 2.75));
    sizes.pointSize = std::max(t, 1);
    sizes.pointGap = std::max(sizes.pointSize / 2, 1);
    sizes.curveWidth = std::max(int(sizes.pointSize * 0.5), 1);
}

PlotLayout LayOut(const LayoutInput& in)
{
    switch (in.part) {
    case kUpperChart:
    case kLowerChart:
    case kParetoChart:
        return ChartLayout(in);
    case kHistogramPage:
        return HistogramLayout(in);
    default:
        return {};
    }
}

double TextScale(double font1, int textSize)
{
    static constexpr double kBySize[] = {0.0, 0.8, 1.0, 1.2, 1.3};
    // A preference from 1 to 4 replaces the option's factor instead of multiplying it: 1.5 with
    // preference 3 gives 1.2.
    if (textSize >= 1 && textSize <= 4)
        return kBySize[textSize];
    return font1 != 0.0 ? font1 : 1.0;
}

double XStep(int plotWidth, int pointSize, int perScreen)
{
    const int gaps = std::max(perScreen - 1, 1);
    // The 2.5 point sizes are the end margins. Width 525, size 10 and 11 positions give a step of
    // 50; with the first point 10 in, the last stands at 510. A single position still divides by
    // 1.
    return double(float((plotWidth - 2.5 * pointSize) / gaps));
}

double YScale(int plotTop, int plotBottom, int gridLines, double step)
{
    const double span = std::max(gridLines - 1, 1) * step;
    // A step of zero or less gives scale 0, which puts every value on the base line instead of
    // dividing by zero.
    return span > 0.0 ? (plotBottom - plotTop) / span : 0.0;
}

int ScreenTextHeight(int width, int height, int hDiv, int wDiv, int floor, double textScale)
{
    // The scale applies after the floor, so a floor of 8 at 0.8 yields 6, which kSmallestText then
    // raises to 7. Both divisors must be non-zero.
    return std::max(kSmallestText, int(std::max(floor, std::min(height / hDiv, width / wDiv)) * textScale));
}

int PrintTextHeight(int paperWide, int paperTall, int k)
{
    return int(std::min(paperWide / 700.0, paperTall / 900.0) * k);
}

} // namespace graph
