/*
 * Prints the body of page one by loading the chart view's own drawing engine with paper settings
 * and the statistics the screen has already computed. AttachPageOneParts stores three callbacks in
 * the chart, and each of them reads options, font and median mode afresh through PrintedState. The
 * blank form has to be drawn before the charts, because it leaves in m_Graph.m_PrintShift the
 * shift that DrawCharts keeps on a page with a blank sheet. DrawCharts then branches on the chart
 * letter: a histogram page, or control charts with a Pareto chart or tally for attribute data.
 */
#include "charts/view/PrintedPageOne.h"

#include "charts/DrawingRoutines.h"
#include "charts/FittedPrint.h"
#include "charts/print/BlankDataSheet.h"
#include "charts/print/PrintStatisticsBox.h"
#include "charts/print/PrintTrace.h"
#include "charts/view/ChartPrintContext.h"
#include "charts/view/ChartTitles.h"
#include "charts/view/Quorinch.h"
#include "charts/view/SamplePositions.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "platform/ui/AppWindow.h"

#include <algorithm>

namespace chartview {
namespace {

namespace kw = options::keywords;

constexpr platform::COLORREF kPrintedChartFrame = 0xC0C0C0;
constexpr platform::COLORREF kPrintedHistogramFrame = 0xE1E1E1;

// What every printed part reads of the shared state.
struct PrintedState {
    // Without the shared state the part still prints, with no options, Arial and median mode off.
    explicit PrintedState(const CQuorinChart& c)
        : raw(c.m_pApp ? c.m_pApp->m_SpecialOptions : QString()),
          options(raw.toStdString()),
          font(c.m_pApp ? c.m_pApp->m_PrinterFont : QStringLiteral("Arial")),
          median(c.m_pApp && c.m_pApp->m_MedianMode)
    {
    }
    // Must stay declared before options: members are initialised in this order, and options is
    // built from raw. The unparsed text is kept because the chart titles want it upper-cased.
    QString raw;
    options::OptionText options;
    QString font;
    bool median;
};

QChar LetterOf(const CQuorinChart& c)
{
    return ChartLetterOf(c.m_ChartType);
}

// The test is case-sensitive, so a lower-case letter does not count; 'H' is not in the set and
// takes the histogram path in DrawCharts.
bool IsProcess(QChar letter) { return QStringLiteral("XRPUNC").contains(letter); }

// Gathers the box's input from the document, the statistics and the shared state. The layout and
// statistics go in as pointers into the chart, so the input must not outlive this call.
void DrawStatisticsBox(CQuorinChart& c, platform::DeviceContext* dc)
{
    const PrintedState state(c);
    const CQuorinDoc& doc = *c.GraphOwner::m_pDoc;
    chartprint::StatisticsBoxInput in;
    in.layout = &c.m_PrintLayout;
    in.stats = &c.Statistics();
    in.font = state.font;
    in.chartType = c.m_ChartType.toUpper();
    in.process = IsProcess(LetterOf(c));
    in.scatter = c.m_HistogramMode == 2;
    in.attribute = doc.m_AttributeFlag != 0;
    in.medianMode = state.median;
    in.fmtSpecs = doc.m_FmtSpecs;
    in.fmtCalcs = doc.m_FmtCalcs;
    in.fmtSamps = doc.m_FmtSamps;
    in.modifiedLimits = doc.m_ModifiedLimits;
    in.sdRms = doc.m_SdRms;
    in.maxSGs = doc.m_MaxSGs;
    in.auditDate = doc.m_AuditDate;
    in.inspector = doc.m_Inspector;
    in.container = doc.m_Container;
    in.labelCheck = doc.m_LabelCheck;
    // The x limits come from the second document of a scatter plot; without one they keep the
    // input's defaults.
    if (c.m_pMateDoc) {
        in.xUSL = c.m_pMateDoc->m_USL;
        in.xTarget = c.m_pMateDoc->m_Target;
        in.xLSL = c.m_pMateDoc->m_LSL;
    }
    chartprint::DrawStatisticsBox(in, state.options, dc);
}

// The shift the form returns is kept in the engine for DrawCharts, which resets it once the plots
// are drawn.
void DrawBlankForm(CQuorinChart& c, platform::DeviceContext* dc)
{
    const PrintedState state(c);
    CQuorinDoc& doc = *c.GraphOwner::m_pDoc;
    chartprint::BlankFormInput in;
    in.layout = &c.m_PrintLayout;
    in.font = state.font;
    in.columns = doc.m_BlankSheetRoom;
    in.stored = doc.CountSubgroups();
    in.attribute = doc.m_AttributeFlag != 0;
    in.chartType = c.m_ChartType.toUpper();
    in.sgSizeUsed = c.Statistics().m_SgSizeUsed;
    in.medianMode = state.median;
    // The user's own form is read from the working folder just when the option asks for it;
    // otherwise customLines stays as the input has it.
    if (state.options.Has(kw::kCustomBlank))
        in.customLines = chartprint::ReadCustomBlankForm(c.m_pApp ? c.m_pApp->m_WorkingFolder : QString(), in.attribute);
    c.m_Graph.m_PrintShift = chartprint::DrawBlankForm(in, state.options, dc);
}

// The fields every printed chart part takes from the view: those of the
// screen, on paper.
void CopyPrintFields(CQuorinChart& c, int part, platform::COLORREF frame)
{
    // Has to come first: CopyCommonFields sets m_Printing and m_PrintBorders to false, which would
    // undo the values given below.
    c.CopyCommonFields(part);
    Graph& g = c.m_Graph;
    g.m_PanelColour = frame;
    g.m_Printing = c.m_Printing;
    g.m_PrintBorders = c.m_PrintPreview;
}

// Draws the upper or lower plot on paper. Unlike the screen, it takes a fixed scale straight from
// the document's settings and marks out-of-spec subgroups on the upper plot alone.
void DrawControlChart(CQuorinChart& c, int part, const TitleInput& titles, platform::DeviceContext* dc)
{
    const stats::StatisticsBlock& s = c.Statistics();
    const CQuorinDoc& doc = *c.GraphOwner::m_pDoc;
    const bool upper = part == graph::kUpperChart;
    CopyPrintFields(c, part, kPrintedChartFrame);
    Graph& g = c.m_Graph;
    // A positive step fixes the scale, anything else leaves it to the engine. With m_VSXI 0.5 and
    // m_VSXL 10 the upper plot starts at 10 in steps of 0.5; the lower plot has no stored minimum
    // and starts at 0.
    const double step = upper ? doc.m_VSXI : doc.m_VSRI;
    g.m_AutoScale = !(step > 0);
    g.m_Min = step > 0 && upper ? doc.m_VSXL : 0.0;
    g.m_Step = step > 0 ? step : 0.0;
    g.m_GridLines = doc.m_ChartDefaults[upper ? 0 : 1];
    g.m_MeanLine = upper ? s.m_GrandCentre : s.m_MeanRange;
    g.UseLimits(s, upper);
    g.m_Rainbow = LetterOf(c) == 'R';
    g.m_Text = upper ? UpperChartTitle(titles) : LowerChartTitle(titles);
    const std::vector<double>& values = upper ? s.m_UpperValues : s.m_LowerValues;
    // The smallest of three bounds, so that neither the engine's arrays nor the values are
    // overrun: 30 subgroups with 25 values copy 25 points, if the engine has room for them.
    const int n = std::min<int>({s.m_NumSgs, Graph::kMaxSubgroups, int(values.size())});
    for (int i = 0; i < n; ++i) {
        g.m_Values[i] = values[i];
        // The flag vectors may be shorter than the values; a subgroup without an entry counts as
        // not valid and not marked.
        g.m_PointFlag[i] = std::size_t(i) < s.m_SgValid.size() && s.m_SgValid[i];
        g.m_MarkFlag[i] = upper && std::size_t(i) < s.m_SgOutOfSpec.size() && s.m_SgOutOfSpec[i];
    }
    g.Draw(dc);
}

// Sets no print fields of its own: the frame colour, the printing flag and the borders are those
// DrawControlChart left in the engine for the upper plot, which therefore has to be drawn before
// it.
void DrawPareto(CQuorinChart& c, platform::DeviceContext* dc)
{
    const stats::StatisticsBlock& s = c.Statistics();
    Graph& g = c.m_Graph;
    g.m_Part = graph::kParetoChart;
    // Slot 0 carries the count and the categories start at 1, hence one label fewer than the
    // arrays hold. Three categories give m_Values[0] = 3 with totals and labels in slots 1 to 3.
    const int categories = std::min(s.m_NumCategories, Graph::kMaxLabels - 1);
    g.m_Values[0] = categories;
    for (int k = 0; k < categories; ++k) {
        g.m_Values[k + 1] = s.m_CategoryTotals[std::size_t(k)];
        g.m_Labels[k + 1] = QString::fromStdString(s.m_Categories[std::size_t(k)]);
    }
    g.m_TotalNc = s.m_TotalDefects;
    g.m_NcPieces = s.m_TotalNcPieces;
    g.m_Pieces = s.m_TotalPieces;
    g.m_Text = ParetoTitle();
    g.DrawPareto(dc);
}

// Rows 67 and 68 of a histogram page: the sample counts and the shape of
// the distribution, with the chi-squared the page's last drawing found.
// Each item keeps short of the next on its row.
void DrawHistogramLine(const CQuorinChart& c, const QString& font, platform::DeviceContext* dc)
{
    const stats::StatisticsBlock& s = c.Statistics();
    const chartprint::PrintLayout& l = c.m_PrintLayout;
    const int h = l.FontHeight(12), w = l.w;
    const QString labels[] = {QString::asprintf("Total Samples: %d", s.m_NumValidSamples), "Coef. of Skewness:",
                              "Momental Skewness:", "Coef. of Excess:", "Kurtosis:", "Chi-squared:"};
    // Left edges in units of w. Each label ends one unit before the next begins, so the second
    // runs from 27 to 48; the seventh entry, 132, just closes the last label.
    const int labelX[] = {3, 27, 49, 74, 98, 120, 132};
    for (int k = 0; k < 6; ++k)
        PrintTextIn(labels[k], labelX[k] * w, l.Row(67), labelX[k + 1] * w - w, 0, font, h, dc);
    // Ends at 27 units, one short of the first figure at 28.
    PrintTextIn(QString::asprintf("%d Out of Spec", s.m_NumOutOfSpecSamples), 3 * w, l.Row(68), 28 * w - w, 0, font,
                h, dc);
    const struct {
        int x;
        const char* format;
        double value;
    } figures[] = {{28, "%8.3f", s.m_Skewness},       {51, "%8.3f", s.m_HalfSkewness},
                   {76, "%8.3f", s.m_ExcessKurtosis}, {98, "%8.3f", s.m_Kurtosis},
                   {121, "%7.1f", c.m_ChiSquared},    {132, "", 0.0}};
    // Five figures are printed; the sixth entry lends its x of 132 as the right edge of the fifth.
    for (int k = 0; k < 5; ++k)
        PrintFigureIn(figures[k].format, figures[k].value, figures[k].x * w, l.Row(68), figures[k + 1].x * w - w, 0,
                      font, h, dc);
}

// Prints the page from samples rather than subgroups, with its own frame colour.
void DrawHistogramPage(CQuorinChart& c, const TitleInput& titles, const QString& font, platform::DeviceContext* dc)
{
    // The scatter plot (mode 2) has no distribution figures. The line is printed before g.Draw, so
    // its chi-squared is the one an earlier drawing left.
    if (c.m_HistogramMode != 2)
        DrawHistogramLine(c, font, dc);
    const stats::StatisticsBlock& s = c.Statistics();
    CopyPrintFields(c, graph::kHistogramPage, kPrintedHistogramFrame);
    Graph& g = c.m_Graph;
    // By position in the subgroup, as on the screen: the quartile page
    // finds each sample number in its column.
    const PositionedSamples samples = ValidSamplesByPosition(*c.GraphOwner::m_pDoc, s);
    const int n = std::min<int>(int(samples.values.size()), Graph::kMaxSubgroups);
    std::copy_n(samples.values.begin(), n, g.m_Values.begin());
    // Replaces the number of subgroups that CopyPrintFields put here with the number of samples,
    // so it has to follow that call.
    g.m_Shown = n;
    g.m_GridLines = c.GraphOwner::m_pDoc->m_ChartDefaults[3];
    g.m_AutoScale = s.m_HistogramScale.m_ScaleAuto;
    g.m_Min = s.m_HistogramScale.m_ScaleLow;
    g.m_Step = s.m_HistogramScale.m_ScaleStep;
    g.m_UCL = s.m_UCLR;
    g.m_CL = s.m_GrandCentre;
    g.m_LCL = s.m_LCLR;
    g.m_Sigma = s.m_Sigma;
    g.m_Text = HistogramPageTitle(titles);
    g.Draw(dc);
}

// Chooses what the chart letter calls for. A letter that is neither 'H' nor a process letter
// prints nothing.
void DrawCharts(CQuorinChart& c, platform::DeviceContext* dc)
{
    const PrintedState state(c);
    const chartprint::PrintTrace trace(state.options, [](const QString& text) { platform::SetStatusText(text); });
    const stats::StatisticsBlock& s = c.Statistics();
    const CQuorinDoc& doc = *c.GraphOwner::m_pDoc;
    const QChar letter = LetterOf(c);
    const bool attribute = doc.m_AttributeFlag != 0;
    // Filled by position, so the order here must follow the declaration of TitleInput.
    const TitleInput titles{letter,          attribute, s.m_SgSizeUsed,      s.m_MovingWindow, doc.m_PickSample,
                            state.median,    s.m_SizeChangeSg > 0, c.m_HistogramMode, state.raw.toUpper()};
    if (letter == 'H') {
        DrawHistogramPage(c, titles, state.font, dc);
        return;
    }
    if (!IsProcess(letter))
        return;
    // With a blank sheet the shift set by DrawBlankForm has to survive until the plots are drawn;
    // without one, a leftover shift would move them.
    if (!c.m_PrintBlankSheet)
        c.m_Graph.m_PrintShift = 0;
    // The Action Report box takes the right of the page: the plots end
    // short of it.
    c.m_SideTableMode = c.m_PrintActionReport;
    trace.Inner("Start of Graph.XBar.");
    DrawControlChart(c, graph::kUpperChart, titles, dc);
    trace.Inner("..End of Graph.XBar.");
    // Attribute data has no lower plot, and neither have single-piece subgroups when the moving
    // range is switched off by option.
    if (!attribute && !(s.m_SgSizeUsed == 1 && state.options.Has(kw::kNoMovingRange))) {
        trace.Inner("Start of Graph.Range.");
        DrawControlChart(c, graph::kLowerChart, titles, dc);
        trace.Inner("Start of Graph.Range.");
    }
    // The space under an attribute chart holds the Pareto chart, or on a blank sheet a tally with
    // the category names to be filled in by hand.
    if (attribute && !c.m_PrintBlankSheet)
        DrawPareto(c, dc);
    if (attribute && c.m_PrintBlankSheet) {
        std::vector<QString> names;
        // Bounded by the vector as well as by the count, since the two are stored separately.
        for (int k = 0; k < std::min<int>(s.m_NumCategories, int(s.m_Categories.size())); ++k)
            names.push_back(QString::fromStdString(s.m_Categories[std::size_t(k)]));
        chartprint::DrawNonConformityTally(c.m_PrintLayout, state.font, doc.m_BlankSheetRoom, names, dc);
    }
    // The screen lays its plots out over the whole width, without the form's rows.
    c.m_SideTableMode = false;
    c.m_Graph.m_PrintShift = 0;
}

} // namespace

// Called from the chart's constructor, before there is anything to print. The callbacks hold a
// reference to the chart and are stored in that same chart, so a copy of them must not be used
// after it is gone.
void AttachPageOneParts(CQuorinChart& chart)
{
    chartprint::ChartPageParts& parts = chart.m_PrintParts;
    parts.statisticsBox = [&chart](platform::DeviceContext* dc) { DrawStatisticsBox(chart, dc); };
    parts.blankForm = [&chart](platform::DeviceContext* dc) { DrawBlankForm(chart, dc); };
    parts.charts = [&chart](platform::DeviceContext* dc) { DrawCharts(chart, dc); };
}

} // namespace chartview
