// Choosing subgroups on a chart window with the mouse and the step keys: the
// highlight drawn on the chart, the details handed to the subgroup
// information window, the histogram page's mode caption and its cursor, and
// the re-read on the right button.
#include "charts/view/ChartScroll.h"
#include "charts/view/SubgroupInfo.h"
#include "tests/app/charts_view/ChartViewFixture.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <vector>

namespace {

using namespace chartviewtest;

// Pixels are compared with this value for equality, so the alpha byte has to be there and a pixel
// blended with its surroundings does not count.
constexpr QRgb kOrange = 0xFFFF8000; // the highlighted subgroup

// The subgroup information window as the chart drives it.
class RecordingInfo : public QWidget, public SubgroupInfoTarget {
public:
    void ShowPanel(const chartview::SubgroupPanel& panel, const QRect& chart, const QRect& client) override
    {
        // Each call appends, so the size of panels tells how often the chart asked for the window;
        // the two rectangles keep just the latest call's values.
        panels.push_back(panel);
        chartRect = chart;
        clientRect = client;
    }
    // Counts the request and leaves the recorded panels alone, so a test can check both after a
    // close.
    void OnCancel() override { ++cancels; }

    std::vector<chartview::SubgroupPanel> panels;
    QRect chartRect, clientRect;
    int cancels = 0;
};

// Puts the recorder in the place of the frame's subgroup information window, so that clicks on a
// real chart end in data the tests can read.
class ChartSelectionTest : public ChartViewTest {
protected:
    ChartSelectionTest()
    {
        m_Frame.m_pSubgroupInfo = &m_Info;
        m_App.m_DateFormat = "%m/%d/%Y";
    }
    // m_Info is destroyed before the base destructor closes the remaining windows, and closing a
    // linked chart calls OnCancel. The frame's pointer therefore has to be cleared here, or that
    // call would reach a dead object.
    ~ChartSelectionTest() override { m_Frame.m_pSubgroupInfo = nullptr; }

