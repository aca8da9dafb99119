// The overview window opened in a main frame on a log folder of station
// files: the boxes, bars and texts it draws, the colours of the bars, the
// messages of a missing log and the picture after a station file changed.
#include "charts/overview/VtrDudud.h"
#include "document/QuorinDoc.h"
#include "document/TextFiles.h"
#include "document/station/StationFiles.h"
#include "platform/draw/RecordingDC.h"
#include "platform/draw/Surface.h"
#include "platform/os/Clock.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/GageRecordingApp.h"
#include "tests/support/ScriptedPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace overview;

namespace {

const StationChart kDiameter{"/data", "PN101", "101", "DIA ---- LATHE"};
const StationChart kLength{"/data", "PN101", "101", "LEN ---- LATHE"};
const StationChart kBore{"/data", "pn202", "", "BORE ---- PRESS"};

class OverviewViewTest : public ::testing::Test {
protected:
    OverviewViewTest()
    {
        m_Frame.show();
        m_App.m_ScreenFont = "Arial";
        m_App.m_KenoviewMode = "ENABLED";
        m_App.m_LogFolder = m_Dir.path();
        m_App.m_RefreshSeconds = "30";
    }
    ~OverviewViewTest() override
    {
        m_Frame.MdiArea()->closeAllSubWindows();
        Settle();
    }

    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Writes the station log; the stations are listed out of order, with a
    // manager and a blank line that are not shown.
    void WriteLog()
    {
        GP_Text_Write(m_Dir.filePath("DududLog.txt"), 6,
                      {"\"Press 2\",Running,12/01/2026 08:00:00,/work", "\"Boss\",Manager,12/01/2026 08:00:00,/work",
                       "   ", "\"Lathe/1\",OffLine,12/01/2026 08:00:00,/work",
                       "\"Mill\",Running,12/01/2026 08:00:00,/work", "\"Quiet\",Running,NEVER,"});
    }

    // A station's file as its own program writes it: the chart opened, then
    // redrawn with its Cpk.
    StationSettings Station(const QString& nodeId) const
    {
        StationSettings s;
        s.kenoviewMode = "ENABLED";
        s.nodeId = nodeId;
        s.logFolder = m_Dir.path();
        s.stationFile = StationFileName(nodeId);
        return s;
    }
    void OpenChartOn(const QString& nodeId, const StationChart& chart, double cpk)
    {
        bool fromOverview = false;
        StationChartOpened(Station(nodeId), chart, fromOverview);
        StationRefresh(Station(nodeId), chart, cpk);
    }

    void WriteStations()
    {
        WriteLog();
        OpenChartOn("Press 2", kDiameter, 1.5);
        OpenChartOn("Press 2", kLength, 0.8);
        OpenChartOn("Lathe/1", kBore, 1.2);
    }

    CVtrDudud* OpenOverview()
    {
        QMdiSubWindow* child = m_Frame.AddChild(new CVtrDudud(&m_Doc), platform::ChildViewKind::Overview);
        auto* view = child ? dynamic_cast<CVtrDudud*>(child->widget()) : nullptr;
        if (!view)
            return nullptr;
        child->resize(820, 640);
        Settle();
        return view;
    }
    static void Paint(CVtrDudud* view)
    {
        view->Invalidate();
        view->repaint();
        Settle();
    }

    static std::unique_ptr<platform::RecordingDC> Record(CVtrDudud* view)
    {
        auto dc = std::make_unique<platform::RecordingDC>(view->size());
        view->OnDraw(dc.get());
        return dc;
    }

    // Pixels of `colour` inside the bar of cell j of station i.
    static int BarPixels(CVtrDudud* view, const OverviewLayout& l, int i, int j, platform::COLORREF colour)
    {
        const QImage image = view->Surface()->Dc().Snapshot();
        const int left = l.CellLeft(i, j) + (l.cellWidth - l.barWidth) / 2;
        int count = 0;
        for (int x = left; x < left + l.barWidth; ++x)
            for (int y = l.RowLine(i) - 15; y < l.RowLine(i); ++y)
                count += platform::PixelToColorRef(image.pixel(x, y)) == colour;
        return count;
    }

