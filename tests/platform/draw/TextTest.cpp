// Text on the device contexts: cell heights, placement by the top left
// corner, opaque and transparent cells, and the same measures on a PDF page.
#include "platform/draw/FontCache.h"
#include "platform/draw/PainterDC.h"
#include "platform/draw/RecordingDC.h"
#include "tests/support/PdfPages.h"
#include "tests/support/PixelTesting.h"

#include <QFontInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

constexpr COLORREF kGrey = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kYellow = RGB(0xFF, 0xFF, 0x00);
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);

struct CellCase {
    const char* face;
    const char* family;
    int height;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.face << " " << c.height; }

class CellHeight : public testing::TestWithParam<CellCase> {};

// The cell holds the font's ascent and descent, and no larger pixel size
// would still fit in it.
TEST_P(CellHeight, TakesTheLargestFontThatFits)
{
    const CellCase& c = GetParam();
    for (int weight : {FW_NORMAL, FW_EXTRABOLD}) {
        const ResolvedFont* font = ResolveFont(Font{c.face, c.height, weight});
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(QFontInfo(font->font).family(), c.family);
        EXPECT_LE(font->metrics.height(), c.height);
        QFont larger = font->font;
        larger.setPixelSize(font->font.pixelSize() + 1);
        EXPECT_GT(QFontMetrics(larger).height(), c.height) << "weight " << weight;
        EXPECT_EQ(font->cellHeight, c.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, CellHeight, testing::Values(
    CellCase{"Arial", "Liberation Sans", 8}, CellCase{"Arial", "Liberation Sans", 14},
    CellCase{"Arial", "Liberation Sans", 18}, CellCase{"Arial", "Liberation Sans", 41},
    CellCase{"Arial", "Liberation Sans", 200}, CellCase{"Courier New", "Liberation Mono", 12},
    CellCase{"Courier New", "Liberation Mono", 33}, CellCase{"Times New Roman", "Liberation Serif", 16}));

// The pixel size each cell takes, against a search that loads every size it
// tries by name: the face's heights at other sizes are taken from one loaded
// font, and must choose the same sizes, over the cells the chart windows use
// (6 up) and beyond, in the normal and the extra-bold weight, for a face Qt
// finds by substitution, faces of other proportions and a face that is
// missing.
TEST(Text, CellsTakeThePixelSizesOfFontsLoadedByName)
{
    auto loaded = [](const char* face, int pixelSize, int weight) {
        QFont font(face);
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(pixelSize);
        font.setWeight(QFont::Weight(weight));
        font.setKerning(false);
        font.setStyleStrategy(QFont::PreferAntialias);
        return QFontMetrics(font).height();
    };
    for (const char* face : {"Arial", "Courier New", "Times New Roman", "No Such Face"}) {
        for (int weight : {FW_NORMAL, FW_EXTRABOLD}) {
            const double ratio = loaded(face, 100, weight) / 100.0;
            for (int height : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 25, 28, 31, 36, 41, 48, 57, 70, 99, 150}) {
                int size = std::max(1, int(height / ratio));
                while (size > 1 && loaded(face, size, weight) > height)
                    --size;
                while (loaded(face, size + 1, weight) <= height)
                    ++size;
                const ResolvedFont* font = ResolveFont(Font{face, height, weight});
                ASSERT_NE(font, nullptr);
                EXPECT_EQ(font->font.pixelSize(), size) << face << " weight " << weight << " cell " << height;
                EXPECT_EQ(font->metrics.height(), loaded(face, size, weight)) << face << " cell " << height;
            }
        }
    }
}

// Measures are kept per font and text: the same text measures as the font's
// metrics do every time, as do texts that differ only after their start,
// also once more texts were measured than the font keeps.
TEST(Text, KeptMeasuresStayThoseOfTheMetrics)
{
    ImageDC dc(QSize(8, 8));
    for (const Font& font : {Font{"Arial", 14}, Font{"Arial", 14, FW_EXTRABOLD}, Font{"Courier New", 14}}) {
        const QFontMetrics& metrics = ResolveFont(font)->metrics;
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 5000; i += round ? 7 : 1) {
                // i's bits as narrow and wide letters: texts of one length differ in width.
                const QString text = QString::number(i, 2).replace('0', 'i').replace('1', 'W');
                ASSERT_EQ(dc.TextExtent(text, font).width(), metrics.horizontalAdvance(text)) << text.toStdString();
            }
    }
}

TEST(Text, NoFontWithoutAHeight)
{
    EXPECT_EQ(ResolveFont(Font{"Arial", 0}), nullptr);
    EXPECT_EQ(ResolveFont(Font{"Arial", -12}), nullptr);
    RecordingDC dc;
    EXPECT_EQ(dc.TextExtent("abc", Font{"Arial", 0}), QSize());
}

