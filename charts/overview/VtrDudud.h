#pragma once
// The multi-station overview: every station of the shared station log as a
// raised box with its node ID, followed by a bar per chart open on it,
// coloured by the chart's Cpk read from the station's file. The rows stand
// diagonally over a slanted grid, under a title panel with the next refresh
// time and the counts, above a status line for the highlighted chart.
//
// The whole picture is drawn onto the view's surface whenever it is asked for
// (opening, resizing, the refresh timer) and the paint event copies it.
#include "charts/overview/OverviewLayout.h"
#include "document/DocumentBase.h"
#include "platform/draw/Colour.h"
#include "platform/draw/SurfaceView.h"
#include "platform/ui/ViewRoles.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <memory>

struct AppState;
class CQuorinDoc;

namespace platform {
class DeviceContext;
} // namespace platform

class CVtrDudud : public platform::SurfaceView, public CView, public CInitialUpdateView {
public:
    // Made by the overview template; the view joins `doc`.
    explicit CVtrDudud(CQuorinDoc* doc);
    ~CVtrDudud() override;

    void OnInitialUpdate() override;
    // Draws the whole picture on `dc` from the station log and files.
    void OnDraw(platform::DeviceContext* dc);
    void OnUpdate(CView* sender, long hint) override;

    // The station box under a point of the view, or -1.
    int HitTestStation(int x, int y) const;
    // The chart cell of the highlighted station under a point, or -1.
    int HitTestStationLine(int x, int y);
    // Hovering highlights the station and the chart cell under the mouse.
    void OnMouseMove(const QPoint& point);
    // A click opens the highlighted chart, or every chart of the station
    // under it, after asking; the refresh spot of the title redraws.
    void OpenStationCharts(const QPoint& point);

    AppState* m_pApp = nullptr;
    CQuorinDoc* m_pDoc = nullptr;
    platform::COLORREF m_RunningColor = 0xFFE0C0;
    platform::COLORREF m_HighlightColor = 0xFFFFFF;
    platform::COLORREF m_OffLineColor = 0xC0C0C0;
    QStringList m_LogLines;
    QStringList m_StationLines;
    int m_CurStationLines = 0;
    int m_HighlightLines = 0;
    int m_NameCellWidth = 0;
    int m_BandHeight = 0;
    int m_NameBoxWidth = 0;
    int m_StationCount = 0;
    int m_HitStation = -1;
    int m_HighlightStation = -1;
    int m_CellWidth = 0;
    int m_BarHeight = 0;
    int m_BarWidth = 0;
    int m_HitLine = -1;
    int m_HighlightLine = -1;
    int m_GridLeft = 0;
    int m_GridTop = 0;
    int m_StepX = 0;
    int m_StepY = 0;
    int m_MaxLines = 3;
    QString m_HlNodeId;
    QString m_HlFolder;
    QString m_HlPartFile;
    QString m_HlChar;
    bool m_SampleMode = false;

protected:
    void DrawSurface() override;
    // The messages the draw met, once the paint is over.
    void AfterPaint() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Drawing;

    void WatchActivation();
    void ShowToolbar();
    void Notice(const QString& text, const QString& caption = {});

    void ReadStationList();
    void CountCharts(Drawing& d);
    QString StationPath(const QString& nodeId) const;
    bool ReadStationFile(const QString& nodeId, QStringList& lines, int& cause) const;
    void DrawBackground(platform::DeviceContext* dc);
    void DrawTitle(Drawing& d);
    void DrawGrid(Drawing& d);
    void DrawStation(Drawing& d, int i);
    void DrawCells(Drawing& d, int i, const QStringList& lines);
    void DrawCentred(Drawing& d, const QString& text, int centre, int bottom);
    void DrawSampleTexts(Drawing& d);
    void DrawStatusLine(Drawing& d);

    void OpenHighlightedChart();
    void OpenEveryChart(int station);

    QStringList m_HighlightStationLines; // kept for the status line
    QImage m_BackgroundBitmap;
    struct PendingNotice {
        QString text;
        QString caption;
    };
    QList<PendingNotice> m_PendingNotices;
    // A file read at every redraw that stays unreadable is told once: the
    // cause last told for each path, forgotten when the path reads again.
    QHash<QString, int> m_ToldFailures;
    bool FirstFailure(const QString& path, int cause);
};
