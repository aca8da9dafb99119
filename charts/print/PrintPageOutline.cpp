#include "charts/print/PrintPageOutline.h"

#include "charts/DrawingRoutines.h"
#include "charts/FittedPrint.h"
#include "platform/draw/Colour.h"

#include <algorithm>

namespace chartprint {
namespace {

using platform::COLORREF;
using platform::kTransparentBack;

constexpr COLORREF kBlue = platform::RGB(0, 0, 255);
using platform::kRed;
const QString kKeyJoin = QStringLiteral(" ---- ");

struct Page {
    const OutlineInput& in;
    const PrintLayout& l;
    platform::DeviceContext* dc;
    int heading = 0; // font height of the heading texts

    int Width(const QString& text, int height) const
    {
        int cx = 0, cy = 0;
        MeasureText(text, in.font, height, &cx, &cy, dc);
        return cx;
    }
    void Text(const QString& text, int x, int row, int tab, COLORREF colour = 0) const
    {
        TextOut2(text, x, l.Row(row), tab, colour, kTransparentBack, in.font, heading, dc);
    }
    // Where texts end on the right: a letter's width inside the paper.
    int RightEdge() const { return l.W - Width("N", heading); }
    // Where the inspection lines start: under the label of the date.
    int InspectionX() const { return l.m_PrintColX[2] - Width("Date of Report:", heading); }
};

// Where the date of row 3 and the page number stand. The number keeps its
// place at the right of row 3 while the date ends a blank clear of it; else
// the date takes its two-digit year; else the number moves to the title's
// line, and the title gives way to it. Every page of a job takes the places
// its widest number needs.
struct DateAndNumber {
    QString date;
    bool numberOnTitleLine = false;
    int numberLeft = 0; // where the job's widest number begins
};

QString PageNumber(int page, int count) { return QString::asprintf("Page %d of %d", page, count); }

DateAndNumber PlaceDateAndNumber(const Page& p)
{
    const OutlineInput& in = p.in;
    DateAndNumber place{in.today};
    if (!in.showPageNumbers)
        return place;
    const int c3 = p.l.m_PrintColX[2];
    place.numberLeft = p.l.W - p.Width("N", p.heading) - p.Width(PageNumber(in.pageCount, in.pageCount), p.heading);
    auto clear = [&](const QString& date) {
        return c3 + p.Width(" " + date, p.heading) + p.Width(" ", p.heading) <= place.numberLeft;
    };
    if (clear(in.today))
        return place;
    if (!in.todayShort.isEmpty() && clear(in.todayShort))
        place.date = in.todayShort;
    else
        place.numberOnTitleLine = true;
    return place;
}

// The title centred on the page, its bottom a fifth of its height above the
// first rule; moved left, then smaller, then cut, where it would run past
// the edge or into a page number on its line.
void DrawTitle(const Page& p, const DateAndNumber& place)
{
    const int height = p.l.FontHeight(16);
    int cy = 0;
    MeasureText(p.in.reportTitle, p.in.font, height, nullptr, &cy, p.dc);
    const int y = int(p.l.m_PrintRuleY[0] - 1.2 * cy);
    const int margin = p.Width("N", p.heading);
    const int left = margin;
    const int right = place.numberOnTitleLine ? place.numberLeft - p.Width(" ", p.heading) : p.l.W - margin;
    const FittedPrint title = FitPrintedText(p.in.reportTitle, height, [&](const QString& text, int h) {
        return p.Width(text, h) <= right - left;
    });
    const int cx = p.Width(title.text, title.height);
    const int x = std::clamp(p.l.W / 2 - cx / 2, left, std::max(left, right - cx));
    TextOutSimple(title.text, x, y + height - title.height, 0, kTransparentBack, p.in.font, title.height, p.dc);
    if (place.numberOnTitleLine) {
        // On the title's line: their bottoms level.
        const QString number = PageNumber(p.in.page, p.in.pageCount);
        int numberCy = 0;
        MeasureText(number, p.in.font, p.heading, nullptr, &numberCy, p.dc);
        TextOut2(number, p.l.W - margin - p.Width(number, p.heading), y + cy - numberCy, 0, 0, kTransparentBack,
                 p.in.font, p.heading, p.dc);
    }
}

void DrawDateAndPageNumber(const Page& p, const DateAndNumber& place)
{
    p.Text("Date of Report: " + place.date, p.l.m_PrintColX[2], 3, 15);
    if (p.in.showPageNumbers && !place.numberOnTitleLine) {
        const QString number = PageNumber(p.in.page, p.in.pageCount);
        p.Text(number, p.l.W - p.Width("N", p.heading) - p.Width(number, p.heading), 3, 0);
    }
}

// A label whose colon ends at x, and its value after a blank, kept short
// of `right`.
void Labelled(const Page& p, const QString& label, const QString& value, int x, int row, int right,
              COLORREF colour = 0)
{
    p.Text(label, x, row, int(label.size()));
    PrintTextIn(" " + value, x, p.l.Row(row), right, colour, p.in.font, p.heading, p.dc);
}

void DrawHeadings(const Page& p, const DateAndNumber& place)
{
    const OutlineInput& in = p.in;
    const int c1 = p.l.m_PrintColX[0], c2 = p.l.m_PrintColX[1];
    const int blank = p.Width(" ", p.heading);
    // Each value ends a blank before the label that follows it on its row.
    auto before = [&](int column, const QString& label) { return column - p.Width(label, p.heading) - blank; };
    const int edge = p.RightEdge();
    const int inspection = in.scatter ? edge : p.InspectionX() - blank;
    Labelled(p, "Customer Name:", in.customerName, c1, 3, before(c2, "Customer Code:"));
    Labelled(p, "Customer Code:", in.customerCode, c2, 3, before(p.l.m_PrintColX[2], "Date of Report:"));
    DrawDateAndPageNumber(p, place);
    Labelled(p, "Part Number:", in.partNumber, c1, 4, before(c2, "Description:"));
    Labelled(p, "Description:", in.partDescription, c2, 4, inspection);
    if (in.scatter) {
        Labelled(p, "Characteristic (Y):", CharacteristicOf(in.currentChar), c1, 5, before(c2, "Revision Level:"));
        Labelled(p, "Characteristic (X):", CharacteristicOf(in.xCharKey), c1, 6, edge);
    } else {
        Labelled(p, "Characteristic:", CharacteristicOf(in.currentChar), c1, 5, before(c2, "Revision Level:"));
        Labelled(p, "Dept / Process:", DeptProcessOf(in.currentChar), c1, 6, inspection);
    }
    Labelled(p, "Revision Level:", in.revision, c2, 5, inspection);
}

void DrawInspectionInfo(const Page& p)
{
    const int x = p.InspectionX();
    const InspectionLines lines =
        BreakInspectionInfo(p.in.inspectionInfo, x, p.l.W, [&p](const QString& text) { return p.Width(text, p.heading); });
    for (int i = 0; i < 3; ++i)
        PrintTextIn(lines.line[i], x, p.l.Row(4 + i), p.RightEdge(), 0, p.in.font, p.heading, p.dc);
}

void DrawSpecialInstructions(const Page& p)
{
    const int c1 = p.l.m_PrintColX[0];
    p.Text("Special Instructions:", c1, 7, 21);
    QString text = p.in.specialInst;
    COLORREF colour = 0;
    const QString upper = text.toUpper();
    if (upper.startsWith("#BLUE,")) {
        text = text.mid(6);
        colour = kBlue;
    } else if (upper.startsWith("#RED,")) {
        text = text.mid(5);
        colour = kRed;
    }
    PrintTextIn(text, c1 + p.l.w, p.l.Row(7), p.RightEdge(), colour, p.in.font, p.heading, p.dc);
}

// A separator with its second, thinner line below (codes 101..198) or
// above (201..298).
void DrawSeparator(const Page& p, double ruleY, int code)
{
    const int y = int(ruleY);
    const int right = p.l.W - 1;
    int width = code;
    int second = -1;
    if (code > 100 && code < 199) {
        width = code - 100;
        second = y + width + 2 * width / 3;
    } else if (code > 200 && code < 299) {
        width = code - 200;
        second = y - 2 * width / 3 - width - 1;
    }
    DrawLine(1, y, right, y, 0, width, platform::PS_SOLID, p.dc);
    if (second >= 0)
        DrawLine(1, second, right, second, 0, std::max(2, width / 3), platform::PS_SOLID, p.dc);
}

void DrawSeparators(const Page& p)
{
    int count = 2;
    if (p.in.page == 1)
        count = p.in.blankSheet && p.in.process ? 5 : 8;
    for (int j = 0; j < count; ++j)
        DrawSeparator(p, p.l.m_PrintRuleY[j], p.l.m_PrintRuleStyle[j]);
}

void DrawBorder(const Page& p, const PrintTrace& trace)
{
    trace.Inner("Start of Page Outline.");
    const int pen = p.in.penBase + 1;
    const int top = p.l.U, bottom = p.l.T - 5, right = p.l.W - 1;
    DrawLine(1, top, right, top, 0, pen, platform::PS_SOLID, p.dc);
    DrawLine(1, bottom, right, bottom, 0, pen, platform::PS_SOLID, p.dc);
    DrawLine(1, top, 1, bottom, 0, pen, platform::PS_SOLID, p.dc);
    DrawLine(right, top, right, bottom, 0, pen, platform::PS_SOLID, p.dc);
    trace.Inner("..End of Page Outline.");
}

// The largest count, from `start` down by `step` once more, that keeps
// `prefix` and that many characters of `text` from `from` within `right`.
int FittingCount(const QString& prefix, const QString& text, int from, int start, int step, int x, int right,
                 const std::function<int(const QString&)>& width)
{
    int count = start;
    if (x + width(prefix + text.mid(from, count)) > right)
        count = start - step;
    if (x + width(prefix + text.mid(from, count)) > right)
        count -= step;
    return count;
}

// Backs the end of a line off to a blank, keeping at least 10 characters.
int BreakAtWord(const QString& text, int from, int count)
{
    while (count > 10 && text.at(from + count - 1) != ' ' && text.at(from + count) != ' ')
        --count;
    return count;
}

} // namespace

QString CharacteristicOf(const QString& key)
{
    const qsizetype at = key.indexOf(kKeyJoin);
    return at <= 0 ? key : key.left(at);
}

QString DeptProcessOf(const QString& key)
{
    const qsizetype at = key.indexOf(kKeyJoin);
    return at <= 0 ? key : key.mid(at + kKeyJoin.size());
}

InspectionLines BreakInspectionInfo(const QString& info, int x, int right,
                                    const std::function<int(const QString&)>& width)
{
    const QString text = info + " " + QString(120, ' ');
    const QString first = QStringLiteral("Insp. Info.: "), next = QStringLiteral("   ");
    const int c1 = BreakAtWord(text, 0, FittingCount(first, text, 0, 25, 5, x, right, width));
    const int c2 = BreakAtWord(text, c1, FittingCount(next, text, c1, 35, 7, x, right, width));
    const int c3 = FittingCount(next, text, c1 + c2, 35, 7, x, right, width);
    return {{first + text.left(c1), next + text.mid(c1, c2), next + text.mid(c1 + c2, c3)}};
}

void DrawPageOutline(const OutlineInput& in, const PrintTrace& trace, platform::DeviceContext* dc)
{
    Page p{in, *in.layout, dc};
    p.heading = p.l.FontHeight(12);
    const DateAndNumber place = PlaceDateAndNumber(p);
    DrawTitle(p, place);
    DrawHeadings(p, place);
    if (!in.scatter) {
        DrawInspectionInfo(p);
        DrawSpecialInstructions(p);
    }
    if (in.page == 1 && in.statisticsBox)
        in.statisticsBox(dc);
    DrawSeparators(p);
    if (in.maxSGs != 999)
        DrawBorder(p, trace);
    if (in.page >= 2 && !in.longReport && in.subgroupTable)
        in.subgroupTable(dc);
}

} // namespace chartprint
