/*
 * Prints the subgroup table of the pages after the first: a column for each subgroup, side by side
 * in bands, holding the listed fields and, as an option, the plotted values. DrawSubgroupTable
 * turns away unusable input, Listing's constructor settles widths, formats and options, and
 * Listing::Draw finds the subgroups and band lines of the page. DrawBandHead and DrawCells walk
 * the fields and count lines separately, so both must count alike for labels and cells to match.
 * LineCell drops lines that belong to another page. GridRowY and SubgroupsHeld serve the long
 * report as well.
 */
#include "charts/print/PrintDataTable.h"

#include "charts/DrawingRoutines.h"
#include "charts/FittedPrint.h"
#include "charts/print/PrintJobPlan.h"
#include "charts/stats/ChartSettings.h"
#include "charts/stats/ValueFormat.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "platform/draw/Colour.h"

#include <algorithm>

namespace chartprint {
namespace {

namespace kw = options::keywords;
using platform::COLORREF;
using platform::kTransparentBack;

using platform::kRed;
constexpr COLORREF kBarGrey = platform::RGB(192, 192, 192);
constexpr COLORREF kShadowGrey = platform::RGB(128, 128, 128);
// Fields wider than 17 characters are cut into pieces of this length, one to a line. LinesOfWidth
// gives the number of pieces, so the two must agree or text is lost.
constexpr int kPieceLength = 17;
const QString kUnderline = QStringLiteral("________");

// One field of the characteristic as the listing walks it: where its value
// lies and whether it is listed.
struct Field {
    QString name;
    QString type;
    int width = 0;
    bool listed = false;
    int slot = -1;   // text record slot of a text or Date field
    int value = -1;  // index among the sample and number fields
};

// Unlisted fields move the counters on as well, since slot and value are places in the stored
// record: Date, Sample 1, Sample 2 and a text field get slot 0, value 0, value 1 and slot 1. Other
// types keep -1 in both, and CellOf leaves their cells empty.
std::vector<Field> FieldsOf(const CQuorinDoc& doc)
{
    std::vector<Field> fields;
    int slot = 0, value = 0;
    for (int f = 0; f < doc.m_NumFields; ++f) {
        Field field{doc.m_FieldName.value(f), doc.m_FieldType.value(f)};
        const QString format = doc.m_FieldFormat.value(f);
        field.width = FieldWidth(format);
        field.listed = MarkedForReport(format);
        if (field.type == "text" || field.type == "Date")
            field.slot = slot++;
        else if (field.type == "sample" || field.type == "number")
            field.value = value++;
        fields.push_back(field);
    }
    return fields;
}

// The first sample's label: what [Special Inst] gives after SAMPLE1= up to
// the next comma, as typed; without a comma the field's own name.
QString SampleOneLabel(const QString& specialInst, const QString& name)
{
    const std::string typed = specialInst.toStdString();
    const std::string keyword(kw::kSample1.text);
    // The search runs on an upper-case copy but the label is cut from the text as typed, so
    // positions in the two must agree. A comma straight after the keyword gives an empty label.
    const std::size_t at = options::UpperCased(typed).find(keyword);
    if (at == std::string::npos)
        return name;
    const std::size_t start = at + keyword.size(), comma = typed.find(',', start);
    return comma == std::string::npos ? name : QString::fromStdString(typed.substr(start, comma - start));
}

class Listing {
public:
    Listing(const SubgroupTableInput& in, platform::DeviceContext* dc)
        : m_in(in), m_doc(*in.doc), m_l(*in.layout), m_dc(dc), m_fields(FieldsOf(*in.doc))
    {
        m_attribute = m_doc.m_AttributeFlag == 1;
        m_columns = m_attribute ? 5 : 10;
        m_labelWidth = m_l.W / 8;
        m_columnWidth = (m_l.W - m_labelWidth) / m_columns;
        m_cell = m_l.FontHeight(10);
        m_heading = m_l.FontHeight(12);
        m_digitWidth = Width("0", m_cell);
        m_blank = Width(" ", m_cell);
        m_printStats = in.options.Has(kw::kPrintStats);
        m_redOutOfSpec = in.options.Has(kw::kOosColorRed);
        stats::StatisticsInput inst;
        inst.m_SpecialInst = m_doc.m_SpecialInst.toStdString();
        m_display = stats::ReadChartSettings(inst);
        const int places = in.options.LastOf(kw::kTracePlaces);
        m_numberFormat = QString::asprintf("%%.%df", places < 0 ? 2 : places).toStdString();
        m_sampleFormat = m_doc.m_FmtSamps.isEmpty() ? std::string("%f") : m_doc.m_FmtSamps.toStdString();
        m_statsFormat = m_doc.m_FmtCalcs.isEmpty() ? std::string("%f") : m_doc.m_FmtCalcs.toStdString();
    }

