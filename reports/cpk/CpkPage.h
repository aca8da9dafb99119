#pragma once
// The printed pages of the Directory Cpk Report: the page header with the
// column headings of the pass, and the rows of a pass below it, a new page
// begun before a row when fewer than two lines remain, closed by a double
// rule. The summary of a pass is drawn below the rows with the same
// geometry.
#include "reports/cpk/CpkRow.h"
#include "reports/cpk/CpkSummary.h"
#include "reports/dirreport/ReportPage.h"

#include <array>

class CpkPage : public reports::ReportPage {
public:
    struct Titles {
        QString report;   // the report title of the global preferences
        QString folder;
        QString query;    // "Query Selection: " follows with it
    };

    CpkPage(platform::PrinterDC& dc, const QString& fontFace, const reports::ReportMetrics& metrics,
            const Titles& titles, const CpkRowFormats& formats);

    // x of column k (0 to 10).
    int ColumnX(int k) const { return m_ColumnX[std::size_t(k)]; }

    // Ends the page in progress (when there is one) and heads the next for
    // `pass`; the current line is then under the column headings.
    void PrintDirReportHeader(CpkPass pass);
    // The rows of the pass in their order, then the closing double rule.
    void PrintRows(const QList<CpkReportRow>& rows, CpkPass pass);
    // Below the rows: the characteristics of the pass by capability band.
    void PrintSummary(CpkPass pass, const CpkCounters& counters, const CpkBands& bands);
    // After the variable pass under KELDOR=1: the customer dimension groups.
    void PrintCustomerGroups(const std::array<stats::CustomerGroup, stats::kCustomerGroupCount>& groups);
    // After the attribute pass: the `top` most frequent descriptions as bars,
    // with their shares of the pass's `total` non-conformities.
    void PrintPareto(const stats::DefectTally& tally, double total, int top);

private:
    int LabelX() const { return (ColumnX(2) + ColumnX(3)) / 2; }
    void PrintParetoLine(const stats::DefectTally::Slot& slot, double total, double scale);
    void PrintColumnHeadings(CpkPass pass);
    void PrintRow(const CpkReportRow& row, CpkPass pass);

    Titles m_Titles;
    CpkRowFormats m_Formats;
    std::array<int, CpkReportRow::kColumns> m_ColumnX{};
    double m_RuleY[2] = {};
};

// PARETO2=: 0 for no Pareto chart, 1 to 75 bars; otherwise 10.
int ParetoTopCount(const options::OptionText& options);
