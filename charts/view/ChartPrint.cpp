// The chart view's print job: what the job prints and how many pages it
// has, the page geometry of each page, and the chart page with its header,
// included-subgroups block and Action Report box, the further pages and the
// print-driver test page. The statistics it prints are those of the view's
// last drawing on the screen, drawn anew first when they are stale.
#include "charts/view/ChartPrintContext.h"
#include "charts/view/Quorinch.h"

#include "charts/DrawingRoutines.h"
#include "charts/FittedPrint.h"
#include "charts/print/PrintJobPlan.h"
#include "charts/print/PrintPageOutline.h"
#include "charts/print/PrintTrace.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "platform/db/DateTime.h"
#include "platform/draw/PainterDC.h"
#include "platform/os/Clock.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/Prompt.h"

namespace {

namespace kw = options::keywords;
using platform::COLORREF;
using platform::kTransparentBack;

constexpr int kPrintFunction = 9;
constexpr int kPrinterPenBase = 1001;
const QString kTypicalText = QStringLiteral("Typical Text Size 33 Chars SDType");

} // namespace

// Builds the context afresh on each call, so a printing step sees the options and font as they are
// at that moment. Without an application object the options are empty and the font is Arial.
CQuorinChart::PrintContext CQuorinChart::Printing() const
{
    const options::OptionText options((m_pApp ? m_pApp->m_SpecialOptions : QString()).toStdString());
    auto status = [](const QString& text) { platform::SetStatusText(text); };
    return {options, m_pApp ? m_pApp->m_PrinterFont : QStringLiteral("Arial"), chartprint::PrintTrace(options, status)};
}

// Plans the job and keeps the plan in members, because the later callbacks get only the device and
// the print info. The statistics and counts come from the last drawing, so a stale one has to be
// redone before PlanJob reads them.
bool CQuorinChart::OnPreparePrinting(platform::CPrintInfo* info)
{
    if (NeedsDraw())
        RedrawNow();
    const PrintContext job = Printing();
    job.trace.Step("Start of OnPreparePrinting.");
    chartprint::JobInput in;
    in.chartLetter = ChartLetterOf(m_ChartType);
    in.attribute = m_pDoc->m_AttributeFlag != 0;
    in.choices = {m_pDoc->m_BlankSheetReport, m_pDoc->m_ActionReport, m_pDoc->m_LongReport};
    in.fieldNames = m_pDoc->m_FieldName.mid(0, m_pDoc->m_NumFields);
    in.fieldFormats = m_pDoc->m_FieldFormat.mid(0, m_pDoc->m_NumFields);
    in.sgSizeUsed = m_Stats.m_SgSizeUsed;
    in.numSgs = m_NumSgs;
    in.histogramMode = m_HistogramMode;
    const chartprint::JobPlan plan = chartprint::PlanJob(in, job.options);
    m_PrintBlankSheet = plan.blankSheet;
    m_PrintActionReport = plan.actionReport;
    m_PrintLongReport = plan.longReport;
    m_PrintHeaderLines = plan.headerLines;
    m_LinesPerPage = plan.linesPerPage;
    m_PrintBlocksPerPage = plan.blocksPerPage;
    m_PrintSgPerPage = plan.sgPerPage;
    m_PrintPageCount = plan.pageCount;
    info->SetMaxPage(plan.pageCount);
    info->m_nNumPreviewPages = plan.previewPages;

    const bool result = platform::DoPreparePrinting(info, this);
    // A preview skips the permission check; a real job is refused when the function is not
    // allowed, and also when there is no frame to ask.
    if (result && !info->m_bPreview) {
        platform::FrameServices* frame = platform::Frame();
        if (!frame || !frame->CheckFunctionAllowed(kPrintFunction))
            return false;
    }
    job.trace.Step("..End of OnPreparePrinting.");
    return result;
}

