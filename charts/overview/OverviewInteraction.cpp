// The overview under the mouse: hovering highlights a station and one of its
// chart cells, a click opens the highlighted chart or every chart of a
// station on this station, as a Rainbow chart.
//
// The picture is never larger than the window, so the view does not scroll
// and window coordinates are drawing coordinates.
#include "charts/overview/VtrDudud.h"

#include "document/AppState.h"
#include "document/DocumentName.h"
#include "document/TextFiles.h"
#include "document/station/StationFiles.h"
#include "platform/sound/Sound.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/Prompt.h"

#include <QMouseEvent>

using namespace platform;

namespace {

constexpr unsigned kQuestion = MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL;
constexpr unsigned kExplanation = MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL;
constexpr const char* kOpenCaption = "Open Charts?";
constexpr const char* kSampleTail = "would be opened for Viewing, Printing, and/or Editing.";
constexpr int kMaxStationLines = 100;

// The title panel's spot that redraws the picture at once.
bool InRefreshSpot(const QPoint& p)
{
    return p.x() >= 225 && p.x() <= 320 && p.y() >= 10 && p.y() <= 30;
}

// Opens a chart of a station line as a Rainbow chart that adds no line to
// this station's own file. The folder is translated with this station's
// drive table; a line without one names a Part file of the working folder.
// A chart that does not open has said why.
void OpenChart(AppState& app, const QString& folder, const QString& partFile, const QString& key)
{
    const QString path = folder.isEmpty() ? partFile : MapDrivePath(folder, app.m_DriveTable) + u'/' + partFile;
    app.m_NextChartType = QStringLiteral("R");
    app.m_OpenedFromOverview = true;
    if (platform::FrameServices* frame = platform::Frame())
        frame->OpenDocumentFile(path + u',' + key);
    app.m_NextChartType.clear();
    // A chart that failed to open, or was open already, has not taken the
    // flag; left set it would keep the next chart the user opens off the file.
    app.m_OpenedFromOverview = false;
}

} // namespace

int CVtrDudud::HitTestStation(int x, int y) const
{
    int hit = -1;
    for (int i = 0; i < m_StationCount; ++i) {
        const int left = m_GridLeft + i * m_StepX, top = m_GridTop + i * m_StepY;
        if (x >= left && x <= left + m_NameBoxWidth && y >= top && y <= top + m_BandHeight)
            hit = i;
    }
    return hit;
}

int CVtrDudud::HitTestStationLine(int x, int y)
{
    if (m_HighlightStation < 0) {
        m_HighlightLine = -1;
        return -1;
    }
    const int h = m_HighlightStation;
    const int top = m_GridTop + h * m_StepY;
    int hit = -1;
    for (int j = 0; j < m_HighlightLines; ++j) {
        const int left = m_GridLeft + h * m_StepX + m_NameCellWidth + j * m_CellWidth;
        if (x >= left && x <= left + m_CellWidth && y >= top - m_BandHeight && y <= top + m_BandHeight)
            hit = j;
    }
    return hit;
}

void CVtrDudud::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void CVtrDudud::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OpenStationCharts(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

// The highlighted station stays when the mouse leaves every box; the cell
// highlight follows the mouse exactly.
void CVtrDudud::OnMouseMove(const QPoint& point)
{
    m_HitStation = HitTestStation(point.x(), point.y());
    if (m_HitStation >= 0 && m_HitStation != m_HighlightStation) {
        m_HighlightStation = m_HitStation;
        m_HitLine = m_HighlightLine = -1;
        RedrawNow();
    }
    m_HitLine = HitTestStationLine(point.x(), point.y());
    if (m_HitLine != m_HighlightLine) {
        m_HighlightLine = m_HitLine;
        RedrawNow();
    }
}

void CVtrDudud::OpenStationCharts(const QPoint& point)
{
    m_HitStation = HitTestStation(point.x(), point.y());
    if (InRefreshSpot(point)) {
        PlaySound(QStringLiteral("type.wav"), SND_ASYNC);
        RedrawNow();
        return;
    }
    if (m_HighlightStation >= 0 && m_HighlightLine >= 0)
        return OpenHighlightedChart();
    if (m_HitStation >= 0)
        return OpenEveryChart(m_HitStation);
    m_HitStation = -1;
    PlaySound(QStringLiteral("tap.wav"), SND_ASYNC);
    m_HighlightStation = -1;
    m_HighlightLine = -1;
    RedrawNow();
}

// The chart of the highlighted cell, as the last drawing described it.
void CVtrDudud::OpenHighlightedChart()
{
    if (m_SampleMode) {
        MessageBox(QStringLiteral("At this point, the Chart for this Characteristic \n\n") + kSampleTail,
                   QStringLiteral("See Characteristic Details"), kExplanation);
        return;
    }
    const QString question = QStringLiteral("StationName: %1 \nDrive/Folder=%2 \nPartFileName: %3 \nChar: %4")
                                 .arg(m_HlNodeId, m_HlFolder, m_HlPartFile, m_HlChar)
                           + QStringLiteral("\n\nDo you want to open this chart for this station?");
    if (MessageBox(question, kOpenCaption, kQuestion) != IDYES)
        return;
    m_HlPartFile = DocumentPartPath(m_HlPartFile);
    OpenChart(*m_pApp, m_HlFolder, m_HlPartFile, m_HlChar);
}

// Every chart listed in the station's file, in file order.
void CVtrDudud::OpenEveryChart(int station)
{
    if (m_SampleMode) {
        MessageBox(QStringLiteral("At this point, each Chart on the Chosen Station \n\n") + kSampleTail,
                   QStringLiteral("See Station Details"), kExplanation);
        return;
    }
    const QStringList log = SplitFields(m_LogLines.value(station), 4);
    const QString name = log.value(0), folder = log.value(3);
    if (folder.isEmpty()) {
        AfxMessageBox(QStringLiteral("Kenoview Parse Error #1"));
        return;
    }
    m_StationLines.clear();
    if (!GP_Text_Read(StationPath(name), kMaxStationLines, false, m_StationLines, nullptr, platform::Links::Refuse)
        || m_StationLines.isEmpty())
        return;
    const QString question =
        QStringLiteral("Station # %1:\n  Name: %2\n  Status: %3\n  Started at: %4\n  Folder=%5")
            .arg(QString::number(station + 1), name, log.value(1), log.value(2), folder)
        + QStringLiteral("\n\nDo you want to open the %1 charts for this station?").arg(m_StationLines.size());
    if (MessageBox(question, kOpenCaption, kQuestion) != IDYES)
        return;
    // Opening pumps messages, and with them the timer's redraws: work on a copy.
    AppState& app = *m_pApp;
    for (const QString& line : QStringList(m_StationLines)) {
        const QStringList fields = SplitFields(line, 4);
        OpenChart(app, fields.value(0), DocumentPartPath(SplitPartField(fields.value(1)).fileName), fields.value(2));
    }
}
