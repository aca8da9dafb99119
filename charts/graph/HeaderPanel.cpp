// The information panel under the plots of a chart window: a framed box
// with four header lines on the left (customer, part number, characteristic,
// subgroups) and the statistics box on the right, all in one text height
// fitted to the window. The chart draws it one part at a time, unscaled.
#include "charts/graph/Graph.h"

#include "charts/DrawingRoutines.h"
#include "charts/graph/GraphOwner.h"
#include "charts/graph/HistogramPage.h"
#include "charts/stats/ValueFormat.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "document/options/OptionText.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

using platform::COLORREF;
using platform::DeviceContext;

namespace {

constexpr COLORREF kPanelShadow = 0x808080;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

// Rows of the header lines and of the statistics box, from the area's top.
constexpr double kRows[] = {0.81, 0.85, 0.89, 0.93};

struct HeaderLine {
    int part;
    const char* longLabel;
    const char* shortLabel;
};

constexpr HeaderLine kHeaderLines[] = {
    {graph::kCustomerLine, "Customer: ", "Cust: "},
    {graph::kPartNumberLine, "Part Number: ", "PN#: "},
    {graph::kCharacteristicLine, "Characteristic: ", "Char: "},
    {graph::kSubgroupsLine, "Subgroups: ", "SG's: "},
};

// trunc(f x extent) with f in single precision, as the panel's edges are.
int Single(float f, int extent)
{
    return int(double(f) * extent);
}

QString Format(const char* format, double value)
{
    return QString::fromStdString(stats::FormatValue(format, value));
}

// Text on a status colour is black on yellow and white on red, green and
// blue; on any other panel it is black.
COLORREF TextColourOn(COLORREF panel)
{
    switch (panel) {
    case 0x0000FF:
    case 0x008000:
    case 0xFF0000:
        return kWhite;
    default:
        return kBlack;
    }
}

} // namespace

class Graph::Panel {
public:
    Panel(const Graph& graph, DeviceContext* dc);

    void DrawFrame() const;
    // The subgroups line returns what it covers: its label and the box under
    // its value, shadow included.
    QRect DrawHeaderLine(const HeaderLine& line) const;
    // Panel colour over a box of an earlier subgroups line.
    void Erase(const QRect& box) const;
    void DrawStatistics() const;

private:
    int Width(const QString& text, int height) const;
    int RowY(int row) const { return m_g.m_AreaTop + int(kRows[row] * m_g.m_AreaHeight); }
    int ValueColumn() const { return m_g.m_AreaLeft + int(0.18 * m_g.m_AreaWidth); }
    // Where the statistics rows end, 2 pixels inside the panel's right edge.
    int StatisticsRight() const { return m_g.m_AreaLeft + Single(0.97f, m_g.m_AreaWidth) - 2; }
    // The rows of the statistics box; `kind` is the chart type, whose first
    // letter tells an attribute chart's capability figure.
    QStringList StatisticsRows(const QString& kind) const;
    // label + the figure in its longest form that fits the statistics box
    // + after; the label alone where there is no figure to give (no measured
    // subgroup, a figure that cannot be computed or has no room).
    QString Figure(const QString& label, const QString& format, double value, const QString& after = {}) const;
    // A statistics row as drawn: cut where it would reach left of the value
    // column, so that it ends inside the panel whatever its length.
    QString FittedStatistic(const QString& row) const;
    // A header line's value, ending in "..." where label and value from
    // textLeft, and `margin` pixels after them, would reach the statistics
    // text of their row.
    QString FittedValue(const QString& label, const QString& value, int textLeft, int row, int height,
                        int margin) const;
    // Shortens the characteristic line's label, then its height down to the
    // smallest text, until label and value fit in 0.68 of the width.
    void FitCharacteristic(const HeaderLine& line, const QString& value, QString& label, int& height) const;

    const Graph& m_g;
    DeviceContext* m_dc;
    QString m_face;
    int m_fitted = 0; // the fitted size before the text scale
    int m_height = 0; // the text height of the panel
    COLORREF m_colour;
};

Graph::Panel::Panel(const Graph& graph, DeviceContext* dc)
    : m_g(graph), m_dc(dc), m_face(graph.Font()), m_colour(TextColourOn(graph.m_PanelColour))
{
    const int w = m_g.m_AreaWidth, h = m_g.m_AreaHeight;
    // As tall as a quarter of the panel's rows allow, but "1234: = 90" must
    // fit in a sixth of the width; five steps at most either way.
    int s = std::min(w / 26, h / 26);
    const int wanted = int(0.18 * h) / 4;
    for (int pass = 0; pass < 5; ++pass) {
        int cy = 0;
        MeasureText(QStringLiteral("XXX"), m_face, s, nullptr, &cy, m_dc);
        if (cy >= wanted)
            break;
        ++s;
    }
    for (int pass = 0; pass < 5 && Width(QStringLiteral("1234: = 90"), s) > w / 6; ++pass)
        --s;
    m_fitted = std::max(s, 6);
    // No smaller than any chart text: what does not fit then ends in "..."
    // or is left out.
    m_height = std::max(graph::kSmallestText, int(m_fitted * m_g.m_TextScale));
}