    static QStringList Labels(const platform::RecordingDC& dc)
    {
        QStringList texts;
        for (const platform::DrawItem& item : dc.Texts())
            texts << item.text;
        return texts;
    }

    testing_support::ScriptedPrompts m_Prompts;
    GageRecordingApp m_App;
    CQuorinDoc m_Doc;
    testing_support::FrameStandIn m_Frame;
    QTemporaryDir m_Dir;
};

// Stations in byte order of their log lines, the Cpk of each chart on its
// bar, a missing station file and a station without a working folder.
TEST_F(OverviewViewTest, StationsAndTheirChartsAreDrawnInTheGrid)
{
    WriteStations();
    m_App.m_NodeId = "Mill";
    CVtrDudud* view = OpenOverview();
    ASSERT_TRUE(view);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    ASSERT_EQ(view->m_StationCount, 4);

    const auto dc = Record(view);
    const OverviewLayout l = ComputeOverviewLayout(view->width(), view->height(), 4, 3, false);
    const struct {
        const char* label;
        int station;
    } stations[] = {{"Lathe/1", 0}, {"Mill (Me)", 1}, {"Press 2", 2}, {"Quiet", 3}};
    for (const auto& s : stations) {
        SCOPED_TRACE(s.label);
        const platform::DrawItem* label = dc->FindText(s.label);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->Position().x(), l.StationLeft(s.station) + 7);
        EXPECT_EQ(label->font.height, l.textHeight);
        EXPECT_EQ(label->colour, 0x004000u);
    }
    EXPECT_FALSE(dc->FindText("Boss"));

    const struct {
        const char* text;
        int station, cell;
    } cells[] = {{" 1.200", 0, 0}, {"(missing)", 1, 0}, {" 1.500", 2, 0}, {" 0.800", 2, 1}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.text);
        const platform::DrawItem* text = dc->FindText(c.text);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->rect.center().x(), l.CellLeft(c.station, c.cell) + l.cellWidth / 2);
        EXPECT_EQ(text->rect.bottom() + 1, l.RowLine(c.station));
    }
    EXPECT_FALSE(dc->FindText("(none)"));

    // The title: stations, charts and stations not running.
    for (const auto& [text, y] : {std::pair{"4", 70}, {"3      ", 87}, {"1      ", 104}}) {
        const platform::DrawItem* item = dc->FindText(text);
        ASSERT_TRUE(item) << text;
        EXPECT_EQ(item->Position(), QPoint(355, y));
    }
    const platform::DrawItem* status = dc->FindText("Process: (none highlighted)            ");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Position().x(), 20);
}

// Green from 1.33, yellow from 1.0, red below: in the pixels of the view.
TEST_F(OverviewViewTest, BarsAreColouredByCpk)
{
    WriteStations();
    CVtrDudud* view = OpenOverview();
    ASSERT_TRUE(view);
    const OverviewLayout l = ComputeOverviewLayout(view->width(), view->height(), 4, 3, false);
    EXPECT_GT(BarPixels(view, l, 0, 0, kBarYellow), 20);
    EXPECT_GT(BarPixels(view, l, 2, 0, kBarGreen), 20);
    EXPECT_GT(BarPixels(view, l, 2, 1, kBarRed), 20);
    EXPECT_EQ(BarPixels(view, l, 2, 1, kBarGreen), 0);
    // The missing file's bar has the station's own colour.
    EXPECT_GT(BarPixels(view, l, 1, 0, view->m_RunningColor), 20);
}

