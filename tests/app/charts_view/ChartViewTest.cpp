// The chart window of a characteristic opened through the program: the
// picture on its surface, the keys and scroll bar that move the shown
// subgroups, the frame title and toolbar, the messages of a repaint and the
// station line it refreshes.
#include "charts/view/Quorinch.h"
#include "platform/draw/Colour.h"
#include "platform/draw/Surface.h"
#include "platform/os/Clock.h"
#include "shell/MenuTables.h"
#include "tests/app/charts_view/ChartViewFixture.h"
#include "tests/support/PixelTesting.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <random>

namespace {

using namespace chartviewtest;

// 25 across; the most-recent choice loads the newest 25.
TEST_F(ChartViewTest, TheFirstRepaintShowsTheNewestSubgroups)
{
    // first and last count within the loaded subgroups, not the stored ones. With the most-recent
    // choice 40 stored become 25 loaded, shown as 1 to 25 without a bar; with all 40 loaded the
    // same newest ones are 16 to 40.
    const struct {
        int stored, style, loaded, first, last;
        bool scrollBar;
        const char* selection;
    } cases[] = {
        {40, 1, 25, 1, 25, false, "Most recent 25 SGs"},
        {10, 1, 10, 1, 10, false, "Most recent 25 SGs"},
        {40, kAllSubgroups, 40, 16, 40, true, "xxx"}, // the document's own title kept
    };
    for (const auto& c : cases) {
        // Each case gets a characteristic of its own, because all of them are stored in the same
        // Part file.
        const QString key = QString("D%1 ---- S%2").arg(c.stored).arg(c.style);
        AddSubgroups(key, c.stored, 0, c.style);
        CQuorinChart* chart = OpenCharacteristic(key);
        ASSERT_NE(chart, nullptr) << key.toStdString();
        EXPECT_EQ(m_Doc->m_NumSgs, c.loaded) << key.toStdString();
        EXPECT_EQ(chart->m_FirstShown, c.first) << key.toStdString();
        EXPECT_EQ(chart->m_LastShown, c.last) << key.toStdString();
        EXPECT_EQ(chart->m_pScrollBar->isVisible(), c.scrollBar) << key.toStdString();
        EXPECT_EQ(m_Doc->m_SelectionTitle, c.selection) << key.toStdString();
    }
}

TEST_F(ChartViewTest, DrawsTheNewestSubgroupsWithTheOutlierAboveTheUpperLimit)
{
    // The outlier is number 30, inside the window 16 to 40 that the chart opens with.
    AddSubgroups(kKey, 40, 30, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->m_ChartType, "X");
    EXPECT_EQ(chart->m_FirstShown, 16);
    EXPECT_EQ(chart->m_LastShown, 40);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();

    const QImage image = Picture(chart);
    const QRect band = chart->m_PlotImageRect[0];
    // The loops below read pixels without clipping, so the plot has to lie wholly inside the
    // picture.
    ASSERT_TRUE(image.rect().contains(band)) << band.x() << "," << band.y() << " " << band.width();
    // One red point, the outlier; the others green; the upper control limit
    // runs across the plot as a grey bar above the green points.
    const int red = PointColumn(chart, kRed);
    ASSERT_GT(red, band.left());
    const stats::StatisticsBlock& s = chart->Statistics();
    // The rest of the test rests on this: the outlier's average of 12 has to exceed the limit even
    // though it takes part in the data.
    EXPECT_GT(12.0, s.m_UCL);
    // Repeats the chart's own scaling for the upper plot: the distance above the scale's minimum,
    // times the pixels per unit, taken off the bottom pixel because y grows downwards.
    const int uclY = chart->m_PlotBottomPixel[0]
                     - int(std::lround((s.m_UCL - chart->m_ScaleMinimum[0]) * chart->m_PixelsPerUnit[0]));
    int grey = 0;
    // Counts columns, not pixels: a column scores once if any of three rows around the computed
    // height is grey, which allows for a pixel of rounding.
    for (int x = band.left(); x <= band.right(); ++x)
        for (int dy = -1; dy <= 1; ++dy)
            if (image.pixel(x, uclY + dy) == 0xFF808080) {
                ++grey;
                break;
            }
    // Half the width is enough, since points and lines may cover parts of the bar.
    EXPECT_GT(grey, band.width() / 2);
    // The red point lies above the limit bar.
    int redTop = -1;
    // Searches from the top and stops at the first red pixel, so it is the point's upper edge that
    // is compared with the limit.
    for (int y = band.top(); y <= band.bottom() && redTop < 0; ++y)
        if (image.pixel(red, y) == kRed)
            redTop = y;
    EXPECT_LT(redTop, uclY);
}

TEST_F(ChartViewTest, AnInvalidatedOutlierIsNoRedPoint)
{
    AddSubgroups(kKey, 40, 30, kAllSubgroups);
    // Changed in the file before the chart opens. The outlier is the only subgroup with a first
    // sample of 12, so no other is touched.
    Sql("UPDATE [" + StoredTableName(kKey) + "] SET [Invalidated] = 'Y' WHERE [Sample 1] = 12");
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    // Number 30 is still within the window 16 to 40, so the absence of red is due to the mark and
    // not to scrolling.
    EXPECT_EQ(PointColumn(chart, kRed), -1);
    EXPECT_EQ(chart->Statistics().m_NumInvalidSgs, 1);
}

// A P chart whose subgroup sizes vary judges each point by its own limits:
// 21 of 200 (0.105) lies above its limit 0.0793 though under the last
// subgroup's (n 30, 0.1438); 3 of 30 (0.100) lies under its own 0.1183
// though above the others' 0.0630.
TEST_F(ChartViewTest, AnAttributePointIsJudgedByTheLimitsDrawnAtIt)
{
    // The limits come from the pooled rate: 55 of 1430 pieces, 0.0385, in the first case and 40 of
    // 1430, 0.0280, in the second. The odd size 30 stands last in one and in the middle of the
    // other, so using the last subgroup's limits everywhere would get both wrong.
    const struct {
        std::vector<double> pieces, nonconforming;
        bool red;
        QRgb header;
    } cases[] = {
        {{200, 200, 200, 200, 200, 200, 200, 30}, {4, 6, 5, 21, 7, 6, 5, 1}, true, kRed},
        {{200, 200, 30, 200, 200, 200, 200, 200}, {4, 6, 3, 5, 7, 6, 5, 4}, false, 0xFFFFFF00},
    };
    // These three subgroups merely get a chart window open; the attribute data replaces them in
    // the document's memory, not in the file.
    AddSubgroups(kKey, 3);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    for (const auto& c : cases) {
        std::vector<std::pair<QString, double>> counts;
        for (double x : c.nonconforming)
            counts.emplace_back("Scratch", x);
        SetAttributeSubgroups(*m_Doc, counts, c.pieces);
        // The window was opened as an X chart, so its type is switched by hand. The views are then
        // told of the change before the repaint, so that the new data is taken up.
        chart->m_ChartType = "P";
        m_Doc->UpdateAllViews(nullptr);
        Paint(chart);
        EXPECT_EQ(PointColumn(chart, kRed) >= 0, c.red);
        // The panel under the plots, left of its texts.
        const QImage image = Picture(chart);
        // The panel's background sums up the plot: red when a point is outside its limits, yellow
        // when none is.
        EXPECT_EQ(image.pixel(30, image.height() - 25), c.header);
    }
}

// Random attribute subgroups of sizes 5 to 300: the red points in the window
// are those outside the limits worked out here for each subgroup, and the
// panel is red exactly when there is one.
TEST_F(ChartViewTest, RedAttributePointsAreThoseOutsideTheirOwnLimits)
{
    // Runs of columns holding a red pixel in the upper plot: one per point.
    auto redPoints = [](CQuorinChart* chart) {
        const QImage image = Picture(chart);
        // Cut to the picture, since a column or row outside it has no pixel to read.
        const QRect band = chart->m_PlotImageRect[0] & image.rect();
        int points = 0;
        bool inRun = false;
        for (int x = band.left(); x <= band.right(); ++x) {
            bool red = false;
            for (int y = band.top(); y <= band.bottom() && !red; ++y)
                red = image.pixel(x, y) == kRed;
            // A point is several columns wide, so it is counted where red begins after a column
            // without any. Two red points are told apart only if such a column lies between them.
            points += red && !inRun;
            inRun = red;
        }
        return points;
    };
    AddSubgroups(kKey, 3);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    // Adds up the outside points of all rounds, so that the test cannot pass on data that never
    // had one.
    int outsideSeen = 0;
    for (const char* type : {"P", "U", "N"}) {
        for (unsigned seed = 1; seed <= 25; ++seed) {
            // A fixed seed for each round means that a failure, reported with its type and seed,
            // can be run again with the same numbers.
            std::mt19937 rng(seed);
            std::vector<double> pieces;
            std::vector<std::pair<QString, double>> counts;
            double sumN = 0, sumX = 0;
            for (int i = 0; i < 12; ++i) {
                const double n = 5 + rng() % 296;
                // A rate of 0 to 11 percent, tripled for about one subgroup in five so that some
                // leave the limits, then rounded to whole pieces. For 200 pieces, a draw of 7
                // gives 14, or 42 when tripled.
                const double x = std::min(n, std::round(n * (rng() % 12) / 100.0 * (rng() % 5 == 0 ? 3 : 1)));
                pieces.push_back(n);
                counts.emplace_back("Scratch", x);
                sumN += n, sumX += x;
            }
            int outside = 0;
            bool nearLimit = false;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const double n = pieces[i], x = counts[i].second;
                // Both centres are pooled over the twelve subgroups: nonconforming pieces per
                // piece for P and U, the mean count per subgroup for N.
                const double rate = sumX / sumN, np = sumX / pieces.size();
                // An N chart plots the count itself, the other two the count divided by the
                // pieces.
                const double v = *type == 'N' ? x : x / n;
                const double centre = *type == 'N' ? np : rate;
                // Half the distance between the limits, three standard deviations for this
                // subgroup's own n. For N a small subgroup can have fewer pieces than the mean
                // count: 5 pieces with a mean of 12 would give a negative root, so it is held at
                // 0.
                const double half = *type == 'P'   ? 3 * std::sqrt(rate * (1 - rate) / n)
                                    : *type == 'U' ? 3 * std::sqrt(rate / n)
                                                   : 3 * std::sqrt(std::max(0.0, np * (1 - np / n)));
                // So close to a limit, rounding could let the chart and this calculation decide
                // differently, so the whole round is skipped.
                nearLimit = nearLimit || std::fabs(std::fabs(v - centre) - half) < 1e-6;
                // One test serves both sides. A lower limit below zero needs no cutting off,
                // because the plotted values are not negative and cannot fall under it.
                outside += std::fabs(v - centre) > half;
            }
            if (nearLimit)
                continue;
            SetAttributeSubgroups(*m_Doc, counts, pieces);
            chart->m_ChartType = type;
            m_Doc->UpdateAllViews(nullptr);
            Paint(chart);
            EXPECT_EQ(redPoints(chart), outside) << type << " seed " << seed;
            const QImage image = Picture(chart);
            // Checked in both directions: red with at least one point outside, and not red with
            // none.
            EXPECT_EQ(image.pixel(30, image.height() - 25) == kRed, outside > 0) << type << " seed " << seed;
            outsideSeen += outside;
        }
    }
    EXPECT_GT(outsideSeen, 0);
}

