/*
 * Draws the empty tables of a printed chart sheet: a form of labelled rows under numbered subgroup
 * columns, and a tally table for non-conformities. The form's rows come from CustomFormRows when
 * the input carries custom lines, such as ReadCustomBlankForm reads, and from BuiltInFormRows
 * otherwise. Both tables take their edges and text metrics from SheetGrid, so with the same layout
 * and column count their columns line up.
 */
#include "charts/print/BlankDataSheet.h"

#include "charts/DrawingRoutines.h"
#include "charts/FittedPrint.h"
#include "document/TextFiles.h"
#include "document/options/OptionKeywords.h"
#include "platform/os/PathResolver.h"

#include <QDir>
#include <algorithm>

namespace chartprint {
namespace {

using platform::kTransparentBack;

const QString kBlankLabel = QStringLiteral("_________");
// The custom form file is read down to this many lines.
constexpr int kCustomFileLines = 100;

// The grid's edges and the text metrics every part of the sheet shares.
struct SheetGrid {
    // Keeps at least one column, since Columns and DrawBlankForm divide by the count.
    SheetGrid(const PrintLayout& l, const QString& font, int columns, platform::DeviceContext* dc)
        : layout(l), font(font), dc(dc), columns(std::max(columns, 1))
    {
        MeasureText("X", font, l.FontHeight(12), &cx, &cy, dc);
        // A fifth of the text height, added as extra space from one row to the next.
        e = cy / 5;
        x0 = int(0.1 * l.W);
        x1 = int(0.85 * l.W);
    }

    int G() const { return x1 - x0; }
    void Text(const QString& s, int x, int y) const
    {
        TextOutSimple(s, x, y, 0, kTransparentBack, font, layout.FontHeight(12), dc);
    }
    // A text from x kept a letter's width short of `right`.
    void TextIn(const QString& s, int x, int y, int right) const
    {
        PrintTextIn(s, x, y, right - cx, 0, font, layout.FontHeight(12), dc);
    }
    void Rule(int from, int y, int to) const { DrawLine(from, y, to, y, 0, 3, platform::PS_SOLID, dc); }
    void Vertical(int x, int top, int bottom) const { DrawLine(x, top, x, bottom, 0, 3, platform::PS_SOLID, dc); }
    // The column lines between the subgroups.
    void Columns(int top, int bottom) const
    {
        // Each x is worked out from the full width, so rounding does not add up: 20 columns over
        // 750 from x0 100 start at 100, 137, 175. The right edge is left to the caller.
        for (int j = 0; j < columns; ++j)
            Vertical(x0 + int(double(j) * G() / columns), top, bottom);
    }