// A station's new Cpk shows at the next redraw.
TEST_F(OverviewViewTest, ARedrawShowsTheChangedStationFile)
{
    WriteStations();
    CVtrDudud* view = OpenOverview();
    ASSERT_TRUE(view);
    StationRefresh(Station("Press 2"), kDiameter, 0.5);
    OpenChartOn("Mill", kBore, 0.0);
    Paint(view);
    const auto dc = Record(view);
    EXPECT_TRUE(dc->FindText(" 0.500"));
    EXPECT_FALSE(dc->FindText(" 1.500"));
    EXPECT_FALSE(dc->FindText("(missing)"));
    const OverviewLayout l = ComputeOverviewLayout(view->width(), view->height(), 4, 3, false);
    EXPECT_GT(BarPixels(view, l, 2, 0, kBarRed), 20);
    EXPECT_EQ(BarPixels(view, l, 2, 0, kBarGreen), 0);
    EXPECT_GT(BarPixels(view, l, 1, 0, kBarWhite), 20);

    // Every chart of the station closed: an empty file.
    ClearStationFile(Station("Mill"));
    Paint(view);
    EXPECT_TRUE(Record(view)->FindText("(none)"));
}

// The highlighted chart is described on the status line, its Cpk as read.
TEST_F(OverviewViewTest, TheStatusLineDescribesTheHighlightedChart)
{
    WriteStations();
    CVtrDudud* view = OpenOverview();
    ASSERT_TRUE(view);
    view->m_HighlightStation = 2;
    view->m_HighlightLine = 1;
    const auto dc = Record(view);
    EXPECT_TRUE(dc->FindText("Part No: 101. Process: LEN ---- LATHE. Cpk = 0.800            "))
        << Labels(*dc).join("|").toStdString();
    EXPECT_EQ(view->m_HlNodeId, "Press 2");
    EXPECT_EQ(view->m_HlPartFile, "PN101.MDB");
    EXPECT_EQ(view->m_HlChar, "LEN ---- LATHE");
    const platform::DrawItem* label = dc->FindText("Press 2");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->colour, platform::kBlack);
}

// Cpks far beyond any process, as a station writes them after samples
// that differ in their last digit, and one that is not a number: under the
// mouse every bar stays within its cell and every figure within its width.
TEST_F(OverviewViewTest, HugeCpksStayWithinTheirCells)
{
    GP_Text_Write(m_Dir.filePath("DududLog.txt"), 1, {"Press,Running,12/01/2026 08:00:00,/work"});
    const double cpks[] = {1e10, 1.3e15, -1e300, std::numeric_limits<double>::quiet_NaN()};
    const QStringList keys = {"A ---- L", "B ---- L", "C ---- L", "D ---- L"};
    for (int j = 0; j < 4; ++j)
        OpenChartOn("Press", {"/data", "PN101", "101", keys[j]}, cpks[j]);
    CVtrDudud* view = OpenOverview();
    ASSERT_TRUE(view);
    const OverviewLayout l = ComputeOverviewLayout(view->width(), view->height(), 1, 4, false);
    view->OnMouseMove({l.StationLeft(0) + 10, l.RowLine(0) - l.bandHeight / 2});
    ASSERT_EQ(view->m_HighlightStation, 0);
    Paint(view);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();

    const auto dc = Record(view);
    const int bottom = l.RowLine(0), cells = l.CellLeft(0, 0);
    QSet<int> tallest;
    for (const platform::DrawItem& fill : dc->ItemsOf(platform::DrawItem::Kind::Fill)) {
        if (fill.rect.left() < cells)
            continue;
        const int j = (fill.rect.left() - cells) / l.cellWidth;
        SCOPED_TRACE(j);
        EXPECT_LT(j, 4);
        EXPECT_LE(fill.rect.right(), l.CellLeft(0, j) + l.cellWidth);
        EXPECT_GE(fill.rect.top(), bottom - l.CellHeight());
        EXPECT_LE(fill.rect.bottom(), bottom);
        if (fill.rect.top() == bottom - l.CellHeight())
            tallest << j;
    }
    EXPECT_EQ(tallest, (QSet<int>{0, 1, 2})) << "the three huge Cpks reach the cell's top";
    QStringList figures;
    for (const platform::DrawItem& text : dc->Texts()) {
        if (text.rect.bottom() + 1 != bottom || text.rect.left() < cells)
            continue;
        figures << text.text;
        const int j = (text.rect.center().x() - cells) / l.cellWidth;
        EXPECT_GE(text.rect.left(), l.CellLeft(0, j)) << text.text.toStdString();
        EXPECT_LE(text.rect.right(), l.CellLeft(0, j) + l.cellWidth) << text.text.toStdString();
    }
    EXPECT_EQ(figures.size(), 4) << figures.join("|").toStdString();
    EXPECT_TRUE(figures.contains("1e+300")) << figures.join("|").toStdString();
    EXPECT_TRUE(figures.contains(" 0.000")) << "NaN is written as no number";

    // On the screen: the first bar is green halfway up its cell.
    const QImage image = view->Surface()->Dc().Snapshot();
    const int barLeft = l.CellLeft(0, 0) + (l.cellWidth - l.barWidth) / 2;
    EXPECT_EQ(platform::PixelToColorRef(image.pixel(barLeft + l.barWidth / 2, bottom - l.CellHeight() / 2)),
              kBarGreen);
}

