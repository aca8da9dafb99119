// Graph::Sub1 for the upper and lower control charts: zones, runs and
// trends, limits with their labels, the connecting line, the points and the
// value axis. On the screen the plot goes into the chart's cached image for
// that plot; on paper straight onto the page.
#include "charts/graph/ChartPass.h"

#include "charts/DrawingRoutines.h"
#include "charts/graph/GraphOwner.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "document/options/OptionText.h"
#include "platform/draw/DrawingMessages.h"
#include "platform/text/NumberText.h"

#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <vector>

using platform::COLORREF;
using platform::DeviceContext;

namespace {

// Draws one control chart from back to front: background, run boxes, limits, connecting line,
// points, run labels and value axis. PrepareChartPass fixes the drawn range, scales and depth;
// PlotTarget relies on these to choose the target and origin. Later steps subtract that origin
// when they draw into pass.target, while title, frame and axis go to the window or page itself.
// The limits must be in place beforehand, which is what UseLimits does. On a shared Graph the
// upper chart has to come before the lower, because its pass resets the status and both band
// ranges that the lower pass then adjusts.
constexpr COLORREF kCyan = 0xFFFF00;

struct ZoneColours {
    COLORREF background, red, yellow, green;
};

ZoneColours ZoneColoursFor(bool printing, int backgroundCode)
{
    static constexpr ZoneColours kScreen = {0xC0C0C0, 0x0000E0, 0x40FFFF, 0x00C000};
    static constexpr ZoneColours kPrinted[] = {
        {0xC0C0C0, 0x0000E0, 0x34FFFF, 0x00C000},
        {0xE0E0E0, 0x8080FF, 0x80FFFF, 0x80FF80},
        {0xFFFFFF, 0xD8D8FF, 0xD8FFFF, 0xD8FFD8},
    };
    if (!printing)
        return kScreen;
    // Codes 0 to 2 pick a printed palette, each paler than the one before. Any other code keeps
    // the screen's zone colours with a background of 0x0000FF, which is red in COLORREF byte
    // order.
    if (backgroundCode >= 0 && backgroundCode <= 2)
        return kPrinted[backgroundCode];
    ZoneColours c = kScreen;
    c.background = 0x0000FF;
    return c;
}

// One run being counted: its start position, length, extremes and box.
struct Run {
    // A position in the drawn range, not a subgroup index.
    int start = 0;
    int length = 0;
    double high = 0.0, low = 0.0;
    // Set once the run is long enough to have a box; close() keeps the box of an open run and
    // drops the rest.
    bool open = false;
    RunBox box;
};

int OptionInt(const QString& text)
{
    return platform::ReadInteger(text.toStdString());
}

} // namespace

platform::COLORREF PlotBackgroundColour(bool printing, int backgroundCode)
{
    return ZoneColoursFor(printing, backgroundCode).background;
}

