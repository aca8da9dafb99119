#include "reports/cpk/CpkRow.h"

#include "charts/stats/ValueFormat.h"

#include <algorithm>

namespace {

QString Formatted(const QString& format, double value)
{
    return QString::fromStdString(stats::FormatValue(format.toStdString(), value));
}

// Columns 5 to 8 and 10 of variable data.
void VariableTexts(const stats::CpkCharResult& r, const CpkRowFormats& f, CpkReportRow& row)
{
    row.texts[5] = Formatted(f.fmtCalcs, r.average);
    row.texts[6] = f.surplus ? Formatted(f.fmtSamps, r.surplus) : Formatted(f.fmtCalcs, r.rBar);
    row.texts[7] = Formatted(f.fmtCalcs, r.sigma);
    row.texts[8] = r.sigmaByRd2 ? "R/d2" : "RMS";
    row.texts[10] = r.sigma == 0.0 ? QString("Undefined")
                                   : QString::asprintf("%s: %1.3f", r.sigmaByRd2 ? "Cpk" : "Ppk", r.cpk);
}

// Columns 5 to 8 and 10 of attribute data; without pieces there is no
// p-bar and no yield.
void AttributeTexts(const stats::CpkCharResult& r, const CpkRowFormats& f, CpkReportRow& row)
{
    const bool percent = f.attrScale == 100.0;
    const bool noPieces = r.totalPieces == 0.0;
    row.texts[5] = noPieces  ? QString("Undefined")
                   : percent ? QString::asprintf("%1.4f%s", r.average, "%")
                             : QString::asprintf("%1.6f%s", r.average, "");
    row.texts[6] = QString::asprintf("%g", r.totalPieces);
    row.texts[7] = QString::asprintf("%g", r.totalNonconformities);
    row.texts[8] = QString::asprintf("%g", r.totalNonconforming);
    row.texts[10] = noPieces  ? QString("Undefined")
                    : percent ? QString::asprintf("%3.2f%s", r.cpk * 100, "%")
                              : QString::asprintf("%1.3f%s", r.cpk, " ");
}

CpkReportRow::Rank RankOf(const stats::CpkCharResult& r, CpkPass pass)
{
    if (r.validCount == 0)
        return CpkReportRow::Empty;
    const bool undefined = pass == CpkPass::Variable ? r.sigma == 0.0 : r.totalPieces == 0.0;
    return undefined ? CpkReportRow::Undefined : CpkReportRow::Sorted;
}

} // namespace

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
        row.texts[9] = r.oneSided ? QString("Unilat.")
                       : r.sigma == 0.0 ? QString("Undef.")
                                        : QString::asprintf("%1.3f", r.cp);
    } else {
        AttributeTexts(r, formats, row);
    }
    row.key = r.cpk;
    row.rank = RankOf(r, pass);
    if (row.rank == CpkReportRow::Empty)
        for (int column : {5, 6, 7, 8, 10})
            row.texts[column] = " ";
    return row;
}

void SortCpkRows(QList<CpkReportRow>& rows, CpkOrder order)
{
    if (order == CpkOrder::NotSorted)
        return;
    std::stable_sort(rows.begin(), rows.end(), [order](const CpkReportRow& a, const CpkReportRow& b) {
        if (a.rank != b.rank || a.rank != CpkReportRow::Sorted)
            return a.rank < b.rank;
        return order == CpkOrder::Ascending ? a.key < b.key : a.key > b.key;
    });
}
