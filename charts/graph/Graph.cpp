/*
 * Turns the chart's state into a laid-out drawing in two phases. Size gathers options, owner
 * settings and window or paper dimensions, passes them as plain numbers to the functions in
 * namespace graph, and stores the answers in the object's fields. Sub1 then picks the drawing
 * routine for m_Part, with those fields as the layout. Nothing is returned between the phases, so
 * a caller that skips Size draws on whatever the last Size left behind.
 */
#include "charts/graph/Graph.h"

#include "charts/DrawingRoutines.h"
#include "charts/graph/GraphOwner.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "document/options/OptionText.h"
#include "platform/os/Clock.h"
#include "platform/ui/AppWindow.h"

#include <QWidget>
#include <algorithm>
#include <cfenv>
#include <cmath>

Graph::Graph() : m_pApp(&SharedState()) {}

Graph::~Graph() = default;

void Graph::Draw(platform::DeviceContext* dc)
{
    Size(dc);
    Sub1(dc);
}

void Graph::DrawUnscaled(platform::DeviceContext* dc)
{
    Sub1(dc);
}

bool Graph::IsAttribute() const
{
    return m_pOwner && m_pOwner->m_pDoc && m_pOwner->m_pDoc->m_AttributeFlag != 0;
}

QString Graph::SpecialOptions() const
{
    return m_pApp ? m_pApp->m_SpecialOptions : QString();
}

QString Graph::Font() const
{
    if (!m_pApp)
        return QStringLiteral("Arial");
    return m_Printing ? m_pApp->m_PrinterFont : m_pApp->m_ScreenFont;
}

void Graph::Trace(const char* milestone) const
{
    // Tested first so that screen drawing never pays for building and parsing the option text,
    // since Size calls this many times.
    if (!m_Printing || !m_pApp)
        return;
    if (!options::OptionText(SpecialOptions().toStdString()).Has(options::keywords::kPrintDelayMode[0]))
        return;
    platform::SetStatusText(QString::fromLatin1(milestone));
    platform::Clock::Instance().Sleep(300);
}

int Graph::TextHeight(int hDiv, int wDiv, int floor, int printK) const
{
    // On paper only printK counts: the divisors, the floor and m_TextScale apply to the screen
    // alone.
    if (m_Printing && m_pApp)
        return graph::PrintTextHeight(m_pApp->m_PaperWide, m_pApp->m_PaperTall, printK);
    return graph::ScreenTextHeight(m_AreaWidth, m_AreaHeight, hDiv, wDiv, floor, m_TextScale);
}