    // Held by reference, so the layout must outlive the grid.
    const PrintLayout& layout;
    QString font;
    platform::DeviceContext* dc;
    int columns;
    int cx = 0, cy = 0, e = 0, x0 = 0, x1 = 0;
};

QString LastAttributeLabel(const QString& chartType)
{
    if (chartType == "U")
        return QStringLiteral("NC/pc (c/n)");
    if (chartType == "N")
        return QStringLiteral("NC pcs (np)");
    if (chartType == "C")
        return QStringLiteral("NC's  (c) ");
    return QStringLiteral("% NC (np/n)");
}

} // namespace

std::vector<FormRow> BuiltInFormRows(const BlankFormInput& in, const options::OptionText& options)
{
    std::vector<FormRow> rows{{QStringLiteral("Time")}};
    if (in.attribute) {
        for (const char* label : {"# of pcs (n)", "NC pcs (np)", "# of NCs (c)"})
            rows.push_back({label});
        rows.push_back({LastAttributeLabel(in.chartType), true, true});
        return rows;
    }
    const int n = std::max(in.sgSizeUsed, 1);
    // Pads small subgroups so that blank and sample rows make at least five: size 3 gives two
    // blanks and three samples, nine rows in all with Time and the three closing rows. Sizes above
    // 16 still get 16 sample rows.
    for (int k = n; k < 5; ++k)
        rows.push_back({kBlankLabel});
    for (int k = 1; k <= std::min(n, 16); ++k)
        rows.push_back({QStringLiteral("Sample %1").arg(k)});
    rows.push_back({n == 1 ? kBlankLabel : QStringLiteral("Sum")});
    const QString centre = n == 1 ? "Individual" : in.medianMode ? "Median" : "Average";
    rows.push_back({centre, true, true});
    // A single reading has no standard deviation to plot, so size 1 keeps Range even with the
    // keyword set.
    rows.push_back({n >= 2 && options.Has(options::keywords::kXBarS) ? "Std Dev" : "Range", true, true});
    return rows;
}

std::vector<FormRow> CustomFormRows(const QStringList& lines)
{
    std::vector<FormRow> rows;
    for (const QString& line : lines.mid(0, kCustomFormLines)) {
        // A trailing underscore is a mark, not text: "Operator_" is printed as "Operator " and
        // gets no rule beneath it.
        const bool open = line.endsWith('_');
        rows.push_back({open ? line.left(line.size() - 1) + ' ' : line, !open});
    }
    return rows;
}

// Gives an empty list when the file cannot be read, the same as for a file without lines.
QStringList ReadCustomBlankForm(const QString& folder, bool attribute)
{
    const QString name = attribute ? QStringLiteral("customblank-A.txt") : QStringLiteral("customblank-V.txt");
    const QString path = QString::fromStdString(platform::ResolvePath(QDir(folder).filePath(name).toStdString()));
    QStringList lines;
    if (!GP_Text_Read(path, kCustomFileLines, false, lines))
        return {};
    return lines;
}

int DrawBlankForm(const BlankFormInput& in, const options::OptionText& options, platform::DeviceContext* dc)
{
    const PrintLayout& l = *in.layout;
    const SheetGrid g(l, in.font, in.columns, dc);
    const int c = g.G() / g.columns;
    g.Text("SG #", 2 * l.w, l.Row(16));
    for (int j = 0; j < g.columns; ++j) {
        // Numbering goes on after the stored subgroups: with 12 stored the first column is 13.
        const QString number = QStringLiteral(" %1").arg(in.stored + 1 + j);
        int width = 0, height = 0;
        MeasureText(number, in.font, l.FontHeight(12), &width, &height, dc);
        g.Text(number, g.x0 + c / 2 + j * c - width / 2, l.Row(16));
    }
    const int top = l.Row(16) + g.cy;
    g.Rule(g.x0, top, g.x1);

    const std::vector<FormRow> rows = in.customLines ? CustomFormRows(*in.customLines) : BuiltInFormRows(in, options);
    if (rows.empty())
        return 0;
    // The extra gap grows with each row, one e at row 17 and two at row 18, which makes room for
    // the rules between the rows.
    auto y = [&](int r) { return l.Row(r) + (r - 16) * g.e; };
    // Moves down to the last ruled row, so open rows at the end of a custom form get no column
    // lines, only the outer edges.
    int columnsEnd = y(17);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = 17 + int(i);
        g.TextIn(rows[i].label, 2 * l.w, y(r), g.x0);
        if (rows[i].plotNote)
            g.TextIn(QStringLiteral(" Plot on Chart"), g.x1 + 2 * g.cx, y(r), l.W);
        if (rows[i].rule) {
            g.Rule(g.x0, y(r) + g.cy, g.x1);
            columnsEnd = y(r) + g.cy;
        }
    }
    const int bottom = y(17 + int(rows.size()) - 1) + g.cy;
    if (!rows.back().rule)
        g.Rule(g.x0, bottom, g.x1);
    g.Columns(top, columnsEnd);
    g.Vertical(g.x0, top, bottom);
    g.Vertical(g.x1, top, bottom);
    // The built-in attribute form reports 0 although its rows are drawn; the other forms report
    // how many rows they have.
    return in.attribute && !in.customLines ? 0 : int(rows.size());
}

void DrawNonConformityTally(const PrintLayout& l, const QString& font, int columns,
                            const std::vector<QString>& categories, platform::DeviceContext* dc)
{
    const SheetGrid g(l, font, columns, dc);
    const QString title = QStringLiteral("Non-Conformity Details");
    int width = 0, height = 0;
    MeasureText(title, font, l.FontHeight(18), &width, &height, dc);
    TextOutSimple(title, (g.x0 + g.x1) / 2 - width / 2, l.Row(54) - g.e, 0, kTransparentBack, font,
                  l.FontHeight(18), dc);

    // Starts with two gaps so that the table clears the title, then adds one more per row.
    auto y = [&](int k) { return l.Row(55 + k) + (2 + k) * g.e; };
    const int left = 2 * l.w;
    // Names beyond the tenth are left out, and the eleventh row below stays without a name.
    const int named = std::min<int>(int(categories.size()), 10);
    for (int k = 0; k <= 10; ++k) {
        if (k < named)
            g.TextIn(categories[std::size_t(k)], left + l.w / 2, y(k) + g.e / 2, g.x0);
        g.Rule(left, y(k) + g.cy, g.x1);
    }
    // The top edge lies one row height and gap above the first rule, which gives the first row its
    // space.
    const int top = y(0) + g.cy - (l.m_RowHeight + g.e), bottom = y(10) + g.cy;
    g.Rule(left, top, g.x1);
    g.Columns(top, bottom);
    g.Vertical(left, top, bottom);
    g.Vertical(g.x1, top, bottom);
}

} // namespace chartprint
