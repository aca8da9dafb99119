// Graph::Sub1 for the histogram page: the mode caption, the plot frame and
// the histogram of the samples with its tolerance and distribution
// tables, its count axis and the normal curve. The quartile distribution and
// the scatter plot are the page's other two pictures.
#include "charts/graph/HistogramPage.h"

#include "charts/DrawingRoutines.h"
#include "charts/graph/ChartPass.h"
#include "charts/graph/GraphOwner.h"
#include "charts/stats/HistogramFit.h"
#include "charts/stats/ValueFormat.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "platform/draw/DrawingMessages.h"

#include <algorithm>
#include <cmath>
#include <limits>

using platform::COLORREF;
using platform::DeviceContext;

namespace histogram_page {

// The tolerance argument is a kind marker as well as a width: above zero both limits exist,
// kNoLowerSpec leaves only the upper one and kNoUpperSpec only the lower. usl and lsl are stored
// even when absent, so the flags must be read before the values.
SpecLimits::SpecLimits(double upper, double lower, double tolerance)
    : hasUpper(tolerance > 0.0 || tolerance == graph::kNoLowerSpec),
      hasLower(tolerance > 0.0 || tolerance == graph::kNoUpperSpec), usl(upper), lsl(lower)
{
}

// Keeps the samples in their order and drops the no-value entries, so positions in the result no
// longer match subgroup numbers. A count of zero or less gives an empty list; values must hold at
// least count entries.
std::vector<double> PresentValues(const double* values, int count)
{
    std::vector<double> present;
    for (int i = 0; i < count; ++i)
        if (!graph::IsNoValue(values[i]))
            present.push_back(values[i]);
    return present;
}

// Trimmed because DrawSpecTables measures these texts to place its columns, and padding from a
// width in the format would push them left.
QString Formatted(const QString& format, double value)
{
    return QString::fromStdString(stats::FormatValue(format.toStdString(), value)).trimmed();
}

// A correlation that is not a number gets a word instead of a figure. The result is not trimmed as
// in Formatted, so any padding from the field width stays.
QString CorrelationText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("undefined");
    return QString::fromStdString(stats::FormatValue("%7.4f", value));
}

} // namespace histogram_page

using namespace histogram_page;

namespace {

// COLORREF holds red in its low byte, so this is red, not blue.
constexpr COLORREF kDistColour = 0x0000FF;
constexpr COLORREF kCurveBoxColour = 0xF09664;

// These values are compared with the owner's m_HistogramMode; a mode that is neither kQuartiles
// nor kScatter is drawn as the histogram.
enum HistogramMode { kHistogram = 0, kQuartiles = 1, kScatter = 2 };

// Rows of a table column are kept three text heights apart and one text
// height inside the plot, so that a label and its value fit at each.
void SpreadRows(std::array<int, 3>& rows, int th, int top, int bottom)
{
    // With top 100, bottom 400 and th 10, a row at 105 moves to 120 and one at 395 to 380; rows
    // from 110 to 390 stay.
    for (int& y : rows) {
        if (y < top + th)
            y = top + 2 * th;
        else if (y > bottom - th)
            y = bottom - 2 * th;
    }
    // Works downwards, so the rows must come in with the topmost first. With th 10, rows 370, 372,
    // 375 become 370, 400, 430.
    for (int i = 1; i < 3; ++i)
        rows[i] = std::max(rows[i], rows[i - 1] + 3 * th);
    // When the push ran past the bottom, the last row is set back and the others are lifted above
    // it: with bottom 400 and th 10, rows 370, 400, 430 end as 320, 350, 380.
    if (rows[2] > bottom - th) {
        rows[2] = bottom - 2 * th;
        for (int i = 1; i >= 0; --i)
            rows[i] = std::min(rows[i], rows[i + 1] - 3 * th);
    }
}

// How many samples one drawn point stands for, so that the fullest class
// fits across the plot.
double CompressionFactor(int need, int plotWidth)
{
    // Also keeps the division below from a zero width. DrawHistogram compares the result with
    // exactly 1.0 to choose its caption, so this must stay the literal.
    if (need <= plotWidth || plotWidth <= 0)
        return 1.0;
    // Small ratios go up in half steps, larger ones to whole numbers: 900 pixels needed in 500
    // give 1.8 and so 2.0, while a ratio of 2.6 gives trunc(3.59) = 3.
    const double r = double(need) / plotWidth;
    if (r <= 1.5)
        return 1.5;
    if (r <= 2.0)
        return 2.0;
    if (r <= 2.5)
        return 2.5;
    return std::trunc(r + 0.99);
}

} // namespace