// Extended limits with only UCL X and LCL X entered: the ranges (0.2 each)
// are judged by no limit, whether UCL R was left empty (Null) or stored as 0
// by a file of old; an entered UCL R of 0.1 judges them.
TEST_F(ChartViewTest, ARangeLimitLeftEmptyJudgesNoRange)
{
    // uclr goes into the SQL text as it stands, so "Null" leaves the field empty while "0" stores
    // a number; both must act as no limit.
    const struct {
        const char* uclr;
        bool red;
    } cases[] = {{"Null", false}, {"0", false}, {"0.1", true}};
    for (const auto& c : cases) {
        // The value makes each characteristic's name distinct, and its point is taken out: 0.1
        // gives DIAMETER01.
        const QString key = QString("DIAMETER%1 ---- STAMPING").arg(c.uclr).remove('.');
        AddSubgroups(key, 10);
        // The averages are 10.0, well inside 9.7 to 10.3, so any red must come from the ranges.
        Sql(QString("UPDATE [_QDZ2_Char Descriptions] SET [UCLx] = 10.3, [LCLx] = 9.7, [UCLr] = %1, [LCLr] = Null "
                    "WHERE [Characteristic ---- Dept/Process] = '%2'")
                .arg(c.uclr, StoredTableName(key)));
        CQuorinChart* chart = OpenCharacteristic(key);
        ASSERT_NE(chart, nullptr) << c.uclr;
        // Without the entered limits in use, the two cases that expect no red would prove nothing.
        ASSERT_TRUE(chart->Statistics().m_UseExtendedLimits) << c.uclr;
        const QImage image = Picture(chart);
        int red = 0;
        // The ranges are drawn in the lower plot, so all plots are searched. The validity test
        // comes first and keeps pixel() from being asked outside the picture.
        for (const QRect& plot : chart->m_PlotImageRect)
            for (int y = plot.top(); y <= plot.bottom(); ++y)
                for (int x = plot.left(); x <= plot.right(); ++x)
                    red += image.valid(x, y) && image.pixel(x, y) == kRed;
        EXPECT_EQ(red > 0, c.red) << c.uclr;
    }
}

