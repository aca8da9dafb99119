/*
 * Works out the measures of a report page from the printable area and the options, then draws
 * text, rules and frames in printer units. SetUpReportPage also puts the width, height and unit
 * into the shared state. A ReportPage fixes its font scale once, in the constructor; after that
 * the text calls draw at m_CurrentY with the height that SetSize stored last. BeginPage draws the
 * frame but leaves m_CurrentY where it was, so the caller has to set the first line of the new
 * page itself.
 */
#include "reports/dirreport/ReportPage.h"

#include "charts/DrawingRoutines.h"
#include "charts/FittedPrint.h"
#include "document/AppState.h"
#include "document/options/OptionKeywords.h"
#include "platform/draw/Colour.h"
#include "platform/draw/PainterDC.h"
#include "platform/os/Clock.h"

#include <algorithm>

namespace reports {
namespace {

namespace kw = options::keywords;

using platform::kBlack;
using platform::kWhite;
constexpr int kFrameWidth = 2;

} // namespace

ReportMetrics ReadReportMetrics(QSize printable, const options::OptionText& options)
{
    ReportMetrics m;
    m.W = options::PaperOption(options, kw::kPaperWide, printable.width());
    m.T = options::PaperOption(options, kw::kPaperTall, printable.height());
    // The unit follows the device's own height, even when PAPERTALL= has replaced T.
    m.U = printable.height() / 50;
    m.linesPerPage = int(options.Number(kw::kReportLinesPerPage).value_or(70));
    // The division drops the remainder: T = 6600 with 70 lines gives 94 units a line, so 70 lines
    // take 6580. The same T gives pens of 11 and 3 units.
    m.lineHeight = m.T / m.linesPerPage;
    m.margin = m.W / 132;
    m.thickPen = std::max(4, m.T / 600);
    m.thinPen = std::max(2, m.thickPen / 3);
    return m;
}

ReportMetrics SetUpReportPage(QSize printable, const options::OptionText& options)
{
    const ReportMetrics m = ReadReportMetrics(printable, options);
    AppState& app = SharedState();
    app.m_PaperWide = m.W;
    app.m_PaperTall = m.T;
    app.m_PrintUnit = m.U;
    return m;
}

QString ReportDate()
{
    const platform::LocalTime now = platform::Clock::Instance().Now();
    return QString::asprintf("%02d/%02d/%02d", now.month, now.day, now.year % 100);
}

// The font is scaled to the paper, and down further when a typical line of
// size 12 would not fit four times across.
ReportPage::ReportPage(platform::PrinterDC& dc, const QString& fontFace, const ReportMetrics& metrics)
    : m(metrics), m_dc(dc), m_FontFace(fontFace)
{
    // Paper of 5100 by 6600 gives min(7.28, 7.33), so the width decides and nominal size 10
    // becomes 72 units high.
    m_Scale = std::min(m.W / 700.0, m.T / 900.0);
    int width = 0;
    MeasureText("Typical Text Size 33 Chars SDType", m_FontFace, int(m_Scale * 12), &width, nullptr, &m_dc);
    // If the sample measures 1500 on paper 5100 wide, four of them need 6000, and the scale
    // shrinks by 5100 / 6000.
    if (4 * width > m.W)
        m_Scale = m_Scale * m.W / (4 * width);
    // Gives m_FontHeight a value, so that text can be measured before the caller picks a size.
    SetSize(10);
}

void ReportPage::SetSize(double size)
{
    m_Size = size;
    m_FontHeight = int(m_Scale * size);
}

int ReportPage::TextWidth(const QString& text) const
{
    return WidthAt(text, m_FontHeight);
}

int ReportPage::WidthAt(const QString& text, int height) const
{
    int width = 0;
    MeasureText(text, m_FontFace, height, &width, nullptr, &m_dc);
    return width;
}

int ReportPage::TextHeight(const QString& text) const
{
    int height = 0;
    MeasureText(text, m_FontFace, m_FontHeight, nullptr, &height, &m_dc);
    return height;
}

void ReportPage::Text(const QString& text, int x, int decimalTab) const
{
    TextOut2(text, x, m_CurrentY, decimalTab, kBlack, kWhite, m_FontFace, m_FontHeight, &m_dc);
}

int ReportPage::CentredX(const QString& text) const
{
    return m.W / 2 - TextWidth(text) / 2;
}

void ReportPage::CentredText(const QString& text) const
{
    const int margin = TextWidth("N");
    const FittedPrint fitted = FitPrintedText(
        text, m_FontHeight, [&](const QString& t, int height) { return WidthAt(t, height) <= m.W - 2 * margin; });
    // A text that had to be set smaller is moved down by the height it lost, which keeps its foot
    // level with full-size text on the same line.
    TextOutSimple(fitted.text, m.W / 2 - WidthAt(fitted.text, fitted.height) / 2,
                  m_CurrentY + m_FontHeight - fitted.height, kBlack, kWhite, m_FontFace, fitted.height, &m_dc);
}

void ReportPage::TextIn(const QString& text, int x, int right, int decimalTab, bool bold) const
{
    QString rest = text;
    // A tab below 2 counts as none. With a tab of 2, "12.5" has "12" drawn unfitted left of x, and
    // ".5" is fitted between x and right.
    if (decimalTab >= 2) {
        Text(text.left(decimalTab), x, decimalTab);
        rest = text.mid(decimalTab);
    }
    PrintTextIn(rest, x, m_CurrentY, right - TextWidth(" "), kBlack, m_FontFace,
                m_FontHeight + (bold ? kBoldOffset : 0), &m_dc);
}

void ReportPage::FigureIn(const QString& format, double value, int x, int right) const
{
    PrintFigureIn(format, value, x, m_CurrentY, right - TextWidth(" "), kBlack, m_FontFace, m_FontHeight, &m_dc);
}

void ReportPage::TextEndingAt(const QString& text, int left, int right) const
{
    const FittedPrint fitted = FitPrintedText(
        text, m_FontHeight, [&](const QString& t, int height) { return WidthAt(t, height) <= right - left; });
    TextOutSimple(fitted.text, right - WidthAt(fitted.text, fitted.height), m_CurrentY + m_FontHeight - fitted.height,
                  kBlack, kWhite, m_FontFace, fitted.height, &m_dc);
}

int ReportPage::RightEdge() const
{
    return m.W - TextWidth("N");
}

void ReportPage::Line(int x1, int x2, int y, int width) const
{
    DrawLine(x1, y, x2, y, kBlack, width, 0, &m_dc);
}

void ReportPage::VerticalLine(int x, int y1, int y2, int width) const
{
    DrawLine(x, y1, x, y2, kBlack, width, 0, &m_dc);
}

void ReportPage::DoubleRule(int y, bool thinBelow, int x1, int x2) const
{
    const int t = m.thickPen;
    Line(x1, x2, y, t);
    // With a thick pen of 11 the thin line lies at y + 18 below, or at y - 19 above.
    Line(x1, x2, thinBelow ? y + t + 2 * t / 3 : y - t - 2 * t / 3 - 1, m.thinPen);
}

void ReportPage::BeginPage()
{
    // The job starts on its first page, so a break is sent only from the second page on.
    if (m_PageNumber > 0)
        m_dc.NewPage();
    Line(1, m.W - 1, m.U, kFrameWidth);
    Line(1, m.W - 1, m.T - 5, kFrameWidth);
    VerticalLine(1, m.U, m.T - 5, kFrameWidth);
    VerticalLine(m.W - 1, m.U, m.T - 5, kFrameWidth);
    ++m_PageNumber;
}

} // namespace reports
