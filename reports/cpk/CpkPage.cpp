/*
 * Prints the capability report: a header with column headings, the rows, then a summary, customer
 * group figures and a Pareto chart. Only PrintDirReportHeader begins a page, so it has to come
 * first; the sections after it ask Fits for the lines they need and call it again when there is no
 * room. They share the current Y position and the column positions worked out in the constructor,
 * and each sets its text size before measuring or drawing.
 */
#include "reports/cpk/CpkPage.h"

#include "charts/DrawingRoutines.h"
#include "document/options/OptionKeywords.h"
#include "document/options/OptionText.h"
#include "platform/draw/PainterDC.h"
#include "reports/cpk/CpkRow.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

namespace kw = options::keywords;

// The column fractions are single-precision values: 0.16 is 0.1599999964,
// so a product that is whole in decimal can come out one lower.
constexpr std::array<float, CpkReportRow::kColumns - 1> kColumnFractions = {
    0.16f, 0.30f, 0.42f, 0.48f, 0.56f, 0.64f, 0.72f, 0.80f, 0.85f, 0.91f};
constexpr float kRuleFractions[2] = {0.033f, 0.1f};

// The two heading lines of each column; variable pass, then attribute pass.
struct Heading {
    const char* first;
    const char* second;
};
constexpr Heading kVariableHeadings[CpkReportRow::kColumns] = {
    {"", "Part Number"}, {"", "Characteristic"}, {"Dept.", "Process"}, {"SG's", "in File"},
    {"valid SG's", "in Query"}, {"", "Average"}, {"", "R-Bar"}, {"Std.", "Dev."},
    {" SD", "Type"}, {" CP", "Index"}, {"", "Capability"}};
constexpr Heading kAttributeHeadings[CpkReportRow::kColumns] = {
    {"", "Part Number"}, {"", "Characteristic"}, {"Dept.", "Process"}, {"SG's", "in File"},
    {"valid SG's", "in Query"}, {"P Bar", "(0-100%)"}, {"# of", "pcs."}, {"", "NC's"},
    {"NC", "pcs."}, {"", ""}, {"", "Capability"}};

} // namespace

CpkPage::CpkPage(platform::PrinterDC& dc, const QString& fontFace, const reports::ReportMetrics& metrics,
                 const Titles& titles, const CpkRowFormats& formats)
    : ReportPage(dc, fontFace, metrics), m_Titles(titles), m_Formats(formats)
{
    m_ColumnX[0] = m.margin;
    // Column 0 stands at the margin and has no fraction, hence k - 1. The cast truncates: with m.W
    // at 1000, 0.16f puts column 1 at 159 past the margin and 0.30f puts column 2 at 300.
    for (std::size_t k = 1; k < m_ColumnX.size(); ++k)
        m_ColumnX[k] = m.margin + int(m.W * double(kColumnFractions[k - 1]));
    // The fractions count on 70 lines to a page and grow when there are fewer: 0.1 is 7 lines of
    // 70, and at 50 lines per page it becomes 0.14, again 7 lines.
    for (int i = 0; i < 2; ++i)
        m_RuleY[i] = m.U + (double(kRuleFractions[i]) * 70 / m.linesPerPage) * (m.T - m.U);
    SetCurrentY(m.lineHeight);
}

void CpkPage::PrintDirReportHeader(CpkPass pass)
{
    BeginPage();
    DoubleRule(int(m_RuleY[0]), true);
    DoubleRule(int(m_RuleY[1]), false);

    SetSize(16);
    // Measured after SetSize(16), since the title's own height decides how far above the first
    // rule it starts.
    const int titleY = int(m_RuleY[0] - 1.2 * TextHeight(m_Titles.report));
    SetCurrentY(titleY);
    CentredText(m_Titles.report);
    Advance(2);

    SetSize(12);
    const int indent = TextWidth("W");
    const int dateX = int(m.W * 0.82);
    TextIn("Directory Report using Part Files from Folder:  " + m_Titles.folder, indent,
           dateX - TextWidth("Date of Report:"));
    Text("Date of Report: " + reports::ReportDate(), dateX, 15);
    const QString page = QString("Page %1").arg(PageNumber());
    Text(page, m.W - TextWidth("N") - TextWidth(page));
    Advance(2);
    TextIn("Query Selection: " + m_Titles.query, indent, RightEdge());

    SetSize(14);
    Advance(4);
    const QString kind = pass == CpkPass::Variable ? "Variable" : "Attribute";
    Text(kind, CentredX(kind));
    Advance();
    DoubleRule(CurrentY() + m.lineHeight / 2, true);

    SetSize(12);
    Advance();
    PrintColumnHeadings(pass);
    Advance(2);
    Line(1, m.W - 1, CurrentY() + m.lineHeight / 2, 3);
    Advance();
}

