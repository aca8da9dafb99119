/*
 * Runs a chart window: it computes the document's statistics, draws the charts from them and
 * handles scrolling, activation and the linked highlight. OnDraw goes from options and document to
 * m_Stats, then to the window of subgroups, then part by part through the one m_Graph, whose
 * fields are loaded again before each part. Scrolling and document updates change m_FirstShown,
 * where -1 asks for the newest subgroups. The highlight and the type and place of the next window
 * live in the shared AppState, so charts affect one another there. Notices wait in
 * m_PendingNotices until painting is over.
 */
#include "charts/view/Quorinch.h"

#include "charts/stats/ChartStatistics.h"
#include "charts/view/ChartInput.h"
#include "charts/view/ChartScroll.h"
#include "charts/view/ChartTitles.h"
#include "charts/view/PrintedPageOne.h"
#include "charts/view/SamplePositions.h"
#include "charts/view/SubgroupInfo.h"
#include "charts/view/SubgroupWindow.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/TitleBar.h"
#include "document/options/OptionKeywords.h"
#include "document/station/StationFiles.h"
#include "platform/draw/DrawingMessages.h"
#include "platform/draw/Surface.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WindowPlacement.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cfenv>
#include <cmath>

using platform::COLORREF;
namespace kw = options::keywords;

namespace {

// The bar's range is the same for any number of subgroups; the chartview scroll functions convert
// between a position in it and the first subgroup shown.
constexpr int kScrollMax = 4000;
constexpr COLORREF kChartFrame = 0xC0C0C0;
constexpr COLORREF kHistogramFrame = 0xFF0000; // blue
// The header colour by the worst status of the charts: in control, warning,
// out of control; neutral when no chart had a point to judge.
constexpr COLORREF kStatusColour[] = {0x008000, 0x00FFFF, 0x0000FF};
constexpr COLORREF kNeutralHeader = 0xC0C0C0;

// Case-sensitive: OnDraw upper-cases the letter before asking.
bool IsProcessLetter(QChar c)
{
    return QStringLiteral("XRPUNC").contains(c);
}

// Parsed anew at each call, so a changed option takes effect at the next use.
options::OptionText SpecialOptions(const AppState* app)
{
    return options::OptionText(app ? app->m_SpecialOptions.toStdString() : std::string());
}

} // namespace

// What one repaint works with besides the statistics block.
struct CQuorinChart::Drawing {
    platform::DeviceContext* dc = nullptr;
    QString options;      // global options, upper-cased
    QChar letter;
    bool attribute = false;
    chartview::TitleInput titles;
    int status = 0;       // worst status level of the charts, 0 none drawn
    // Stays neutral unless a chart reports a status above 0 or the histogram page sets its own
    // colour.
    COLORREF headerColour = kNeutralHeader;
};

// An opaque paint event means Qt does not erase the widget first, so OnDraw has to clear what it
// redraws; a quick redraw relies on this to keep the panel.
CQuorinChart::CQuorinChart(CQuorinDoc* doc)
    : CView(this), m_pApp(&SharedState())
{
    m_pChart = this;
    m_pWindow = this;
    GraphOwner::m_pDoc = doc;
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    chartview::AttachPageOneParts(*this);
    AttachDocument(doc);
    InstallPrintTables();
}

// The linked chart's highlight and the subgroup information window go with
// it; once the last chart and entry window is gone the main frame goes back
// to its own toolbar.
CQuorinChart::~CQuorinChart()
{
    // Closing a chart that is not the linked one leaves the highlight alone. Here the shared
    // pointer has to be cleared, or it would point at a destroyed view.
    if (m_pApp && m_pApp->m_pLinkedChart == this) {
        m_pApp->m_HighlightedSubgroup = 0;
        m_pApp->m_pLinkedChart = nullptr;
        if (SubgroupInfoTarget* info = SubgroupInfo(platform::FrameServices::ToolWindowUse::IfMade))
            info->OnCancel();
    }
    if (platform::FrameServices* frame = platform::Frame())
        frame->RestoreToolbarAfterClose(false);
}