TEST_F(ChartViewTest, KeysStepTheShownSubgroupsAndMoveThePoints)
{
    AddSubgroups(kKey, 40, 30, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    const int before = PointColumn(chart, kRed);

    Type(chart, '-');
    Paint(chart);
    EXPECT_EQ(chart->m_FirstShown, 15);
    EXPECT_EQ(chart->m_LastShown, 39);
    const int after = PointColumn(chart, kRed);
    // Stepping back by one puts subgroup 30 in the sixteenth place instead of the fifteenth, so
    // its point moves right.
    EXPECT_GT(after, before);

    Type(chart, '+');
    Paint(chart);
    EXPECT_EQ(chart->m_FirstShown, 16);
    // The same window has to put the point in exactly the same column again.
    EXPECT_EQ(PointColumn(chart, kRed), before);
    // The newest subgroup is already shown: "+" leaves the window.
    Type(chart, '+');
    Paint(chart);
    EXPECT_EQ(chart->m_FirstShown, 16);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(ChartViewTest, TheScrollBarShowsOnlyWithMoreSubgroupsAndMovesTheWindow)
{
    AddSubgroups(kKey, 100, 0, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->m_FirstShown, 76);
    QScrollBar* bar = chart->m_pScrollBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    // The window starts at 100 - 25 + 1 = 76, with 75 subgroups before it. At 40 bar units for
    // each that makes 3000.
    EXPECT_EQ(bar->value(), 3000);

    // A page is 1000 units or 25 subgroups, from 76 to 51; the single step further down is 40
    // units or one subgroup, from 51 to 52.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    Paint(chart);
    EXPECT_EQ(bar->value(), 2000);
    EXPECT_EQ(chart->m_FirstShown, 51);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Paint(chart);
    EXPECT_EQ(bar->value(), 2040);
    EXPECT_EQ(chart->m_FirstShown, 52);

    // Imitates a drag: Qt reports the handle as moved by the user only while the slider is down,
    // so the position is set between pressing and releasing.
    bar->setSliderDown(true);
    bar->setSliderPosition(0);
    bar->setSliderDown(false);
    Paint(chart);
    EXPECT_EQ(chart->m_FirstShown, 1);
    EXPECT_EQ(chart->m_LastShown, 25);
}

// Samples of 9e999 and -9e999, as any program may store them: they are
// missing, the subgroup's average is that of the others, and the chart
// draws its points as ever.
TEST_F(ChartViewTest, InfiniteSamplesAreMissingAndTheChartDrawsAsEver)
{
    AddSubgroups(kKey, 12);
    // The numbers lie beyond the range of a double and so count as infinite. The time picks out
    // subgroup 5, which the fixture stamped with five minutes past midnight.
    partfiles::RunRawSql(m_Part + ".MDB", "UPDATE \"" + StoredTableName(kKey) +
                                              "\" SET \"Sample 1\" = 9e999, \"Sample 2\" = -9e999 WHERE \"Time\" = "
                                              "'1899-12-30 00:05:00'");
    // The message comes while the chart is being opened, so its answer has to be queued
    // beforehand.
    m_Prompts.Answer(platform::IDOK);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Unreadable Values");
    const stats::StatisticsBlock& b = chart->Statistics();
    ASSERT_EQ(b.m_NumSgs, 12);
    // Index 4 is subgroup 5: with two samples left out, its average is 30.1 / 3 = 10.033. The next
    // subgroup still averages its full five samples and shows that the damage stays in one place.
    EXPECT_NEAR(b.m_UpperValues[4], (10.1 + 10.0 + 10.0) / 3, 1e-9);
    EXPECT_NEAR(b.m_UpperValues[5], 10.0, 1e-9);
    const QImage picture = Picture(chart);
    EXPECT_GT(testing_support::CountPixels(picture, 0x00FF00, chart->m_PlotImageRect[0]), 0);
}

TEST_F(ChartViewTest, ABadSubgroupSizeIsToldOnceAfterThePaint)
{
    AddSubgroups(kKey, 12);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(m_Prompts.Shown().isEmpty());

    // Set in the document after a first, silent opening, so the message can come only from the
    // repaint with the bad size.
    m_Doc->m_SgSize = 0;
    m_Prompts.Answer(platform::IDOK);
    m_Doc->UpdateAllViews(nullptr);
    Paint(chart);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"SG size is bad! Contact QDZ"});
    // value(0) gives an empty prompt if none was shown, so a failure is reported here instead of
    // reading past the end of the list.
    EXPECT_EQ(m_Prompts.Shown().value(0).caption, "Quorin");
    // A paint that only copies the picture tells nothing again.
    chart->update();
    // update() merely schedules a paint; Settle lets it happen before the count is checked again.
    Settle();
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
}