// "AV" is as wide as "A" and "V" apart (up to rounding of fractional
// advances), where a kerned font closes them up by several units.
TEST(Text, KerningIsOff)
{
    RecordingDC dc;
    const Font arial{"Arial", 40};
    QFont kerned = ResolveFont(arial)->font;
    kerned.setKerning(true);
    for (const char* pair : {"AV", "To"}) {
        const int apart = dc.TextExtent(QString(pair[0]), arial).width() + dc.TextExtent(QString(pair[1]), arial).width();
        EXPECT_NEAR(dc.TextExtent(pair, arial).width(), apart, 1) << pair;
        EXPECT_LT(QFontMetrics(kerned).horizontalAdvance(pair), apart - 1) << pair;
    }
}

TEST(Text, CourierNewIsFixedPitch)
{
    RecordingDC dc;
    const Font courier{"Courier New", 16};
    EXPECT_EQ(dc.TextExtent("iiii", courier).width(), dc.TextExtent("MMMM", courier).width());
}

// Ink of "Hg" lies in the cell below (x, y): capitals start near the top,
// descenders end near the bottom; the edges are smoothed between the text
// colour and the ground, and no other colour appears.
TEST(Text, IsPlacedByTheTopLeftOfItsCell)
{
    ImageDC dc({120, 60}, kGrey);
    const Font font{"Arial", 30};
    dc.Text(20, 10, "Hg", font, kBlue, kTransparentBack);
    const QSize extent = dc.TextExtent("Hg", font);
    const QRect ink = InkBounds(dc.Image(), kGrey);
    EXPECT_TRUE(QRect(QPoint(20, 10), extent).contains(ink)) << ink.x() << "," << ink.y() << " "
                                                             << ink.width() << "x" << ink.height();
    EXPECT_LE(ink.top(), 10 + 8);
    EXPECT_GE(ink.bottom(), 10 + 30 - 6);
    EXPECT_LE(ink.left(), 20 + 4);
    int blended = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            const COLORREF pixel = PixelAt(dc.Image(), x, y);
            EXPECT_TRUE(IsBlendOf(pixel, kBlue, kGrey)) << x << "," << y;
            blended += pixel != kBlue && pixel != kGrey;
        }
    EXPECT_GT(blended, 20);
    EXPECT_GT(CountPixels(dc.Image(), kBlue), 100);
}

TEST(Text, OpaqueFillsTheCellTransparentLeavesTheBackground)
{
    const Font font{"Arial", 14};
    ImageDC transparent({100, 30}, kGrey), opaque({100, 30}, kGrey);
    transparent.Text(5, 5, "Sample 12", font, kBlack, kTransparentBack);
    opaque.Text(5, 5, "Sample 12", font, kBlack, kYellow);
    const QRect cell(QPoint(5, 5), opaque.TextExtent("Sample 12", font));

    EXPECT_EQ(CountPixels(transparent.Image(), kYellow), 0);
    // Opaque: the cell is yellow under the glyphs, which blend into it, not
    // into the grey; outside it, grey.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            EXPECT_TRUE(IsBlendOf(PixelAt(opaque.Image(), x, y), kBlack, kYellow)) << x << "," << y;
    EXPECT_GT(CountPixels(opaque.Image(), kYellow, cell), cell.width() * cell.height() / 2);
    EXPECT_NEAR(InkPixels(opaque.Image(), kBlack, kYellow), InkPixels(transparent.Image(), kBlack, kGrey), 4);
    EXPECT_EQ(CountPixels(opaque.Image(), kGrey), 100 * 30 - cell.width() * cell.height());
}

TEST(Text, BoldIsWiderAndHeavierInTheSameCell)
{
    ImageDC normal({200, 40}), bold({200, 40});
    normal.Text(10, 10, "Heading", Font{"Arial", 14, FW_NORMAL}, kBlack, kTransparentBack);
    bold.Text(10, 10, "Heading", Font{"Arial", 14, FW_EXTRABOLD}, kBlack, kTransparentBack);
    EXPECT_GT(bold.TextExtent("Heading", Font{"Arial", 14, FW_EXTRABOLD}).width(),
              normal.TextExtent("Heading", Font{"Arial", 14}).width());
    EXPECT_GT(CountPixels(bold.Image(), kBlack), CountPixels(normal.Image(), kBlack) * 5 / 4);
    EXPECT_TRUE(QRect(10, 10, 200, 14).contains(InkBounds(bold.Image(), kWhite)));
}

