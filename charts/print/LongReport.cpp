/*
 * Draws one page of the long report: a line of text and figures for each subgroup, with sideways
 * plots beside it. DrawLongReportPage checks its pointers and builds a LongReportTable, whose
 * constructor settles the number of subgroups, the page's lines, both scales and the text slots.
 * Draw then puts down the text lines, the frames, the titles and scale figures, and the points
 * last. Text and points take their heights from LineY, which keeps a point on its subgroup's line.
 * The scales cover the subgroups of the whole report, so they do not change from page to page.
 */
#include "charts/print/LongReport.h"

#include "charts/DrawingRoutines.h"
#include "charts/FittedPrint.h"
#include "charts/graph/GraphScale.h"
#include "charts/print/PrintDataTable.h"
#include "charts/stats/PointJudgement.h"
#include "charts/stats/ValueFormat.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "platform/draw/Colour.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace chartprint {
namespace {

using platform::COLORREF;
using platform::kBlack;
using platform::kTransparentBack;

// Page 1 holds ten lines fewer because its table starts ten grid rows lower: 25 + 2 + 39 and 15 +
// 2 + 49 both put the last line on row 66. Change a count together with its topRow.
constexpr int kFirstPageLines = 40;
constexpr int kPageLines = 50;

// Where the report finds its texts: the slot in the text record of the
// Date fields DATE and TIME and of the text fields it prints.
struct TextSlots {
    int date = -1, time = -1, lcn = -1, notes = -1, other2 = -1;
};

// Slots number the text and Date fields together in field order, other types skipped: with the
// fields DATE, a sample and NOTES, the date has slot 0 and the notes slot 1. Names are matched in
// upper case; when two fields fit the same entry the later one wins, and an entry without a field
// stays at -1.
TextSlots FindTextSlots(const CQuorinDoc& doc)
{
    TextSlots found;
    int slot = 0;
    for (int f = 0; f < doc.m_NumFields; ++f) {
        const QString type = doc.m_FieldType.value(f);
        if (type != "text" && type != "Date")
            continue;
        const QString name = doc.m_FieldName.value(f).toUpper();
        if (type == "Date" && name == "DATE")
            found.date = slot;
        else if (type == "Date" && name == "TIME")
            found.time = slot;
        else if (type == "text" && (name == "LCN" || name == "LOT CTRL #"))
            found.lcn = slot;
        else if (type == "text" && (name == "NOTES" || name == "OTHER 1"))
            found.notes = slot;
        else if (type == "text" && name == "OTHER 2")
            found.other2 = slot;
        ++slot;
    }
    return found;
}

struct Plot {
    int left = 0, right = 0;
    MiniScale scale;
    int X(double v) const { return MiniX(v, scale, left, right); }
};

class LongReportTable {
public:
    LongReportTable(const LongReportInput& in, platform::DeviceContext* dc)
        : m_in(in), m_doc(*in.doc), m_s(*in.stats), m_l(*in.layout), m_dc(dc)
    {
        const int W = m_l.W;
        m_w = m_l.w;
        m_x01 = int(0.01 * W);
        m_x98 = int(0.98 * W);
        // Line widths grow with the page but have a floor: a width W of 2100 gives 4, 5 and 9, and
        // one of 200 gives 3, 1 and 1.
        m_b = std::max(int(0.002 * W), 3);
        m_d = 1 + int(0.002 * W);
        m_f = 1 + int(0.004 * W);
        m_height = m_l.FontHeight(10);
        MeasureText(" ", m_in.font, m_height, &m_blank, nullptr, m_dc);
        m_attribute = m_doc.m_AttributeFlag == 1;
        const int n = std::min(in.numSgs, int(m_s.m_UpperValues.size()));
        // Bounded by both value vectors, since DrawLine and DrawPoints index them without a check.
        // The page's lines and the scales below use this count, so it has to be settled first.
        m_numSgs = std::min(n, int(m_s.m_LowerValues.size()));
        m_page = LongReportLines(in.page, SubgroupsHeld(m_doc, m_numSgs));
        m_range = {int(0.6 * W), int(0.75 * W), RangeScale(m_s, m_numSgs, m_doc.m_ChartDefaults[1])};
        m_average = {int(0.78 * W), m_x98, AverageScale(m_s, m_numSgs, m_doc.m_ChartDefaults[0], m_attribute)};
        m_figures = m_doc.m_FmtCalcs.isEmpty() ? std::string("%6.3f") : m_doc.m_FmtCalcs.toStdString();
        m_scaleEnds = m_doc.m_FmtCalcs.isEmpty() ? std::string("%6.3f") : m_doc.m_FmtScale.toStdString();
        m_slots = FindTextSlots(m_doc);
    }