// With NOCLEAR87 the flags raised before the repaint are still up at its end.
TEST_F(ChartViewTest, FpdebugNamesTheFloatingPointFlagsLeftByTheRepaint)
{
    AddSubgroups(kKey, 5);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    m_App.m_SpecialOptions = "fpdebug,NOCLEAR87";
    m_Prompts.Answer(platform::IDOK);
    // Raised after the chart has opened, so that the repaints of the opening can neither report
    // nor clear it.
    std::feraiseexcept(FE_DIVBYZERO);
    m_Doc->UpdateAllViews(nullptr);
    Paint(chart);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    const QString text = m_Prompts.Shown()[0].text;
    EXPECT_TRUE(text.startsWith("Current fp status in Quorinch::OnDraw(end) = ")) << text.toStdString();
    // The last four characters are the status in hexadecimal. Only the division bit is tested,
    // because the drawing may have raised other flags as well.
    EXPECT_TRUE(text.right(4).toInt(nullptr, 16) & FE_DIVBYZERO) << text.toStdString();
    EXPECT_EQ(text.size(), QString("Current fp status in Quorinch::OnDraw(end) = ").size() + 4);
    // Reporting also clears the flag, so that it does not turn up again in a later report.
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO));
}

TEST_F(ChartViewTest, TheTitleFollowsTheTitlebarOptionOnActivation)
{
    // The option is read without regard to case, and DEPTONLY prevails over FILE when both are
    // given. A name without the dashes has no department, which leaves the title with nothing
    // after "Dept: ".
    const struct {
        const char* options;
        const char* key;
        const char* title;
    } cases[] = {
        {"TITLEBAR=FILE", "DIAMETER ---- STAMPING", "PN101,DIAMETER ---- STAMPING"},
        {"titlebar=partno", "DIAMETER ---- STAMPING", "PN101,DIAMETER ---- STAMPING"},
        {"TITLEBAR=CHARONLY", "DIAMETER ---- STAMPING", "Char: DIAMETER"},
        {"TITLEBAR=FILE,TITLEBAR=DEPTONLY", "DIAMETER ---- STAMPING", "Dept: STAMPING"},
        {"TITLEBAR=DEPTONLY", "DIAMETER", "Dept: "},
    };
    AddSubgroups(kKey, 5);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    for (const auto& c : cases) {
        m_App.m_SpecialOptions = c.options;
        // The name is put into the document directly, so one open chart can serve all the cases.
        m_Doc->m_CurrentChar = c.key;
        chart->UpdateFrameTitle(true);
        EXPECT_EQ(m_Doc->GetTitle(), c.title) << c.options;
    }
    // Without the option, activation has to leave a title set elsewhere as it is.
    m_App.m_SpecialOptions = "";
    m_Doc->SetTitle("kept");
    chart->UpdateFrameTitle(true);
    EXPECT_EQ(m_Doc->GetTitle(), "kept");
}