// Sets up the view once it has its document. The startup type is stored before PlaceFrame, which
// may replace it with the type handed over for this window.
void CQuorinChart::OnInitialUpdate()
{
    const options::OptionText options = SpecialOptions(m_pApp);
    if (!options.Has(kw::kNoClear87))
        std::feclearexcept(FE_ALL_EXCEPT);
    m_Graph.SetOwner(this);
    m_FirstShown = -1;
    if (m_pApp)
        m_pApp->m_MedianMode = options.Has(kw::kMedian);
    m_ChartType = m_pDoc->m_StartupViewType.left(1);
    PlaceFrame();
    if (platform::FrameServices* frame = platform::Frame())
        frame->ReDrawTheButtons(true);

    auto* bar = new QScrollBar(Qt::Horizontal, this);
    bar->setGeometry(0, 0, 10, 10);
    bar->hide();
    bar->setRange(0, kScrollMax);
    // The view computes each move itself (OnHScroll).
    bar->setSingleStep(0);
    bar->setPageStep(0);
    m_pScrollBar = bar;
    WatchScrollBar();

    m_PlotImageRect.fill(QRect(0, 0, 200, 50));
    m_QuickRedraw = false;
    WatchActivation();
    FloatingPointCheck("OnInitialUpdate");
    m_HistogramMode = 0;
}

// A rectangle kept by the view being replaced wins; otherwise a layout or the
// overview may have handed over this window's type and place, which are
// consumed here.
void CQuorinChart::PlaceFrame()
{
    // The frame may be of another class or missing; then no geometry is set, but a handed-over
    // type is still taken.
    auto* frame = qobject_cast<platform::CPlacedChildWindow*>(parentWidget());
    if (m_pDoc->m_EntryRectValid) {
        // DocRect holds edges while QRect wants a size: left 10, top 20, right 410, bottom 320
        // becomes 400 by 300 at (10, 20). Returning here leaves any handed-over type and place for
        // a later window.
        const DocRect& r = m_pDoc->m_EntryRect;
        if (frame)
            frame->setGeometry(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
        return;
    }
    if (!m_pApp || m_pApp->m_NextChartType.isEmpty())
        return;
    // Four numbers: x, y, width and height. Negative corners and sizes of 10 or less are refused,
    // which also rejects the zeros written after use.
    const int* r = m_pApp->m_NextChildRect;
    if (frame && r[0] >= 0 && r[1] >= 0 && r[2] > 10 && r[3] > 10)
        frame->setGeometry(QRect(r[0], r[1], r[2], r[3]));
    m_ChartType = m_pApp->m_NextChartType;
    if (frame && m_pApp->m_NextChildIconic == "M")
        frame->SetWindowPlacement(platform::PlacementFromLayout(m_pApp->m_NextChildPlacement));
    std::fill(std::begin(m_pApp->m_NextChildRect), std::end(m_pApp->m_NextChildRect), 0);
    // The empty type is what the test above looks for, so a chart opened later does not take this
    // window's type and place again.
    m_pApp->m_NextChartType.clear();
}

// The signal also comes for changes such as minimising. Comparing the active bit before and after
// passes on real changes of activation alone.
void CQuorinChart::WatchActivation()
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame)
        return;
    connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        const bool was = before & Qt::WindowActive, is = now & Qt::WindowActive;
        if (was != is)
            UpdateFrameTitle(is);
    });
}

// Translates Qt's slider actions into the scroll codes OnHScroll understands. Dragging and
// releasing pass the slider's position; the line and page moves pass 0, as the view works out
// their target itself.
void CQuorinChart::WatchScrollBar()
{
    connect(m_pScrollBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return OnHScroll(chartview::SB_LINELEFT, 0);
        case QAbstractSlider::SliderSingleStepAdd:
            return OnHScroll(chartview::SB_LINERIGHT, 0);
        case QAbstractSlider::SliderPageStepSub:
            return OnHScroll(chartview::SB_PAGELEFT, 0);
        case QAbstractSlider::SliderPageStepAdd:
            return OnHScroll(chartview::SB_PAGERIGHT, 0);
        case QAbstractSlider::SliderMove:
            return OnHScroll(chartview::SB_THUMBTRACK, m_pScrollBar->sliderPosition());
        default:
            return;
        }
    });
    connect(m_pScrollBar, &QAbstractSlider::sliderReleased, this,
            [this] { OnHScroll(chartview::SB_ENDSCROLL, m_pScrollBar->sliderPosition()); });
}

