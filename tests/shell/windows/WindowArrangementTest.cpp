// The auto-tile grid, tiling as windows open and close, the Window menu's
// arrangement commands and the Auto Tile Options dialog.
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/shell/windows/WindowsFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// One row of the table: the input is n windows, a tile size and the auto tile switch, and the rest
// is the expected result. CalcNextWindowSize gives back no row count, so down is checked only
// through the height of the cell.
struct GridCase {
    int n;
    int tileSize;
    bool autoTileOn;
    int across;
    int down;
    int cells;
};

TEST(AutoTileGrid, HoldsAMultipleOfTheTileSizeInRowsAsSquareAsPossible)
{
    // The window count is first raised to a multiple of the tile size: 9 windows with a size of 8
    // need 16 cells, hence 4 by 4, and 4 windows with a size of 6 get 3 by 2. A count of 0 still
    // gives one cell.
    const GridCase cases[] = {
        {1, 1, true, 1, 1, 1},  {2, 1, true, 2, 1, 2},  {3, 1, true, 3, 1, 3},   {4, 1, true, 2, 2, 4},
        {5, 1, true, 3, 2, 6},  {6, 1, true, 3, 2, 6},  {7, 1, true, 4, 2, 8},   {8, 1, true, 4, 2, 8},
        {9, 1, true, 3, 3, 9},  {10, 1, true, 4, 3, 11}, {4, 6, true, 3, 2, 6},  {0, 1, true, 1, 1, 1},
        {1, 8, true, 4, 2, 8},  {5, 8, true, 4, 2, 8},  {8, 8, true, 4, 2, 8},   {9, 8, true, 4, 4, 16},
        {35, 35, true, 7, 5, 35}, {100, 100, true, 10, 10, 100},
        // Auto tile off: the grid is made for a tile size of 1.
        {4, 6, false, 2, 2, 4},
        // A damaged tile size of 0 counts as 1.
        {5, 0, true, 3, 2, 6},
    };
    // CalcNextWindowSize is handed neither the client size nor the settings; it takes them from
    // the application object. Setting the fields by hand lets the grid be checked without showing
    // a window.
    CQuorinApp app;
    app.m_MdiClientWidth = 1200;
    app.m_MdiClientHeight = 600;
    CInitFrame frame;
    for (const GridCase& c : cases) {
        app.m_AutoTileSize = c.tileSize;
        app.m_AutoTileOn = c.autoTileOn;
        QSize cell;
        int across = 0;
        int cells = 0;
        EXPECT_TRUE(frame.CalcNextWindowSize(c.n, &cell, &across, &cells));
        const std::string what = "n=" + std::to_string(c.n) + " k=" + std::to_string(c.tileSize);
        EXPECT_EQ(across, c.across) << what;
        EXPECT_EQ(cells, c.cells) << what;
        // Integer division drops the remainder: 7 across and 5 down give cells of 171 by 120.
        EXPECT_EQ(cell, QSize(1200 / c.across, 600 / c.down)) << what;
    }
}

TEST(AutoTileGrid, APortraitClientExchangesAcrossAndDown)
{
    CQuorinApp app;
    app.m_MdiClientWidth = 600;
    app.m_MdiClientHeight = 900;
    app.m_AutoTileOn = true;
    app.m_AutoTileSize = 1;
    CInitFrame frame;
    QSize cell;
    int across = 0;
    int cells = 0;
    // On a wide client three windows lie 3 across and 1 down; here they lie 1 across and 3 down,
    // so a cell is 600 by 900 / 3 = 300. Five windows turn from 3 by 2 into 2 by 3.
    frame.CalcNextWindowSize(3, &cell, &across, &cells);
    EXPECT_EQ(across, 1);
    EXPECT_EQ(cell, QSize(600, 300));
    frame.CalcNextWindowSize(5, &cell, &across, &cells);
    EXPECT_EQ(across, 2);
    EXPECT_EQ(cell, QSize(300, 300));
}

class ArrangementTest : public WindowsFixture {
protected:
    void SetUp() override
    {
        // The grids expected by the tests are those of a wide client; a tall one would exchange
        // across and down. The application's copy of the width must match too, because the program
        // tiles from that copy while Cell() measures the viewport.
        ASSERT_GT(Client().width(), Client().height());
        ASSERT_EQ(m_App.m_MdiClientWidth, Client().width());
    }