// Decides for the job whether pages carry numbers, using the page range now in info. The temporary
// plan carries just the two flags set here; its other values stay at their defaults.
void CQuorinChart::OnBeginPrinting(platform::PrinterDC*, platform::CPrintInfo* info)
{
    const PrintContext job = Printing();
    job.trace.Step("Start of OnBeginPrinting.");
    chartprint::JobPlan plan;
    plan.blankSheet = m_PrintBlankSheet;
    plan.actionReport = m_PrintActionReport;
    m_ShowPageNumbers =
        chartprint::ShowPageNumbers(plan, info->m_bPreview, info->m_nFromPage, info->m_nToPage, m_HistogramMode);
    job.trace.Step("..End of OnBeginPrinting.");
}

void CQuorinChart::OnEndPrinting(platform::PrinterDC*, platform::CPrintInfo*)
{
    const PrintContext job = Printing();
    job.trace.Step("Start of OnEndPrinting.");
    // The report flags go back to false, while the page counts and the layout are left as they
    // are; OnPreparePrinting sets flags and counts anew for the next job.
    m_Printing = false;
    m_PrintBlankSheet = m_PrintActionReport = m_PrintLongReport = false;
    job.trace.Step("..End of OnEndPrinting.");
}

// Lays out and prints one page. The layout has to be complete before the page is drawn, because
// the page methods below and the installed table callbacks read m_PrintLayout and not the paper
// size.
void CQuorinChart::OnPrint(platform::PrinterDC* dc, platform::CPrintInfo* info)
{
    const PrintContext job = Printing();
    job.trace.Step("Start of OnPrint.");
    m_Printing = true;
    m_PrintPreview = info->m_bPreview;

    const chartprint::PaperSize paper = chartprint::PaperFromPrintArea(info->m_rectDraw, job.options);
    dc->OffsetViewportOrg(paper.left, 0);
    if (job.options.Has(kw::kPrintDelayMode[2]))
        platform::AfxMessageBox(QString::asprintf("Paper Size from CPrintInfo (Quorinch). \n\nWide = %d\n\nTall = %d",
                                                  paper.wide, paper.tall));
    chartprint::LayoutInput in;
    in.paper = paper;
    in.linesPerPage = m_LinesPerPage;
    in.page = info->m_nCurPage;
    in.chartPage = info->m_nCurPage == 1 || m_PrintLongReport;
    in.attribute = m_pDoc->m_AttributeFlag != 0;
    in.chartLetter = ChartLetterOf(m_ChartType);
    // Lets the layout ask for text widths as this printer gives them. The callback holds job and
    // dc by reference, so it is valid only until OnPrint returns.
    in.typicalTextWidth = [&](int height) {
        int cx = 0, cy = 0;
        MeasureText(kTypicalText, job.font, height, &cx, &cy, dc);
        return cx;
    };
    m_PrintLayout = chartprint::LayOutPage(in, job.options);
    if (m_pApp) {
        m_pApp->m_PaperWide = m_PrintLayout.W;
        m_pApp->m_PaperTall = m_PrintLayout.T;
        m_pApp->m_PrintUnit = m_PrintLayout.U;
    }

    // The driver test replaces every page of the job, the first one included, but still needs the
    // layout for its font heights and reported sizes.
    if (job.options.Has(kw::kPrtDrvTest))
        return PrintDriverTestPage(dc);
    const int page = info->m_nCurPage;
    // In a normal report page 1 goes to PrintChartPage and page 2 to PrintFurtherPage; in a long
    // report both go to PrintChartPage.
    if (page != 1 && !m_PrintLongReport)
        return PrintFurtherPage(dc, page);
    m_PrintPage = page;
    PrintChartPage(dc, page);
}

