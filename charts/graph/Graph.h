#pragma once
// The chart-drawing engine embedded in every chart view. The view copies the
// numbers, texts and per-subgroup arrays of one drawing step into the fields,
// names the part in m_Part and calls an entry point with a device context:
// its window's surface or a printer page. Size lays the part out (the pure
// arithmetic lives in GraphScale); Sub1 draws it.
#include "charts/graph/GraphScale.h"
#include "charts/stats/PointJudgement.h"
#include "platform/draw/DeviceContext.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>

struct AppState;
struct GraphOwner;
namespace stats { struct HistogramFit; }

class Graph {
public:
    static constexpr int kMaxSubgroups = 8000;
    static constexpr int kMaxLabels = 501;

    Graph();
    ~Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    void SetOwner(GraphOwner* owner) { m_pOwner = owner; }
    // Size, then Sub1.
    void Draw(platform::DeviceContext* dc);
    // Sub1 alone, on the layout of the last Size (the header parts).
    void DrawUnscaled(platform::DeviceContext* dc);
    // Scaling and layout of the part in m_Part; results are fields only.
    void Size(platform::DeviceContext* dc);
    // Draws the part in m_Part.
    void Sub1(platform::DeviceContext* dc);

    // The control limits of the upper or lower plot from the statistics:
    // drawn, and judging the points (m_UCL, m_CL, m_LCL, their emptiness and
    // the owner's per-subgroup limits).
    void UseLimits(const stats::StatisticsBlock& s, bool upper);

    // Size, then Pareto.
    void DrawPareto(platform::DeviceContext* dc);
    // The Pareto chart of the attribute categories in m_Values and m_Labels.
    void Pareto(platform::DeviceContext* dc);
    // What the hit test reads of the plots as they were laid out and drawn.
    struct PlotHitLayout {
        int plotLeft = 0, plotRight = 0, pointSize = 0;
        int perScreen = 0, shown = 0, firstShown = 1;
        int upperTop = 0, upperBottom = 0, lowerTop = 0, lowerBottom = 0;
    };
    PlotHitLayout HitLayout() const;
    // The subgroup (from 1) drawn under a window point, 0 for none; a hit
    // becomes the application's highlighted subgroup. Mode 1 hands x back:
    // the caller holds a subgroup number already. Without a layout, the one
    // of the last drawing, whatever it was drawn on.
    int SubgroupAtPoint(int x, int y, int mode);
    int SubgroupAtPoint(int x, int y, int mode, const PlotHitLayout& layout);

    // Fields, set by the chart before each call unless marked otherwise.
    int m_Part = graph::kUpperChart;
    bool m_AutoScale = true;
    bool m_Printing = false;
    bool m_PrintBorders = false;
    int m_GridLines = 11;
    int m_Count = 0;
    bool m_Measured = true;                      // false: the statistics box shows no figure
    int m_PerScreen = 0;
    int m_Shown = 0;
    int m_FirstShown = 1;
    int m_Last = 0;
    int m_LineWidth = 1;                         // Size
    platform::COLORREF m_GuideColour = 0x808080; // Size
    int m_LimitBarWidth = 0;                     // Size
    int m_CurveWidth = 0;                        // Size
    int m_ShadowDepth = 0;                       // Size
    int m_PointGap = 0;                          // Size
    int m_AreaTop = 0, m_AreaLeft = 0, m_AreaWidth = 0, m_AreaHeight = 0; // Size
    int m_PlotLeft = 0, m_PlotRight = 0, m_PlotTop = 0, m_PlotBottom = 0; // Size
    int m_OriginX = 0, m_OriginY = 0;            // Sub1
    int m_UpperBandTop = 0, m_UpperBandBottom = 0, m_LowerBandTop = 0, m_LowerBandBottom = 0; // Sub1
    int m_FirstPointX = 0;                       // Size
    int m_BaseY = 0;                             // Size
    int m_LabelX = 0, m_Label2X = 0;             // Size
    std::array<int, 3> m_LabelRowY{};            // Size
    std::array<int, 3> m_DistRowY{};             // Size
    int m_PointSize = 0;                         // Size
    // On the screen a plot narrows from the left until its value axis's
    // labels fit beside it. The chart gives this the room the wider axis of
    // its two plots needs, so that a subgroup's points stand one above the
    // other; Size lays the plot out with at least this room.
    int m_AxisRoom = 0;
    int m_AxisNeed = 0;                          // Size: what the part's own axis needs
    bool m_Small = false;                            // Size
    bool m_ExtendedLimits = false;
    bool m_ModifiedLimits = false;
    bool m_SigmaByRange = false;
    int m_PrintShift = 0;
    double m_XStep = 0.0;                        // Sub1
    double m_YScale = 0.0;                       // Sub1
    double m_USL = 0.0, m_Target = 0.0, m_LSL = 0.0;
    double m_SpecKind = 0.0;
    double m_MeanLine = 0.0;
    double m_UCL = 0.0, m_CL = 0.0, m_LCL = 0.0;
    bool m_UclEmpty = false, m_LclEmpty = false; // extended limits left empty: drawn, judging nothing
    double m_Sigma = 0.0, m_Cp = 0.0, m_Cpk = 0.0;
    double m_Step = 1.0, m_Min = 0.0, m_Max = 0.0, m_Mid = 0.0;
    int m_SigmaMultiple = 3;
    bool m_NoBackground = false;
    bool m_Rainbow = false;
    double m_TextScale = 1.0;                    // Size
    std::array<unsigned char, kMaxSubgroups> m_PointFlag{};
    std::array<unsigned char, kMaxSubgroups> m_MarkFlag{};
    std::array<double, kMaxSubgroups> m_Values{};
    std::array<QString, kMaxLabels> m_Labels;
    double m_TotalNc = 0.0, m_NcPieces = 0.0, m_Pieces = 0.0;
    platform::COLORREF m_PanelColour = 0xC0C0C0;
    QString m_Text;
    QString m_Text2;
    int m_Status = 1;                            // Sub1
    int m_WorstStatus = 1;                       // Size, Sub1
    double m_Correlation = 0.0, m_RSquared = 0.0; // Sub1
    GraphOwner* m_pOwner = nullptr;
    AppState* m_pApp = nullptr;

private:
    struct ChartPass;