    // Cells are counted from 0 along the rows: Cell(4, 3, 2) is column 4 % 3 = 1 of row 4 / 3 = 1.
    // Pixels left over by the division stay unused at the right and bottom.
    QRect Cell(int index, int across, int down) const
    {
        const int w = Client().width() / across;
        const int h = Client().height() / down;
        return QRect((index % across) * w, (index / across) * h, w, h);
    }

    // The windows share one document, and the last one opened is the active one. Tests that need
    // windows of separate documents call NewDoc() for each.
    QList<CmyMDIChildWnd*> OpenCharts(int count)
    {
        QList<CmyMDIChildWnd*> children;
        CQuorinDoc* doc = NewDoc();
        for (int i = 0; i < count; ++i)
            children << OpenChart(doc);
        return children;
    }
};

TEST_F(ArrangementTest, FiveWindowsTileThreeByTwoWithTheActiveOneInTheFifthCell)
{
    // The fixture starts with auto tile off and a tile size of 1. The switch has to be on before
    // the windows open, since it is their opening that tiles.
    m_App.m_AutoTileOn = true;
    const QList<CmyMDIChildWnd*> children = OpenCharts(5);
    ASSERT_EQ(m_Frame.ActiveChild(), children[4]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(children[i]->geometry(), Cell(i, 3, 2)) << i;
    EXPECT_EQ(m_Frame.m_LastTileCount, 5);
    EXPECT_TRUE(m_Frame.Commands().Action(32779)->isChecked());
}

TEST_F(ArrangementTest, ClosingAWindowMovesNothingAndTheNextNewWindowTilesAll)
{
    m_App.m_AutoTileOn = true;
    QList<CmyMDIChildWnd*> children = OpenCharts(6);
    // The closed window is taken out of the list first, because Settle() runs its deletion and the
    // pointer must not be used after that. The remaining windows are then children 0 to 4, in
    // cells 0, 1, 3, 4 and 5.
    children.takeAt(2)->close();
    Settle();
    // The count follows the close although nothing was tiled again.
    EXPECT_EQ(m_Frame.m_LastTileCount, 5);
    const QList<int> cells = {0, 1, 3, 4, 5};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(children[i]->geometry(), Cell(cells[i], 3, 2)) << i;

    children << OpenChart(NewDoc());
    EXPECT_EQ(m_Frame.m_LastTileCount, 6);
    QList<QRect> taken;
    for (CmyMDIChildWnd* child : children)
        taken << child->geometry();
    // Which older window gets which cell is left open: the test asks only that the six cells are
    // covered and that the new window has the last one.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(taken.contains(Cell(i, 3, 2))) << i;
    EXPECT_EQ(children.last()->geometry(), Cell(5, 3, 2));
}

TEST_F(ArrangementTest, AutoTileNowTilesWithATileSizeOfOneWhileAutoTileIsOff)
{
    // A size of 6 would give four windows a grid of 3 by 2, so the 2 by 2 expected below shows
    // that the command does not use it while auto tile is off.
    m_App.m_AutoTileSize = 6;
    const QList<CmyMDIChildWnd*> children = OpenCharts(4);
    // Opening windows with auto tile off leaves the count at -1, its value before any tiling.
    EXPECT_EQ(m_Frame.m_LastTileCount, -1);
    ASSERT_TRUE(m_Frame.Commands().Trigger(32781));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(children[i]->geometry(), Cell(i, 2, 2)) << i;
    EXPECT_FALSE(m_Frame.Commands().Action(32779)->isChecked());
}

TEST_F(ArrangementTest, AutoTileOnTogglesAndTilesWhenSwitchedOn)
{
    const QList<CmyMDIChildWnd*> children = OpenCharts(2);
    // The count already equals the number of open windows, so the tiling below shows that
    // switching on tiles even when no window has come or gone since.
    m_Frame.m_LastTileCount = 2;
    ASSERT_TRUE(m_Frame.Commands().Trigger(32779));
    EXPECT_TRUE(m_App.m_AutoTileOn);
    EXPECT_TRUE(m_Frame.Commands().Action(32779)->isChecked());
    EXPECT_EQ(children[0]->geometry(), Cell(0, 2, 1));
    EXPECT_EQ(children[1]->geometry(), Cell(1, 2, 1));

    ASSERT_TRUE(m_Frame.Commands().Trigger(32779));
    EXPECT_FALSE(m_App.m_AutoTileOn);
    EXPECT_FALSE(m_Frame.Commands().Action(32779)->isChecked());
}

TEST_F(ArrangementTest, APortraitClientTilesThreeWindowsOneAcross)
{
    m_Frame.resize(500, 900);
    // The queued events have to run before the client area is measured and the windows are opened
    // in it.
    Settle();
    ASSERT_LT(Client().width(), Client().height());
    m_App.m_AutoTileOn = true;
    const QList<CmyMDIChildWnd*> children = OpenCharts(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(children[i]->geometry(), Cell(i, 1, 3)) << i;
}

TEST_F(ArrangementTest, CloseAllWindowsKeepsTheOverview)
{
    CmyMDIChildWnd* overview = Open(NewDoc(), &m_DududTemplate);
    OpenCharts(2);
    ASSERT_TRUE(m_Frame.Commands().Trigger(32782));
    // Straight after the command the two charts are still counted; their removal from the window
    // list is checked only once the queued events have run.
    EXPECT_EQ(m_Frame.m_nNonDududChildren, 2);
    Settle();
    EXPECT_EQ(m_Frame.MdiArea()->subWindowList(), QList<QMdiSubWindow*>{overview});
}

TEST_F(ArrangementTest, CloseAllButOneLeavesTheBottomMostWindow)
{
    const QList<CmyMDIChildWnd*> children = OpenCharts(4);
    ASSERT_TRUE(m_Frame.Commands().Trigger(32792));
    Settle();
    // Each opening puts the new window on top, so the first one opened has sunk to the bottom and
    // is the one that stays.
    EXPECT_EQ(m_Frame.MdiArea()->subWindowList(), QList<QMdiSubWindow*>{children[0]});
    EXPECT_EQ(m_Frame.ActiveChild(), children[0]);
}

TEST_F(ArrangementTest, MinimizeAllMinimizesEveryWindow)
{
    const QList<CmyMDIChildWnd*> children = OpenCharts(3);
    ASSERT_TRUE(m_Frame.Commands().Trigger(32799));
    for (CmyMDIChildWnd* child : children)
        EXPECT_TRUE(child->isMinimized());
}

// The framework's MDI commands: Tile Vertically puts the windows side by
// side, Tile Horizontally one above the other, the active one first; icons
// stay icons and line up along the bottom with Arrange Icons.
TEST_F(ArrangementTest, TileVerticallyHorizontallyAndArrangeIcons)
{
    const QList<CmyMDIChildWnd*> children = OpenCharts(4);
    children[0]->showMinimized();
    const QSize client = Client();
    const int w = client.width();
    const int h = client.height();
    ASSERT_TRUE(m_Frame.Commands().Trigger(57652));
    // Each edge is computed from the full width and a window's width is the difference of two
    // edges, so no pixels are lost: a width of 1000 gives edges 0, 333, 666 and 1000, and the last
    // window is 334 wide. Cell() would give 333 and does not fit here.
    EXPECT_EQ(children[3]->geometry(), QRect(0, 0, w / 3, h));
    EXPECT_EQ(children[2]->geometry(), QRect(w / 3, 0, 2 * w / 3 - w / 3, h));
    EXPECT_EQ(children[1]->geometry(), QRect(2 * w / 3, 0, w - 2 * w / 3, h));
    EXPECT_TRUE(children[0]->isMinimized());

    ASSERT_TRUE(m_Frame.Commands().Trigger(57651));
    EXPECT_EQ(children[3]->geometry(), QRect(0, 0, w, h / 3));
    EXPECT_EQ(children[1]->geometry(), QRect(0, 2 * h / 3, w, h - 2 * h / 3));

    // A second icon is needed to see the line-up: the first stands in the bottom left corner, the
    // next one icon width to its right.
    children[1]->showMinimized();
    ASSERT_TRUE(m_Frame.Commands().Trigger(57649));
    const QSize icon = children[0]->size();
    EXPECT_EQ(children[0]->pos(), QPoint(0, h - icon.height()));
    EXPECT_EQ(children[1]->pos(), QPoint(icon.width(), h - children[1]->height()));
}

// Five windows: three columns of one, two and two windows.
TEST_F(ArrangementTest, TileVerticallyMakesAGridFromFourWindowsOn)
{
    const QList<CmyMDIChildWnd*> children = OpenCharts(5);
    const int w = Client().width();
    const int h = Client().height();
    ASSERT_TRUE(m_Frame.Commands().Trigger(57652));
    // The active window has the first column to itself. The others follow from the most recent to
    // the oldest, down each column, so child 0 ends at the bottom of the third.
    EXPECT_EQ(children[4]->geometry(), QRect(0, 0, w / 3, h / 1));
    EXPECT_EQ(children[3]->geometry(), QRect(w / 3, 0, 2 * w / 3 - w / 3, h / 2));
    EXPECT_EQ(children[0]->geometry(), QRect(2 * w / 3, h / 2, w - 2 * w / 3, h - h / 2));
}

// Close the active window closes its document: every window of it goes.
TEST_F(ArrangementTest, CloseTheActiveWindowClosesItsDocument)
{
    CQuorinDoc* doc = NewDoc();
    // The other document's window is opened first, so that a window of doc is active when the
    // command runs.
    CmyMDIChildWnd* other = OpenChart(NewDoc());
    OpenChart(doc);
    OpenChart(doc);
    ASSERT_TRUE(m_Frame.Commands().Trigger(57602));
    Settle();
    EXPECT_EQ(m_Frame.MdiArea()->subWindowList(), QList<QMdiSubWindow*>{other});
}

TEST_F(ArrangementTest, ThirtyFourCopiesOfALoneWindowTileOnSevenByFive)
{
    m_App.m_AutoTileOn = true;
    // A tile size of 2 would call for at least 36 cells, so the 7 by 5 grid of 35 cannot come from
    // this setting. The last two checks make sure the setting and the switch are unchanged
    // afterwards.
    m_App.m_AutoTileSize = 2;
    CmyMDIChildWnd* first = OpenCharts(1)[0];
    ASSERT_TRUE(m_Frame.Commands().Trigger(32787));
    const QList<QMdiSubWindow*> all = m_Frame.MdiArea()->subWindowList();
    ASSERT_EQ(all.size(), 35);
    // Equal sizes and 35 different corners together show that no two windows share a cell, without
    // fixing which copy goes where.
    QSet<QPair<int, int>> corners;
    for (QMdiSubWindow* child : all) {
        EXPECT_EQ(child->size(), Cell(0, 7, 5).size());
        corners.insert({child->x(), child->y()});
        EXPECT_EQ(CInitFrame::DocumentOf(qobject_cast<CmyMDIChildWnd*>(child)), CInitFrame::DocumentOf(first));
    }
    EXPECT_EQ(corners.size(), 35);
    EXPECT_EQ(m_App.m_AutoTileSize, 2);
    EXPECT_TRUE(m_App.m_AutoTileOn);
}

TEST_F(ArrangementTest, SevenCopiesOpenWithoutTiling)
{
    m_App.m_AutoTileOn = true;
    m_App.m_AutoTileSize = 3;
    OpenCharts(1);
    ASSERT_EQ(m_Frame.m_LastTileCount, 1);
    ASSERT_TRUE(m_Frame.Commands().Trigger(32786));
    EXPECT_EQ(m_Frame.MdiArea()->subWindowList().size(), 8);
    // Eight windows are open, yet the count is still the 1 left by tiling the first window: the
    // copies were opened without tiling, although auto tile is on again at the end.
    EXPECT_EQ(m_Frame.m_LastTileCount, 1);
    EXPECT_EQ(m_App.m_AutoTileSize, 3);
    EXPECT_TRUE(m_App.m_AutoTileOn);
}

TEST_F(ArrangementTest, EveryThirdChildTakesTheCellTheOpenWindowsOverlapLeast)
{
    m_App.m_AutoTileOn = true;
    m_App.m_AutoTileSize = 2;
    m_App.m_ChildCreateCount = 0;
    // This opening raises the create count from 0 to 1, so the PreCreateWindow call below is the
    // second and gets a place.
    CmyMDIChildWnd* first = OpenChart(NewDoc());
    first->setGeometry(0, 0, Client().width() / 3, Client().height());  // over the left cell only

    CmyMDIChildWnd second;
    QRect rect;
    ASSERT_TRUE(second.PreCreateWindow(m_Frame, &rect));
    // With one window open and a tile size of 2 the grid is 2 by 1. The open window covers only
    // part of the left half, so the right half is the cell with the least overlap.
    EXPECT_EQ(rect, Cell(1, 2, 1));
    EXPECT_EQ(m_App.m_ChildCreateCount, 2);

    // With a tile size of 1 the new child takes cell n of the grid for n.
    m_App.m_ChildCreateCount = 1;
    m_App.m_AutoTileSize = 1;
    ASSERT_TRUE(second.PreCreateWindow(m_Frame, &rect));
    // For n = 1 the grid is 1 by 1, and cell 1 is column 0 of row 1, so the rectangle begins at
    // the bottom edge of the client area.
    EXPECT_EQ(rect, QRect(0, Client().height(), Client().width(), Client().height()));
}

TEST_F(ArrangementTest, OnlyTheSecondFifthEighthChildIsPlaced)
{
    m_App.m_AutoTileOn = true;
    m_App.m_ChildCreateCount = 0;
    CmyMDIChildWnd child;
    QRect rect;
    QList<bool> placed;
    for (int i = 0; i < 8; ++i)
        placed << child.PreCreateWindow(m_Frame, &rect);
    // Each call raises the count by one, and a place is given when the count leaves 2 on division
    // by 3: at 2, 5 and 8.
    EXPECT_EQ(placed, (QList<bool>{false, true, false, false, true, false, false, true}));
    m_App.m_AutoTileOn = false;
    m_App.m_ChildCreateCount = 1;
    EXPECT_FALSE(child.PreCreateWindow(m_Frame, &rect));
    // The count goes on while auto tile is off, so switching it changes no later child's turn.
    EXPECT_EQ(m_App.m_ChildCreateCount, 2);
}

// Auto Tile Options writes the preferences row; the working folder holds a
// copy of the shipped GLOBAL$$.QDZ.
class AutoTileOptionsTest : public ArrangementTest {
protected:
    void SetUp() override
    {
        ArrangementTest::SetUp();
        ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/GLOBAL$$.QDZ", m_Dir.filePath("GLOBAL$$.QDZ")));
        m_App.m_WorkingFolder = m_Dir.path();
    }

    // Reads the row through a database connection of its own, so the result is what reached the
    // file and not what the application object holds. The size comes first, then the type.
    QList<int> StoredTileSettings() const
    {
        platform::db::Database db;
        db.Open(m_Dir.filePath("GLOBAL$$.QDZ").toStdString());
        platform::db::Recordset rs(db);
        rs.Open("SELECT [AutoTile Size], [AutoTile Type] FROM [Global Preferences]");
        return {int(rs.GetLong("AutoTile Size")), int(rs.GetLong("AutoTile Type"))};
    }

    QTemporaryDir m_Dir;
};

TEST_F(AutoTileOptionsTest, OkStoresTheTileSizeAndStartUpSettingAndTiles)
{
    m_App.m_AutoTileSize = 4;
    m_App.m_AutoTileType = 0;
    m_App.m_AutoTileOn = true;
    const QList<CmyMDIChildWnd*> children = OpenCharts(3);
    int shownSize = 0;
    // Starts as the opposite of what the dialog should show, so the check below fails if the
    // script never ran.
    bool shownChecked = true;
    // The script is set before the command, because the command returns only after the dialog is
    // closed. It notes the values shown first and then changes them.
    m_Modals.Then([&](QDialog& dialog) {
        auto* size = platform::Control<QSpinBox>(&dialog, 1001);
        auto* check = platform::Control<QCheckBox>(&dialog, 1037);
        shownSize = size->value();
        shownChecked = check->isChecked();
        EXPECT_EQ(size->minimum(), 1);
        EXPECT_EQ(size->maximum(), 100);
        size->setValue(6);
        check->setChecked(true);
        return testing_support::PressAndResult(dialog, platform::kIdOk);
    });
    ASSERT_TRUE(m_Frame.Commands().Trigger(32780));
    EXPECT_EQ(m_Modals.Titles(), QStringList{"Auto Tile Options"});
    EXPECT_EQ(shownSize, 4);
    EXPECT_FALSE(shownChecked);
    EXPECT_EQ(m_App.m_AutoTileSize, 6);
    EXPECT_EQ(m_App.m_AutoTileType, 1);
    EXPECT_TRUE(m_App.m_AutoTileOn);
    EXPECT_EQ(StoredTileSettings(), (QList<int>{6, 1}));
    // Three windows with the new size of 6 get a grid of six cells, 3 by 2, and fill its upper
    // row.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(children[i]->geometry(), Cell(i, 3, 2)) << i;
}

TEST_F(AutoTileOptionsTest, CancelChangesNothing)
{
    m_App.m_AutoTileSize = 4;
    m_App.m_AutoTileType = 1;
    // The stored values are read beforehand instead of being written into the test, so it does not
    // depend on what the shipped file contains.
    const QList<int> before = StoredTileSettings();
    m_Modals.Then([](QDialog& dialog) {
        platform::Control<QSpinBox>(&dialog, 1001)->setValue(9);
        return testing_support::PressAndResult(dialog, platform::kIdCancel);
    });
    ASSERT_TRUE(m_Frame.Commands().Trigger(32780));
    EXPECT_EQ(m_App.m_AutoTileSize, 4);
    EXPECT_EQ(StoredTileSettings(), before);
}

} // namespace