TEST_F(ChartViewTest, ActivationHidesTheAttributePadAndAsksForTheChartToolbar)
{
    AddSubgroups(kKey, 5);
    // Without a WHERE the change applies to each row of the table. It is made before opening, so
    // that the chart comes up as type R, which still counts as variable data for the toolbar.
    Sql("UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'RAIN'");
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->m_ChartType, "R");
    EXPECT_EQ(m_Frame.ToolbarIds(m_Frame.m_wndToolBar), shell::VariableButtonSet());
    QWidget pad;
    m_Frame.m_pAttributePad = &pad;

    pad.show();
    // Opening the attribute chart activates it, which has to hide the pad and exchange the
    // toolbar's buttons.
    CmyMDIChildWnd* attribute = OpenChart(NewDoc(1, "P"));
    Settle();
    EXPECT_FALSE(pad.isVisible());
    EXPECT_EQ(m_Frame.ToolbarIds(m_Frame.m_wndToolBar), shell::AttributeButtonSet());

    pad.show();
    // The active window of the area is the chart's parent, not the chart itself. Going back has to
    // bring the variable buttons again.
    m_Frame.MdiArea()->setActiveSubWindow(qobject_cast<CmyMDIChildWnd*>(chart->parentWidget()));
    Settle();
    EXPECT_FALSE(pad.isVisible());
    EXPECT_EQ(m_Frame.ToolbarIds(m_Frame.m_wndToolBar), shell::VariableButtonSet());

    // Deactivating alone hides the pad and leaves the toolbar.
    pad.show();
    // Passing false stands for losing the activation without another chart gaining it.
    chart->UpdateFrameTitle(false);
    Settle();
    EXPECT_FALSE(pad.isVisible());
    EXPECT_EQ(m_Frame.ToolbarIds(m_Frame.m_wndToolBar), shell::VariableButtonSet());
    // pad is a local that ends with the test, while the fixture closes the remaining windows
    // afterwards; the frame must not be left pointing to it.
    m_Frame.m_pAttributePad = nullptr;
    attribute->close();
}

