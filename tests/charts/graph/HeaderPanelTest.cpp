// The information panel under the plots: its frame, the four header lines,
// the statistics box, and the one text height fitted to the window.
#include "tests/charts/graph/GraphFixture.h"
#include "tests/support/PixelTesting.h"

#include "charts/DrawingRoutines.h"

#include <QDir>
#include <cmath>

namespace {

using platform::COLORREF;
using platform::DrawItem;
using platform::RecordingDC;
using testing_support::PixelAt;

// Dark enough that the panel writes its texts in white, which the colour checks below rely on.
constexpr COLORREF kGreenPanel = 0x008000;
constexpr COLORREF kWhite = 0xFFFFFF;

// The rows of a 1024 x 768 window: trunc(0.81, 0.85, 0.89, 0.93 x 768).
constexpr int kRowY[] = {622, 652, 683, 714};
// x0 = trunc(0.18 x 1024); the statistics end 2 pixels left of trunc(0.97 x 1024).
constexpr int kX0 = 184;
constexpr int kStatsRight = 991;
// A wide, low window (2000 x 300), where the panel's text is 13 high and
// even the long labels fit left of x0.
constexpr int kWideRowY[] = {243, 255, 267, 279};
constexpr int kWideX0 = 360;

// Base of the panel tests. LayOut runs Size once and leaves the layout in m_Graph; DrawPart and
// TextsOf then draw single parts from it through DrawUnscaled. A test therefore calls LayOut
// first, and calls it again whenever the window size or the text size changes.
class HeaderPanel : public GraphTest {
protected:
    HeaderPanel() { m_Graph.m_PanelColour = kGreenPanel; }