    void Draw()
    {
        DrawHeadings();
        for (int k = 0; k < m_page.count; ++k)
            DrawLine(k);
        DrawFrames();
        DrawTitles();
        DrawScaleEnds();
        if (!m_attribute)
            DrawPoints(m_range, m_s.m_LowerValues, [](double v) { return v >= 0; });
        DrawPoints(m_average, m_s.m_UpperValues, [](double v) { return v != stats::kNoUpperPoint; });
    }

private:
    int Y(int row) const { return GridRowY(m_l, row); }
    // The headings take rows topRow and topRow + 1, so line k = 0 of page 1 stands on row 27.
    int LineY(int k) const { return Y(m_page.topRow + 2 + k); }
    // Half-way down the line of subgroup k: where its point stands.
    int PointY(int k) const { return (LineY(k) + Y(m_page.topRow + 3 + k)) / 2; }

    void Text(const QString& text, int x, int y, int height = 0) const
    {
        TextOutSimple(text, x, y, kBlack, kTransparentBack, m_in.font, height ? height : m_height, m_dc);
    }
    // A text or figure at x that keeps a blank before `limit`.
    void TextIn(const QString& text, int x, int limit, int y) const
    {
        PrintTextIn(text, x, y, limit - m_blank, kBlack, m_in.font, m_height, m_dc);
    }
    void FigureIn(const std::string& format, double v, int x, int limit, int y) const
    {
        PrintFigureIn(QString::fromStdString(format), v, x, y, limit - m_blank, kBlack, m_in.font, m_height, m_dc);
    }

    bool SizeOne() const { return m_s.m_SgSizeUsed == 1; }
    int Window() const { return m_s.m_MovingWindow; }

    void DrawHeadings()
    {
        const int s = m_page.topRow, w = m_w;
        Text("SG", 3 * w, Y(s + 1));
        Text("Date", 8 * w, Y(s + 1));
        Text("Time", 18 * w, Y(s + 1));
        if (!m_attribute)
            Text(SizeOne() ? "Moving Rge" : "Range", 30 * w, Y(s + 1));
        // For subgroups of one the moving window decides: 1 gives "Individual", 3 gives "Moving
        // Avg".
        Text(!SizeOne() ? "Average" : Window() == 1 ? "Individual" : "Moving Avg", 39 * w, Y(s + 1));
        Text("o", 48 * w, Y(s));
        Text("o", 48 * w, (Y(s) + Y(s + 1)) / 2);
        Text("c", 48 * w, Y(s + 1));
        Text("LCN", 50 * w, Y(s + 1));
        Text("Notes", 61 * w, Y(s + 1));
        int cx = 0, cy = 0;
        MeasureText("X", m_in.font, m_height, &cx, &cy, m_dc);
        ::DrawLine(m_x01, Y(s + 1) + cy, m_x98, Y(s + 1) + cy, kBlack, m_b, platform::PS_SOLID, m_dc);
    }

    QString SlotText(int sg, int slot) const { return slot < 0 ? QString() : m_doc.SgText(sg, slot); }

    // Prints subgroup line k of the page; k = 0 on page 2 is index 40, numbered 41. The name hides
    // the free DrawLine inside the class, which is why the calls that draw a line carry a leading
    // ::.
    void DrawLine(int k)
    {
        const int i = m_page.first + k, y = LineY(k), w = m_w;
        const bool valid = i < int(m_s.m_SgValid.size()) && m_s.m_SgValid[std::size_t(i)];
        TextOut2(QString::asprintf("%3d%s", i + 1, valid ? "    " : " inv"), 5 * w, y, 3, kBlack, kTransparentBack,
                 m_in.font, m_height, m_dc);
        TextIn(SlotText(i, m_slots.date), 8 * w, 18 * w, y);
        QString time = SlotText(i, m_slots.time);
        if (m_in.app)
            FormatSubgroupTime(*m_in.app, 1, SlotText(i, m_slots.time), &time);
        TextIn(time, 18 * w, (m_attribute ? 39 : 30) * w, y);
        const int firstPlot = m_attribute ? m_average.left : m_range.left;
        TextIn(SlotText(i, m_slots.lcn), 50 * w, 61 * w, y);
        TextIn(SlotText(i, m_slots.notes).left(20), 61 * w, 71 * w, y);
        TextIn(SlotText(i, m_slots.other2).left(20), 71 * w, firstPlot, y);

        // There is one mark per line. The average is tested after the range, so when both are
        // outside their limits the "X" replaces the "R".
        const char* mark = " ";
        const double lower = m_s.m_LowerValues[std::size_t(i)], upper = m_s.m_UpperValues[std::size_t(i)];
        if (!m_attribute && lower >= 0) {
            FigureIn(m_figures, lower, 30 * w, 39 * w, y);
            if (stats::IsOutside(lower, stats::LowerLimits(m_s)))
                mark = "R";
        }
        if (upper != stats::kNoUpperPoint) {
            FigureIn(m_figures, upper, 39 * w, 48 * w, y);
            // Judged by the limits for subgroup i, while the dashed lines of DrawFrames come from
            // one set for the whole plot.
            if (stats::IsOutside(upper, stats::UpperLimitsAt(m_s, i)))
                mark = "X";
        }
        Text(mark, 48 * w, y);
    }

