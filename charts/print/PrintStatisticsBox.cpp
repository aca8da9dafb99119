/*
 * Prints the statistics of a chart as labelled figures on rows 9 to 14 of the page grid.
 * DrawStatisticsBox builds one BoxPen from the input and passes it to the Draw functions, which
 * pick blocks, labels and formats by the kind of chart. The pen settles placement: Figure and Word
 * have a text fitted against Place, then Draw asks Place again for the position. The blocks share
 * nothing but this pen, so what matters is which of them the flags select, since some are laid out
 * in the same columns.
 */
#include "charts/print/PrintStatisticsBox.h"

#include "charts/DrawingRoutines.h"
#include "charts/FittedPrint.h"
#include "charts/stats/ValueFormat.h"
#include "document/options/OptionKeywords.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace chartprint {
namespace {

namespace kw = options::keywords;
using platform::kTransparentBack;

// Stands in for a value that a one-sided specification does not have. Its leading blank counts as
// room that shows nothing when Place tests the distance to the label.
const QString kUnilateral = QStringLiteral(" Unilat.");
const QString kUndefined = QString::fromLatin1(stats::kUndefinedText);

// What the box draws with: the page's grid, the font and the text height.
class BoxPen {
public:
    // Dereferences in.layout and in.stats, so both must be checked for null before a pen is made.
    // The pen keeps references to the input and the layout, which must outlive it. The unit u is a
    // 132nd of W: W = 1320 gives u = 10. Members are initialised in the order of their
    // declaration, so m_L has to stay ahead of m_Height and m_u.
    BoxPen(const StatisticsBoxInput& in, platform::DeviceContext* dc)
        : m_In(in), m_L(*in.layout), m_Dc(dc), m_Height(m_L.FontHeight(12)), m_u(m_L.W / 132),
          m_Measured(stats::Measured(*in.stats, in.attribute))
    {
    }

    int u() const { return m_u; }
    bool Measured() const { return m_Measured; }
    int Row(int k) const { return m_L.Row(k); }
    // Cells T1 .. T14 of the box.
    int T(int i) const { return m_L.m_PrintColX[std::size_t(i + 2)]; }
    // Vertical rules V1 .. V6.
    int V(int i) const { return m_L.m_PrintBoxX[std::size_t(i - 1)]; }

