// The subgroup information window: made hidden by the main frame, grown by
// the lines of a panel and placed beside the chart, its colours, Close, and
// View / Edit bringing the subgroup into an entry window.
#include "entry/info/SubgroupInfoDlg.h"
#include "entry/view/SgrpView.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/app/charts_view/ChartViewFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>

namespace {

using namespace chartviewtest;

// Looks the dialog and its controls up afresh on each call, by control id, so the tests can
// compare rectangles and texts directly with plain numbers.
class SubgroupInfoTest : public ChartViewTest {
protected:
    // The date expected after a click on the chart, 10/25/2004, is written in this format.
    SubgroupInfoTest() { m_App.m_DateFormat = "%m/%d/%Y"; }

    // The cast gives null when the frame has no window of this type. The first test asserts that
    // it does, and the helpers below use the result without checking it.
    CSubgroupInfoDlg* Info() { return dynamic_cast<CSubgroupInfoDlg*>(m_Frame.SubgroupInfoWindow()); }
    QRect Rect(int id) { return platform::FindControl(Info(), id)->geometry(); }
    QString Text(int id) { return platform::Control<QLabel>(Info(), id)->text(); }

    // Each line ends in a newline, the last one too: Panel(2) has the values "1.000\n2.000\n" and
    // a count of 2. A test that measures the shown text must therefore drop the final character.
    static chartview::SubgroupPanel Panel(int lines)
    {
        chartview::SubgroupPanel panel;
        for (int i = 1; i <= lines; ++i) {
            panel.titles += QString("Sample %1:\n").arg(i);
            panel.values += QString("%1.000\n").arg(i);
        }
        panel.count = lines;
        return panel;
    }

    // A click on the out-of-control subgroup, drawn red.
    void ClickRedSubgroup(CQuorinChart* chart)
    {
        // The red column supplies x and the middle of the first plot supplies y, so the click need
        // not hit the drawn point's height for subgroup 12 to be picked.
        const QPoint p(PointColumn(chart, kRed), chart->m_PlotImageRect[0].center().y());
        QMouseEvent press(QEvent::MouseButtonPress, p, chart->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &press);
        Paint(chart);
    }

