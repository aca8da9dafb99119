// The statistics summary box on a printed page 1: each figure's decimal
// point on its column, the words that stand for missing figures, the
// attribute box, the scatter plot's and the histogram page's second column.
#include "charts/print/PrintStatisticsBox.h"
#include "tests/charts/print/PrintedPage.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace chartprint;
using printedpage::CharStart;
using printedpage::Word;

namespace {

// The unit of the tab offsets, cut to 18. It holds for paper 2400 wide, so the checks on other
// papers take their positions from the layout.
constexpr int u = 2400 / 132;

// A test changes s or m_In, calls Print, and then reads the words back from the printed page. T()
// and the row helpers depend on the page last printed, so expected positions are worked out after
// Print.
class StatisticsBox : public printedpage::PrintedPage {
protected:
    // The figures agree with each other where the box derives one from another: Cp is 1.0 / (6 x
    // 0.1), the Z values are (10.5 - 10.02) / 0.1 = 4.8 and (10.02 - 9.5) / 0.1 = 5.2, and Cpk is
    // 4.8 / 3. They are stored, not computed here, so a test that changes sigma or the tolerance
    // leaves the stored indices as they were.
    StatisticsBox()
    {
        m_In.font = "Arial";
        m_In.chartType = "X";
        m_In.fmtSpecs = "%6.3f";
        m_In.fmtCalcs = "%8.3f"; // the point after four characters
        m_In.fmtSamps = "%5.0f";
        // A bore of 10 +- 0.5 with sigma 0.1 and a grand mean of 10.02.
        s.m_USL = 10.5;
        s.m_Target = 10.0;
        s.m_LSL = 9.5;
        s.m_Tolerance = 1.0;
        s.m_UCL = 10.3;
        s.m_CentreLine = 10.0;
        s.m_LCL = 9.7;
        s.m_UCLR = 0.8;
        s.m_CentreLineR = 0.4;
        s.m_LCLR = 0.0;
        s.m_GrandCentre = 10.02;
        s.m_Sigma = 0.1;
        s.m_HistogramSigmas = 3;
        s.m_Cp = 1.6667;
        s.m_Cpk = 1.6;
        s.m_ZUpper = 4.8;
        s.m_ZLower = 5.2;
        // The three shares add up to 100 but do not follow from the Z values above.
        s.m_PctAboveUSL = 0.135;
        s.m_PctBelowLSL = 0.0;
        s.m_PctWithin = 99.865;
        s.m_SgSizeUsed = 5;
        s.m_NumValidSamples = 125;
        s.m_NumValidSgs = 25;
    }

    void Print(const QString& options = "", const printedpage::Paper& paper = {})
    {
        // The box gets a pointer to s, so whatever a test stored there before this call is what
        // prints.
        m_In.stats = &s;
        const bool attribute = m_In.attribute;
        // An empty chart type falls back to X, because at(0) needs at least one character.
        Draw(
            m_In.chartType.isEmpty() ? QChar('X') : m_In.chartType.at(0), attribute,
            [&](platform::DeviceContext* dc) {
                m_In.layout = &m_Layout;
                // The parameter named options does not hide the namespace: a name before :: is
                // looked up only among namespaces and types.
                DrawStatisticsBox(m_In, options::OptionText(options.toStdString()), dc);
            },
            paper);
    }

    // Cell Ti of the box.
    int T(int i) const { return m_Layout.m_PrintColX[std::size_t(i + 2)]; }