TEST_F(ChartViewTest, AnUpdatedSubgroupRefreshesThisChartsStationLineOnly)
{
    // Holds the time still, so that the stamp written to the station line can be compared as text.
    platform::ScopedManualClock clock({2004, 10, 26, 9, 5, 7, 0});
    AddSubgroups(kKey, 30);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    const int first = chart->m_FirstShown;

    // Switched on after the opening, so that the repaint below is the one that meets the prepared
    // station file.
    m_App.m_KenoviewMode = "ENABLED";
    m_App.m_LogFolder = m_Dir.path();
    m_App.m_StationFile = "ST1.txt";
    const QString other = "X:\\OTHER,GEAR.MDB****PN9,BORE ---- LATHE,10/01/2004 07:00:00, 0.500,10/01/2004 07:00:00";
    // Same folder, file, part and characteristic as the open chart, which is how the line is
    // found. Its value of 0.100 and its last time are stale and must be replaced; the first time
    // has to stay.
    const QString mine = m_Doc->m_Folder + ",PN101.MDB****PN101," + kKey
                         + ",10/01/2004 07:00:00, 0.100,10/01/2004 07:00:00";
    {
        // The inner block closes the file, and so writes it out, before the chart gets to read it.
        QFile file(m_Dir.filePath("ST1.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((other + "\r\n" + mine + "\r\n").toUtf8());
    }
    // An updated subgroup refreshes the line but keeps the window; the repaint takes the flag
    // back, so the next one does not do the work again.
    m_Doc->m_SgUpdated = true;
    m_Doc->UpdateAllViews(nullptr);
    Paint(chart);
    EXPECT_FALSE(m_Doc->m_SgUpdated);
    EXPECT_EQ(chart->m_FirstShown, first);

    // Mean 10, R-bar 0.2, sigma 0.2 / 2.326: Cpk 0.5 / (3 sigma) = 1.938.
    QFile file(m_Dir.filePath("ST1.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Skipping empty parts drops the piece after the last line end, so two stored lines count as
    // two.
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], other);
    EXPECT_EQ(lines[1], m_Doc->m_Folder + ",PN101.MDB****PN101," + kKey
                            + ",10/01/2004 07:00:00, 1.938,10/26/2004 09:05:07");
}

TEST_F(ChartViewTest, WithoutStationModeNoStationFileIsWritten)
{
    AddSubgroups(kKey, 5);
    m_App.m_KenoviewMode = "DISABLED";
    // Folder and file name are both given, so the mode is all that keeps the file from being
    // written.
    m_App.m_LogFolder = m_Dir.path();
    m_App.m_StationFile = "ST1.txt";
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    // Claims a new subgroup, an event that would call for a refresh if the mode were on.
    m_Doc->m_NewSgAdded = true;
    m_Doc->UpdateAllViews(nullptr);
    Paint(chart);
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("ST1.txt")));
}

TEST_F(ChartViewTest, ANewSubgroupBringsBackTheNewestAfterScrolling)
{
    AddSubgroups(kKey, 40, 0, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    Type(chart, '-');
    Type(chart, '-');
    Paint(chart);
    EXPECT_EQ(chart->m_FirstShown, 14);
    // A changed subgroup must not pull the user away from the place scrolled to.
    m_Doc->m_SgUpdated = true;
    m_Doc->UpdateAllViews(nullptr);
    Paint(chart);
    EXPECT_EQ(chart->m_FirstShown, 14);
    // The flag alone brings the window back: no subgroup is stored, so the newest window is still
    // 16 to 40.
    m_Doc->m_NewSgAdded = true;
    m_Doc->UpdateAllViews(nullptr);
    Paint(chart);
    EXPECT_EQ(chart->m_FirstShown, 16);
}

} // namespace
