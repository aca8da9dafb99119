#pragma once
// The printed pages of the Directory Summary Report: the page header, the
// block of a Part file, the block of a characteristic with its five detail
// lines, the totals and the cancel line, written from top to bottom while
// the run reads the Part files. Before each block the page-full rule starts
// a new page when the block would reach the frame's bottom.
#include "reports/dirreport/ReportPage.h"

#include <QString>

class CQuorinDoc;

class SummaryPage : public reports::ReportPage {
public:
    // `title` is the report title of the global preferences, `folder` the
    // folder of the report as the header shows it.
    SummaryPage(platform::PrinterDC& dc, const QString& fontFace, const reports::ReportMetrics& metrics,
                const QString& title, const QString& folder);

    // Ends the page in progress (when there is one) and heads the next.
    void PrintSummaryHeader();
    // The Part's number, description and customer, and the file's path.
    void PrintPartBlock(const CQuorinDoc& doc, const QString& path);
    // In place of the characteristics of a Part file that has none.
    void PrintNoCharacteristics();
    // One characteristic of `doc` (read into it), with the five detail lines
    // when `details` is set; `subgroups` is the count of its table (-1 when
    // it failed); `last` closes the Part file's blocks with a heavy rule.
    void PrintCharacteristic(const CQuorinDoc& doc, const QString& name, const QString& deptProcess,
                             int subgroups, bool details, bool last);
    void PrintTotals(int partFiles, int characteristics);
    void PrintCancelLine();

private:
    // x of a column at fraction f of the width.
    int X(double f) const { return m.margin + int(m.W * f); }
    // After the advance that ended a line: a rule of `width` below it, and
    // the advance past the rule.
    void RuleBelow(int width);
    // Prints the header first when `lines` more lines would not fit.
    void KeepOnPage(int lines);
    void PrintDetails(const CQuorinDoc& doc, int subgroups);

    QString m_Title;
    QString m_Folder;
    int m_HeavyPen = 0;
    double m_RuleY[2] = {};
};