// Draws the header first, then the blank form or the subgroup block, then the report box, and last
// either the long report's table or the charts. The parts in m_PrintParts are optional callbacks,
// so each is tested before the call.
void CQuorinChart::PrintChartPage(platform::PrinterDC* dc, int page)
{
    const PrintContext job = Printing();
    const chartprint::PrintLayout& l = m_PrintLayout;
    m_Graph.m_PerScreen = m_pDoc->m_BlankSheetReport ? m_pDoc->m_BlankSheetRoom : m_ChartWidth;
    job.trace.Inner("Start of Page 1 Header.");
    PrintPageOutline(dc);
    job.trace.Inner("..End of Page 1 Header.");

    // This switch is looked up in the document's special instructions, not in the application's
    // options that job holds.
    if (options::OptionText(m_pDoc->m_SpecialInst.toStdString()).Has(kw::kPaperSize)) {
        const QString text = QString::asprintf("Font = %s,  Paper size = %d pixels wide x %d pixels tall. font_conv = %f, %f",
                                               qPrintable(job.font), l.W, l.T, l.fc0, l.font_conv);
        int cx = 0, cy = 0;
        MeasureText(text, job.font, l.FontHeight(12), &cx, &cy, dc);
        TextOutSimple(text, l.W / 2 - cx / 2, l.U / 2 - cy / 2, 0, kTransparentBack, job.font, l.FontHeight(12), dc);
    }
    // A blank sheet without an installed form prints nothing here; it does not fall back to the
    // subgroup block. That block belongs to page 1 alone, so later pages of a long report go
    // without it.
    if (m_PrintBlankSheet && m_PrintParts.blankForm)
        m_PrintParts.blankForm(dc);
    else if (!m_PrintBlankSheet && page == 1)
        PrintIncludedSubgroups(dc);
    if (m_PrintActionReport)
        PrintActionReportBox(dc);
    if (m_PrintLongReport) {
        if (m_PrintParts.dataTable)
            m_PrintParts.dataTable(dc, page);
        return;
    }
    if (m_PrintParts.charts)
        m_PrintParts.charts(dc);
    job.trace.Step("..End of OnPrint.");
}

void CQuorinChart::PrintFurtherPage(platform::PrinterDC* dc, int page)
{
    const PrintContext job = Printing();
    // Set before the outline is drawn, because the subgroup listing handed to the outline reads
    // m_PrintPage to know which page it is on.
    m_PrintPage = page;
    job.trace.Inner("Start of Page 2 Header.");
    PrintPageOutline(dc);
    job.trace.Inner("..End of Page 2 Header.");
    job.trace.Step("..End of OnPrint.");
}

// Collects what the page frame shows and hands it to DrawPageOutline, for the first and further
// pages alike. The subgroup listing travels along as a callback, which is how pages after the
// first can get their rows. With no application object the dates and the report title are not
// filled in.
void CQuorinChart::PrintPageOutline(platform::DeviceContext* dc)
{
    const PrintContext job = Printing();
    chartprint::OutlineInput in;
    in.layout = &m_PrintLayout;
    in.page = m_PrintPage;
    in.pageCount = m_PrintPageCount;
    in.showPageNumbers = m_ShowPageNumbers;
    in.font = job.font;
    if (m_pApp) {
        const platform::LocalTime now = platform::Clock::Instance().Now();
        const auto today = [&](const QString& format) {
            return QString::fromStdString(
                platform::db::FormatDateTime({now.year, now.month, now.day, 0, 0, 0}, format.toStdString()));
        };
        in.today = today(m_pApp->m_DateFormat);
        // The replacement works on a copy, so the application's format is kept: "%m/%d/%Y" turns
        // into "%m/%d/%y", and the year 2024 prints as 24.
        in.todayShort = today(QString(m_pApp->m_DateFormat).replace("%Y", "%y"));
        in.reportTitle = m_pApp->m_ReportTitle;
    }
    in.customerName = m_pDoc->m_CustomerName;
    in.customerCode = m_pDoc->m_CustomerCode;
    in.partNumber = m_pDoc->m_PartNumber;
    in.partDescription = m_pDoc->m_PartDescription;
    in.revision = m_pDoc->m_Revision;
    in.currentChar = m_pDoc->m_CurrentChar;
    in.inspectionInfo = m_pDoc->m_InspectionInfo;
    in.specialInst = m_pDoc->m_SpecialInst;
    in.maxSGs = m_pDoc->m_MaxSGs;
    in.process = chartprint::IsProcessLetter(ChartLetterOf(m_ChartType));
    in.scatter = m_HistogramMode == 2;
    in.xCharKey = m_pMateDoc ? m_pMateDoc->m_CurrentChar : QString();
    in.blankSheet = m_PrintBlankSheet;
    in.longReport = m_PrintLongReport;
    in.penBase = kPrinterPenBase;
    in.statisticsBox = m_PrintParts.statisticsBox;
    in.subgroupTable = m_PrintParts.subgroupListing;
    chartprint::DrawPageOutline(in, job.trace, dc);
}

