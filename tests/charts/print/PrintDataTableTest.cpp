// The subgroup listing of the pages after the first, on PDF pages: bands of
// subgroup columns (label column 300 units, columns 210 units wide for
// variable data), the field rows with their labels and cells.
#include "charts/print/PrintDataTable.h"
#include "tests/charts/print/TablePages.h"

#include "platform/draw/Colour.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace tablepages;

namespace {

// The third part of each spec holds a width and flag letters. The fields flagged R are the ones
// the listing shows, so four of these five get a row and "1,I" gets none. Subgroups for these
// fields need three texts (date, time, invalidated) and two numbers.
const QList<FieldSpec> kDateTimeTwoSamples = {{"Date", "Date", "10,IR"},
                                              {"Time", "Date", "11,IR"},
                                              {"Sample 1", "sample", "10,IR"},
                                              {"Sample 2", "sample", "10,IR"},
                                              {"Invalidated", "text", "1,I"}};

// Left edge of the first subgroup column and the width of each for variable data. Ten columns end
// at 300 + 10 * 210 = 2400.
constexpr int kColumn0 = 300, kColumnWidth = 210;

// Fixture that prints listing pages to a PDF and reads them back by row and position. A test
// declares its fields, adds subgroups, sets document, options and statistics, and prints last,
// because the table input is built from those members while the page is drawn. Rows are counted
// down the page: a band's numbers stand in row 10 and its first field in row 12.
class Listing : public TablePage {
protected:
    void SetUp() override
    {
        // The base goes first, so the limits below stand whatever it assigned to the document.
        TablePage::SetUp();
        // The limits enclose the 10.0 and 10.1 of AddSubgroups. A value outside them would bring
        // an underline, which reads back as an extra word in its cell.
        m_Doc.m_USL = 10.5;
        m_Doc.m_LSL = 9.5;
    }

    // The texts and numbers fit kDateTimeTwoSamples. The minute equals the subgroup number, so a
    // time read from a cell tells which subgroup it belongs to; 08:02:00 is subgroup 2. Counts
    // above 59 would give minutes that are no valid time.
    void AddSubgroups(int count)
    {
        for (int i = 1; i <= count; ++i)
            Subgroup({"10/25/2004", QString::asprintf("08:%02d:00", i), "N"}, {10.0, 10.1});
    }

    // Pages `pages` of a job of `perPage` subgroups a page.
    void PrintListing(const QList<int>& pages, int perPage = 20)
    {
        // The callback draws one page of the job. Page numbers are those of the job, where page 1
        // is the chart, so the listing starts at page 2.
        Print(pages, [&](int page, const chartprint::PrintLayout& layout, platform::DeviceContext* dc) {
            chartprint::SubgroupTableInput in;
            in.layout = &layout;
            in.font = "Arial";
            in.page = page;
            in.sgPerPage = perPage;
            in.numSgs = m_Doc.m_NumSgs;
            // The letter stays X for attribute data too; a test that looks at the letter in the
            // statistics label has to build its own input.
            in.chartLetter = 'X';
            in.doc = &m_Doc;
            in.stats = &m_Stats;
            in.app = &m_App;
            // The options are parsed again for each page drawn, so a test may change
            // m_SpecialOptions between two prints.
            in.options = options::OptionText(m_App.m_SpecialOptions.toStdString());
            chartprint::DrawSubgroupTable(in, dc);
        });
    }