// Reloading subgroups takes two calls. The first comes while the old rows are still there and
// notes the key of the highlighted one; the second, after the reload, looks that key up. The first
// returns without repainting.
void CQuorinChart::OnUpdate(CView*, long hint)
{
    const bool linked = m_pApp && m_pApp->m_pLinkedChart == this;
    if (hint == CQuorinDoc::kSubgroupsChanging) {
        // The highlight counts from 1 with 0 for none, the document's rows from 0: highlighted
        // subgroup 5 is row 4.
        m_HighlightKey = linked ? m_pDoc->SgKey(m_pApp->m_HighlightedSubgroup - 1) : QString();
        return;
    }
    if (hint == CQuorinDoc::kSubgroupsChanged)
        TakeChangedSubgroups();
    RefreshSubgroupInfo();
    Invalidate();
    if (platform::FrameServices* frame = platform::Frame())
        frame->OnUpdateSubgroupPane();
}

// The subgroups were read again: the window goes to the newest screenful,
// as at opening; the highlighted subgroup is found again by its row or its
// date and time, or the highlight goes with the information window.
void CQuorinChart::TakeChangedSubgroups()
{
    m_FirstShown = -1;
    if (!m_pApp || m_pApp->m_pLinkedChart != this || m_pApp->m_HighlightedSubgroup <= 0)
        return;
    // A row found at 4 is stored as subgroup 5. Row 0 is a valid find, so the test is for 0 or
    // more.
    if (const int found = m_pDoc->FindSubgroup(m_HighlightKey); found >= 0) {
        m_pApp->m_HighlightedSubgroup = found + 1;
        return;
    }
    m_pApp->m_HighlightedSubgroup = 0;
    if (SubgroupInfoTarget* info = SubgroupInfo(platform::FrameServices::ToolWindowUse::IfMade))
        info->OnCancel();
}

void CQuorinChart::DrawSurface()
{
    OnDraw();
}

// Each message the statistics met, once, when the event loop is back.
void CQuorinChart::AfterPaint()
{
    if (m_PendingNotices.empty())
        return;
    // A message box runs its own event loop and must not open inside painting. The exchange
    // empties the list at once, so a repaint before the timer fires does not queue the same
    // notices twice; with this as context, the timer is dropped if the view is destroyed.
    QTimer::singleShot(0, this, [notices = std::exchange(m_PendingNotices, {})] {
        for (const stats::StatsNotice& notice : notices) {
            const QString text = QString::fromStdString(notice.m_Text);
            if (notice.m_Caption.empty())
                platform::AfxMessageBox(text);
            else
                platform::MessageBox(text, QString::fromStdString(notice.m_Caption));
        }
    });
}

// The base class gets the key as well, so its own handling of keys still applies.
void CQuorinChart::keyPressEvent(QKeyEvent* event)
{
    OnChar(event->text());
    QWidget::keyPressEvent(event);
}

void CQuorinChart::OnChar(const QString& text)
{
    if (text == "+")
        SelectSubgroup(0, kStepRequest, -2);
    else if (text == "-")
        SelectSubgroup(0, kStepRequest, -1);
}

// Turns a scroll code into a bar position, and that into the first subgroup shown. The charts are
// redrawn when that subgroup changes, so a small drag that stays on the same one costs nothing.
void CQuorinChart::OnHScroll(int code, int position)
{
    if (!m_pScrollBar)
        return;
    const int max = m_pScrollBar->maximum();
    const int pos = chartview::ScrolledPosition(code, m_pScrollBar->value(), position, m_NumSgs, m_ChartWidth, max);
    if (pos != m_pScrollBar->value() || code == chartview::SB_THUMBTRACK || code == chartview::SB_THUMBPOSITION) {
        // Qt emits actionTriggered before it copies the slider position into the value. Setting
        // the position here makes that later step keep the view's own result instead of Qt's.
        m_pScrollBar->setSliderPosition(std::clamp(pos, m_pScrollBar->minimum(), max));
        m_pScrollBar->setValue(m_pScrollBar->sliderPosition());
    }
    const int first = chartview::FirstShownAt(m_pScrollBar->value(), m_NumSgs, m_ChartWidth, max);
    // The end of a scroll settles the bar but selects nothing; the moves before it have already
    // updated the charts.
    if (code == chartview::SB_ENDSCROLL || first == m_FirstShown)
        return;
    m_FirstShown = first;
    SelectSubgroup(0, kStepRequest, -3);
}

