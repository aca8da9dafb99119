// The entry form as built: its field edits by format and font size, the
// missing-fields box, the labels it paints, the colours of its edits by
// mode, and where its window is placed.
#include "platform/draw/RecordingDC.h"
#include "tests/app/entry_view/EntryFormFixture.h"

#include <QMdiArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>

namespace {

using namespace entrytest;

// Sends one key press per character straight to `widget`, whether or not it has the focus. The key
// code is 0 and just the text is filled in, so the edit has to take the character from the event's
// text. TypeKeys in the fixture differs: it sends real key codes to the focused control.
void Type(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

// The counterpart of Type for keys that stand for an action, such as Return: a key code and no
// text.
void Press(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

// Each case swaps one field into a small form, opens it, measures the edit and then types into it.
// The window is closed at the end of each round, so no case sees the edits or font of the one
// before.
TEST_F(EntryFormTest, EachFieldEditTakesItsSizeRowsEdgeAndLimitFromFormatAndFont)
{
    // Width is three characters more than the column, times the character width of the font: a
    // limit of 10 gives 13 * 9. Text wider than 20 characters keeps the 20-character column and
    // gains rows, so limits 20, 21 and 41 give one, two and three rows of 21 pixels, the third
    // with a scroll bar. The small font alone has no sunken edge. When both SMALL and LARGE are
    // given, the large sizes are expected.
    const struct {
        const char* options;
        FieldDef field;
        int width, height, limit;
        bool scroll, edge;
    } cases[] = {
        {"", {"Sample 1", "sample", "10,IR"}, 13 * 9, 21, 10, false, true},
        {"", {"Batch", "text", "20,P"}, 23 * 9, 21, 20, false, true},
        {"", {"Batch", "text", "21,P"}, 23 * 9, 42, 21, false, true},
        {"", {"Batch", "text", "41,P"}, 23 * 9, 63, 41, true, true},
        {"DATAENTRYFONT=SMALL", {"Batch", "text", "12"}, 15 * 7, 15, 12, false, false},
        {"DATAENTRYFONT=XLARGE", {"Lot", "number", "6"}, 9 * 13, 33, 6, false, true},
        // Date and Time are 13 characters wide whatever their format says.
        {"DATAENTRYFONT=LARGE", {"Date", "Date", "30,IR"}, 13 * 11, 54, 30, false, true},
        {"DATAENTRYFONT=SMALL,DATAENTRYFONT=LARGE", {"Time", "Date", "8,IR"}, 13 * 11, 27, 8, false, true},
    };
    for (const auto& c : cases) {
        // The option must be in place before OpenEntry, because the edits are measured as they
        // come out of the opening and are not changed afterwards.
        m_App.m_SpecialOptions = c.options;
        // Four fields are the fewest that open without the missing-fields box, so the case
        // replaces a field and adds none. Invalidated therefore stays at index 3, which the last
        // check of the loop relies on.
        QList<FieldDef> fields = {{"Date", "Date", "10,IR"}, {"Time", "Date", "11,IR"}, {"Sample 1", "sample", "10,IR"},
                                  {"Invalidated", "text", "1,IR"}};
        // Date and Time go in their own places; other fields take the place of the sample at index
        // 2.
        const int index = c.field.name == "Date" ? 0 : c.field.name == "Time" ? 1 : 2;
        fields[index] = c.field;
        CSgrpView* view = OpenEntry(Doc(fields));
        ASSERT_NE(view, nullptr);
        CSubgroupFieldEdit* edit = view->FieldEdit(index);
        ASSERT_NE(edit, nullptr);
        const QString what = QString("%1 %2").arg(c.options, c.field.format);
        // The control ids follow the field index from 10010, so the edit at index 2 is id10012.
        EXPECT_EQ(edit->objectName(), QString("id%1").arg(10010 + index)) << qPrintable(what);
        EXPECT_EQ(edit->width(), c.width) << qPrintable(what);
        EXPECT_EQ(edit->height(), c.height) << qPrintable(what);
        EXPECT_EQ(edit->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.scroll) << qPrintable(what);
        EXPECT_EQ(edit->frameShadow() == QFrame::Sunken, c.edge) << qPrintable(what);
        // Typing past the limit keeps the first characters; Return adds no
        // line (it goes on to the form, whose Save -> is held off here).
        Button(view, 1010)->setEnabled(false);
        edit->clear(); // an empty Date or Time starts with the moment
        edit->setFocus();
        // Four characters too many: with a limit of 10, 14 sevens are sent and 10 must remain.
        Type(edit, QString(c.limit + 4, '7'));
        Press(edit, Qt::Key_Return);
        // An exact comparison covers both rules at once: the surplus is dropped, and Return has
        // left no line break behind.
        EXPECT_EQ(edit->GetWindowText(), QString(c.limit, '7')) << qPrintable(what);
        EXPECT_EQ(view->FieldEdit(3), nullptr) << "Invalidated has the check box instead";
        CloseAllWindows();
        Settle();
    }
}

TEST_F(EntryFormTest, AFieldListOfFewerThanFourFieldsIsReportedAndTheFormStillBuilt)
{
    // The box comes up while the window is opening, so its answer has to be queued before
    // OpenEntry is called.
    m_Prompts.Answer(platform::IDOK);
    CSgrpView* view = OpenEntry(Doc({{"Date", "Date", "10,IR"}, {"Time", "Date", "11,IR"}, {"Invalidated", "text", "1"}}));
    // Stops the test here if there was no box, since the next lines index the first one.
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Subgroup View detected missing fields.\n\nYour Data File is damaged.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error during File Integrity Check");
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(platform::MB_ICONEXCLAMATION));
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->FieldEdit(1), nullptr);
}

// The texts the form paints, read from a recording of its drawing.
QStringList PaintedTexts(CSgrpView* view)
{
    platform::RecordingDC dc;
    // OnDraw is called directly with the recording, so the texts can be read without looking at
    // pixels and do not depend on what is visible on the screen.
    view->OnDraw(&dc);
    QStringList texts;
    for (const platform::DrawItem& item : dc.Texts())
        texts << item.text;
    return texts;
}

TEST_F(EntryFormTest, TheDateLabelFollowsTheDateOrder)
{
    const char* const labels[] = {"Date (m/d/y)", "Date (d/m/y)", "Date (y/m/d)"};
    for (int style = 0; style < 3; ++style) {
        m_App.m_DateStyle = style;
        CSgrpView* view = OpenEntry(Doc(VariableFields(2), Days(1)));
        const QStringList texts = PaintedTexts(view);
        EXPECT_TRUE(texts.contains(labels[style])) << texts.join('|').toStdString();
        // The list is searched for whole strings, so this shows that the plain label was replaced
        // and not painted as well.
        EXPECT_FALSE(texts.contains("Date"));
        CloseAllWindows();
        Settle();
    }
}

TEST_F(EntryFormTest, TheSampleLabelOptionRenamesTheSamples)
{
    // With ## the label goes to each sample and ## becomes its number; without it just the named
    // sample is renamed. The keyword is found in either case and after other text. The last case
    // lacks the closing comma, and there the samples keep their field names.
    const struct {
        const char* inst;
        QStringList shown, hidden;
    } cases[] = {
        {"SAMPLE1=Pin ##,", {"Pin 1", "Pin 2", "Pin 3"}, {"Sample 1", "Sample 2"}},
        {"x sample1=Diameter, y", {"Diameter", "Sample 2", "Sample 3"}, {"Sample 1"}},
        {"SAMPLE1=Pin ##", {"Sample 1", "Sample 2", "Sample 3"}, {"Pin 1"}},
    };
    for (const auto& c : cases) {
        CQuorinDoc* doc = Doc(VariableFields(3), Days(1));
        // Set between building the document and opening its window, because Doc has no argument
        // for it.
        doc->m_SpecialInst = c.inst;
        const QStringList texts = PaintedTexts(OpenEntry(doc));
        for (const QString& label : c.shown)
            EXPECT_TRUE(texts.contains(label)) << c.inst << " " << label.toStdString();
        for (const QString& label : c.hidden)
            EXPECT_FALSE(texts.contains(label)) << c.inst << " " << label.toStdString();
        CloseAllWindows();
        Settle();
    }
}

TEST_F(EntryFormTest, LabelsStandInTheLabelColumnWithDotLeadersUpToTheColon)
{
    CSgrpView* view = OpenEntry(Doc(VariableFields(2, {{"Operator", "text", "10,P"}}), Days(1)), {600, 500});
    platform::RecordingDC dc;
    view->OnDraw(&dc);
    // Operator follows Date, Time and two samples, so its edit is the one at index 4 used below.
    const platform::DrawItem* label = dc.FindText("Operator");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Position().x(), view->m_LabelX);
    std::optional<platform::DrawItem> colon, dots;
    // Each field row paints its own colon and dots. Those on the same y as the label are the ones
    // that belong to Operator.
    for (const platform::DrawItem& item : dc.Texts()) {
        if (item.Position().y() != label->Position().y())
            continue;
        if (item.text == ":")
            colon = item;
        else if (item.text.startsWith("..."))
            dots = item;
    }
    ASSERT_TRUE(colon && dots);
    EXPECT_EQ(colon->Position().x(), view->m_EditX - 12);
    const int d = dc.TextExtent(".", dots->font).width();
    // The dots are aligned by their right end, 14 pixels before the edit and so 2 before the
    // colon. Ten dots of 3 pixels would start 44 pixels left of the edit.
    EXPECT_EQ(dots->Position().x(), view->m_EditX - int(dots->text.size()) * d - 14);
    EXPECT_GT(dots->text.size(), 3);
    EXPECT_EQ(view->FieldEdit(4)->x(), view->m_EditX);
    EXPECT_EQ(label->Position().y(), view->FieldEdit(4)->y() + 6);
    ASSERT_NE(dc.FindText("(Hint: Right Click to Resize)"), nullptr);
    EXPECT_EQ(dc.FindText("(Hint: Right Click to Resize)")->Position(), QPoint(33, view->m_ButtonRowBottom + 25));
}

