// What a chart's print job prints: the pages of each report kind, the lines
// of a page and of a block of the subgroup listing, and when pages carry
// their numbers.
#include "charts/print/PrintJobPlan.h"

#include <gtest/gtest.h>

using namespace chartprint;

namespace {

// Two fields printed in the listing, one line each: L = 2.
const QStringList kTwoLineFields = {"10,", "10,", "8,PR", "20,", "12,R", "1,"};

struct PagesCase {
    const char* what;
    char letter;
    ReportChoices choices;
    int numSgs;
    int histogramMode;
    int pages;
};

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
        if (c.letter == 'H')
            EXPECT_FALSE(plan.blankSheet || plan.actionReport || plan.longReport);
        EXPECT_EQ(plan.previewPages, plan.blankSheet || plan.actionReport ? 1 : 2);
    }
}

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
    EXPECT_EQ(plan.pageCount, 2);
}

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