// pdftotext -bbox: (xMin, yMin, xMax, yMax) in points of the first word.
class PdfPage : public testing::Test {
protected:
    void SetUp() override
    {
        if (!HasPdfTools())
            GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
        ASSERT_TRUE(dir.isValid());
        writer = std::make_unique<QPdfWriter>(path());
        writer->setResolution(300);
        writer->setPageSize(QPageSize(QPageSize::Letter));
        writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    QString path() const { return dir.filePath("page.pdf"); }

    QTemporaryDir dir;
    std::unique_ptr<QPdfWriter> writer;
};

TEST_F(PdfPage, MeasuresTextAsAnImageDoesWithinOneUnit)
{
    PrinterDC page(*writer);
    ASSERT_TRUE(page.IsActive());
    ImageDC image({10, 10});
    for (const char* face : {"Arial", "Courier New"})
        for (int height : {12, 14, 41, 60})
            for (int weight : {FW_NORMAL, FW_EXTRABOLD})
                for (const char* text : {"Customer Name:", "Typical Text Size 33 Chars SDType", "1234.567"}) {
                    const Font font{face, height, weight};
                    const QSize onPage = page.TextExtent(text, font), onImage = image.TextExtent(text, font);
                    EXPECT_LE(std::abs(onPage.width() - onImage.width()), 1) << face << " " << height << " " << text;
                    EXPECT_EQ(onPage.height(), height);
                }
}

TEST_F(PdfPage, TextIsFoundWhereItWasPlaced)
{
    {
        PrinterDC page(*writer);
        EXPECT_EQ(page.DpiY(), 300);
        EXPECT_EQ(page.Size().width(), 2550); // 8.5 inches
        page.Text(600, 900, "Quorin", Font{"Arial", 50}, kBlack, kTransparentBack);
        ASSERT_TRUE(page.NewPage());
        page.Text(1500, 300, "Second", Font{"Courier New", 100, FW_EXTRABOLD}, kBlack, kYellow);
        page.InvertRect(0, 0, 100, 100); // no inversion on paper
    }
    const QList<WordBox> words = WordsOf(path());
    ASSERT_EQ(words.size(), 2);
    const double unit = 72.0 / 300; // points per device unit
    const Font arial{"Arial", 50};
    ImageDC image({1, 1});
    EXPECT_EQ(words[0].word, "Quorin");
    EXPECT_EQ(words[0].page, 1);
    // The word box spans the font's cell: top left at the placed point.
    EXPECT_NEAR(words[0].xMin, 600 * unit, 2);
    EXPECT_NEAR(words[0].yMin, 900 * unit, 2);
    EXPECT_NEAR(words[0].xMax, (600 + image.TextExtent("Quorin", arial).width()) * unit, 2);
    EXPECT_NEAR(words[0].yMax, (900 + 50) * unit, 2);
    EXPECT_EQ(words[1].word, "Second");
    EXPECT_EQ(words[1].page, 2);
    EXPECT_NEAR(words[1].xMin, 1500 * unit, 2);
    EXPECT_NEAR(words[1].yMin, 300 * unit, 3);
}

// The page as a picture at 30 dpi: one pixel for every ten device units.
QImage PageImage(const QString& pdf) { return testing_support::PageImage(pdf, 30); }

TEST_F(PdfPage, InversionLeavesThePageAsDrawn)
{
    {
        PrinterDC page(*writer);
        page.FillRect(0, 0, 600, 600, Brush::Solid(kBlack));
        page.InvertRect(0, 0, 1200, 1200);
    }
    const QImage picture = PageImage(path());
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(PixelAt(picture, 5, 5), kBlack);
    EXPECT_EQ(PixelAt(picture, 55, 55), kBlack);
    EXPECT_EQ(PixelAt(picture, 90, 90), kWhite);
}

// The print handlers get a QPrinter: its units are its resolution's dots
// from the printable area's corner.
TEST_F(PdfPage, PrinterInPdfFormatDrawsInItsDots)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printer.pdf"));
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    {
        PrinterDC page(printer);
        EXPECT_EQ(page.DpiX(), 600);
        EXPECT_EQ(page.Size(), QSize(printer.width(), printer.height()));
        page.Text(1200, 1200, "Histogram", Font{"Arial", 100}, kBlack, kTransparentBack);
    }
    const QList<WordBox> words = WordsOf(dir.filePath("printer.pdf"));
    ASSERT_EQ(words.size(), 1);
    const double margin = 10 / 25.4 * 72; // points
    EXPECT_NEAR(words[0].xMin, margin + 1200 * 72.0 / 600, 2);
    EXPECT_NEAR(words[0].yMin, margin + 1200 * 72.0 / 600, 2);
}

} // namespace