// The reverse of OnHScroll: puts the bar where m_FirstShown says. Signals are blocked so that
// listeners do not take this for a move by the user.
void CQuorinChart::SyncScrollBar()
{
    if (!m_pScrollBar)
        return;
    const QSignalBlocker block(m_pScrollBar);
    m_pScrollBar->setValue(
        chartview::PositionFor(m_FirstShown, m_NumSgs, m_ChartWidth, m_pScrollBar->maximum()));
}

// Runs on losing activation as well as on gaining it, and hides the attribute pad in both cases.
// The toolbar is changed for the window gaining it, and after the event loop returns, once the
// change of active window has gone through.
void CQuorinChart::UpdateFrameTitle(bool activate)
{
    ApplyTitleBarOption(*m_pDoc, m_pApp ? m_pApp->m_SpecialOptions.toUpper() : QString());
    if (platform::FrameServices* frame = platform::Frame())
        if (QWidget* pad = frame->AttributePad(platform::FrameServices::ToolWindowUse::IfMade))
            pad->hide();
    if (activate)
        QTimer::singleShot(0, this, &CQuorinChart::OnShowToolbar);
}

int CQuorinChart::OnShowToolbar()
{
    if (platform::FrameServices* frame = platform::Frame())
        frame->SetChartToolbar(m_pDoc->m_AttributeFlag, m_ChartType);
    return 0;
}

// Copies the two finished plots to the device. A vector device replays recordings, any other gets
// the images.
bool CQuorinChart::BlitChartBitmaps(platform::DeviceContext* dc)
{
    const bool vector = dc->GetKind() == platform::DeviceContext::Kind::Vector;
    for (int i = 0; i < 2; ++i) {
        const QRect& r = m_PlotImageRect[i];
        // The exchange gives the recording up as it is played, so it serves for one drawing; the
        // old value lives until the call ends. The images are kept and can be copied again.
        if (vector && m_PlotBand[i])
            dc->CopyRecording(r.left(), r.top(), r.width(), r.height(), *std::exchange(m_PlotBand[i], {}), 0, 0);
        else if (!vector && m_PlotImage[i])
            dc->CopyImage(r.left(), r.top(), r.width(), r.height(), m_PlotImage[i]->Image(), m_BitmapShift, 0);
    }
    // Tells whether the second plot has an image, whichever kind of device was drawn on.
    return m_PlotImage[1] != nullptr;
}

// With FPDEBUG, floating-point faults met on the way are named; the flags are
// cleared after unless NOCLEAR87.
void CQuorinChart::FloatingPointCheck(const char* where) const
{
    const options::OptionText options = SpecialOptions(m_pApp);
    // Inexact results are left out because ordinary rounding raises that flag almost constantly.
    const int raised = std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT);
    if (raised && options.Has(kw::kFpDebug)) {
        platform::ShowDrawingMessage(
            QString::asprintf("Current fp status in Quorinch::%s(end) = %.4x", where, unsigned(raised)));
        // A fault that has been reported is cleared even with NOCLEAR87, so the next check does
        // not name it again.
        std::feclearexcept(FE_ALL_EXCEPT);
    }
    if (!options.Has(kw::kNoClear87))
        std::feclearexcept(FE_ALL_EXCEPT);
}

void CQuorinChart::OnDraw()
{
    OnDraw(Surface()->Dc());
}