    // The chart lays out its upper plot before the panel is drawn unscaled.
    void LayOut(int width, int height)
    {
        // TextsOf takes the size of its recording from m_Window, so the window has to follow the
        // size that is laid out.
        m_Window.resize(width, height);
        // DrawPart leaves its own part in m_Part. A second LayOut in the same test would otherwise
        // size the graph as a panel line instead of the upper chart.
        m_Graph.m_Part = graph::kUpperChart;
        // This recording only serves the layout and is dropped; nothing drawn on it is looked at.
        RecordingDC dc({width, height});
        m_Graph.Size(&dc);
    }
    void DrawPart(int part, const QString& text, platform::DeviceContext& dc)
    {
        m_Graph.m_Part = part;
        m_Graph.m_Text = text;
        m_Graph.DrawUnscaled(&dc);
    }
    // The texts of one part, drawn on a fresh recording of the window.
    QList<DrawItem> TextsOf(int part, const QString& text)
    {
        // A new recording for each call keeps the texts of earlier parts out of the result, so
        // tests can count and index what one part drew.
        RecordingDC dc(m_Window.size());
        DrawPart(part, text, dc);
        return dc.Texts();
    }
    static int Width(const QString& text, int height)
    {
        int cx = 0;
        // Measures with the same call and font for every expected position, so the tests hold
        // whatever widths the installed font gives. Only the width is wanted; the other two
        // results are declined with nullptr.
        MeasureText(text, QStringLiteral("Arial"), height, &cx, nullptr, nullptr);
        return cx;
    }
};

TEST_F(HeaderPanel, FrameIsABoxOfThePanelColourWithAShadow)
{
    LayOut(1024, 768);
    platform::ImageDC window({1024, 768});
    DrawPart(graph::kHeaderFrame, {}, window);
    const QImage image = window.Snapshot();
    // (30, 614) to (993, 752): 0.03, 0.8, 0.97 and 0.98 of the window.
    EXPECT_EQ(PixelAt(image, 500, 700), kGreenPanel);
    // Three neighbouring pixels pin the left edge: white window at 29, a black line one pixel wide
    // at 30, panel colour from 31 on.
    EXPECT_EQ(PixelAt(image, 30, 700), platform::kBlack);
    EXPECT_EQ(PixelAt(image, 31, 700), kGreenPanel);
    EXPECT_EQ(PixelAt(image, 29, 700), kWhite);
    EXPECT_EQ(PixelAt(image, 500, 614), platform::kBlack);
    EXPECT_EQ(PixelAt(image, 993, 700), platform::kBlack);
    EXPECT_EQ(PixelAt(image, 500, 752), platform::kBlack);
    // The shadow, 5 pixels deep at this size, right of and under the box.
    EXPECT_EQ(PixelAt(image, 996, 700), 0x808080u);
    EXPECT_EQ(PixelAt(image, 500, 755), 0x808080u);
    EXPECT_EQ(PixelAt(image, 999, 700), kWhite);
}

// The label is written with its colon and the blank after it, as the panel draws it. The row is an
// index into kWideRowY.
struct LineCase {
    int part;
    const char* value;
    const char* label;
    int row;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. It names the case by its label in messages instead of dumping the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.label; }

class HeaderLines : public HeaderPanel, public testing::WithParamInterface<LineCase> {};

TEST_P(HeaderLines, ColonEndsAtTheValueColumn)
{
    const LineCase& c = GetParam();
    LayOut(2000, 300);
    const QList<DrawItem> texts = TextsOf(c.part, QString::fromLatin1(c.value));
    // Label and value come out as one text, which is why the column has to be checked by measuring
    // the label part.
    ASSERT_EQ(texts.size(), 1);
    const DrawItem& line = texts[0];
    const QString label = QString::fromLatin1(c.label);
    EXPECT_EQ(line.text, label + QString::fromLatin1(c.value));
    EXPECT_EQ(line.font.height, 13);
    // chopped(1) drops the blank after the colon, so the left edge plus the remaining width is
    // where the colon ends: x0 = 360 for each label, however long it is.
    EXPECT_EQ(line.rect.left() + Width(label.chopped(1), line.font.height), kWideX0);
    EXPECT_EQ(line.rect.top(), kWideRowY[c.row]);
    EXPECT_EQ(line.colour, kWhite);
    EXPECT_EQ(line.backColour, platform::kTransparentBack);
}

INSTANTIATE_TEST_SUITE_P(Table, HeaderLines, testing::Values(
    LineCase{graph::kCustomerLine, "ACME Tool & Die", "Customer: ", 0},
    LineCase{graph::kPartNumberLine, "PN-4471-B", "Part Number: ", 1},
    LineCase{graph::kCharacteristicLine, "Bore Diameter ---- Machining", "Characteristic: ", 2},
    LineCase{graph::kSubgroupsLine, "40: 16 - 40 (All SGs)   ", "Subgroups: ", 3}));

TEST_F(HeaderPanel, NarrowWindowTakesTheShortLabels)
{
    // Only "Customer: " is narrow enough for 0.15 of a 1024-pixel window.
    LayOut(1024, 768);
    // A one-letter value keeps the value's length out of the choice, so the label's own width
    // decides: at most 0.15 x 1024 = 153 pixels here, and 0.15 x 300 = 45 in the window below.
    EXPECT_EQ(TextsOf(graph::kCustomerLine, QStringLiteral("V"))[0].text, QStringLiteral("Customer: V"));
    LayOut(300, 400);
    const std::pair<int, const char*> lines[] = {{graph::kCustomerLine, "Cust: "},
                                                 {graph::kPartNumberLine, "PN#: "},
                                                 {graph::kCharacteristicLine, "Char: "},
                                                 {graph::kSubgroupsLine, "SG's: "}};
    for (const auto& [part, label] : lines) {
        const QList<DrawItem> texts = TextsOf(part, QStringLiteral("V"));
        ASSERT_EQ(texts.size(), 1) << label;
        EXPECT_EQ(texts[0].text, QString::fromLatin1(label) + u'V');
    }
}

// The expected height is the one drawn, after the factor of the text size: 13 x 1.3 = 16.9 gives
// 16.
struct FitCase {
    int width, height, textSize;
    int expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " size " << c.textSize; }

class FittedHeight : public HeaderPanel, public testing::WithParamInterface<FitCase> {};

// The height limit is a quarter of trunc(0.18 H): 54 / 4 = 13 for 300 and 180 / 4 = 45 for 1000,
// where the five steps stop it at 43. For 192 x 250 it would be 45 / 4 = 11, but a sixth of the
// width is only 32 pixels, and the text stays at 7.
TEST_P(FittedHeight, OfEveryPanelText)
{
    const FitCase& c = GetParam();
    m_App.m_TextSize = c.textSize;
    LayOut(c.width, c.height);
    // The characteristic and subgroups lines are left out because they can shrink further on their
    // own; the tests below cover that.
    for (int part : {graph::kCustomerLine, graph::kPartNumberLine, graph::kStatisticsBox})
        for (const DrawItem& t : TextsOf(part, QStringLiteral("X")))
            EXPECT_EQ(t.font.height, c.expected) << t.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, FittedHeight, testing::Values(
    // A quarter of trunc(0.18 H): 13 from 11.
    FitCase{2000, 300, 0, 13},
    // Five steps up at most: 38 grows to 43, not 45.
    FitCase{2000, 1000, 0, 43},
    // Never below 7, the smallest chart text, whatever the text size.
    FitCase{160, 160, 0, 7},
    FitCase{192, 250, 0, 7},
    FitCase{192, 250, 1, 7},
    // Extra large text: 13 x 1.3.
    FitCase{2000, 300, 4, 16}));

TEST_F(HeaderPanel, SampleTextFitsASixthOfTheWidth)
{
    // Grown from 7 to 12 for the height, then back down, five steps at
    // most, until "1234: = 90" fits in 200 / 6 pixels.
    LayOut(200, 1000);
    const int h = TextsOf(graph::kCustomerLine, QStringLiteral("X"))[0].font.height;
    const QString sample = QStringLiteral("1234: = 90");
    EXPECT_GE(h, 7);
    // The height alone would allow 180 / 4 = 45, so growth ends after five steps at 12. Anything
    // below 12 shows that the width took steps back.
    EXPECT_LT(h, 12);
    // Either the sample fits in 200 / 6 = 33 pixels, or the text has reached the smallest height
    // and may stay too wide.
    EXPECT_TRUE(Width(sample, h) <= 200 / 6 || h == 7);
    // One step taller must not fit, so the shrinking stopped at the first height that did.
    EXPECT_GT(Width(sample, h + 1), 200 / 6);
}

TEST_F(HeaderPanel, FontDumpShowsBothHeightsOnTheCustomerLine)
{
    m_App.m_SpecialOptions = QStringLiteral("fontdump");
    // Text size 4 makes the two heights differ: 13 as fitted, and 16 as drawn after the factor
    // 1.3. With size 0 a dump that showed one height twice would pass.
    m_App.m_TextSize = 4;
    LayOut(2000, 300);
    const QList<DrawItem> texts = TextsOf(graph::kCustomerLine, QStringLiteral("ACME"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].text, QStringLiteral("F = 13, 16 : Customer: ACME"));
    // The dump lengthens the text to the left: its colon still ends at x0 = 360, measured at the
    // drawn height of 16 and not at the fitted 13.
    EXPECT_EQ(texts[0].rect.left() + Width(QStringLiteral("F = 13, 16 : Customer:"), 16), 360);
    EXPECT_EQ(TextsOf(graph::kPartNumberLine, QStringLiteral("P"))[0].text, QStringLiteral("Part Number: P"));
}

TEST_F(HeaderPanel, LongCharacteristicShrinksToFit)
{
    LayOut(1024, 768);
    // The customer line shows the height all panel texts share, against which the shrunken line is
    // compared.
    const int panelHeight = TextsOf(graph::kCustomerLine, QStringLiteral("X"))[0].font.height;
    const QString value = QStringLiteral("Outside Diameter of the Second Bearing Seat after Grinding ---- "
                                         "Final Inspection Department");
    const QList<DrawItem> texts = TextsOf(graph::kCharacteristicLine, value);
    ASSERT_EQ(texts.size(), 1);
    const DrawItem& line = texts[0];
    EXPECT_EQ(line.text, QStringLiteral("Char: ") + value);
    EXPECT_LT(line.font.height, panelHeight);
    // The colon still ends at x0; label and value take at most 0.68 W, and
    // one step taller would not fit.
    EXPECT_EQ(line.rect.left() + Width(QStringLiteral("Char:"), line.font.height), kX0);
    // The limit is trunc(0.68 x 1024) = 696 pixels for label and value together. The next check
    // makes sure the line gave up no more height than it needed.
    EXPECT_LE(line.rect.width(), int(0.68 * 1024));
    EXPECT_GT(Width(line.text, line.font.height + 1), int(0.68 * 1024));
}

TEST_F(HeaderPanel, CharacteristicTooLongForTheLongLabelTakesTheShortOne)
{
    LayOut(2000, 300);
    // Wider than 0.68 x 2000 with "Characteristic: ", narrower with "Char: ".
    QString value = QStringLiteral("Bore");
    // Adds words until the line with the long label just passes 0.68 x 2000 = 1360 pixels. The
    // length depends on the font, so it is measured here and not written down.
    while (Width(QStringLiteral("Characteristic: ") + value, 13) <= 1360)
        value += QStringLiteral(" Bore");
    // The case needs a value that fits with the short label. If the font left no such gap, the
    // checks below would be testing shrinking instead.
    ASSERT_LE(Width(QStringLiteral("Char: ") + value, 13), 1360);
    const DrawItem line = TextsOf(graph::kCharacteristicLine, value)[0];
    EXPECT_EQ(line.text, QStringLiteral("Char: ") + value);
    // The short label is tried before the height is touched: the line keeps the full 13.
    EXPECT_EQ(line.font.height, 13);
    // A short value in the same window keeps the long label, so it was the value's length that
    // changed it above.
    EXPECT_EQ(TextsOf(graph::kCharacteristicLine, QStringLiteral("Bore"))[0].text, QStringLiteral("Characteristic: Bore"));
}

TEST_F(HeaderPanel, SubgroupsValueStandsOnAFramedBox)
{
    LayOut(2000, 300);
    RecordingDC dc({2000, 300});
    const QString value = QStringLiteral("40: 16 - 40 (All SGs)   ");
    DrawPart(graph::kSubgroupsLine, value, dc);
    const DrawItem* line = dc.FindText(QStringLiteral("Subgroups: ") + value);
    ASSERT_NE(line, nullptr);
    const int h = line->font.height;
    // The box belongs to the value alone, so its expected left edge is taken after the label and
    // its blank.
    const int valueX = line->rect.left() + Width(QStringLiteral("Subgroups: "), h);
    const int valueRight = valueX + Width(value, h);
    bool boxed = false;
    // One fill in the panel colour that covers the value is enough; other fills, such as the box's
    // frame or shadow, may be there too. The limits leave a pixel or two of play at the right, the
    // top and the bottom.
    for (const DrawItem& fill : dc.ItemsOf(DrawItem::Kind::Fill))
        boxed |= fill.colour == kGreenPanel && fill.rect.left() <= valueX && fill.rect.right() >= valueRight - 1
                 && fill.rect.top() <= kWideRowY[3] + 1 && fill.rect.bottom() >= kWideRowY[3] + h - 2;
    EXPECT_TRUE(boxed);
    // The box comes first, the text stands on it.
    EXPECT_EQ(dc.Items().last().kind, DrawItem::Kind::Text);
}

TEST_F(HeaderPanel, WideSubgroupsValueGetsASmallerHeight)
{
    LayOut(1024, 768);
    const int panelHeight = TextsOf(graph::kCustomerLine, QStringLiteral("X"))[0].font.height;
    const QString value = QStringLiteral("8000: 7976 - 8000 (Query: [Operator] = 'Second shift' AND [Machine] = 'M-12')");
    // The value must be wider than 0.6 x 1024 = 614 pixels at the shared height, or nothing would
    // be scaled and the check below would mean nothing.
    ASSERT_GT(Width(value, panelHeight), int(0.6 * 1024));
    const DrawItem line = TextsOf(graph::kSubgroupsLine, value)[0];
    // This height comes from one proportion, truncated, and not from steps: a value twice as wide
    // as the limit would get half the panel's height.
    EXPECT_EQ(line.font.height, int(panelHeight * (0.6 * 1024) / Width(value, panelHeight)));
    // Even so it would reach the Cpk row's figure: it ends in "..." short of it.
    EXPECT_TRUE(line.text.endsWith("...")) << line.text.toStdString();
    // Takes off "SG's: " (6 characters) and the three dots. What is left must be an unchanged
    // beginning of the value.
    EXPECT_TRUE(value.startsWith(line.text.mid(6).chopped(3)));
    // Row 3 of the statistics stands on the same line as the subgroups. value(3) returns an empty
    // item when there are fewer rows, so a missing row fails the check instead of reading past the
    // list.
    EXPECT_LT(line.rect.right(), TextsOf(graph::kStatisticsBox, QStringLiteral("X")).value(3).rect.left());
}

TEST_F(HeaderPanel, EndlessSubgroupsValueEndsInDotsAtTheSmallestText)
{
    LayOut(1024, 768);
    // At this length the proportion gives far less than one unit of height, so the lower bound of
    // 7 has to take over and the text has to be cut.
    const QString value = QStringLiteral("Query: ") + QString(4000, u'W');
    const DrawItem line = TextsOf(graph::kSubgroupsLine, value)[0];
    EXPECT_EQ(line.font.height, 7);
    EXPECT_TRUE(line.text.startsWith(QStringLiteral("SG's: Query: WWW"))) << line.text.toStdString();
    EXPECT_TRUE(line.text.endsWith(QStringLiteral("..."))) << line.text.toStdString();
    // Cutting the value is silent: no message is put to the user.
    EXPECT_TRUE(m_Prompts.Texts().isEmpty());
}

// A characteristic too long for 0.68 of the width at the smallest text ends
// in "..." short of the statistics of its row.
TEST_F(HeaderPanel, CharacteristicStopsShrinkingAtTheSmallestText)
{
    LayOut(192, 250);
    const QString value = QStringLiteral("Outside Diameter of the Second Bearing Seat ---- Final Inspection");
    // The limit here is 0.68 x 192 = 130 pixels, too few for the value even at height 7, so the
    // line is cut after shrinking has ended.
    const DrawItem line = TextsOf(graph::kCharacteristicLine, value)[0];
    EXPECT_EQ(line.font.height, 7);
    EXPECT_TRUE(line.text.endsWith(QStringLiteral("..."))) << line.text.toStdString();
    EXPECT_TRUE((QStringLiteral("Char: ") + value).startsWith(line.text.chopped(3))) << line.text.toStdString();
    // The characteristic is the third header line and shares its row with the third statistic,
    // index 2.
    EXPECT_LT(line.rect.right(), TextsOf(graph::kStatisticsBox, QStringLiteral("X")).value(2).rect.left());
}

// Six tiled windows in an 800 x 600 main window, three across a 1280-pixel
// screen, and two: a long key and the attribute figures share the rows, and
// no text of a row reaches another or leaves the panel.
TEST_F(HeaderPanel, TextsOfARowNeverOverlap)
{
    m_Doc.m_AttributeFlag = 1;
    m_Owner.m_ChartType = "P";
    m_Graph.m_Count = 60;
    m_Graph.m_TotalNc = 412.0;
    m_Graph.m_NcPieces = 388.0;
    m_Graph.m_Pieces = 3000.0;
    // On a P chart this is shown as a percentage, which makes the capability figure longer and
    // leaves the subgroups line less room.
    m_Graph.m_Cpk = 0.1293;
    const std::pair<int, QString> parts[] = {
        {graph::kCustomerLine, "Northfield Precision Stampings Incorporated"},
        {graph::kPartNumberLine, "SAMPLE-100-REV-C-LONG-PART-NUMBER"},
        {graph::kCharacteristicLine, "SURFACE DEFECTS ---- FINAL INSPECTION"},
        {graph::kStatisticsBox, "P"},
        {graph::kSubgroupsLine, "60: 1 - 60 (Most Recent 60 SGs)   "}};
    for (const QSize window : {QSize(192, 250), QSize(426, 480), QSize(640, 480)}) {
        SCOPED_TRACE(window.width());
        LayOut(window.width(), window.height());
        // All parts go onto one recording, so their rectangles can be compared with each other.
        RecordingDC dc(window);
        for (const auto& [part, text] : parts)
            DrawPart(part, text, dc);
        const QList<DrawItem> texts = dc.Texts();
        // Four header lines and four statistics; the frame is not drawn here and would add no
        // text.
        ASSERT_EQ(texts.size(), 8);
        const int panelLeft = int(0.03f * window.width()), panelRight = int(0.97f * window.width());
        for (const DrawItem& t : texts) {
            EXPECT_GE(t.font.height, 7) << t.text.toStdString();
            EXPECT_GT(t.rect.left(), panelLeft) << t.text.toStdString();
            EXPECT_LT(t.rect.right(), panelRight) << t.text.toStdString();
            // Two texts belong to the same row when their tops are equal. The comparison of
            // addresses skips the text itself, which would always intersect.
            for (const DrawItem& other : texts)
                if (&other != &t && other.rect.top() == t.rect.top()) {
                    EXPECT_FALSE(t.rect.intersects(other.rect)) << t.text.toStdString() << " | " << other.text.toStdString();
                }
        }
        // The figure is still whole in the narrowest window: the header lines give way, not the
        // statistics.
        EXPECT_NE(dc.FindText("# of pieces = 3000.00"), nullptr);
        // The subgroups value's box and its shadow end short of the
        // capability figure of their row.
        const DrawItem* capability = nullptr;
        for (const DrawItem& t : texts)
            if (t.text.startsWith("Capability"))
                capability = &t;
        ASSERT_NE(capability, nullptr);
        // Fills that start above the capability row or reach the panel's right edge are passed
        // over, so the remaining ones are those of the subgroups value.
        for (const DrawItem& fill : dc.ItemsOf(DrawItem::Kind::Fill))
            if (fill.rect.top() >= capability->rect.top() && fill.rect.right() < panelRight - 1) {
                EXPECT_LT(fill.rect.right(), capability->rect.left()) << fill.rect.x() << "," << fill.rect.y();
            }
        const DrawItem* key = nullptr;
        // "Char" matches the long label as well as the short one, since the window's width decides
        // which is drawn.
        for (const DrawItem& t : texts)
            if (t.text.startsWith("Char"))
                key = &t;
        ASSERT_NE(key, nullptr);
        // The key is either cut with dots or complete to its last word; a key cut off without dots
        // fails.
        EXPECT_TRUE(key->text.endsWith("...") || key->text.endsWith("INSPECTION")) << key->text.toStdString();
    }
}

struct StatsCase {
    const char* name;
    bool attribute;
    const char* title;
    double sigma, cp, cpk;
    // In the table 0 shows Cp as a figure, while -1 and -2, a missing upper or lower limit, show
    // "Unilat." and leave Cpk as it is.
    double specKind;
    // byRange picks the text of the SD type, R/d2 or RMS. sdRms turns Cp and Cpk into Pp and Ppk.
    bool byRange, sdRms;
    // Applies to the standard deviation only; Cp and Cpk keep three decimals beside "%8.5f". An
    // empty format falls back to three decimals.
    const char* fmtCalcs;
    const char* options;
    QStringList rows;
};

void PrintTo(const StatsCase& c, std::ostream* os) { *os << c.name; }

class StatisticsBox : public HeaderPanel, public testing::WithParamInterface<StatsCase> {};

TEST_P(StatisticsBox, RowsEndAtThePanelsRightEdge)
{
    const StatsCase& c = GetParam();
    m_Doc.m_AttributeFlag = c.attribute ? 1 : 0;
    m_Doc.m_FmtCalcs = QString::fromLatin1(c.fmtCalcs);
    m_Doc.m_SdRms = c.sdRms;
    // Shown only with the DumpD2 option, as "D2 = 2.326000"; the other cases set it too and must
    // not show it.
    m_Doc.m_D2 = 2.326;
    m_App.m_SpecialOptions = QString::fromLatin1(c.options);
    m_Graph.m_Sigma = c.sigma;
    m_Graph.m_Cp = c.cp;
    m_Graph.m_Cpk = c.cpk;
    m_Graph.m_SpecKind = c.specKind;
    m_Graph.m_SigmaByRange = c.byRange;
    m_Graph.m_TotalNc = 12.0;
    m_Graph.m_NcPieces = 9.0;
    m_Graph.m_Pieces = 500.0;
    LayOut(1024, 768);
    const QList<DrawItem> texts = TextsOf(graph::kStatisticsBox, QString::fromLatin1(c.title));
    QStringList rows;
    for (const DrawItem& t : texts)
        rows << t.text;
    EXPECT_EQ(rows, c.rows);
    for (int i = 0; i < int(texts.size()); ++i) {
        // QRect::right() is the last pixel inside, left + width - 1, so one is added to get the
        // end. The rows are aligned right, so this holds whatever their length.
        EXPECT_EQ(texts[i].rect.right() + 1, kStatsRight) << i;
        EXPECT_EQ(texts[i].rect.top(), kRowY[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StatisticsBox, testing::Values(
    StatsCase{"ByRange", false, "X", 0.1234, 1.5, 1.25, 0.0, true, false, "%6.3f", "",
              {"Std Dev =  0.123 ", "SD type = R/d2", "Cp =   1.500", "Cpk =   1.250"}},
    StatsCase{"DocumentFormat", false, "X", 0.1234, 0.8, 0.75, 0.0, false, false, "%8.5f", "",
              {"Std Dev =  0.12340 ", "SD type = RMS", "Cp =   0.800", "Cpk =   0.750"}},
    StatsCase{"NoFormat", false, "X", 2.5, 1.0, 1.0, 0.0, false, false, "", "",
              {"Std Dev =  2.500 ", "SD type = RMS", "Cp =   1.000", "Cpk =   1.000"}},
    StatsCase{"Performance", false, "X", 0.5, 1.4, 1.3, 0.0, false, true, "%6.3f", "",
              {"Std Dev =  0.500 ", "SD type = RMS", "Pp =   1.400", "Ppk =   1.300"}},
    StatsCase{"NoUpperSpec", false, "X", 0.5, 1.4, 1.3, -1.0, true, false, "%6.3f", "",
              {"Std Dev =  0.500 ", "SD type = R/d2", "Cp = Unilat.", "Cpk =   1.300"}},
    StatsCase{"NoLowerSpec", false, "X", 0.5, 1.4, 1.3, -2.0, true, false, "%6.3f", "",
              {"Std Dev =  0.500 ", "SD type = R/d2", "Cp = Unilat.", "Cpk =   1.300"}},
    StatsCase{"DumpD2", false, "X", 0.5, 1.4, 1.3, 0.0, true, false, "%6.3f", "DumpD2",
              {"Std Dev =  0.500 ", "SD type = R/d2 D2 = 2.326000", "Cp =   1.400", "Cpk =   1.300"}},
    StatsCase{"PChartPercent", true, "P", 0, 0, 0.0125, 0.0, false, false, "", "",
              {"# of N.C.'s = 12.00", "N.C. pieces = 9.00", "# of pieces = 500.00", "Capability =   1.25 %"}},
    StatsCase{"UChartRate", true, "U", 0, 0, 0.024, 0.0, false, false, "", "",
              {"# of N.C.'s = 12.00", "N.C. pieces = 9.00", "# of pieces = 500.00", "Capability =   0.02"}},
    StatsCase{"NpChartCount", true, "N", 0, 0, 1.8, 0.0, false, false, "", "",
              {"# of N.C.'s = 12.00", "N.C. pieces = 9.00", "# of pieces = 500.00", "Capability =   1.80"}},
    StatsCase{"CChartCount", true, "C", 0, 0, 12.0, 0.0, false, false, "", "",
              {"# of N.C.'s = 12.00", "N.C. pieces = 9.00", "# of pieces = 500.00", "Capability =  12.00"}}));

// Figures the box cannot show as their format writes them: too wide for the
// box they take a shorter form, the paper's rule; not computed they read
// "Undefined", as on paper; with no measured subgroup they are left blank;
// the labels stay.
TEST_F(HeaderPanel, FiguresTakeAShorterFormOrStayBlank)
{
    const double inf = HUGE_VAL;
    const struct {
        const char* name;
        double sigma, cp, cpk;
        bool measured;
        QStringList rows;
    } cases[] = {
        {"five digits", 12345.0690, 1.5, 1.25, true, {"Std Dev = 12345.069 ", "SD type = R/d2", "Cp =   1.500", "Cpk =   1.250"}},
        {"a sample of 1E300", 4.2992e299, 3.9e-301, -1.54e-299, true,
         {"Std Dev = 4.2992E+299 ", "SD type = R/d2", "Cp =   0.000", "Cpk =  -0.000"}},
        {"samples of +-1E308", inf, 0.0, std::nan(""), true,
         {"Std Dev = Undefined", "SD type = R/d2", "Cp =   0.000", "Cpk = Undefined"}},
        {"no measured subgroup", 0.0, 0.0, 0.0, false, {"Std Dev = ", "SD type = R/d2", "Cp = ", "Cpk = "}},
    };
    m_Doc.m_FmtCalcs = "%6.3f";
    m_Graph.m_SigmaByRange = true;
    LayOut(1024, 768);
    for (const auto& c : cases) {
        m_Graph.m_Sigma = c.sigma;
        m_Graph.m_Cp = c.cp;
        m_Graph.m_Cpk = c.cpk;
        // The last case passes plain zeros, which would print as 0.000. Only this flag tells
        // "nothing measured" from a real zero, and so it is set anew for each case.
        m_Graph.m_Measured = c.measured;
        QStringList rows;
        for (const DrawItem& t : TextsOf(graph::kStatisticsBox, QStringLiteral("X")))
            rows << t.text;
        EXPECT_EQ(rows, c.rows) << c.name;
        // The panel as the window shows it, to look at.
        platform::ImageDC window({1024, 768});
        for (int part : {graph::kHeaderFrame, graph::kCustomerLine, graph::kStatisticsBox})
            DrawPart(part, QStringLiteral("X"), window);
        // Rows 600 to 767 hold the whole panel, whose box runs from 614 to 752. Blanks in the case
        // name become underscores for the file name.
        window.Snapshot().copy(0, 600, 1024, 168).save(
            QDir(QUORIN_BINARY_DIR).filePath(QString("panel_%1.png").arg(QString(c.name).replace(' ', '_'))));
    }
}

TEST_F(HeaderPanel, ScatterPageShowsTheCorrelation)
{
    // With this mode and the title "H" the box has two rows instead of four, still aligned to the
    // same right edge.
    m_Owner.m_HistogramMode = 2;
    m_Graph.m_Correlation = 0.98765;
    m_Graph.m_RSquared = 0.97545;
    LayOut(1024, 768);
    const QList<DrawItem> texts = TextsOf(graph::kStatisticsBox, QStringLiteral("H"));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].text, QStringLiteral("Corr Coeff:  0.9877"));
    EXPECT_EQ(texts[1].text, QStringLiteral("R-Squared:  0.9755"));
    EXPECT_EQ(texts[1].rect.right() + 1, kStatsRight);
}

TEST_F(HeaderPanel, TextColourFollowsThePanel)
{
    LayOut(1024, 768);
    // The light panels take black text, the darker ones white. The colour is read at each drawing,
    // so changing it needs no new layout.
    const std::pair<COLORREF, COLORREF> cases[] = {
        {0x00FFFF, 0x000000}, {0x0000FF, kWhite}, {0x008000, kWhite}, {0xFF0000, kWhite}, {0xC0C0C0, 0x000000}};
    for (const auto& [panel, text] : cases) {
        m_Graph.m_PanelColour = panel;
        for (int part : {graph::kCustomerLine, graph::kStatisticsBox})
            for (const DrawItem& t : TextsOf(part, QStringLiteral("X")))
                EXPECT_EQ(t.colour, text) << std::hex << panel;
    }
}

TEST_F(HeaderPanel, SmallWindowDrawsNoPanel)
{
    LayOut(400, 120);
    // The layout decides that there is no panel. Without this check an empty recording could have
    // another cause.
    ASSERT_TRUE(m_Graph.m_Small);
    RecordingDC dc({400, 120});
    for (int part : {graph::kHeaderFrame, graph::kCustomerLine, graph::kPartNumberLine, graph::kCharacteristicLine,
                     graph::kStatisticsBox, graph::kSubgroupsLine})
        DrawPart(part, QStringLiteral("X"), dc);
    EXPECT_TRUE(dc.Items().isEmpty());
}

TEST_F(HeaderPanel, RendersAChartWindowWithItsPanel)
{
    std::vector<double> means;
    for (int i = 0; i < 40; ++i)
        means.push_back(10.0 + 1.2 * std::sin(i * 0.6));
    SetValues(means);
    m_Graph.m_PanelColour = 0xC0C0C0;
    platform::ImageDC window({1024, 768});
    m_Graph.Draw(&window);
    // The plots have to be on the picture before the panel's parts are drawn over it.
    CopyPlots(window);
    m_Doc.m_SdRms = false;
    m_Graph.m_SigmaByRange = true;
    m_Graph.m_Sigma = 0.8;
    m_Graph.m_Cp = 1.42;
    m_Graph.m_Cpk = 1.38;
    m_Graph.m_PanelColour = kGreenPanel;
    // The frame comes first, because its filled box would cover any line drawn before it.
    const std::pair<int, const char*> parts[] = {
        {graph::kHeaderFrame, ""}, {graph::kCustomerLine, "ACME Tool & Die"}, {graph::kPartNumberLine, "PN-4471-B"},
        {graph::kCharacteristicLine, "Bore Diameter ---- Machining"}, {graph::kStatisticsBox, "X"},
        {graph::kSubgroupsLine, "40: 16 - 40 (All SGs)   "}};
    for (const auto& [part, text] : parts)
        DrawPart(part, QString::fromLatin1(text), window);
    const QImage image = window.Snapshot();
    ASSERT_TRUE(image.save(QDir(QUORIN_BINARY_DIR).filePath("chart_with_panel.png")));
    EXPECT_EQ(PixelAt(image, 40, 740), kGreenPanel);
    // White letters on the green panel, left of x0 and at the right edge.
    EXPECT_GT(testing_support::CountPixels(image, kWhite, QRect(QPoint(40, kRowY[0]), QPoint(kX0, kRowY[1] - 1))), 20);
    EXPECT_GT(testing_support::CountPixels(image, kWhite, QRect(QPoint(800, kRowY[3]), QPoint(kStatsRight, 750))), 20);
}

} // namespace
