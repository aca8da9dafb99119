// The form's layout at the sizes a window takes: centred in a large one,
// scrolled in a small one, left alone beyond 1600 pixels, and the attribute
// descriptions beside their counts.
#include "tests/app/entry_view/EntryFormFixture.h"

#include <QLabel>

namespace {

using namespace entrytest;

// Geometry of every control of the form, by object name.
QMap<QString, QRect> Controls(CSgrpView* view)
{
    QMap<QString, QRect> rects;
    // Direct children of the viewport are the form's own controls; the scroll bars and the inner
    // parts of the edits stay out. Scrolling moves these children, so their geometry shows it.
    for (QWidget* child : view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        rects.insert(child->objectName(), child->geometry());
    return rects;
}

TEST_F(EntryFormTest, TheFirstLayoutMeasuresTheButtonRowBeforeItsWidth)
{
    // Small type and short names: the button row is wider than the columns.
    m_App.m_SpecialOptions = "DATAENTRYFONT=SMALL";
    CSgrpView* view = OpenEntry(Doc({{"Date", "Date", "10"}, {"Time", "Date", "8"}, {"S", "sample", "1"},
                                     {"Invalidated", "text", "1"}}));
    // The case is of use just when the button row decides the form's width, so this is checked
    // before the width is.
    ASSERT_LT(view->m_LabelColumnWidth + view->m_EditColumnWidth + 35, view->m_ButtonRowWidth + 20);
    // The window opens at the form's size and shows the whole button row.
    const QWidget* frame = m_Frame.ActiveChild();
    // How far the view lies inside its frame, which is the frame's border on one side.
    const int bx = view->mapTo(frame, QPoint(0, 0)).x();
    // The row, 20 pixels of margin, both borders and 6 more. With a row of 312 and a border of 4
    // that is 346.
    EXPECT_EQ(view->m_NeededFrameWidth, view->m_ButtonRowWidth + 20 + 2 * bx + 6);
    EXPECT_EQ(frame->size(), QSize(view->m_NeededFrameWidth, view->m_NeededFrameHeight));
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    EXPECT_GE(Button(view, 1009)->x(), 0);
    EXPECT_LE(Button(view, 1010)->geometry().right(), view->viewport()->width());
}

TEST_F(EntryFormTest, InALargeWindowTheFormIsCentred)
{
    CSgrpView* view = OpenEntry(Doc(VariableFields(3, {{"Operator", "text", "10,P"}}), Days(2)), {900, 650});
    const QSize client = view->viewport()->size();
    const int columns = view->m_LabelColumnWidth + view->m_EditColumnWidth + 15;
    // A pixel either way is allowed, because halving odd widths rounds down.
    EXPECT_NEAR(view->m_LabelX + columns / 2, client.width() / 2, 1);
    EXPECT_EQ(view->m_EditX, view->m_LabelX + view->m_LabelColumnWidth + 15);
    // The height left over is split evenly above and below the form.
    EXPECT_EQ(view->m_TopOffset, (client.height() - view->m_NeededFrameHeight) / 2);
    // One row per field from the top of the form.
    for (int i = 0; i < 6; ++i) {
        // Rows are 21 pixels apart and start 7 below the top offset, so the third edit is at 7 +
        // 42 = 49. The six edits are Date, Time, three samples and Operator.
        EXPECT_EQ(view->FieldEdit(i)->geometry().topLeft(), QPoint(view->m_EditX, view->m_TopOffset + 7 + 21 * i)) << i;
    }
    // Invalidated takes the seventh row with its check box, set 5 pixels lower than an edit would
    // be.
    EXPECT_EQ(view->Toggle()->parentWidget()->findChild<QCheckBox*>("id1037")->geometry().topLeft(),
              QPoint(view->m_EditX, view->m_TopOffset + 7 + 21 * 6 + 5));
    // The middle button stands in the middle; the row keeps its 78-pixel pitch.
    const QRect prev = Button(view, 1009)->geometry(), next = Button(view, 1006)->geometry(),
                fresh = Button(view, 1010)->geometry();
    EXPECT_NEAR(next.center().x(), client.width() / 2, 1);
    EXPECT_EQ(next.left() - prev.left(), 78);
    EXPECT_EQ(fresh.left() - next.left(), 78);
    EXPECT_LT(prev.width(), 78);
    EXPECT_EQ(view->Toggle()->geometry().left(), prev.left());
    EXPECT_EQ(Button(view, 1012)->geometry().topLeft(), QPoint(fresh.left(), view->Toggle()->y() - 2));
    // QRect's bottom is the last row of pixels inside it, so one is added to get the edge below
    // the button.
    EXPECT_EQ(view->m_ButtonRowBottom, prev.bottom() + 1);
    EXPECT_GE(view->Toggle()->y(), view->FieldEdit(5)->geometry().bottom() + 20);
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
}

TEST_F(EntryFormTest, ANarrowWindowScrollsTheWholeForm)
{
    CSgrpView* view = OpenEntry(Doc(VariableFields(3, {{"Remark", "text", "30,P"}}), Days(2)), {160, 200});
    ASSERT_TRUE(view->verticalScrollBar()->isVisible());
    ASSERT_TRUE(view->horizontalScrollBar()->isVisible());
    // The columns stay centred in the form's own width.
    const int W = view->m_NeededFrameWidth - 2 * view->mapTo(m_Frame.ActiveChild(), QPoint(0, 0)).x() - 6;
    // W takes the borders and the 6 pixels back off the needed frame width, leaving the form's own
    // width. The form is centred in that and not in the narrower window.
    EXPECT_NEAR(view->m_LabelX + (view->m_LabelColumnWidth + view->m_EditColumnWidth + 15) / 2, W / 2, 1);
    // Taken with both bars still unmoved, so that the later difference is the scrolling alone.
    const QMap<QString, QRect> before = Controls(view);
    view->horizontalScrollBar()->setValue(30);
    view->verticalScrollBar()->setValue(12);
    Settle();
    const QMap<QString, QRect> after = Controls(view);
    // Edits, check box and buttons must all move by the same amount; a control laid out again
    // without the scroll position would stay behind.
    for (const char* name : {"id10010", "id10013", "id10015", "id1037", "id1011", "id1009", "id1006", "id1010",
                                "id1012", "id1193"})
        EXPECT_EQ(after.value(name), before.value(name).translated(-30, -12)) << name;
}

TEST_F(EntryFormTest, SizesBeyondTheLimitsLeaveTheControlsWhereTheyAre)
{
    CSgrpView* view = OpenEntry(Doc(VariableFields(3), Days(2)), {700, 500});
    const QMap<QString, QRect> before = Controls(view);
    const int labelX = view->m_LabelX;
    // OnSize is called directly, so the window keeps its real size and just the layout code sees
    // the new one.
    view->OnSize(false, 1700, 500);
    EXPECT_EQ(Controls(view), before);
    EXPECT_GT(view->m_LabelX, labelX) << "the layout values follow the width";
    // The height has a limit of its own: the width is back at an ordinary 700 and the controls
    // still stay.
    view->OnSize(false, 700, 1300);
    EXPECT_EQ(Controls(view), before);
    const int now = view->m_LabelX;
    // A width of zero is ignored altogether: here even the layout values keep what the call before
    // left.
    view->OnSize(false, 0, 500);
    EXPECT_EQ(view->m_LabelX, now);
    EXPECT_EQ(Controls(view), before);
}

TEST_F(EntryFormTest, AttributeDescriptionsStandBesideTheirCounts)
{
    const QList<FieldDef> fields = {{"Date", "Date", "10,IR"},    {"Time", "Date", "11,IR"},
                                    {"# of pcs", "sample", "5"},  {"NC pcs", "sample", "5"},
                                    {"Desc_#1", "text", "15,P"},  {"Count_#1", "sample", "5"},
                                    {"Desc_#2", "text", "15,P"},  {"Count_#2", "sample", "5"},
                                    {"Invalidated", "text", "1"}};
    // Doc hands out texts and numbers separately, each in field order. The texts go to Date, Time,
    // the two descriptions and Invalidated; 50, 3, 2 and 1 go to the two piece counts and then the
    // two defect counts.
    const StoredSubgroup sg{{"3/1/2004", "08:00:00", "Burr", "Dent", "N"}, {50, 3, 2, 1}};
    CSgrpView* view = OpenEntry(Doc(fields, {sg}, 1), {700, 500});
    // The descriptions are at 4 and 6, each followed by its count. The pair shares a row, with the
    // description standing where a label would.
    for (int pair : {4, 6}) {
        const QRect desc = view->FieldEdit(pair)->geometry(), count = view->FieldEdit(pair + 1)->geometry();
        EXPECT_EQ(desc.top(), count.top()) << pair;
        EXPECT_EQ(desc.left(), view->m_LabelX) << pair;
        EXPECT_EQ(count.left(), view->m_EditX) << pair;
    }
    // Two fields further on is just one row lower, since a pair uses a single row.
    EXPECT_EQ(view->FieldEdit(7)->y() - view->FieldEdit(5)->y(), 21);
    EXPECT_EQ(view->FieldEdit(4)->GetWindowText(), "Burr");
    // The last of the four values, shown with the document's three-decimal sample format.
    EXPECT_EQ(view->FieldEdit(7)->GetWindowText(), "1.000");
    // The description column is the label column, widened to hold them.
    EXPECT_GE(view->m_LabelColumnWidth, view->FieldEdit(4)->width());
}

} // namespace