// Performs a whole repaint. The order matters: statistics first, then the window of subgroups,
// which the charts and the subgroups line read, then the headers, whose colour depends on the
// status the charts report.
void CQuorinChart::OnDraw(platform::DeviceContext& dc)
{
    Drawing d;
    d.options = m_pApp ? m_pApp->m_SpecialOptions.toUpper() : QString();
    const options::OptionText options = SpecialOptions(m_pApp);
    if (!options.Has(kw::kNoClear87))
        std::feclearexcept(FE_ALL_EXCEPT);
    FindScatterMate();
    // The histogram drawing leaves its chi-squared here for the printed page.
    m_ChiSquared = 0.0;
    // Good for one repaint: the flag is taken and cleared together, so the next drawing is a full
    // one unless quick is asked for again.
    const bool quick = std::exchange(m_QuickRedraw, false);
    // An empty type is drawn as an X chart. m_ChartType keeps its own spelling, while the copy in
    // GraphOwner gets the upper-cased letter.
    d.letter = m_ChartType.isEmpty() ? QChar('X') : m_ChartType.at(0).toUpper();
    GraphOwner::m_ChartType = QString(d.letter);
    d.attribute = m_pDoc->m_AttributeFlag != 0;
    const bool process = IsProcessLetter(d.letter);

    chartview::ChartInput input;
    FillChartInput(*m_pDoc, d.letter, m_pApp ? m_pApp->m_SpecialOptions : QString(),
                   m_pApp && m_pApp->m_MedianMode, input);
    // Fills m_Stats, which everything below reads and which printing uses later without computing
    // it again.
    stats::ComputeStatistics(input.in, m_Stats);
    chartview::StoreLimitMode(*m_pDoc, m_Stats.m_LimitMode, m_Stats.m_D2);
    m_NumSgs = m_pDoc->m_NumSgs;
    m_ChartWidth = m_pDoc->m_ChartWidth;

    const bool enabled = m_pApp && m_pApp->m_KenoviewMode == "ENABLED";
    // The document's flags are consumed here. A new subgroup also moves the window to the newest
    // ones, while a changed one leaves the window where it is; either makes a station refresh due
    // if the mode is ENABLED.
    if (m_pDoc->m_NewSgAdded) {
        m_FirstShown = -1;
        m_pDoc->m_NewSgAdded = false;
        m_RefreshDue = m_RefreshDue || enabled;
    }
    if (m_pDoc->m_SgUpdated) {
        m_pDoc->m_SgUpdated = false;
        m_RefreshDue = m_RefreshDue || enabled;
    }
    ChooseWindow(process);
    // The last subgroup is included: first 10 with 25 shown gives 34.
    m_LastShown = m_FirstShown + m_NumShown - 1;
    // Comes after the statistics because the refresh passes on their Cpk.
    if (m_RefreshDue)
        RefreshStation();

    d.dc = &dc;
    // A step draws the charts again but not the panel under them: only the
    // charts' part is cleared, so that no text is drawn over itself.
    const int cleared = quick && !m_Graph.m_Small ? graph::PanelTop(0, height()) : height();
    dc.FillRect(0, 0, width(), cleared, platform::Brush::Solid(platform::kWhite));
    d.titles = {d.letter, d.attribute, m_Stats.m_SgSizeUsed, m_Stats.m_MovingWindow, m_pDoc->m_PickSample,
                m_pApp && m_pApp->m_MedianMode, m_Stats.m_SizeChangeSg > 0, m_HistogramMode, d.options};
    if (process)
        DrawCharts(d);
    else if (d.letter == 'H')
        DrawHistogramPage(d);
    // A quick redraw leaves the old headers standing, so m_HeaderColour keeps their colour and the
    // subgroups line below is drawn to match.
    if (!quick) {
        m_HeaderColour = d.headerColour;
        DrawHeaders(d);
    }
    CopyCommonFields(graph::kSubgroupsLine);
    m_Graph.m_PanelColour = m_HeaderColour;
    m_Graph.m_Text = chartview::SubgroupsLine(m_NumSgs, m_FirstShown, m_LastShown,
                                              chartview::LoadedSelectionTitle(m_pDoc->m_SelectionTitle,
                                                                              m_pDoc->m_LoadLimit));
    m_Graph.DrawUnscaled(d.dc);

    TakeNotices();
    FloatingPointCheck("OnDraw");
}

