#include "reports/summary/SummaryPage.h"

#include "charts/stats/ValueFormat.h"
#include "document/QuorinDoc.h"

#include <algorithm>
#include <cmath>

namespace {

// Size 8 in place of 10 for a text wider than its column.
double FittingSize(int width, int room)
{
    return width > room ? 8 : 10;
}

// "USL: 10.500" with the characteristic's format, "USL: 10.500000" without.
QString ValueItem(const char* label, const QString& format, double value)
{
    const std::string text = stats::FormatValue(format.isEmpty() ? "%f" : format.toStdString(), value);
    return QString("%1: %2").arg(label, QString::fromStdString(text));
}

} // namespace

SummaryPage::SummaryPage(platform::PrinterDC& dc, const QString& fontFace, const reports::ReportMetrics& metrics,
                         const QString& title, const QString& folder)
    : ReportPage(dc, fontFace, metrics), m_Title(title), m_Folder(folder)
{
    m_HeavyPen = std::max(6, m.T / 400);
    const double fractions[2] = {0.033, 0.08};
    for (int i = 0; i < 2; ++i)
        m_RuleY[i] = m.U + (m.T - m.U) * fractions[i] * 70 / m.linesPerPage;
}

void SummaryPage::RuleBelow(int width)
{
    Line(1, m.W - 1, CurrentY() + m.lineHeight / 2, width);
    Advance();
}

void SummaryPage::KeepOnPage(int lines)
{
    if (!Fits(lines))
        PrintSummaryHeader();
}

void SummaryPage::PrintSummaryHeader()
{
    BeginPage();
    DoubleRule(int(m_RuleY[0]), true);
    DoubleRule(int(m_RuleY[1]), false);

    SetSize(16);
    SetCurrentY(int(m_RuleY[0] - 1.2 * TextHeight(m_Title)));
    Text(m_Title, CentredX(m_Title));
    Advance(2);

    SetSize(12);
    const int indent = TextWidth("W");
    Text("Directory Summary Report using Part Files from Folder:", indent);
    Text("Date of Report: " + reports::ReportDate(), int(m.W * 0.82), 15);
    const QString page = QString("Page %1").arg(PageNumber());
    Text(page, m.W - TextWidth("N") - TextWidth(page));
    Advance();
    Text(m_Folder, 3 * indent);
    Advance(3);

    SetSize(14);
    const QString details = PageNumber() == 1 ? "Part File Details" : "Part File Details (continued)";
    Text(details, CentredX(details));
    Advance();
    RuleBelow(m_HeavyPen);
}

void SummaryPage::PrintPartBlock(const CQuorinDoc& doc, const QString& path)
{
    KeepOnPage(10);
    SetSize(10);
    BoldText("Part Number: " + doc.m_PartNumber, m.margin);
    Text("Description: " + doc.m_PartDescription, X(0.333));
    Text("Customer Name: " + doc.m_CustomerName, X(0.666));
    Advance();
    Text("   File Name: " + path, m.margin);
    Advance();
    RuleBelow(m.thinPen);
}

void SummaryPage::PrintNoCharacteristics()
{
    SetSize(10);
    Text("   Characteristic: (none)", m.margin);
    Advance();
    RuleBelow(m_HeavyPen);
}

void SummaryPage::PrintCharacteristic(const CQuorinDoc& doc, const QString& name, const QString& deptProcess,
                                      int subgroups, bool details, bool last)
{
    KeepOnPage(7);
    SetSize(10);
    const QString characteristic = "Characteristic: " + name;
    SetSize(FittingSize(TextWidth(characteristic), X(0.333) - m.margin));
    BoldText(characteristic, m.margin);
    const QString dept = "Dept / Process: " + deptProcess;
    SetSize(FittingSize(TextWidth(dept), X(0.666) - X(0.333)));
    Text(dept, X(0.333));
    Text(doc.m_AttributeFlag ? QString("Attribute Data") : QString("Variable Data, Subgroup Size = %1").arg(doc.m_SgSize),
         X(0.666));
    Advance();
    if (details)
        PrintDetails(doc, subgroups);
    RuleBelow(last ? m_HeavyPen : m.thinPen);
}

// Five lines of limits, files and options, each item aligned on the colon
// of its label.
void SummaryPage::PrintDetails(const CQuorinDoc& doc, int subgroups)
{
    const int xa = m.margin + 10 * m.margin;
    const int xb = X(0.25) + 5 * m.margin;
    const int xc = X(0.45) + 10 * m.margin;

    QString usl = ValueItem("USL", doc.m_FmtSpecs, doc.m_USL);
    const QString target = ValueItem("Target", doc.m_FmtSpecs, doc.m_Target);
    QString lsl = ValueItem("LSL", doc.m_FmtSpecs, doc.m_LSL);
    if (doc.m_Unilateral == 1)
        lsl = "LSL: Unilat.";
    else if (doc.m_Unilateral == 2)
        usl = "USL: Unilat.";
    QString uclx = ValueItem("UCLx", doc.m_FmtCalcs, doc.m_UCLx);
    QString lclx = ValueItem("LCLx", doc.m_FmtCalcs, doc.m_LCLx);
    QString uclr = ValueItem("UCLr", doc.m_FmtCalcs, doc.m_UCLr);
    QString lclr = ValueItem("LCLr", doc.m_FmtCalcs, doc.m_LCLr);
    if (std::fabs(doc.m_UCLx) + std::fabs(doc.m_LCLx) + std::fabs(doc.m_UCLr) + std::fabs(doc.m_LCLr) == 0) {
        uclx = "(none)";
        lclx = uclr = lclr = " ";
    }

    Text("   Specifications", m.margin);
    Text("Extended Control Limits", X(0.25));
    Text(subgroups == -1 ? QString("Subgroups in file: ERROR") : QString("Subgroups in file: %1").arg(subgroups),
         X(0.666));
    Advance();
    Text(usl, xa, 4);
    Text(uclx, xb, 5);
    Text("CAD File: " + doc.m_CadFilename, xc, 9);
    Advance();
    Text(target, xa, 7);
    Text(lclx, xb, 5);
    Text("ATT File: " + (doc.m_AttributeFlag ? doc.m_Spare1 : QString(" ")), xc, 9);
    Advance();
    Text(lsl, xa, 4);
    Text(uclr, xb, 5);
    Text(QString("Comm Port: %1").arg(doc.m_CommPort), xc, 10);
    Text("Formula: " + doc.m_MathFormula, X(0.55));
    Text("KB Prefix: " + doc.m_KBSamplePrefix, X(0.88));
    Advance();
    Text(lclr, xb, 5);
    Text("Spec. Instr: " + doc.m_SpecialInst, xc, 12);
    Advance();
}

void SummaryPage::PrintTotals(int partFiles, int characteristics)
{
    Advance();
    KeepOnPage(5);
    const int left = X(0.33), right = X(0.66);
    DoubleRule(CurrentY() + m.lineHeight / 2, true, left, right);
    Advance();
    SetSize(12);
    Text(QString("  Total Part Files Reported: %1").arg(partFiles), left);
    Advance();
    Text(QString("  Total Characteristics Reported: %1").arg(characteristics), left);
    Advance();
    DoubleRule(CurrentY() + m.lineHeight / 2, false, left, right);
    Advance();
}

void SummaryPage::PrintCancelLine()
{
    SetSize(12);
    Text(" Report canceled by operator.", m.margin);
}
