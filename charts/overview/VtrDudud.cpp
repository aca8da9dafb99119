/*
 * Draws the multi-station picture, gathering its data anew at each draw. OnDraw reads the station
 * list, counts the charts from the station files, and only then computes the layout, since the
 * number of stations and the longest file set its sizes. Background, title, grid, stations and
 * status line follow in that order, later parts painted over earlier ones. The station files are
 * read a second time as the stations are drawn, and that pass refreshes the highlight data the
 * status line uses. Messages met on the way wait in a queue until AfterPaint. In sample mode
 * built-in tables replace the log and the files.
 */
#include "charts/overview/VtrDudud.h"

#include "charts/DrawingRoutines.h"
#include "charts/overview/OverviewPicture.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/TextFiles.h"
#include "document/station/StationFiles.h"
#include "document/station/StationLog.h"
#include "platform/draw/DrawingMessages.h"
#include "platform/draw/Surface.h"
#include "platform/os/Clock.h"
#include "platform/text/NumberText.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/Prompt.h"

#include <QMdiSubWindow>
#include <QTimer>

#include <cmath>
#include <utility>

using namespace overview;
using platform::COLORREF;

namespace {

constexpr COLORREF kBufferFill = 0xD0C0A0;
constexpr COLORREF kLabelColour = 0x004000;
constexpr COLORREF kSideFace = 0x808080;
constexpr COLORREF kFrontFace = 0xC0C0C0;
constexpr COLORREF kTitleFill = 0xC0C0C0;
constexpr COLORREF kTransparent = platform::kTransparentBack;
constexpr int kTitleWidth = 560;
constexpr int kTitleHeight = 125;
constexpr int kTitleTextHeight = 14;
// Limits the read of the station log as well as of each station file, so it bounds both the rows
// and the cells in a row.
constexpr int kMaxLines = 100;

// Fields 0, 1 and 3 are used: node ID, state and a path. The path is only tested for being empty,
// but it must stay filled, since DrawStation draws no bars without it.
const QStringList kSampleStations = {
    "Finishing Dept,Running,01/01/2001,C:\\", "Grinding Dept,Running,01/01/2001,C:\\",
    "Machining Dept,Running,01/01/2001,C:\\", "Plating Tanks,OffLine,01/01/2001,C:\\",
    "Receiving Area,Running,01/01/2001,C:\\",
};

// Entry i belongs to station i above, so both tables must keep the same order. The fixed numbers
// in ReadStationList and CountCharts come from here: 1 + 5 + 3 + 6 + 4 = 19 charts, at most 6 in a
// row, and one station that is not Running.
const QList<QStringList> kSampleLines = {
    {"A,MDB****1201,Dia ---- Finishing,D,1.35"},
    {"A,MDB****1202,Dia. ---- Grinding,D,1.50", "A,MDB****1202,Len ---- Grinding,D,1.12",
     "A,MDB****1202,I.D. ---- Grinding,D,3.20", "A,MDB****1202,Hgt ---- Grinding,D,1.25",
     "A,MDB****1202,O.D. ---- Grinding,D,0.85"},
    {"A,MDB****1203,Dia. ---- Machining,D,1.75", "A,MDB****1203,I.D. ---- Machining,D,0.90",
     "A,MDB****1203,O.D. ---- Machining,D,2.55"},
    {"A,MDB****1204,I.D. ---- Plating,D,1.90", "A,MDB****1204,Length ---- Plating,D,1.15",
     "A,MDB****1204,O.D. ---- Plating,D,1.95", "A,MDB****1204,Thickness ---- Plating,D,2.15",
     "A,MDB****1204,Dia. ---- Plating,D,0.85", "A,MDB****1204,Slot Depth ---- Plating,D,1.10"},
    {"A,MDB****1205,Length ---- Rec'ing,D,3.00", "A,MDB****1206,Spring Rate ---- Rec'ing,D,1.25",
     "A,MDB****1207,Weight ---- Rec'ing,D,0.90", "A,MDB****1208,Retention ---- Rec'ing,D,2.20"},
};

// The words the file messages give for a reader's failure cause.
QString CauseWords(int cause)
{
    switch (cause) {
    case kCauseFileNotFound: return QStringLiteral("File Not Found.");
    case kCauseBadPath: return QStringLiteral("Invalid Path.");
    case kCauseAccessDenied: return QStringLiteral("Write Protected.");
    }
    // An empty result tells DrawStation to show the number of the cause instead.
    return {};
}

// The log lines shown: blank lines and managers dropped, the rest in byte
// order of their whole text.
QStringList ShownStations(const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines) {
        QString right = line;
        while (!right.isEmpty() && right.back().isSpace())
            right.chop(1);
        if (right.isEmpty() || line.contains(QStringLiteral(",Manager,")))
            continue;
        kept << line;
    }
    // Comparing UTF-8 bytes gives the same order under any locale. The place in this order becomes
    // the station index that drawing and m_HighlightStation use.
    std::sort(kept.begin(), kept.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    return kept;
}

// The time of the next refresh, the seconds of a day on from now.
QString NextRefreshTime(int seconds, bool ampm)
{
    const platform::LocalTime now = platform::Clock::Instance().Now();
    const long day = 24L * 3600;
    // Wraps past midnight: 23:59:50 plus 30 seconds is 86420, which leaves 20, so 00:00:20. Adding
    // a day before the second remainder keeps a negative interval within the day too.
    long at = ((now.hour * 3600L + now.minute * 60L + now.second + seconds) % day + day) % day;
    const int hour = int(at / 3600), minute = int(at / 60 % 60), second = int(at % 60);
    if (!ampm)
        return QString::asprintf("%02d:%02d:%02d", hour, minute, second);
    // Hours 0 and 12 both show as 12, so 00:05 becomes 12:05 AM and 13:05 becomes 01:05 PM.
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return QString::asprintf("%02d:%02d:%02d %s", twelve, minute, second, hour < 12 ? "AM" : "PM");
}

} // namespace