    // Searches the whole MDI area, so minimised and inactive entry windows are counted as well.
    QList<CSgrpView*> EntryViews() const { return m_Frame.MdiArea()->findChildren<CSgrpView*>(); }
};

TEST_F(SubgroupInfoTest, TheFrameMakesTheWindowHiddenAndNotesItsRectangles)
{
    CSubgroupInfoDlg* info = Info();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(info->m_GroupBox->title(), " Subgroup Information ");
    // The sizes before any panel is shown. The next test builds on them: height 89, group 54,
    // labels 13 and buttons at 62 each gain the same number of pixels.
    EXPECT_EQ(m_Frame.m_InfoWindowRect, QRect(0, 0, 210, 89));
    EXPECT_EQ(m_Frame.m_InfoGroupRect, QRect(6, 3, 197, 54));
    EXPECT_EQ(m_Frame.m_InfoTitlesRect, QRect(14, 29, 103, 13));
    EXPECT_EQ(m_Frame.m_InfoDataRect, QRect(123, 29, 72, 13));
    EXPECT_EQ(m_Frame.m_InfoCloseRect, QRect(24, 62, 60, 23));
    EXPECT_EQ(m_Frame.m_InfoViewEditRect, QRect(99, 62, 86, 23));
    EXPECT_EQ(platform::Control<QAbstractButton>(info, 1013)->text(), "View / Edit");
    EXPECT_EQ(platform::Control<QAbstractButton>(info, 2)->text(), "Close");
}

TEST_F(SubgroupInfoTest, APanelGrowsTheWindowByItsLinesAndEveryLineShows)
{
    CSubgroupInfoDlg* info = Info();
    const QRect client(0, 0, 1000, 700), chart(400, 100, 300, 300);
    // One line fits the 13 pixel labels, so the window must not grow; twelve lines do not fit.
    for (int lines : {1, 12}) {
        SCOPED_TRACE(lines);
        info->ShowPanel(Panel(lines), chart, client);
        // The growth is read off the window instead of being worked out from a font height, so the
        // test holds for any line spacing. What it checks is that every control follows by this
        // same amount.
        const int extra = info->height() - 89;
        EXPECT_EQ(extra > 0, lines > 1);
        EXPECT_TRUE(info->isVisible());
        EXPECT_EQ(info->size(), QSize(210, 89 + extra));
        EXPECT_EQ(Rect(1016), QRect(6, 3, 197, 54 + extra));
        EXPECT_EQ(Rect(1014), QRect(14, 29, 103, 13 + extra));
        EXPECT_EQ(Rect(1015), QRect(123, 29, 72, 13 + extra));
        // The buttons keep their size and only move down, whereas the group and the two labels
        // above grow in height.
        EXPECT_EQ(Rect(2), QRect(24, 62 + extra, 60, 23));
        EXPECT_EQ(Rect(1013), QRect(99, 62 + extra, 86, 23));
        for (int id : {1014, 1015}) {
            const auto* label = platform::Control<QLabel>(info, id);
            const QString shown = label->text().chopped(1); // the last line's end shows nothing
            // Lays the text out in the label's own rectangle and alignment. A bottom below the
            // label's bottom would mean that the last line is clipped.
            EXPECT_LE(label->fontMetrics().boundingRect(label->rect(), int(label->alignment()), shown).bottom(),
                      label->rect().bottom())
                << "the last line of " << id << " shows";
        }
        EXPECT_EQ(Text(1014), Panel(lines).titles);
        EXPECT_EQ(Text(1015), Panel(lines).values);
        EXPECT_TRUE(info->windowFlags() & Qt::WindowStaysOnTopHint);
        info->OnCancel();
    }
}

TEST_F(SubgroupInfoTest, TheWindowStandsBesideTheChart)
{
    CSubgroupInfoDlg* info = Info();
    const QRect client(0, 0, 1000, 700);
    // A one-line window is 210 x 89, so half its width is 105. First case: 400 - 105 = 295, and
    // the chart's middle row 249 less 44 is 205. Second: 50 - 105 is negative, so the right edge
    // serves, 350 - 105 = 245. Third: the right edge gives 980 - 105 = 875, and 875 + 210 passes
    // the client's 1000.
    const struct {
        QRect chart;
        QPoint at;
    } cases[] = {
        {{400, 100, 300, 300}, {295, 205}}, // half of it over the chart's left edge
        {{50, 100, 300, 300}, {245, 205}},  // no room on the left: over its right edge
        {{50, 0, 930, 60}, {3, 3}},         // room on neither side: at the client's edge
    };
    for (const auto& c : cases) {
        info->ShowPanel(Panel(1), c.chart, client);
        EXPECT_EQ(info->pos(), c.at) << c.chart.x() << "," << c.chart.width();
        info->OnCancel();
    }
    // Shown again with as many lines, the window stays where the user put it.
    info->ShowPanel(Panel(3), cases[0].chart, client);
    info->move(600, 400);
    // Read back instead of assuming (600, 400), because a window system may adjust a requested
    // position.
    const QPoint placed = info->pos();
    // Another chart is passed on purpose: placing the window anew would take it to that chart's
    // side.
    info->ShowPanel(Panel(3), cases[1].chart, client);
    EXPECT_EQ(info->pos(), placed);
}

TEST_F(SubgroupInfoTest, YellowWithColouredButtonTexts)
{
    CSubgroupInfoDlg* info = Info();
    info->ShowPanel(Panel(2), QRect(400, 100, 300, 300), QRect(0, 0, 1000, 700));
    const QImage picture = info->grab().toImage();
    // Opaque yellow as ARGB. Both sampled points lie outside the group box, which spans x 6 to
    // 202, so they test the window's own background.
    EXPECT_EQ(picture.pixel(2, 2), 0xFFFFFF00u);
    EXPECT_EQ(picture.pixel(Rect(1016).right() + 3, Rect(1016).bottom()), 0xFFFFFF00u);
    EXPECT_EQ(platform::FindControl(info, 2)->palette().color(QPalette::ButtonText), QColor(128, 0, 0));
    EXPECT_EQ(platform::FindControl(info, 1013)->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
}

TEST_F(SubgroupInfoTest, AClickShowsTheSubgroupAndCloseTakesTheHighlightAway)
{
    AddSubgroups(kKey, 20, 12, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    ClickRedSubgroup(chart);
    // The remaining checks mean nothing unless the click picked subgroup 12, hence the assertion.
    ASSERT_EQ(m_App.m_HighlightedSubgroup, 12);
    CSubgroupInfoDlg* info = Info();
    EXPECT_TRUE(info->isVisible());
    // Date, time and first value come first in this order; only the start is compared, so further
    // lines may follow.
    EXPECT_TRUE(Text(1015).startsWith("10/25/2004\n00:12:00\n12.000\n")) << qPrintable(Text(1015));
    const QRect chartOnScreen(chart->mapToGlobal(QPoint(0, 0)), chart->size());
    // Centred on the chart, give or take the frame the window system adds.
    EXPECT_NEAR(info->frameGeometry().center().y(), chartOnScreen.center().y(), 2);

    platform::PressButton(info, 2);
    Paint(chart);
    EXPECT_FALSE(info->isVisible());
    // Zero stands for no highlighted subgroup. Closing drops the highlight but leaves the chart
    // linked.
    EXPECT_EQ(m_App.m_HighlightedSubgroup, 0);
    EXPECT_EQ(m_App.m_pLinkedChart, chart);
}

TEST_F(SubgroupInfoTest, ViewEditOpensAnEntryWindowOnTheSubgroupWhenThereIsNone)
{
    AddSubgroups(kKey, 20, 12, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    ClickRedSubgroup(chart);
    // Makes sure that the single entry window counted below was opened by the button.
    ASSERT_TRUE(EntryViews().isEmpty());
    platform::PressButton(Info(), 1013);
    Settle();
    ASSERT_EQ(EntryViews().size(), 1);
    CSgrpView* view = EntryViews()[0];
    EXPECT_EQ(m_Frame.ActiveChild()->widget(), view);
    EXPECT_FALSE(Info()->isVisible());
    // This index counts from 0 while the status pane and the highlight count from 1, so 11 here
    // and 12 below are the same subgroup.
    EXPECT_EQ(view->m_CurrentSubgroup, 11);
    EXPECT_EQ(view->FieldEdit(1)->GetWindowText(), "00:12:00");
    EXPECT_EQ(view->FieldEdit(2)->GetWindowText(), "12.000");
    EXPECT_EQ(m_Frame.SubgroupPane(), "Subgroup #12");
    // Unlike Close, View / Edit hides the window and leaves the highlight in place.
    EXPECT_EQ(m_App.m_HighlightedSubgroup, 12);
}

TEST_F(SubgroupInfoTest, ViewEditRestoresAMinimisedEntryWindowAndLeavesItsEdit)
{
    m_App.m_UserLevel = "1";
    m_App.m_FunctionLevels[8] = "1,2,3";
    AddSubgroups(kKey, 20, 12, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    // Kept now, because the command below makes the new entry window the active child.
    CmyMDIChildWnd* chartFrame = m_Frame.ActiveChild();
    m_Frame.Commands().Trigger(32798);
    Settle();
    ASSERT_EQ(EntryViews().size(), 1);
    CSgrpView* view = EntryViews()[0];
    view->Toggle()->click(); // editing the newest subgroup
    ASSERT_TRUE(view->Toggle()->isChecked());
    m_Frame.ActiveChild()->showMinimized();
    // Puts the chart in front again, so that the click happens while the entry window is minimised
    // and inactive.
    m_Frame.MdiArea()->setActiveSubWindow(chartFrame);
    Settle();
    ClickRedSubgroup(chart);
    platform::PressButton(Info(), 1013);
    Settle();
    // The existing window is reused; no second one may open.
    EXPECT_EQ(EntryViews().size(), 1);
    auto* entryFrame = qobject_cast<CmyMDIChildWnd*>(view->parentWidget());
    EXPECT_FALSE(entryFrame->isMinimized());
    EXPECT_EQ(m_Frame.ActiveChild(), entryFrame);
    // The edit begun on the newest subgroup has ended, and the form now stands on the clicked one.
    EXPECT_FALSE(view->Toggle()->isChecked());
    EXPECT_EQ(view->m_CurrentSubgroup, 11);
    EXPECT_EQ(view->FieldEdit(1)->GetWindowText(), "00:12:00");
}

TEST_F(SubgroupInfoTest, TheKeyboardFocusStaysInTheMainFrame)
{
    CSubgroupInfoDlg* info = Info();
    info->ShowPanel(Panel(2), QRect(400, 100, 300, 300), QRect(0, 0, 1000, 700));
    Settle();
    // The first pass moves the window and the second releases the mouse over it. Each pass
    // activates the window first, since otherwise the main frame would simply have stayed active.
    for (int step = 0; step < 2; ++step) {
        info->activateWindow();
        Settle();
        if (step == 0) {
            info->move(info->pos() + QPoint(30, 20));
        } else {
            const QPoint p(5, 5);
            // The button state is empty because at a release the left button is no longer held.
            QMouseEvent release(QEvent::MouseButtonRelease, p, info->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(info, &release);
        }
        Settle();
        EXPECT_EQ(QApplication::activeWindow(), &m_Frame) << (step == 0 ? "after a move" : "after a click");
    }
}

} // namespace