// Which subgroups the report covers and how they were chosen.
void CQuorinChart::PrintIncludedSubgroups(platform::DeviceContext* dc)
{
    const PrintContext job = Printing();
    const chartprint::PrintLayout& l = m_PrintLayout;
    const int title = l.FontHeight(16), text = l.FontHeight(12);
    auto print = [&](const QString& s, int x, int y, int height) {
        TextOutSimple(s, x, y, 0, kTransparentBack, job.font, height, dc);
    };
    int cx = 0, cy = 0;
    const QString heading = QStringLiteral("Subgroups Included In Report:");
    MeasureText(heading, job.font, title, &cx, &cy, dc);
    // The heading is placed 1.2 text heights above the rule: with the rule at 1000 and a height of
    // 50, y is 940.
    print(heading, l.W / 2 - cx / 2, int(l.m_PrintRuleY[5] - 1.2 * cy), title);

    // The long report counts from the first subgroup on: with 11 to 30 shown, it reads 1 - 30 and
    // the chart page 11 - 30.
    const QString range = m_PrintLongReport ? QString::asprintf("Subgroups: 1 - %d ", m_LastShown)
                                            : QString::asprintf("Subgroups: %d - %d ", m_FirstShown, m_LastShown);
    auto printIn = [&](const QString& s, int x, int y, int right) {
        PrintTextIn(s, x, y, right, 0, job.font, text, dc);
    };
    printIn(range, 3 * l.w, l.Row(20), 29 * l.w);
    printIn(QString::asprintf("Number of invalidated subgroups: %d", m_Stats.m_NumInvalidSgs), 30 * l.w, l.Row(20),
            74 * l.w);
    printIn(QString::asprintf("Number of subgroups included in calculations: %d", m_Stats.m_NumValidSgs), 75 * l.w,
            l.Row(20), l.W - l.w);

    const QString kind = m_pDoc->m_SelectionTitle.left(10);
    QString selection = "Query Selection: " + m_pDoc->m_SelectionTitle;
    if (kind == "User Query" || kind == "Auto Query") {
        const QString query = m_pDoc->m_Query;
        // Queries of up to 109 characters print whole; longer ones keep 105 and gain four for the
        // space and dots, which again makes 109.
        selection = "User Query Selection: " + (query.size() >= 110 ? query.left(105) + " ..." : query);
    }
    printIn(selection, 3 * l.w, l.Row(22), l.W - l.w);
}

// A box at the right of the page with room for a hand-written report on
// an out-of-control condition.
void CQuorinChart::PrintActionReportBox(platform::DeviceContext* dc)
{
    const PrintContext job = Printing();
    const chartprint::PrintLayout& l = m_PrintLayout;
    // Fractions of the page width let the box scale with the paper: a width of 2000 gives edges
    // near 1260 and 1960 and text from about 1320. The border is then about 4, and it does not
    // drop below 3 on narrow paper.
    const int xa = int(0.63 * l.W), xb = int(0.66 * l.W), xc = int(0.95 * l.W), xd = int(0.98 * l.W);
    const int border = std::max(int(0.002 * l.W), 3);
    int depth = 0, cx = 0, cyX = 0, unused = 0;
    MeasureText("a", job.font, l.FontHeight(8), &depth, &unused, dc);
    MeasureText("X", job.font, l.FontHeight(16), &cx, &cyX, dc);

    TextOut2("Action Report", xd / 2 + xa / 2, l.Row(25), 7, 0, kTransparentBack, job.font, l.FontHeight(16), dc);
    const int top = l.Row(26) + cyX / 4, bottom = l.Row(68);
    // The white box goes over the first one, inset by the border on each side, so a frame remains;
    // in the reverse order the first box would cover the white.
    DrawBox(xa, top, xd, bottom, depth, 0, 0x808080, 0, 0, dc);
    DrawBox(xa + border, top + border, xd - border, bottom - border, 0, platform::kWhite, 0, 0, 0, dc);

    const int text = l.FontHeight(12);
    const std::pair<int, const char*> lines[] = {
        {27, "If the chart on the left shows an"},
        {28, "out of control condition, please report on:"},
        {29, "   1)  Determination of Cause"},
        {30, "   2)  Corrective Action Taken"},
        {64, "Submitted by:"},
        {66, "Supervisor:"},
    };
    for (const auto& [row, s] : lines) {
        TextOutSimple(s, xb, l.Row(row), 0, kTransparentBack, job.font, text, dc);
        // These are the rows of the table above that get a writing line under their text, so a
        // change of row there has to be made here too.
        if (row == 30 || row == 64 || row == 66) {
            int w = 0, h = 0;
            MeasureText(s, job.font, text, &w, &h, dc);
            DrawLine(xb, l.Row(row) + h, xc, l.Row(row) + h, 0, 3, platform::PS_SOLID, dc);
        }
    }
}