    stats::StatisticsBlock s;
    StatisticsBoxInput m_In;
};

// A figure as printed: its word on the row, which character lines up, and
// where that character must start.
struct Figure {
    const char* label;
    int row;
    const char* word;
    // Counted from 0: 2 is the point in "10.500" but the first decimal in "0.600".
    int aligned;   // index in the word of the character on the tab
    // T() adds 2 to this number, so cell 1 is m_PrintColX[3] and cell 14 is m_PrintColX[16].
    int cell;      // Ti
    // For the specifications and limits this is the format's tab plus one: "%6.3f" has tab 2 and
    // stands 3u in, "%8.3f" has tab 4 and stands 5u in.
    int units;     // the tab stands this many u right of the cell
};

TEST_F(StatisticsBox, EveryFigureOfAVariableChartStandsOnItsTab)
{
    Print();
    // Specifications "%6.3f": tab 2; limits and distribution "%8.3f": tab 4;
    // the indices and Z values on their own fixed tabs.
    const Figure figures[] = {
        {"Tol", 11, "1.000", 1, 1, 3},       {"USL", 12, "10.500", 2, 1, 3},
        {"Target", 13, "10.000", 2, 1, 3},   {"LSL", 14, "9.500", 1, 1, 3},
        {"UCLx", 12, "10.300", 2, 3, 5},     {"XDBar", 13, "10.000", 2, 3, 5},
        {"LCLx", 14, "9.700", 1, 3, 5},      {"UCLr", 12, "0.800", 1, 5, 5},
        {"RBar", 13, "0.400", 1, 5, 5},      {"LCLr", 14, "0.000", 1, 5, 5},
        {"SD", 11, "0.100", 1, 7, 5},        {"+3SD", 12, "10.320", 2, 7, 5},
        {"Mean", 13, "10.020", 2, 7, 5},     {"-3SD", 14, "9.720", 1, 7, 5},
        // "%7.3f" with tab 4 at T9 + 5u: the digit after the point starts there.
        {"Cr", 11, "0.600", 2, 9, 5},        {"Cp", 12, "1.667", 2, 9, 5},
        {"SD Type Cp", 13, "1.667", 2, 9, 5}, {"Cpk", 14, "1.600", 2, 9, 5},
        // "%6.3f" with tab 3 at T11 + 3u.
        {"ZU", 11, "4.800", 2, 11, 3},       {"ZL", 12, "5.200", 2, 11, 3},
        {"ZU/3", 13, "1.600", 2, 11, 3},     {"ZL/3", 14, "1.733", 2, 11, 3},
        // "%#6.2f" with tab 4 at T14.
        {"% Above USL", 11, "0.14", 2, 14, 0}, {"% Below LSL", 12, "0.00", 2, 14, 0},
        {"% Out of Spec", 13, "0.14", 2, 14, 0}, {"% in Spec", 14, "99.87", 3, 14, 0},
    };
    for (const Figure& f : figures) {
        const double x = T(f.cell) + f.units * u;
        // The position is part of the search because a row can hold the same figure twice: row 13
        // has 10.000 as Target and again as XDBar.
        const std::optional<Word> w = Near(f.word, f.row, x);
        ASSERT_TRUE(w) << f.label << ": no " << f.word << " on row " << f.row << "; row reads " << RowText(f.row).toStdString();
        // Four units at 300 dpi are about a third of a millimetre, narrow enough to tell one
        // character's place from the next.
        EXPECT_NEAR(CharStart(*w, f.aligned), x, 4) << f.label;
    }
    // The whole row is compared, so a stray or doubled word fails as surely as a missing one.
    EXPECT_EQ(RowText(9), "Specifications Central Tendency Dispersion Distribution Capability Prediction");
    EXPECT_EQ(RowText(11), "Tol: 1.000 Control Limits Control Limits SD: 0.100 6SD/Tol(Cr): 0.600 ZU: 4.800 % Above USL: 0.14");
    // The rows are joined without a blank, so the last figure of one runs into the first label of
    // the next, as in "0.14USL:". A label sought here has to lie within one row.
    for (const char* label : {"6SD/Tol(Cr):", "Tol/6SD(Cp):", "Cp:", "Cpk:", "ZU/3:", "Above", "Spec:"})
        EXPECT_TRUE((RowText(11) + RowText(12) + RowText(13) + RowText(14)).contains(label)) << label;
}

// Which figures a one-sided or degenerate specification replaces, by row
// and cell: the word printed there.
struct Missing {
    const char* what;
    // A tolerance of -2.0 marks a specification with an upper limit only. A target of 0 then
    // counts as not given, while a target of 10 still prints.
    double tolerance, target, sigma;
    int row, cell, units;
    const char* word;
};

// TEST_P needs both bases: the fixture for the page, and the parameter interface for GetParam.
class MissingFigures : public StatisticsBox, public testing::WithParamInterface<Missing> {};

TEST_P(MissingFigures, PrintInPlaceOfTheValue)
{
    const Missing& m = GetParam();
    // Only these three fields change. Cp stays stored as 1.6667 even when sigma is 0, so
    // "Undefined" on its row has to come from sigma and not from the stored index.
    s.m_Tolerance = m.tolerance;
    s.m_Target = m.target;
    s.m_Sigma = m.sigma;
    Print();
    const double x = T(m.cell) + m.units * u;
    const std::optional<Word> w = Near(m.word, m.row, x);
    ASSERT_TRUE(w) << m.what << ": row reads " << RowText(m.row).toStdString();
    // A word starts at x, but a figure has its point there and starts up to two digits further
    // left. The wide allowance of 3u, 54 units, takes in both.
    EXPECT_NEAR(w->left, x, 3 * u) << m.what;
}

// The last three cases follow the divisions: with sigma 0, Cp divides by 6 x 0 and is undefined
// while Cr is 0 / 1.0 = 0.000; with tolerance 0 it is Cr that divides by zero. The cases that
// print a figure guard against replacing too much, since USL, ZU and Cpk still hold for an upper
// limit alone.
INSTANTIATE_TEST_SUITE_P(
    UpperOnlyZeroSigmaZeroTolerance, MissingFigures,
    testing::Values(Missing{"Tol", -2.0, 0.0, 0.1, 11, 1, 3, "Unilat."}, Missing{"Target", -2.0, 0.0, 0.1, 13, 1, 3, "Unilat."},
                    Missing{"LSL", -2.0, 0.0, 0.1, 14, 1, 3, "Unilat."}, Missing{"ZL", -2.0, 0.0, 0.1, 12, 11, 2, "Unilat."},
                    Missing{"ZL/3", -2.0, 0.0, 0.1, 14, 11, 2, "Unilat."}, Missing{"Cr", -2.0, 0.0, 0.1, 11, 9, 3, "Unilat."},
                    Missing{"Cp", -2.0, 0.0, 0.1, 12, 9, 3, "Unilat."}, Missing{"Pp/Cp", -2.0, 0.0, 0.1, 13, 9, 3, "Unilat."},
                    Missing{"Cpk prints", -2.0, 0.0, 0.1, 14, 9, 5, "1.600"}, Missing{"USL prints", -2.0, 0.0, 0.1, 12, 1, 3, "10.500"},
                    Missing{"ZU prints", -2.0, 0.0, 0.1, 11, 11, 3, "4.800"},
                    Missing{"Target of 10 prints", -2.0, 10.0, 0.1, 13, 1, 3, "10.000"},
                    Missing{"zero sigma: Cp", 1.0, 10.0, 0.0, 12, 9, 3, "Undefined"},
                    Missing{"zero sigma: Cr", 1.0, 10.0, 0.0, 11, 9, 5, "0.000"},
                    Missing{"zero tolerance: Cr", 0.0, 10.0, 0.1, 11, 9, 3, "Undefined"}));

TEST_F(StatisticsBox, AnUpperOnlySpecificationLeavesNoOtherFigureOut)
{
    s.m_Tolerance = -2.0;
    s.m_Target = 0.0;
    Print();
    // Counted over the whole page, so a ninth word in a place that should show a figure fails too.
    int unilateral = 0;
    for (const Word& w : Words())
        unilateral += w.text == "Unilat.";
    EXPECT_EQ(unilateral, 8) << "Tol, Target, LSL, Cr, Cp, Pp/Cp, ZL, ZL/3";
}

TEST_F(StatisticsBox, PartsPerMillionAreWholeNumbers)
{
    // A share of 0.135 percent is 0.135 x 10000 = 1350 parts per million.
    Print("PRED=PPM");
    EXPECT_TRUE(RowText(9).endsWith("Prediction (PPM)"));
    const std::optional<Word> above = Near("1350", 11, T(14));
    ASSERT_TRUE(above) << RowText(11).toStdString();
    // The third digit stands where a percentage such as 0.14 has its first decimal, so both forms
    // share one tab.
    EXPECT_NEAR(CharStart(*above, 2), T(14), 4);
    EXPECT_TRUE(RowText(11).endsWith("Above USL: 1350"));
    EXPECT_TRUE(RowText(13).endsWith("Out of Spec: 1350"));
    // The option changes the shares outside the limits; the share within stays a percentage with
    // two decimals.
    EXPECT_TRUE(RowText(14).endsWith("% in Spec: 99.87"));
}

TEST_F(StatisticsBox, APChartInPartsPerMillionHasItsLimitsToOneDecimal)
{
    m_In.chartType = "P";
    m_In.attribute = true;
    // Unlike the predicted shares, the limits are not multiplied: 1234.56 prints as 1234.6, so
    // they have to arrive in parts per million already.
    s.m_UCL = 1234.56;
    s.m_CentreLine = 800.0;
    s.m_LCL = 365.44;
    s.m_TotalDefects = 17;
    s.m_TotalNcPieces = 12;
    s.m_TotalPieces = 500;
    // On this chart the field holds a share and prints as 0.976 x 100 = 97.60 %. It is taken as
    // stored: 1 less the PBar above would give 99.92 %.
    s.m_Cpk = 0.976;
    Print("ATTR=PPM");
    // "%7.1f": the point after five characters, 6u right of T3.
    const std::pair<int, const char*> limits[] = {{12, "1234.6"}, {13, "800.0"}, {14, "365.4"}};
    for (const auto& [row, word] : limits) {
        const std::optional<Word> w = Near(word, row, T(3) + 6 * u);
        ASSERT_TRUE(w) << RowText(row).toStdString();
        EXPECT_NEAR(CharStart(*w, int(QString(word).indexOf('.'))), T(3) + 6 * u, 4) << word;
    }
    EXPECT_EQ(RowText(9), "Specifications Central Tendency Summary Capability");
    EXPECT_TRUE(RowText(13).contains("PBar: 800.0")) << RowText(13).toStdString();
    EXPECT_TRUE(RowText(11).contains("# of N.C.'s: 17")) << RowText(11).toStdString();
    EXPECT_TRUE(RowText(12).contains("N.C. pieces: 12"));
    EXPECT_TRUE(RowText(13).contains("Samples: 500"));
    EXPECT_TRUE(RowText(11).endsWith("(1-PBar)"));
    EXPECT_TRUE(RowText(12).endsWith("97.60 %")) << RowText(12).toStdString();
}

TEST_F(StatisticsBox, ExtendedAndModifiedLimitsNameTheirCentre)
{
    // Extended limits change the title and put an E before the centre's label, for variable and
    // attribute charts alike. Modified limits keep the title and change only the centre's label,
    // to "Central:".
    const struct {
        bool extended, modified;
        const char* chartType;
        bool attribute;
        const char* title;
        const char* centre;
    } cases[] = {
        {true, false, "X", false, "Extended Limits", "EXDBar:"},
        {false, true, "X", false, "Control Limits", "Central:"},
        {true, false, "C", true, "Extended Limits", "ECBar:"},
        {false, false, "U", true, "Control Limits", "UBar:"},
    };
    for (const auto& c : cases) {
        // The cases share one s, so both flags are set on each pass; otherwise the extended flag
        // of the first case would carry into the second.
        s.m_UseExtendedLimits = c.extended;
        s.m_UseModifiedLimits = c.modified;
        m_In.chartType = c.chartType;
        m_In.attribute = c.attribute;
        Print();
        EXPECT_TRUE(RowText(11).contains(c.title)) << c.centre << ": " << RowText(11).toStdString();
        EXPECT_TRUE(RowText(13).contains(c.centre)) << RowText(13).toStdString();
    }
}

TEST_F(StatisticsBox, StandardDeviationChartsLabelTheirLimitsS)
{
    // The option changes the labels of the dispersion limits alone; without it they read UCLr,
    // RBar and LCLr.
    Print("XBARS=1");
    EXPECT_TRUE(RowText(12).contains("UCLs:"));
    EXPECT_TRUE(RowText(13).contains("SBar:"));
    EXPECT_TRUE(RowText(14).contains("LCLs:"));
}

TEST_F(StatisticsBox, AHistogramPageWithoutNotesLeavesLinesToWriteOn)
{
    m_In.chartType = "H";
    // Type H with process off swaps the two control limit columns for the traceability notes. Only
    // the inspector is filled in, so row 12 shows a note and the other three rows show lines to
    // write on.
    m_In.process = false;
    m_In.inspector = "J. Smith";
    Print();
    EXPECT_EQ(RowText(9), "Specifications Traceability Distribution Capability Prediction");
    EXPECT_TRUE(RowText(11).contains("Audit date: _____________")) << RowText(11).toStdString();
    EXPECT_TRUE(RowText(12).contains("Inspector: J. Smith"));
    EXPECT_TRUE(RowText(13).contains("Container: ______________"));
    EXPECT_TRUE(RowText(14).contains("Label Check: ____________"));
    EXPECT_FALSE(RowText(12).contains("UCLx"));
}

TEST_F(StatisticsBox, AScatterPlotsXSpecificationsStartAtOneColumn)
{
    m_In.chartType = "H";
    m_In.process = false;
    // Scatter goes before the histogram notes: type and process are set as for a histogram page,
    // yet the second column holds the X specifications and the further columns are left out.
    m_In.scatter = true;
    m_In.fmtSpecs = "%5.3f";
    m_In.xUSL = 12.5;
    m_In.xTarget = 12.0;
    m_In.xLSL = 3.25;
    Print();
    EXPECT_EQ(RowText(9), "Specifications (Y) Specifications (X)");
    // "%5.3f": tab 1, so each X value starts 2u right of T3 whatever its size.
    const std::pair<int, const char*> values[] = {{11, "9.250"}, {12, "12.500"}, {13, "12.000"}, {14, "3.250"}};
    // The 9.250 on row 11 is not stored anywhere; the box works it out as 12.5 - 3.25.
    for (const auto& [row, word] : values) {
        const std::optional<Word> w = Near(word, row, T(3) + 2 * u);
        ASSERT_TRUE(w) << RowText(row).toStdString();
        // The left edges line up here and not the points: 3.250 and 12.500 start at the same
        // place.
        EXPECT_NEAR(w->left, T(3) + 2 * u, 3) << word;
    }
}

// The vertical rules part the columns from the rule over the headings to
// the rule under the box; the one inside "Capability" starts under it.
TEST_F(StatisticsBox, VerticalRulesPartTheColumnsUnlessTheTableHas999Subgroups)
{
    for (int maxSGs : {0, 999}) {
        m_In.maxSGs = maxSGs;
        Print();
        // At 300 dpi one pixel is one layout unit, so layout positions can be used on the image
        // directly.
        const QImage page = testing_support::PageImage(Pdf(), 300);
        ASSERT_FALSE(page.isNull());
        // The image shows the whole sheet while the layout starts inside the margins; 0.25 in at
        // 300 dpi gives the 75.
        auto ink = [&](int x, double y) { return qGray(page.pixel(x + 75, int(y) + 75)) < 128; };
        const auto& S = m_Layout.m_PrintRuleY;
        // Sampling midway between two horizontal rules keeps their ink from passing for that of a
        // vertical rule.
        const double headings = (S[2] + S[3]) / 2, figures = (S[3] + S[4]) / 2;
        for (int i = 0; i < 6; ++i) {
            const int x = m_Layout.m_PrintBoxX[std::size_t(i)];
            EXPECT_EQ(ink(x, figures), maxSGs != 999) << "V" << i + 1 << " beside the figures";
            // Index 4 is the rule inside "Capability", which must be absent beside the headings
            // but present beside the figures.
            EXPECT_EQ(ink(x, headings), maxSGs != 999 && i != 4) << "V" << i + 1 << " beside the headings";
        }
    }
}

// Figures that do not fit their place as the format writes them, figures
// that cannot be computed, and a chart without a measured subgroup: each
// case names the rows as printed on Letter paper; on every paper every
// text keeps within its column and clear of the others.
struct Crowded {
    const char* name;
    // Changes the fixture's ordinary figures before printing, so a case states only what differs
    // from them.
    std::function<void(stats::StatisticsBlock&, StatisticsBoxInput&)> set;
    const char* options;
    // May be empty; then only the columns are checked.
    std::vector<std::pair<int, QString>> rows; // row k reads exactly this
};

// GoogleTest finds this by the argument's namespace and shows the case's name in a failure.
// Without it the struct would print as raw bytes.
void PrintTo(const Crowded& c, std::ostream* os) { *os << c.name; }

class CrowdedBox : public StatisticsBox, public testing::WithParamInterface<Crowded> {
protected:
    // Every word of the box's rows lies between two rules, off the border,
    // and clear of its neighbours on the row.
    void ExpectEveryTextInItsColumn(const char* paper)
    {
        SCOPED_TRACE(paper);
        const double W = m_Layout.W;
        for (int row : {9, 11, 12, 13, 14}) {
            QList<Word> words;
            for (const Word& w : Words())
                if (OnRow(w, row))
                    words << w;
            // Sorting by left edge makes neighbours adjacent, so comparing each word with the one
            // before it is enough.
            std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.left < b.left; });
            for (int i = 0; i < int(words.size()); ++i) {
                const Word& w = words[i];
                // A word fails if it enters the strip of 2 units on either side of a rule: for the
                // rule at 360 it must end by 358 or start from 362. Row 9 is held to this as well,
                // though the fifth rule is not drawn there.
                for (int rule : m_Layout.m_PrintBoxX)
                    EXPECT_FALSE(w.left < rule + 2 && w.right > rule - 2)
                        << w.text.toStdString() << " on row " << row << " crosses the rule at " << rule << ": "
                        << RowText(row).toStdString();
                EXPECT_LE(w.right, W - 3) << w.text.toStdString();
                if (i > 0) {
                    EXPECT_LE(words[i - 1].right, w.left) << words[i - 1].text.toStdString() << " meets "
                                                          << w.text.toStdString() << " on row " << row;
                }
            }
        }
    }
};

