// The printed page outline drawn on a PDF page of 2400 x 3150 units at
// 300 dpi: the scatter plot's heading rows, the border and the rules of a
// later page.
#include "charts/print/PrintPageOutline.h"
#include "platform/draw/PainterDC.h"
#include "tests/charts/print/PrintedPage.h"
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

    void Draw(QPageSize::PageSizeId paper = QPageSize::Letter)
    {
        QPdfWriter writer(Pdf());
        writer.setResolution(300);
        writer.setPageSize(QPageSize(paper));
        writer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
        platform::PrinterDC dc(writer);
        const QRect area = writer.pageLayout().paintRectPixels(300);
        LayoutInput in;
        in.paper = {0, area.width(), area.height()};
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

// Two words meet when their boxes cross on one line: side by side and
// level by more than half the smaller height.
bool Meet(const testing_support::WordBox& a, const testing_support::WordBox& b)
{
    const double level = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
    const double height = std::min(a.yMax - a.yMin, b.yMax - b.yMin);
    return a.xMin < b.xMax && b.xMin < a.xMax && level > height / 2;
}

// A Report Title of 101 characters, as long as the preference allows, with
// the date and "Page n of m" at any page count, on A4 and Letter: the page
// number keeps its place while the date ends a blank clear of it, the date
// gives up its century only when its whole year does not fit, and a number
// that fits neither way stands on the title's line, where the title gives
// way. No two texts of the heading meet, and every one is on the paper.
TEST_F(PageOutline, NoTwoHeadingTextsMeetAtAnyPageCount)
{
    const QString title = "Westfield Precision Machining Statistical Process Control Quality Reports, Made for Incorporated 2026";
    ASSERT_EQ(title.size(), 101);
    m_In.reportTitle = title;
    m_In.today = "14/12/2026";
    m_In.todayShort = "14/12/26";
    m_In.customerName = "Acme";
    m_In.customerCode = "AC-7";
    m_In.showPageNumbers = true;
    enum Place { DateRow, TitleLine };
    const struct {
        QPageSize::PageSizeId paper;
        int page, count;
        QString date;
        Place place;
    } cases[] = {
        {QPageSize::A4, 1, 1, "14/12/2026", DateRow},       {QPageSize::A4, 2, 2, "14/12/2026", DateRow},
        {QPageSize::A4, 9, 9, "14/12/2026", DateRow},       {QPageSize::A4, 1, 10, "14/12/26", DateRow},
        {QPageSize::A4, 10, 10, "14/12/26", DateRow},     {QPageSize::A4, 99, 99, "14/12/26", DateRow},
        {QPageSize::A4, 1, 100, "14/12/2026", TitleLine},   {QPageSize::A4, 100, 100, "14/12/2026", TitleLine},
        {QPageSize::A4, 1, 1000, "14/12/2026", TitleLine},  {QPageSize::A4, 1000, 1000, "14/12/2026", TitleLine},
        {QPageSize::Letter, 1, 9, "14/12/2026", DateRow},   {QPageSize::Letter, 10, 10, "14/12/26", DateRow},
        {QPageSize::Letter, 99, 99, "14/12/26", DateRow},   {QPageSize::Letter, 100, 100, "14/12/2026", TitleLine},
        {QPageSize::Letter, 1000, 1000, "14/12/2026", TitleLine},
    };
    for (const auto& c : cases) {
        const QString number = QString("Page %1 of %2").arg(c.page).arg(c.count);
        SCOPED_TRACE(number.toStdString() + (c.paper == QPageSize::A4 ? " on A4" : " on Letter"));
        m_In.page = c.page;
        m_In.pageCount = c.count;
        Draw(c.paper);
        const QList<testing_support::WordBox> words = testing_support::WordsOf(Pdf());
        const auto date = testing_support::PhraseIn(words, "Date of Report: " + c.date, 1);
        const auto page = testing_support::PhraseIn(words, number, 1);
        ASSERT_TRUE(date && page) << Text().toStdString();
        EXPECT_EQ(std::abs(page->top - date->top) < 10, c.place == DateRow);
        if (c.place == DateRow)
            EXPECT_TRUE(testing_support::PhraseIn(words, title, 1)) << "the title whole: " << Text().toStdString();
        else
            EXPECT_LT(page->top, m_Layout.m_PrintRuleY[0]) << "above the title's rule";
        for (const testing_support::WordBox& w : words) {
            EXPECT_GE(testing_support::DeviceUnit(w.xMin), 0) << w.word.toStdString();
            EXPECT_LE(testing_support::DeviceUnit(w.xMax), m_Layout.W) << w.word.toStdString();
        }
        for (int i = 0; i < int(words.size()); ++i)
            for (int j = i + 1; j < int(words.size()); ++j)
                EXPECT_FALSE(Meet(words[i], words[j])) << words[i].word.toStdString() << " meets "
                                                       << words[j].word.toStdString();
    }
}

// Heading texts at the full length of their columns, in ordinary, wide and
// Chinese letters, with a long inspection text and special instructions,
// on four papers: each stays whole where it fits, else smaller, else cut;
// no two words meet and none leaves the paper.
TEST_F(PageOutline, HeadingTextsOfFullLengthKeepToTheirPlacesOnEveryPaper)
{
    const struct {
        const char* name;
        QString customer, code, part, description, revision, key;
    } texts[] = {
        {"ordinary", "Northwind Gears and Axles Ltd Europ", "NWG-EU-0042", "7700-123-456-789-ABCDEF-0001-XYZ-99",
         "Stamped steel bracket RH", "C-12", "Outer Diameter of Bearing Seat ---- Grinding and Honing Line 4"},
        {"wide", QString(35, 'W'), QString(10, 'M'), QString(35, 'W'), QString(25, 'W'), QString(5, 'W'),
         QString(30, 'W') + " ---- " + QString(30, 'M')},
        {"Chinese", QString::fromUtf8("北方齿轮与车轴有限公司欧洲分部北方齿轮与车轴有限公司欧洲分部北方齿轮"),
         QString::fromUtf8("北方齿轮欧洲分部代码"), QString::fromUtf8("零件编号北方齿轮与车轴有限公司欧洲分部零件编号北方齿轮与车轴有限"),
         QString::fromUtf8("冲压钢支架右侧冲压钢支架右侧冲压钢支架右侧冲压"), QString::fromUtf8("修订版"),
         QString::fromUtf8("轴承座外径 ---- 磨削与珩磨生产线")},
    };
    const printedpage::Paper papers[] = {
        {QPageSize::A4, QPageLayout::Portrait, "A4"},
        {QPageSize::Letter, QPageLayout::Portrait, "Letter"},
        {QPageSize::Legal, QPageLayout::Portrait, "Legal"},
        {QPageSize::A3, QPageLayout::Portrait, "A3"},
    };
    m_In.showPageNumbers = true;
    m_In.pageCount = 100;
    m_In.inspectionInfo = QString("Measure every WIDE part at the gauge station before packing, ").repeated(2);
    m_In.specialInst = QString("Keep dry and WARM, report every deviation to the shift leader. ").repeated(4);
    for (const auto& t : texts) {
        for (const printedpage::Paper& paper : papers) {
            SCOPED_TRACE(std::string(t.name) + " on " + paper.name);
            m_In.customerName = t.customer;
            m_In.customerCode = t.code;
            m_In.partNumber = t.part;
            m_In.partDescription = t.description;
            m_In.revision = t.revision;
            m_In.currentChar = t.key;
            Draw(paper.size);
            const QList<testing_support::WordBox> words = testing_support::WordsOf(Pdf());
            const QRectF area = QRectF(QPointF(0, 0), QPageSize(paper.size).size(QPageSize::Point))
                                    .adjusted(18, 18, -18, -18); // inside the 0.25 in margins
            const QStringList faults = testing_support::Collisions(words, 1, area);
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
            const QString text = Text();
            for (const char* label : {"Customer Name:", "Customer Code:", "Date of Report:", "Page 1 of 100",
                                      "Part Number:", "Description:", "Characteristic:", "Revision Level:",
                                      "Dept / Process:", "Insp. Info.:", "Special Instructions:"})
                EXPECT_TRUE(text.contains(label)) << label;
            if (QString(t.name) == "ordinary") {
                // The description and the customer fit whole in smaller type.
                EXPECT_TRUE(text.contains("Stamped steel bracket RH")) << text.toStdString();
                EXPECT_TRUE(text.contains("Northwind Gears and Axles Ltd Europ")) << text.toStdString();
            }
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
