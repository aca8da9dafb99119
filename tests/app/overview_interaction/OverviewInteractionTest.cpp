// The overview under the mouse: hovering a station and a chart cell, a click
// that opens that chart or every chart of a station as Rainbow charts after
// asking, and the clicks that open nothing.
#include "charts/overview/VtrDudud.h"
#include "document/TextFiles.h"
#include "document/station/StationFiles.h"
#include "platform/draw/RecordingDC.h"
#include "platform/draw/Surface.h"
#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"
#include "tests/shell/windows/WindowsFixture.h"
#include "tests/support/PartFiles.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace platform;

namespace {

const QString kDia = "DIA ---- LATHE";
const QString kLen = "LEN ---- LATHE";
const QString kQuestionCaption = "Open Charts?";
constexpr unsigned kQuestionFlags = MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL;

class OverviewInteractionTest : public WindowsFixture {
protected:
    OverviewInteractionTest()
    {
        m_App.m_ScreenFont = "Arial";
        m_App.m_KenoviewMode = "ENABLED";
        m_App.m_NodeId = "Mill";
        m_App.m_StationFile = StationFileName("Mill");
        m_App.m_LogFolder = m_Dir.path();
        m_App.m_RefreshSeconds = "30";
        m_Part = m_Dir.filePath("PN101");
        partfiles::CreatePartFile(m_Part + ".MDB", "101");
        for (const QString& key : {kDia, kLen})
            partfiles::AddCharacteristic(m_Part + ".MDB", partfiles::Characteristic(key));
        // Shown in this order: Lathe/1, Mill (this station), Press 2, Quiet.
        GP_Text_Write(m_Dir.filePath("DududLog.txt"), 4,
                      {"\"Press 2\",Running,12/01/2026 08:00:00,/work", "\"Lathe/1\",OffLine,12/01/2026 07:00:00,/work",
                       "\"Mill\",Running,12/01/2026 06:00:00,/work", "\"Quiet\",Running,NEVER,"});
        // Press 2 shows DIA (Cpk 1.5) and LEN (0.8, its Part file named in lower
        // case) of the Part file; Lathe/1 a Part file that is gone.
        WriteStation("Press 2", {Line("PN101.MDB****101", kDia, " 1.500"), Line("pn101.MDB****101", kLen, " 0.800")});
        WriteStation("Lathe/1", {Line("PN999.MDB****999", kDia, "0.000000")});
        ClearSoundRequests();
    }
    ~OverviewInteractionTest() override { m_App.m_KenoviewMode = "DISABLED"; }

    QString Line(const QString& partField, const QString& key, const QString& cpk, const QString& folder = {}) const
    {
        const QString stamp = "12/01/2026 08:00:00";
        return QStringList{folder.isEmpty() ? m_Dir.path() : folder, partField, key, stamp, cpk, stamp}.join(',');
    }
    void WriteStation(const QString& nodeId, const QStringList& lines) const
    {
        GP_Text_Write(m_Dir.filePath(StationFileName(nodeId)), int(lines.size()), lines);
    }

    CVtrDudud* OpenOverview()
    {
        CmyMDIChildWnd* child = Open(NewDoc(), &m_DududTemplate);
        m_View = child ? dynamic_cast<CVtrDudud*>(child->widget()) : nullptr;
        if (!m_View)
            return nullptr;
        child->resize(820, 640);
        Settle();
        m_View->RedrawNow();
        return m_View;
    }