// Each column starts again from `first` and puts its second line one below. The position is back
// at `first` on return, so the caller has to advance past both lines itself.
void CpkPage::PrintColumnHeadings(CpkPass pass)
{
    const int first = CurrentY();
    for (int k = 0; k < CpkReportRow::kColumns; ++k) {
        Heading h = pass == CpkPass::Variable ? kVariableHeadings[k] : kAttributeHeadings[k];
        if (pass == CpkPass::Variable && k == 6 && m_Formats.surplus)
            h = {"Surplus", "over LSL"};
        if (pass == CpkPass::Attribute && k == 5 && m_Formats.attrScale == 1.0)
            h.second = "(0-1.0)";
        SetCurrentY(first);
        Text(h.first, ColumnX(k));
        Advance();
        Text(h.second, ColumnX(k));
    }
    SetCurrentY(first);
}

void CpkPage::PrintRows(const QList<CpkReportRow>& rows, CpkPass pass)
{
    for (const CpkReportRow& row : rows) {
        if (!Fits(2))
            PrintDirReportHeader(pass);
        PrintRow(row, pass);
        Advance();
    }
    Advance();
    DoubleRule(CurrentY(), false);
    Advance();
}

// Columns 1 and 2 print at size 8 when the name or the dept/process is
// wider than its column.
void CpkPage::PrintRow(const CpkReportRow& row, CpkPass pass)
{
    SetSize(10);
    const bool small = TextWidth(row.texts[1]) > ColumnX(2) - ColumnX(1) ||
                       TextWidth(row.texts[2]) > ColumnX(3) - ColumnX(2);
    for (int k = 0; k < CpkReportRow::kColumns; ++k) {
        if (k == 9 && pass == CpkPass::Attribute)
            continue;
        // Set on every turn, because column 3 has to return to size 10 after columns 1 and 2 were
        // printed at 8.
        SetSize(small && (k == 1 || k == 2) ? 8 : 10);
        const int right = k + 1 < CpkReportRow::kColumns ? ColumnX(k + 1) : RightEdge();
        const std::size_t at = std::size_t(k);
        // An empty format marks a text column; otherwise the number in `values` is printed instead
        // of the text.
        if (row.formats[at].isEmpty())
            TextIn(row.texts[at], ColumnX(k), right);
        else
            FigureIn(row.formats[at], row.values[at], ColumnX(k), right);
    }
}

// Prints one line per band from counts made beforehand: in the variable pass index 0 is above
// `high`, 1 to 3 go down to below `low`, and 4 is undefined. The attribute pass has one count per
// line, so its calls give 0 for `cpk`.
void CpkPage::PrintSummary(CpkPass pass, const CpkCounters& c, const CpkBands& b)
{
    if (!Fits(9))
        PrintDirReportHeader(pass);
    SetSize(14);
    const int cpX = ColumnX(5), cpkX = (ColumnX(5) + ColumnX(6)) / 2;
    Text("Capability Summary", LabelX());
    if (pass == CpkPass::Variable) {
        Text("Cp", cpX);
        Text("Cpk", cpkX);
    }
    Advance();
    DoubleRule(CurrentY() + m.lineHeight / 2, true, ColumnX(2), ColumnX(6));
    Advance();
    SetSize(12);
    const auto line = [&](const QString& label, int cp, int cpk) {
        Text(label, LabelX());
        if (pass == CpkPass::Variable) {
            Text(QString::asprintf("%3d", cp), cpX);
            Text(QString::asprintf("%3d", cpk), cpkX);
        } else {
            Text(QString::number(cp), cpX);
        }
        Advance();
    };
    if (pass == CpkPass::Variable) {
        line("Total Reported:", c.reported, c.reported);
        line(QString::asprintf("Greater than %4.2f:", b.high), c.cp[0], c.cpk[0]);
        // The upper end is shown one hundredth below the next band's start: `middle` 1.00 and
        // `high` 1.33 read "1.00 through 1.32:". This shapes the label only; the counts are
        // already made.
        line(QString::asprintf("%4.2f through %4.2f:", b.middle, b.high - 0.01), c.cp[1], c.cpk[1]);
        line(QString::asprintf("%4.2f through %4.2f:", b.low, b.middle - 0.01), c.cp[2], c.cpk[2]);
        line(QString::asprintf("Below %4.2f:", b.low), c.cp[3], c.cpk[3]);
        line("Undefined:", c.cp[4], c.cpk[4]);
    } else {
        line("Total Capabilities reported:", c.reported, 0);
        line("Greater than 99.5%", c.yield[0], 0);
        line("98.0% through 99.5%:", c.yield[1], 0);
        line("95.0% through 98.0%:", c.yield[2], 0);
        line("Below 95.0%:", c.yield[3], 0);
        line("Undefined:", c.cpk[CpkCounters::Undefined], 0);
    }
    DoubleRule(CurrentY() + m.lineHeight / 2, false, ColumnX(2), ColumnX(6));
    Advance();
}