// The layout follows the window (or the paper); the device context only
// measures the labels that the plot makes room for.
void Graph::Size(platform::DeviceContext* dc)
{
    m_pApp = &SharedState();
    const options::OptionText opts(SpecialOptions().toStdString());
    if (opts.Has(options::keywords::kPrintFpClear) && !opts.Has("NOCLEAR87"))
        std::feclearexcept(FE_ALL_EXCEPT);
    Trace("Start of Graph::Size.");
    const double pareto = opts.Number(options::keywords::kPareto).value_or(0.0);
    Trace("TAG a of Graph::Size.");
    Trace("TAG b of Graph::Size.");

    // Scaling works on values, not pixels, so it can run before the area is known. With
    // m_AutoScale off, or for another part, m_Min, m_Max, m_Step and m_Mid stay as the caller set
    // them.
    if (m_AutoScale
        && (m_Part == graph::kUpperChart || m_Part == graph::kLowerChart || m_Part == graph::kHistogramPage))
        ScaleValues();
    Trace("TAG c of Graph::Size.");

    // Must come before the pen sizes and the layout input, which read the area fields and m_Small
    // set here.
    SetArea();
    Trace("TAG d of Graph::Size.");
    graph::PenSizes pens = graph::PenSizesFor(std::min(m_AreaWidth, m_AreaHeight));
    Trace("TAG e of Graph::Size.");

    graph::LayoutInput in;
    in.part = m_Part;
    in.printing = m_Printing != 0;
    in.small = m_Small != 0;
    in.areaLeft = m_AreaLeft;
    in.areaTop = m_AreaTop;
    in.width = m_AreaWidth;
    in.height = m_AreaHeight;
    in.sideTable = m_pOwner && m_pOwner->m_SideTableMode;
    in.paretoTall = pareto > 10;
    in.scatter = m_pOwner && m_pOwner->m_HistogramMode == 2;
    in.attribute = IsAttribute();
    in.printShift = m_PrintShift;
    const graph::PlotLayout plot = graph::LayOut(in);
    Trace("TAG f of Graph::Size.");
    // A part without a plot of its own keeps the previous rectangle and label places, and m_BaseY
    // and m_FirstPointX below are then derived from those.
    if (plot.placed) {
        m_PlotLeft = plot.left;
        m_PlotRight = plot.right;
        m_PlotTop = plot.top;
        m_PlotBottom = plot.bottom;
        m_LabelX = plot.labelX;
        m_Label2X = plot.label2X;
        m_LabelRowY = plot.labelRowY;
        if (m_Part == graph::kHistogramPage)
            m_DistRowY = plot.distRowY;
    }
    // Set before MakeLabelRoom so that any screen TextHeight taken from here on uses this pass's
    // scale.
    m_TextScale = graph::TextScale(opts.Number(options::keywords::kFont1).value_or(0.0), m_pApp ? m_pApp->m_TextSize : 0);
    m_AxisNeed = 0;
    if (plot.placed && !m_Printing)
        MakeLabelRoom(dc);
    // Runs after MakeLabelRoom because that may have moved m_PlotLeft: the points have to fit the
    // narrowed width. It changes the local pens, so the copy into the fields has to follow.
    if (m_Part == graph::kUpperChart || m_Part == graph::kLowerChart)
        graph::Crowd(pens, m_PlotRight - m_PlotLeft, m_PerScreen);
    Trace("TAG 1 of Graph::Size.");
    m_PointSize = pens.pointSize;
    m_LimitBarWidth = pens.limitBarWidth;
    m_CurveWidth = pens.curveWidth;
    m_ShadowDepth = pens.shadowDepth;
    m_PointGap = pens.pointGap;
    m_LineWidth = pens.lineWidth;
    Trace("TAG 2 of Graph::Size.");
    // Only the upper plot restarts the worst status here; a lower plot sized afterwards leaves it
    // standing.
    if (m_Part == graph::kUpperChart)
        m_WorstStatus = m_Status;
    Trace("TAG 3 of Graph::Size.");
    // Needs the m_ShadowDepth stored just above, which extends the repainted rectangle.
    if (m_Part == graph::kInvalidateUpper)
        InvalidateUpperArea();
    Trace("TAG 4 of Graph::Size.");

    m_BaseY = m_PlotBottom;
    // The first point is set in by its own half-size so that it does not cross the plot's left
    // edge; a scatter plot starts at the edge itself.
    m_FirstPointX = m_PlotLeft + (in.scatter && m_Part == graph::kHistogramPage ? 0 : m_PointSize);
    Trace("TAG 5 of Graph::Size.");
    Trace("TAG 6 of Graph::Size.");
    Trace("..End of Graph::Size.");
}

void Graph::MakeLabelRoom(platform::DeviceContext* dc)
{
    int room = 0;
    if (HasValueAxis()) {
        m_AxisNeed = ValueAxisRoom(dc);
        room = std::max(m_AxisNeed, m_AxisRoom);
    } else if (m_Part == graph::kParetoChart) {
        room = ParetoLabelRoom(dc);
    }
    // The edge only ever moves right. In an area 600 wide starting at 0, with the plot at 90, a
    // need of 120 moves it to 120, while a need of 250 is capped at 200.
    m_PlotLeft = std::max(m_PlotLeft, m_AreaLeft + std::min(room, m_AreaWidth / 3));
}