    // Frames, grid, centre lines and dashed limits of the plots.
    void DrawFrames()
    {
        const int top = LineY(0), bottom = Y(m_page.topRow + 2 + m_page.count);
        auto vertical = [&](int x, int y1, int y2, int width) { ::DrawLine(x, y1, x, y2, kBlack, width, platform::PS_SOLID, m_dc); };
        auto limits = [&](const Plot& plot, const stats::PointLimits& set) {
            for (int k = 0; k < m_page.count; k += 2)
                for (const std::optional<double>& limit : {set.lower, set.upper})
                    if (limit)
                        vertical(plot.X(*limit), LineY(k), LineY(k + 1), m_d);
        };
        if (!m_attribute) {
            DrawBox(m_range.left, top, m_range.right, bottom, m_f, platform::kWhite, 0x808080, -1, 0, m_dc);
            // The range scale starts at 0, so j steps need no offset. RangeScale makes one
            // interval fewer than there are grid lines: with 6 lines, j = 5 falls on the right
            // edge.
            for (int j = 0; j < m_doc.m_ChartDefaults[1]; ++j)
                vertical(m_range.X(j * m_range.scale.step), top, bottom, 2);
            vertical(m_range.X(m_s.m_CentreLineR), top, bottom, m_d);
            limits(m_range, stats::LowerLimits(m_s));
        }
        DrawBox(m_average.left, top, m_average.right, bottom, m_f, platform::kWhite, 0x808080, -1, 0, m_dc);
        for (int j = 0; j < m_doc.m_ChartDefaults[0]; j += 2)
            vertical(m_average.X(m_average.scale.low + j * m_average.scale.step), top, bottom, 2);
        vertical(m_average.X(m_s.m_CentreLine), top, bottom, m_d);
        limits(m_average, stats::UpperLimits(m_s));
    }

    void DrawTitles()
    {
        const int y = Y(m_page.topRow), w = m_w, bold = m_height + kBoldOffset;
        if (m_attribute)
            Text("  ", 87 * w, y, bold);
        else if (!SizeOne())
            Text("Ranges", 87 * w, y, bold);
        else if (Window() > 1)
            Text(QString::asprintf("Moving Ranges (%d)", Window()), 83 * w, y, bold);
        else
            Text("Moving Ranges", 84 * w, y, bold);

        // The longer titles start further left. An attribute title replaces the text below but
        // keeps the x chosen here.
        QString title = "Averages";
        int x = 114 * w;
        if (SizeOne() && Window() > 1) {
            title = QString::asprintf("Moving Averages (%d)", Window());
            x = 109 * w;
        } else if (SizeOne()) {
            title = "Individuals";
            x = 113 * w;
        }
        if (m_attribute) {
            const QChar letter = m_in.chartLetter.toUpper();
            title = letter == 'U' ? "U Chart" : letter == 'N' ? "NP Chart" : letter == 'C' ? "C Chart" : "P Chart";
        }
        Text(title, x, y, bold);
    }

    void DrawScaleEnds()
    {
        const int y = Y(m_page.topRow + 1), w = m_w;
        if (!m_attribute) {
            FigureIn(m_scaleEnds, 0.0, 79 * w, 95 * w, y);
            FigureIn(m_scaleEnds, m_range.scale.High(), 95 * w, 103 * w, y);
        }
        FigureIn(m_scaleEnds, m_average.scale.low, 103 * w, 126 * w, y);
        FigureIn(m_scaleEnds, m_average.scale.High(), 126 * w, m_l.W, y);
    }

