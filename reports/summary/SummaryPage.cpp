/*
 * Lays out the report pages as text and rules, at positions worked out from the metrics `m` and
 * from fractions of the page width. Each print method sets its text sizes, writes its items and
 * calls Advance, so the vertical position passes from one block to the next and blocks appear in
 * the order of the calls. The part, characteristic and totals blocks first ask KeepOnPage for
 * room, which may print a new page header. That header leaves the text size at 14, so a block sets
 * its own size after KeepOnPage.
 */
#include "reports/summary/SummaryPage.h"

#include "document/QuorinDoc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Size 8 in place of 10 for a text wider than its column.
double FittingSize(int width, int room)
{
    // A text exactly as wide as its room stays at 10. There is one step down only: a text still
    // too wide at 8 is left to the right limit given to TextIn.
    return width > room ? 8 : 10;
}

} // namespace

SummaryPage::SummaryPage(platform::PrinterDC& dc, const QString& fontFace, const reports::ReportMetrics& metrics,
                         const QString& title, const QString& folder)
    : ReportPage(dc, fontFace, metrics), m_Title(title), m_Folder(folder)
{
    // Integer division with a floor: a T of 6600 gives 16, and any T below 2800 gives 6.
    m_HeavyPen = std::max(6, m.T / 400);
    const double fractions[2] = {0.033, 0.08};
    // The fractions hold for 70 lines a page; with 35 lines the offsets from U double, so the
    // header grows with the line height. With U = 100, T = 7100 and 70 lines the rules fall at 331
    // and 660.
    for (int i = 0; i < 2; ++i)
        m_RuleY[i] = m.U + (m.T - m.U) * fractions[i] * 70 / m.linesPerPage;
}

void SummaryPage::RuleBelow(int width)
{
    // The rule takes a line of its own and is drawn half a line down, clear of the text above and
    // below.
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
    // TextHeight measures at the current size, so the size is set first. A rule at 600 and a text
    // height of 100 put the title at 480, above the rule.
    SetCurrentY(int(m_RuleY[0] - 1.2 * TextHeight(m_Title)));
    CentredText(m_Title);
    Advance(2);

    SetSize(12);
    // Measured at size 12; the folder line below is set in by three of these.
    const int indent = TextWidth("W");
    Text("Directory Summary Report using Part Files from Folder:", indent);
    Text("Date of Report: " + reports::ReportDate(), int(m.W * 0.82), 15);
    const QString page = QString("Page %1").arg(PageNumber());
    // Subtracting the text's own width keeps the page number against the right side, so "Page 10"
    // starts further left than "Page 9".
    Text(page, m.W - TextWidth("N") - TextWidth(page));
    Advance();
    TextIn(m_Folder, 3 * indent, RightEdge());
    Advance(3);

    SetSize(14);
    const QString details = PageNumber() == 1 ? "Part File Details" : "Part File Details (continued)";
    Text(details, CentredX(details));
    Advance();
    RuleBelow(m_HeavyPen);
}

void SummaryPage::PrintPartBlock(const CQuorinDoc& doc, const QString& path)
{
    // The block itself takes three lines; the other seven are what PrintCharacteristic asks for,
    // so a part heading is not left at the foot of a page without its first characteristic.
    KeepOnPage(10);
    SetSize(10);
    TextIn("Part Number: " + doc.m_PartNumber, m.margin, X(0.333), 0, true);
    TextIn("Description: " + doc.m_PartDescription, X(0.333), X(0.666));
    TextIn("Customer Name: " + doc.m_CustomerName, X(0.666), RightEdge());
    Advance();
    TextIn("   File Name: " + path, m.margin, RightEdge());
    Advance();
    RuleBelow(m.thinPen);
}

void SummaryPage::PrintNoCharacteristics()
{
    // Makes no room check of its own: its two lines fit in the ten that PrintPartBlock asked for
    // just before.
    SetSize(10);
    Text("   Characteristic: (none)", m.margin);
    Advance();
    RuleBelow(m_HeavyPen);
}

void SummaryPage::PrintCharacteristic(const CQuorinDoc& doc, const QString& name, const QString& deptProcess,
                                      int subgroups, bool details, bool last)
{
    // One heading line, five detail lines and the rule. The same seven are asked for when the
    // details are left out.
    KeepOnPage(7);
    SetSize(10);
    const QString characteristic = "Characteristic: " + name;
    // The width must be measured at size 10, the size FittingSize compares for. That is why the
    // size goes back to 10 before the next column is measured; a leftover 8 would make a long text
    // seem to fit.
    SetSize(FittingSize(TextWidth(characteristic), X(0.333) - m.margin));
    TextIn(characteristic, m.margin, X(0.333), 0, true);
    SetSize(10);
    const QString dept = "Dept / Process: " + deptProcess;
    SetSize(FittingSize(TextWidth(dept), X(0.666) - X(0.333)));
    TextIn(dept, X(0.333), X(0.666));
    SetSize(10);
    TextIn(doc.m_AttributeFlag ? QString("Attribute Data") : QString("Variable Data, Subgroup Size = %1").arg(doc.m_SgSize),
           X(0.666), RightEdge());
    Advance();
    if (details)
        PrintDetails(doc, subgroups);
    RuleBelow(last ? m_HeavyPen : m.thinPen);
}