    void Send(QEvent::Type type, const QPoint& p, Qt::MouseButton button = Qt::NoButton)
    {
        QMouseEvent event(type, p, m_View->mapToGlobal(p), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(m_View, &event);
    }
    void MoveTo(const QPoint& p) { Send(QEvent::MouseMove, p); }
    void Click(const QPoint& p) { Send(QEvent::MouseButtonPress, p, Qt::LeftButton); }

    // The middle of station i's box and of cell j of the highlighted station.
    QPoint StationBox(int i) const
    {
        return {m_View->m_GridLeft + i * m_View->m_StepX + m_View->m_NameBoxWidth / 2,
                m_View->m_GridTop + i * m_View->m_StepY + m_View->m_BandHeight / 2};
    }
    QPoint Cell(int i, int j) const
    {
        return {m_View->m_GridLeft + i * m_View->m_StepX + m_View->m_NameCellWidth + j * m_View->m_CellWidth
                    + m_View->m_CellWidth / 2,
                m_View->m_GridTop + i * m_View->m_StepY};
    }
    void Hover(int station, int cell)
    {
        MoveTo(StationBox(station));
        MoveTo(Cell(station, cell));
    }

    // Pixels of `colour` in the lower part of the bar of cell j of station i.
    int BarPixels(int i, int j, COLORREF colour) const
    {
        const QImage image = m_View->Surface()->Dc().Snapshot();
        const int left = m_View->m_GridLeft + i * m_View->m_StepX + m_View->m_NameCellWidth + j * m_View->m_CellWidth
                       + (m_View->m_CellWidth - m_View->m_BarWidth) / 2;
        const int bottom = m_View->m_GridTop + i * m_View->m_StepY + m_View->m_BandHeight;
        int count = 0;
        for (int x = left; x < left + m_View->m_BarWidth; ++x)
            for (int y = bottom - 15; y < bottom; ++y)
                count += PixelToColorRef(image.pixel(x, y)) == colour;
        return count;
    }

    QString StatusLine() const
    {
        RecordingDC dc(m_View->size());
        m_View->OnDraw(&dc);
        for (const DrawItem& item : dc.Texts())
            if (item.text.startsWith("Part No:") || item.text.startsWith("Process:"))
                return item.text;
        return {};
    }

    // Each window as its characteristic and chart type.
    QStringList Charts() const
    {
        QStringList charts;
        for (QMdiSubWindow* sub : m_Frame.MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            auto* child = qobject_cast<CmyMDIChildWnd*>(sub);
            const auto* chart = dynamic_cast<const CChartViewBase*>(child->widget());
            if (chart)
                charts << CInitFrame::DocumentOf(child)->m_CurrentChar + " " + chart->m_ChartType;
        }
        return charts;
    }

    // A chart of this station's own, listed in its file.
    void WriteOwnChart()
    {
        m_OwnLines = {Line("PN777.MDB****7", "BORE ---- MILL", " 1.100")};
        WriteStation("Mill", m_OwnLines);
    }

    QStringList OwnStationLines() const
    {
        QStringList lines;
        GP_Text_Read(m_Dir.filePath("Mill.txt"), 100, true, lines);
        return lines;
    }

    ScopedManualClock m_Clock;
    QTemporaryDir m_Dir;
    QString m_Part;
    CVtrDudud* m_View = nullptr;
    QStringList m_OwnLines;
};

TEST_F(OverviewInteractionTest, HoveringHighlightsTheStationAndTheChartUnderTheMouse)
{
    ASSERT_TRUE(OpenOverview());
    MoveTo(StationBox(2));
    EXPECT_EQ(m_View->m_HighlightStation, 2);
    EXPECT_EQ(StatusLine(), "Process: (none highlighted)            ");
    EXPECT_GT(BarPixels(2, 1, overview::kBarRed), 20);
    MoveTo(Cell(2, 1));
    EXPECT_EQ(StatusLine(), "Part No: 101. Process: LEN ---- LATHE. Cpk = 0.800            ");
    // The highlighted bar turns white on the screen.
    EXPECT_GT(BarPixels(2, 1, overview::kBarWhite), 20);
    EXPECT_EQ(BarPixels(2, 1, overview::kBarRed), 0);
    EXPECT_GT(BarPixels(2, 0, overview::kBarGreen), 20);

    // Off every cell the chart is no longer highlighted; off every box the
    // station stays.
    MoveTo(QPoint(m_View->width() - 5, m_View->height() - 5));
    EXPECT_EQ(StatusLine(), "Process: (none highlighted)            ");
    EXPECT_GT(BarPixels(2, 1, overview::kBarRed), 20);
    EXPECT_EQ(m_View->m_HighlightStation, 2);
}

TEST_F(OverviewInteractionTest, AClickOnTheHighlightedChartOpensItAsARainbowChart)
{
    WriteOwnChart();
    ASSERT_TRUE(OpenOverview());
    Hover(2, 1);
    m_Prompts.Answer(IDNO);
    Click(Cell(2, 1));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "StationName: Press 2 \nDrive/Folder=" + m_Dir.path()
                                             + " \nPartFileName: pn101.MDB \nChar: LEN ---- LATHE"
                                               "\n\nDo you want to open this chart for this station?");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kQuestionCaption);
    EXPECT_EQ(m_Prompts.Shown()[0].flags, kQuestionFlags);
    EXPECT_TRUE(Charts().isEmpty());

    // Yes; the click need not be on the cell.
    m_Prompts.Clear();
    m_Prompts.Answer(IDYES);
    Click(QPoint(m_View->width() - 5, m_View->height() - 5));
    ASSERT_EQ(m_Prompts.Shown().size(), 1) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(Charts(), QStringList{kLen + " R"});
    EXPECT_EQ(m_View->m_HlPartFile, "pn101");
    EXPECT_EQ(m_App.m_NextChartType, "");
    // This station is ENABLED, yet a chart the overview opened adds no line.
    EXPECT_EQ(OwnStationLines(), m_OwnLines);
}