    static void Press(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        // sendEvent delivers at once, so the handler has run when Press returns. No release
        // follows; the chart has to act on the press alone.
        QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    static void Move(QWidget* w, QPoint p)
    {
        // No button is held, and Qt passes such a move on to a widget only when mouse tracking is
        // on, so the cursor checks also depend on the chart having it enabled.
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    // A click on the upper plot at column x, then the repaint.
    static void ClickColumn(CQuorinChart* chart, int x)
    {
        // The height is that of the plot's middle, not of the point: the column alone decides
        // which subgroup is hit. The repaint is needed because the highlight is read back from the
        // picture.
        Press(chart, QPoint(x, chart->m_PlotImageRect[0].center().y()));
        Paint(chart);
    }
    // The pixels of the highlight colour in the upper plot's column x.
    static int OrangeAt(CQuorinChart* chart, int x)
    {
        // The picture is the one left by the last repaint, so a caller paints before it counts.
        // Column x has to lie inside the picture, since it is not clipped here.
        const QImage image = Picture(chart);
        const QRect band = chart->m_PlotImageRect[0];
        int n = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            n += image.pixel(x, y) == kOrange;
        return n;
    }
    static int OrangePixels(CQuorinChart* chart)
    {
        // Searches the whole picture, not just the upper plot, so that a count of 0 proves the
        // highlight gone from both plots and everything around them.
        const QImage image = Picture(chart);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == kOrange;
        return n;
    }

    RecordingInfo m_Info;
};

TEST_F(ChartSelectionTest, AClickOnAPointHighlightsThatSubgroupAndShowsItsDetails)
{
    // With all 40 loaded and 25 across, the window shows 16 to 40, so the outlier 30 is in view
    // and its red point gives the column to click.
    AddSubgroups(kKey, 40, 30, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    // No orange before the click means that any found later comes from the highlight.
    EXPECT_EQ(OrangePixels(chart), 0);
    const int red = PointColumn(chart, kRed);
    ASSERT_GT(red, 0);

    ClickColumn(chart, red);
    EXPECT_EQ(m_App.m_HighlightedSubgroup, 30);
    EXPECT_EQ(m_App.m_pLinkedChart, chart);
    // More than half the plot's height in one column: a marker on the point alone would not pass,
    // a band through the plot does.
    EXPECT_GT(OrangeAt(chart, red), chart->m_PlotImageRect[0].height() / 2);
    // One click gives one call; the repaint that follows must not hand the details over again.
    ASSERT_EQ(m_Info.panels.size(), 1u);
    const chartview::SubgroupPanel& panel = m_Info.panels[0];
    EXPECT_EQ(panel.titles, "Date (m/d/y):\nTime:\nSample 1:\nSample 2:\nSample 3:\nSample 4:\nSample 5:\n"
                            "Shift:\nInvalidated:\n");
    // The fixture stamps subgroup i with i minutes after midnight, so 00:30:00 identifies number
    // 30, and its five samples are the outlier's 12. Date, time, five samples, shift and the
    // invalidated mark make the count of 9.
    EXPECT_EQ(panel.values, "10/25/2004\n00:30:00\n12.000\n12.000\n12.000\n12.000\n12.000\nA\nN\n");
    EXPECT_EQ(panel.count, 9);
    // The chart's rectangle is handed over in screen coordinates, which is why its origin is
    // mapped before the comparison.
    EXPECT_EQ(m_Info.chartRect, QRect(chart->mapToGlobal(QPoint(0, 0)), chart->size()));
}

TEST_F(ChartSelectionTest, AClickBesideTheSubgroupsTakesTheHighlightAwayAndClosesTheWindow)
{
    AddSubgroups(kKey, 40, 30, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    const int red = PointColumn(chart, kRed);
    const QRect upper = chart->m_PlotImageRect[0], lower = chart->m_PlotImageRect[1];
    // Makes sure that the point halfway between the plots, used below, really lies outside both.
    ASSERT_LT(upper.bottom() + 4, lower.top());
    const QPoint misses[] = {
        {2, 2},                                           // the header
        {red, (upper.bottom() + lower.top()) / 2},       // between the two charts
        {upper.left() - 30, upper.center().y()},          // left of the first subgroup
    };
    // A miss removes the link, so each round first clicks the outlier again to have a highlight
    // that can be taken away.
    for (const QPoint& miss : misses) {
        ClickColumn(chart, red);
        ASSERT_GT(OrangePixels(chart), 0);
        // The counter runs on through the loop, so the expected value is one more than before this
        // miss, not 1.
        const int cancels = m_Info.cancels;
        Press(chart, miss);
        Paint(chart);
        // Subgroups are numbered from 1, which leaves 0 free to mean that none is highlighted.
        EXPECT_EQ(m_App.m_HighlightedSubgroup, 0) << miss.x() << "," << miss.y();
        EXPECT_EQ(m_App.m_pLinkedChart, nullptr);
        EXPECT_EQ(m_Info.cancels, cancels + 1);
        EXPECT_EQ(OrangePixels(chart), 0);
    }
    // Without a link a miss closes nothing.
    Press(chart, QPoint(2, 2));
    EXPECT_EQ(m_Info.cancels, int(std::size(misses)));
}

TEST_F(ChartSelectionTest, AClickOnAnotherChartTakesTheLinkAndTheHighlightOver)
{
    AddSubgroups(kKey, 40, 30, kAllSubgroups);
    CQuorinChart* first = OpenCharacteristic();
    ASSERT_NE(first, nullptr);
    ClickColumn(first, PointColumn(first, kRed));
    ASSERT_GT(OrangePixels(first), 0);

    // The second chart has its outlier at 20, also within the window 16 to 40 but different from
    // the first chart's 30, so the number alone shows which chart was clicked last.
    const QString other = "BORE ---- LATHE";
    AddSubgroups(other, 40, 20, kAllSubgroups);
    CQuorinChart* second = OpenCharacteristic(other);
    ASSERT_NE(second, nullptr);
    ClickColumn(second, PointColumn(second, kRed));
    // ClickColumn repaints the chart it clicks; the first one needs its own repaint before its
    // picture can show that the highlight has gone.
    Paint(first);
    EXPECT_EQ(m_App.m_pLinkedChart, second);
    EXPECT_EQ(m_App.m_HighlightedSubgroup, 20);
    EXPECT_GT(OrangePixels(second), 0);
    EXPECT_EQ(OrangePixels(first), 0);
    EXPECT_EQ(m_Info.panels.size(), 2u);
    // The window is handed from one chart to the other: two sets of details arrive, and no close
    // comes between them.
    EXPECT_EQ(m_Info.cancels, 0);
}

TEST_F(ChartSelectionTest, ClosingTheLinkedChartClosesTheInformationWindow)
{
    AddSubgroups(kKey, 40, 30, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    ClickColumn(chart, PointColumn(chart, kRed));
    ASSERT_EQ(m_App.m_pLinkedChart, chart);
    CloseAllWindows();
    Settle();
    // The chart's window has been closed, so from here on the checks read the application and the
    // recorder, not the chart pointer.
    EXPECT_EQ(m_App.m_pLinkedChart, nullptr);
    EXPECT_EQ(m_App.m_HighlightedSubgroup, 0);
    EXPECT_EQ(m_Info.cancels, 1);
}

// The highlight stays with its subgroup while the step keys move the window
// under it, and is gone once the subgroup is out of the window.
TEST_F(ChartSelectionTest, StepKeysMoveTheWindowUnderTheHighlightedSubgroup)
{
    AddSubgroups(kKey, 40, 0, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    // The window opens at 40 - 25 + 1 = 16, and ten steps back bring it to 6. That leaves room to
    // step in both directions afterwards.
    for (int i = 0; i < 10; ++i)
        Type(chart, '-');
    Paint(chart);
    ASSERT_EQ(chart->m_FirstShown, 6);
    const QRect band = chart->m_PlotImageRect[0];
    // The first column shown: subgroup 6.
    ClickColumn(chart, band.left() + 1);
    ASSERT_EQ(m_App.m_HighlightedSubgroup, 6);
    // No subgroup is an outlier here, so the highlight colour is searched instead of red; the
    // result is the middle of the orange columns.
    const int column = PointColumn(chart, kOrange);
    ASSERT_GT(column, 0);

    Type(chart, '-');
    Paint(chart);
    EXPECT_EQ(chart->m_FirstShown, 5);
    EXPECT_EQ(chart->m_pScrollBar->value(), chartview::PositionFor(5, 40, 25, 4000));
    // With the window at 5, subgroup 6 moves from the first place to the second, so its highlight
    // moves to the right.
    EXPECT_GT(PointColumn(chart, kOrange), column);

    // Two steps take the window from 5 to 7, one past the highlighted subgroup.
    Type(chart, '+');
    Type(chart, '+');
    Paint(chart);
    EXPECT_EQ(chart->m_FirstShown, 7);
    EXPECT_EQ(chart->m_pScrollBar->value(), chartview::PositionFor(7, 40, 25, 4000));
    EXPECT_EQ(OrangePixels(chart), 0);
    // The selection outlives its drawing: 6 stays selected while out of view, which is why the
    // highlight can return below without another click.
    EXPECT_EQ(m_App.m_HighlightedSubgroup, 6);

    // Steps beyond either end leave the window where it is.
    for (int i = 0; i < 30; ++i)
        Type(chart, '-');
    Paint(chart);
    // Six of the thirty steps are enough to get from 7 to 1; the rest must change neither the
    // window nor the bar.
    EXPECT_EQ(chart->m_FirstShown, 1);
    EXPECT_EQ(chart->m_pScrollBar->value(), 0);
    EXPECT_GT(OrangePixels(chart), 0);
    for (int i = 0; i < 30; ++i)
        Type(chart, '+');
    Paint(chart);
    // Forward the window stops at 16, where the newest subgroup, 40, is the last of the 25 shown.
    EXPECT_EQ(chart->m_FirstShown, 16);
    EXPECT_EQ(chart->m_pScrollBar->value(), chartview::PositionFor(16, 40, 25, 4000));
}

TEST_F(ChartSelectionTest, TheHistogramCaptionSwitchesThePageAndShowsAHand)
{
    // second is the mode the caption switches to from mode 0. It depends on the formula: 1 when
    // that is empty, 2 with "x#sw2".
    const struct {
        const char* formula;
        int second;
    } cases[] = {{"", 1}, {"x#sw2", 2}};
    for (const auto& c : cases) {
        const QString key = QString("H%1 ---- HIST").arg(c.second);
        // A scatter page without a second characteristic says so on each repaint.
        for (int i = 0; i < 10; ++i)
            m_Prompts.Answer(platform::IDOK);
        AddSubgroups(key, 20, 0, kAllSubgroups);
        // The row has to exist before it can be changed, and the change has to be stored before
        // the chart opens, since the startup view type decides which page comes up.
        Sql(QString("UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'HIST', [Math Formula] = '%1' "
                    "WHERE [Characteristic ---- Dept/Process] = '%2'")
                .arg(c.formula, StoredTableName(key)));
        CQuorinChart* chart = OpenCharacteristic(key);
        ASSERT_NE(chart, nullptr);
        ASSERT_EQ(chart->m_ChartType, "H");
        // A copy, so the repaints between the clicks cannot move the points that are tested.
        const QRect hot = chart->m_HotRect;
        ASSERT_FALSE(hot.isEmpty());

        // QRect::bottomRight is the last pixel inside, so one further in both directions is the
        // nearest miss beyond that corner. Together with the two corner clicks below, this tests
        // the exact extent of the caption.
        Press(chart, hot.bottomRight() + QPoint(1, 1));
        Paint(chart);
        EXPECT_EQ(chart->m_HistogramMode, 0);
        Press(chart, hot.topLeft());
        Paint(chart);
        EXPECT_EQ(chart->m_HistogramMode, c.second) << key.toStdString();
        // A second click on the caption returns to mode 0 from either mode; it does not step on
        // from 1 to 2.
        Press(chart, hot.bottomRight());
        Paint(chart);
        EXPECT_EQ(chart->m_HistogramMode, 0);
        EXPECT_EQ(m_App.m_HighlightedSubgroup, 0);

        EXPECT_EQ(chart->cursor().shape(), Qt::ArrowCursor);
        Move(chart, hot.center());
        EXPECT_EQ(chart->cursor().shape(), Qt::PointingHandCursor);
        // Moving once more inside the caption before leaving checks that the arrow comes back
        // after repeated moves too, not just after the first.
        Move(chart, hot.center());
        Move(chart, hot.bottomRight() + QPoint(2, 2));
        EXPECT_EQ(chart->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST_F(ChartSelectionTest, OnAControlChartTheCaptionCornerIsNoCaption)
{
    AddSubgroups(kKey, 40, 0, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    // The rectangle is forced over the tested point, so that the chart's type is what keeps the
    // click and the move from acting on it.
    chart->m_HotRect = QRect(0, 0, 40, 40);
    Press(chart, QPoint(10, 10));
    Move(chart, QPoint(10, 10));
    EXPECT_EQ(chart->m_HistogramMode, 0);
    EXPECT_EQ(chart->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ChartSelectionTest, TheRightButtonReadsTheSubgroupsAgainWithRightClickRedraw)
{
    AddSubgroups(kKey, 30, 0, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    // One step back from 6 takes the window off the newest subgroups, so a re-read that returns to
    // them can be told from one that did not happen.
    Type(chart, '-');
    Paint(chart);
    ASSERT_EQ(chart->m_FirstShown, 5);
    // Stored straight in the Part file, so the open document still holds 30 until something reads
    // the file again.
    Sql(partfiles::SubgroupInsert(kKey, "10/26/2004", "08:00:00", {"12", "12", "12", "12", "12"}, "B"));

    Press(chart, QPoint(5, 5), Qt::RightButton);
    Paint(chart);
    EXPECT_EQ(m_Doc->m_NumSgs, 30);
    EXPECT_EQ(chart->m_FirstShown, 5);

    // The same press now reads 31 subgroups and returns to the newest window, which starts at 31 -
    // 25 + 1 = 7.
    m_App.m_SpecialOptions = "rightclickredraw";
    Press(chart, QPoint(5, 5), Qt::RightButton);
    Paint(chart);
    EXPECT_EQ(m_Doc->m_NumSgs, 31);
    EXPECT_EQ(chart->m_FirstShown, 7);
    EXPECT_EQ(chart->m_LastShown, 31);
    // The added subgroup is the only one with samples of 12, so a red point proves that it was
    // drawn and not merely counted.
    EXPECT_GT(PointColumn(chart, kRed), 0);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

struct PanelField {
    const char* name;
    const char* type;
    const char* format;
};

// One subgroup of `fields`: the texts of the Date and text fields and the
// values of the others, in field order.
void SetSubgroup(CQuorinDoc& doc, std::initializer_list<PanelField> fields, const QStringList& texts,
                 const std::vector<double>& values)
{
    // The lists are appended to, so this needs a new document: a second call would leave the
    // earlier fields in front.
    for (const PanelField& f : fields) {
        doc.m_FieldName << f.name;
        doc.m_FieldType << f.type;
        doc.m_FieldFormat << f.format;
    }
    doc.m_NumFields = int(fields.size());
    doc.m_NumTextFields = int(texts.size());
    doc.m_NumSamples = int(values.size());
    doc.ResetSgTexts(1);
    // Texts and numbers are stored apart, each counted in field order. With Date, Sample 1, Shift,
    // the Shift text has slot 1. The subgroup index is 0 here, whereas BuildSubgroupPanel is asked
    // for subgroup 1.
    for (int slot = 0; slot < texts.size(); ++slot)
        doc.SetSgText(0, slot, texts[slot]);
    doc.m_SgValues = values;
    doc.m_NumSgs = 1;
}

// Stands for a value that was not entered. The panel shows blanks for it in a sample and "< Blank
// >" in a number field.
constexpr double kMissing = -987654321.0;

void ExpectPanel(const chartview::SubgroupPanel& p, const QString& titles, const QString& values, int count)
{
    EXPECT_EQ(p.titles, titles);
    EXPECT_EQ(p.values, values);
    // The count follows the lines of the titles; the values can have fewer, as when no field is
    // marked.
    EXPECT_EQ(p.count, count);
}

TEST_F(ChartSelectionTest, ThePanelNamesAndShowsTheMarkedFields)
{
    // Renamed first sample, display transform, missing sample, three places
    // for the traceability number, the time on the 12-hour clock, day-first
    // dates, and the pop-up minimum and standard deviation.
    CQuorinDoc* doc = NewDoc();
    SetSubgroup(*doc,
                {{"Date", "Date", "10,IR"}, {"Time", "Date", "11,IR"}, {"Sample 1", "sample", "10,I"},
                 {"Sample 2", "sample", "10,I"}, {"Shift", "text", "10,P"}, {"Lot", "number", "8,I"},
                 {"Invalidated", "text", "1,R"}},
                {"25/10/2004", "14:05:00", "A", "N"}, {1.5, kMissing, 3.14159});
    doc->m_SgSize = 2;
    // Sample 1 is shown as 1.5 * 2 + 1 = 4.00 and its title becomes Bore. Lot is not transformed:
    // 3.14159 merely becomes 3.142 with three places.
    doc->m_SpecialInst = "Sample1=Bore,displaymultiply=2.000,DISPLAYADD=1";
    doc->m_FmtSamps = "%5.2f";
    doc->m_FmtCalcs = "%6.3f";
    doc->m_ShowFlags[1] = doc->m_ShowFlags[11] = 1;
    doc->m_ShowFlags[2] = 1; // the entry view's maximum: not in the panel
    m_App.m_DateStyle = 1;
    m_App.m_SpecialOptions = "SGTIME=AMPM,TRACEPLACES=3";
    chartview::SubgroupPanel p = chartview::BuildSubgroupPanel(*doc, 1, m_App);
    // The one entered sample supplies the statistics, so the minimum equals it in the sample
    // format and the deviation is 0 in the calculation format.
    ExpectPanel(p, "Date (d/m/y):\nTime:\nBore:\nSample 2:\nLot:\n Min:\n Sdv:\n",
                "25/10/2004\n02:05:00 PM\n 4.00\n   \n3.142\n 4.00\n 0.000\n", 7);

    // "##" stands for each sample's number; a blank number; no statistics
    // with TAB5INHIBIT.
    doc = NewDoc();
    SetSubgroup(*doc,
                {{"Sample 1", "sample", "10,I"}, {"Sample 3", "sample", "10,I"}, {"Lot", "number", "8,I"}},
                {}, {1.0, 2.0, kMissing});
    // The name given to the first sample serves the others as well, and the number comes from the
    // field's name, not its place: Sample 3 is second here, yet becomes Pin 3.
    doc->m_SpecialInst = "sample1=Pin ##,";
    doc->m_ShowFlags[1] = 1;
    m_App.m_SpecialOptions = "tab5inhibit";
    p = chartview::BuildSubgroupPanel(*doc, 1, m_App);
    ExpectPanel(p, "Pin 1:\nPin 3:\nLot:\n", "1.000000\n2.000000\n< Blank >\n", 3);
}

TEST_F(ChartSelectionTest, AnAttributePanelPairsEachDescriptionWithItsCount)
{
    CQuorinDoc* doc = NewDoc(1, "P");
    // The description's text becomes the title of the count after it, so five fields give three
    // lines: the date and two pairs. A count of 0 is still listed.
    SetSubgroup(*doc,
                {{"Date", "Date", "10,I"}, {"Desc_#1", "text", "20,I"}, {"Count_#1", "sample", "5,I"},
                 {"Desc_#2", "text", "20,I"}, {"Count_#2", "sample", "5,I"}},
                {"10/25/2004", "Scratch", "Dent"}, {3.0, 0.0});
    doc->m_FmtSamps = "%.0f";
    // Asks for the minimum, which the expected panel does not contain: attribute data gets no
    // statistics line here.
    doc->m_ShowFlags[1] = 1;
    m_App.m_DateStyle = 0;
    const chartview::SubgroupPanel p = chartview::BuildSubgroupPanel(*doc, 1, m_App);
    ExpectPanel(p, "Date (m/d/y):\nScratch:\nDent:\n", "10/25/2004\n3\n0\n", 3);
}

TEST_F(ChartSelectionTest, APanelWithoutMarkedFieldsSaysSo)
{
    CQuorinDoc* doc = NewDoc();
    // Neither field carries an I. The notice takes two title lines and the average a third, hence
    // the count of 3 beside a single line of dashes.
    SetSubgroup(*doc, {{"Date", "Date", "10,R"}, {"Sample 1", "sample", "10,R"}}, {"10/25/2004"}, {2.5});
    doc->m_SgSize = 1;
    doc->m_FmtCalcs = "%6.3f";
    doc->m_ShowFlags[5] = 1;
    const chartview::SubgroupPanel p = chartview::BuildSubgroupPanel(*doc, 1, m_App);
    ExpectPanel(p, "Nothing was chosen\nusing 'I' flags.\n Avg:\n", "------\n", 3);
}

// The statistics take the first 100 samples; each further one is told.
TEST_F(ChartSelectionTest, APanelOfMoreThanAHundredSamplesTellsOfEachExtraOne)
{
    CQuorinDoc* doc = NewDoc();
    // Built without SetSubgroup because the 102 fields differ only in their number.
    for (int i = 1; i <= 102; ++i) {
        doc->m_FieldName << QString("Sample %1").arg(i);
        doc->m_FieldType << "sample";
        doc->m_FieldFormat << "10,I";
    }
    doc->m_NumFields = doc->m_NumSamples = doc->m_SgSize = 102;
    doc->m_SgValues.assign(102, 1.0);
    // Index 101 is sample 102, beyond the first 100. It is listed as 50.0, but the maximum has to
    // stay at 1.0.
    doc->m_SgValues[101] = 50.0;
    doc->m_NumSgs = 1;
    doc->m_FmtSamps = "%.1f";
    doc->m_ShowFlags[3] = 1;
    // One answer each for samples 101 and 102, queued before the panel is built.
    m_Prompts.Answer({platform::IDOK, platform::IDOK});
    const chartview::SubgroupPanel p = chartview::BuildSubgroupPanel(*doc, 1, m_App);
    EXPECT_EQ(m_Prompts.Texts(), QStringList(2, "OVERFLOW SAMPLE[100] (b) - contact QDZ!"));
    // The 102 samples and the maximum, so the extra samples keep their lines.
    EXPECT_EQ(p.count, 103);
    EXPECT_TRUE(p.titles.endsWith("Sample 102:\n Max:\n"));
    EXPECT_TRUE(p.values.endsWith("50.0\n1.0\n"));
}

TEST(InfoWindowPosition, BesideTheChartWithinTheClientArea)
{
    const QRect client(100, 50, 1000, 700); // right edge 1100, bottom 750
    // The 200 by 100 window overlaps the chart's edge by half its width: 400 - 100 = 300 on the
    // left. For a chart at 150 that gives 50, outside the client area, so the right edge is used:
    // 450 - 100 = 350.
    const struct {
        QRect chart;
        QPoint at;
    } cases[] = {
        {QRect(400, 200, 300, 200), {300, 250}},  // half the window fits left of the chart
        {QRect(150, 200, 300, 200), {350, 250}},  // room only on the right
        {QRect(150, 200, 900, 200), {103, 250}},  // room on neither side
        {QRect(400, 40, 300, 60), {300, 53}},     // never above the client area
    };
    // Vertically the window is centred on the chart: 300 - 50 = 250. When neither side has room,
    // or the top would lie above the client area, it stands 3 pixels inside: x 103, y 53.
    for (const auto& c : cases)
        EXPECT_EQ(chartview::InfoWindowPosition(QSize(200, 100), c.chart, client), c.at)
            << c.chart.x() << "," << c.chart.width();
}

} // namespace