// What one draw works with.
struct CVtrDudud::Drawing {
    platform::DeviceContext* dc = nullptr;
    QString options; // special options, upper-cased
    QString font;
    int width = 0;
    int height = 0;
    // Both counts are filled by CountCharts and printed by DrawTitle, so the counting has to come
    // first.
    int charts = 0;
    int notRunning = 0;
    // Set by DrawTitle and read by DrawSampleTexts, which must therefore run after it.
    bool titleTooSmall = false;
    OverviewLayout layout;
};

CVtrDudud::CVtrDudud(CQuorinDoc* doc)
    : platform::SurfaceView(kBufferFill), CView(this), m_pApp(&SharedState()), m_pDoc(doc)
{
    // With this attribute Qt does not clear the widget before a paint event, so painting has to
    // cover the whole view.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held, and hovering could not
    // highlight anything.
    setMouseTracking(true);
    AttachDocument(doc);
}

// Once the last window is gone the main frame goes back to its own toolbar.
CVtrDudud::~CVtrDudud()
{
    if (platform::FrameServices* frame = platform::Frame())
        frame->RestoreToolbarAfterClose(true);
}

// Start-up reads any mode but ENABLED and MANAGER as DISABLED, which shows
// the sample stations.
void CVtrDudud::OnInitialUpdate()
{
    // A missing application state gives an empty mode and so the sample stations, which keeps
    // ReadStationList from reaching its use of *m_pApp.
    const QString mode = m_pApp ? m_pApp->m_KenoviewMode : QString();
    m_SampleMode = mode != kModeEnabled && mode != kModeManager;
    WatchActivation();
    if (m_SampleMode)
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->setGeometry(10, 10, 730, 430);
    Invalidate();
}

void CVtrDudud::WatchActivation()
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame)
        return;
    connect(frame, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                // The signal also comes when an already active window is maximised or restored, so
                // only the step from inactive to active counts. The zero timer runs ShowToolbar
                // after the current event has been handled.
                if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                    QTimer::singleShot(0, this, &CVtrDudud::ShowToolbar);
            });
}