int Graph::Panel::Width(const QString& text, int height) const
{
    int cx = 0;
    MeasureText(text, m_face, height, &cx, nullptr, m_dc);
    return cx;
}

void Graph::Panel::DrawFrame() const
{
    const int w = m_g.m_AreaWidth, h = m_g.m_AreaHeight;
    DrawBox(m_g.m_AreaLeft + Single(0.03f, w), graph::PanelTop(m_g.m_AreaTop, h), m_g.m_AreaLeft + Single(0.97f, w),
            m_g.m_AreaTop + Single(0.98f, h), m_g.m_ShadowDepth, m_g.m_PanelColour, kPanelShadow, 0, 0, m_dc);
}

void Graph::Panel::Erase(const QRect& box) const
{
    FillBox(box.left(), box.top(), box.right(), box.bottom(), m_g.m_PanelColour, m_dc);
}

// Label and value are one text whose label's colon ends at x0.
QRect Graph::Panel::DrawHeaderLine(const HeaderLine& line) const
{
    const int w = m_g.m_AreaWidth;
    const int x0 = ValueColumn();
    const int labelRoom = x0 - (m_g.m_AreaLeft + int(0.03 * w));
    QString value = m_g.m_Text;
    int height = m_height;
    QString label = QString::fromLatin1(line.longLabel);
    if (Width(label, height) > labelRoom)
        label = QString::fromLatin1(line.shortLabel);
    if (line.part == graph::kCharacteristicLine)
        FitCharacteristic(line, value, label, height);

    if (line.part == graph::kCustomerLine
        && options::OptionText(m_g.SpecialOptions().toStdString()).Has(options::keywords::kFontDump))
        label = QString::asprintf("F = %d, %d : ", m_fitted, m_height) + label;
    const int tab = int(label.size()) - 1;
    const int row = line.part - graph::kCustomerLine;
    const int y = RowY(row);

    if (line.part == graph::kSubgroupsLine) {
        const int room = int(0.6 * w);
        const int valueWidth = Width(value, height);
        if (valueWidth > room)
            height = std::max(graph::kSmallestText, int(height * (0.6 * w) / valueWidth));
    }
    // The subgroups value's box and its shadow stand out right of the
    // value. A label that would reach out of the panel, or a value of which
    // not even "..." fits, leaves the line out.
    const int depth = std::max(1, m_g.m_ShadowDepth / 2);
    const int margin = line.part == graph::kSubgroupsLine ? 2 + depth : 0;
    const int textLeft = x0 - Width(label.left(tab), height);
    const QString fitted = FittedValue(label, value, textLeft, row, height, margin);
    if (textLeft <= m_g.m_AreaLeft + Single(0.03f, w) || (fitted.isEmpty() && !value.isEmpty()))
        return {};
    value = fitted;

    QRect box;
    if (line.part == graph::kSubgroupsLine) {
        // The value stands on a framed box of the panel's colour.
        const int valueX = x0 - Width(label.left(tab), height) + Width(label, height);
        const QPoint topLeft(valueX - 2, y), bottomRight(valueX + Width(value, height) + 2, y + height);
        DrawBox(topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y(), depth, m_g.m_PanelColour, kPanelShadow, 0, 0,
                m_dc);
        // The label with it: text drawn twice would come out heavier.
        box = QRect(topLeft, bottomRight + QPoint(depth, depth)) | QRect(textLeft, y, valueX - textLeft, height + 1);
    }
    TextOut2(label + value, x0, y, tab, m_colour, platform::kTransparentBack, m_face, height, m_dc);
    return box;
}

void Graph::Panel::FitCharacteristic(const HeaderLine& line, const QString& value, QString& label,
                                     int& height) const
{
    const int room = int(0.68 * m_g.m_AreaWidth);
    if (Width(label + value, height) <= room)
        return;
    label = QString::fromLatin1(line.shortLabel);
    while (height > graph::kSmallestText && Width(label + value, height) > room)
        --height;
}

QString Graph::Panel::FittedValue(const QString& label, const QString& value, int textLeft, int row,
                                  int height, int margin) const
{
    const QStringList rows = StatisticsRows(m_g.m_pOwner ? m_g.m_pOwner->m_ChartType : QString());
    int limit = StatisticsRight();
    if (row < int(rows.size()))
        limit -= Width(FittedStatistic(rows[row]), m_height) + Width(QStringLiteral(" "), m_height);
    return ElideText(value, m_face, height, limit - margin - textLeft - Width(label, height), m_dc);
}