void Graph::DrawControlChart(DeviceContext* dc)
{
    ChartPass pass;
    // Must be known before PrepareChartPass, which chooses a different drawn range for a vector
    // picture.
    pass.vector = dc->GetKind() == DeviceContext::Kind::Vector;
    PrepareChartPass(pass);
    DrawTitle(dc);
    if (m_Part == graph::kUpperChart && !m_Printing)
        PlaceScrollBar();
    PlotTarget(pass, dc);
    Trace("TAG 7 of Graph::Sub1.");
    if (!m_NoBackground) {
        DrawBackground(pass);
        DrawBox(m_PlotLeft - 1, m_PlotTop - 1, m_PlotRight + 1, m_PlotBottom + pass.depth, m_ShadowDepth,
                m_PanelColour, ChartPass::kGrey, -1, 0, dc);
    }
    Trace("TAG 8 of Graph::Sub1.");
    if (m_Count <= 0) {
        // Nothing to plot: no limits, no scale, no status to report.
        if (m_Part == graph::kUpperChart) {
            m_Status = 0;
            DrawNothingToChart(pass.target);
        }
        return;
    }
    // Run boxes are filled areas, so they go down before the limits, line and points that must
    // stay visible over them.
    DrawRuns(pass);
    Trace("TAG 9 of Graph::Sub1.");
    if (m_Part == graph::kUpperChart)
        DrawLimitCaption(dc);
    if (!m_UclEmpty)
        DrawLimit(pass, dc, m_UCL, 0, true);
    DrawCentreLine(pass, dc);
    if (!m_LclEmpty)
        DrawLimit(pass, dc, m_LCL, 2, false);
    Trace("TAG A of Graph::Sub1.");
    // TESTLOOP= in the characteristic's options repeats the drawing to time it.
    static constexpr int kLoops[] = {25, 50, 100};
    // The result indexes kLoops, so kTestLoop may list no more than three choices; a negative
    // result means a single drawing.
    const int which = pass.special.LastOf(options::keywords::kTestLoop);
    const int loops = which >= 0 ? kLoops[which] : 1;
    // The starting status for SetStatus, which raises it. The lower chart skips this so that it
    // keeps what the upper chart found.
    if (m_Part == graph::kUpperChart)
        m_Status = 1;
    for (int loop = 0; loop < loops; ++loop) {
        DrawConnectingLine(pass);
        DrawPoints(pass);
    }
    Trace("TAG B of Graph::Sub1.");
    SetStatus(pass);
    DrawRunLabels(pass);
    if (m_Printing || !(m_pOwner && m_pOwner->m_NoLimitLabels))
        DrawValueAxis(dc);
    if (m_Printing && m_pOwner && m_pOwner->m_DataTableMode)
        DrawTableSeparators(pass, dc);
}

void Graph::PrepareChartPass(ChartPass& pass)
{
    pass.plot = m_Part == graph::kUpperChart ? 0 : 1;
    pass.options = options::OptionText(SpecialOptions().toStdString());
    if (m_pOwner && m_pOwner->m_pDoc)
        pass.special = options::OptionText(m_pOwner->m_pDoc->m_SpecialInst.toStdString());
    pass.missingMark = pass.plot == 0 ? graph::kNoUpperPoint : graph::kNoLowerPoint;

    if (m_GridLines == 1 || m_PerScreen == 1)
        platform::ShowDrawingMessage(QStringLiteral("FATAL ERROR. nh=1"));
    const int pw = m_PlotRight - m_PlotLeft;
    m_XStep = graph::XStep(pw, m_PointSize, m_PerScreen);
    m_YScale = graph::YScale(m_PlotTop, m_PlotBottom, m_GridLines, m_Step);
    if (m_pOwner) {
        m_pOwner->m_PlotBottomPixel[pass.plot] = m_PlotBottom;
        m_pOwner->m_PixelsPerUnit[pass.plot] = m_YScale;
        m_pOwner->m_ScaleMinimum[pass.plot] = m_Min;
    }

    if (m_Printing) {
        pass.before = 0;
        pass.n = std::max(0, std::min(m_Count, m_PerScreen));
        pass.xEnd = m_PlotRight;
    } else if (pass.vector) {
        pass.before = 0;
        pass.n = std::max(0, std::min(m_Count, m_Shown));
        pass.xEnd = m_PlotRight;
    } else {
        // On the screen up to 10 extra subgroups are drawn on either side of the shown ones. With
        // 100 subgroups, 25 shown and the first shown being 4, before is 3, after is 10 and n is
        // 38; position 0 is then index 4 - 1 - 3 = 0.
        pass.before = std::clamp(m_FirstShown - 1, 0, 10);
        const int after = std::clamp(m_Count - m_Shown - m_FirstShown + 1, 0, 10);
        pass.n = std::max(0, std::min(m_Count, m_Shown + pass.before + after));
        pass.xEnd = m_PlotLeft
                    + int(2.5 * m_PointSize + (m_PerScreen + pass.before + after - 1) * m_XStep + 1.0);
        // The width in pixels of the extra subgroups at the left, which is how far the first shown
        // one sits from its usual place in the image.
        if (m_pOwner)
            m_pOwner->m_BitmapShift = int(pass.before * m_XStep);
    }
    // Drawn points must be subgroups that exist.
    pass.n = std::min(pass.n, std::min(m_Count, kMaxSubgroups) - std::max(0, m_FirstShown - 1 - pass.before));
    // The limit above can be negative: on paper, 20 subgroups with the first shown at 26 give 20 -
    // 25 = -5, which becomes no points.
    pass.n = std::max(pass.n, 0);

    pass.depth = m_Printing ? 12 : m_PointSize + 1;
    if (pass.plot == 0) {
        // The upper pass gives both bands its own extent; a lower pass then replaces the lower
        // band alone.
        m_UpperBandTop = m_LowerBandTop = m_PlotTop - 1;
        m_UpperBandBottom = m_LowerBandBottom = m_PlotBottom + pass.depth;
    } else {
        m_LowerBandTop = m_PlotTop - 1;
        m_LowerBandBottom = m_PlotBottom + pass.depth;
    }

    double f = pass.options.Number(options::keywords::kRainbowGreen).value_or(0.5);
    // A share outside 0.01 to 0.99 falls back to one half, so the green and yellow bands both keep
    // some width.
    if (f < 0.01 || f > 0.99)
        f = 0.5;
    pass.band = f;
    // Taken from the upper side and used on both: UCL 16, centre 10 and a share of 0.5 give 3, so
    // green runs from 7 to 13.
    pass.g = f * (m_UCL - m_CL);

    // Highlighting is for the screen, and just for the chart the application currently has linked.
    if (!m_Printing && m_pApp && m_pOwner && m_pOwner->m_pChart
        && m_pApp->m_pLinkedChart == m_pOwner->m_pChart)
        pass.highlightedSubgroup = m_pApp->m_HighlightedSubgroup;
}