    void Draw()
    {
        // A band too long for one page goes on over the next, each part
        // under the band's bar and subgroup numbers.
        const int listingPage = m_in.page - 2;
        const std::vector<int> breaks = BandBreaks(BandRows(m_doc.m_FieldName, m_doc.m_FieldFormat.mid(0, m_doc.m_NumFields),
                                                            m_attribute, m_in.options),
                                                   BandRoom(m_l.m_LinesPerPage, m_in.firstRow));
        // A band in parts takes that many pages for the same subgroups. With 3 parts and 20
        // subgroups to a page, page 6 is listing page 4: part 4 % 3 = 1, the second, of subgroups
        // 21 to 40. `parts` is a divisor, so BandBreaks has to return at least two entries.
        const int parts = int(breaks.size()) - 1;
        const int part = listingPage % parts;
        m_from = breaks[std::size_t(part)];
        m_to = breaks[std::size_t(part) + 1];
        const int skipped = listingPage / parts * m_in.sgPerPage;
        const int first = skipped + 1;
        // Past the last subgroup this is zero or negative and the loop below does not run, which
        // leaves the page without even a band head.
        const int count = std::min(m_in.sgPerPage, SubgroupsHeld(m_doc, m_in.numSgs) - skipped);
        const int last = first + count - 1;
        int band = m_in.firstRow, column = 0;
        for (int number = first; number <= last; ++number) {
            if (column == 0)
                DrawBandHead(band);
            const int x = m_labelWidth + column * m_columnWidth;
            Text(QString::asprintf(" %d", number), x, Y(band), m_heading);
            const int used = DrawCells(number - 1, x, band);
            if (used == 0 && column == 0)
                Text("nothing chosen", x, Y(band + 2), m_cell);
            if (++column == m_columns) {
                column = 0;
                // Numbers stand on the band's own row and cells start two rows below: a band at
                // row 8 with 12 lines fills rows 10 to 21, leaves 22 free, and the next starts at
                // 8 + 12 + 3 = 23. An empty band still counts one line, for "nothing chosen".
                band += std::max(used - m_from, 1) + 3;
            }
        }
    }

private:
    int Y(int row) const { return GridRowY(m_l, row); }
    // Line `line` of the band at grid row `band`, when this page shows it.
    bool Shown(int line) const { return line >= m_from && line < m_to; }
    // Takes off m_from so that the first line of a later part also stands two rows below the
    // subgroup numbers.
    int LineY(int band, int line) const { return Y(band + 2 + line - m_from); }

    int Width(const QString& text, int height) const
    {
        int cx = 0, cy = 0;
        MeasureText(text, m_in.font, height, &cx, &cy, m_dc);
        return cx;
    }

    void Text(const QString& text, int x, int y, int height, COLORREF colour = platform::kBlack) const
    {
        TextOutSimple(text, x, y, colour, kTransparentBack, m_in.font, height, m_dc);
    }

    bool IsCount(const Field& f) const { return m_attribute && f.type == "sample" && f.name.startsWith("Count_"); }
    bool IsDescription(const Field& f) const { return m_attribute && f.type == "text" && f.name.startsWith("Desc_#"); }

    QString Label(const Field& f) const
    {
        if (f.name == "Date") {
            static const char* const styles[] = {"Date (m/d/y)", "Date (d/m/y)", "Date (y/m/d)"};
            const int style = m_in.app ? m_in.app->m_DateStyle : 0;
            return style >= 0 && style <= 2 ? QString(styles[style]) : f.name;
        }
        if (f.name == "Sample 1")
            return SampleOneLabel(m_doc.m_SpecialInst, f.name);
        return f.name;
    }

