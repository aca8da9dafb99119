#include "charts/print/PrintStatisticsBox.h"

#include "charts/DrawingRoutines.h"
#include "charts/stats/ValueFormat.h"
#include "document/options/OptionKeywords.h"

#include <QRegularExpression>

namespace chartprint {
namespace {

namespace kw = options::keywords;
using platform::kTransparentBack;

const QString kUnilateral = QStringLiteral(" Unilat.");
const QString kUndefined = QStringLiteral("undefined");

QString Formatted(const QString& format, double value)
{
    return QString::fromStdString(stats::FormatValue(format.toStdString(), value));
}

// What the box draws with: the page's grid, the font and the text height.
class BoxPen {
public:
    BoxPen(const StatisticsBoxInput& in, platform::DeviceContext* dc)
        : m_In(in), m_L(*in.layout), m_Dc(dc), m_Height(m_L.FontHeight(12)), m_u(m_L.W / 132)
    {
    }

    int u() const { return m_u; }
    int Row(int k) const { return m_L.Row(k); }
    // Cells T1 .. T14 of the box.
    int T(int i) const { return m_L.m_PrintColX[std::size_t(i + 2)]; }
    // Vertical rules V1 .. V6.
    int V(int i) const { return m_L.m_PrintBoxX[std::size_t(i - 1)]; }