// The subgroup pass speaks of the subgroups loaded: its notices come once
// after each load, not again with every repaint of the same subgroups.
void CQuorinChart::TakeNotices()
{
    const bool newLoad = m_NoticedLoad != m_pDoc->m_LoadCount;
    m_NoticedLoad = m_pDoc->m_LoadCount;
    // Notices not yet handed over by AfterPaint are replaced, not added to, so several repaints in
    // a row do not pile up messages.
    m_PendingNotices.clear();
    for (const stats::StatsNotice& notice : m_Stats.m_Notices)
        if (newLoad || !stats::IsSubgroupPassNotice(notice))
            m_PendingNotices.push_back(notice);
}

// Decides which subgroups are on screen and writes the result back to m_FirstShown, so a request
// of -1 is settled here. The highlight is passed on for the linked chart alone; other charts keep
// their own position.
void CQuorinChart::ChooseWindow(bool process)
{
    chartview::SubgroupWindowInput in;
    in.numSgs = m_NumSgs;
    in.chartWidth = m_ChartWidth;
    in.mostRecentCount = m_pDoc->m_MostRecentCount;
    in.mostRecent = m_pDoc->m_SelMostRecent;
    in.process = process;
    in.firstShown = m_FirstShown;
    if (m_pApp && m_pApp->m_pLinkedChart == this) {
        in.highlighted = m_pApp->m_HighlightedSubgroup;
        in.highlightPending = m_pApp->m_HighlightScrollPending == -1;
    }
    const chartview::SubgroupWindow w = chartview::ChooseSubgroupWindow(in);
    m_FirstShown = w.firstShown;
    m_NumShown = w.numShown;
    // The title has to be set before OnDraw composes the subgroups line from it: a count of 25
    // gives "Most recent 25 SGs".
    if (m_pDoc->m_SelMostRecent)
        m_pDoc->m_SelectionTitle = QStringLiteral("Most recent %1 SGs").arg(m_pDoc->m_MostRecentCount);
    // Other pages do not scroll by subgroup, so the bar and the pending highlight stay as they
    // are.
    if (!process)
        return;
    if (w.syncScrollBar)
        SyncScrollBar();
    if (m_pApp)
        m_pApp->m_HighlightScrollPending = 0;
}

// Dereferences m_pApp without a test: OnDraw makes a refresh due just when m_pApp is set.
void CQuorinChart::RefreshStation()
{
    m_RefreshDue = false;
    StationRefresh(StationOf(*m_pApp),
                   {m_pDoc->m_Folder, m_pDoc->m_FileName, m_pDoc->m_PartNumber, m_pDoc->m_CurrentChar},
                   std::isfinite(m_Stats.m_Cpk) ? m_Stats.m_Cpk : 0.0);  // the station file's 0: none
}

// What every chart part gets: the window of subgroups, the tolerance limits and
// the limits in use.
void CQuorinChart::CopyCommonFields(int part)
{
    // Callers set their own values after this call, as it resets the printing flags and the axis
    // room and fills m_Shown with the number of subgroups. Resetting the flags also keeps a print
    // job's settings from reaching the next screen drawing.
    Graph& g = m_Graph;
    g.m_Part = part;
    g.m_Printing = false;
    g.m_PrintBorders = false;
    g.m_Count = m_NumSgs;
    g.m_Measured = stats::Measured(m_Stats, m_pDoc->m_AttributeFlag != 0);
    g.m_PerScreen = m_ChartWidth;
    g.m_Shown = m_NumShown;
    g.m_FirstShown = m_FirstShown;
    g.m_Last = m_LastShown;
    g.m_ExtendedLimits = m_Stats.m_UseExtendedLimits;
    g.m_ModifiedLimits = m_Stats.m_UseModifiedLimits;
    g.m_SigmaByRange = m_Stats.m_SigmaByRange;
    g.m_USL = m_Stats.m_USL;
    g.m_Target = m_Stats.m_Target;
    g.m_LSL = m_Stats.m_LSL;
    g.m_SpecKind = m_Stats.m_Tolerance;
    g.m_SigmaMultiple = m_Stats.m_HistogramSigmas;
    g.m_Sigma = m_Stats.m_Sigma;
    g.m_Cp = m_Stats.m_Cp;
    g.m_Cpk = m_Stats.m_Cpk;
    g.m_AxisRoom = 0;
}

