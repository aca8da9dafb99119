// The printed page of the Directory Summary Report: header, Part block,
// characteristic block with its detail lines, the page-full rules, the
// totals and the cancel line, drawn on the report's print job.
#include "tests/reports/ReportPdf.h"

#include "document/QuorinDoc.h"
#include "reports/dirreport/ReportPrintJob.h"
#include "reports/summary/SummaryPage.h"

#include <functional>

namespace {

using reportpdf::kTall;
using reportpdf::kWide;
using reportpdf::Placed;

constexpr int kMargin = kWide / 132;   // 36
// Print passes m_App.m_SpecialOptions on to the page metrics, so this holds only while no
// PAPERTALL= or LINESPERPAGE= option changes the line height.
constexpr int kLine = kTall / 70;      // 90
constexpr int kBottom = kTall - 5;     // the frame's bottom line

// The place at fraction f across the page. The fraction is taken of the full width, cut to a whole
// unit and then moved right by one margin, so X(0) is 36.
int X(double f) { return kMargin + int(kWide * f); }

class SummaryPageTest : public reportpdf::ReportPdfTest {
protected:
    // The control limits are left as the document sets them itself, and the page shows them as
    // "(none)". A test that wants the UCLx to LCLr items has to fill them in before it prints.
    SummaryPageTest()
    {
        m_Doc.m_PartNumber = "P-1";
        m_Doc.m_PartDescription = "Gear";
        m_Doc.m_CustomerName = "ACME";
        m_Doc.m_SgSize = 5;
        m_Doc.m_USL = 10.5;
        m_Doc.m_Target = 10.0;
        m_Doc.m_LSL = 9.5;
        // Specifications and calculated limits have separate formats, so a wrong choice shows in
        // the digits: 10.5 as a specification prints as "10.500", while 10.3 as a control limit
        // prints as "10.3000".
        m_Doc.m_FmtSpecs = "%6.3f";
        m_Doc.m_FmtCalcs = "%7.4f";
        m_Doc.m_CadFilename = "gear.png";
        m_Doc.m_Spare1 = "gear.att";
        m_Doc.m_CommPort = 2;
        m_Doc.m_MathFormula = "X*2";
        m_Doc.m_KBSamplePrefix = "K";
        m_Doc.m_SpecialInst = "TOLX=0.050";
    }

    // Heads a page of the job and draws on it; the words are read anew.
    void Print(const std::function<void(SummaryPage&)>& draw)
    {
        // Several tests print more than once. Words kept from the report before would otherwise
        // answer the lookups made on the new one.
        m_Words.clear();
        reports::ReportPrintJob job;
        // A failed ASSERT returns from Print only, not from the test that called it, so the caller
        // still goes on to its own expectations.
        ASSERT_TRUE(job.Start("QDZ DIR Report"));
        // Options, font, title and printable size are read for each print. A test must therefore
        // change them, or the paper, before it calls Print.
        const options::OptionText options(m_App.m_SpecialOptions.toStdString());
        SummaryPage page(job.Dc(), m_App.m_PrinterFont, reports::ReadReportMetrics(job.PrintableSize(), options),
                         m_App.m_ReportTitle, "/srv/parts/");
        // The callback starts on a page that already has its header. A further PrintSummaryHeader
        // inside it therefore begins page 2.
        page.PrintSummaryHeader();
        draw(page);
        // The job ends before Print returns, so the lookups that follow read a finished report.
        // The page draws on the job's device context and must not be used after this.
        job.End();
    }

    // Prints with the dept/process fixed as "Turning". The subgroup count matters only with
    // details, since the short form leaves it out.
    void Characteristic(SummaryPage& page, const QString& name, bool details, int subgroups = 12)
    {
        page.PrintCharacteristic(m_Doc, name, "Turning", subgroups, details, false);
    }