// Whether the edit's pixels hold its background and, somewhere in its
// text, the text colour.
void ExpectColours(CSgrpView* view, int field, QRgb text, QRgb back, const std::string& what)
{
    view->viewport()->repaint();
    const QImage image = view->viewport()->grab().toImage();
    CSubgroupFieldEdit* edit = view->FieldEdit(field);
    // Three pixels are taken off each side to keep the frame of the edit out of the samples.
    const QRect rect = edit->geometry().adjusted(3, 3, -3, -3);
    // The background is read near the right end at half height, which the short, left-standing
    // text does not reach. The mask drops the alpha byte, as the expected colours are given
    // without one.
    EXPECT_EQ(image.pixel(rect.right() - 1, rect.center().y()) & 0xFFFFFF, back & 0xFFFFFF) << what;
    bool found = false;
    // One pixel of the exact text colour is enough, because smoothed letter edges may have blended
    // colours. The scan stops at the first match.
    for (int y = rect.top(); y <= rect.bottom() && !found; ++y)
        for (int x = rect.left(); x <= rect.right() && !found; ++x)
            found = (image.pixel(x, y) & 0xFFFFFF) == (text & 0xFFFFFF);
    EXPECT_TRUE(found) << what;
}

TEST_F(EntryFormTest, TheEditsAreColouredByModeAndTheColourKeywords)
{
    m_App.m_FunctionLevels[8] = "123";
    m_App.m_UserLevel = "1";
    // Colours are written as red, green, blue. Each mode has its own default, and the EDIT and NEW
    // keywords are tried in their own mode. With both GREEN and BLUE given, green is expected.
    const struct {
        const char* options;
        const char* mode;
        QRgb text, back;
    } cases[] = {
        {"", "browse", 0x000080, 0xC0C0C0},
        {"", "edit", 0xFF0000, 0xFFFFFF},
        {"SGTEXTCOLOREDIT=GREEN,SGTEXTCOLOREDIT=BLUE", "edit", 0x00A000, 0xFFFFFF},
        {"SGTEXTCOLOREDIT=BLACK", "edit", 0x000000, 0xFFFFFF},
        {"", "new", 0x0000C0, 0xFFFFFF},
        {"SGTEXTCOLORNEW=RED", "new", 0xFF0000, 0xFFFFFF},
        {"SGTEXTCOLORNEW=BLACK", "new", 0x000000, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        m_App.m_SpecialOptions = c.options;
        CSgrpView* view = OpenEntry(Doc(VariableFields(2), Days(2)), {500, 400});
        const std::string mode = c.mode;
        if (mode == "edit")
            Button(view, 1011)->click();
        if (mode == "new")
            Button(view, 1010)->click();
        Settle();
        // Gives the new subgroup's sample some text, since ExpectColours fails when no pixel has
        // the text colour.
        if (mode == "new")
            view->FieldEdit(2)->SetWindowText("88.88");
        EXPECT_EQ(view->FieldEdit(2)->isEnabled(), mode != "browse") << mode;
        ExpectColours(view, 2, c.text, c.back, std::string(c.options) + " " + mode);
        CloseAllWindows();
        Settle();
    }
}

TEST_F(EntryFormTest, TheWindowIsPlacedFromTheSavedRectangleOrTheLayout)
{
    CQuorinDoc* kept = Doc(VariableFields(2), Days(1));
    kept->m_EntryRectValid = true;
    // Left, top, right and bottom: 440 - 40 and 380 - 30 give the 400 by 350 window expected
    // below.
    kept->m_EntryRect = {40, 30, 440, 380};
    OpenEntry(kept);
    EXPECT_EQ(m_Frame.ActiveChild()->geometry(), QRect(40, 30, 400, 350));

    m_App.m_NextChartType = "EDIT";
    // Unlike the saved rectangle, these four are left, top, width and height, so 300 and 250 are
    // the size itself.
    m_App.m_NextChildRect[0] = 20;
    m_App.m_NextChildRect[1] = 10;
    m_App.m_NextChildRect[2] = 300;
    m_App.m_NextChildRect[3] = 250;
    OpenEntry(Doc(VariableFields(2), Days(1)));
    EXPECT_EQ(m_Frame.ActiveChild()->geometry(), QRect(20, 10, 300, 250));
    // The request serves one window: opening it clears the type and the width, so the next window
    // is not placed by it.
    EXPECT_EQ(m_App.m_NextChartType, "");
    EXPECT_EQ(m_App.m_NextChildRect[2], 0);

    // Has to be set again, because the window before used it up.
    m_App.m_NextChartType = "EDIT";
    m_App.m_NextChildIconic = "M";
    // The last four texts are top, bottom, left and right. 330 - 30 and 210 - 10 give the normal
    // rectangle of 300 by 200 at (30, 10), which the minimized window must remember.
    const char* const placement[] = {"44", "0", "2", "-1", "-1", "-1", "-1", "10", "210", "30", "330"};
    for (int i = 0; i < 11; ++i)
        m_App.m_NextChildPlacement[i] = placement[i];
    CmyMDIChildWnd* iconic = Open(Doc(VariableFields(2), Days(1)), &m_EntryTemplate);
    Settle();
    EXPECT_TRUE(iconic->isMinimized());
    EXPECT_EQ(iconic->GetWindowPlacement().normalPosition, QRect(30, 10, 300, 200));
}

TEST_F(EntryFormTest, ARightClickOnAMaximizedWindowSizesItToTheForm)
{
    CSgrpView* view = OpenEntry(Doc(VariableFields(40), Days(1)));
    m_Frame.ActiveChild()->showMaximized();
    Settle();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), view->viewport()->mapToGlobal(QPointF(5, 5)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &click);
    Settle();
    CmyMDIChildWnd* frame = m_Frame.ActiveChild();
    EXPECT_FALSE(frame->isMaximized());
    const QSize client = Client();
    // Without this the height check below would not show that the frame is cut to the client area.
    ASSERT_GT(view->m_NeededFrameHeight, client.height()) << "forty samples are taller than the client";
    // The width is what the form needs, while the height stops at the client's and leaves the rest
    // to the scroll bar.
    EXPECT_EQ(frame->geometry(), QRect(0, 0, view->m_NeededFrameWidth, client.height()));
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    Settle();
    // Scrolled to the end, the buttons are in the window.
    EXPECT_LE(Button(view, 1010)->geometry().bottom(), view->viewport()->height());
}

} // namespace