    void Text(const QString& s, int x, int row, int tab) const
    {
        TextOut2(s, x, Row(row), tab, 0, kTransparentBack, m_In.font, m_Height, m_Dc);
    }
    void Simple(const QString& s, int x, int row) const
    {
        TextOutSimple(s, x, Row(row), 0, kTransparentBack, m_In.font, m_Height, m_Dc);
    }
    void Centred(const QString& s, int a, int b, int row) const
    {
        int cx = 0, cy = 0;
        MeasureText(s, m_In.font, m_Height, &cx, &cy, m_Dc);
        Text(s, (a + b) / 2 - cx / 2, row, 0);
    }
    // A label ending at the cell, its value's decimal point (t + 1) units right.
    void Line(int cell, int row, const QString& label, int labelTab, const QString& format, double value) const
    {
        Text(label, cell, row, labelTab);
        const int t = DecimalTabOf(format);
        Text(Formatted(format, value), cell + (t + 1) * m_u, row, t);
    }
    // The label with " Unilat." or "undefined" in place of its value.
    void Missing(int cell, int row, const QString& label, int labelTab, const QString& word) const
    {
        Text(label, cell, row, labelTab);
        Text(word, cell + 3 * m_u, row, 2);
    }
    void Rule(int x, double from, double to) const { DrawLine(x, int(from), x, int(to), 0, 3, platform::PS_SOLID, m_Dc); }

private:
    const StatisticsBoxInput& m_In;
    const PrintLayout& m_L;
    platform::DeviceContext* m_Dc;
    int m_Height;
    int m_u;
};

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
    for (const auto& l : lines) {
        if (l.missing)
            p.Missing(cell, l.row, l.label, l.tab, kUnilateral);
        else
            p.Line(cell, l.row, l.label, l.tab, in.fmtSpecs, l.value);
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
    p.Line(cell, 12, in.attribute ? " UCL:" : "UCLx:", 5, F, s.m_UCL);
    QString centre;
    int tab = 6;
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
    p.Line(cell, 13, centre, tab, F, s.m_CentreLine);
    p.Line(cell, 14, in.attribute ? " LCL:" : "LCLx:", 5, F, s.m_LCL);
}

void DrawLowerLimits(const StatisticsBoxInput& in, const options::OptionText& options, const BoxPen& p,
                     const QString& F)
{
    const stats::StatisticsBlock& s = *in.stats;
    const bool extended = s.m_UseExtendedLimits;
    p.Centred(extended ? "Extended Limits" : "Control Limits", p.V(2), p.V(3), 11);
    const QChar r = options.Has(kw::kXBarS) && s.m_SgSizeUsed >= 2 ? 's' : 'r';
    const QChar R = r.toUpper();
    const int cell = p.T(5);
    p.Line(cell, 12, QStringLiteral("UCL%1:").arg(r), 5, F, s.m_UCLR);
    p.Line(cell, 13, extended ? QStringLiteral("E%1Bar:").arg(R) : QStringLiteral("%1Bar:").arg(R), 6, F,
           s.m_CentreLineR);
    p.Line(cell, 14, QStringLiteral("LCL%1:").arg(r), 5, F, s.m_LCLR);
}

// The scatter plot's X specifications, left-aligned after their labels.
void DrawXSpecifications(const StatisticsBoxInput& in, const BoxPen& p)
{
    const int cell = p.T(3);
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
        p.Simple(Formatted(in.fmtSpecs, l.value), x, l.row);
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
    for (const auto& n : notes)
        p.Simple(n.label + (n.note.isEmpty() ? QString(n.blank, '_') : n.note), p.V(1) + 5 * p.u(), row++);
}

void DrawDistribution(const StatisticsBoxInput& in, const BoxPen& p, const QString& F)
{
    const stats::StatisticsBlock& s = *in.stats;
    const int k = s.m_HistogramSigmas;
    const int cell = p.T(7);
    p.Line(cell, 11, "SD:", 3, F, s.m_Sigma);
    p.Line(cell, 12, QStringLiteral("+%1SD:").arg(k), 5, F, s.m_GrandCentre + k * s.m_Sigma);
    p.Line(cell, 13, "Mean:", 5, F, s.m_GrandCentre);
    p.Line(cell, 14, QStringLiteral("-%1SD:").arg(k), 5, F, s.m_GrandCentre - k * s.m_Sigma);
}

void DrawCapability(const StatisticsBoxInput& in, const BoxPen& p)
{
    const stats::StatisticsBlock& s = *in.stats;
    const double tol = s.m_Tolerance;
    const int cell = p.T(9);
    auto value = [&](int row, const QString& label, int tab, double v, const QString& instead) {
        if (!instead.isEmpty())
            return p.Missing(cell, row, label, tab, instead);
        p.Text(label, cell, row, tab);
        p.Text(Formatted("%7.3f", v), cell + 5 * p.u(), row, 4);
    };
    const QString oneSided = tol < 0 ? kUnilateral : QString();
    value(11, "6SD/Tol(Cr):", 12, tol == 0.0 ? 0.0 : 6 * s.m_Sigma / tol,
          !oneSided.isEmpty() ? oneSided : tol == 0.0 ? kUndefined : QString());
    value(12, "Tol/6SD(Cp):", 12, s.m_Sigma == 0.0 ? 0.0 : tol / (6 * s.m_Sigma),
          !oneSided.isEmpty() ? oneSided : s.m_Sigma == 0.0 ? kUndefined : QString());
    value(13, in.sdRms ? "SD Type   Pp:" : "SD Type   Cp:", 13, s.m_Cp, oneSided);
    value(14, in.sdRms ? " RMS   Ppk:" : "R/d2   Cpk:", 11, s.m_Cpk, QString());
}

void DrawZValues(const StatisticsBoxInput& in, const BoxPen& p)
{
    const stats::StatisticsBlock& s = *in.stats;
    const double tol = s.m_Tolerance;
    const int cell = p.T(11);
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
        if (l.missing)
            p.Text(kUnilateral, cell + 2 * p.u(), l.row, 2);
        else
            p.Text(Formatted("%6.3f", l.value), cell + 3 * p.u(), l.row, 3);
    }
}

// The shares predicted from the mean and the sigma; without a measured
// sample there is no prediction, and the shares are left blank (the word
// "undefined" would run past the box).
void DrawPrediction(const StatisticsBoxInput& in, const options::OptionText& options, const BoxPen& p)
{
    const stats::StatisticsBlock& s = *in.stats;
    const int label = p.T(13), value = p.T(14);
    const bool measured = s.m_NumValidSamples > 0;
    auto share = [&](int row, const QString& text, int tab, double pct, bool inPpm) {
        p.Text(text, label, row, tab);
        if (measured)
            p.Text(inPpm ? QString::asprintf("%6d", int(pct * 10000)) : Formatted("%#6.2f", pct), value, row, 4);
    };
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
    for (const auto& l : lines) {
        p.Text(l.label, p.T(7), l.row, l.tab);
        p.Text(Formatted(format, l.value), p.T(8), l.row, 0);
    }
    const QChar letter = AttributeLetter(in.chartType);
    const bool counts = letter == 'U' || letter == 'N' || letter == 'C';
    p.Text(counts ? QStringLiteral(" (%1Bar) ").arg(letter) : QStringLiteral("(1-%1Bar)").arg(letter), p.T(13), 11, 6);
    p.Text(counts ? Formatted("%#7.5f", s.m_Cpk) : Formatted("%#6.2f", 100 * s.m_Cpk) + " %", p.T(13), 12, 6);
}

void DrawRules(const StatisticsBoxInput& in, const BoxPen& p)
{
    if (in.maxSGs == 999)
        return;
    const PrintLayout& l = *in.layout;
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
    return m.captured(1).toInt() - m.captured(2).toInt() - 1;
}

void DrawStatisticsBox(const StatisticsBoxInput& in, const options::OptionText& options, platform::DeviceContext* dc)
{
    if (!in.layout || !in.stats)
        return;
    const BoxPen p(in, dc);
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