// Sets the scales first, since the later drawing turns values into pixels with them, then draws
// the frame, fits the samples and hands over to the picture of the current mode. The owner may be
// null; the page is then a plain histogram.
void Graph::DrawHistogramPage(DeviceContext* dc)
{
    m_OriginX = m_OriginY = 0;
    if (m_GridLines == 1 || m_PerScreen == 1)
        platform::ShowDrawingMessage(QStringLiteral("FATAL ERROR. nh=1"));
    m_XStep = graph::XStep(m_PlotRight - m_PlotLeft, m_PointSize, m_PerScreen);
    m_YScale = graph::YScale(m_PlotTop, m_PlotBottom, m_GridLines, m_Step);
    const int mode = m_pOwner ? m_pOwner->m_HistogramMode : kHistogram;

    if (!m_Printing)
        DrawHotRect(dc);
    if (mode != kScatter)
        DrawTitle(dc);
    // How far the frame reaches below m_PlotBottom. DrawHistogram gets the same number, because
    // its count axis starts just under that edge.
    const int depth = mode == kScatter ? 0 : m_Printing ? 12 : m_PointSize + 1;
    if (!m_NoBackground) {
        DrawBox(m_PlotLeft, m_PlotTop, m_PlotRight + 1, m_PlotBottom + depth, -1,
                PlotBackgroundColour(m_Printing, m_pApp ? m_pApp->m_BackgroundColor : 0), 0, 0, 0, dc);
        DrawBox(m_PlotLeft - 1, m_PlotTop - 1, m_PlotRight + 1, m_PlotBottom + depth, m_ShadowDepth, m_PanelColour,
                0x808080, -1, 0, dc);
    }
    Trace("TAG 7 of Graph::Sub1.");
    // The clamp bounds the number of entries read, whatever m_Shown holds.
    const std::vector<double> values = PresentValues(m_Values.data(), std::clamp(m_Shown, 0, kMaxSubgroups));
    const SpecLimits limits(m_USL, m_LSL, m_SpecKind);
    // A missing limit is passed as an infinity, which no finite sample can exceed. The fit runs
    // before the test for an empty list, so it has to accept no samples at all.
    const stats::HistogramFit fit = stats::FitHistogram(
        values, {m_Min, m_Step, m_GridLines}, limits.hasUpper ? m_USL : std::numeric_limits<double>::infinity(),
        limits.hasLower ? m_LSL : -std::numeric_limits<double>::infinity(), m_Sigma, m_Target);
    // Must be set before DrawSpecTables, which takes its mean and sigma rows from it.
    m_MeanLine = fit.meanLine;
    Trace("TAG 8 of Graph::Sub1.");
    // Leaves before the empty test, so the scatter plot is drawn even when this list has no
    // samples, and the owner's chi-squared stays as it was.
    if (mode == kScatter) {
        DrawScatterPlot(dc);
        return;
    }
    if (values.empty()) {
        DrawNothingToChart(dc);
        return;
    }
    if (m_pOwner)
        m_pOwner->m_ChiSquared = fit.chiSquared;
    if (mode == kQuartiles) {
        DrawQuartiles(dc);
    } else {
        if (m_Printing || !m_Small)
            DrawSpecTables(dc);
        Trace("TAG 9 of Graph::Sub1.");
        DrawHistogram(dc, fit, depth);
    }
    Trace("TAG A of Graph::Sub1.");
    // Printed pages get the value axis regardless of the owner's setting; only on screen can
    // m_NoLimitLabels suppress it.
    if (m_Printing || !(m_pOwner && m_pOwner->m_NoLimitLabels))
        DrawValueAxis(dc);
    Trace("TAG B of Graph::Sub1.");
}

// Draws the caption box in the window's corner and records its rectangle in the owner. The wording
// depends on whether the document's formula contains "#SW", in either case of letters.
void Graph::DrawHotRect(DeviceContext* dc) const
{
    const CQuorinDoc* doc = m_pOwner ? m_pOwner->m_pDoc : nullptr;
    const bool scatter = doc && doc->m_MathFormula.toUpper().contains(QStringLiteral("#SW"));
    const QString text = scatter ? QStringLiteral("Histo / Scatter") : QStringLiteral("Histo / B-W");
    const int h = std::max(graph::kSmallestText, TextHeight(20, 20, 6, 18) * 2 / 3);
    int tw = 0, th = 0;
    MeasureText(text, Font(), h, &tw, &th, dc);
    DrawBox(12, 2, tw + 16, th + 2, 3, 0xC0C0C0, 0x808080, 0, 0, dc);
    TextOutSimple(text, 14, 3, 0, platform::kTransparentBack, Font(), h, dc);
    // The same corners as the box drawn above; change both together, or the recorded area no
    // longer matches the picture.
    if (m_pOwner)
        m_pOwner->m_HotRect = QRect(QPoint(12, 2), QPoint(tw + 16, th + 2));
}