    // The grey bar, "Subgroup #:" and the labels of the listed rows.
    void DrawBandHead(int band)
    {
        const int u = m_l.W / 132, rowHeight = m_l.T / m_l.m_LinesPerPage;
        DrawBox(u, Y(band) - rowHeight / 2, m_l.W - u, Y(band + 1), 8, kBarGrey, kShadowGrey, 0, 0, m_dc);
        const int x = m_l.W / 66;
        Text("Subgroup #:", x, Y(band), m_heading);
        int used = 0;
        for (const Field& f : m_fields) {
            // Counts get no label, as they stand on the line of their description.
            if (!f.listed || IsCount(f))
                continue;
            LineCell({Label(f)}, x, m_labelWidth, band, used, m_cell);
            // Has to match the lines DrawCells spends on the field, or the labels below slide away
            // from their cells.
            used += LinesOfWidth(f.width);
        }
        if (!m_printStats || !Shown(used))
            return;
        QString upper = m_in.app && m_in.app->m_MedianMode ? "Median" : "Average";
        if (m_attribute)
            upper = QString("Chart Value (%1)").arg(m_in.chartLetter);
        LineCell({upper}, x, m_labelWidth, band, used, m_cell);
        if (!m_attribute) {
            const bool sigma = m_in.options.Has(kw::kXBarS) && m_in.stats && m_in.stats->m_SgSizeUsed >= 2;
            LineCell({sigma ? "Std Dev" : "Range"}, x, m_labelWidth, band, used + 1, m_cell);
        }
    }

    // What a cell shows: a text, or a figure in its format.
    struct Cell {
        QString text;
        std::string format{}; // a figure's, empty for a text
        double value = 0.0;
    };

    // A cell on line `line` of the band from x, kept a blank short of
    // `right`; returns where it ends.
    int LineCell(const Cell& cell, int x, int right, int band, int line, int height,
                 COLORREF colour = platform::kBlack) const
    {
        if (!Shown(line))
            return x;
        const int limit = right - m_blank;
        if (!cell.format.empty())
            return PrintFigureIn(QString::fromStdString(cell.format), cell.value, x, LineY(band, line), limit, colour,
                                 m_in.font, height, m_dc);
        return PrintTextIn(cell.text, x, LineY(band, line), limit, colour, m_in.font, height, m_dc);
    }

    // The cell of a field of subgroup `sg`; `outOfSpec` tells a sample
    // beyond the characteristic's limits.
    Cell CellOf(const Field& f, int sg, bool* outOfSpec) const
    {
        *outOfSpec = false;
        if (f.slot >= 0) {
            const QString text = m_doc.SgText(sg, f.slot);
            if (f.name != "Time" || !m_in.app)
                return {text};
            QString time;
            FormatSubgroupTime(*m_in.app, 1, text, &time);
            return {time};
        }
        if (f.value < 0)
            return {};
        const double v = m_doc.SgValue(sg, f.value);
        const bool missing = v == CQuorinDoc::kMissingValue;
        if (f.type == "number")
            return missing ? Cell{QStringLiteral("< Blank >")} : Cell{{}, m_numberFormat, v};
        if (missing)
            return {QStringLiteral("   ")};
        if (!m_attribute) {
            // The stored value is compared, not the displayed one, and a value on a limit is
            // inside. With limits 9 and 11, 8.5 is out when m_Unilateral is 2 or neither 1 nor 2,
            // but not when it is 1.
            const bool above = v > m_doc.m_USL, below = v < m_doc.m_LSL;
            *outOfSpec = m_doc.m_Unilateral == 1 ? above : m_doc.m_Unilateral == 2 ? below : above || below;
        }
        return {{}, m_sampleFormat, stats::Displayed(m_display, v)};
    }