void Graph::ScaleValues()
{
    graph::ScaleInput in;
    in.part = m_Part;
    in.gridLines = m_GridLines;
    const int scanned = m_Part == graph::kHistogramPage ? m_Shown : m_Count;
    // The clamp keeps the span inside m_Values when the count is negative or above kMaxSubgroups.
    in.values = std::span<const double>(m_Values.data(), std::clamp(scanned, 0, kMaxSubgroups));
    // A limit left empty is not drawn: the scale need not reach it.
    in.ucl = m_UclEmpty ? std::nan("") : m_UCL;
    in.cl = m_CL;
    in.lcl = m_LclEmpty ? std::nan("") : m_LCL;
    in.meanLine = m_MeanLine;
    in.attribute = IsAttribute();
    if (in.attribute && m_pOwner) {
        const auto& limits = m_pOwner->m_SgUCL;
        // Bounded by both the list and the count, so a list shorter than m_Count is not read past
        // its end.
        in.sgUcl = std::span<const double>(limits.data(), std::min<std::size_t>(limits.size(), std::max(m_Count, 0)));
    }
    in.usl = m_USL;
    in.target = m_Target;
    in.lsl = m_LSL;
    in.specKind = m_SpecKind;
    in.sigma = m_Sigma;
    in.sigmaMultiple = m_SigmaMultiple;
    in.documentLsl = m_pOwner && m_pOwner->m_pDoc ? m_pOwner->m_pDoc->m_LSL : 0.0;
    const graph::Scale s = graph::ChooseScale(in);
    m_Min = s.min;
    m_Max = s.max;
    m_Step = s.step;
    m_Mid = s.mid;
}

void Graph::SetArea()
{
    // The printed area starts one print unit down and loses the same height, so its bottom stays
    // at the paper's edge. m_Small is left alone, since the layout ignores it when printing.
    if (m_Printing) {
        m_GuideColour = 0;
        m_AreaLeft = 0;
        m_AreaTop = m_pApp ? m_pApp->m_PrintUnit : 0;
        m_AreaWidth = m_pApp ? m_pApp->m_PaperWide : 0;
        m_AreaHeight = m_pApp ? m_pApp->m_PaperTall - m_AreaTop : 0;
        return;
    }
    m_GuideColour = 0x808080;
    // Without an owner window these stay zero, and the empty area then counts as small.
    int top = 0, left = 0, right = 0, bottom = 0;
    if (m_pOwner && m_pOwner->m_pWindow)
        GetWindowOffset(m_pOwner->m_pWindow, &top, &left, &right, &bottom, nullptr);
    m_AreaTop = top;
    m_AreaLeft = left;
    m_AreaWidth = right;
    m_AreaHeight = bottom;
    m_Small = m_AreaWidth < 150 || m_AreaHeight < 150;
}

void Graph::InvalidateUpperArea() const
{
    if (!m_pOwner || !m_pOwner->m_pWindow)
        return;
    const int w = m_AreaWidth, h = m_AreaHeight;
    // These fractions repeat the normal-size screen rectangle of the upper chart in
    // ChartFractions, so a change there has to be made here too.
    const QPoint topLeft(int(0.15 * w), int(0.06 * h));
    const QPoint bottomRight(int(0.8 * w), int(0.42 * h) + m_ShadowDepth + 2);
    m_pOwner->m_pWindow->update(QRect(topLeft, bottomRight));
}

void Graph::Sub1(platform::DeviceContext* dc)
{
    // Fetched again because DrawUnscaled gets here without passing through Size.
    m_pApp = &SharedState();
    Trace("Start of Graph::Sub1.");
    // Part 3 is both kParetoChart and kCustomerLine: here it means the panel line, and the Pareto
    // chart is reached through its own entry point. Parts outside these branches, such as
    // kInvalidateUpper, draw nothing.
    if (m_Part == graph::kUpperChart || m_Part == graph::kLowerChart)
        DrawControlChart(dc);
    else if (m_Part == graph::kHeaderFrame || (m_Part >= graph::kCustomerLine && m_Part <= graph::kStatisticsBox))
        DrawPanel(dc);
    else if (m_Part == graph::kHistogramPage)
        DrawHistogramPage(dc);
    Trace("..End of Graph::Sub1.");
}
