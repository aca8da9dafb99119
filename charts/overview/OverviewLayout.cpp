/*
 * Works out the overview picture's pixel sizes from the window size and the station and line
 * counts, and turns a Cpk into a bar colour, a bar height and a figure. The layout depends on its
 * order: the height gives the scale, the scale limits the row step, and the step feeds the width
 * factor. Text takes the smaller of the two factors, so it follows the tighter side.
 */
#include "charts/overview/OverviewLayout.h"

#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace overview {

namespace {

int Trunc(double v) { return int(std::trunc(v)); }

// A size that is at least `least`: `least` when the value is that or less.
int AtLeast(double v, int least) { return std::max(Trunc(v), least); }

int Step(int width, int height, int stations, bool sample, double scale)
{
    int n = sample ? stations + 2 : stations;
    if (n <= 5)
        n = 5;
    int d = Trunc((height - 162) / (n + 0.5));
    if (d <= 10)
        d = 10;
    // Tested after the floor of 10, so a window narrower than 100 gets a smaller step: width 80
    // gives 8.
    if (d >= width / 10)
        d = width / 10;
    const int most = 5 + Trunc(27 * scale);
    return std::min(d, most);
}

// Repeated so that the slant of the last row is measured at the width the
// grid will have.
double WidthFactor(int width, int stations, int maxLines, int step)
{
    // The slant is already in pixels while the cells are still to be scaled by r, hence x0 / r
    // below. Width 800, 10 stations, 6 lines and step 32 give 800 / 748 = 1.07 at first and 1.11
    // after the three rounds.
    const int x0 = (stations - 1) * step;
    const int cells = (maxLines + 4) * 45;
    double r = double(width) / (cells + x0 + 10);
    for (int i = 0; i < 3 && r != 0; ++i)
        r = double(width) / (cells + Trunc(x0 / r) + 10);
    return r;
}

int Bevel(double v, int least, int step)
{
    int bevel = std::max(Trunc(v), least);
    // The step wins over the least size: at step 4 a least of 5 comes down to 2.
    if (bevel >= step - 2)
        bevel = step - 2;
    return std::max(bevel, 1);
}

} // namespace

OverviewLayout ComputeOverviewLayout(int width, int height, int stations, int maxLines,
                                     bool sample)
{
    OverviewLayout l;
    l.scale = std::clamp(height / 300.0, 0.2, 1.0);
    l.step = Step(width, height, stations, sample, l.scale);
    l.widthFactor = WidthFactor(width, stations, maxLines, l.step);
    l.textFactor = std::min(l.widthFactor, l.scale);
    const double s = l.scale, r = l.widthFactor, t = l.textFactor;
    l.gridLeft = AtLeast(12 * r, 3);
    l.bandHeight = AtLeast(16 * s, 4);
    l.cellWidth = AtLeast(45 * r, 5);
    l.barWidth = AtLeast(30 * r, 3);
    l.nameBoxWidth = AtLeast(135 * r, 20);
    l.nameCellWidth = AtLeast(180 * r, 30);
    l.bigTextHeight = std::max(std::min(width, (4 * height) / 3) / 24, 6);
    l.textHeight = AtLeast(16 * t, 2);
    // Only the full scale passes, so the title needs a height of 300; at 299 the product truncates
    // to 144.
    l.title = AtLeast(145 * s, 25) >= 145;
    l.gridTop = (l.title ? 145 : AtLeast(100 * s, 25)) + l.step / 2;
    l.barBevel = Bevel(15 * t, 5, l.step);
    l.boxBevel = Bevel(5 * t, 3, l.step);
    l.bandLines = AtLeast(12 * s, 3);
    return l;
}

double ReadCpk(std::string_view field)
{
    return platform::ReadNumber(field);
}

Colour CpkColour(double cpk)
{
    // Tested first because 0 would turn red, and NaN, failing both comparisons below, yellow.
    if (cpk == 0 || std::isnan(cpk))
        return kBarWhite;
    if (cpk >= 1.33)
        return kBarGreen;
    if (cpk < 1.0)
        return kBarRed;
    return kBarYellow;
}

int BarHeight(double cpk, double scale, bool highlighted, int cellHeight)
{
    if (!highlighted)
        return std::min(Trunc(15 * scale), cellHeight);
    // Worked out in double: a Cpk of 1e10 is no int, and NaN fails every
    // comparison but the one that says it fits.
    const double height = std::trunc((10 + std::trunc(20 * std::fabs(cpk))) * scale);
    return height <= cellHeight ? int(height) : cellHeight;
}

std::string CpkFigure(double cpk, int width, const std::function<int(const std::string&)>& measure)
{
    const double value = std::fabs(cpk);
    // From most to least precise: 12345.678 shortens to 1.23e+04, then 1e+04, before the dots.
    for (const char* format : {"%6.3f", "%.3g", "%.0e"}) {
        const std::string text = platform::FormatText(format, value);
        if (measure(text) <= width)
            return text;
    }
    const std::string elided = "...";
    return measure(elided) <= width ? elided : std::string();
}

int FitTextHeight(int height, int width, const std::function<int(int)>& measure)
{
    // At most two cuts, as 16 to 13 to 11; the second result is not measured again.
    for (int i = 0; i < 2 && measure(height) > width; ++i)
        height = (6 * height) / 7;
    return height;
}

} // namespace overview
