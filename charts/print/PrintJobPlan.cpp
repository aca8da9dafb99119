/*
 * Works out how many pages a chart's print job takes. PlanJob first packs whole bands onto a page
 * using LinesPerBlock, then fits the rows from BandRows into BandRoom with BandBreaks. When one
 * band overflows a page, the first result gives way to a single band spread over several pages.
 * ShowPageNumbers reads the finished plan.
 */
#include "charts/print/PrintJobPlan.h"

#include "document/options/OptionKeywords.h"

#include <algorithm>

namespace chartprint {

namespace kw = options::keywords;

bool IsProcessLetter(QChar letter)
{
    return QStringLiteral("XRPUNC").contains(letter.toUpper());
}

int LinesPerPage(const options::OptionText& options)
{
    // A number outside 50 to 130 falls back to 70 rather than to the nearer limit, so 140 gives
    // 70.
    const int lines = int(options.Number(kw::kLinesPerPage).value_or(70));
    return lines < 50 || lines > 130 ? 70 : lines;
}

int FieldWidth(const QString& format)
{
    return format.section(',', 0, 0).trimmed().toInt();
}

bool MarkedForReport(const QString& format)
{
    const qsizetype comma = format.indexOf(',');
    return comma >= 0 && format.mid(comma + 1).contains('R', Qt::CaseInsensitive);
}

int LinesOfWidth(int width)
{
    int lines = 1;
    for (int threshold : {17, 34, 51, 68})
        lines += width > threshold;
    return lines;
}

int LinesPerBlock(const QStringList& fieldFormats, bool attribute, int sgSizeUsed,
                  const options::OptionText& options)
{
    int lines = 0;
    for (const QString& format : fieldFormats)
        if (MarkedForReport(format))
            lines += LinesOfWidth(FieldWidth(format));
    if (options.Has(kw::kPrintStats))
        lines += attribute ? 1 : 2;
    if (attribute)
        lines -= sgSizeUsed;
    // Subtracting sgSizeUsed can take the sum to zero or below; the floor of 1 keeps PlanJob's
    // divisor positive.
    return std::max(lines, 1);
}

std::vector<int> BandRows(const QStringList& fieldNames, const QStringList& fieldFormats, bool attribute,
                          const options::OptionText& options)
{
    std::vector<int> rows;
    for (qsizetype f = 0; f < fieldFormats.size(); ++f) {
        const bool count = attribute && fieldNames.value(f).startsWith("Count_");
        if (MarkedForReport(fieldFormats[f]) && !count)
            rows.push_back(LinesOfWidth(FieldWidth(fieldFormats[f])));
    }
    if (options.Has(kw::kPrintStats))
        rows.push_back(attribute ? 1 : 2);
    return rows;
}

std::vector<int> BandBreaks(const std::vector<int>& rows, int room)
{
    std::vector<int> breaks{0};
    int line = 0, partStart = 0;
    for (int lines : rows) {
        // A part closes only once it holds a row, so a row taller than the room gets a part of its
        // own instead of leaving an empty one before it. Rows {2, 2, 2} with room 4 give breaks
        // {0, 4, 6}.
        if (line > partStart && line + lines - partStart > room) {
            breaks.push_back(line);
            partStart = line;
        }
        line += lines;
    }
    // With no rows this yields {0, 1}, so partsPerBand is never below 1.
    breaks.push_back(std::max(line, breaks.back() + 1));
    return breaks;
}

int BandRoom(int linesPerPage, int headerLines)
{
    return linesPerPage - headerLines - 3;
}

JobPlan PlanJob(const JobInput& in, const options::OptionText& options)
{
    JobPlan plan;
    const bool process = IsProcessLetter(in.chartLetter);
    plan.blankSheet = process && in.choices.blankSheet;
    plan.actionReport = process && in.choices.action;
    plan.longReport = process && in.choices.longReport;
    plan.columnsPerBlock = in.attribute ? 5 : 10;
    plan.linesPerPage = LinesPerPage(options);
    plan.linesPerBlock = LinesPerBlock(in.fieldFormats, in.attribute, in.sgSizeUsed, options);
    plan.blocksPerPage = std::max((plan.linesPerPage - plan.headerLines) / (plan.linesPerBlock + 3), 1);
    plan.sgPerPage = std::max(plan.blocksPerPage * plan.columnsPerBlock, 1);
    const std::vector<int> breaks =
        BandBreaks(BandRows(in.fieldNames, in.fieldFormats, in.attribute, options),
                   BandRoom(plan.linesPerPage, plan.headerLines));
    plan.partsPerBand = int(breaks.size()) - 1;
    if (plan.partsPerBand > 1) {
        plan.blocksPerPage = 1;
        plan.sgPerPage = plan.columnsPerBlock;
    }

    const int n = in.numSgs;
    // Listing pages rounded up, plus the chart page: 45 subgroups at 20 a page in one part give 64
    // / 20 = 3, so 4 pages. No subgroups leave 1.
    int pages = (n - 1 + plan.sgPerPage) / plan.sgPerPage * plan.partsPerBand + 1;
    if (plan.blankSheet)
        pages = 1;
    if (plan.actionReport)
        pages = 1;
    // The first page accounts for 40 subgroups and each further one for up to 50: 100 subgroups
    // give 109 / 50 = 2, plus 1.
    if (plan.longReport)
        pages = (std::max(0, n - 40) + 49) / 50 + 1;
    if (in.histogramMode == 2)
        pages = 1;
    plan.pageCount = pages;
    plan.previewPages = plan.blankSheet || plan.actionReport ? 1 : 2;
    return plan;
}

bool ShowPageNumbers(const JobPlan& plan, bool preview, int fromPage, int toPage, int histogramMode)
{
    if (plan.blankSheet || plan.actionReport || histogramMode == 2)
        return false;
    return preview || fromPage > 1 || toPage > 1;
}

} // namespace chartprint