    // Both ends are included; a range that ends before it starts gives an empty list.
    static QStringList Numbers(int from, int to)
    {
        QStringList numbers;
        for (int i = from; i <= to; ++i)
            numbers << QString::number(i);
        return numbers;
    }
};

// Page 2 of the job takes subgroups 1 to 20 as two bands of ten, page 3 takes 21 to 23 as one. The
// reading helpers count the pages of the PDF from 1, so job page 2 is their page 1.
TEST_F(Listing, TwentyThreeSubgroupsAtTwentyAPageFillTwoBandsThenOne)
{
    Fields(kDateTimeTwoSamples);
    AddSubgroups(23);
    PrintListing({2, 3});

    // Four listed fields: the second band starts 4 + 3 rows below the first.
    EXPECT_EQ(RowWords(1, 10), (QStringList{"Subgroup", "#:"} + Numbers(1, 10)));
    EXPECT_EQ(RowWords(1, 17), (QStringList{"Subgroup", "#:"} + Numbers(11, 20)));
    EXPECT_EQ(RowWords(2, 10), (QStringList{"Subgroup", "#:"} + Numbers(21, 23)));
    // Three subgroups need one band, so the place of a second band stays empty on the last page.
    EXPECT_TRUE(RowWords(2, 17).isEmpty());

    // Each number stands in its column, after a blank.
    const Placed eleven = Phrase("11").value_or(Placed{});
    // Subgroup 11 opens the second band, so its number is back in the first column. The 20 units
    // of play allow for the blank before it.
    EXPECT_GT(eleven.left, kColumn0);
    EXPECT_LT(eleven.left, kColumn0 + 20);
    const Placed twenty = Phrase("20").value_or(Placed{});
    // Subgroup 20 is the tenth of its band: its column starts at 300 + 9 * 210 = 2190.
    EXPECT_GT(twenty.left, kColumn0 + 9 * kColumnWidth);
    EXPECT_LT(twenty.left, kColumn0 + 9 * kColumnWidth + 20);

    // Labels and cells of the first band.
    EXPECT_EQ(RowWords(1, 12, 0, 300), (QStringList{"Date", "(m/d/y)"}));
    EXPECT_EQ(RowWords(1, 13, 0, 300), QStringList{"Time"});
    EXPECT_EQ(RowWords(1, 14, 0, 300), (QStringList{"Sample", "1"}));
    EXPECT_EQ(RowWords(1, 12, kColumn0, kColumn0 + kColumnWidth), QStringList{"10/25/2004"});
    // The second column runs from 510 to 720 and belongs to subgroup 2.
    EXPECT_EQ(RowWords(1, 13, kColumn0 + kColumnWidth, kColumn0 + 2 * kColumnWidth), QStringList{"08:02:00"});
    // Four listed fields fill rows 12 to 15, so row 15 is Sample 2 with 10.1, shown with six
    // decimals as no sample format is set here.
    EXPECT_EQ(RowWords(1, 15, kColumn0, kColumn0 + kColumnWidth), QStringList{"10.100000"});
    EXPECT_TRUE(RowWords(1, 16).isEmpty()) << "Invalidated is not listed";

    // The grey bar of each band, right of the last column.
    const QImage page2 = testing_support::PageImage(Pdf(), 300, 1);
    const QImage page3 = testing_support::PageImage(Pdf(), 300, 2);
    // A page that could not be rendered ends the test here, before pixels are read from an empty
    // image.
    ASSERT_FALSE(page2.isNull());
    ASSERT_FALSE(page3.isNull());
    // The image shows the whole sheet, while table units start 75 pixels in from its left and top
    // edges, so both coordinates are shifted by 75.
    auto colour = [](const QImage& image, int x, int y) { return platform::PixelToColorRef(image.pixel(x + 75, y + 75)); };
    const platform::COLORREF grey = platform::RGB(192, 192, 192);
    // 2350 lies in the tenth column, well past the two digits of its number, so the pixel shows
    // the bar and not ink.
    EXPECT_EQ(colour(page2, 2350, Row(10) + 10), grey);
    EXPECT_EQ(colour(page2, 2350, Row(17) + 10), grey);
    EXPECT_EQ(colour(page3, 2350, Row(10) + 10), grey);
    // No second band on this page, so no bar either.
    EXPECT_EQ(colour(page3, 2350, Row(17) + 10), platform::kWhite);
    EXPECT_EQ(colour(page2, 2350, Row(12)), platform::kWhite) << "under the bar";
}

// A band without listed fields still takes one row for its message, which makes it 1 + 3 = 4 rows
// high: the second band starts in row 14 instead of row 17.
TEST_F(Listing, WithNothingListedEachBandSaysNothingChosen)
{
    Fields({{"Date", "Date", "10,I"}, {"Sample 1", "sample", "10,PI"}, {"Shift", "text", "3,P"}});
    for (int i = 0; i < 12; ++i)
        Subgroup({"10/25/2004", "A"}, {10.0});
    // With room for 40 on the page, the 12 subgroups fall into a band of ten and a band of two on
    // the same page.
    PrintListing({2}, 40);

    EXPECT_EQ(RowWords(1, 10), (QStringList{"Subgroup", "#:"} + Numbers(1, 10)));
    EXPECT_EQ(RowWords(1, 12), (QStringList{"nothing", "chosen"}));
    const Placed nothing = Phrase("nothing chosen").value_or(Placed{});
    EXPECT_NEAR(nothing.left, kColumn0, 3);
    // One row for a band without rows, three around it.
    EXPECT_EQ(RowWords(1, 14), (QStringList{"Subgroup", "#:"} + Numbers(11, 12)));
    EXPECT_EQ(RowWords(1, 16), (QStringList{"nothing", "chosen"}));
    const QImage page = testing_support::PageImage(Pdf(), 300);
    ASSERT_FALSE(page.isNull());
    // The second band has only two subgroups, yet its bar runs on to the tenth column.
    EXPECT_EQ(platform::PixelToColorRef(page.pixel(2350 + 75, Row(14) + 10 + 75)), platform::RGB(192, 192, 192));
}

// The label is the text between SAMPLE1= and the next comma, with its case and spaces kept. The
// key is found in any case and behind other text. Without a closing comma the field keeps its own
// name, and Sample 2 keeps its name in each case.
TEST_F(Listing, TheFirstSampleTakesItsLabelFromSample1AsTyped)
{
    Fields({{"Sample 1", "sample", "10,IR"}, {"Sample 2", "sample", "10,IR"}});
    Subgroup({}, {10.0, 10.0});
    const struct {
        const char* inst;
        QStringList label;
    } cases[] = {
        {"SAMPLE1=Bore Ø left,DISPLAYADD=00000", {"Bore", "Ø", "left"}},
        {"keep dry, sample1=Bore top,", {"Bore", "top"}},
        {"SAMPLE1=Bore", {"Sample", "1"}},
        {"", {"Sample", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inst);
        // The literals are read as UTF-8, since Ø takes more than one byte.
        m_Doc.m_SpecialInst = QString::fromUtf8(c.inst);
        PrintListing({2});
        EXPECT_EQ(RowWords(1, 12, 0, 300), c.label);
        EXPECT_EQ(RowWords(1, 13, 0, 300), (QStringList{"Sample", "2"}));
    }
}

// DISPLAYMETRIC multiplies what is shown by 25.4: 0.5 prints as 12.7 and 1.5 as 38.1. Both shown
// figures exceed the upper limit of 1.0, so the missing underline at 12.7 proves that the stored
// 0.5 is what gets compared.
TEST_F(Listing, DisplayFactorShowsTheValueWhileTheStoredValueIsTested)
{
    Fields({{"Sample 1", "sample", "10,IR"}, {"Sample 2", "sample", "10,IR"}, {"Sample 3", "sample", "10,IR"}});
    m_Doc.m_USL = 1.0;
    m_Doc.m_LSL = 0.0;
    m_Doc.m_SpecialInst = "DISPLAYMETRIC";
    Subgroup({}, {0.5, 1.5, CQuorinDoc::kMissingValue});
    PrintListing({2});
    const int left = kColumn0, right = kColumn0 + kColumnWidth;
    EXPECT_EQ(RowWords(1, 12, left, right), QStringList{"12.700000"}) << "in specification as stored";
    // The underline is a text of eight underscores in the row of its value, so it comes back as a
    // second word of the cell.
    EXPECT_EQ(RowWords(1, 13, left, right), (QStringList{"38.100000", "________"}));
    EXPECT_TRUE(RowWords(1, 14, left, right).isEmpty()) << "a missing sample stays blank";
    const Placed underline = Phrase("________").value_or(Placed{});
    EXPECT_NEAR(underline.left, kColumn0, 2);
    // The underscores start at nearly the same height as the row itself; their stroke shows lower
    // down because of the shape of the character.
    EXPECT_NEAR(underline.top, Row(13) + 3, 3);
}

// Texts are cut into pieces of 17 characters without regard to words: 40 gives 17 + 17 + 6. The
// remarks fill rows 13 to 15 and push the operator down to row 16.
TEST_F(Listing, ATextOfFortyCharactersTakesThreeRows)
{
    Fields({{"Sample 1", "sample", "10,IR"}, {"Remarks", "text", "40,IR"}, {"Operator", "text", "10,IR"}});
    Subgroup({"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd", "J. Smith"}, {10.0});
    PrintListing({2});
    const int left = kColumn0, right = kColumn0 + kColumnWidth;
    EXPECT_EQ(RowWords(1, 13, left, right), QStringList{"ABCDEFGHIJKLMNOPQ"});
    EXPECT_EQ(RowWords(1, 14, left, right), QStringList{"RSTUVWXYZ01234567"});
    EXPECT_EQ(RowWords(1, 15, left, right), QStringList{"89abcd"});
    EXPECT_EQ(RowWords(1, 16, left, right), (QStringList{"J.", "Smith"}));
    EXPECT_EQ(RowWords(1, 16, 0, 300), QStringList{"Operator"});
    // A piece wider than the column is made smaller to about its width,
    // short of the next column by a blank.
    const Placed piece = Phrase("ABCDEFGHIJKLMNOPQ").value_or(Placed{});
    // The column ends at 510, so the piece has to end between 480 and 505.
    EXPECT_LT(piece.right, right - 5);
    EXPECT_GT(piece.right, right - 30);
}

// 12.0 lies above the upper limit of 10.5 and is underlined with or without the option; OOSCOLOR
// changes only the ink, of the figure and of the underline alike. 10.0 is within the limits and
// gets no underline.
TEST_F(Listing, AValueOutOfSpecificationIsUnderlinedAndRedOnRequest)
{
    Fields({{"Sample 1", "sample", "10,IR"}, {"Sample 2", "sample", "10,IR"}});
    Subgroup({}, {12.0, 10.0});
    const struct {
        const char* options;
        platform::COLORREF ink;
    } cases[] = {{"OOSCOLOR=RED", platform::RGB(255, 0, 0)}, {"", platform::kBlack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        m_App.m_SpecialOptions = c.options;
        PrintListing({2});
        const Placed value = Phrase("12.000000").value_or(Placed{});
        const Placed underline = Phrase("________").value_or(Placed{});
        EXPECT_NEAR(underline.left, kColumn0, 2);
        const QImage page = testing_support::PageImage(Pdf(), 300);
        ASSERT_FALSE(page.isNull());
        // The hues of the ink of the value and of its underline.
        auto hues = [&](const Placed& box, int top, int bottom) {
            // Counts pixels by ink. Paper and the pale edges of the letters match neither test and
            // are left out, so a map of size one means that the other ink does not occur at all.
            std::map<platform::COLORREF, int> count;
            for (int y = top; y < bottom; ++y)
                for (int x = int(box.left); x < int(box.right); ++x) {
                    const QColor p = page.pixelColor(x + 75, y + 75);
                    if (p.red() > 200 && p.green() < 80)
                        ++count[platform::RGB(255, 0, 0)];
                    else if (qGray(p.rgb()) < 80)
                        ++count[platform::kBlack];
                }
            return count;
        };
        // The two strips of row 12 leave a gap of two units between figure and underline, so the
        // ink of one is not counted for the other.
        const auto valueInk = hues(value, Row(12), Row(12) + 30);
        const auto underlineInk = hues(underline, Row(12) + 32, Row(12) + 48);
        // The count is asked for first because at() throws for an ink that was not found; this way
        // a wrong colour shows up as a failed comparison with 0.
        EXPECT_GT(valueInk.count(c.ink) ? valueInk.at(c.ink) : 0, 100);
        EXPECT_EQ(valueInk.size(), 1u);
        EXPECT_GT(underlineInk.count(c.ink) ? underlineInk.at(c.ink) : 0, 50);
        EXPECT_EQ(underlineInk.size(), 1u);
        EXPECT_EQ(RowWords(1, 13, kColumn0, kColumn0 + kColumnWidth), QStringList{"10.000000"}) << "no underline";
    }
}

// How each kind of field prints its value, by the options.
TEST_F(Listing, CellsByFieldKindAndOption)
{
    const double missing = CQuorinDoc::kMissingValue;
    // Sample cells follow m_FmtSamps, or six decimals when it is empty. Number cells have two
    // decimals unless TRACEPLACES says otherwise, and of two such entries the first counts:
    // 3.14159 becomes 3.1416 by the 4. SGTIME=AMPM turns 14:05 into 02:05 PM. A missing sample
    // leaves its cell empty, a missing number prints "< Blank >".
    const struct {
        const char* options;
        const char* sampleFormat;
        double sample, number;
        QStringList time, sampleText, numberText;
    } cases[] = {
        {"", "", 10.25, 3.14159, {"14:05:00"}, {"10.250000"}, {"3.14"}},
        {"TRACEPLACES=0", "%6.3f", 10.25, 3.6, {"14:05:00"}, {"10.250"}, {"4"}},
        {"TRACEPLACES=4,TRACEPLACES=1", "", 10.0, 3.14159, {"14:05:00"}, {"10.000000"}, {"3.1416"}},
        {"SGTIME=AMPM", "", missing, missing, {"02:05:00", "PM"}, {}, {"<", "Blank", ">"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        m_App.m_SpecialOptions = c.options;
        m_Doc.m_FmtSamps = c.sampleFormat;
        Fields({{"Time", "Date", "11,IR"}, {"Sample 1", "sample", "10,IR"}, {"Torque", "number", "10,IR"}});
        // Sample and number fields share the list of numbers, in the order of the fields.
        Subgroup({"14:05:00"}, {c.sample, c.number});
        PrintListing({2});
        const int left = kColumn0, right = kColumn0 + kColumnWidth;
        EXPECT_EQ(RowWords(1, 12, left, right), c.time);
        EXPECT_EQ(RowWords(1, 13, left, right), c.sampleText);
        EXPECT_EQ(RowWords(1, 14, left, right), c.numberText);
    }
}

// PRINTSTATS adds two rows below the fields, here 13 and 14, with one figure per subgroup taken
// from the statistics.
TEST_F(Listing, PrintStatsAddsThePlottedValues)
{
    Fields({{"Sample 1", "sample", "10,IR"}});
    Subgroup({}, {10.0});
    Subgroup({}, {10.2});
    Subgroup({}, {});
    m_Stats.m_SgSizeUsed = 1;
    // The third subgroup has no sample and so no point.
    m_Stats.m_UpperValues = {10.0, 10.1, stats::kNoUpperPoint};
    // A negative lower value stands for no figure: the first subgroup has a point but no range.
    m_Stats.m_LowerValues = {-1.0, 0.2, -1.0};
    m_Doc.m_FmtCalcs = "%6.3f";
    const struct {
        const char* options;
        bool median;
        QStringList upperLabel, lowerLabel;
    } cases[] = {
        {"PRINTSTATS", false, {"Average"}, {"Range"}},
        {"PRINTSTATS,XBARS=1", true, {"Median"}, {"Range"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        m_App.m_SpecialOptions = c.options;
        m_App.m_MedianMode = c.median;
        PrintListing({2});
        EXPECT_EQ(RowWords(1, 13, 0, 300), c.upperLabel);
        EXPECT_EQ(RowWords(1, 14, 0, 300), c.lowerLabel) << "standard deviations need two samples";
        // The span covers all ten columns, so a figure printed for the third subgroup would turn
        // up as an extra word.
        EXPECT_EQ(RowWords(1, 13, kColumn0, 2400), (QStringList{"10.000", "10.100"})) << "no figure without a point";
        EXPECT_EQ(RowWords(1, 14, kColumn0, 2400), QStringList{"0.200"}) << "no range for the first";
    }
}

// Attribute data: five columns of 420 units; each count follows its
// description on the description's row, at two thirds of the column or
// after the text.
TEST_F(Listing, AttributeCountsFollowTheirDescriptions)
{
    // The flag in the document switches the listing to five wide columns and puts counts beside
    // their descriptions.
    m_Doc.m_AttributeFlag = 1;
    m_App.m_SpecialOptions = "PRINTSTATS";
    Fields({{"Date", "Date", "10,IR"},
            {"# of pcs", "number", "5,IR"},
            {"Desc_#1", "text", "17,IR"},
            {"Count_#1", "sample", "5,IR"},
            {"Desc_#2", "text", "17,IR"},
            {"Count_#2", "sample", "5,IR"}});
    for (int i = 0; i < 6; ++i)
        Subgroup({"10/25/2004", "SURFACE SCRATCHES", "Dent"}, {50.0, 2.0, 1.0});
    m_Stats.m_UpperValues.assign(6, 0.06);
    m_Stats.m_LowerValues.assign(6, -1.0);
    // The input is built here because the statistics label shows the chart letter, "(P)", and the
    // page holds 10 subgroups. All six fit on it, five in the first band and one in the second.
    Print({2}, [&](int page, const chartprint::PrintLayout& layout, platform::DeviceContext* dc) {
        chartprint::SubgroupTableInput in;
        in.layout = &layout;
        in.font = "Arial";
        in.page = page;
        in.sgPerPage = 10;
        in.numSgs = m_Doc.m_NumSgs;
        in.chartLetter = 'P';
        in.doc = &m_Doc;
        in.stats = &m_Stats;
        in.app = &m_App;
        in.options = options::OptionText("PRINTSTATS");
        chartprint::DrawSubgroupTable(in, dc);
    });
    EXPECT_EQ(RowWords(1, 10), (QStringList{"Subgroup", "#:", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(RowWords(1, 12, 0, 300), (QStringList{"Date", "(m/d/y)"}));
    EXPECT_EQ(RowWords(1, 13, 0, 300), (QStringList{"#", "of", "pcs"}));
    // Count_#1 gets neither a label nor a row, so Desc_#2 follows directly.
    EXPECT_EQ(RowWords(1, 14, 0, 300), QStringList{"Desc_#1"});
    EXPECT_EQ(RowWords(1, 15, 0, 300), QStringList{"Desc_#2"});
    EXPECT_EQ(RowWords(1, 16, 0, 300), (QStringList{"Chart", "Value", "(P)"}));
    const int column = 420;
    EXPECT_EQ(RowWords(1, 13, 300, 300 + column), QStringList{"50.00"});
    // The count after a long description takes fewer decimals to end in
    // its column, before the next subgroup's description.
    EXPECT_EQ(RowWords(1, 14, 300, 300 + column), (QStringList{"SURFACE", "SCRATCHES", "2.00"}));
    EXPECT_LT(Phrase("2.00").value_or(Placed{}).right, 300 + column);
    EXPECT_EQ(RowWords(1, 15, 300, 300 + column), (QStringList{"Dent", "1.000000"}));
    // Five rows below the band row; the next band starts 5 + 3 rows down.
    EXPECT_EQ(RowWords(1, 18), (QStringList{"Subgroup", "#:", "6"}));

    platform::ImageDC measure({1, 1});
    // The count starts one digit's width after a long description. Font and size must be those of
    // the listing's cells, or the expected gap is wrong.
    const int digit = measure.TextExtent("0", platform::Font{"Arial", 34}).width();
    const Placed description = Phrase("SURFACE SCRATCHES").value_or(Placed{});
    const Placed afterText = Phrase("2.00").value_or(Placed{});
    EXPECT_NEAR(afterText.left, description.right + digit, 4);
    const Placed afterShort = Phrase("1.000000").value_or(Placed{});
    // Two thirds of the column: 300 + 2 * 420 / 3 = 580. "Dent" ends before that, so its count
    // stands there, and so does the chart value below.
    EXPECT_NEAR(afterShort.left, 300 + 2 * column / 3, 2);
    EXPECT_NEAR(Phrase("0.060000").value_or(Placed{}).left, afterShort.left, 2) << "under the last count";
}

// Samples near 1E300 in "%f", a number field of 1E13, their plotted
// statistics and attribute counts of 1E13: each cell keeps to its column
// (fewer digits, exponent form, smaller type) and no two words meet.
TEST_F(Listing, HugeFiguresAndCountsKeepToTheirColumns)
{
    struct Case {
        const char* name;
        int attribute;
        QList<FieldSpec> fields;
        std::vector<double> values;
    } cases[] = {
        {"variable", 0,
         {{"Date", "Date", "10,IR"}, {"Sample 1", "sample", "10,IR"}, {"Sample 2", "sample", "10,IR"},
          {"Count", "number", "10,IR"}},
         {-1.0002e300, 1.0298e300, 1e13}},
        {"attribute", 1,
         {{"Date", "Date", "10,IR"}, {"Desc_#1", "text", "20,IR"}, {"Count_#1", "sample", "10,IR"},
          {"Pieces", "sample", "10,IR"}},
         {1.23456789e13, 9.87654321e13}},
    };
    m_App.m_SpecialOptions = "PRINTSTATS";
    // Within the limits: no underline under the figures.
    m_Doc.m_USL = 1e308;
    m_Doc.m_LSL = -1e308;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fields(c.fields);
        m_Doc.m_AttributeFlag = c.attribute;
        // In "%f" a value near 1E300 has 301 digits before its point, far more than a column can
        // hold.
        m_Doc.m_FmtSamps = m_Doc.m_FmtCalcs = "%f";
        // The figures are appended for each subgroup, so those of the previous case have to go
        // first.
        m_Stats = {};
        for (int i = 0; i < 12; ++i) {
            Subgroup({"10/25/2004", "Scratch on the left flange"}, c.values);
            m_Stats.m_UpperValues.push_back(-1.0593e300);
            m_Stats.m_LowerValues.push_back(2.0596e300);
        }
        PrintListing({2});
        // The sheet in points, 612 by 792, less 18 on each side: the same quarter inch as the 75
        // pixels at 300 to the inch.
        const QRectF area(18, 18, 612 - 36, 792 - 36);
        const QStringList faults = testing_support::Collisions(testing_support::WordsOf(Pdf()), 1, area);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        // Every figure in exponent form reads as one of the values to three
        // digits at least.
        std::vector<double> values = c.values;
        values.insert(values.end(), {-1.0593e300, 2.0596e300});
        int figures = 0;
        for (const auto& w : Words(1)) {
            if (!w.word.contains("E+"))
                continue;
            ++figures;
            const double read = w.word.toDouble();
            // The ratio allows for rounding to three digits: 1.0298E300 may read 1.03E+300, but
            // not 1.0E+300. A lost sign makes the ratio negative and fails, and so does a word
            // that is no number, which reads as 0.
            EXPECT_TRUE(std::any_of(values.begin(), values.end(), [&](double v) { return std::fabs(read / v - 1) < 5e-3; }))
                << w.word.toStdString();
        }
        // Without this the test would pass when no exponent form was printed and the loop had
        // checked nothing.
        EXPECT_GT(figures, 0);
    }
}

} // namespace