TEST_P(CrowdedBox, KeepsEveryTextInItsColumn)
{
    const Crowded& c = GetParam();
    c.set(s, m_In);
    Print(c.options);
    // Exact texts are compared only after the first print. Another paper may leave a figure room
    // for more or fewer digits, so the prints below are checked for position alone.
    for (const auto& [row, text] : c.rows)
        EXPECT_EQ(RowText(row), text) << "row " << row;
    ExpectEveryTextInItsColumn("Letter");
    const printedpage::Paper papers[] = {
        {QPageSize::A4, QPageLayout::Portrait, "A4"},
        {QPageSize::A5, QPageLayout::Portrait, "A5"},
        {QPageSize::Letter, QPageLayout::Landscape, "Letter landscape"},
        {QPageSize::Legal, QPageLayout::Portrait, "Legal"},
    };
    for (const printedpage::Paper& paper : papers) {
        Print(c.options, paper);
        ExpectEveryTextInItsColumn(paper.name);
    }
}

void Unmeasured(stats::StatisticsBlock& s, StatisticsBoxInput&)
{
    // What the chart computes without a subgroup: zeros, the shares of a
    // process centred at 0 with no spread.
    const stats::StatisticsBlock none;
    // Clears everything the fixture's constructor stored; the specifications have to be set again
    // after it, not before.
    s = none;
    s.m_USL = 10.5;
    s.m_Target = 10.0;
    s.m_LSL = 9.5;
    s.m_Tolerance = 1.0;
    // This share is not zero, and still "% Below LSL:" must print without a figure. A blank
    // therefore cannot be decided by a figure being 0.
    s.m_PctBelowLSL = 100.0;
}