// Loads the engine for one control chart without drawing it, so DrawCharts can also use it just to
// measure. The scale comes from the statistics.
void CQuorinChart::PrepareChartPart(const Drawing& d, int part)
{
    const bool upper = part == graph::kUpperChart;
    const stats::ChartScale& scale = upper ? m_Stats.m_UpperScale : m_Stats.m_LowerScale;
    CopyCommonFields(part);
    Graph& g = m_Graph;
    g.m_AutoScale = scale.m_ScaleAuto;
    g.m_Min = scale.m_ScaleLow;
    g.m_Step = scale.m_ScaleStep;
    g.m_GridLines = m_pDoc->m_ChartDefaults[upper ? 0 : 1];
    g.m_MeanLine = upper ? m_Stats.m_GrandCentre : m_Stats.m_MeanRange;
    g.UseLimits(m_Stats, upper);
    g.m_Rainbow = d.letter == 'R';
    g.m_PanelColour = kChartFrame;
    g.m_Text = upper ? chartview::UpperChartTitle(d.titles) : chartview::LowerChartTitle(d.titles);
    const std::vector<double>& values = upper ? m_Stats.m_UpperValues : m_Stats.m_LowerValues;
    // Bounded by the subgroup count, the engine's arrays and the values present; entries beyond n
    // keep what an earlier part left there.
    const int n = std::min<int>({m_Stats.m_NumSgs, Graph::kMaxSubgroups, int(values.size())});
    for (int i = 0; i < n; ++i) {
        g.m_Values[i] = values[i];
        g.m_PointFlag[i] = std::size_t(i) < m_Stats.m_SgValid.size() && m_Stats.m_SgValid[i];
        g.m_MarkFlag[i] = std::size_t(i) < m_Stats.m_SgOutOfSpec.size() && m_Stats.m_SgOutOfSpec[i];
    }
    m_SubgroupMark.assign(m_Stats.m_SgFlagged.begin(), m_Stats.m_SgFlagged.end());
}

void CQuorinChart::DrawChartPart(Drawing& d, int part, int axisRoom)
{
    PrepareChartPart(d, part);
    Graph& g = m_Graph;
    // Has to follow PrepareChartPart, which sets the room back to 0.
    g.m_AxisRoom = axisRoom;
    g.Draw(d.dc);
    if (!g.m_Printing)
        m_ScreenPlots = g.HitLayout();
    // The worst status wins: 1 from the upper chart and 3 from the lower leave 3 for the header
    // colour.
    d.status = std::max(d.status, g.m_Status);
}