void CpkPage::PrintCustomerGroups(const std::array<stats::CustomerGroup, stats::kCustomerGroupCount>& groups)
{
    if (!Fits(10))
        PrintDirReportHeader(CpkPass::Variable);
    SetSize(12);
    const int x0 = m.W / 132;
    // ID, OD, Saw Cut >150, Saw Cut, Trim Length, Wall, Other.
    const int headingX[] = {35, 49, 75, 63, 91, 105, 119};
    // In group order, not left to right: group 2 stands at 77, right of group 3 at 63. The unit x0
    // is cut to a whole number, so an m.W of 1000 gives 7 and puts 63 at 441.
    const int valueX[] = {35, 49, 77, 63, 91, 105, 119};
    const char* headings[] = {"   ID", "   OD", "Saw Cut >150", "Saw Cut", "Trim Length", "  Wall", " Other"};
    Advance();
    for (int g = 0; g < stats::kCustomerGroupCount; ++g)
        Text(headings[g], headingX[g] * x0);
    Advance();
    Line(5 * x0, 130 * x0, CurrentY() + m.lineHeight / 2, 4);
    Advance();

    std::array<double, stats::kCustomerGroupCount> mean{}, sigma{}, capability{};
    for (int g = 0; g < stats::kCustomerGroupCount; ++g) {
        const stats::CustomerGroup& group = groups[std::size_t(g)];
        // Fewer than two samples leave mean and sigma at 0, as n - 1 would otherwise divide by
        // zero.
        if (group.n >= 2) {
            mean[g] = group.sum / group.n;
            // Variance from the sums alone: samples 2, 4 and 6 give n 3, sum 12 and squares 56, so
            // (56 - 3 * 16) / 2 = 4 and sigma 2. Rounding can bring equal samples slightly below
            // zero, which the next line turns into 0 before the root.
            const double variance = (group.sumOfSquares - group.n * mean[g] * mean[g]) / (group.n - 1);
            sigma[g] = variance > 0.0 ? std::sqrt(variance) : 0.0;
        }
        capability[g] = stats::CapabilityIndex(sigma[g], group.usl, group.lsl, group.tolerance, mean[g]);
    }
    const auto format = [](const std::string& f) { return QString::fromStdString(f.empty() ? "%6.3f" : f); };
    // Each value keeps short of the next column to its right.
    const auto rightOf = [&](int x) {
        // Searches for the nearest larger position, since the next array entry need not be the
        // neighbour: 49 ends at 63, not at 77, and 119 has none beyond it and ends at 130.
        int right = 130 * x0;
        for (int other : valueX)
            if (other > x)
                right = std::min(right, other * x0);
        return right;
    };
    struct Figure {
        QString format;
        double value;
    };
    const auto row = [&](const char* label, const std::function<Figure(int)>& value) {
        TextIn(label, 5 * x0, *std::min_element(std::begin(valueX), std::end(valueX)) * x0);
        for (int g = 0; g < stats::kCustomerGroupCount; ++g) {
            const Figure f = value(g);
            const int x = valueX[g] * x0, right = rightOf(valueX[g]);
            // An infinite or undefined value goes out as the text CpkFigure makes of it, not
            // through FigureIn.
            if (std::isfinite(f.value))
                FigureIn(f.format, f.value, x, right);
            else
                TextIn(CpkFigure(f.format, f.value), x, right);
        }
        Advance();
    };
    row("Total Number of Samples:", [&](int g) { return Figure{"   %.0f", double(groups[std::size_t(g)].n)}; });
    row("Grand Average:", [&](int g) { return Figure{format(groups[std::size_t(g)].fmtCalcs), mean[g]}; });
    row("Overall Std. Dev.(RMS):", [&](int g) { return Figure{format(groups[std::size_t(g)].fmtCalcs), sigma[g]}; });
    row("Specifications (USL):", [&](int g) { return Figure{format(groups[std::size_t(g)].fmtSpecs), groups[std::size_t(g)].usl}; });
    row("Specifications (LSL):", [&](int g) { return Figure{format(groups[std::size_t(g)].fmtSpecs), groups[std::size_t(g)].lsl}; });
    row("Overall CPK:", [&](int g) { return Figure{"%6.3f", capability[g]}; });
}