// Loads one of the two limit sets of the statistics block into the members that scaling, zones and
// judgement read. The per-subgroup limits go to the owner whichever set is chosen; LimitsAt
// applies them to attribute charts.
void Graph::UseLimits(const stats::StatisticsBlock& s, bool upper)
{
    m_UCL = upper ? s.m_UCL : s.m_UCLR;
    m_CL = upper ? s.m_CentreLine : s.m_CentreLineR;
    m_LCL = upper ? s.m_LCL : s.m_LCLR;
    m_UclEmpty = upper ? s.m_EmptyLimits.ucl : s.m_EmptyLimits.uclr;
    m_LclEmpty = upper ? s.m_EmptyLimits.lcl : s.m_EmptyLimits.lclr;
    if (m_pOwner) {
        m_pOwner->m_SgUCL = s.m_SgUCL;
        m_pOwner->m_SgLCL = s.m_SgLCL;
    }
}

void Graph::DrawTitle(DeviceContext* dc) const
{
    // An attribute chart with a Pareto option above 10 gets no title; PlaceScrollBar makes the
    // same test, so keep the two in step.
    const bool paretoSet = m_pApp && IsAttribute()
                           && options::OptionText(SpecialOptions().toStdString())
                                      .Number(options::keywords::kPareto).value_or(0.0) > 10;
    if (paretoSet)
        return;
    const int h = TextHeight(20, 20, 6, 18);
    // Clear of the limit caption at its right.
    DrawCentred(m_Text, (m_PlotLeft + m_PlotRight) / 2, m_PlotTop - 1, m_AreaLeft, LimitCaptionLeft(dc) - h / 2, h,
                TextColour(), dc);
}

