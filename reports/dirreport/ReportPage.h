#pragma once
// The page of a directory report: its metrics from the printable area and
// the options PAPERTALL=, PAPERWIDE= and LINESPERPAGE=, the report font
// scaled to the paper, and the pieces both reports draw their pages with:
// text on the current line, rules, double rules, the frame and the page
// break. Coordinates are printer units, y growing downwards; all is black
// on white in the printer font.
#include "document/options/OptionText.h"

#include <QSize>
#include <QString>

namespace platform {
class PrinterDC;
}

namespace reports {

struct ReportMetrics {
    int W = 0;            // printable width, or PAPERWIDE=
    int T = 0;            // printable height, or PAPERTALL=
    int U = 0;            // the device's height / 50: the top of the frame
    int linesPerPage = 70;
    int lineHeight = 0;   // T / linesPerPage
    int margin = 0;       // W / 132
    int thickPen = 0;     // max(4, T / 600): the first line of a double rule
    int thinPen = 0;      // max(2, thickPen / 3): its second line
};

ReportMetrics ReadReportMetrics(QSize printable, const options::OptionText& options);
// The metrics of a run's pages; the page's width, height and unit are kept
// in the program's state, as chart printing keeps them.
ReportMetrics SetUpReportPage(QSize printable, const options::OptionText& options);

// Today's date as the report header prints it: MM/DD/YY.
QString ReportDate();

class ReportPage {
public:
    ReportPage(platform::PrinterDC& dc, const QString& fontFace, const ReportMetrics& metrics);
    virtual ~ReportPage() = default;

    const ReportMetrics& Metrics() const { return m; }
    double Scale() const { return m_Scale; }
    int FontHeight() const { return m_FontHeight; }
    int PageNumber() const { return m_PageNumber; }
    int CurrentY() const { return m_CurrentY; }
    void SetCurrentY(int y) { m_CurrentY = y; }

    // The report font of nominal size 8 to 16.
    void SetSize(double size);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    // A text on the current line; decimalTab N above 1 puts its first N
    // characters left of x.
    void Text(const QString& text, int x, int decimalTab = 0) const;
    // x of a text centred on the page.
    int CentredX(const QString& text) const;
    // A text centred on the page, within a letter's width of both edges.
    void CentredText(const QString& text) const;
    // A text, or a figure in its printf format, from x kept a blank short of
    // `right` (smaller, then cut; fewer digits for a figure); a decimal tab
    // N puts the text's first N characters, as they are, left of x.
    void TextIn(const QString& text, int x, int right, int decimalTab = 0, bool bold = false) const;
    void FigureIn(const QString& format, double value, int x, int right) const;
    // A text that ends at `right`, kept from reaching `left` the same way.
    void TextEndingAt(const QString& text, int left, int right) const;
    // The right edge texts keep to: a letter's width inside the paper.
    int RightEdge() const;

    void Advance(int lines = 1) { m_CurrentY += lines * m.lineHeight; }
    // Whether `lines` more lines leave the current line above the frame's bottom.
    bool Fits(int lines) const { return m_CurrentY + lines * m.lineHeight < m.T - 5; }

    // A solid black line from (x1, y) to (x2, y), and a vertical one.
    void Line(int x1, int x2, int y, int width) const;
    void VerticalLine(int x, int y1, int y2, int width) const;
    // A thick line at y and a thin one below or above it.
    void DoubleRule(int y, bool thinBelow, int x1, int x2) const;
    void DoubleRule(int y, bool thinBelow) const { DoubleRule(y, thinBelow, 1, m.W - 1); }

protected:
    platform::PrinterDC& Dc() const { return m_dc; }
    // Ends the page in progress, unless none was headed yet, and draws the
    // frame of the next; the page number counts it.
    void BeginPage();

    ReportMetrics m;

private:
    // The width of a text in the report font at `height`.
    int WidthAt(const QString& text, int height) const;

    platform::PrinterDC& m_dc;
    QString m_FontFace;
    double m_Scale = 0.0;
    double m_Size = 0.0;
    int m_FontHeight = 0;
    int m_PageNumber = 0;
    int m_CurrentY = 0;
};

} // namespace reports