    void Text(const QString& s, int x, int row, int tab) const
    {
        TextOut2(s, x, Row(row), tab, 0, kTransparentBack, m_In.font, m_Height, m_Dc);
    }
    // A text from x, kept short of `right`.
    void Simple(const QString& s, int x, int row, int right) const
    {
        PrintTextIn(s, x, Row(row), right - Gap(), 0, m_In.font, m_Height, m_Dc);
    }
    // Half the measured width is taken off the midpoint: between 0 and 400 a text 100 wide starts
    // at 150. Nothing is clipped or shrunk, so a text wider than its column runs over both edges
    // equally.
    void Centred(const QString& s, int a, int b, int row) const
    {
        int cx = 0, cy = 0;
        MeasureText(s, m_In.font, m_Height, &cx, &cy, m_Dc);
        Text(s, (a + b) / 2 - cx / 2, row, 0);
    }
    // A label ending at the cell, its value's decimal point (t + 1) units
    // right; the value in the longest form that keeps within the column,
    // right of its label and left of `right`. A figure that cannot be
    // computed reads "Undefined"; an unmeasured one is left blank.
    void Line(int cell, int row, const QString& label, int labelTab, const QString& format, double value,
              int right, bool entered = false) const
    {
        Text(label, cell, row, labelTab);
        // The label is already drawn at this point, so an unmeasured chart still shows the empty
        // form. Values a user entered pass `entered` and are printed regardless.
        if (!m_Measured && !entered)
            return;
        // For "%7.3f" the tab is 3 and the value's place is cell + 4u. The first three characters,
        // "  1" of "  1.234", end there, so decimal points line up down the column whatever the
        // digits before them.
        const int t = DecimalTabOf(format);
        Figure(cell, row, format, value, cell + (t + 1) * m_u, t, right);
    }
    // An extended limit: its label alone where it was left empty.
    void Limit(int cell, int row, const QString& label, const QString& format, double value, int right, bool extended,
               bool empty) const
    {
        // The empty flag counts only together with `extended`. An extended limit that is present
        // goes on to Line as an entered value, so it prints even on a chart without measurements.
        if (extended && empty)
            return Text(label, cell, row, 5);
        Line(cell, row, label, 5, format, value, right, extended);
    }
    // A value alone at x with tab t, in the longest form within its column:
    // moved left where it would reach the rule, shortened where even so it
    // would meet its label, then in smaller type. Not computed, it reads
    // "Undefined".
    void Figure(int cell, int row, const QString& format, double value, int x, int tab, int right) const
    {
        // Infinity and NaN are caught before any formatting, so callers may pass the result of a
        // division by zero.
        if (!std::isfinite(value))
            return Word(cell, row, kUndefined, right);
        Draw(FitPrintedFigure(format, value, m_Height, Fits(cell, x, tab, right)), cell, row, x, tab, right);
    }
    // The label with " Unilat." or "Undefined" in place of its value.
    void Missing(int cell, int row, const QString& label, int labelTab, const QString& word, int right) const
    {
        Text(label, cell, row, labelTab);
        Word(cell, row, word, right);
    }
    // A word in place of a value at its design place, cell + 3u with tab 2;
    // moved left, then made smaller, to keep within the column.
    void Word(int cell, int row, const QString& word, int right) const
    {
        const int x = cell + 3 * m_u;
        Draw(FitPrintedText(word, m_Height, Fits(cell, x, 2, right)), cell, row, x, 2, right);
    }
    void Rule(int x, double from, double to) const { DrawLine(x, int(from), x, int(to), 0, 3, platform::PS_SOLID, m_Dc); }

private:
    FitsPlace Fits(int cell, int x, int tab, int right) const
    {
        // Copies the column's geometry but keeps a pointer to the pen, so the test must not be
        // used after the pen is gone. Because it asks the same Place that Draw uses, a form
        // accepted here is drawn exactly where it was tested.
        return [=, this](const QString& text, int height) {
            return Place(text, height, cell, x, tab, right).has_value();
        };
    }
    // Smaller type keeps its bottom on the row's.
    void Draw(const FittedPrint& fitted, int cell, int row, int x, int tab, int right) const
    {
        if (fitted.text.isEmpty())
            return;
        // If even the fitted form has no valid place, it starts one gap right of the cell rather
        // than being dropped.
        const int at = Place(fitted.text, fitted.height, cell, x, tab, right).value_or(cell + Gap());
        // The tab is 0 because Place has already turned x and the tab into a left edge; passing
        // the tab again would shift the text twice.
        TextOut2(fitted.text, at, Row(row) + m_Height - fitted.height, 0, 0, kTransparentBack, m_In.font,
                 fitted.height, m_Dc);
    }
    // Where `text` drawn at x with tab t starts so that its ink lies between
    // the cell (where its label ends) and `right`, a blank from the one
    // and a gap from the other: at its place, or moved left as far as it
    // must; none where it cannot.
    std::optional<int> Place(const QString& text, int height, int cell, int x, int tab, int right) const
    {
        // With a tab of 2 or more, that many leading characters end at x; with a smaller one the
        // text simply starts at x.
        int origin = tab >= 2 ? x - Width(text.left(tab), height) : x;
        const int ink = Width(Leading(text), height);
        // Example with characters 10 wide, a gap of 2, cell 100, x 140 and tab 3: "  1.234" wants
        // to start at 110. With `right` at 170 it moves to 98, and its ink at 118 still clears the
        // label's limit of 110. With `right` at 155 it would start at 83 with ink at 103, so there
        // is no place.
        origin = std::min(origin, right - Gap() - Width(text, height));
        if (origin + ink < cell + Width(QStringLiteral(" "), height))
            return std::nullopt;
        return origin;
    }
    int Width(const QString& text, int height) const
    {
        int cx = 0, cy = 0;
        MeasureText(text, m_In.font, height, &cx, &cy, m_Dc);
        return cx;
    }
    // The blanks a formatted value begins with: they take room but show nothing.
    static QString Leading(const QString& text)
    {
        qsizetype n = 0;
        while (n < text.size() && text.at(n) == u' ')
            ++n;
        return text.left(n);
    }
    // Room kept between a text and a rule.
    int Gap() const { return std::max(1, m_u / 4); }

