#pragma once
// The geometry of one printed chart page in printer device units: paper
// size, the font scale, the y of every line, the eight horizontal rules
// and the x positions of the header and of the statistics box. Computed
// anew for every page.
#include "document/options/OptionText.h"

#include <QChar>
#include <QRect>
#include <array>
#include <functional>

namespace chartprint {

// The chart page's boxes and lines stand on fixed rows down to 68 (the
// Action Report box, the histogram page's statistics line, the data table):
// it is laid out on this many lines at least.
inline constexpr int kChartPageLines = 70;

struct PrintLayout {
    int m_Left = 0;          // origin moved right by PAPERLEFT=
    int W = 0;               // printable width
    int T = 0;               // printable height
    int U = 0;               // top band, T / 50
    int w = 0;               // one character column, W / 132
    int H = 0;               // height of the line grid, T - U
    double fc0 = 0.0;        // font scale before the typical-text check
    double font_conv = 0.0;  // printed text of size s is font_conv x s high
    int m_LinesPerPage = 70;
    int m_RowHeight = 0;     // mean height of a line
    std::array<int, 151> m_PrintRowY{};
    std::array<int, 17> m_PrintColX{};
    std::array<int, 6> m_PrintBoxX{};
    std::array<int, 8> m_PrintRuleStyle{};
    std::array<double, 8> m_PrintRuleY{};

    // The font height of a text of nominal size s.
    int FontHeight(double size) const { return int(font_conv * size); }
    int Row(int k) const { return m_PrintRowY[std::size_t(k)]; }
};

// The paper the framework gives: W and T before any option changes them.
struct PaperSize {
    int left = 0;
    int wide = 0;
    int tall = 0;
};

// PAPERLEFT= moves the origin; W and T are what stays of the printable area.
PaperSize PaperFromPrintArea(const QRect& rectDraw, const options::OptionText& options);

struct LayoutInput {
    PaperSize paper;
    int linesPerPage = 70;
    int page = 1;
    bool chartPage = true;  // page 1, or any page of the long report
    bool attribute = false;
    QChar chartLetter;
    // Width of "Typical Text Size 33 Chars SDType" at a font height.
    std::function<int(int height)> typicalTextWidth;
};

PrintLayout LayOutPage(const LayoutInput& in, const options::OptionText& options);

} // namespace chartprint