    // The drawing callbacks refer to this document and read it while Print runs, so changes made
    // just before Print show in that report.
    CQuorinDoc m_Doc;
};

TEST_F(SummaryPageTest, TheHeaderNamesReportFolderDateAndPage)
{
    Print([](SummaryPage& page) { page.PrintSummaryHeader(); });

    ASSERT_EQ(Pages(), 2);
    // A phrase that is not found becomes a default Placed. The position checks then judge that,
    // where dereferencing an empty optional would be undefined.
    const Placed title = Phrase("Stamping Plant Quality").value_or(Placed{});
    EXPECT_NEAR((title.left + title.right) / 2, kWide / 2, 4);
    EXPECT_TRUE(Has("Directory Summary Report using Part Files from Folder:"));
    // The date starts at 0.82 W: its label stands left of it.
    const Placed date = Phrase("10/26/04").value_or(Placed{});
    EXPECT_GE(date.left, int(kWide * 0.82));
    EXPECT_LE(date.left, int(kWide * 0.82) + 25);
    EXPECT_LT(Phrase("Date of Report:").value_or(Placed{}).right, int(kWide * 0.82));
    EXPECT_NEAR(Top("Date of Report:"), Top("Directory Summary Report"), 2);
    EXPECT_NEAR(Top("Page 1"), Top("Directory Summary Report"), 2);
    EXPECT_GT(Phrase("Page 1").value_or(Placed{}).right, kWide - 80);
    EXPECT_LT(Phrase("Page 1").value_or(Placed{}).right, kWide - 20);
    EXPECT_NEAR(Top("/srv/parts/") - Top("Directory Summary Report"), kLine, 3);
    EXPECT_TRUE(Has("Part File Details"));
    // Without a page number Has looks at the first page: the second page does carry "(continued)",
    // as the next check shows.
    EXPECT_FALSE(Has("(continued)"));

    EXPECT_TRUE(Has("Part File Details (continued)", 2));
    EXPECT_TRUE(Has("Page 2", 2));
    EXPECT_TRUE(Has("Stamping Plant Quality", 2));
    // Equal heights on both pages mean that the continued header takes as much room as the first,
    // so the blocks below start at the same place.
    EXPECT_NEAR(Top("Part File Details (continued)", 2), Top("Part File Details"), 1);
}

TEST_F(SummaryPageTest, ThePartBlockNamesPartDescriptionCustomerAndFile)
{
    Print([&](SummaryPage& page) {
        page.PrintPartBlock(m_Doc, "/srv/parts/Bearing.mdb");
        page.PrintNoCharacteristics();
    });

    const Placed number = Phrase("Part Number: P-1").value_or(Placed{});
    EXPECT_NEAR(number.left, kMargin, 4);
    EXPECT_NEAR(Phrase("Description: Gear").value_or(Placed{}).left, X(0.333), 4);
    EXPECT_NEAR(Phrase("Customer Name: ACME").value_or(Placed{}).left, X(0.666), 4);
    EXPECT_NEAR(Top("File Name: /srv/parts/Bearing.mdb") - number.top, kLine, 3);
    // The file name stands one line below the part number and its rule takes the second, which
    // leaves the third for the characteristic.
    EXPECT_NEAR(Top("Characteristic: (none)") - number.top, 3 * kLine, 3) << "after the file line and its rule";
    // QStringList::contains compares whole entries, so this also proves that nothing else is
    // joined to the "(none)" text.
    EXPECT_TRUE(Texts().contains("Characteristic: (none)"));
}

// One line per characteristic and its rule, or six lines and the rule.
TEST_F(SummaryPageTest, CharacteristicsTakeTwoOrSevenLines)
{
    // Each distance between two names measures the block of the upper one. Two short blocks come
    // first, then Slot as the long one; Lug is there to mark where Slot's block ends.
    Print([&](SummaryPage& page) {
        Characteristic(page, "Bore", false);
        Characteristic(page, "Face", false);
        Characteristic(page, "Slot", true);
        Characteristic(page, "Lug", true);
    });
    EXPECT_NEAR(Top("Characteristic: Face") - Top("Characteristic: Bore"), 2 * kLine, 1);
    EXPECT_NEAR(Top("Characteristic: Slot") - Top("Characteristic: Face"), 2 * kLine, 1);
    EXPECT_NEAR(Top("Characteristic: Lug") - Top("Characteristic: Slot"), 7 * kLine, 1);
    EXPECT_TRUE(Has("Dept / Process: Turning"));
    EXPECT_TRUE(Has("Variable Data, Subgroup Size = 5"));
    EXPECT_NEAR(Phrase("Variable Data, Subgroup Size = 5").value_or(Placed{}).left, X(0.666), 4);
    EXPECT_EQ(Texts().filter("Specifications").size(), 2) << "Slot's and Lug's";
}

TEST_F(SummaryPageTest, TheDetailLinesAlignTheirValuesOnTheColons)
{
    // A lower range limit of zero is a real limit: with the other three set it must print as
    // "0.0000" and not count as missing.
    m_Doc.m_UCLx = 10.3;
    m_Doc.m_LCLx = 9.7;
    m_Doc.m_UCLr = 0.6;
    m_Doc.m_LCLr = 0.0;
    Print([&](SummaryPage& page) { Characteristic(page, "Bore", true); });

    const QStringList texts = Texts();
    const double first = Top("Characteristic: Bore");
    EXPECT_NEAR(Top("Specifications") - first, kLine, 2);
    EXPECT_TRUE(Has("Extended Control Limits"));
    EXPECT_NEAR(Phrase("Subgroups in file: 12").value_or(Placed{}).left, X(0.666), 4);

    // "USL:" ends at 11 margins, its value follows.
    const int xa = 11 * kMargin;
    // Labels end at these columns and values begin after them. The second column lies 5 margins,
    // 180 units, right of its quarter mark, and the third 10 margins, 360 units, right of 0.45.
    const int xb = X(0.25) + 5 * kMargin;
    const int xc = X(0.45) + 10 * kMargin;
    const struct {
        const char* label;
        const char* value;
        int x;
        int line; // of the five detail lines, below the characteristic's
    } items[] = {{"USL:", "10.500", xa, 2},      {"Target:", "10.000", xa, 3},    {"LSL:", "9.500", xa, 4},
                 {"UCLx:", "10.3000", xb, 2},    {"LCLx:", "9.7000", xb, 3},      {"UCLr:", "0.6000", xb, 4},
                 {"LCLr:", "0.0000", xb, 5},     {"CAD File:", "gear.png", xc, 2}, {"Comm Port:", "2", xc, 4},
                 {"Spec. Instr:", "TOLX=0.050", xc, 5}};
    for (const auto& item : items) {
        const QString label = item.label;
        const Placed found = Phrase(label + " " + item.value).value_or(Placed{});
        EXPECT_NEAR(found.top - first, item.line * kLine, 2) << item.label;
        EXPECT_NEAR(Phrase(label).value_or(Placed{}).right, item.x, 3) << item.label;
        EXPECT_GT(Phrase(item.value).value_or(Placed{}).left, item.x) << item.label;
    }
    EXPECT_NEAR(Phrase("Formula: X*2").value_or(Placed{}).left, X(0.55), 4);
    EXPECT_NEAR(Phrase("KB Prefix: K").value_or(Placed{}).left, X(0.88), 4);
    // A variable characteristic's attribute file is a blank.
    EXPECT_TRUE(texts.contains("ATT File:")) << texts.join('|').toStdString();
    EXPECT_FALSE(Has("gear.att"));
}

TEST_F(SummaryPageTest, DetailItemsForMissingLimitsOneSidedSpecsAttributesAndFailedCounts)
{
    // Unilateral 1 replaces the lower specification with "Unilat." and 2 the upper one. A subgroup
    // count of -1 stands for a failed count and prints as ERROR, while 0 is an ordinary count and
    // prints as 0.
    const struct {
        int unilateral;
        int attribute;
        int subgroups;
        QStringList shown;
        QStringList absent;
    } cases[] = {
        {1, 0, 3, {"LSL: Unilat.", "USL: 10.500", "(none)", "Subgroups in file: 3"}, {"UCLx:", "LCLr:", "USL: Unilat."}},
        {2, 0, -1, {"USL: Unilat.", "LSL: 9.500", "Subgroups in file: ERROR"}, {"LSL: Unilat."}},
        {0, 1, 0, {"Attribute Data", "ATT File: gear.att", "Subgroups in file: 0"}, {"Variable Data"}},
    };
    // Each case sets both flags, because m_Doc is shared and a value from the case before would
    // otherwise stay in force.
    for (const auto& c : cases) {
        m_Doc.m_Unilateral = c.unilateral;
        m_Doc.m_AttributeFlag = c.attribute;
        Print([&](SummaryPage& page) { Characteristic(page, "Bore", true, c.subgroups); });
        for (const QString& text : c.shown)
            EXPECT_TRUE(Has(text)) << text.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(Has(text)) << text.toStdString();
    }
    // "(none)" keeps the place of the UCLx item: its first five characters
    // left of the column.
    const Placed none = Phrase("(none)").value_or(Placed{});
    // This looks at the report of the last case, the attribute one, whose limits are also unset.
    // Only the closing bracket may pass the column, hence the narrow window of 30 units.
    EXPECT_GT(none.right, X(0.25) + 5 * kMargin);
    EXPECT_LT(none.right, X(0.25) + 5 * kMargin + 30);
}

// A characteristic text wider than its column prints at size 8; the
// dept/process, measured at that size, goes back to 10 when it fits.
TEST_F(SummaryPageTest, ANameTooWideForItsColumnPrintsAtSizeEight)
{
    const QString wide = "Outer Diameter of the Bearing Seat after Grinding";
    Print([&](SummaryPage& page) {
        Characteristic(page, "Bore", false);
        Characteristic(page, wide, false);
    });
    // Height of the nth occurrence of a word, counted from 0. The counter moves only on a matching
    // word because && stops at the first false operand, so 1 picks the second characteristic's
    // word. A missing word is reported and gives 0.
    const auto height = [&](const QString& word, int nth) {
        int seen = 0;
        for (const reportpdf::WordBox& w : Words())
            if (w.word == word && seen++ == nth)
                return w.yMax - w.yMin;
        ADD_FAILURE() << word.toStdString();
        return 0.0;
    };
    // Size 8 against size 10 gives the ratio 0.8.
    EXPECT_NEAR(height("Characteristic:", 1) / height("Characteristic:", 0), 0.8, 0.05);
    for (const char* word : {"Dept", "Variable"})
        EXPECT_NEAR(height(word, 1) / height(word, 0), 1.0, 0.01) << word;
    // Size 8 need not bring the text fully inside the column: an overrun of less than 40 units
    // past the one-third mark is accepted.
    EXPECT_LT(Phrase("Characteristic: " + wide).value_or(Placed{}).right, X(0.333) + 40);
}

// Before a block that needs k lines a new page begins when the current line
// plus k lines reaches the frame's bottom: 10 before a Part block, 7 before
// a characteristic, 5 before the totals (after their first advance).
TEST_F(SummaryPageTest, PageFullRules)
{
    // The totals advance one line before they test for room, so their limit lies 5 + 1 = 6 lines,
    // 540 units, above the frame's bottom. The other two blocks test from the current line as it
    // stands.
    const struct {
        const char* name;
        int lines;
        int advanceFirst;
        std::function<void(SummaryPage&)> block;
        const char* shows;
    } rules[] = {
        {"Part block", 10, 0, [&](SummaryPage& p) { p.PrintPartBlock(m_Doc, "/srv/parts/A.mdb"); }, "Part Number: P-1"},
        {"characteristic", 7, 0, [&](SummaryPage& p) { Characteristic(p, "Bore", false); }, "Characteristic: Bore"},
        {"totals", 5, 1, [](SummaryPage& p) { p.PrintTotals(2, 5); }, "Total Part Files Reported: 2"},
    };
    for (const auto& rule : rules) {
        const int full = kBottom - (rule.lines + rule.advanceFirst) * kLine;
        // Both sides of the limit are printed. For the Part block, full is 900 units above the
        // bottom line: starting there, ten lines just reach it and page 2 begins, while one unit
        // higher the block stays on page 1.
        for (int y : {full - 1, full}) {
            Print([&](SummaryPage& page) {
                // This has to follow the header, which Print has already drawn, and come before
                // the block, which tests the current line.
                page.SetCurrentY(y);
                rule.block(page);
            });
            const int expectedPage = y == full ? 2 : 1;
            EXPECT_EQ(Pages(), expectedPage) << rule.name << " at " << y;
            EXPECT_TRUE(Has(rule.shows, expectedPage)) << rule.name << " at " << y;
            if (expectedPage == 2) {
                EXPECT_TRUE(Has("Part File Details (continued)", 2)) << rule.name;
            }
        }
    }
}

TEST_F(SummaryPageTest, TotalsAndTheCancelLine)
{
    Print([&](SummaryPage& page) {
        Characteristic(page, "Bore", false);
        page.PrintTotals(2, 5);
        page.PrintCancelLine();
    });
    const Placed files = Phrase("Total Part Files Reported: 2").value_or(Placed{});
    EXPECT_GE(files.left, X(0.33));
    EXPECT_LE(files.left, X(0.33) + 50) << "two blanks lead the text";
    // The short characteristic takes two of these four lines, its text and its rule; the other two
    // separate it from the totals.
    EXPECT_NEAR(files.top - Top("Characteristic: Bore"), 4 * kLine, 6);
    EXPECT_NEAR(Top("Total Characteristics Reported: 5") - files.top, kLine, 2);
    const Placed cancel = Phrase("Report canceled by operator.").value_or(Placed{});
    EXPECT_NEAR(cancel.top - files.top, 3 * kLine, 2);
    EXPECT_LE(cancel.left, kMargin + 25);
}

// A title of 255 characters, names at the full length of their columns, in
// ordinary, wide and Chinese letters, and figures near 1E300 on four
// papers: nothing meets and nothing leaves the paper; three close limits
// read apart.
TEST_F(SummaryPageTest, LongTextsAndHugeFiguresKeepToTheirPlacesOnEveryPaper)
{
    // The repeated titles come out longer than needed and are then cut: 23 characters times 12
    // make 276, and 7 times 37 make 259, both shortened to 255.
    const struct {
        QString part, description, customer, title;
    } texts[] = {
        {"7700-123-456-789-ABCDEF-0001-XYZ-99", "Stamped steel bracket RH", "Northwind Gears and Axles Ltd Europ",
         QString("Stamping Plant Quality ").repeated(12).left(255)},
        {QString(35, 'W'), QString(25, 'W'), QString(35, 'M'), QString(255, 'W')},
        {QString::fromUtf8("零件编号北方齿轮与车轴有限公司欧洲分部零件编号北方齿轮与车轴有限"),
         QString::fromUtf8("冲压钢支架右侧冲压钢支架右侧冲压钢支架右侧冲压"),
         QString::fromUtf8("北方齿轮与车轴有限公司欧洲分部北方齿轮与车轴有限公司欧洲分部北方齿轮"),
         QString::fromUtf8("冲压厂质量报告").repeated(37).left(255)},
    };
    // With "%f" a value of 1E300 would run to 301 digits before the decimal point. The page has to
    // change to the exponent form for such figures, and the expected texts below show it.
    m_Doc.m_FmtSpecs = m_Doc.m_FmtCalcs = "%f";
    m_Doc.m_USL = 1e300;
    m_Doc.m_Target = 5e299;
    m_Doc.m_LSL = -1e300;
    // In size these three differ only from the second decimal on, so a figure shortened too far
    // would make them look alike.
    m_Doc.m_UCLx = -1.0002e300;
    m_Doc.m_LCLx = -1.0593e300;
    m_Doc.m_UCLr = 1.0298e300;
    m_Doc.m_LCLr = 0.0;
    m_Doc.m_CadFilename = QString(60, 'W');
    m_Doc.m_MathFormula = QString(80, 'X');
    m_Doc.m_SpecialInst = QString(120, 'M');
    for (const auto& t : texts) {
        for (QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A3}) {
            // Names the paper and the part number in each failure below, including one raised
            // inside Print, since the same checks run for every pairing of text and paper.
            SCOPED_TRACE(QPageSize(paper).name().toStdString() + " " + t.part.toStdString());
            m_Doc.m_PartNumber = t.part;
            m_Doc.m_PartDescription = t.description;
            m_Doc.m_CustomerName = t.customer;
            // The paper must be chosen before Print, which takes the printable size from the job
            // it starts.
            UsePaper(paper);
            m_App.m_ReportTitle = t.title;
            Print([&](SummaryPage& page) {
                // The path is built from the part number, so the wide and the Chinese letters also
                // reach the file name line.
                page.PrintPartBlock(m_Doc, "/srv/parts/" + m_Doc.m_PartNumber + ".MDB");
                page.PrintCharacteristic(m_Doc, "Outer Diameter of the Bearing Seat", "Grinding and Honing Line 4", 12,
                                         true, true);
                page.PrintTotals(1, 1);
            });
            const QStringList faults = Faults();
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
            // As many digits as the value has, where they fit.
            EXPECT_TRUE(Has("UCLx: -1.0002E+300")) << Texts().join('\n').toStdString();
            EXPECT_TRUE(Has("LCLx: -1.0593E+300"));
            EXPECT_TRUE(Has("UCLr: 1.0298E+300"));
            EXPECT_TRUE(Has("Customer Name:"));
        }
    }
}

} // namespace
