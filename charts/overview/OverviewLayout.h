#pragma once
// The arithmetic of the overview picture: where the station rows, the cells
// and the bars go for a view of a given size, the bevels, the colour of a
// Cpk bar and the height at which the status text fits. Plain C++ so that
// the numbers can be checked without drawing.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace overview {

using Colour = std::uint32_t; // 0x00BBGGRR

inline constexpr Colour kBarYellow = 0x34FFFF;
inline constexpr Colour kBarRed = 0x6464FF;
inline constexpr Colour kBarGreen = 0x64FF64;
inline constexpr Colour kBarWhite = 0xFFFFFF;

struct OverviewLayout {
    double scale = 0;       // s: view height / 300, within 0.2 .. 1.0
    double widthFactor = 0; // r: how much of the full width the grid may take
    double textFactor = 0;  // t: the smaller of r and s
    int step = 0;           // d: shift right and down from one station to the next
    int gridTop = 0;        // row line of the first station, less the band height
    int gridLeft = 0;
    int bandHeight = 0;
    int cellWidth = 0;
    int barWidth = 0;
    int nameBoxWidth = 0;
    int nameCellWidth = 0;
    int bigTextHeight = 0;
    int textHeight = 0;
    int barBevel = 0;
    int boxBevel = 0;
    int bandLines = 0;      // lines of each shaded band under the grid
    bool title = false;     // the title panel fits above the grid

    // x of station i's box and y of its row line.
    int StationLeft(int i) const { return gridLeft + i * step; }
    int RowLine(int i) const { return gridTop + i * step + bandHeight; }
    // Left edge of cell j of station i.
    int CellLeft(int i, int j) const { return StationLeft(i) + nameCellWidth + j * cellWidth; }
    // How tall a bar may stand on its row line: up to the top of the view
    // from the first row, the same for every cell.
    int CellHeight() const { return RowLine(0); }
};

// The layout of `stations` rows of at most `maxLines` cells in a view of
// width x height; the sample display counts two rows more when it picks the
// step.
OverviewLayout ComputeOverviewLayout(int width, int height, int stations, int maxLines,
                                     bool sample);

// A Cpk field read as a number (0 when it does not begin with one).
double ReadCpk(std::string_view field);
// Colour of a Cpk bar: red below 1.0, green from 1.33, white for 0 and for
// what is not a number, else yellow.
Colour CpkColour(double cpk);
// Height of a bar: the highlighted station's bars grow with |Cpk|, up to
// `cellHeight`, which a Cpk too large to grow by (or not finite) also gets.
int BarHeight(double cpk, double scale, bool highlighted, int cellHeight);

// The Cpk figure of a bar whose text must fit `width`: |Cpk| as "%6.3f",
// else the first of a shorter form ("%.3g", "%.0e") and "..." that
// `measure` finds no wider; empty when not even "..." fits.
std::string CpkFigure(double cpk, int width, const std::function<int(const std::string&)>& measure);

// The height at which a text of `height` fits `width`: shrunk by 6/7 at
// most twice while `measure(height)` is wider.
int FitTextHeight(int height, int width, const std::function<int(int)>& measure);

} // namespace overview