    // The cells of subgroup `sg` in the column at x; returns the rows used.
    int DrawCells(int sg, int x, int band)
    {
        int used = 0, lastEnd = x, statsX = x;
        const int right = x + m_columnWidth;
        for (const Field& f : m_fields) {
            bool outOfSpec = false;
            const Cell cell = CellOf(f, sg, &outOfSpec);
            if (!f.listed)
                continue;
            // A count starts two thirds into the column, or one digit's width after the
            // description if that reaches further: in a column 270 wide, at least 180 from its
            // left edge.
            const int cellX = IsCount(f) ? std::max(x + 2 * m_columnWidth / 3, lastEnd + m_digitWidth) : x;
            if (f.width <= kPieceLength) {
                lastEnd = LineCell(cell, cellX, right, band, used, m_cell,
                                   m_redOutOfSpec && outOfSpec ? kRed : platform::kBlack);
            } else {
                const int pieces = LinesOfWidth(f.width);
                const QString padded = cell.text.leftJustified(f.width, ' ');
                for (int p = 0; p < pieces; ++p)
                    lastEnd = LineCell({padded.mid(p * kPieceLength, kPieceLength)}, cellX, right, band, used + p, m_cell);
                // Leaves `used` on the field's last piece, so the underline and the step to the
                // next field work as for a one-line field.
                used += pieces - 1;
            }
            // The underline sits lower than the figure by a tenth of the text height, at least 3:
            // 10 for a height of 100, 3 for 20. Without the red option it is the only sign of a
            // value out of specification.
            if (outOfSpec && Shown(used))
                lastEnd = PrintTextIn(kUnderline, cellX, LineY(band, used) + std::max(3, m_cell / 10), right - m_blank,
                                      m_redOutOfSpec ? kRed : platform::kBlack, m_in.font, m_cell, m_dc);
            statsX = cellX;
            // A description does not step on, because its count goes beside it on the same line;
            // the count then takes the step.
            used += IsDescription(f) ? 0 : 1;
        }
        if (m_printStats && m_in.stats && sg < int(m_in.stats->m_UpperValues.size()))
            used = DrawStatistics(sg, statsX, right, band, used);
        return used;
    }

    // The plotted values of the subgroup under its cells. A subgroup
    // without a point shows no figure.
    int DrawStatistics(int sg, int x, int right, int band, int used)
    {
        const double upper = m_in.stats->m_UpperValues[std::size_t(sg)];
        if (upper != stats::kNoUpperPoint)
            LineCell({{}, m_statsFormat, upper}, x, right, band, used, m_cell);
        // The line is counted even where there is no point, which keeps the range figure in the
        // row of its label.
        ++used;
        if (m_attribute)
            return used;
        const double lower = m_in.stats->m_LowerValues[std::size_t(sg)];
        if (lower >= 0)
            LineCell({{}, m_statsFormat, lower}, x, right, band, used, m_cell);
        return used + 1;
    }

    const SubgroupTableInput& m_in;
    const CQuorinDoc& m_doc;
    const PrintLayout& m_l;
    platform::DeviceContext* m_dc;
    std::vector<Field> m_fields;
    bool m_attribute = false;
    int m_columns = 10;
    int m_labelWidth = 0, m_columnWidth = 0;
    int m_cell = 0, m_heading = 0, m_digitWidth = 0, m_blank = 0;
    bool m_printStats = false, m_redOutOfSpec = false;
    int m_from = 0, m_to = 0; // the band's lines this page shows
    stats::ChartSettings m_display;
    std::string m_numberFormat, m_sampleFormat, m_statsFormat;
};

} // namespace

int GridRowY(const PrintLayout& l, int k)
{
    // With H at 6600, 66 lines and U at 100, row 3 lies at 400. Rows are worked out from the top
    // in double, so rounding does not add up down the page, and a line count of 0 is taken as 1.
    return int(double(k) * l.H / std::max(l.m_LinesPerPage, 1)) + l.U;
}

int SubgroupsHeld(const CQuorinDoc& doc, int numSgs)
{
    int n = numSgs;
    if (doc.m_NumTextFields > 0)
        n = std::min(n, doc.m_SgTexts.Count());
    // The values hold m_NumSamples entries per subgroup: 97 values of 5 samples make 19 complete
    // subgroups. The test for more than 0 also guards the division.
    if (doc.m_NumSamples > 0)
        n = std::min(n, int(doc.m_SgValues.size() / std::size_t(doc.m_NumSamples)));
    return n;
}

void DrawSubgroupTable(const SubgroupTableInput& in, platform::DeviceContext* dc)
{
    // The listing starts on page 2, and a smaller number would make the listing page in Draw
    // negative. `stats` and `app` may be null.
    if (!in.layout || !in.doc || in.page < 2 || in.sgPerPage < 1)
        return;
    Listing(in, dc).Draw();
}

} // namespace chartprint