    const StatisticsBoxInput& m_In;
    const PrintLayout& m_L;
    platform::DeviceContext* m_Dc;
    int m_Height;
    int m_u;
    // A figure the chart computed from its subgroups is blank without one.
    bool m_Measured;
};

// The whole type text must match, so a longer type that merely begins with one of these letters
// gives '?', as does an empty one.
QChar AttributeLetter(const QString& chartType)
{
    return chartType == "P" || chartType == "U" || chartType == "N" || chartType == "C" ? chartType.at(0) : QChar('?');
}

void DrawHeadings(const StatisticsBoxInput& in, const options::OptionText& options, const BoxPen& p, int W)
{
    const bool variableBox = !in.attribute && !in.scatter; // distribution, capability, prediction
    p.Centred(in.scatter ? "Specifications (Y)" : "Specifications", 0, p.V(1), 9);
    if (in.process)
        p.Centred("Central Tendency", p.V(1), p.V(2), 9);
    if (in.process && !in.attribute)
        p.Centred("Dispersion", p.V(2), p.V(3), 9);
    // This heading shares row 9 and the column V1 to V2 with "Central Tendency", and the blocks
    // below share that column too. An H chart must therefore come with `process` false, or the two
    // would print over each other.
    if (in.chartType.startsWith('H'))
        p.Centred(in.scatter ? "Specifications (X)" : "Traceability", p.V(1), p.V(2), 9);
    if (variableBox) {
        p.Centred("Distribution", p.V(3), p.V(4), 9);
        p.Centred("Capability", p.V(4), p.V(6), 9);
        p.Centred(options.Has(kw::kPredPpm) ? "Prediction (PPM)" : "Prediction", p.V(6), W, 9);
    }
    if (in.process && in.attribute) {
        p.Centred("Summary", p.V(4), p.V(6), 9);
        p.Centred("Capability", p.V(6), W, 9);
    }
}

void DrawSpecifications(const StatisticsBoxInput& in, const BoxPen& p)
{
    const stats::StatisticsBlock& s = *in.stats;
    const int cell = p.T(1);
    // A negative tolerance is a code, not a width: -1 means there is no upper limit, -2 no lower
    // one, and either way no tolerance to print. Zero is an ordinary value. A target of 0 counts
    // as absent only when the specification is one-sided.
    const double tol = s.m_Tolerance;
    const struct {
        int row;
        const char* label;
        int tab;
        double value;
        bool missing;
    } lines[] = {
        {11, "Tol:", 4, tol, tol < 0},
        {12, "USL:", 4, s.m_USL, tol == -1.0},
        {13, "Target:", 7, s.m_Target, tol < 0 && s.m_Target == 0.0},
        {14, "LSL:", 4, s.m_LSL, tol == -2.0},
    };
    // Specifications are entered, not computed, hence the final `true`: they print even when
    // nothing has been measured.
    for (const auto& l : lines) {
        if (l.missing)
            p.Missing(cell, l.row, l.label, l.tab, kUnilateral, p.V(1));
        else
            p.Line(cell, l.row, l.label, l.tab, in.fmtSpecs, l.value, p.V(1), true);
    }
}

void DrawUpperLimits(const StatisticsBoxInput& in, const BoxPen& p, const QString& F)
{
    const stats::StatisticsBlock& s = *in.stats;
    const bool extended = s.m_UseExtendedLimits;
    const QString title = extended                                         ? "Extended Limits"
                          : in.modifiedLimits == 1 && !in.medianMode ? "Modified Limits"
                                                                             : "Control Limits";
    p.Centred(title, p.V(1), p.V(2), 11);
    const int cell = p.T(3);
    const QChar letter = AttributeLetter(in.chartType);
    const int right = p.V(2);
    p.Limit(cell, 12, in.attribute ? " UCL:" : "UCLx:", F, s.m_UCL, right, extended, s.m_EmptyLimits.ucl);
    QString centre;
    int tab = 6;
    // Each tab chosen here equals the length of its label, 7 for "EXDBar:" and 8 for "Central:".
    // Change a label and its tab together.
    if (extended) {
        centre = !in.attribute ? QStringLiteral("EXDBar:")
                 : letter == '?' ? QStringLiteral("X?Bar:")
                                 : QStringLiteral("E%1Bar:").arg(letter);
        tab = in.attribute ? 6 : 7;
    } else if (s.m_UseModifiedLimits && !in.medianMode) {
        centre = QStringLiteral("Central:");
        tab = 8;
    } else {
        centre = in.attribute ? QStringLiteral(" %1Bar:").arg(letter) : QStringLiteral("XDBar:");
    }
    p.Line(cell, 13, centre, tab, F, s.m_CentreLine, right, extended);
    p.Limit(cell, 14, in.attribute ? " LCL:" : "LCLx:", F, s.m_LCL, right, extended, s.m_EmptyLimits.lcl);
}

void DrawLowerLimits(const StatisticsBoxInput& in, const options::OptionText& options, const BoxPen& p,
                     const QString& F)
{
    const stats::StatisticsBlock& s = *in.stats;
    const bool extended = s.m_UseExtendedLimits;
    p.Centred(extended ? "Extended Limits" : "Control Limits", p.V(2), p.V(3), 11);
    // The option alone is not enough: with a subgroup size used below 2 the labels stay with r.
    // The lower-case letter goes into the limit labels, the capital into the centre line's.
    const QChar r = options.Has(kw::kXBarS) && s.m_SgSizeUsed >= 2 ? 's' : 'r';
    const QChar R = r.toUpper();
    const int cell = p.T(5), right = p.V(3);
    p.Limit(cell, 12, QStringLiteral("UCL%1:").arg(r), F, s.m_UCLR, right, extended, s.m_EmptyLimits.uclr);
    p.Line(cell, 13, extended ? QStringLiteral("E%1Bar:").arg(R) : QStringLiteral("%1Bar:").arg(R), 6, F,
           s.m_CentreLineR, right, extended);
    p.Limit(cell, 14, QStringLiteral("LCL%1:").arg(r), F, s.m_LCLR, right, extended, s.m_EmptyLimits.lclr);
}

// The scatter plot's X specifications, left-aligned after their labels.
void DrawXSpecifications(const StatisticsBoxInput& in, const BoxPen& p)
{
    const int cell = p.T(3);
    // The offset is the one Line uses for a decimal point, but the tab of 0 passed below makes
    // each value start there instead.
    const int x = cell + (DecimalTabOf(in.fmtSpecs) + 1) * p.u();
    const struct {
        int row;
        const char* label;
        int tab;
        double value;
    } lines[] = {
        {11, "Tol:", 4, in.xUSL - in.xLSL},
        {12, "USL:", 4, in.xUSL},
        {13, "Target:", 7, in.xTarget},
        {14, "LSL:", 4, in.xLSL},
    };
    for (const auto& l : lines) {
        p.Text(l.label, cell, l.row, l.tab);
        p.Figure(cell, l.row, in.fmtSpecs, l.value, x, 0, p.V(2));
    }
}

// The histogram notes, or a line to write each on.
void DrawNotes(const StatisticsBoxInput& in, const BoxPen& p)
{
    const struct {
        const char* label;
        QString note;
        int blank;
    } notes[] = {
        {"Audit date: ", in.auditDate, 13},
        {"Inspector: ", in.inspector, 14},
        {"Container: ", in.container, 14},
        {"Label Check: ", in.labelCheck, 12},
    };
    int row = 11;
    // An empty note becomes a run of underscores to fill in by hand, its length set per label.
    // PrintTextIn gets the column's right edge less the gap as its bound.
    for (const auto& n : notes)
        p.Simple(n.label + (n.note.isEmpty() ? QString(n.blank, '_') : n.note), p.V(1) + 5 * p.u(), row++, p.V(2));
}

void DrawDistribution(const StatisticsBoxInput& in, const BoxPen& p, const QString& F)
{
    const stats::StatisticsBlock& s = *in.stats;
    // The multiple of sigma comes from the histogram's setting and appears in the labels as well:
    // with k = 3, a mean of 10 and a sigma of 0.5, "+3SD:" shows 11.5 and "-3SD:" shows 8.5.
    const int k = s.m_HistogramSigmas;
    const int cell = p.T(7), right = p.V(4);
    p.Line(cell, 11, "SD:", 3, F, s.m_Sigma, right);
    p.Line(cell, 12, QStringLiteral("+%1SD:").arg(k), 5, F, s.m_GrandCentre + k * s.m_Sigma, right);
    p.Line(cell, 13, "Mean:", 5, F, s.m_GrandCentre, right);
    p.Line(cell, 14, QStringLiteral("-%1SD:").arg(k), 5, F, s.m_GrandCentre - k * s.m_Sigma, right);
}

void DrawCapability(const StatisticsBoxInput& in, const BoxPen& p)
{
    const stats::StatisticsBlock& s = *in.stats;
    const double tol = s.m_Tolerance;
    const int cell = p.T(9), right = p.V(5);
    // A non-empty `instead` wins over the number and is printed even on an unmeasured chart;
    // otherwise such a chart gets the label alone.
    auto value = [&](int row, const QString& label, int tab, double v, const QString& instead) {
        if (!instead.isEmpty())
            return p.Missing(cell, row, label, tab, instead, right);
        p.Text(label, cell, row, tab);
        // Tab 4 of "%7.3f" takes in the decimal point, "  1." of "  1.333", so the decimals begin
        // at cell + 5u.
        if (p.Measured())
            p.Figure(cell, row, "%7.3f", v, cell + 5 * p.u(), 4, right);
    };
    const QString oneSided = tol < 0 ? kUnilateral : QString();
    const QString undefinedSigma = p.Measured() && s.m_Sigma == 0.0 ? kUndefined : QString();
    // With a tolerance of 6 and a sigma of 0.5, Cr is 3 / 6 = 0.5 and Cp is 6 / 3 = 2. The 0.0
    // taken for a zero divisor is never printed: a measured chart shows a word in its place, an
    // unmeasured one shows nothing.
    value(11, "6SD/Tol(Cr):", 12, tol == 0.0 ? 0.0 : 6 * s.m_Sigma / tol,
          !oneSided.isEmpty() ? oneSided : tol == 0.0 && p.Measured() ? kUndefined : QString());
    value(12, "Tol/6SD(Cp):", 12, s.m_Sigma == 0.0 ? 0.0 : tol / (6 * s.m_Sigma),
          !oneSided.isEmpty() ? oneSided : undefinedSigma);
    // The left parts of these two labels read downwards: "SD Type" with "RMS" or "R/d2" beneath
    // it. Cpk passes no replacement word, so it is printed for a one-sided specification too.
    value(13, in.sdRms ? "SD Type   Pp:" : "SD Type   Cp:", 13, s.m_Cp, oneSided);
    value(14, in.sdRms ? " RMS   Ppk:" : "R/d2   Cpk:", 11, s.m_Cpk, QString());
}

void DrawZValues(const StatisticsBoxInput& in, const BoxPen& p)
{
    const stats::StatisticsBlock& s = *in.stats;
    const double tol = s.m_Tolerance;
    const int cell = p.T(11), right = p.V(6);
    const struct {
        int row;
        const char* label;
        int tab;
        double value;
        bool missing;
    } lines[] = {
        {11, "ZU:", 3, s.m_ZUpper, tol == -1.0},
        {12, "ZL:", 3, s.m_ZLower, tol == -2.0},
        {13, "ZU/3:", 5, s.m_ZUpper / 3, tol == -1.0},
        {14, "ZL/3:", 5, s.m_ZLower / 3, tol == -2.0},
    };
    for (const auto& l : lines) {
        p.Text(l.label, cell, l.row, l.tab);
        // The tolerance codes apply per side here, so a one-sided specification still shows the Z
        // value of the limit it has.
        if (l.missing)
            p.Text(kUnilateral, cell + 2 * p.u(), l.row, 2);
        else if (p.Measured())
            p.Figure(cell, l.row, "%6.3f", l.value, cell + 3 * p.u(), 3, right);
    }
}

// The shares predicted from the mean and the sigma.
void DrawPrediction(const StatisticsBoxInput& in, const options::OptionText& options, const BoxPen& p)
{
    const stats::StatisticsBlock& s = *in.stats;
    const int label = p.T(13), value = p.T(14), right = in.layout->W;
    auto share = [&](int row, const QString& text, int tab, double pct, bool inPpm) {
        p.Text(text, label, row, tab);
        // One percent is 10000 ppm, so 0.25 prints as 2500. The fraction is cut off first because
        // "%6.0f" would round it: 0.01235 percent is 123.5 ppm and prints as 123.
        if (p.Measured())
            p.Figure(label, row, inPpm ? "%6.0f" : "%#6.2f", inPpm ? std::trunc(pct * 10000) : pct, value, 4, right);
    };
    // Taken from the share within, not from the sum of the two tails, so this line and "% in
    // Spec:" complement each other to 100 before rounding.
    const double out = 100 - s.m_PctWithin;
    if (options.Has(kw::kPredPpm)) {
        share(11, "Above USL: ", 11, s.m_PctAboveUSL, true);
        share(12, "Below LSL: ", 11, s.m_PctBelowLSL, true);
        share(13, "Out of Spec: ", 13, out, true);
    } else {
        share(11, "% Above USL:", 12, s.m_PctAboveUSL, false);
        share(12, "% Below LSL:", 12, s.m_PctBelowLSL, false);
        share(13, "% Out of Spec:", 14, out, false);
    }
    // Stays a percentage under the PPM option as well.
    share(14, "% in Spec:", 10, s.m_PctWithin, false);
}

void DrawAttributeSummary(const StatisticsBoxInput& in, const BoxPen& p)
{
    const stats::StatisticsBlock& s = *in.stats;
    const QString format = in.fmtSamps.isEmpty() ? QStringLiteral("%f") : in.fmtSamps;
    const struct {
        int row;
        const char* label;
        int tab;
        double value;
    } lines[] = {
        {11, "# of N.C.'s:", 12, s.m_TotalDefects},
        {12, "N.C. pieces:", 12, s.m_TotalNcPieces},
        {13, "Samples:", 8, s.m_TotalPieces},
    };
    // These counts are not held back on an unmeasured chart, unlike the capability figure below.
    for (const auto& l : lines) {
        p.Text(l.label, p.T(7), l.row, l.tab);
        p.Figure(p.T(7), l.row, format, l.value, p.T(8), 0, p.V(6));
    }
    const QChar letter = AttributeLetter(in.chartType);
    // For attribute data m_Cpk holds no index: ComputeAttributeStatistics stores the average
    // itself for U, N and C, and for other types 1 less the nonconforming fraction. A fraction of
    // 0.02 thus prints as 98.00 %.
    const bool counts = letter == 'U' || letter == 'N' || letter == 'C';
    p.Text(counts ? QStringLiteral(" (%1Bar) ").arg(letter) : QStringLiteral("(1-%1Bar)").arg(letter), p.T(13), 11, 6);
    // The label is on the row above, so the value's column starts at the rule V6 rather than at a
    // label's end.
    if (p.Measured())
        p.Figure(p.V(6), 12, counts ? "%#7.5f" : "%#6.2f %%", counts ? s.m_Cpk : 100 * s.m_Cpk, p.T(13), 6,
                 in.layout->W);
}

void DrawRules(const StatisticsBoxInput& in, const BoxPen& p)
{
    if (in.maxSGs == 999)
        return;
    const PrintLayout& l = *in.layout;
    // Rule 5 starts at another height than the rest because the row 9 headings are centred across
    // it, from V4 to V6.
    for (int i = 1; i <= 6; ++i)
        p.Rule(p.V(i), i == 5 ? l.m_PrintRuleY[3] : l.m_PrintRuleY[2], l.m_PrintRuleY[4]);
}

} // namespace