// Draws the upper plot, then a lower plot for measured data or the Pareto chart for attribute
// data, and finally copies the plot images to the device.
void CQuorinChart::DrawCharts(Drawing& d)
{
    const bool lowerPlot = !d.attribute && !(m_Stats.m_SgSizeUsed == 1 && SpecialOptions(m_pApp).Has(kw::kNoMovingRange));
    // Both plots keep the left edge that the wider of their value axes
    // needs: the lower one is laid out first to measure its labels.
    int lowerRoom = 0;
    if (lowerPlot) {
        PrepareChartPart(d, graph::kLowerChart);
        m_Graph.Size(d.dc);
        lowerRoom = m_Graph.m_AxisNeed;
    }
    // m_AxisNeed is read for the lower plot after the upper one is drawn. If the lower needs 40
    // and the upper 55, the upper is given 40 and the lower the larger figure, 55; if the upper
    // needs just 30, both are given 40.
    DrawChartPart(d, graph::kUpperChart, lowerRoom);
    if (lowerPlot) {
        DrawChartPart(d, graph::kLowerChart, std::max(lowerRoom, m_Graph.m_AxisNeed));
    } else if (d.attribute) {
        CopyCommonFields(graph::kParetoChart);
        Graph& g = m_Graph;
        const int categories = std::min(m_Stats.m_NumCategories, Graph::kMaxLabels - 1);
        // The count sits in slot 0 and the categories follow from slot 1, the layout DrawPareto is
        // given on paper too.
        g.m_Values[0] = categories;
        for (int k = 0; k < categories; ++k) {
            g.m_Values[k + 1] = m_Stats.m_CategoryTotals[k];
            g.m_Labels[k + 1] = QString::fromStdString(m_Stats.m_Categories[k]);
        }
        g.m_TotalNc = m_Stats.m_TotalDefects;
        g.m_NcPieces = m_Stats.m_TotalNcPieces;
        g.m_Pieces = m_Stats.m_TotalPieces;
        g.m_Text = chartview::ParetoTitle();
        g.DrawPareto(d.dc);
    }
    // A missing number counts as 0. For attribute data a value above 10 leaves the plot images
    // out: 12 skips the copy, 10 does not.
    const double pareto = SpecialOptions(m_pApp).Number(kw::kPareto).value_or(0.0);
    if (!(d.attribute && pareto > 10))
        BlitChartBitmaps(d.dc);
    // Levels 1 to 3 pick entries 0 to 2; a higher level is held at 3, so the index stays inside
    // the table. Level 0 keeps the neutral colour.
    if (d.status > 0)
        d.headerColour = kStatusColour[std::min(d.status, 3) - 1];
}

void CQuorinChart::DrawHistogramPage(Drawing& d)
{
    CopyCommonFields(graph::kHistogramPage);
    Graph& g = m_Graph;
    // By position in the subgroup, so that the quartile page finds each
    // sample number in its column.
    const chartview::PositionedSamples samples = chartview::ValidSamplesByPosition(*m_pDoc, m_Stats);
    const int n = std::min<int>(int(samples.values.size()), Graph::kMaxSubgroups);
    std::copy_n(samples.values.begin(), n, g.m_Values.begin());
    // From here m_Shown counts samples, not subgroups, so it must come after CopyCommonFields.
    g.m_Shown = n;
    g.m_GridLines = m_pDoc->m_ChartDefaults[3];
    g.m_AutoScale = m_Stats.m_HistogramScale.m_ScaleAuto;
    g.m_Min = m_Stats.m_HistogramScale.m_ScaleLow;
    g.m_Step = m_Stats.m_HistogramScale.m_ScaleStep;
    g.m_MeanLine = m_Stats.m_GrandCentre;
    g.m_UCL = m_Stats.m_UCL;
    g.m_CL = m_Stats.m_GrandCentre;
    g.m_LCL = m_Stats.m_LCL;
    g.m_PanelColour = kChartFrame;
    g.m_Text = chartview::HistogramPageTitle(d.titles);
    // A scatter plot also needs the second document's samples, which have to be handed over before
    // Draw.
    if (m_HistogramMode == 2)
        HandOverMate(samples, m_pApp ? m_pApp->m_SpecialOptions : QString());
    g.Draw(d.dc);
    // The header colour does not depend on a control status here, as it does for the control
    // charts.
    d.headerColour = kHistogramFrame;
}

// The frame, the customer, part number and characteristic lines and the
// statistics box, in the header colour, on the scale of the last chart.
void CQuorinChart::DrawHeaders(Drawing& d)
{
    Graph& g = m_Graph;
    // Each part is paired with its text; the frame has none, and the statistics box gets the chart
    // type.
    const std::pair<int, QString> parts[] = {
        {graph::kHeaderFrame, QString()},
        {graph::kCustomerLine, m_pDoc->m_CustomerName},
        {graph::kPartNumberLine, m_pDoc->m_PartNumber},
        {graph::kCharacteristicLine, m_pDoc->m_CurrentChar},
        {graph::kStatisticsBox, m_ChartType},
    };
    for (const auto& [part, title] : parts) {
        if (part == graph::kCharacteristicLine && m_HistogramMode == 2)
            continue;
        // Repeated for each part because it sets m_Part; the colour and text then follow for that
        // part.
        CopyCommonFields(part);
        g.m_PanelColour = d.headerColour;
        g.m_Text = title;
        g.DrawUnscaled(d.dc);
    }
}
