#pragma once
// The arithmetic of the chart-drawing engine: the nice-step value scale, the
// pen and point sizes of an area, the plot rectangles of every part on the
// screen and on paper, and the mapping of values and subgroup positions to
// pixels. No Qt and no device: the engine feeds it numbers and draws with
// what comes back, so all of it can be checked alone.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace graph {

// The parts of a chart the engine draws (its m_Part).
enum GraphPart : int {
    kHeaderFrame = 0,
    kUpperChart = 1,
    kLowerChart = 2,
    kParetoChart = 3,
    // The information panel under the plots, drawn unscaled.
    kCustomerLine = 3,
    kPartNumberLine = 4,
    kCharacteristicLine = 5,
    kSubgroupsLine = 6,
    kStatisticsBox = 7,
    kHistogramPage = 101,
    kInvalidateUpper = 201,
};

// "No value" in a value array: this exact number, anything from 9e8 up, or
// a value that is no finite number (a point that cannot be placed).
inline constexpr double kNoValue = -987654321.0;
inline constexpr double kNoValueFrom = 900000000.0;
inline bool IsNoValue(double v) { return v == kNoValue || v >= kNoValueFrom || !std::isfinite(v); }

// A subgroup without a point on the upper and on the lower control chart.
inline constexpr double kNoUpperPoint = -999.0;
inline constexpr double kNoLowerPoint = -1.0;

// m_SpecKind: the tolerance has no upper, or no lower, limit.
inline constexpr double kNoUpperSpec = -1.0;
inline constexpr double kNoLowerSpec = -2.0;

// The 50 steps a value axis may take: b, 2b, 2.5b, 4b and 5b for b from
// 0.00001 to 10000 (b grown from the single-precision 0.000001).
const std::array<double, 50>& NiceSteps();

// The first nice step greater than `raw`. Beyond the table the same pattern
// goes on with b growing tenfold, so every range gets a step.
double NiceStepAbove(double raw);

struct ScaleInput {
    int part = kUpperChart;
    int gridLines = 11;               // N: the axis spans N - 1 steps
    std::span<const double> values;   // the values scanned (count or shown)
    double ucl = 0.0, cl = 0.0, lcl = 0.0, meanLine = 0.0;
    bool attribute = false;
    std::span<const double> sgUcl;    // attribute data: per-subgroup upper limits
    double usl = 0.0, target = 0.0, lsl = 0.0, specKind = 0.0;
    double sigma = 0.0;
    int sigmaMultiple = 3;
    double documentLsl = 0.0;         // the characteristic's own LSL
};

struct Scale {
    double min = 0.0;   // scale minimum, a whole number of steps
    double max = 0.0;   // data maximum (the axis runs to min + (N - 1) step)
    double step = 0.0;
    double mid = 0.0;   // middle of the data (0 on a zero-based scale)
};

// The automatic value scale of a control chart or the histogram page.
Scale ChooseScale(const ScaleInput& in);

struct PenSizes {
    int pointSize = 0;      // half-size of a plotted point
    int limitBarWidth = 0;
    int curveWidth = 0;
    int shadowDepth = 0;
    int pointGap = 0;
    int lineWidth = 1;
};

// Sizes for an area whose smaller side is m units.
PenSizes PenSizesFor(int m);

// Points shrink when perScreen of them do not fit across plotWidth.
void Crowd(PenSizes& sizes, int plotWidth, int perScreen);

struct LayoutInput {
    int part = kUpperChart;
    bool printing = false;
    bool small = false;       // screen area below 150 units either way
    int areaLeft = 0, areaTop = 0, width = 0, height = 0;
    bool sideTable = false;   // a printed data table beside the chart
    bool paretoTall = false;  // "PARETO=" above 10
    bool scatter = false;     // histogram page in scatter mode
    bool attribute = false;
    int printShift = 0;       // printed-page layout count; above 3 moves the plots
};

struct PlotLayout {
    int left = 0, right = 0, top = 0, bottom = 0;
    int labelX = 0, label2X = 0;
    std::array<int, 3> labelRowY{};
    std::array<int, 3> distRowY{};
    bool placed = false;      // false for parts without a plot of their own
};

// The plot rectangle and label places of one part.
PlotLayout LayOut(const LayoutInput& in);

// Text scale: "FONT1=" (given as font1, 0 when absent) or 1.0, then the
// text-size preference 1 to 4 (0 keeps it).
double TextScale(double font1, int textSize);

// Pixels between two subgroup positions (single precision, as stored).
double XStep(int plotWidth, int pointSize, int perScreen);
// Pixels per value unit.
double YScale(int plotTop, int plotBottom, int gridLines, double step);

// Pixel offsets are held within a million pixels, so that a wild value
// lands far off the plot instead of overflowing an int; an offset that is
// no number (a limit computed from infinities) lands there as well.
inline constexpr double kFarOffset = 1.0e6;
inline int PixelOffset(double offset)
{
    if (std::isnan(offset))
        return int(kFarOffset);
    return int(std::clamp(offset, -kFarOffset, kFarOffset));
}
inline int ValueY(int baseY, double v, double min, double yScale)
{
    return baseY - PixelOffset((v - min) * yScale);
}
inline int PositionX(int firstPointX, int i, double xStep)
{
    return firstPointX + PixelOffset(i * xStep);
}

// The top of the information panel under the plots: trunc(0.8 x height)
// below the area's top, the fraction in single precision.
inline int PanelTop(int areaTop, int height)
{
    return areaTop + int(double(0.8f) * height);
}

// No chart text on the screen is lower than this: below it digits and
// decimal points no longer read apart.
inline constexpr int kSmallestText = 7;

// Text heights on the screen: trunc(max(floor, min(H / hDiv, W / wDiv)) x
// scale), at least kSmallestText; on paper trunc(min(paperWide / 700,
// paperTall / 900) x k).
int ScreenTextHeight(int width, int height, int hDiv, int wDiv, int floor, double textScale);
int PrintTextHeight(int paperWide, int paperTall, int k);

} // namespace graph
