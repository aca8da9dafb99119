// The arrows beside the sample fields: which value gets which arrow, the
// arrows' pixels on the form at a known row and scroll position, and the
// arrows of stored subgroups shown by Next and Prev.
#include "tests/app/entry_view/EntryFormFixture.h"

#include <QMap>
#include <QPaintEvent>

namespace {

using namespace entrytest;

constexpr QRgb kRed = 0xff0000;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kShade = 0xe0d0d0; // 0x00BBGGRR 0xd0d0e0

struct Line {
    int x1, y1, x2, y2;
    QRgb colour;
};

// The arrows as the form shows them, each line relative to the arrow's
// point and drawn in order, one pixel wide, its end point left out.
const QList<Line> kDown = {{0, -3, 13, -3, kShade}, {1, -2, 12, -2, kRed}, {2, -1, 11, -1, kRed},
                           {3, 0, 10, 0, kRed},     {4, 1, 9, 1, kRed},    {5, 2, 8, 2, kRed},
                           {6, 3, 7, 3, kRed},      {7, 3, 13, -3, kBlack}};
const QList<Line> kUp = {{6, -3, 7, -3, kRed}, {5, -2, 8, -2, kRed},    {4, -1, 9, -1, kRed},
                         {3, 0, 10, 0, kRed},  {2, 1, 11, 1, kRed},     {1, 2, 12, 2, kRed},
                         {0, 3, 13, 3, kBlack}, {-1, 3, 6, -4, kShade}, {0, 3, 7, -4, kShade}};

// The pixels an arrow at (x, y) leaves: the box x..x+13, y-4..y+4 in the
// form's face colour, then its lines (straight or at 45 degrees).
QMap<std::pair<int, int>, QRgb> ArrowPixels(int x, int y, const QList<Line>& lines, QRgb face)
{
    QMap<std::pair<int, int>, QRgb> pixels;
    for (int px = x; px <= x + 13; ++px)
        for (int py = y - 4; py <= y + 4; ++py)
            pixels[{px, py}] = face;
    for (const Line& l : lines) {
        const int steps = std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1));
        const int dx = (l.x2 > l.x1) - (l.x2 < l.x1), dy = (l.y2 > l.y1) - (l.y2 < l.y1);
        for (int k = 0; k < steps; ++k)
            pixels[{x + l.x1 + k * dx, y + l.y1 + k * dy}] = l.colour;
    }
    return pixels;
}

void ExpectPixels(const QImage& image, const QMap<std::pair<int, int>, QRgb>& pixels, const std::string& what)
{
    int wrong = 0;
    for (auto it = pixels.begin(); it != pixels.end() && wrong < 5; ++it) {
        const QRgb seen = image.pixel(it.key().first, it.key().second) & 0xffffff;
        if (seen != it.value()) {
            ++wrong;
            ADD_FAILURE() << what << " at (" << it.key().first << ", " << it.key().second << "): "
                          << std::hex << seen << " instead of " << it.value();
        }
    }
}

class LimitMarkerTest : public EntryFormTest {
protected:
    // Sample fields 2 to 6; limits 9.5 and 10.5.
    CQuorinDoc* LimitDoc(int attribute = 0, int unilateral = 0, const QList<StoredSubgroup>& subgroups = {})
    {
        CQuorinDoc* doc = Doc(VariableFields(5), subgroups, attribute);
        doc->m_LSL = 9.5;
        doc->m_USL = 10.5;
        doc->m_Unilateral = unilateral;
        return doc;
    }

    static QImage Image(CSgrpView* view) { return view->viewport()->grab().toImage(); }

    // The arrow's point of field `index` in the window, for `state`.
    static QPoint ArrowPoint(CSgrpView* view, int index, int state)
    {
        return QPoint(view->m_EditX + view->m_SampleEditWidth + 9 - view->horizontalScrollBar()->value(),
                      view->m_FontHeight * index * 3 / 2 + view->m_TopOffset + view->m_TopMargin + 8 +
                          (state == 1 ? 1 : 0) - view->verticalScrollBar()->value());
    }

    static QRgb Face(CSgrpView* view) { return view->palette().color(QPalette::Button).rgb() & 0xffffff; }
};

TEST_F(LimitMarkerTest, EachValueGetsTheArrowOfTheLimitItPasses)
{
    const struct {
        int unilateral;
        const char* text;
        int state;
    } cases[] = {
        {0, "9.4", 1},     {0, "9.5", 0},    {0, "10.5", 0}, {0, "10.6", 2},   {0, "", 0},
        {0, "   ", 0},     {1, "9.4", 0},    {1, "10.6", 2}, {2, "10.6", 0},   {2, "9.4", 1},
        {0, "(U) 11", 2},  {0, "(L) 9", 1},  {0, "(U) 10", 0},
    };
    for (const auto& c : cases) {
        CSgrpView* view = OpenEntry(LimitDoc(0, c.unilateral));
        int state = 7;
        view->DrawLimitMarker(3, c.text, &state);
        EXPECT_EQ(state, c.state) << c.unilateral << " '" << c.text << "'";
        EXPECT_EQ(view->m_LimitMarker[3], c.state) << c.unilateral << " '" << c.text << "'";
        CloseAllWindows();
        Settle();
    }
}

