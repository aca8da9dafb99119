/*
 * Turns the capability figures of one characteristic into the texts of its report row and puts the
 * rows of a pass in order. MakeCpkRow fills the columns common to both passes, leaves the rest to
 * VariableTexts or AttributeTexts, and then sets the sort key and the rank. SortCpkRows relies on
 * that rank to keep keys that are not finite out of the comparison.
 */
#include "reports/cpk/CpkRow.h"

#include "charts/stats/ValueFormat.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kUndefined = QString::fromLatin1(stats::kUndefinedText);

QString Printed(const char* format, double value)
{
    return std::isfinite(value) ? QString::asprintf(format, value) : kUndefined;
}

// Column k shows `value` in `format`; "Undefined" where it is not finite.
void SetFigure(CpkReportRow& row, int k, const QString& format, double value)
{
    row.texts[std::size_t(k)] = CpkFigure(format, value);
    // A value that is not finite leaves the format empty, which marks the column as plain text
    // that cannot be printed shorter as a figure.
    if (std::isfinite(value)) {
        row.formats[std::size_t(k)] = format;
        row.values[std::size_t(k)] = value;
    }
}

// Columns 5 to 8 and 10 of variable data.
void VariableTexts(const stats::CpkCharResult& r, const CpkRowFormats& f, CpkReportRow& row)
{
    SetFigure(row, 5, f.fmtCalcs, r.average);
    if (f.surplus)
        SetFigure(row, 6, f.fmtSamps, r.surplus);
    else
        SetFigure(row, 6, f.fmtCalcs, r.rBar);
    SetFigure(row, 7, f.fmtCalcs, r.sigma);
    row.texts[8] = r.sigmaByRd2 ? "R/d2" : "RMS";
    row.texts[10] = CpkUndefined(r) ? kUndefined : QString::asprintf("%s: %1.3f", r.sigmaByRd2 ? "Cpk" : "Ppk", r.cpk);
}

// Columns 5 to 8 and 10 of attribute data; without pieces there is no
// p-bar and no yield.
void AttributeTexts(const stats::CpkCharResult& r, const CpkRowFormats& f, CpkReportRow& row)
{
    // The exact comparison works because the dialog sets the scale to the literal 100.0 or 1.0.
    // The average is printed as it comes, but the yield is a fraction and is multiplied below:
    // 0.9875 prints as 98.75%.
    const bool percent = f.attrScale == 100.0;
    const bool noPieces = r.totalPieces == 0.0;
    if (noPieces)
        row.texts[5] = kUndefined;
    else
        SetFigure(row, 5, percent ? "%1.4f%%" : "%1.6f", r.average);
    SetFigure(row, 6, "%g", r.totalPieces);
    SetFigure(row, 7, "%g", r.totalNonconformities);
    SetFigure(row, 8, "%g", r.totalNonconforming);
    row.texts[10] = noPieces  ? kUndefined
                    : percent ? Printed("%3.2f%%", r.cpk * 100)
                              : Printed("%1.3f ", r.cpk);
}

CpkReportRow::Rank RankOf(const stats::CpkCharResult& r, CpkPass pass)
{
    // Empty is tested first, so a characteristic without valid subgroups never ranks as Undefined,
    // whatever its figures hold.
    if (r.validCount == 0)
        return CpkReportRow::Empty;
    const bool undefined = pass == CpkPass::Variable ? CpkUndefined(r) : r.totalPieces == 0.0 || !std::isfinite(r.cpk);
    return undefined ? CpkReportRow::Undefined : CpkReportRow::Sorted;
}

} // namespace

QString CpkFigure(const QString& format, double value)
{
    return std::isfinite(value) ? QString::fromStdString(stats::FormatValue(format.toStdString(), value)) : kUndefined;
}

bool CpkUndefined(const stats::CpkCharResult& r)
{
    return r.sigma == 0.0 || !std::isfinite(r.sigma) || !std::isfinite(r.cpk);
}

CpkReportRow MakeCpkRow(const stats::CpkCharResult& r, CpkPass pass, const QString& partNumber,
                        const QString& characteristic, const QString& deptProcess, const CpkRowFormats& formats)
{
    CpkReportRow row;
    row.texts[0] = partNumber;
    row.texts[1] = characteristic;
    row.texts[2] = deptProcess;
    row.texts[3] = r.totalInFile == -1 ? QString("ERROR") : QString::number(r.totalInFile);
    row.texts[4] = QString::number(r.validCount);
    if (pass == CpkPass::Variable) {
        VariableTexts(r, formats, row);
        row.texts[9] = r.oneSided                                   ? QString("Unilat.")
                       : CpkUndefined(r) || !std::isfinite(r.cp) ? QString("Undef.")
                                                                    : QString::asprintf("%1.3f", r.cp);
    } else {
        AttributeTexts(r, formats, row);
    }
    row.key = r.cpk;
    row.rank = RankOf(r, pass);
    // The formats are cleared along with the texts, or a narrow column could still print the old
    // figure. Column 9 keeps its text.
    if (row.rank == CpkReportRow::Empty)
        for (int column : {5, 6, 7, 8, 10}) {
            row.texts[column] = " ";
            row.formats[column].clear();
        }
    return row;
}

void SortCpkRows(QList<CpkReportRow>& rows, CpkOrder order)
{
    // Undefined and Empty rows then stay where they were read, among the others.
    if (order == CpkOrder::NotSorted)
        return;
    std::stable_sort(rows.begin(), rows.end(), [order](const CpkReportRow& a, const CpkReportRow& b) {
        // Two rows of the same rank other than Sorted compare as equal. A NaN key therefore never
        // reaches the comparison below, where it would break the strict weak ordering that
        // std::stable_sort requires.
        if (a.rank != b.rank || a.rank != CpkReportRow::Sorted)
            return a.rank < b.rank;
        return order == CpkOrder::Ascending ? a.key < b.key : a.key > b.key;
    });
}