// Five lines of limits, files and options, each item aligned on the colon
// of its label and kept short of the item that follows it on its line.
void SummaryPage::PrintDetails(const CQuorinDoc& doc, int subgroups)
{
    // xa, xb and xc are where the colons of the three columns stand: labels end there and values
    // follow.
    const int xa = m.margin + 10 * m.margin;
    const int xb = X(0.25) + 5 * m.margin;
    const int xc = X(0.45) + 10 * m.margin;
    auto widest = [this](std::initializer_list<const char*> labels) {
        int width = 0;
        for (const char* label : labels)
            width = std::max(width, TextWidth(label));
        return width;
    };
    // Labels reach left from their colon, so a column must end before the widest label of the next
    // one. With xb at 2000 and a widest label of 150, the first column ends at 1850.
    const int endA = xb - widest({"UCLx:", "LCLx:", "UCLr:", "LCLr:"});
    const int endB = xc - widest({"CAD File:", "ATT File:", "Comm Port:", "Spec. Instr:"});

    // "USL: 10.500" with the characteristic's format, "USL: 10.500000" without.
    auto item = [&](const char* label, const QString& format, double value, int x, int right) {
        const QString name = QString(label) + ":";
        Text(name, x, int(name.size()));
        FigureIn(format.isEmpty() ? "%f" : format, value, x + TextWidth(" "), right);
    };
    auto word = [&](const char* label, const QString& text, int x, int right) {
        TextIn(QString(label) + ": " + text, x, right, int(std::strlen(label)) + 1);
    };
    // With no limit set, "(none)" is printed once on the first line and the other three limit
    // lines stay blank. With at least one set, all four labels appear.
    const bool noLimits = !doc.AnyExtendedLimit();
    // An extended limit left empty shows its label alone.
    auto limit = [&](const char* label, const std::optional<double>& value, int x, int right) {
        if (value)
            return item(label, doc.m_FmtCalcs, *value, x, right);
        Text(QString(label) + ":", x, int(std::strlen(label)) + 1);
    };

    Text("   Specifications", m.margin);
    Text("Extended Control Limits", X(0.25));
    Text(subgroups == -1 ? QString("Subgroups in file: ERROR") : QString("Subgroups in file: %1").arg(subgroups),
         X(0.666));
    Advance();
    // 2 replaces the upper limit with "Unilat." and 1 the lower one further down; with another
    // value both figures are printed.
    if (doc.m_Unilateral == 2)
        word("USL", "Unilat.", xa, endA);
    else
        item("USL", doc.m_FmtSpecs, doc.m_USL, xa, endA);
    if (noLimits)
        TextIn("(none)", xb, endB, 5);
    else
        limit("UCLx", doc.m_UCLx, xb, endB);
    word("CAD File", doc.m_CadFilename, xc, RightEdge());
    Advance();
    item("Target", doc.m_FmtSpecs, doc.m_Target, xa, endA);
    if (!noLimits)
        limit("LCLx", doc.m_LCLx, xb, endB);
    // m_Spare1 is shown as the file name for attribute data only; variable data gets a blank after
    // the label.
    word("ATT File", doc.m_AttributeFlag ? doc.m_Spare1 : QString(" "), xc, RightEdge());
    Advance();
    if (doc.m_Unilateral == 1)
        word("LSL", "Unilat.", xa, endA);
    else
        item("LSL", doc.m_FmtSpecs, doc.m_LSL, xa, endA);
    if (!noLimits)
        limit("UCLr", doc.m_UCLr, xb, endB);
    // This item stops at 0.55 of the width because the formula and the prefix share its line.
    word("Comm Port", QString::number(doc.m_CommPort), xc, X(0.55));
    TextIn("Formula: " + doc.m_MathFormula, X(0.55), X(0.88));
    TextIn("KB Prefix: " + doc.m_KBSamplePrefix, X(0.88), RightEdge());
    Advance();
    if (!noLimits)
        limit("LCLr", doc.m_LCLr, xb, endB);
    word("Spec. Instr", doc.m_SpecialInst, xc, RightEdge());
    Advance();
}

void SummaryPage::PrintTotals(int partFiles, int characteristics)
{
    Advance();
    // Asked after the blank line, so the two rules and two counts stay together; they take four
    // lines of the five.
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
