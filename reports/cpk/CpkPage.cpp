#include "reports/cpk/CpkPage.h"

namespace {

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
    for (std::size_t k = 1; k < m_ColumnX.size(); ++k)
        m_ColumnX[k] = m.margin + int(m.W * double(kColumnFractions[k - 1]));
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
    const int titleY = int(m_RuleY[0] - 1.2 * TextHeight(m_Titles.report));
    SetCurrentY(titleY);
    Text(m_Titles.report, CentredX(m_Titles.report));
    Advance(2);

    SetSize(12);
    const int indent = TextWidth("W");
    Text("Directory Report using Part Files from Folder:  " + m_Titles.folder, indent);
    Text("Date of Report: " + reports::ReportDate(), int(m.W * 0.82), 15);
    const QString page = QString("Page %1").arg(PageNumber());
    Text(page, m.W - TextWidth("N") - TextWidth(page));
    Advance(2);
    Text("Query Selection: " + m_Titles.query, indent);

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
        SetSize(small && (k == 1 || k == 2) ? 8 : 10);
        Text(row.texts[std::size_t(k)], ColumnX(k));
    }
}