    // With PRINTDELAY=SHOW while printing: the milestone in the status bar,
    // then a pause, to follow a slow printer.
    void Trace(const char* milestone) const;
    bool IsAttribute() const;
    QString SpecialOptions() const;
    QString Font() const;
    platform::COLORREF TextColour() const { return m_Printing ? 0 : 0xFF0000; }
    // Text heights: the screen divisors, or the printed factor k.
    int TextHeight(int hDiv, int wDiv, int floor, int printK) const;
    void ScaleValues();
    void SetArea();
    // Moves the plot's left edge right until the labels left of it fit in
    // the window, by at most a third of the window.
    void MakeLabelRoom(platform::DeviceContext* dc);
    bool HasValueAxis() const;
    // The room left of the plot that the value axis's widest label, its
    // gap and its tick take.
    int ValueAxisRoom(platform::DeviceContext* dc) const;
    int AxisLineEvery() const;
    bool IsAxisLabelled(int line) const;
    QString AxisLabel(const QString& format, int line) const;
    // The Pareto rows asked for: 10, or more with "PARETO=".
    int ParetoRowsAsked() const;
    int ParetoLabelRoom(platform::DeviceContext* dc) const;
    // Row i's label, "name: ", within the margin left of the plot.
    QString ParetoLabel(int i, int height, platform::DeviceContext* dc) const;
    // A text centred on centreX, its cell ending just above `bottom`, kept
    // between left and right: moved in when it is not too wide, else ending
    // in "...".
    void DrawCentred(const QString& text, int centreX, int bottom, int left, int right, int h,
                     platform::COLORREF colour, platform::DeviceContext* dc) const;
    void InvalidateUpperArea() const;

    // The information panel under the plots (parts 0 and 3 to 7).
    class Panel;
    void DrawPanel(platform::DeviceContext* dc);
    // The subgroups line's box as last drawn since the panel's frame.
    QRect m_SubgroupsBox;

    // The control charts (parts 1 and 2).
    void DrawControlChart(platform::DeviceContext* dc);
    void PrepareChartPass(ChartPass& pass);
    void DrawTitle(platform::DeviceContext* dc) const;
    // "No subgroups to chart" in the middle of the plot.
    void DrawNothingToChart(platform::DeviceContext* target) const;
    void PlaceScrollBar() const;
    void PlotTarget(ChartPass& pass, platform::DeviceContext* dc);
    void DrawBackground(const ChartPass& pass) const;
    void DrawRuns(ChartPass& pass) const;
    void DrawLimitCaption(platform::DeviceContext* dc) const;
    // Where the limit caption starts, or the area's right edge when the
    // part has none: a title stays left of it.
    int LimitCaptionLeft(platform::DeviceContext* dc) const;
    QString LimitCaption() const;
    void DrawLimit(const ChartPass& pass, platform::DeviceContext* dc, double limit, int row,
                   bool upper) const;
    void DrawCentreLine(const ChartPass& pass, platform::DeviceContext* dc) const;
    void DrawLabel(platform::DeviceContext* dc, const QString& text, int rowY, int lineY) const;
    void DrawConnectingLine(const ChartPass& pass) const;
    void DrawPoints(const ChartPass& pass) const;
    void SetStatus(const ChartPass& pass);
    void DrawRunLabels(const ChartPass& pass) const;
    void DrawValueAxis(platform::DeviceContext* dc) const;
    void DrawTableSeparators(const ChartPass& pass, platform::DeviceContext* dc) const;
    bool HasPoint(const ChartPass& pass, int j) const;
    // The limits drawn at point j (the subgroup's own for attribute data)
    // and how the point stands against them.
    stats::PointLimits LimitsAt(int j) const;
    stats::PointZone Judged(const ChartPass& pass, int j) const;
    QPoint PointAt(const ChartPass& pass, int i) const;

    // The histogram page (part 101): histogram, quartiles or scatter plot.
    void DrawHistogramPage(platform::DeviceContext* dc);
    void DrawHotRect(platform::DeviceContext* dc) const;
    void DrawSpecTables(platform::DeviceContext* dc);
    void DrawHistogram(platform::DeviceContext* dc, const stats::HistogramFit& fit, int depth) const;
    void DrawQuartiles(platform::DeviceContext* dc) const;
    void DrawScatterPlot(platform::DeviceContext* dc);
    int PageBorderStyle() const;
};