void Graph::DrawCentred(const QString& text, int centreX, int bottom, int left, int right, int h,
                        platform::COLORREF colour, DeviceContext* dc) const
{
    const QString shown = ElideText(text, Font(), h, right - left, dc);
    if (shown.isEmpty())
        return;
    int tw = 0, th = 0;
    MeasureText(shown, Font(), h, &tw, &th, dc);
    // Centred where it fits, otherwise slid inside the bounds: with bounds 100 and 300, centre 280
    // and width 60, x moves from 250 to 240. The inner max keeps the upper bound from falling
    // below left, which std::clamp requires.
    const int x = std::clamp(centreX - tw / 2, left, std::max(left, right - tw));
    TextOutSimple(shown, x, bottom - th, colour, platform::kTransparentBack, Font(), h, dc);
}

void Graph::DrawNothingToChart(DeviceContext* target) const
{
    const QString text = QStringLiteral("No subgroups to chart");
    const int h = TextHeight(20, 20, 6, 18);
    int tw = 0, th = 0;
    MeasureText(text, Font(), h, &tw, &th, target);
    TextOutSimple(text, (m_PlotLeft + m_PlotRight) / 2 - tw / 2 - m_OriginX,
                  (m_PlotTop + m_PlotBottom) / 2 - th / 2 - m_OriginY, TextColour(), platform::kTransparentBack, Font(),
                  h, target);
}

void Graph::PlaceScrollBar() const
{
    if (!m_pOwner || !m_pOwner->m_pScrollBar)
        return;
    QScrollBar* bar = m_pOwner->m_pScrollBar;
    const bool paretoSet = IsAttribute()
                           && options::OptionText(SpecialOptions().toStdString())
                                      .Number(options::keywords::kPareto).value_or(0.0) > 10;
    // The bar is hidden when the subgroups all fit on one screen.
    if (m_PerScreen >= m_Count || paretoSet) {
        bar->hide();
        return;
    }
    const int w = m_AreaWidth, h = m_AreaHeight;
    const int p = IsAttribute() ? (m_Small ? 57 : 45) : (m_Small ? 95 : 72);
    // QRect takes inclusive corners here, hence the -1. In an area 1000 wide the bar covers 150 to
    // 799, and its height is 4% of the area held between 5 and 15 pixels.
    const QRect place(QPoint(w * 15 / 100, h * p / 100),
                      QPoint(w * 80 / 100 - 1, h * p / 100 + std::clamp(h * 4 / 100, 5, 15) - 1));
    if (bar->geometry() != place)
        bar->setGeometry(place);
    bar->show();
}

void Graph::PlotTarget(ChartPass& pass, DeviceContext* dc)
{
    pass.target = dc;
    // Without an image, target and page coordinates are the same, so a zero origin lets the
    // drawing code serve both cases.
    m_OriginX = m_OriginY = 0;
    if (m_Printing || !m_pOwner)
        return;
    const int i = pass.plot;
    const QRect rect(m_PlotLeft, m_PlotTop, m_PlotRight + 1 - m_PlotLeft, m_PlotBottom + pass.depth - m_PlotTop);
    m_pOwner->m_PlotImageRect[i] = rect;
    m_OriginX = m_PlotLeft;
    m_OriginY = m_PlotTop;
    if (pass.vector) {
        // The recording is made anew for each drawing and belongs to the owner; pass.target merely
        // points at it.
        auto& band = m_pOwner->m_PlotBand[i];
        band = std::make_unique<platform::RecordingDC>(rect.size());
        pass.target = band.get();
        return;
    }
    const int neededWidth = pass.xEnd - m_PlotLeft + 1;
    auto& image = m_pOwner->m_PlotImage[i];
    QSize& recorded = m_pOwner->m_PlotImageSize[i];
    // An image that is wide enough is reused even if wider than needed, which saves allocating one
    // whenever the number of extra subgroups changes. A different height forces a new one.
    if (!image || recorded.width() < neededWidth || recorded.height() != rect.height()) {
        recorded = QSize(std::max(neededWidth, rect.width()), std::max(rect.height(), 1));
        image = std::make_unique<platform::ImageDC>(recorded);
    }
    pass.target = image.get();
}

