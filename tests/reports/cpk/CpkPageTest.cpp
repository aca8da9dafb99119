// The printed page of the Directory Cpk Report: the header of each pass with
// its column headings, the rows in their columns, the page break before a
// row and the closing double rule.
#include "tests/reports/ReportPdf.h"

#include "reports/cpk/CpkPage.h"
#include "reports/dirreport/ReportPrintJob.h"

#include "charts/stats/ValueFormat.h"

#include <cmath>
#include <functional>

namespace {

using reportpdf::kTall;
using reportpdf::kWide;
using reportpdf::Placed;
using reportpdf::WordBox;

constexpr int kLine = kTall / 70;   // 90
constexpr int kBottom = kTall - 5;  // the frame's bottom line

class CpkPageTest : public reportpdf::ReportPdfTest {
protected:
    // Draws on the first page of a job; the words are read anew.
    void Print(const std::function<void(CpkPage&)>& draw)
    {
        m_Words.clear();
        reports::ReportPrintJob job;
        ASSERT_TRUE(job.Start("QDZ DIR Report"));
        const options::OptionText options(m_App.m_SpecialOptions.toStdString());
        CpkPage page(job.Dc(), m_App.m_PrinterFont, reports::ReadReportMetrics(job.PrintableSize(), options),
                     {m_App.m_ReportTitle, "/srv/parts/", "User Query: WHERE ([Operator] = 'Kim')"}, m_Formats);
        draw(page);
        job.End();
    }

    static CpkReportRow Row(const QString& characteristic, const QString& dept = "Turning")
    {
        stats::CpkCharResult r;
        r.validCount = 12;
        r.totalInFile = 14;
        r.average = 10.0123;
        r.rBar = 0.05;
        r.sigma = 0.0215;
        r.cp = 1.551;
        r.cpk = 1.337;
        return MakeCpkRow(r, CpkPass::Variable, "P-1", characteristic, dept, {"%7.4f", "%6.3f", false, 1.0});
    }

