// The geometry of a printed chart page: the paper the options leave, the
// font scale, the rules, the rows and the columns.
#include "charts/print/PrintLayout.h"

#include <gtest/gtest.h>

using namespace chartprint;

namespace {

// Letter at 300 dpi inside 0.25 in margins.
const QRect kLetter(0, 0, 2400, 3150);

// Lays out one page of the given area and options; a test names only what it varies. Page 1 counts
// as the chart page, and a later page as a listing.
PrintLayout Lay(const char* options, QRect area = kLetter, int lines = 70, int typicalWidth = 500, int page = 1)
{
    const options::OptionText text(options);
    LayoutInput in;
    in.paper = PaperFromPrintArea(area, text);
    in.linesPerPage = lines;
    in.page = page;
    in.chartPage = page == 1;
    in.chartLetter = 'X';
    // The callback ignores its argument and gives one fixed width, so the expected scales do not
    // depend on the fonts installed.
    in.typicalTextWidth = [typicalWidth](int) { return typicalWidth; };
    return LayOutPage(in, text);
}

TEST(PrintLayout, LeftOffsetOnlyBetweenZeroAndNineThousandNineHundredNinetyNine)
{
    // 9999 counts as no offset, while 9998 is still taken as it stands. The width is a plain
    // subtraction, so 0150 leaves 2400 - 150 = 2250.
    const std::pair<const char*, int> cases[] = {
        {"PAPERLEFT=0000", 0}, {"PAPERLEFT=9999", 0}, {"PAPERLEFT=0150", 150}, {"PAPERLEFT=9998", 9998}};
    for (const auto& [options, left] : cases) {
        const PaperSize paper = PaperFromPrintArea(kLetter, options::OptionText(options));
        EXPECT_EQ(paper.left, left) << options;
        EXPECT_EQ(paper.wide, 2400 - left) << options;
        EXPECT_EQ(paper.tall, 3150) << options;
    }
}

TEST(PrintLayout, PaperHeightAndOptions)
{
    // T and W are the height and width expected. A height of 3200 is brought down to 3150 but 3300
    // stays; PAPERTALL takes effect at 101 but not at 100 or 32000. Both quotients are whole
    // numbers: 3150 / 50 = 63 and 2400 / 132 = 18.
    struct Case {
        const char* options;
        int height;
        int T, W;
    } cases[] = {
        {"", 3200, 3150, 2400},
        {"", 3150, 3150, 2400},
        {"", 3300, 3300, 2400},
        {"PAPERTALL=00100", 3150, 3150, 2400},
        {"PAPERTALL=00101", 3150, 101, 2400},
        {"PAPERTALL=32000,PAPERWIDE=02000", 3150, 3150, 2000},
    };
    for (const Case& c : cases) {
        const PrintLayout l = Lay(c.options, QRect(0, 0, 2400, c.height));
        EXPECT_EQ(l.T, c.T) << c.options << " " << c.height;
        EXPECT_EQ(l.W, c.W) << c.options << " " << c.height;
        EXPECT_EQ(l.U, c.T / 50);
        EXPECT_EQ(l.w, c.W / 132);
    }
}

TEST(PrintLayout, FontScaleFollowsTheNarrowerSideAndTheTypicalText)
{
    const PrintLayout fits = Lay("");
    EXPECT_DOUBLE_EQ(fits.font_conv, 2400.0 / 700);
    // 12 x 3.4286 is 41.14, cut to a whole 41.
    EXPECT_EQ(fits.FontHeight(12), 41);
    const PrintLayout wide = Lay("", kLetter, 70, 700);
    EXPECT_DOUBLE_EQ(wide.fc0, 2400.0 / 700);
    // Four typical texts of 700 need 2800 units where the page has 2400, so the scale shrinks by
    // 2400 / 2800. Four of 500 need 2000, and the first case keeps its scale.
    EXPECT_DOUBLE_EQ(wide.font_conv, 2400 * (2400.0 / 700) / 2800);
    const PrintLayout tall = Lay("", QRect(0, 0, 2400, 1800));
    EXPECT_DOUBLE_EQ(tall.font_conv, 1800.0 / 900);
}

TEST(PrintLayout, RulesLieAtTheirFractionsBelowTheTopBand)
{
    const PrintLayout l70 = Lay("");
    const int H = 3150 - 63;
    // The fractions are floats widened to double. Written as 0.033 the product would differ by
    // more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(l70.m_PrintRuleY[0], double(0.033f) * H + 63);
    EXPECT_DOUBLE_EQ(l70.m_PrintRuleY[7], double(0.34f) * H + 63);
    const PrintLayout l100 = Lay("", kLetter, 100);
    // Only the distance below the band of 63 scales with the lines, by 70 / 100; the band itself
    // stays.
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(l100.m_PrintRuleY[i] - 63, (l70.m_PrintRuleY[i] - 63) * 0.7, 1e-9) << i;
    EXPECT_EQ(l70.m_PrintRuleStyle, (std::array<int, 8>{105, 3, 3, 3, 205, 105, 3, 205}));
    EXPECT_EQ(Lay("", kLetter, 70, 500, 2).m_PrintRuleStyle[1], 205);
}

TEST(PrintLayout, RowsColumnsAndBox)
{
    const PrintLayout l = Lay("");
    EXPECT_EQ(l.Row(1), 3087 / 70 + 63);
    // The row must be multiplied before it is divided by the lines. Adding up 70 whole steps of 44
    // would end at 3143, short of the page's foot at 3150.
    EXPECT_EQ(l.Row(70), 3087 + 63);
    EXPECT_EQ(l.m_PrintColX[0], 432);
    EXPECT_EQ(l.m_PrintColX[1], 1296);
    EXPECT_EQ(l.m_PrintColX[2], 1967); // 2400 x 0.82 falls just short of 1968
    EXPECT_EQ(l.m_PrintBoxX, (std::array<int, 6>{360, 696, 1032, 1344, 1752, 1992}));
}

// The chart page's boxes and lines reach row 68: with fewer lines asked it
// is laid out on 70, its rules where 70 lines put them; a listing page keeps
// the lines asked for.
TEST(PrintLayout, TheChartPageTakesSeventyLinesWhenFewerAreAsked)
{
    const PrintLayout seventy = Lay("", kLetter, 70);
    for (int lines : {50, 67}) {
        const PrintLayout chart = Lay("", kLetter, lines);
        EXPECT_EQ(chart.m_LinesPerPage, 70) << lines;
        EXPECT_EQ(chart.Row(68), seventy.Row(68)) << lines;
        EXPECT_EQ(chart.Row(70), 3087 + 63) << lines;
        EXPECT_EQ(chart.m_PrintRuleY, seventy.m_PrintRuleY) << lines;
    }
    const PrintLayout listing = Lay("", kLetter, 50, 500, 2);
    EXPECT_EQ(listing.m_LinesPerPage, 50);
    EXPECT_EQ(listing.Row(50), 3087 + 63);
    EXPECT_EQ(Lay("", kLetter, 100).Row(100), 3087 + 63) << "more lines stay as asked";
}

} // namespace
