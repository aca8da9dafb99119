// What a chart's print job prints: the pages of each report kind, the lines
// of a page and of a block of the subgroup listing, and when pages carry
// their numbers.
#include "charts/print/PrintJobPlan.h"

#include <gtest/gtest.h>

using namespace chartprint;

namespace {

// Two fields printed in the listing, one line each: L = 2.
const QStringList kTwoLineFields = {"10,", "10,", "8,PR", "20,", "12,R", "1,"};

// One job and its expected page count. The choices are given in the order blank sheet, action
// report, long report; histogramMode 2 makes an H chart a scatter plot.
struct PagesCase {
    const char* what;
    char letter;
    ReportChoices choices;
    int numSgs;
    int histogramMode;
    int pages;
};

// With two lines a block and 3 around it, a page of 70 lines holds 12 blocks of ten, 120
// subgroups. The chart page comes on top: 121 subgroups give 1 + 2 = 3 pages. In the long report
// the first page takes 40 subgroups and the next 50, so the 91st opens a third page.
TEST(PrintJobPlan, PagesOfEachReportKind)
{
    const PagesCase cases[] = {
        {"no subgroups: the chart page", 'X', {}, 0, 0, 1},
        {"a listing page holds 120", 'X', {}, 120, 0, 2},
        {"the 121st needs a third page", 'X', {}, 121, 0, 3},
        {"long report of 40: one page", 'X', {false, false, true}, 40, 0, 1},
        {"long report of 41", 'X', {false, false, true}, 41, 0, 2},
        {"long report of 90", 'R', {false, false, true}, 90, 0, 2},
        {"long report of 91", 'N', {false, false, true}, 91, 0, 3},
        {"blank sheet", 'X', {true, false, false}, 500, 0, 1},
        {"action report", 'P', {false, true, false}, 500, 0, 1},
        {"scatter plot", 'H', {}, 500, 2, 1},
        {"a histogram page ignores the report kinds", 'H', {true, true, true}, 121, 0, 3},
    };
    for (const PagesCase& c : cases) {
        SCOPED_TRACE(c.what);
        JobInput in;
        in.chartLetter = QChar(c.letter);
        in.choices = c.choices;
        in.fieldFormats = kTwoLineFields;
        in.numSgs = c.numSgs;
        in.histogramMode = c.histogramMode;
        const JobPlan plan = PlanJob(in, options::OptionText(""));
        EXPECT_EQ(plan.linesPerBlock, 2);
        EXPECT_EQ(plan.pageCount, c.pages);
        // An H chart drops the report choices even when all three are set, so it is paged like a
        // standard report.
        if (c.letter == 'H') {
            EXPECT_FALSE(plan.blankSheet || plan.actionReport || plan.longReport);
        }
        // The preview count depends on the report kind alone: it stays 2 for a job of one page,
        // such as a chart without subgroups or a scatter plot.
        EXPECT_EQ(plan.previewPages, plan.blankSheet || plan.actionReport ? 1 : 2);
    }
}

// Values from 50 to 130 are taken, with the key in any case. A value outside that range or no
// number gives the default of 70; it is not moved to the nearest limit.
TEST(PrintJobPlan, LinesPerPageByOption)
{
    const std::pair<const char*, int> cases[] = {
        {"", 70},
        {"LINESPERPAGE=049", 70},
        {"linesperpage=050", 50},
        {"LINESPERPAGE=130", 130},
        {"LINESPERPAGE=131", 70},
        {"LINESPERPAGE=ABC", 70},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(LinesPerPage(options::OptionText(text)), lines) << text;
}

// 130 lines hold 24 blocks of 2 + 3 lines: 240 subgroups a page.
TEST(PrintJobPlan, MoreLinesPerPageHoldMoreBlocks)
{
    JobInput in;
    in.chartLetter = 'X';
    in.fieldFormats = kTwoLineFields;
    in.numSgs = 240;
    const JobPlan plan = PlanJob(in, options::OptionText("LINESPERPAGE=130"));
    EXPECT_EQ(plan.blocksPerPage, 24);
    EXPECT_EQ(plan.sgPerPage, 240);
    // The chart page and one full listing page.
    EXPECT_EQ(plan.pageCount, 2);
}

// One listing layout and the lines its block must have, without the 3 lines around a block.
struct BlockCase {
    const char* what;
    QStringList formats;
    bool attribute;
    int sgSizeUsed;
    const char* options;
    int lines;
};

TEST(PrintJobPlan, LinesPerBlock)
{
    // A listed field takes one line for every 17 characters of width or part of them: 69 is 4 * 17
    // + 1 and takes five. PRINTSTATS adds two lines for variable data and one for attribute data,
    // where the sample count is taken off: widths 10, 40 and 5 take 1 + 3 + 1 lines, less 2, plus
    // 1, makes 4.
    const BlockCase cases[] = {
        {"no field printed still takes a line", {"10,P", "8,"}, false, 5, "", 1},
        {"width 17 takes one line, 18 two", {"17,R", "18,R"}, false, 5, "", 3},
        {"width 69 takes five lines", {"69,R"}, false, 5, "", 5},
        {"statistics lines of variable data", {"10,R"}, false, 5, "PRINTSTATS", 3},
        {"attribute data less its sample count", {"10,R", "40,R", "5,R"}, true, 2, "PRINTSTATS", 4},
        {"never below one", {"10,R"}, true, 9, "", 1},
    };
    for (const BlockCase& c : cases)
        EXPECT_EQ(LinesPerBlock(c.formats, c.attribute, c.sgSizeUsed, options::OptionText(c.options)), c.lines)
            << c.what;
}

// Three fields less one sample leave two lines, so again 12 blocks fit, but of five subgroups: 60
// a page, and the 61st needs another.
TEST(PrintJobPlan, AttributeBlocksHaveFiveColumns)
{
    JobInput in;
    in.chartLetter = 'C';
    in.attribute = true;
    in.fieldFormats = {"10,R", "10,R", "10,R"};
    in.sgSizeUsed = 1;
    in.numSgs = 61;
    const JobPlan plan = PlanJob(in, options::OptionText(""));
    EXPECT_EQ(plan.blocksPerPage, 12);
    EXPECT_EQ(plan.sgPerPage, 60);
    EXPECT_EQ(plan.pageCount, 3);
}

// The rows of a band: a listed field's lines, an attribute count on its
// description's row, the statistics lines together.
TEST(PrintJobPlan, BandRowsAndWhereABandBreaks)
{
    const QStringList names = {"Date", "Desc_#1", "Count_#1", "Remark", "Batch"};
    const QStringList formats = {"10,R", "17,R", "5,R", "70,R", "8,P"};
    // Batch has no R and gives no entry. The last entry is the statistics: two lines for variable
    // data, one for attribute data, where Count_#1 has no entry of its own either.
    EXPECT_EQ(BandRows(names, formats, false, options::OptionText("PRINTSTATS")), (std::vector<int>{1, 1, 1, 5, 2}));
    EXPECT_EQ(BandRows(names, formats, true, options::OptionText("PRINTSTATS")), (std::vector<int>{1, 1, 5, 1}));

    // Breaks are line offsets into the band, from 0 to its full height, and lie only between rows.
    // With room for 8, the rows 1 + 1 + 5 reach 7 and the row of 2 would reach 9, so it moves to
    // the next page. An empty band still counts one line.
    const struct {
        const char* what;
        std::vector<int> rows;
        int room;
        std::vector<int> breaks;
    } cases[] = {
        {"fits", {1, 1, 5, 2}, 9, {0, 9}},
        {"a row is never cut", {1, 1, 5, 2}, 8, {0, 7, 9}},
        {"five-line fields, eleven to a page of 57", std::vector<int>(20, 5), 57, {0, 55, 100}},
        {"seven to a page of 37", std::vector<int>(20, 5), 37, {0, 35, 70, 100}},
        {"nothing listed", {}, 57, {0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BandBreaks(c.rows, c.room), c.breaks) << c.what;
    // The room for one band on a page of 70 lines, the 57 used in the cases above.
    EXPECT_EQ(BandRoom(70, 10), 57);
}

// Twenty listed fields of width 70 take 100 lines: each band goes over two
// pages of 70 lines, three of 50, one band to a page; the chart page keeps
// its place before them.
TEST(PrintJobPlan, ABandLongerThanAPageGoesOnOverTheNext)
{
    JobInput in;
    in.chartLetter = 'X';
    for (int f = 1; f <= 20; ++f) {
        in.fieldNames << QString("Remark %1").arg(f);
        in.fieldFormats << "70,R";
    }
    in.numSgs = 25;
    const JobPlan plan = PlanJob(in, options::OptionText(""));
    // A band of 100 lines breaks at 55 in a room of 57, which gives two parts. 25 subgroups make
    // three bands, each with its own two pages.
    EXPECT_EQ(plan.partsPerBand, 2);
    EXPECT_EQ(plan.blocksPerPage, 1);
    EXPECT_EQ(plan.sgPerPage, 10);
    EXPECT_EQ(plan.pageCount, 1 + 3 * 2);
    const JobPlan short50 = PlanJob(in, options::OptionText("LINESPERPAGE=050"));
    // A page of 50 lines leaves room for 37, so the band breaks at 35 and 70.
    EXPECT_EQ(short50.partsPerBand, 3);
    EXPECT_EQ(short50.pageCount, 1 + 3 * 3);
    // Without subgroups there is no band to print, however long it would be.
    in.numSgs = 0;
    EXPECT_EQ(PlanJob(in, options::OptionText("")).pageCount, 1);
}

// The arguments after the plan are preview, first page, last page and histogram mode. A preview
// shows numbers even for a single page, a print only for more than one; action reports and scatter
// plots (mode 2) show none even in the preview.
TEST(PrintJobPlan, PageNumbers)
{
    JobPlan standard, action;
    action.actionReport = true;
    EXPECT_TRUE(ShowPageNumbers(standard, true, 1, 1, 0)) << "preview";
    EXPECT_TRUE(ShowPageNumbers(standard, false, 2, 3, 0)) << "pages 2 to 3";
    EXPECT_TRUE(ShowPageNumbers(standard, false, 1, 3, 0)) << "all of three pages";
    EXPECT_FALSE(ShowPageNumbers(standard, false, 1, 1, 0)) << "one page";
    EXPECT_FALSE(ShowPageNumbers(action, true, 1, 1, 0)) << "action report";
    EXPECT_FALSE(ShowPageNumbers(standard, true, 1, 1, 2)) << "scatter plot";
}

} // namespace