    CpkRowFormats m_Formats{"%7.4f", "%6.3f", false, 1.0};
};

// Columns at the margin plus single-precision fractions of the width.
TEST_F(CpkPageTest, TheRowsStandInTheirColumns)
{
    Print([](CpkPage& page) {
        page.PrintDirReportHeader(CpkPass::Variable);
        page.PrintRows({Row("Bore")}, CpkPass::Variable);
    });
    const int columns[] = {36, 803, 1476, 2051, 2339, 2724, 3107, 3492, 3876, 4116, 4404};
    const char* texts[] = {"P-1", "Bore", "Turning", "14", "12", "10.0123", "0.0500", "0.0215", "R/d2", "1.551",
                           "Cpk: 1.337"};
    const double top = Top("P-1");
    for (int k = 0; k < 11; ++k) {
        const Placed found = Phrase(texts[k]).value_or(Placed{});
        EXPECT_NEAR(found.top, top, 2) << texts[k];
        // "%7.4f" leads the two small values with a blank.
        if (k == 6 || k == 7) {
            EXPECT_GT(found.left, columns[k] + 5) << texts[k];
            EXPECT_LT(found.left, columns[k] + 25) << texts[k];
        } else {
            EXPECT_NEAR(found.left, columns[k], 0.5) << texts[k];
        }
    }
}

TEST_F(CpkPageTest, TheHeadersOfBothPasses)
{
    Print([](CpkPage& page) {
        page.PrintDirReportHeader(CpkPass::Variable);
        page.PrintDirReportHeader(CpkPass::Attribute);
    });
    ASSERT_EQ(Pages(), 2);
    const Placed title = Phrase("Stamping Plant Quality").value_or(Placed{});
    EXPECT_NEAR((title.left + title.right) / 2, kWide / 2, 4);
    EXPECT_TRUE(Has("Directory Report using Part Files from Folder: /srv/parts/"));
    EXPECT_TRUE(Has("Date of Report: 10/26/04"));
    EXPECT_GE(Phrase("10/26/04").value_or(Placed{}).left, int(kWide * 0.82));
    EXPECT_TRUE(Has("Page 1"));
    EXPECT_NEAR(Top("Query Selection: User Query: WHERE ([Operator] = 'Kim')") - Top("Page 1"), 2 * kLine, 3);
    EXPECT_NEAR(Top("Variable") - Top("Query Selection:"), 4 * kLine, 3);
    for (const char* heading : {"Part Number", "Characteristic", "Process", "in File", "in Query", "Average",
                                "R-Bar", "Dev.", "Type", "Index", "Capability"})
        EXPECT_NEAR(Top(heading) - Top("Variable"), 3 * kLine, 3) << heading;
    for (const char* heading : {"Dept.", "SG's", "valid SG's", "Std.", "SD", "CP"})
        EXPECT_NEAR(Top(heading) - Top("Variable"), 2 * kLine, 3) << heading;
    EXPECT_FALSE(Has("Attribute"));

    EXPECT_TRUE(Has("Page 2", 2));
    EXPECT_TRUE(Has("Attribute", 2));
    for (const char* heading : {"P Bar", "(0-1.0)", "# of", "pcs.", "NC's", "NC", "Capability"})
        EXPECT_TRUE(Has(heading, 2)) << heading;
    for (const char* heading : {"Average", "R-Bar", "Index"})
        EXPECT_FALSE(Has(heading, 2)) << heading;
}

TEST_F(CpkPageTest, SurplusAndPercentHeadings)
{
    m_Formats = {"%7.4f", "%6.3f", true, 100.0};
    Print([](CpkPage& page) {
        page.PrintDirReportHeader(CpkPass::Variable);
        page.PrintDirReportHeader(CpkPass::Attribute);
    });
    EXPECT_TRUE(Has("Surplus"));
    EXPECT_TRUE(Has("over LSL"));
    EXPECT_FALSE(Has("R-Bar"));
    EXPECT_TRUE(Has("(0-100%)", 2));
}

// A name wider than its column prints, with its dept/process, at size 8,
// and smaller still where size 8 does not keep it out of the next column.
TEST_F(CpkPageTest, ANameTooWideForItsColumnPrintsAtSizeEight)
{
    Print([](CpkPage& page) {
        page.PrintDirReportHeader(CpkPass::Variable);
        page.PrintRows({Row("Bore"), Row("Outer Diameter of the Bearing Seat", "Grinding")}, CpkPass::Variable);
    });
    const auto height = [&](const QString& word) {
        for (const reportpdf::WordBox& w : Words())
            if (w.word == word)
                return w.yMax - w.yMin;
        ADD_FAILURE() << word.toStdString();
        return 1.0;
    };
    EXPECT_LT(height("Outer") / height("Bore"), 0.85);
    EXPECT_GT(height("Outer") / height("Bore"), 0.45);
    EXPECT_NEAR(height("Grinding") / height("Turning"), 0.8, 0.05);
    const std::optional<Placed> name = Phrase("Outer Diameter of the Bearing Seat");
    ASSERT_TRUE(name.has_value());
    EXPECT_LT(name->right, 1476) << "the name ends before the next column";
    int ones = 0;
    for (const reportpdf::WordBox& w : Words())
        ones += w.word == "1.551";
    EXPECT_EQ(ones, 2);
    EXPECT_NEAR(Top("Outer") - Top("Bore"), kLine, 12);
}

// A new page, with its header, before a row when fewer than two lines
// remain above the frame's bottom.
TEST_F(CpkPageTest, ARowBreaksThePageWhenFewerThanTwoLinesRemain)
{
    for (int y : {kBottom - 2 * kLine - 1, kBottom - 2 * kLine}) {
        Print([&](CpkPage& page) {
            page.PrintDirReportHeader(CpkPass::Variable);
            page.SetCurrentY(y);
            page.PrintRows({Row("Bore")}, CpkPass::Variable);
        });
        const int expected = y == kBottom - 2 * kLine ? 2 : 1;
        EXPECT_EQ(Pages(), expected) << y;
        EXPECT_TRUE(Has("Bore", expected)) << y;
        EXPECT_TRUE(Has("Page " + QString::number(expected), expected)) << y;
    }
}

// After the rows, also when there are none: a thick line with a thin one
// above it, a line below the last row.
TEST_F(CpkPageTest, APassEndsWithADoubleRuleAlsoWithoutRows)
{
    int y = 0;
    Print([&](CpkPage& page) {
        page.PrintDirReportHeader(CpkPass::Attribute);
        y = page.CurrentY() + kLine;
        page.PrintRows({}, CpkPass::Attribute);
    });
    const QImage image = testing_support::PageImage(Pdf(), 150);
    const auto ink = [&](int x, int yy) { return qGray(image.pixel((x + 75) / 2, (yy + 75) / 2)) < 160; };
    const int thick = kTall / 600, thin = y - thick - 2 * thick / 3 - 1;
    for (int x : {200, kWide / 2, kWide - 200}) {
        EXPECT_TRUE(ink(x, y)) << x;
        EXPECT_TRUE(ink(x, thin)) << x;
        EXPECT_FALSE(ink(x, y - 12)) << x;
        EXPECT_FALSE(ink(x, y + 30)) << x;
    }
}

// A title of 255 characters, part numbers at the full length of their
// column, in ordinary, wide and Chinese letters, and figures near 1E300 and
// counts of 1E13 on four papers: nothing meets and nothing leaves the paper.
TEST_F(CpkPageTest, LongTextsAndHugeFiguresKeepToTheirPlacesOnEveryPaper)
{
    stats::CpkCharResult huge;
    huge.validCount = 12;
    huge.totalInFile = 14;
    huge.average = -1.0298e300;
    huge.rBar = 1.0002e300;
    huge.sigma = 4.2992e299;
    huge.cp = 0.0;
    huge.cpk = 0.0;
    stats::CpkCharResult counts;
    counts.validCount = 12;
    counts.totalInFile = 14;
    counts.average = 0.0123;
    counts.totalPieces = 1.0e13;
    counts.totalNonconformities = 1.23456789e13;
    counts.totalNonconforming = 9.87654321e12;
    counts.cpk = 0.99;
    const CpkRowFormats formats{"%f", "%f", false, 1.0};
    const struct {
        QString part, title;
    } texts[] = {
        {"7700-123-456-789-ABCDEF-0001-XYZ-99", QString("Stamping Plant Quality ").repeated(12).left(255)},
        {QString(35, 'W'), QString(255, 'M')},
        {QString::fromUtf8("零件编号北方齿轮与车轴有限公司欧洲分部零件编号北方齿轮与车轴有限"),
         QString::fromUtf8("冲压厂质量报告").repeated(37).left(255)},
    };
    for (const auto& [part, title] : texts) {
        for (QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A3}) {
            SCOPED_TRACE(QPageSize(paper).name().toStdString() + " " + part.toStdString());
            UsePaper(paper);
            m_App.m_ReportTitle = title;
            Print([&](CpkPage& page) {
                page.PrintDirReportHeader(CpkPass::Variable);
                page.PrintRows({MakeCpkRow(huge, CpkPass::Variable, part, "Outer Diameter of the Bearing Seat",
                                           "Grinding and Honing Line 4", formats)},
                               CpkPass::Variable);
                page.PrintDirReportHeader(CpkPass::Attribute);
                page.PrintRows({MakeCpkRow(counts, CpkPass::Attribute, part, "Flaws", "Paint", formats)},
                               CpkPass::Attribute);
            });
            const QStringList faults = Faults();
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
            // Each figure in exponent form with at least three digits, close to
            // its value.
            for (double value : {huge.average, huge.rBar, huge.sigma}) {
                bool found = false;
                for (const WordBox& w : Words())
                    found = found || (w.word.contains("E+") && stats::SignificantDigits(w.word.toStdString()) >= 3 &&
                                      std::fabs(w.word.toDouble() / value - 1) < 1e-3);
                EXPECT_TRUE(found) << value << ": " << Texts().join(' ').toStdString();
            }
        }
    }
}

} // namespace