TEST_F(LimitMarkerTest, RedrawKeepsTheStateItIsGiven)
{
    CSgrpView* view = OpenEntry(LimitDoc());
    for (int given : {0, 1, 2}) {
        int state = given;
        view->DrawLimitMarker(4, "REDRAW", &state);
        EXPECT_EQ(state, given);
        EXPECT_EQ(view->m_LimitMarker[4], given);
    }
}

TEST_F(LimitMarkerTest, AttributeDataHasNoArrowsAndLeavesTheStoredStatesAlone)
{
    CSgrpView* view = OpenEntry(LimitDoc(1));
    view->m_LimitMarker[3] = 2;
    for (const char* text : {"20", "1", "REDRAW"}) {
        int state = 2;
        view->DrawLimitMarker(3, text, &state);
        EXPECT_EQ(state, 0) << text;
        EXPECT_EQ(view->m_LimitMarker[3], 2) << text;
    }
}

// Both arrows and an erased place, every line in its colour, in a form
// scrolled both ways.
TEST_F(LimitMarkerTest, TheArrowsArePaintedBesideTheirFieldsInTheScrolledForm)
{
    CSgrpView* view = OpenEntry(LimitDoc(), {170, 180});
    ASSERT_TRUE(view->horizontalScrollBar()->isVisible() && view->verticalScrollBar()->isVisible());
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    view->verticalScrollBar()->setValue(9);
    Settle();
    ASSERT_GT(view->horizontalScrollBar()->value(), 0);
    // The new subgroup's fields, left as typed.
    const struct {
        int index;
        const char* text;
        int state;
    } fields[] = {{2, "9.4", 1}, {3, "10.6", 2}, {4, "10.0", 0}};
    for (const auto& f : fields) {
        view->FieldEdit(f.index)->SetWindowText(f.text);
        int state = 0;
        view->DrawLimitMarker(f.index, f.text, &state);
        ASSERT_EQ(state, f.state);
    }
    const QImage image = Image(view);
    const QRgb face = Face(view);
    ExpectPixels(image, ArrowPixels(ArrowPoint(view, 2, 1).x(), ArrowPoint(view, 2, 1).y(), kDown, face), "down");
    ExpectPixels(image, ArrowPixels(ArrowPoint(view, 3, 2).x(), ArrowPoint(view, 3, 2).y(), kUp, face), "up");
    ExpectPixels(image, ArrowPixels(ArrowPoint(view, 4, 0).x(), ArrowPoint(view, 4, 0).y(), {}, face), "none");

    // A value mended back inside erases the arrow, the up arrow's shading
    // left of its box included.
    view->FieldEdit(3)->SetWindowText("10.4");
    int state = 2;
    view->DrawLimitMarker(3, "10.4", &state);
    const QImage erased = Image(view);
    const QPoint up = ArrowPoint(view, 3, 0);
    ExpectPixels(erased, ArrowPixels(up.x(), up.y(), {}, face), "erased");
    EXPECT_EQ(erased.pixel(up.x() - 1, up.y() + 3) & 0xffffff, image.pixel(up.x() - 1, up.y() - 4) & 0xffffff);
}

// A field that is left is judged and the line drawn again: its arrow and
// the line are on the screen before the next key is handled.
TEST_F(LimitMarkerTest, AFieldThatIsLeftShowsItsArrowAtOnce)
{
    CSgrpView* view = OpenEntry(LimitDoc(), {500, 400});
    view->m_pQuorinDoc->m_ShowFlags[4] = 1;
    struct PaintWatch : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } watch;
    view->viewport()->installEventFilter(&watch);
    view->FieldEdit(5)->SetWindowText("12");
    int state = 0;
    view->DrawLimitMarker(5, "12", &state);
    view->ShowSubgroupStatistics(2, nullptr, nullptr);
    const QPoint p = ArrowPoint(view, 5, 2);
    EXPECT_TRUE(watch.painted.contains(QRect(p.x() - 1, p.y() - 4, 15, 9)));
    const int line = view->Toggle()->y() - 7 * view->m_FontHeight / 4;
    EXPECT_TRUE(watch.painted.contains(QRect(0, line, view->viewport()->width(), view->m_FontHeight)));
    view->viewport()->removeEventFilter(&watch);
}

// Stored subgroups carry their arrows as Next and Prev show them.
TEST_F(LimitMarkerTest, NextAndPrevShowTheArrowsOfEachStoredSubgroup)
{
    CSgrpView* view = OpenEntry(LimitDoc(0, 0,
                                         {{{"3/1/2004", "08:00:00"}, {9.0, 10, 10, 10, 11}},
                                          {{"3/2/2004", "08:00:00"}, {10, 12, 10, 10, 10}}}),
                                {500, 400});
    const QRgb face = Face(view);
    auto expectArrows = [&](const QList<int>& states, const char* what) {
        const QImage image = Image(view);
        for (int sample = 0; sample < 5; ++sample) {
            const int state = states[sample];
            const QPoint p = ArrowPoint(view, 2 + sample, state);
            ExpectPixels(image, ArrowPixels(p.x(), p.y(), state == 1 ? kDown : state == 2 ? kUp : QList<Line>{}, face),
                         std::string(what) + " sample " + std::to_string(sample + 1));
        }
    };
    expectArrows({0, 2, 0, 0, 0}, "newest");
    Button(view, 1009)->click();
    Settle();
    expectArrows({1, 0, 0, 0, 2}, "after Prev");
    Button(view, 1006)->click();
    Settle();
    expectArrows({0, 2, 0, 0, 0}, "after Next");
}

} // namespace