// How many Pareto lines to print: 10 when the option is missing, 0 when its number is 0 or cannot
// be had, otherwise 1 to 75 as given. Values outside fall back to 10, so 80 and -3 both give 10;
// the fraction is dropped first, so 0.5 counts as 0.
int ParetoTopCount(const options::OptionText& options)
{
    if (!options.Has(kw::kPareto2))
        return 10;
    const int value = int(options.Number(kw::kPareto2).value_or(0));
    if (value == 0)
        return 0;
    return value >= 1 && value <= 75 ? value : 10;
}

void CpkPage::PrintPareto(const stats::DefectTally& tally, double total, int top)
{
    if (!Fits(top + 2))
        PrintDirReportHeader(CpkPass::Attribute);
    SetSize(14);
    Advance();
    Text(QString("Pareto Chart (Top %1 Non-Conformities)").arg(top), LabelX());
    Advance(2);

    std::vector<stats::DefectTally::Slot> ranked = tally.Slots();
    // Sorts a copy, so the tally keeps its order; equal counts stay in the order the tally lists
    // them.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.count > b.count; });
    const std::size_t lines = std::min<std::size_t>(std::size_t(top), ranked.size());
    SetSize(12);
    const int room = ColumnX(8) - (ColumnX(1) + 10);
    const double highest = ranked.empty() ? 0.0 : ranked.front().count;
    // One scale for all bars keeps them comparable. It is 3000 units per count unless the longest
    // bar would pass `room`: with room 600 and highest 40 it becomes 15, so a count of 10 gets
    // 150. A highest count of 0 keeps 3000 and avoids the division.
    const double scale = highest * 3000.0 > room && highest > 0 ? room / highest : 3000.0;
    for (std::size_t i = 0; i < lines; ++i) {
        PrintParetoLine(ranked[i], total, scale);
        Advance();
    }
}

// The description ends at column 1; the bar and its count follow.
void CpkPage::PrintParetoLine(const stats::DefectTally::Slot& slot, double total, double scale)
{
    const int gap = TextWidth("w");
    const int left = ColumnX(1) + 10;
    // About 1/240 of the shorter side, so the depth grows with the page's size in device units:
    // 2400 gives 10.
    const int depth = int(std::min(m.W, m.T - m.U) * double(0.0041666668f));
    TextEndingAt(QString::fromStdString(slot.text) + ":", m.margin, ColumnX(1));
    // The added gap keeps a visible box even when the scaled count truncates to 0.
    const int right = left + int(scale * slot.count) + gap + 1;
    DrawBox(left, CurrentY(), right, CurrentY() + 2 * m.lineHeight / 3 - 1, depth, 0xC0C0C0, 0x808080, 104, 4, &Dc());
    // Equality is tested first, so a count and total that are both 0 do not reach the division.
    const QString share = slot.count == total ? QString(" (100%)")
                                              : QString::asprintf(" (%3.1f%%)", slot.count * 100 / total);
    Text(QString::asprintf("%6.0f", slot.count) + share, right + gap);
}