// A page that shows how the printer driver draws fills, lines, boxes, bars
// and text, and the sizes the page was laid out with.
void CQuorinChart::PrintDriverTestPage(platform::PrinterDC* dc)
{
    const PrintContext job = Printing();
    const chartprint::PrintLayout& l = m_PrintLayout;
    using platform::Brush;
    // The order of these calls is the test: the line comes after the red box and before the yellow
    // and green ones, so the printed overlaps show whether the driver keeps that order. The
    // sentences printed further down describe it and have to change with it.
    dc->FillRect(100, 100, 500, 400, Brush::Solid(platform::RGB(255, 0, 0)));
    dc->Line(0, 0, 1000, 1000, platform::Pen{0, 8, platform::PS_SOLID});
    dc->FillRect(300, 300, 700, 500, Brush::Solid(platform::RGB(255, 255, 0)));
    DrawBox(550, 550, 800, 800, 10, 0x80FF80, 0, 0, 0, dc);
    DrawBar3D(100, 900, 500, 900, 0x808080, 20, 0, dc);
    const int small = l.FontHeight(12);
    const struct {
        int left;
        const char* text;
        int y;
        COLORREF ink, back;
    } squares[] = {{140, "Clear BG", 200, 0, kTransparentBack},
                   {220, "White BG", 300, 0, platform::kWhite},
                   {300, "Black BG", 400, platform::kWhite, 0}};
    for (const auto& s : squares) {
        DrawBox(s.left, 880, s.left + 40, 920, 10, 0x80FF80, 0, 0, 0, dc);
        TextOutSimple(s.text, 990, s.y, s.ink, s.back, job.font, small, dc);
    }
    DrawBar3D(900, 1200, 1400, 1200, 0x808080, 40, 0, dc);
    DrawBar3D(1600, 1200, 1800, 1200, 0x808080, 80, 0, dc);

    const int big = l.FontHeight(16);
    int cx = 0, cy = 0;
    MeasureText("1234567890", job.font, big, &cx, &cy, dc);
    const QString lines[] = {
        "Print Driver Test:",
        "Draw a Red Box, then a Black Line (from 0,0 to 1000,1000), then Yellow and Green Boxes.",
        "The Black Line should be on top of the Red Box, but pass under the Yellow and Green Boxes.",
        QString::asprintf("Font = %s, Font Size (nominal) = %f", qPrintable(job.font), 16.0),
        QString::asprintf("Left Margin = %d", l.m_Left),
        QString::asprintf("Paper size (active drawing area) = %d pixels wide x %d pixels tall.", l.W, l.T),
        QString::asprintf("font conversion factors (font_conv) = %f, %f", l.fc0, l.font_conv),
    };
    // Each line first moves down two text heights: with a height of 40 the first stands at 1080
    // and the seventh at 1560.
    int y = 1000;
    for (const QString& line : lines) {
        y += 2 * cy;
        TextOutSimple(line, 5, y, 0, platform::kWhite, job.font, big, dc);
    }
}