// No log: the reader's notice and the view's, after the paint; no station.
TEST_F(OverviewViewTest, AMissingLogIsReportedAndShowsNoStation)
{
    m_Prompts.Answer({platform::IDOK, platform::IDOK});
    CVtrDudud* view = OpenOverview();
    ASSERT_TRUE(view);
    ASSERT_EQ(m_Prompts.Shown().size(), 2) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(m_Prompts.Shown()[0].text, "The file, " + m_Dir.filePath("DududLog.txt")
                                             + ", could not be opened for reading, error code #2.\n\n File Not Found.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "General Purpose File Read Info");
    EXPECT_EQ(m_Prompts.Shown()[1].text, "File Not found (VtrDudud)");
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "Quorin");
    EXPECT_EQ(view->m_StationCount, 0);

    // An empty log is no fault: no message, no station, no grid.
    GP_Text_Write(m_Dir.filePath("DududLog.txt"), 1, {QString()});
    m_Prompts.Clear();
    Paint(view);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    const auto dc = Record(view);
    // Below the title panel nothing but the status line.
    for (const platform::DrawItem& line : dc->ItemsOf(platform::DrawItem::Kind::Line))
        for (const QPoint& point : line.points)
            EXPECT_LE(point.y(), 125);
    EXPECT_EQ(dc->Texts().size(), 10);
    EXPECT_TRUE(dc->FindText("Process: (none highlighted)            "));
    EXPECT_TRUE(dc->FindText("0      "));
}

// Without the overview the view shows its five sample stations.
TEST_F(OverviewViewTest, ADisabledStationShowsTheSampleDisplay)
{
    m_App.m_KenoviewMode = "DISABLED";
    CVtrDudud* view = OpenOverview();
    ASSERT_TRUE(view);
    const auto dc = Record(view);
    for (const char* text : {"Finishing Dept", "Plating Tanks", "Receiving Area", " 3.200", " 0.850",
                             "Kenoview Demo Display.", "Mouse-Over each Station then click to open Charts.", "19      "})
        EXPECT_TRUE(dc->FindText(text)) << text;
    EXPECT_EQ(view->m_StationCount, 5);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}


// A station file that exists but cannot be read (here a folder): its path
// and the cause after the paint; the station gets no cells.
TEST_F(OverviewViewTest, AnUnreadableStationFileIsReported)
{
    WriteStations();
    ASSERT_TRUE(QDir(m_Dir.path()).mkdir("Mill.txt"));
    m_Prompts.Answer(platform::IDOK);
    CVtrDudud* view = OpenOverview();
    ASSERT_TRUE(view);
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList{"Could not read the file:\n\n" + m_Dir.filePath("Mill.txt") + " \n\nError Code: Write Protected."});
    const auto dc = Record(view);
    EXPECT_FALSE(dc->FindText("(missing)"));
    EXPECT_FALSE(dc->FindText("(none)"));
    EXPECT_TRUE(dc->FindText("Mill"));
}