// Gives the border style for the sample boxes, 0 meaning none of the listed styles. The table runs
// from large to small and the first match wins: point size 20 passes 16 and gives 105, while 7 is
// not above 7 and gives 0.
int Graph::PageBorderStyle() const
{
    if (!m_PrintBorders)
        return 0;
    static constexpr struct { int above, style; } kStyles[] = {
        {27, 112}, {24, 108}, {16, 105}, {13, 104}, {10, 103}, {7, 102}};
    for (const auto& s : kStyles)
        if (m_PointSize > s.above)
            return s.style;
    return 0;
}

namespace {

// One row of the page's tables: a label over its value, and the value's
// marker bar unless the limit is missing.
struct TableRow {
    QString label;
    bool marked;
    double value;
    QString text;
};

} // namespace

// Fits the two columns to the window, settles the row heights, then draws bars, leader lines and
// finally the texts. It stores the rows in m_LabelRowY and m_DistRowY.
void Graph::DrawSpecTables(DeviceContext* dc)
{
    const double mean = m_MeanLine;
    const double hi = mean + m_SigmaMultiple * m_Sigma, lo = mean - m_SigmaMultiple * m_Sigma;
    const bool hasUsl = m_SpecKind != graph::kNoUpperSpec;
    // Without a two-sided tolerance, a target of exactly 0 counts as not given and gets no bar.
    const bool hasTarget = m_SpecKind > 0.0 || m_Target != 0.0;
    const bool hasLsl = m_SpecKind != graph::kNoLowerSpec;
    const QString format = LimitFormat(*this, false);
    const QString unilateral = QStringLiteral("Unilat.");
    // The order matters: rows 0 to 2 form the first column and 3 to 5 the second, so r / 3 picks
    // the column, and each group runs from the top of the plot down.
    const TableRow rows[6] = {
        {QStringLiteral("Usl:"), hasUsl, m_USL, hasUsl ? Formatted(format, m_USL) : unilateral},
        {QStringLiteral("Target:"), hasTarget, m_Target,
         m_SpecKind < 0.0 && m_Target == 0.0 ? unilateral : Formatted(format, m_Target)},
        {QStringLiteral("Lsl:"), hasLsl, m_LSL, hasLsl ? Formatted(format, m_LSL) : unilateral},
        {QString::asprintf("+%d sigma: ", m_SigmaMultiple), true, hi, Formatted(format, hi)},
        {QStringLiteral("Mean: "), true, mean, Formatted(format, mean)},
        {QString::asprintf("-%d sigma: ", m_SigmaMultiple), true, lo, Formatted(format, lo)},
    };
    const QString headings[2] = {QStringLiteral("Specs"), QStringLiteral("Distrib")};

    // The columns stand at their places unless their texts would run out of
    // the window: then they move left, as far as the plot lets them, and
    // after that the text grows smaller.
    const int designed = TextHeight(24, 32, 6, 12);
    const int designedHeading = TextHeight(24, 32, 6, 14);
    int h = designed, headingHeight = designedHeading;
    int columns[2] = {m_LabelX, m_Label2X};
    auto width = [&](const QString& text, int height) {
        int cx = 0;
        MeasureText(text, Font(), height, &cx, nullptr, dc);
        return cx;
    };
    // Reads h and headingHeight by reference, so each pass of the loop below measures at the
    // current size.
    auto widest = [&](int c) {
        int w = width(headings[c], headingHeight);
        for (int r = 3 * c; r < 3 * c + 3; ++r)
            w = std::max({w, width(rows[r].label, h), width(rows[r].text, h)});
        return w;
    };
    // The second column is placed from the window's right edge and the first from the second. The
    // text shrinks by one per pass until the first column clears the plot's shadow or the smallest
    // text is reached, which also guarantees an end.
    for (;;) {
        const int gap = std::max(h / 2, 2);
        columns[1] = std::min(m_Label2X, m_AreaLeft + m_AreaWidth - gap - widest(1));
        columns[0] = std::min(m_LabelX, columns[1] - gap - widest(0));
        if (columns[0] >= m_PlotRight + m_ShadowDepth + gap || h <= graph::kSmallestText)
            break;
        --h;
        // Keeps the heading in proportion: designed sizes 20 and 24 with h at 15 give 24 * 15 / 20
        // = 18.
        headingHeight = std::max(graph::kSmallestText, designedHeading * h / designed);
    }

    int tw = 0, th = 0;
    for (int c = 0; c < 2; ++c) {
        MeasureText(headings[c], Font(), headingHeight, &tw, &th, dc);
        const int y = m_PlotTop - th - m_PointGap - 3;
        TextOutSimple(headings[c], columns[c], y, 0, platform::kTransparentBack, Font(), headingHeight, dc);
        const int lineY = y + th + m_PointGap / 2 + 1;
        DrawLine(columns[c], lineY, columns[c] + tw, lineY, 0, std::max(m_PointGap, 1), 0, dc);
    }

    auto y = [this](double v) { return graph::ValueY(m_BaseY, v, m_Min, m_YScale); };
    const int middle = (m_PlotTop + m_PlotBottom) / 2;
    MeasureText(QStringLiteral("Mean: "), Font(), h, &tw, &th, dc);
    // Missing limits take neighbouring places around the middle, so that the rows are still in
    // order for SpreadRows. With a middle of 250 and th 10, three missing ones end at 249, 279 and
    // 309.
    m_LabelRowY = {hasUsl ? y(m_USL) : middle - 1, hasTarget ? y(m_Target) : middle, hasLsl ? y(m_LSL) : middle + 1};
    m_DistRowY = {y(hi), y(mean), y(lo)};
    SpreadRows(m_LabelRowY, th, m_PlotTop, m_PlotBottom);
    SpreadRows(m_DistRowY, th, m_PlotTop, m_PlotBottom);

    // Every bar ends before the first column, so that none runs through the
    // tolerance figures; the texts come last, on the page's white, over the
    // leader lines.
    const int barLeft = m_PlotLeft + 2 + int(0.01 * (m_PlotRight - m_PlotLeft));
    const int barRight = columns[0] - 4;
    auto rowY = [&](int r) { return r < 3 ? m_LabelRowY[r] : m_DistRowY[r - 3]; };
    for (int r = 0; r < 6; ++r) {
        const int vy = y(rows[r].value);
        // A value outside the plot loses its bar and leader line only; its label and figure are
        // still written by the last loop.
        if (!rows[r].marked || vy < m_PlotTop || vy > m_PlotBottom)
            continue;
        DrawBar3D(barLeft, vy, barRight, vy, r < 3 ? kSpecColour : kDistColour, m_LimitBarWidth, 0, dc);
        // SpreadRows may have moved the text away from its value, so the leader joins the row's
        // place to the bar's true height.
        DrawLine(columns[r / 3] - 1, rowY(r), barRight, vy, m_GuideColour, m_LineWidth, 0, dc);
    }
    const COLORREF colour = TextColour();
    for (int r = 0; r < 6; ++r) {
        const int column = columns[r / 3];
        // Label above the row's y and value below it take two text heights, which leaves one free
        // of the three that SpreadRows keeps.
        TextOutSimple(rows[r].label, column, rowY(r) - th, colour, platform::kWhite, Font(), h, dc);
        TextOutSimple(rows[r].text, column, rowY(r), colour, platform::kWhite, Font(), h, dc);
    }
}