void Graph::DrawBackground(const ChartPass& pass) const
{
    const ZoneColours colours = ZoneColoursFor(m_Printing, m_pApp ? m_pApp->m_BackgroundColor : 0);
    int left, right, top, bottom;
    if (m_Printing || !m_pOwner) {
        left = m_PlotLeft;
        right = m_PlotRight + 1;
        top = m_PlotTop;
        bottom = m_PlotBottom + pass.depth;
    } else {
        // The whole image is painted, not just the needed width, as a reused image may be wider
        // and still hold an earlier drawing. The edges are in window coordinates; fill takes the
        // origin off again.
        const QSize size = pass.target->Size();
        left = m_OriginX;
        right = m_OriginX + size.width() - 1;
        top = m_OriginY;
        bottom = m_OriginY + size.height() - 1;
    }
    // Clips a band to the drawing area and skips it if nothing remains, so callers may pass limits
    // that lie off the scale. Pixel rows grow downwards, so y1 is the higher value.
    auto fill = [&](int y1, int y2, COLORREF c) {
        y1 = std::max(y1, top);
        y2 = std::min(y2, bottom);
        if (y2 >= y1)
            DrawBox(left - m_OriginX, y1 - m_OriginY, right - m_OriginX, y2 - m_OriginY, -1, c, 0, 0, 0,
                    pass.target);
    };
    if (!m_Rainbow) {
        fill(top, bottom, colours.background);
        return;
    }
    auto y = [this](double v) { return graph::ValueY(m_BaseY, v, m_Min, m_YScale); };
    // Without a usable pair of limits there are no zones to tell apart, so the plot is one green
    // field.
    const bool allGreen = (m_Shown == 0 && !m_ExtendedLimits) || (m_Shown == 1 && m_UCL == m_LCL) || m_UclEmpty ||
                          m_LclEmpty;
    if (allGreen) {
        fill(top, bottom, colours.green);
        return;
    }
    const int plotBottom = m_PlotBottom + pass.depth;
    // Bands are laid from the top down. With UCL 16, centre 10, LCL 4 and g 3: red above 16,
    // yellow to 13, green to 7, yellow to 4, red below.
    fill(top, y(m_UCL), colours.red);
    fill(y(m_UCL), y(m_CL + pass.g), colours.yellow);
    // A lower plot whose lower limit is zero has no low yellow or red band; green reaches the
    // bottom.
    if (pass.plot == 1 && m_LCL == 0.0) {
        fill(y(m_CL + pass.g), bottom, colours.green);
        return;
    }
    fill(y(m_CL + pass.g), y(m_CL - pass.g), colours.green);
    const int lclY = pass.plot == 0 ? std::min(y(m_LCL), plotBottom) : y(m_LCL);
    fill(y(m_CL - pass.g), lclY, colours.yellow);
    fill(lclY, plotBottom, colours.red);
}