TEST_F(OverviewInteractionTest, AClickOnAStationOpensEveryChartOfItsFile)
{
    WriteOwnChart();
    ASSERT_TRUE(OpenOverview());
    MoveTo(StationBox(2));
    m_Prompts.Answer(IDNO);
    Click(StationBox(2));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "Station # 3:\n  Name: Press 2\n  Status: Running\n  Started at: 12/01/2026 08:00:00\n  Folder=/work"
              "\n\nDo you want to open the 2 charts for this station?");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kQuestionCaption);
    EXPECT_EQ(m_Prompts.Shown()[0].flags, kQuestionFlags);
    EXPECT_TRUE(Charts().isEmpty());

    m_Prompts.Clear();
    m_Prompts.Answer(IDYES);
    Click(StationBox(2));
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(Charts(), (QStringList{kDia + " R", kLen + " R"}));
    EXPECT_EQ(OwnStationLines(), m_OwnLines);
}

// The folder of a line is translated with this station's own drive table.
TEST_F(OverviewInteractionTest, TheFolderOfALineIsTranslatedWithThisStationsDriveTable)
{
    WriteStation("Press 2", {Line("PN101.MDB****101", kDia, " 1.500", "/SHOP")});
    m_App.m_DriveTable = "/shop=" + m_Dir.path();
    ASSERT_TRUE(OpenOverview());
    m_Prompts.Answer(IDYES);
    Click(StationBox(2));
    EXPECT_EQ(Charts(), QStringList{kDia + " R"});
    EXPECT_TRUE(m_Prompts.Shown().size() == 1) << m_Prompts.Texts().join("|").toStdString();
}

// A chart that does not open says why; the flag that keeps overview charts
// off this station's file does not outlive it.
TEST_F(OverviewInteractionTest, AMissingPartFileIsReportedAndLaterChartsStillGetTheirLine)
{
    WriteOwnChart();
    ASSERT_TRUE(OpenOverview());
    m_Prompts.Answer({IDYES, IDOK});
    Click(StationBox(0));
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Sorry, unable to find the Part File '" + m_Dir.filePath("PN999")
                                             + "'.\n\nPlease choose a different part.");
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "The file was not found");
    EXPECT_TRUE(Charts().isEmpty());

    // The user opens a chart: it joins this station's file.
    ASSERT_TRUE(m_App.OpenDocumentFile(m_Part + "," + kDia));
    ASSERT_EQ(OwnStationLines().size(), 2);
    EXPECT_EQ(OwnStationLines()[0], m_OwnLines[0]);
    EXPECT_TRUE(OwnStationLines()[1].startsWith(m_Dir.path() + ",PN101.MDB****101," + kDia + ","));
}

// A line that a station wrote without a folder names a Part file of the
// current folder, not of the working folder.
TEST_F(OverviewInteractionTest, ALineWithoutAFolderOpensFromTheCurrentFolder)
{
    WriteStation("Press 2", {Line("PN101.MDB****101", kDia, " 1.500").mid(m_Dir.path().size()),
                             Line("PN101.MDB****101", kLen, " 0.800").mid(m_Dir.path().size())});
    QTemporaryDir working;
    partfiles::CreatePartFile(working.filePath("PN101.MDB"), "working");
    m_App.m_WorkingFolder = working.path();
    const QString start = QDir::currentPath();
    const auto restore = qScopeGuard([&] { QDir::setCurrent(start); });
    QDir::setCurrent(m_Dir.path());
    ASSERT_TRUE(OpenOverview());
    Hover(2, 1);
    m_Prompts.Answer(IDYES);
    Click(Cell(2, 1));
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"StationName: Press 2 \nDrive/Folder= \nPartFileName: PN101.MDB \n"
                                             "Char: LEN ---- LATHE\n\nDo you want to open this chart for this station?"});
    ASSERT_EQ(Charts(), QStringList{kLen + " R"});
    EXPECT_EQ(CInitFrame::DocumentOf(m_Frame.ActiveChild())->m_PartFilePath, m_Part);

    m_Frame.ActiveChild()->close();
    Settle();
    m_Prompts.Clear();
    m_Prompts.Answer(IDYES);
    MoveTo(StationBox(2));
    Click(StationBox(2));
    EXPECT_EQ(Charts(), (QStringList{kDia + " R", kLen + " R"}));
    EXPECT_EQ(m_Prompts.Shown().size(), 1) << m_Prompts.Texts().join("|").toStdString();
}