QString Graph::Panel::FittedStatistic(const QString& row) const
{
    return ElideText(row, m_face, m_height, StatisticsRight() - ValueColumn(), m_dc);
}

QString Graph::Panel::Figure(const QString& label, const QString& format, double value, const QString& after) const
{
    if (m_g.m_Count <= 0 || !m_g.m_Measured)
        return label;
    if (!std::isfinite(value))
        return label + QString::fromLatin1(stats::kUndefinedText);
    // The figure's place is the right half of the room; where not even its
    // shortest form fits there, the whole room.
    const int room = StatisticsRight() - ValueColumn();
    for (const int place : {room / 2, room}) {
        const QString text = FittedFigure(format, value, [&](const QString& form) {
            return Width(label + form + after, m_height) <= place;
        });
        if (!text.isEmpty())
            return label + text + after;
    }
    return label;
}

QStringList Graph::Panel::StatisticsRows(const QString& kind) const
{
    if (m_g.m_pOwner && m_g.m_pOwner->m_HistogramMode == 2)
        return {QStringLiteral("Corr Coeff: ") + histogram_page::CorrelationText(m_g.m_Correlation),
                QStringLiteral("R-Squared: ") + histogram_page::CorrelationText(m_g.m_RSquared)};
    const CQuorinDoc* doc = m_g.m_pOwner ? m_g.m_pOwner->m_pDoc : nullptr;
    if (m_g.IsAttribute()) {
        auto count = [](double v) { return Format("%#6.2f", v).trimmed(); };
        const QChar letter = kind.isEmpty() ? QChar() : kind.front();
        const bool counts = letter == u'C' || letter == u'N' || letter == u'U';
        return {QStringLiteral("# of N.C.'s = ") + count(m_g.m_TotalNc),
                QStringLiteral("N.C. pieces = ") + count(m_g.m_NcPieces),
                QStringLiteral("# of pieces = ") + count(m_g.m_Pieces),
                counts ? Figure(QStringLiteral("Capability = "), QStringLiteral("%#6.2f"), m_g.m_Cpk)
                       : Figure(QStringLiteral("Capability = "), QStringLiteral("%#6.2f %%"), m_g.m_Cpk * 100.0)};
    }
    const QString calcs = doc && !doc->m_FmtCalcs.isEmpty() ? doc->m_FmtCalcs : QStringLiteral("%6.3f");
    QString sdType = m_g.m_SigmaByRange ? QStringLiteral("SD type = R/d2") : QStringLiteral("SD type = RMS");
    if (doc && options::OptionText(m_g.SpecialOptions().toStdString()).Has(options::keywords::kDumpD2))
        sdType += Format(" D2 = %f", doc->m_D2);
    const bool performance = doc && doc->m_SdRms;
    const QString cp = performance ? QStringLiteral("Pp = ") : QStringLiteral("Cp = ");
    const bool figures = m_g.m_Count > 0 && m_g.m_Measured;
    return {Figure(QStringLiteral("Std Dev = "), calcs, m_g.m_Sigma, QStringLiteral(" ")),
            sdType,
            m_g.m_SpecKind < 0.0 ? cp + (figures ? QStringLiteral("Unilat.") : QString())
                                 : Figure(cp, QStringLiteral("%7.3f"), m_g.m_Cp),
            Figure(performance ? QStringLiteral("Ppk = ") : QStringLiteral("Cpk = "), QStringLiteral("%7.3f"),
                   m_g.m_Cpk)};
}

// Each row ends 2 pixels inside the panel's right edge.
void Graph::Panel::DrawStatistics() const
{
    const int right = StatisticsRight();
    const QStringList rows = StatisticsRows(m_g.m_Text);
    for (int row = 0; row < int(rows.size()); ++row) {
        const QString text = FittedStatistic(rows[row]);
        if (text.isEmpty())
            continue;
        TextOut2(text, right - Width(text, m_height), RowY(row), 0, m_colour, platform::kTransparentBack, m_face,
                 m_height, m_dc);
    }
}

void Graph::DrawPanel(DeviceContext* dc)
{
    if (m_Small)
        return;
    const Panel panel(*this, dc);
    if (m_Part == graph::kHeaderFrame) {
        panel.DrawFrame();
        m_SubgroupsBox = {};
    } else if (m_Part == graph::kStatisticsBox) {
        panel.DrawStatistics();
    } else if (m_Part == graph::kSubgroupsLine) {
        // Drawn again without the panel (a step through the subgroups):
        // the old line, whose box may be wider, goes first.
        if (!m_SubgroupsBox.isNull())
            panel.Erase(m_SubgroupsBox);
        m_SubgroupsBox = panel.DrawHeaderLine(kHeaderLines[m_Part - graph::kCustomerLine]);
    } else {
        panel.DrawHeaderLine(kHeaderLines[m_Part - graph::kCustomerLine]);
    }
}