void Graph::DrawRuns(ChartPass& pass) const
{
    // With neither option runs are marked on the upper plot alone, TREND=R moves them to the lower
    // plot, and TREND=XR marks both.
    const bool lowerOnly = pass.options.Has("TREND=R") && !pass.options.Has("TREND=XR");
    const bool on = pass.plot == 0 ? !lowerOnly : pass.options.Has("TREND=R") || pass.options.Has("TREND=XR");
    if (!on || (m_Printing && m_pOwner && m_pOwner->m_DataTableMode) || !m_pApp)
        return;
    const int s = OptionInt(m_pApp->m_ShiftSubgroups);
    const int t = OptionInt(m_pApp->m_TrendSubgroups);
    int k = 0;
    if (m_pOwner && m_pOwner->m_pDoc && m_pOwner->m_pDoc->m_SgSize == 1) {
        const int maws = m_pOwner->m_pDoc->m_MAWS;
        // The number of leading positions to skip when the subgroup size is 1. A MAWS of 3 skips
        // three on either plot; a value outside 1 to 5 skips none on the upper plot and one on the
        // lower.
        k = maws >= 1 && maws <= 5 ? maws : pass.plot;
    }
    auto x = [this](int i) { return graph::PositionX(m_FirstPointX, i, m_XStep); };
    auto y = [this](double v) { return graph::ValueY(m_BaseY, v, m_Min, m_YScale); };
    // Ends a run and clears it for the next. Its box is stored for labelling if it was drawn, up
    // to 1000 boxes.
    auto close = [&pass](Run& run, int kind) {
        if (run.open && pass.runs.size() < 1000) {
            run.box.kind = kind;
            pass.runs.push_back(run.box);
        }
        run = Run{};
    };
    // Extends the run's extremes and, from the needed length on, redraws its box at every further
    // point. Start stays fixed and the extremes can only widen, so the new box covers the last
    // one; with 7 needed, a run of 9 is drawn three times but stored once. A needed length of zero
    // or less draws nothing.
    auto grow = [&](Run& run, int i, double v, int needed) {
        run.high = std::max(run.high, v);
        run.low = std::min(run.low, v);
        if (needed <= 0 || run.length < needed)
            return;
        // The high value gives the top edge because pixel rows grow downwards. The right edge
        // stops at the end of the drawn range.
        run.box = {0, x(run.start) - m_PointSize, y(run.high) - m_PointSize,
                   std::min(x(i) + 2 * m_PointSize, pass.xEnd), y(run.low) + m_PointSize};
        DrawBox(run.box.left - m_OriginX, run.box.top - m_OriginY, run.box.right - m_OriginX,
                run.box.bottom - m_OriginY, -1, kCyan, 0, 0, 0, pass.target);
        run.open = true;
    };
    Run above, below, rising, falling;
    bool havePrevious = false;
    double previous = 0.0;
    int previousI = 0;
    for (int i = k; i < pass.n; ++i) {
        const int j = pass.Index(i, m_FirstShown);
        const double v = m_Values[j];
        // Excluded and missing subgroups are passed over without ending a run, so the points on
        // either side count as consecutive.
        if (m_PointFlag[j] != 1 || v == pass.missingMark || graph::IsNoValue(v))
            continue;
        // Shifts against the process mean.
        if (v > m_MeanLine) {
            close(below, 1);
            if (above.length++ == 0) {
                above.start = i;
                above.high = above.low = v;
            }
            grow(above, i, v, s);
        } else if (v < m_MeanLine) {
            close(above, 1);
            if (below.length++ == 0) {
                below.start = i;
                below.high = below.low = v;
            }
            grow(below, i, v, s);
        } else {
            // A point exactly on the mean belongs to neither side and ends both shifts.
            close(above, 1);
            close(below, 1);
        }
        // Trends against the previous regular point, which starts them.
        if (t > 0 && havePrevious && v != previous) {
            Run& run = v > previous ? rising : falling;
            // A change of direction ends the opposite trend before the new one grows.
            close(v > previous ? falling : rising, 2);
            if (run.length == 0) {
                // The turning point counts in both trends. For 5, 6, 7, 6 the rising run has
                // length 3, and the last value starts a falling run from 7 with length 2.
                run.start = previousI;
                run.high = run.low = previous;
                run.length = 1;
            }
            ++run.length;
            grow(run, i, v, t);
        } else if (t > 0 && havePrevious) {
            // Two equal values in a row end either trend.
            close(rising, 2);
            close(falling, 2);
        }
        havePrevious = true;
        previous = v;
        previousI = i;
    }
    // Runs that reach the last drawn point have not been ended by a later one, so they are closed
    // here or their labels would be lost.
    close(above, 1);
    close(below, 1);
    close(rising, 2);
    close(falling, 2);
}