// The title tells when the next refresh comes: now plus the refresh period.
TEST_F(OverviewViewTest, TheTitleShowsTheNextRefreshTime)
{
    WriteStations();
    const struct {
        platform::LocalTime now;
        const char* options;
        const char* seconds;
        const char* shown;
    } cases[] = {
        {{2026, 12, 12, 23, 59, 50}, "", "30", "00:00:20"},
        {{2026, 12, 12, 13, 5, 0}, "Sgtime=AmPm", "30", "01:05:30 PM"},
        {{2026, 12, 12, 0, 0, 5}, "SGTIME=AMPM", "", "12:00:05 AM"},
    };
    platform::ScopedManualClock clock;
    CVtrDudud* view = OpenOverview();
    ASSERT_TRUE(view);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        clock.Set(c.now);
        m_App.m_SpecialOptions = c.options;
        m_App.m_RefreshSeconds = c.seconds;
        const auto dc = Record(view);
        const platform::DrawItem* time = dc->FindText(c.shown);
        ASSERT_TRUE(time);
        EXPECT_EQ(time->Position(), QPoint(434, 16));
        EXPECT_EQ(time->font.height, 14);
    }
}


// The stations stand on the background picture: light at the top, the
// overview's fill at the bottom, ruled; KENOVIEWTRACE=NOBG and =ONSKIP leave
// the flat fill.
TEST_F(OverviewViewTest, TheStationsStandOnTheBackgroundPicture)
{
    WriteStations();
    CVtrDudud* view = OpenOverview();
    ASSERT_TRUE(view);
    constexpr platform::COLORREF kFill = 0xD0C0A0;
    auto pixel = [view](int x, int y) {
        return platform::PixelToColorRef(view->Surface()->Dc().Snapshot().pixel(x, y));
    };
    // Below the title and right of every station: only the ground.
    const int x = view->width() - 7, top = 140, bottom = view->height() - 40;
    Paint(view);
    EXPECT_NE(pixel(x, top), kFill);
    EXPECT_NE(pixel(x, top), pixel(x, bottom));
    EXPECT_NE(pixel(x, 139), pixel(x, 140)) << "a rule every 20 pixels";
    const platform::DrawItem* label = Record(view)->FindText("Mill");
    ASSERT_TRUE(label) << "the stations are drawn over it";

    // ONSKIP traces every step too: six boxes.
    for (const auto& [options, boxes] : {std::pair{"KENOVIEWTRACE=NOBG", 0}, {"KENOVIEWTRACE=ONSKIP", 6}}) {
        m_App.m_SpecialOptions = options;
        for (int i = 0; i < boxes; ++i)
            m_Prompts.Answer(platform::IDOK);
        Paint(view);
        EXPECT_EQ(pixel(x, top), kFill) << options;
        EXPECT_EQ(pixel(x, bottom), kFill) << options;
    }
}

// The trace options report the steps of a draw, after the paint.
TEST_F(OverviewViewTest, TraceOptionsReportTheStepsOfADraw)
{
    WriteStations();
    CVtrDudud* view = OpenOverview();
    ASSERT_TRUE(view);
    const struct {
        const char* options;
        QStringList texts;
    } cases[] = {
        {"kenoviewtrace=on",
         {"Kenoview Trace #1", "Kenoview Trace #2", "Kenoview Trace #3", "Kenoview Trace #4", "Kenoview Trace #6"}},
        {"KENOVIEWTRACE=ONSKIP",
         {"Kenoview Trace #1", "Kenoview Trace #2", "Kenoview Trace #3", "Kenoview Trace #4", "Kenoview Trace #5 SKIP",
          "Kenoview Trace #6"}},
        {"KENOVIEWTRACE=NOBG", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        m_App.m_SpecialOptions = c.options;
        m_Prompts.Clear();
        for (qsizetype i = 0; i < c.texts.size(); ++i)
            m_Prompts.Answer(platform::IDOK);
        Paint(view);
        EXPECT_EQ(m_Prompts.Texts(), c.texts);
    }
}

} // namespace