// Draws each class as a horizontal row of boxes, one per sample, growing rightwards; the count
// axis and the normal curve use the same pixels per sample, u / f, so the three agree.
void Graph::DrawHistogram(DeviceContext* dc, const stats::HistogramFit& fit, int depth) const
{
    const int u = 2 * m_PointSize + 1;
    const int pw = m_PlotRight - m_PlotLeft;
    // Two extra points are reserved beyond the fullest class. With point size 4, u is 9; a class
    // of 60 needs 558 pixels, and a plot of 400 gives factor 1.5, or 6 pixels per sample.
    const double f = CompressionFactor((fit.largestTotal + 2) * u, pw);
    auto y = [this](double v) { return graph::ValueY(m_BaseY, v, m_Min, m_YScale); };
    auto offset = [&](double k) { return int(k * u / f); };

    // The points: one box per sample, the ones within the tolerance first.
    const COLORREF inside = m_Printing ? 0x80FF80 : 0x00C000;
    const COLORREF outside = m_Printing ? 0x8080FF : 0x0000FF;
    const COLORREF shadow = m_Printing ? 0 : 0x808080;
    const int shadowDepth = std::max(1, m_PointSize / 2);
    // Parallel arrays for DrawBoxEx, with one entry per box; every push in the loop must go to all
    // eight, or the boxes get each other's values.
    std::vector<int> valid, left, top, right, bottom, depths;
    std::vector<COLORREF> fills, shadows;
    for (std::size_t j = 0; j < fit.classes.size(); ++j) {
        const int cy = y(m_Min + double(j) * m_Step);
        const int total = fit.classes[j].inside + fit.classes[j].outside;
        for (int k = 0; k < total; ++k) {
            const int x1 = m_FirstPointX - m_PointSize + offset(k);
            valid.push_back(1);
            left.push_back(x1);
            // Ends one pixel before the next box. Under strong compression two boxes can start at
            // the same x, and the maximum then keeps the right edge from falling left of the left
            // one.
            right.push_back(std::max(x1, m_FirstPointX - m_PointSize + offset(k + 1) - 1));
            top.push_back(cy - m_PointSize);
            bottom.push_back(cy + m_PointSize);
            depths.push_back(shadowDepth);
            fills.push_back(k < fit.classes[j].inside ? inside : outside);
            shadows.push_back(shadow);
        }
    }
    if (!valid.empty())
        DrawBoxEx(int(valid.size()), valid.data(), left.data(), top.data(), right.data(), bottom.data(),
                  depths.data(), fills.data(), shadows.data(), PageBorderStyle(), 0, dc);

    // The count axis under the plot.
    const int h = TextHeight(28, 32, 7, 12);
    const COLORREF colour = TextColour();
    const int axisY = m_PlotBottom + depth + 1;
    const int tick = std::max(3, h / 3);
    // One tick per ten samples, computed from k and not summed up, so that rounding does not build
    // up. With point size 4, u 9 and f 1.5, tick 1 lies int(92 / 1.5) = 61 pixels from the first
    // point.
    auto tickX = [&](int k) { return m_FirstPointX + int((m_PointSize / 2 + 10.0 * k * u) / f); };
    auto writeCentred = [&](const QString& text, int x, int top) {
        int tw = 0, th = 0;
        MeasureText(text, Font(), h, &tw, &th, dc);
        TextOutSimple(text, x - tw / 2, top, colour, platform::kTransparentBack, Font(), h, dc);
        return th;
    };
    int last = 0;
    for (int k = 0; tickX(k) <= m_PlotRight; ++k) {
        DrawLine(tickX(k), axisY, tickX(k), axisY + tick, 0, 1, 0, dc);
        last = k;
    }
    const int th = writeCentred(QStringLiteral("0"), tickX(0), axisY + tick);
    // Only the zero and the last tick that fits are labelled; with no tick but the first, the zero
    // stands alone.
    if (last > 0)
        writeCentred(QString::asprintf("%d", 10 * last), tickX(last), axisY + tick);
    const QString caption = f == 1.0 ? QString::asprintf("(each point = %1.0f sample)", f)
                                     : QString::asprintf("(each point = %4.1f samples)", f);
    writeCentred(caption, (m_PlotLeft + m_PlotRight) / 2, axisY + tick + th);

    // The normal curve through the half-class points, cut at the plot's right.
    const int n = 2 * m_GridLines - 1;
    std::vector<QPoint> curve;
    // Five grid lines give nine points, from m_Min to m_Min + 4 * m_Step, so every second one
    // falls on a class row.
    for (int p = 0; p < n; ++p) {
        const double v = m_Min + p * m_Step / 2.0;
        const double e = stats::ExpectedCount(fit, m_Sigma, v);
        curve.emplace_back(m_FirstPointX + graph::PixelOffset(e * u / f), y(v));
    }
    for (std::size_t p = 1; p < curve.size(); ++p) {
        QPoint a = curve[p - 1], b = curve[p];
        if (a.x() > m_PlotRight && b.x() > m_PlotRight)
            continue;
        // Moves an end beyond the plot back along the segment. With the right edge at 500, near
        // (450, 200) and far (550, 240) give t = 0.5 and the point (500, 220). Segments with both
        // ends outside were skipped, so near is inside and the divisor is positive.
        auto cut = [this](QPoint& far, QPoint near) {
            if (far.x() <= m_PlotRight)
                return;
            const double t = double(m_PlotRight - near.x()) / (far.x() - near.x());
            far = QPoint(m_PlotRight, near.y() + int(t * (far.y() - near.y())));
        };
        cut(a, b);
        cut(b, a);
        DrawLine(a.x(), a.y(), b.x(), b.y(), 0, m_CurveWidth, 0, dc);
    }
    const int half = m_PointSize / 2;
    // The boxes come after the lines and so lie on top of them; one that would cross the plot's
    // right edge is left out whole, not cut.
    for (const QPoint& p : curve)
        if (p.x() + half <= m_PlotRight)
            DrawBox(p.x() - half, p.y() - half, p.x() + half, p.y() + half, 0, kCurveBoxColour, 0, 0, 0, dc);
}
