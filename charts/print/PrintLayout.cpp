/*
 * Turns the paper size and options into the device coordinates of one page. PaperFromPrintArea
 * sets the origin and raw size; LayOutPage then settles height and width first, because the line
 * grid, font scale, rules and columns derive from them. SetRules needs the line count and grid
 * height already in place.
 */
#include "charts/print/PrintLayout.h"

#include "document/options/OptionKeywords.h"

#include <algorithm>

namespace chartprint {
namespace {

namespace kw = options::keywords;

// The rules as fractions of a 70-line page; single-precision as drawn.
constexpr float kRuleFraction[8] = {0.033f, 0.119f, 0.12f, 0.15f, 0.22f, 0.27f, 0.305f, 0.34f};
// Not in ascending order: the page outline takes its heading columns from the first three entries,
// so each value is tied to its index.
constexpr double kColFraction[17] = {0.18, 0.54, 0.82, 0.07, 0.10, 0.215, 0.24, 0.35, 0.37,
                                     0.48, 0.51, 0.66, 0.69, 0.775, 0.81, 0.94, 0.97};
constexpr double kBoxVariable[6] = {0.15, 0.29, 0.43, 0.56, 0.73, 0.83};
constexpr double kBoxAttribute[6] = {0.15, 0.29, 0.29, 0.29, 0.29, 0.83};
constexpr double kBoxHistogram[6] = {0.15, 0.43, 0.43, 0.56, 0.73, 0.83};

void SetRules(PrintLayout& l, int page)
{
    const int t = std::max(l.T / 600, 4);
    // Scaling by 70 over the line count holds a rule at the same grid line: 0.12 stays 8.4 lines
    // down.
    for (int i = 0; i < 8; ++i)
        l.m_PrintRuleY[i] = double(kRuleFraction[i]) * 70 / l.m_LinesPerPage * l.H + l.U;
    // Codes above 100 and 200 make DrawSeparator add a thinner line below or above; T = 3150 gives
    // t = 5, so 105 and 205. After page 1 only the first two rules are drawn.
    l.m_PrintRuleStyle = {t + 100, page > 1 ? t + 200 : 3, 3, 3, t + 200, t + 100, 3, t + 200};
}

} // namespace

PaperSize PaperFromPrintArea(const QRect& rectDraw, const options::OptionText& options)
{
    PaperSize paper;
    const int left = int(options.Number(kw::kPaperLeft).value_or(0));
    if (left > 0 && left < 9999)
        paper.left = left;
    paper.wide = rectDraw.x() + rectDraw.width() - paper.left;
    paper.tall = rectDraw.y() + rectDraw.height();
    return paper;
}

PrintLayout LayOutPage(const LayoutInput& in, const options::OptionText& options)
{
    PrintLayout l;
    l.m_Left = in.paper.left;
    l.W = in.paper.wide;
    l.T = in.paper.tall;
    if (l.T > 3150 && l.T < 3300)
        l.T = 3150;
    l.T = options::PaperOption(options, kw::kPaperTall, l.T);
    l.W = options::PaperOption(options, kw::kPaperWide, l.W);
    l.U = l.T / 50;
    l.w = l.W / 132;
    l.H = l.T - l.U;
    // The listing pages take the lines asked for.
    l.m_LinesPerPage = in.chartPage ? std::max(in.linesPerPage, kChartPageLines) : in.linesPerPage;

    const double byWidth = l.W * (1.0 / 700), byHeight = l.T * (1.0 / 900);
    l.fc0 = byWidth < byHeight ? byWidth : byHeight;
    l.font_conv = l.fc0;
    if (in.typicalTextWidth) {
        const int width = in.typicalTextWidth(int(l.fc0 * 12));
        // Four typical texts must fit side by side: W = 4000 and a width of 1250 scale font_conv
        // by 4000 / 5000 = 0.8.
        if (4 * width > l.W)
            l.font_conv = l.W * l.font_conv / (4 * width);
    }

    SetRules(l, in.page);
    const int rows = std::min(l.m_LinesPerPage, int(l.m_PrintRowY.size()) - 1);
    for (int k = 1; k <= rows; ++k)
        l.m_PrintRowY[k] = int(double(k) * l.H / l.m_LinesPerPage) + l.U;
    l.m_RowHeight = (l.m_PrintRowY[l.m_LinesPerPage] - l.m_PrintRowY[1]) / l.m_LinesPerPage;

    for (int i = 0; i < 17; ++i)
        l.m_PrintColX[i] = int(l.W * kColFraction[i]);
    // The letter H takes precedence over the attribute flag.
    const double* box = in.chartLetter.toUpper() == 'H' ? kBoxHistogram : in.attribute ? kBoxAttribute : kBoxVariable;
    for (int i = 0; i < 6; ++i)
        l.m_PrintBoxX[i] = int(l.W * box[i]);
    return l;
}

} // namespace chartprint