// A Part file named with letters beyond ASCII opens from a line that names
// it as written and from one that an older station upper-cased; a name
// edged by blanks opens as itself, not as the trimmed name beside it.
TEST_F(OverviewInteractionTest, NonAsciiAndBlankEdgedNamesOpenTheirOwnFiles)
{
    for (const QString& name : {QString("br\u00fbl\u00e9"), QString("  blanks  "), QString("blanks")}) {
        partfiles::CreatePartFile(m_Dir.filePath(name + ".MDB"), "P-" + name.trimmed() + (name.startsWith(' ') ? "-edged" : ""));
        for (const QString& key : {kDia, kLen})
            partfiles::AddCharacteristic(m_Dir.filePath(name + ".MDB"), partfiles::Characteristic(key));
    }
    WriteStation("Press 2", {Line("BR\u00dbL\u00c9.MDB****7", kDia, " 1.500"),
                             Line("br\u00fbl\u00e9.MDB****7", kLen, " 0.800"),
                             Line(FieldText("  blanks  .MDB****8"), kDia, " 1.200")});
    ASSERT_TRUE(OpenOverview());
    m_Prompts.Answer(IDYES);
    Click(StationBox(2));
    EXPECT_EQ(m_Prompts.Shown().size(), 1) << m_Prompts.Texts().join("|").toStdString();
    QStringList opened;
    for (QMdiSubWindow* sub : m_Frame.MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        auto* child = qobject_cast<CmyMDIChildWnd*>(sub);
        if (dynamic_cast<const CChartViewBase*>(child->widget()))
            opened << CInitFrame::DocumentOf(child)->m_PartNumber + " " + CInitFrame::DocumentOf(child)->m_CurrentChar;
    }
    EXPECT_EQ(opened, (QStringList{"P-br\u00fbl\u00e9 " + kDia, "P-br\u00fbl\u00e9 " + kLen, "P-blanks-edged " + kDia}));
}

TEST_F(OverviewInteractionTest, StationsThatListNoChartOpenNothing)
{
    ASSERT_TRUE(OpenOverview());
    // This station's file is missing: the reader says so, nothing is asked.
    m_Prompts.Answer(IDOK);
    Click(StationBox(1));
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"The file, " + m_Dir.filePath("Mill.txt")
                                             + ", could not be opened for reading, error code #2.\n\n File Not Found."});
    // An emptied file: nothing asked, nothing said.
    WriteStation("Mill", {QString()});
    m_Prompts.Clear();
    Click(StationBox(1));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    // A station without a working folder in the log.
    m_Prompts.Answer(IDOK);
    Click(StationBox(3));
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Kenoview Parse Error #1"});
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
    EXPECT_TRUE(Charts().isEmpty());
}

TEST_F(OverviewInteractionTest, AClickOnNothingClearsTheHighlight)
{
    ASSERT_TRUE(OpenOverview());
    Hover(2, 0);
    ASSERT_EQ(StatusLine(), "Part No: 101. Process: DIA ---- LATHE. Cpk = 1.500            ");
    // The refresh spot of the title redraws at once, even with a chart
    // highlighted: LEN's new Cpk shows.
    WriteStation("Press 2", {Line("PN101.MDB****101", kDia, " 1.500"), Line("pn101.MDB****101", kLen, " 1.400")});
    EXPECT_GT(BarPixels(2, 1, overview::kBarRed), 20);
    Click(QPoint(250, 20));
    EXPECT_EQ(SoundRequests(), QStringList{"type.wav ASYNC"});
    EXPECT_GT(BarPixels(2, 1, overview::kBarGreen), 20);
    EXPECT_GT(BarPixels(2, 0, overview::kBarWhite), 20);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());

    // Off the cell first, then a click on empty space.
    MoveTo(QPoint(m_View->width() - 5, m_View->height() - 5));
    Click(QPoint(m_View->width() - 5, m_View->height() - 5));
    EXPECT_EQ(SoundRequests(), (QStringList{"type.wav ASYNC", "tap.wav ASYNC"}));
    EXPECT_EQ(m_View->m_HighlightStation, -1);
    EXPECT_EQ(m_View->m_HighlightLine, -1);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    EXPECT_TRUE(Charts().isEmpty());
}

// The sample display explains what a click would do and opens nothing.
TEST_F(OverviewInteractionTest, TheSampleDisplayOnlyExplains)
{
    m_App.m_KenoviewMode = "DISABLED";
    ASSERT_TRUE(OpenOverview());
    Hover(1, 2);
    ASSERT_EQ(StatusLine(), "Part No: 1202. Process: I.D. ---- Grinding. Cpk = 3.20            ");
    m_Prompts.Answer({IDOK, IDOK});
    Click(Cell(1, 2));
    MoveTo(StationBox(3));
    Click(StationBox(3));
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "At this point, the Chart for this Characteristic \n\n"
                                         "would be opened for Viewing, Printing, and/or Editing.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "See Characteristic Details");
    EXPECT_EQ(m_Prompts.Shown()[1].text, "At this point, each Chart on the Chosen Station \n\n"
                                         "would be opened for Viewing, Printing, and/or Editing.");
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "See Station Details");
    for (const PromptRecord& box : m_Prompts.Shown())
        EXPECT_EQ(box.flags, unsigned(MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL));
    EXPECT_TRUE(Charts().isEmpty());
}

} // namespace
