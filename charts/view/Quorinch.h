#pragma once
// The chart view: one characteristic of its document as control charts, a
// Rainbow chart, a P/U/NP/C chart with its Pareto chart, or the histogram
// page. Every repaint computes the statistics anew from the subgroups in
// memory and has the embedded drawing engine draw each part on the view's
// surface; the paint event only copies the surface to the screen.
#include "charts/graph/Graph.h"
#include "charts/graph/GraphOwner.h"
#include "charts/print/ChartPageParts.h"
#include "charts/print/PrintLayout.h"
#include "charts/stats/StatisticsBlock.h"
#include "document/DocumentBase.h"
#include "platform/draw/SurfaceView.h"
#include "platform/print/PrintJob.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/PictureView.h"
#include "platform/ui/ViewRoles.h"

#include <QCursor>
#include <QWidget>
#include <memory>
#include <optional>

struct AppState;
class CQuorinCntrItem;
class QMimeData;
class SubgroupInfoTarget;
namespace chartview { struct PositionedSamples; }

class CQuorinChart : public platform::SurfaceView,
                     public CView,
                     public CInitialUpdateView,
                     public CChartViewBase,
                     public GraphOwner,
                     public platform::CPrintableView,
                     public CPictureView {
public:
    // Made by the chart template; the view joins `doc`.
    explicit CQuorinChart(CQuorinDoc* doc);
    ~CQuorinChart() override;

    void OnInitialUpdate() override;
    // The whole repaint onto the surface; messages met wait for the paint's end.
    void OnDraw();
    // The same repaint onto `dc` (a recording device in tests).
    void OnDraw(platform::DeviceContext& dc);
    void OnUpdate(CView* sender, long hint) override;

    // "+" shows the subgroups from one further on, "-" from one further back.
    void OnChar(const QString& text);
    // The left button at (x, y): a click on a plotted subgroup highlights it
    // and shows its details, a click beside the subgroups takes the highlight
    // away, a click on the histogram page's mode caption switches the page.
    // x = -32001 makes it a step order instead: y -1 one subgroup back, -2
    // one on, -3 the scroll bar follows a window moved elsewhere.
    void SelectSubgroup(unsigned flags, int x, int y);
    static constexpr int kStepRequest = -32001;
    // Whether `item` is the embedded item last inserted in this view.
    bool IsSelected(const void* item) const { return item && item == m_pSelection; }
    // The pointing hand over the histogram page's mode caption.
    void OnMouseMove(unsigned flags, QPoint point);
    // With RIGHTCLICKREDRAW the subgroups are read again and every view redrawn.
    void OnRButtonDown(unsigned flags, QPoint point);
    // A double click in the window's top-left 11 x 11 pixels opens the
    // characteristic editor.
    void OnLButtonDblClk(unsigned flags, QPoint point);
    // The chart's scroll bar moved (codes of chartview::ScrollCode).
    void OnHScroll(int code, int position);
    // Activation or deactivation of the view's frame: title, attribute pad,
    // toolbar request.
    void UpdateFrameTitle(bool activate);
    // Asks the main frame for the toolbar of this chart's kind and type.
    int OnShowToolbar();
    // Copies the two cached plot images to their places on `dc`.
    bool BlitChartBitmaps(platform::DeviceContext* dc);

    const stats::StatisticsBlock& Statistics() const { return m_Stats; }

    // The chart for other programs (ChartPicture.cpp): the whole repaint as
    // SVG, and what a drag out of the window carries: the window's image as
    // PNG, the SVG, and the URL of a PNG file named after the Part number
    // and characteristic.
    QByteArray SvgPicture() override;
    std::unique_ptr<QMimeData> PictureDragData();
    // The picture's name: the Part number and the characteristic.
    QString PictureName() const;

    // Printing (ChartPrint.cpp): the job of this chart, one page at a time.
    bool OnPreparePrinting(platform::CPrintInfo* info) override;
    void OnBeginPrinting(platform::PrinterDC* dc, platform::CPrintInfo* info) override;
    void OnPrint(platform::PrinterDC* dc, platform::CPrintInfo* info) override;
    void OnEndPrinting(platform::PrinterDC* dc, platform::CPrintInfo* info) override;
    // Title, headings, rules and border of the page being printed, with the
    // statistics box on page 1 and the subgroup listing after it.
    void PrintPageOutline(platform::DeviceContext* dc);

    // Print state of the job and the layout of the page being printed.
    bool m_Printing = false;
    bool m_PrintPreview = false;
    int m_PrintPage = 0;
    int m_PrintPageCount = 0;
    bool m_ShowPageNumbers = false;
    chartprint::PrintLayout m_PrintLayout;
    bool m_PrintBlankSheet = false;
    bool m_PrintActionReport = false;
    bool m_PrintLongReport = false;
    int m_PrintHeaderLines = 10;
    int m_PrintBlocksPerPage = 1;
    int m_PrintSgPerPage = 1;
    int m_LinesPerPage = 70;
    // The parts of a page drawn by code of their own.
    chartprint::ChartPageParts m_PrintParts;

    // The chart type the shell reads and writes; the engine reads the copy
    // GraphOwner::m_ChartType that each repaint takes.
    using CChartViewBase::m_ChartType;

    AppState* m_pApp = nullptr;
    Graph m_Graph;
    int m_NumSgs = 0;
    int m_ChartWidth = 0;
    int m_NumShown = 0;
    using CChartViewBase::m_FirstShown;
    int m_LastShown = 0;
    bool m_QuickRedraw = false;
    // Embedded items are not kept by this view: always null.
    CQuorinCntrItem* m_pSelection = nullptr;
    // Set while the mouse is over the histogram caption; the cursor it replaced.
    bool m_HotCursor = false;
    QCursor m_PrevCursor;
    // The scatter plot's second characteristic, found by each repaint.
    CView* m_pMateView = nullptr;
    CQuorinDoc* m_pMateDoc = nullptr;

    // Hands the drawing engine what every chart part takes from the view:
    // the window of subgroups, the tolerance limits and the limits in use.
    void CopyCommonFields(int part);

protected:
    void DrawSurface() override;
    // Each message the statistics met, once the paint is over.
    void AfterPaint() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // A left-button press, kept until the mouse moves past the platform's
    // drag distance (a drag of the picture) or the button is let go.
    std::optional<QPoint> m_DragStart;
    void StartPictureDrag();

    struct Drawing;

    void PlaceFrame();
    void WatchActivation();
    void WatchScrollBar();
    void StepSubgroups(int order);
    void ClickSubgroup(int x, int y);
    // Links or unlinks this chart after a click that hit subgroup `hit` (0
    // none); `highlighted` whether a subgroup was highlighted before.
    void ClickedSubgroup(int hit, bool highlighted);
    void ShowSubgroupInfo(int number);
    void RefreshSubgroupInfo();
    void TakeChangedSubgroups();
    SubgroupInfoTarget* SubgroupInfo(platform::FrameServices::ToolWindowUse use) const;
    void SyncScrollBar();
    void FloatingPointCheck(const char* where) const;

    void ChooseWindow(bool process);
    void RefreshStation();
    void DrawCharts(Drawing& d);
    // The fields of a control chart part, then the part drawn with at
    // least axisRoom left of its plot for the value axis.
    void PrepareChartPart(const Drawing& d, int part);
    void DrawChartPart(Drawing& d, int part, int axisRoom);
    void DrawHistogramPage(Drawing& d);
    void DrawHeaders(Drawing& d);
    void FindScatterMate();
    void HandOverMate(const chartview::PositionedSamples& ours, const QString& options);

    void TakeNotices();

    struct PrintContext;
    PrintContext Printing() const;
    void PrintChartPage(platform::PrinterDC* dc, int page);
    void PrintFurtherPage(platform::PrinterDC* dc, int page);
    void PrintIncludedSubgroups(platform::DeviceContext* dc);
    void PrintActionReportBox(platform::DeviceContext* dc);
    void PrintDriverTestPage(platform::PrinterDC* dc);
    // The subgroup listing and the long report's table into m_PrintParts.
    void InstallPrintTables();

    stats::StatisticsBlock m_Stats;
    // The plots' layout of the last drawing on the screen, for the hit test.
    Graph::PlotHitLayout m_ScreenPlots;
    bool m_RefreshDue = false;
    std::vector<stats::StatsNotice> m_PendingNotices;
    int m_NoticedLoad = -1;          // the document's load whose notices were taken
    QString m_HighlightKey;          // the highlighted subgroup's identity, noted before a reload
    platform::COLORREF m_HeaderColour = 0xC0C0C0; // the panel's colour at its last drawing
};