// Measurements near 12345 with four decimals.
void FiveDigits(stats::StatisticsBlock& s, StatisticsBoxInput& in)
{
    // 12400.0000 takes ten characters where the format allows nine. Decimals are given up to fit:
    // USL prints as 12400.000 and UCLx as 12364.71, while the shorter 72.1234 keeps all four.
    in.fmtSpecs = in.fmtCalcs = "%9.4f";
    s.m_USL = 12400.0;
    s.m_Target = 12350.0;
    s.m_LSL = 12300.0;
    s.m_Tolerance = 100.0;
    s.m_UCL = 12364.7105;
    s.m_CentreLine = s.m_GrandCentre = 12345.069;
    s.m_LCL = 12325.4275;
    s.m_UCLR = 72.1234;
    s.m_CentreLineR = 34.1056;
    // +3SD becomes 12345.069 + 3 x 24.3914 = 12418.243. Tol/6SD follows the new sigma, 100 /
    // 146.35 = 0.683, whereas "SD Type Cp" prints the stored 1.667.
    s.m_Sigma = 24.3914;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CrowdedBox,
    testing::Values(
        Crowded{"Ordinary", [](auto&, auto&) {}, "", {}},
        // A width of two digits puts the points six characters in, where
        // the figures would reach the rules: they move left of them.
        Crowded{"AWideFormat", [](auto&, auto& in) { in.fmtCalcs = "%10.3f"; }, "",
                {{12, "USL: 10.500 UCLx: 10.300 UCLr: 0.800 +3SD: 10.320 Tol/6SD(Cp): 1.667 ZL: 5.200 % Below LSL: 0.00"}}},
        Crowded{"NoSubgroup",
                Unmeasured,
                "",
                {{11, "Tol: 1.000 Control Limits Control Limits SD: 6SD/Tol(Cr): ZU: % Above USL:"},
                 {12, "USL: 10.500 UCLx: UCLr: +3SD: Tol/6SD(Cp): ZL: % Below LSL:"},
                 {13, "Target: 10.000 XDBar: RBar: Mean: SD Type Cp: ZU/3: % Out of Spec:"},
                 {14, "LSL: 9.500 LCLx: LCLr: -3SD: R/d2 Cpk: ZL/3: % in Spec:"}}},
        Crowded{"NoSubgroupOneSided",
                [](auto& s, auto& in) {
                    // Must run first, because it sets the tolerance back to 1.0. The rows show
                    // that "Unilat." prints even without a subgroup, where a figure would be left
                    // blank.
                    Unmeasured(s, in);
                    s.m_Tolerance = -2.0;
                },
                "PRED=PPM",
                {{12, "USL: 10.500 UCLx: UCLr: +3SD: Tol/6SD(Cp): Unilat. ZL: Unilat. Below LSL:"}}},
        Crowded{"FiveDigitMeasurements",
                FiveDigits,
                "",
                {{12, "USL: 12400.000 UCLx: 12364.71 UCLr: 72.1234 +3SD: 12418.243 Tol/6SD(Cp): 0.683 ZL: 5.200 % Below LSL: 0.00"},
                 {13, "Target: 12350.000 XDBar: 12345.07 RBar: 34.1056 Mean: 12345.069 SD Type Cp: 1.667 ZU/3: 1.600 % Out of Spec: 0.14"}}},
        Crowded{"ASampleOf1E300",
                [](auto& s, auto&) {
                    // Figures too long for their place turn to exponents: +3SD is 2e298 + 3 x
                    // 4.2992e299, printed as 1.31E+300, and Cr is 6 x 4.2992e299 / 1.0, printed as
                    // 2.58E+300.
                    s.m_Sigma = 4.2992e299;
                    s.m_GrandCentre = 2e298;
                    s.m_UCL = 2.3e299;
                    s.m_CentreLine = 2e298;
                    s.m_LCL = -1.9e299;
                    s.m_UCLR = 2.1e300;
                    s.m_CentreLineR = 1e300;
                    s.m_Cp = 3.9e-301;
                    s.m_Cpk = -1.54e-299;
                    // Rounds to zero but keeps its sign, so the row reads -0.000.
                    s.m_ZUpper = -4.65e-299;
                    s.m_ZLower = 4.65e-299;
                    s.m_PctAboveUSL = s.m_PctBelowLSL = 50.0;
                    s.m_PctWithin = 0.0;
                },
                "",
                {{11, "Tol: 1.000 Control Limits Control Limits SD: 4.30E+299 6SD/Tol(Cr): 2.58E+300 ZU: -0.000 % Above USL: 50.00"},
                 {12, "USL: 10.500 UCLx: 2.3E+299 UCLr: 2.1E+300 +3SD: 1.31E+300 Tol/6SD(Cp): 0.000 ZL: 0.000 % Below LSL: 50.00"}}},
        // Three limits alike in their first digits: each keeps three
        // significant digits, in smaller type where it must, and reads apart.
        Crowded{"ThreeCloseLimitsOf1E300",
                [](auto& s, auto&) {
                    // With two digits the first two limits would both read -1.0E+300; with three
                    // they read -1.00, -1.03 and -1.06.
                    s.m_UCL = -1.0002e300;
                    s.m_CentreLine = -1.0298e300;
                    s.m_LCL = -1.0593e300;
                },
                "",
                {{12, "USL: 10.500 UCLx: -1.00E+300 UCLr: 0.800 +3SD: 10.320 Tol/6SD(Cp): 1.667 ZL: 5.200 % Below LSL: 0.00"},
                 {13, "Target: 10.000 XDBar: -1.03E+300 RBar: 0.400 Mean: 10.020 SD Type Cp: 1.667 ZU/3: 1.600 % Out of Spec: 0.14"},
                 {14, "LSL: 9.500 LCLx: -1.06E+300 LCLr: 0.000 -3SD: 9.720 R/d2 Cpk: 1.600 ZL/3: 1.733 % in Spec: 99.87"}}},
        Crowded{"OverflowingFigures",
                [](auto& s, auto&) {
                    // Samples of +-1E308: a finite sigma whose multiples overflow.
                    s.m_Sigma = 1.7e308;
                    // The largest double is about 1.8e308, so 3 x 1.7e308 overflows to infinity
                    // and +3SD reads "Undefined". Dividing by an infinite 6 sigma gives 0, hence
                    // 0.000 for Tol/6SD.
                    s.m_GrandCentre = s.m_CentreLine = 0.0;
                    s.m_UCL = HUGE_VAL;
                    s.m_LCL = -HUGE_VAL;
                    s.m_UCLR = HUGE_VAL;
                    s.m_CentreLineR = HUGE_VAL;
                    // Not a number and both infinities print as the same word.
                    s.m_LCLR = std::nan("");
                },
                "",
                {{12, "USL: 10.500 UCLx: Undefined UCLr: Undefined +3SD: Undefined Tol/6SD(Cp): 0.000 ZL: 5.200 % Below LSL: 0.00"},
                 {14, "LSL: 9.500 LCLx: Undefined LCLr: Undefined -3SD: Undefined R/d2 Cpk: 1.600 ZL/3: 1.733 % in Spec: 99.87"}}},
        Crowded{"ZeroSigma", [](auto& s, auto&) { s.m_Sigma = 0.0; }, "",
                {{12, "USL: 10.500 UCLx: 10.300 UCLr: 0.800 +3SD: 10.020 Tol/6SD(Cp): Undefined ZL: 5.200 % Below LSL: 0.00"}}},
        // Extended limits with UCL r and LCL x left empty: their labels alone, no 0.
        Crowded{"EmptyExtendedLimits",
                [](auto& s, auto&) {
                    s.m_UseExtendedLimits = true;
                    // The flags and not the values leave a limit blank: LCLr is 0.0 as well but is
                    // not flagged, and prints as 0.000.
                    s.m_EmptyLimits.uclr = s.m_EmptyLimits.lcl = true;
                    s.m_UCLR = s.m_LCL = 0.0;
                },
                "",
                {{12, "USL: 10.500 UCLx: 10.300 UCLr: +3SD: 10.320 Tol/6SD(Cp): 1.667 ZL: 5.200 % Below LSL: 0.00"},
                 {14, "LSL: 9.500 LCLx: LCLr: 0.000 -3SD: 9.720 R/d2 Cpk: 1.600 ZL/3: 1.733 % in Spec: 99.87"}}},
        Crowded{"AllOutInPartsPerMillion",
                [](auto& s, auto&) {
                    // All parts out is 1000000 per million, seven digits that do not fit the
                    // place, so 1E+06 prints instead.
                    s.m_PctAboveUSL = 100.0;
                    s.m_PctWithin = 0.0;
                },
                "PRED=PPM", {{11, "Tol: 1.000 Control Limits Control Limits SD: 0.100 6SD/Tol(Cr): 0.600 ZU: 4.800 Above USL: 1E+06"}}},
        Crowded{"AnAttributeChartOfManyPieces",
                [](auto& s, auto& in) {
                    // No row is spelled out for this case; it puts counts of seven and eight
                    // digits into the summary column and checks that they keep clear of rules and
                    // labels.
                    in.chartType = "C";
                    in.attribute = true;
                    s.m_UCL = 123456.789;
                    s.m_CentreLine = s.m_Cpk = 112233.4455;
                    s.m_LCL = 101010.1;
                    s.m_TotalDefects = 2805836.1;
                    s.m_TotalNcPieces = 1234567.0;
                    s.m_TotalPieces = 98765432.0;
                },
                "", {}},
        Crowded{"LongHistogramNotes",
                [](auto&, auto& in) {
                    in.chartType = "H";
                    in.process = false;
                    // A note far longer than its blank line, which must still not touch a rule or
                    // the next column on any of the papers.
                    in.auditDate = "Audited on the fourteenth of December by the night shift";
                },
                "", {}}));

TEST(DecimalTab, ComesFromTheWholeWidthAndPrecision)
{
    // The tab is the width less the decimals and the point: 10 - 3 - 1 = 6. Reading only one digit
    // of the width would go wrong for "%10.3f" and "%12.4f", and the # flag must be passed over to
    // reach the 6 of "%#6.2f".
    const std::pair<const char*, int> cases[] = {{"%6.3f", 2}, {"%10.3f", 6}, {"%12.4f", 7}, {"%7.1f", 5}, {"%#6.2f", 3}};
    for (const auto& [format, tab] : cases)
        EXPECT_EQ(DecimalTabOf(format), tab) << format;
}

} // namespace