    // The points of one plot; valid subgroups' points joined in order,
    // invalidated ones standing alone.
    template <typename HasPoint>
    void DrawPoints(const Plot& plot, const std::vector<double>& values, HasPoint hasPoint)
    {
        // Only valid subgroups move the joint on: if the second of three is invalid it gets its
        // box, and the line runs from the first to the third. A subgroup without a point is
        // bridged the same way. Nothing is carried over from the page before, so a page starts a
        // new line.
        bool earlier = false;
        int ex = 0, ey = 0;
        for (int k = 0; k < m_page.count; ++k) {
            const int i = m_page.first + k;
            const double v = values[std::size_t(i)];
            if (!hasPoint(v))
                continue;
            const int x = plot.X(v), y = PointY(k);
            DrawBox(x - m_d, y - m_d, x + m_d, y + m_d, 0, kBlack, 0, 0, 0, m_dc);
            if (i >= int(m_s.m_SgValid.size()) || !m_s.m_SgValid[std::size_t(i)])
                continue;
            if (earlier)
                ::DrawLine(ex, ey, x, y, kBlack, 2, platform::PS_SOLID, m_dc);
            earlier = true;
            ex = x;
            ey = y;
        }
    }

    const LongReportInput& m_in;
    const CQuorinDoc& m_doc;
    const stats::StatisticsBlock& m_s;
    const PrintLayout& m_l;
    platform::DeviceContext* m_dc;
    int m_w = 0, m_x01 = 0, m_x98 = 0, m_b = 0, m_d = 0, m_f = 0, m_height = 0, m_blank = 0;
    bool m_attribute = false;
    int m_numSgs = 0;
    LongReportPage m_page;
    Plot m_range, m_average;
    std::string m_figures, m_scaleEnds;
    TextSlots m_slots;
};

} // namespace

LongReportPage LongReportLines(int page, int numSgs)
{
    LongReportPage p;
    if (page <= 1) {
        p.count = std::min(numSgs, kFirstPageLines);
        return p;
    }
    // Page 2 starts at 1 * 50 - 10 = 40, page 3 at 90. A page past the last subgroup has a
    // negative remainder, which the next line turns into a count of 0.
    p.first = (page - 1) * kPageLines - (kPageLines - kFirstPageLines);
    p.count = std::max(0, std::min(numSgs - p.first, kPageLines));
    p.topRow = 15;
    return p;
}

MiniScale RangeScale(const stats::StatisticsBlock& stats, int numSgs, int gridLines)
{
    // Starting from the upper limit keeps its dashed line on the plot when the ranges are all
    // smaller; a negative limit gives way to 0.
    double top = std::max(stats.m_UCLR, 0.0);
    for (int i = 0; i < numSgs; ++i)
        if (const double v = stats.m_LowerValues[std::size_t(i)]; v != stats::kNoLowerPoint)
            top = std::max(top, v);
    MiniScale scale;
    // At least one interval, so that a single grid line does not lead to a division by zero below.
    scale.intervals = std::max(gridLines - 1, 1);
    scale.step = graph::NiceStepAbove(top / scale.intervals);
    return scale;
}

MiniScale AverageScale(const stats::StatisticsBlock& stats, int numSgs, int gridLines, bool attribute)
{
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (int i = 0; i < numSgs; ++i)
        if (const double v = stats.m_UpperValues[std::size_t(i)]; v != stats::kNoUpperPoint) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    const stats::PointLimits limits = stats::UpperLimits(stats);
    for (const std::optional<double>& limit : {limits.lower, limits.upper})
        if (limit) {
            low = std::min(low, *limit);
            high = std::max(high, *limit);
        }
    MiniScale scale;
    scale.intervals = std::max(gridLines - 1, 1);
    if (attribute) {
        scale.step = graph::NiceStepAbove((high - low) / scale.intervals);
        return scale;
    }
    // Dividing by two intervals fewer than the scale has leaves room at both ends: data from 9 to
    // 13 with 7 grid lines asks for 4 / 4 = 1, although the scale has 6 intervals.
    scale.step = graph::NiceStepAbove((high - low) / std::max(gridLines - 3, 1));
    const double mid = (low + high) / 2;
    // Moves the low end to a multiple of the step: with the middle at 11.3, a step of 1 and 6
    // intervals, 8.3 becomes 8. The cast cuts towards zero, so a negative low end moves up
    // instead, into the spare room.
    scale.low = double(static_cast<long long>((mid - scale.intervals * scale.step / 2) / scale.step)) * scale.step;
    return scale;
}

int MiniX(double v, const MiniScale& scale, int left, int right)
{
    // Straight-line mapping: 5 on a scale from 0 to 10 between 600 and 750 gives 675. Values off
    // the scale land outside the plot, not on its edge; the clamp only keeps the result within
    // what an int can hold.
    const double x = (v - scale.low) / (scale.High() - scale.low) * (right - left) + left;
    return int(std::clamp(x, -1.0e6, 1.0e6));
}

void DrawLongReportPage(const LongReportInput& in, platform::DeviceContext* dc)
{
    // Without a layout, document or statistics nothing is drawn. `app` may be null; the times are
    // then printed as stored.
    if (!in.layout || !in.doc || !in.stats)
        return;
    LongReportTable(in, dc).Draw();
}

} // namespace chartprint