int DecimalTabOf(const QString& format)
{
    static const QRegularExpression kFloat(QStringLiteral("%[-+ #0]*(\\d*)(?:\\.(\\d*))?[a-zA-Z]"));
    const QRegularExpressionMatch m = kFloat.match(format);
    if (!m.hasMatch())
        return -1;
    // "%7.3f" gives 3 and "%7.1f" gives 5. A plain "%f" gives -1, the same as a text without a
    // format; Place treats that like any tab below 2.
    return m.captured(1).toInt() - m.captured(2).toInt() - 1;
}

void DrawStatisticsBox(const StatisticsBoxInput& in, const options::OptionText& options, platform::DeviceContext* dc)
{
    // Must come before the pen, whose constructor reads through both pointers.
    if (!in.layout || !in.stats)
        return;
    const BoxPen p(in, dc);
    // Replaces the calculation format for the limits of a P chart under this option;
    // specifications and summary counts keep their own formats.
    const QString F = in.chartType == "P" && in.attribute && options.Has(kw::kAttrUnit[1]) ? QStringLiteral("%7.1f")
                                                                                      : in.fmtCalcs;
    DrawHeadings(in, options, p, in.layout->W);
    DrawSpecifications(in, p);
    if (in.process)
        DrawUpperLimits(in, p, F);
    if (in.process && !in.attribute && !in.scatter)
        DrawLowerLimits(in, options, p, F);
    if (in.chartType.startsWith('H')) {
        if (in.scatter)
            DrawXSpecifications(in, p);
        else
            DrawNotes(in, p);
    }
    if (!in.attribute && !in.scatter) {
        DrawDistribution(in, p, F);
        DrawCapability(in, p);
        DrawZValues(in, p);
        DrawPrediction(in, options, p);
    }
    if (in.process && in.attribute)
        DrawAttributeSummary(in, p);
    DrawRules(in, p);
}

} // namespace chartprint
