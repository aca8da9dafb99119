// The printed page outline drawn on a PDF page of 2400 x 3150 units at
// 300 dpi: the scatter plot's heading rows, the border and the rules of a
// later page.
#include "charts/print/PrintPageOutline.h"
#include "platform/draw/PainterDC.h"
#include "tests/support/PdfPages.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace chartprint;

namespace {

class PageOutline : public testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::HasPdfTools())
            GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
        m_In.font = "Arial";
        m_In.reportTitle = "Report";
        m_In.today = "10/26/2004";
        m_In.currentChar = "BORE ---- LATHE";
        m_In.xCharKey = "DIAMETER ---- STAMPING";
        m_In.inspectionInfo = "Check each part";
        m_In.specialInst = "Keep dry";
    }

    QString Pdf() const { return m_Dir.filePath("outline.pdf"); }

    void Draw()
    {
        QPdfWriter writer(Pdf());
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
        platform::PrinterDC dc(writer);
        LayoutInput in;
        in.paper = {0, 2400, 3150};
        in.page = m_In.page;
        in.chartLetter = 'X';
        m_Layout = LayOutPage(in, options::OptionText(""));
        m_In.layout = &m_Layout;
        DrawPageOutline(m_In, PrintTrace(options::OptionText(""), {}), &dc);
    }

    QString Text() const
    {
        QStringList words;
        for (const testing_support::WordBox& w : testing_support::WordsOf(Pdf()))
            words << w.word;
        return words.join(' ');
    }

    // Black at device (x, y) of the page.
    bool Ink(const QImage& page, int x, int y) const { return qGray(page.pixel(x + 75, y + 75)) < 128; }

    QTemporaryDir m_Dir;
    OutlineInput m_In;
    PrintLayout m_Layout;
};

TEST_F(PageOutline, AScatterPlotNamesBothCharacteristicsAndNothingElse)
{
    m_In.scatter = true;
    m_In.process = false;
    Draw();
    const QString text = Text();
    EXPECT_TRUE(text.contains("Characteristic (Y): BORE")) << text.toStdString();
    EXPECT_TRUE(text.contains("Characteristic (X): DIAMETER"));
    EXPECT_FALSE(text.contains("Dept / Process"));
    EXPECT_FALSE(text.contains("Insp."));
    EXPECT_FALSE(text.contains("Special"));
}

TEST_F(PageOutline, AKeyWithoutItsJoinPrintsWholeInBothLines)
{
    m_In.currentChar = "BORE";
    Draw();
    const QString text = Text();
    EXPECT_TRUE(text.contains("Characteristic: BORE")) << text.toStdString();
    EXPECT_TRUE(text.contains("Dept / Process: BORE"));
    EXPECT_TRUE(text.contains("Insp. Info.: Check each part"));
    EXPECT_TRUE(text.contains("Special Instructions: Keep dry"));
}

// Page 3: the first two rules with their second lines, the border; no
// statistics rules below them.
TEST_F(PageOutline, ALaterPageHasTwoRulesAndTheBorder)
{
    m_In.page = 3;
    Draw();
    const QImage page = testing_support::PageImage(Pdf(), 300);
    ASSERT_FALSE(page.isNull());
    const int x = 1200;
    const int rule0 = int(m_Layout.m_PrintRuleY[0]), rule1 = int(m_Layout.m_PrintRuleY[1]);
    // Rule codes 105 and 205: lines 5 wide, their second lines 2 wide,
    // 5 + 2 x 5 / 3 below or 5 + 3 + 1 above.
    EXPECT_TRUE(Ink(page, x, rule0));
    EXPECT_FALSE(Ink(page, x, rule0 + 5)) << "the gap";
    EXPECT_TRUE(Ink(page, x, rule0 + 8)) << "second line below rule 0";
    EXPECT_TRUE(Ink(page, x, rule1));
    EXPECT_FALSE(Ink(page, x, rule1 - 5)) << "the gap";
    EXPECT_TRUE(Ink(page, x, rule1 - 9)) << "second line above rule 1 on a later page";
    for (int i = 2; i < 8; ++i)
        EXPECT_FALSE(Ink(page, x, int(m_Layout.m_PrintRuleY[i]))) << "rule " << i;
    EXPECT_TRUE(Ink(page, 1, 1600)) << "left border";
    EXPECT_TRUE(Ink(page, 2398, 1600)) << "right border";
    EXPECT_TRUE(Ink(page, 1200, 3150 - 5)) << "bottom border";
}

// The date and "Page n of m" of the heading row stay apart and on the
// paper at any page count: a short job keeps the design's places, a longer
// one gives the date its two-digit year, and one of 100 pages or more has
// its numbers at the edge above the title's rule; all pages of a job alike.
TEST_F(PageOutline, TheDateAndThePageNumberStayApartAtAnyPageCount)
{
    m_In.todayShort = "10/26/04";
    m_In.showPageNumbers = true;
    const struct {
        int page, count;
        QString date;
        bool onTheDateRow;
    } cases[] = {
        {1, 4, "10/26/2004", true},      {9, 9, "10/26/2004", true},     {1, 60, "10/26/04", true},
        {60, 60, "10/26/04", true},      {1, 200, "10/26/2004", false},  {200, 200, "10/26/2004", false},
        {1602, 1602, "10/26/2004", false},
    };
    for (const auto& c : cases) {
        const QString number = QString("Page %1 of %2").arg(c.page).arg(c.count);
        SCOPED_TRACE(number.toStdString());
        m_In.page = c.page;
        m_In.pageCount = c.count;
        Draw();
        const QList<testing_support::WordBox> words = testing_support::WordsOf(Pdf());
        const auto date = testing_support::PhraseIn(words, "Date of Report: " + c.date, 1);
        const auto page = testing_support::PhraseIn(words, number, 1);
        ASSERT_TRUE(date && page) << Text().toStdString();
        EXPECT_LE(page->right, 2400) << "on the paper";
        const bool sameRow = std::abs(page->top - date->top) < 10;
        EXPECT_EQ(sameRow, c.onTheDateRow);
        if (sameRow) {
            EXPECT_GT(page->left, date->right + 8) << "a blank at least between them";
        } else {
            EXPECT_LT(page->top, m_Layout.m_PrintRuleY[0] - 30) << "above the title's rule";
        }
    }
}

TEST_F(PageOutline, ATableOf999SubgroupsHasNoBorder)
{
    m_In.maxSGs = 999;
    Draw();
    const QImage page = testing_support::PageImage(Pdf(), 300);
    ASSERT_FALSE(page.isNull());
    EXPECT_FALSE(Ink(page, 1, 1600));
    EXPECT_FALSE(Ink(page, 1200, 3150 - 5));
    EXPECT_TRUE(Ink(page, 1200, int(m_Layout.m_PrintRuleY[7]))) << "the rules stay";
}

} // namespace