// On activation, after the frame has shown the menu of the window in front.
void CVtrDudud::ShowToolbar()
{
    if (platform::FrameServices* frame = platform::Frame())
        frame->SetChartToolbar(99, QStringLiteral("DUDUD"));
}

void CVtrDudud::OnUpdate(CView*, long)
{
    Invalidate();
}

void CVtrDudud::DrawSurface()
{
    OnDraw(&Surface()->Dc());
}

// Only queues the text: a message box opened during a draw would run its own event loop in the
// middle of the paint. An empty caption later selects the plain AfxMessageBox.
void CVtrDudud::Notice(const QString& text, const QString& caption)
{
    m_PendingNotices.append({text, caption});
}

void CVtrDudud::AfterPaint()
{
    if (m_PendingNotices.isEmpty())
        return;
    // The queue is emptied before the first box opens. A redraw behind an open box then starts a
    // new queue, and no notice is shown twice.
    QTimer::singleShot(0, this, [notices = std::exchange(m_PendingNotices, {})] {
        for (const PendingNotice& notice : notices) {
            if (notice.caption.isEmpty())
                platform::AfxMessageBox(notice.text);
            else
                platform::MessageBox(notice.text, notice.caption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        }
    });
}

void CVtrDudud::OnDraw(platform::DeviceContext* dc)
{
    Drawing d;
    d.dc = dc;
    d.options = m_pApp ? m_pApp->m_SpecialOptions.toUpper() : QString();
    d.font = m_pApp ? m_pApp->m_ScreenFont : QString();
    // This is a substring test, so KENOVIEWTRACE=ONSKIP switches the trace on as well, while
    // KENOVIEWTRACE=NOBG does not.
    const bool trace = d.options.contains(QStringLiteral("KENOVIEWTRACE=ON"));
    auto traceStep = [&](const char* text) {
        if (trace)
            Notice(QString::fromLatin1(text));
    };
    traceStep("Kenoview Trace #1");
    ReadStationList();
    int top = 0, left = 0;
    GetWindowOffset(this, &top, &left, &d.width, &d.height, nullptr);
    // Covers the whole buffer, not just d.width by d.height, and is the only ground when the
    // options leave the background picture out.
    DrawBox(0, 0, dc->Size().width(), dc->Size().height(), -1, kBufferFill, 0, 0, 0, dc);
    traceStep("Kenoview Trace #2");
    traceStep("Kenoview Trace #3");
    // Must come before the layout, because it sets m_MaxLines, the number of cells the rows are
    // sized for.
    CountCharts(d);
    d.layout = ComputeOverviewLayout(d.width, d.height, m_StationCount, m_MaxLines, m_SampleMode);
    if (!d.options.contains(QStringLiteral("KENOVIEWTRACE=NOBG"))
        && !d.options.contains(QStringLiteral("KENOVIEWTRACE=ONSKIP")))
        DrawBackground(dc);
    traceStep("Kenoview Trace #4");
    if (d.options.contains(QStringLiteral("KENOVIEWTRACE=ONSKIP")))
        Notice(QStringLiteral("Kenoview Trace #5 SKIP"));
    traceStep("Kenoview Trace #6");
    const OverviewLayout& l = d.layout;
    // The layout is local to this draw; these copies keep its numbers in the view afterwards.
    m_StepX = m_StepY = l.step;
    m_GridTop = l.gridTop;
    m_GridLeft = l.gridLeft;
    m_BandHeight = l.bandHeight;
    m_CellWidth = l.cellWidth;
    m_BarWidth = l.barWidth;
    m_NameBoxWidth = l.nameBoxWidth;
    m_NameCellWidth = l.nameCellWidth;
    if (l.title)
        DrawTitle(d);
    if (m_StationCount > 0)
        DrawGrid(d);
    // Each station stands one step further right and down than the one before, so drawing in index
    // order lets the front rows cover the back ones.
    for (int i = 0; i < m_StationCount; ++i)
        DrawStation(d, i);
    if (m_SampleMode)
        DrawSampleTexts(d);
    // Comes after the stations because DrawCells refreshes m_HighlightStationLines, from which the
    // status text is made.
    DrawStatusLine(d);
}

void CVtrDudud::ReadStationList()
{
    if (m_SampleMode) {
        m_LogLines = kSampleStations;
        m_StationCount = 5;
        m_MaxLines = 6;
        return;
    }
    // Cleared before the read, so a failed read leaves no stations: the title and the status line
    // may still be drawn, but no grid and no rows from an earlier draw.
    m_StationCount = 0;
    m_LogLines.clear();
    const QString path = StationLogPath(StationOf(*m_pApp));
    QStringList lines;
    int cause = kCauseNone;
    if (!GP_Text_Read(path, kMaxLines, true, lines, &cause, platform::Links::Refuse)) {
        // The reader's own notice, held back with the view's until the paint is over.
        if (!FirstFailure(path, cause))
            return;
        Notice(ReadFailureText(path, cause), QStringLiteral("General Purpose File Read Info"));
        if (cause == kCauseFileNotFound)
            Notice(QStringLiteral("File Not found (VtrDudud)"));
        return;
    }
    // Forgetting the path lets a later failure be told again, even one with the same cause.
    m_ToldFailures.remove(path);
    m_LogLines = ShownStations(lines);
    m_StationCount = int(m_LogLines.size());
}

QString CVtrDudud::StationPath(const QString& nodeId) const
{
    // The file name is replaced in a local copy, so the settings of this station itself stay as
    // they are.
    StationSettings station = StationOf(*m_pApp);
    station.stationFile = StationFileName(nodeId);
    return StationFilePath(station);
}

bool CVtrDudud::ReadStationFile(const QString& nodeId, QStringList& lines, int& cause) const
{
    cause = kCauseNone;
    return GP_Text_Read(StationPath(nodeId), kMaxLines, true, lines, &cause, platform::Links::Refuse);
}

// Stores the new cause and compares it with the one stored before, so causes 2, 2, 3 in a row give
// true, false, true. A path not seen before counts as cause 0.
bool CVtrDudud::FirstFailure(const QString& path, int cause)
{
    return std::exchange(m_ToldFailures[path], cause) != cause;
}

void CVtrDudud::CountCharts(Drawing& d)
{
    if (m_SampleMode) {
        d.charts = 19;
        d.notRunning = 1;
        return;
    }
    // The grid is never narrower than three cells: files of 2 and 5 lines give 3, then 5, with 7
    // charts in all.
    m_MaxLines = 3;
    for (int i = 0; i < m_StationCount; ++i) {
        const QStringList fields = SplitFields(m_LogLines[i], 4);
        if (fields.value(1) != kStateRunning)
            ++d.notRunning;
        // Stays 0 if the station's file turns out unreadable or empty; otherwise DrawCells sets it
        // again.
        if (i == m_HighlightStation)
            m_HighlightLines = 0;
        QStringList lines;
        int cause = kCauseNone;
        // The test of field 3 comes first: when it is filled there are at least four fields, so
        // fields[0] exists. A failed read is passed over silently here, since DrawStation reads
        // the file again and reports it.
        if (fields.value(3).isEmpty() || !ReadStationFile(fields[0], lines, cause) || lines.isEmpty())
            continue;
        m_CurStationLines = int(lines.size());
        m_MaxLines = std::max(m_MaxLines, m_CurStationLines);
        d.charts += m_CurStationLines;
    }
}

// The background picture over the whole buffer, made again only when the
// buffer's size changed.
void CVtrDudud::DrawBackground(platform::DeviceContext* dc)
{
    const QSize size = dc->Size();
    // A null QImage has size 0 x 0, so the first draw makes the picture too.
    if (m_BackgroundBitmap.size() != size)
        m_BackgroundBitmap = BackgroundPicture(size);
    dc->CopyImage(0, 0, size.width(), size.height(), m_BackgroundBitmap, 0, 0);
}

// The title panel: the time of the next refresh and the counts of stations,
// charts and stations not running.
void CVtrDudud::DrawTitle(Drawing& d)
{
    platform::DeviceContext* dc = d.dc;
    DrawBox(0, 0, kTitleWidth, kTitleHeight, -1, kTitleFill, 0, 1000 + 3, 0, dc);
    // The panel is drawn at full size regardless; the flag only holds back the sample numbers that
    // would go on it.
    d.titleTooSmall = d.width < kTitleWidth || d.height < kTitleHeight;
    auto text = [&](const QString& s, int x, int y) {
        TextOutSimple(s, x, y, platform::kBlack, kTransparent, d.font, kTitleTextHeight, dc);
    };
    text(QStringLiteral("Multi-Station Overview"), 20, 16);
    text(QStringLiteral("Next refresh:"), 330, 16);
    text(QStringLiteral("Stations:"), 250, 70);
    text(QStringLiteral("Charts:"), 250, 87);
    text(QStringLiteral("Not running:"), 250, 104);
    const int seconds = platform::ReadInteger(m_pApp ? m_pApp->m_RefreshSeconds.toStdString() : std::string());
    // Counted from the moment of this draw, so a redraw for any reason, such as resizing, moves
    // the time on.
    text(NextRefreshTime(seconds, d.options.contains(QStringLiteral("SGTIME=AMPM"))), 434, 16);
    text(QString::number(m_StationCount), 355, 70);
    text(QString::asprintf("%d      ", d.charts), 355, 87);
    text(QString::asprintf("%d      ", d.notRunning), 355, 104);
}

// The rows, the slanted columns and the shaded side and front bands.
void CVtrDudud::DrawGrid(Drawing& d)
{
    const OverviewLayout& l = d.layout;
    const int n = m_StationCount, width = m_MaxLines * l.cellWidth, step = l.step;
    for (int i = -1; i < n; ++i) {
        // Row -1 is the back edge of the grid. It has no station box, so it starts at the first
        // cell: with gridLeft 10, step 20, name cell 80 and three cells of 30 it runs from 70 to
        // 160, and row 0 from 10 to 180.
        const int x = i < 0 ? l.gridLeft - step + l.nameCellWidth : l.StationLeft(i);
        const int length = i < 0 ? width : l.nameCellWidth + width;
        DrawLine(x, l.RowLine(i), x + length, l.RowLine(i), platform::kBlack, 1, platform::PS_SOLID, d.dc);
    }
    auto column = [&](int j, int down, COLORREF colour) {
        const int x = l.gridLeft - step + l.nameCellWidth + j * l.cellWidth;
        DrawLine(x, l.RowLine(-1) + down, x + n * step, l.RowLine(n - 1) + down, colour, 1, platform::PS_SOLID, d.dc);
    };
    // One line more than there are cells, to close the right side.
    for (int j = 0; j <= m_MaxLines; ++j)
        column(j, 0, platform::kBlack);
    // The side band repeats the first column line, each time a pixel lower, starting at 1 so that
    // the black edge itself stays visible.
    for (int m = 1; m <= l.bandLines; ++m)
        column(0, m, kSideFace);
    const int front = l.CellLeft(n - 1, 0);
    for (int m = 1; m <= l.bandLines; ++m)
        DrawLine(front, l.RowLine(n - 1) + m, front + width, l.RowLine(n - 1) + m, kFrontFace, 1,
                 platform::PS_SOLID, d.dc);
}

void CVtrDudud::DrawStation(Drawing& d, int i)
{
    const OverviewLayout& l = d.layout;
    const QStringList fields = SplitFields(m_LogLines[i], 4);
    const QString nodeId = fields.value(0);
    const bool highlighted = i == m_HighlightStation;
    COLORREF fill = m_RunningColor;
    // The highlight takes precedence over the state, so an offline station under the mouse loses
    // its offline colour.
    if (highlighted) {
        fill = m_HighlightColor;
        m_HlNodeId = nodeId;
    } else if (fields.value(1) == kStateOffLine) {
        fill = m_OffLineColor;
    }
    const QString label = m_pApp && nodeId == m_pApp->m_NodeId ? nodeId + QStringLiteral(" (Me)") : nodeId;
    const int x = l.StationLeft(i), bottom = l.RowLine(i);
    // The bottom stays on the row line and the highlighted box grows upwards: a band height of 30
    // gives a box 45 tall.
    const int top = highlighted ? bottom - (3 * l.bandHeight) / 2 : bottom - l.bandHeight;
    const int bevel = highlighted ? (4 * l.boxBevel) / 3 : l.boxBevel;
    DrawBox(x, top, x + l.nameBoxWidth, bottom, -1, fill, 0, 1000 + bevel, 0, d.dc);
    const int textHeight = highlighted ? (4 * l.textHeight) / 3 : l.textHeight;
    int cx = 0, cy = 0;
    MeasureText(label, d.font, textHeight, &cx, &cy, d.dc);
    TextOutSimple(label, x + 7, top + ((bottom - top) - cy) / 2, highlighted ? platform::kBlack : kLabelColour,
                  kTransparent, d.font, textHeight, d.dc);
    // Such a station gets its box but no bars, in line with CountCharts, which leaves it out of
    // the chart count.
    if (fields.value(3).isEmpty())
        return;
    QStringList lines;
    int cause = kCauseNone;
    if (m_SampleMode) {
        // A file that was not found passes through to the last branch without a notice; with lines
        // still empty it ends at the (missing) bar below.
        lines = kSampleLines.value(i);
    } else if (!ReadStationFile(nodeId, lines, cause) && cause != kCauseFileNotFound) {
        const QString reason = CauseWords(cause).isEmpty() ? QString::number(cause) : CauseWords(cause);
        if (FirstFailure(StationPath(nodeId), cause))
            Notice(QStringLiteral("Could not read the file:\n\n%1 \n\nError Code: %2").arg(StationPath(nodeId), reason));
        return;
    } else {
        m_ToldFailures.remove(StationPath(nodeId));
    }
    if (!lines.isEmpty())
        return DrawCells(d, i, lines);
    // No chart: one bar in the station's colour says why.
    const int cell = l.CellLeft(i, 0);
    // Passing false keeps this bar at its plain height even when the station is highlighted.
    m_BarHeight = BarHeight(0, l.scale, false, l.CellHeight());
    DrawBox(cell + (l.cellWidth - l.barWidth) / 2, bottom - m_BarHeight, cell + (l.cellWidth - l.barWidth) / 2 + l.barWidth,
            bottom, -1, fill, 0, 1000 + l.barBevel, 0, d.dc);
    DrawCentred(d, cause == kCauseFileNotFound ? QStringLiteral("(missing)") : QStringLiteral("(none)"),
                cell + l.cellWidth / 2, bottom);
}

void CVtrDudud::DrawCells(Drawing& d, int i, const QStringList& lines)
{
    const OverviewLayout& l = d.layout;
    const bool highlighted = i == m_HighlightStation;
    m_CurStationLines = int(lines.size());
    if (highlighted) {
        m_HighlightLines = m_CurStationLines;
        m_HighlightStationLines = lines;
    }
    const int bottom = l.RowLine(i);
    for (int j = 0; j < lines.size(); ++j) {
        const QStringList fields = SplitFields(lines[j], 5);
        // A line with fewer than five fields yields an empty text here and so a Cpk of 0, which is
        // drawn white.
        const double cpk = ReadCpk(fields.value(4).toStdString());
        COLORREF colour = CpkColour(cpk);
        // Only the chart under the highlight turns white and leaves its folder, part file and
        // characteristic in the view, while all bars of the station are drawn with the highlighted
        // height.
        if (highlighted && j == m_HighlightLine) {
            colour = kBarWhite;
            m_HlFolder = fields.value(0);
            m_HlPartFile = SplitPartField(fields.value(1)).fileName;
            m_HlChar = fields.value(2);
        }
        // Centres the bar in its cell: a cell at 110 of width 30 with a bar of 20 puts the left
        // edge at 115.
        const int cell = l.CellLeft(i, j), left = cell + (l.cellWidth - l.barWidth) / 2;
        m_BarHeight = BarHeight(cpk, l.scale, highlighted, l.CellHeight());
        DrawBox(left, bottom - m_BarHeight, left + l.barWidth, bottom, -1, colour, 0, 1000 + l.barBevel, 0, d.dc);
        // The limit is the cell and not the bar, so a figure may be wider than its bar without
        // reaching the next cell.
        const std::string figure = CpkFigure(cpk, l.cellWidth, [&](const std::string& text) {
            int cx = 0, cy = 0;
            MeasureText(QString::fromStdString(text), d.font, l.textHeight, &cx, &cy, d.dc);
            return cx;
        });
        DrawCentred(d, QString::fromStdString(figure), cell + l.cellWidth / 2, bottom);
    }
}

// A text centred on `centre` with its bottom on `bottom`.
void CVtrDudud::DrawCentred(Drawing& d, const QString& text, int centre, int bottom)
{
    int cx = 0, cy = 0;
    MeasureText(text, d.font, d.layout.textHeight, &cx, &cy, d.dc);
    TextOutSimple(text, centre - cx / 2, bottom - cy, platform::kBlack, kTransparent, d.font, d.layout.textHeight,
                  d.dc);
}

void CVtrDudud::DrawSampleTexts(Drawing& d)
{
    const int height = d.layout.bigTextHeight;
    // The offset from the bottom is in quarters of the text height. With cy 20 and a view 400
    // high, 14 and 10 give tops at 330 and 350, and the 6 used by DrawStatusLine gives 370, so the
    // three lines stack without overlap.
    auto text = [&](const QString& s, int quarters) {
        int cx = 0, cy = 0;
        MeasureText(s, d.font, height, &cx, &cy, d.dc);
        TextOutSimple(s, 20, d.height - (quarters * cy) / 4, platform::kBlack, kTransparent, d.font, height, d.dc);
    };
    text(QStringLiteral("Kenoview Demo Display."), 14);
    text(QStringLiteral("Mouse-Over each Station then click to open Charts."), 10);
    if (!d.layout.title || d.titleTooSmall)
        return;
    const struct {
        const char* text;
        int x, y;
    } numbers[] = {{"14", 110, 70}, {" 5", 130, 87}, {" 2", 85, 104}, {" 1", 145, 104}, {" 2", 210, 104}};
    for (const auto& n : numbers)
        TextOutSimple(QString::fromLatin1(n.text), n.x, n.y, platform::kBlack, kTransparent, d.font,
                      kTitleTextHeight, d.dc);
}

// What the highlighted chart is, fitted to the view's width.
void CVtrDudud::DrawStatusLine(Drawing& d)
{
    const QString blanks(10, u' ');
    QString text;
    if (m_HighlightLine >= 0) {
        // An index beyond the kept lines gives an empty line, so the text then shows empty values.
        const QStringList fields = SplitFields(m_HighlightStationLines.value(m_HighlightLine), 5);
        // Passing all values to one arg call replaces the markers in a single pass, so a percent
        // sign and digit inside a part number is not taken for a marker.
        text = QStringLiteral("Part No: %1. Process: %2. Cpk = %3  %4")
                   .arg(SplitPartField(fields.value(1)).partNumber, fields.value(2), fields.value(4), blanks);
    } else {
        text = QStringLiteral("Process: (none highlighted) %1 ").arg(blanks);
    }
    int cx = 0, cy = 0;
    const int height = FitTextHeight(d.layout.bigTextHeight, d.width, [&](int h) {
        MeasureText(text, d.font, h, &cx, &cy, d.dc);
        return cx;
    });
    // Measured again because cx and cy hold the size of the last height tried, which need not be
    // the height returned.
    MeasureText(text, d.font, height, &cx, &cy, d.dc);
    TextOutSimple(text, 20, d.height - (6 * cy) / 4, platform::kBlack, kTransparent, d.font, height, d.dc);
}
