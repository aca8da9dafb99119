// View > Text Size: the size chosen, its check mark in the menu, and the
// chart windows drawn again with their texts at that size.
#include "tests/shell/copy/ChartWindowFixture.h"

#include <QApplication>
#include <QMenu>

namespace {

// Global Default, Small, Normal, Large, Extra Large.
constexpr int kGlobalDefault = 32873, kSmall = 32869, kNormal = 32870, kLarge = 32871, kExtraLarge = 32872;
// CheckedSizes walks this list and no other, so a size item left out here could keep a stale check
// mark without a test noticing.
const QList<int> kSizeIds = {kGlobalDefault, kSmall, kNormal, kLarge, kExtraLarge};

// Choose triggers a size command and lets the windows settle; CheckedSizes then reads the marks in
// the menu, and TitleHeight measures the result in the chart's picture.
class TextSizeTest : public ChartWindowFixture {
protected:
    ~TextSizeTest() override
    {
        // Closing one popup can bring up the one beneath it, as when a submenu hangs from an open
        // menu, so the loop runs until none is active. This happens before the base destructor
        // closes the windows.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    QList<int> CheckedSizes()
    {
        // A list rather than a single id, so that two marks at once, or none, also fail a
        // comparison.
        QList<int> checked;
        for (int id : kSizeIds)
            if (m_Frame.Commands().Action(id)->isChecked())
                checked << id;
        return checked;
    }

    void Choose(int id)
    {
        EXPECT_TRUE(m_Frame.Commands().Trigger(id)) << id;
        Settle();
    }

    QMenu* TextSizeMenu() const
    {
        // The menu is looked up on each call because the frame shows another one once a chart is
        // open. The text is matched with its ampersand, which marks the shortcut letter.
        for (QAction* item : m_Frame.TopMenu("View")->actions())
            if (item->menu() && item->text() == "Text Si&ze")
                return item->menu();
        return nullptr;
    }

    // Rows above the upper plot that hold the blue ink of its title.
    static int TitleHeight(CQuorinChart* chart)
    {
        const QImage image = Picture(chart);
        const QRect plot = chart->m_PlotImageRect[0];
        int top = -1, bottom = -1;
        // Only the rows above the plot are read. With blue ink first on row 12 and last on row 25
        // the height is 25 - 12 + 1 = 14; rows without ink in between count too, and no ink at all
        // gives 0.
        for (int y = 0; y < plot.top(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // White, grey and red fail this test. The pale edge of a letter counts only if
                // blue enough: (200, 200, 255) passes since 255 > 240, (230, 230, 255) does not
                // since 255 is below 270.
                if (c.blue() > c.red() + 40) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    break;
                }
            }
        return top < 0 ? 0 : bottom - top + 1;
    }
};

TEST_F(TextSizeTest, EachChoiceSetsTheSizeAndMovesTheCheckMark)
{
    // Large stands twice in a row to show that choosing the current size again keeps its mark
    // instead of switching it off.
    const struct {
        int id, size;
    } choices[] = {
        {kLarge, 3}, {kLarge, 3}, {kSmall, 1}, {kExtraLarge, 4}, {kNormal, 2}, {kGlobalDefault, 0},
    };
    for (const auto& c : choices) {
        Choose(c.id);
        EXPECT_EQ(m_App.m_TextSize, c.size) << c.id;
        EXPECT_EQ(CheckedSizes(), QList<int>{c.id}) << c.id;
    }
}

TEST_F(TextSizeTest, TheItemsWorkInBothMenusAndShowTheSizeWhenOpened)
{
    ASSERT_EQ(m_Frame.ShownMenu(), 3);
    QMenu* sizes = TextSizeMenu();
    ASSERT_NE(sizes, nullptr);
    for (QAction* item : sizes->actions())
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    Choose(kSmall);
    EXPECT_EQ(m_App.m_TextSize, 1);

    ASSERT_NE(OpenChartWindow(), nullptr);
    ASSERT_EQ(m_Frame.ShownMenu(), 129);
    // A size set elsewhere is marked as soon as the View menu opens.
    m_App.m_TextSize = 3;
    QMenu* view = m_Frame.TopMenu("View");
    // The size was set past the command, so the mark may still be on Small from the choice above;
    // opening the menu has to move it.
    view->popup(QPoint(10, 10));
    Settle();
    EXPECT_EQ(CheckedSizes(), QList<int>{kLarge});
    view->close();
    ASSERT_NE(TextSizeMenu(), nullptr);
    for (QAction* item : TextSizeMenu()->actions())
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
}

TEST_F(TextSizeTest, LargerSizesDrawTallerChartTexts)
{
    CQuorinChart* chart = OpenChartWindow({900, 700});
    ASSERT_NE(chart, nullptr);
    const int before = TitleHeight(chart);
    // Starting from 0 makes the first comparison also prove that title ink was found.
    int last = 0;
    for (int id : {kSmall, kNormal, kLarge, kExtraLarge}) {
        Choose(id);
        const int height = TitleHeight(chart);
        EXPECT_GT(height, last) << id;
        last = height;
    }
    // Without FONT1= the global default is the normal size.
    Choose(kGlobalDefault);
    EXPECT_EQ(TitleHeight(chart), before);
    const QImage globalDefault = Picture(chart);
    Choose(kNormal);
    EXPECT_EQ(Picture(chart), globalDefault);
}

TEST_F(TextSizeTest, TheGlobalDefaultTakesTheSizeOfFont1)
{
    CQuorinChart* chart = OpenChartWindow();
    ASSERT_NE(chart, nullptr);
    const struct {
        const char* options;
        int sameAs;
    } cases[] = {{"FONT1=0.8", kSmall}, {"FONT1=1.3", kExtraLarge}, {"FONT1=1.0", kNormal}};
    for (const auto& c : cases) {
        m_App.m_SpecialOptions = c.options;
        Choose(c.sameAs);
        const QImage chosen = Picture(chart);
        Choose(kGlobalDefault);
        EXPECT_EQ(Picture(chart), chosen) << c.options;
        // The picture must differ at another size, or the equality above would prove nothing.
        // Normal is compared with Large, the others with Normal.
        Choose(c.sameAs == kNormal ? kLarge : kNormal);
        EXPECT_NE(Picture(chart), chosen) << c.options;
    }
}

TEST_F(TextSizeTest, EveryChartWindowIsDrawnAgain)
{
    CQuorinChart* first = OpenChartWindow({500, 400});
    ASSERT_NE(first, nullptr);
    // A second window on the same document becomes the active one, so growth in the first shows
    // that the redraw reaches inactive windows.
    CmyMDIChildWnd* second = OpenChart(static_cast<CQuorinDoc*>(first->GetDocument()));
    ASSERT_NE(second, nullptr);
    second->resize(500, 400);
    Settle();
    auto* other = dynamic_cast<CQuorinChart*>(second->widget());
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(m_Frame.ActiveChild(), second);
    const int firstBefore = TitleHeight(first), otherBefore = TitleHeight(other);

    Choose(kExtraLarge);
    EXPECT_GT(TitleHeight(first), firstBefore);
    EXPECT_GT(TitleHeight(other), otherBefore);
}

TEST_F(TextSizeTest, StickyCheckOpensTheTextSizeMenuAgain)
{
    ASSERT_NE(OpenChartWindow(), nullptr);
    Choose(kLarge);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // With this option the choice leaves the View menu and its submenu open; the fixture's
    // destructor closes them.
    m_App.m_SpecialOptions = "STICKYCHECK";
    Choose(kSmall);
    EXPECT_TRUE(m_Frame.TopMenu("View")->isVisible());
    EXPECT_TRUE(TextSizeMenu()->isVisible());
    EXPECT_EQ(CheckedSizes(), QList<int>{kSmall});
}

} // namespace
