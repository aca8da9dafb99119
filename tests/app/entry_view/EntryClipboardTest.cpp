// Copy, Cut and Paste on the entry form's focused field, through the Edit
// menu's commands and the keys: the field's text, the caret and what the
// clipboard holds afterwards.
#include "tests/app/entry_view/EntryFormFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <functional>
#include <memory>

namespace {

using namespace entrytest;

constexpr int kCut = 57635, kCopy = 57634, kPaste = 57637;
// Date and Time are fields 0 and 1 and the two samples 2 and 3, which puts the note at 4.
constexpr int kSample = 2, kNote = 4;

class EntryClipboardTest : public EntryFormTest {
protected:
    // A new subgroup of two samples and a note of 120 characters, the
    // field `index` holding `text` with the characters from `start` to
    // `end` selected.
    CSubgroupFieldEdit* Field(int index, const QString& text, int start, int end)
    {
        // The form is opened by the first call and used again by the later ones, so a test can
        // fill several fields, or one field several times, in the same window.
        if (!m_View)
            m_View = OpenEntry(Doc(VariableFields(2, {{"Note", "text", "120"}})));
        CSubgroupFieldEdit* field = m_View->FieldEdit(index);
        // The Edit commands act on the field with the focus, so it is given before the text and
        // the selection are set.
        m_Frame.activateWindow();
        field->setFocus();
        Settle();
        field->SetWindowText(text);
        // Set after the text, since the positions refer to it. The anchor stays at `start` and the
        // caret ends at `end`; with both equal there is a caret and no selection.
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        field->setTextCursor(cursor);
        return field;
    }

    bool Run(int id)
    {
        // Trigger() refuses a command that is disabled, so the states have to be brought up to
        // date with the focus and the clipboard first. The result tells whether the command ran.
        m_Frame.Commands().UpdateStates();
        return m_Frame.Commands().Trigger(id);
    }

    static QString Clip() { return QGuiApplication::clipboard()->text(); }
    static void SetClip(const QString& text) { QGuiApplication::clipboard()->setText(text); }

    CSgrpView* m_View = nullptr;
};

// In "batch 7 ok" the 7 stands between positions 6 and 7. With only a caret, at 3, Copy takes the
// whole text.
TEST_F(EntryClipboardTest, CopyTakesTheSelectionOrTheWholeField)
{
    Field(kNote, "batch 7 ok", 6, 7);
    ASSERT_TRUE(Run(kCopy));
    EXPECT_EQ(Clip(), "7");
    Field(kNote, "batch 7 ok", 3, 3);
    ASSERT_TRUE(Run(kCopy));
    EXPECT_EQ(Clip(), "batch 7 ok");
}

// Without a selection Cut differs from Copy: the field keeps its text and the clipboard is
// emptied, so "old" is gone as well.
TEST_F(EntryClipboardTest, CutTakesTheSelectionOutAndNothingLeavesAnEmptyClipboard)
{
    SetClip("old");
    CSubgroupFieldEdit* field = Field(kNote, "batch 7 ok", 4, 4);
    ASSERT_TRUE(Run(kCut));
    EXPECT_EQ(field->GetWindowText(), "batch 7 ok");
    EXPECT_EQ(Clip(), "");
    // Positions 6 to 8 cover the 7 and the blank after it, which leaves "batch ok" with the caret
    // at 6, where the selection began.
    field = Field(kNote, "batch 7 ok", 6, 8);
    ASSERT_TRUE(Run(kCut));
    EXPECT_EQ(field->GetWindowText(), "batch ok");
    EXPECT_EQ(field->textCursor().position(), 6);
    EXPECT_EQ(Clip(), "7 ");
}

TEST_F(EntryClipboardTest, APasteKeepsTheWholeTextAfterTheCaret)
{
    // Together 100 characters in a field of 120, with different letters on each side so that a
    // lost or moved part would show. Three characters pasted at 50 leave the caret at 53.
    const QString before(50, 'a'), after(50, 'b');
    SetClip("XYZ");
    CSubgroupFieldEdit* field = Field(kNote, before + after, 50, 50);
    ASSERT_TRUE(Run(kPaste));
    EXPECT_EQ(field->GetWindowText(), before + "XYZ" + after);
    EXPECT_EQ(field->textCursor().position(), 53);
    // Over a selection, and only as far as the field's length.
    SetClip(QString(40, 'x'));
    field = Field(kNote, before + after, 10, 20);
    ASSERT_TRUE(Run(kPaste));
    // Taking out the ten selected characters leaves 90, so there is room for 30 of the 40 x. The
    // result is 10 a, 30 x, the 30 a from position 20 on and all 50 b: exactly 120.
    EXPECT_EQ(field->GetWindowText(), before.left(10) + QString(30, 'x') + QString(30, 'a') + after);
}

// A paste is filtered character by character, not refused as a whole: the letter and the second
// decimal point drop out, and of twelve digits the first ten stay.
TEST_F(EntryClipboardTest, APastedSampleIsTakenAsTyped)
{
    const struct {
        const char* clip;
        const char* held;
        const char* shown;
    } cases[] = {
        {"12a.5", "", "12.5"},
        {"-3", "+5", "3+5"},
        {"1.2.3", "", "1.23"},
        {"123456789012", "", "1234567890"},
    };
    for (const auto& c : cases) {
        SetClip(c.clip);
        // The caret is at 0, so "-3" goes in front of "+5": the minus is left out and the 3 is
        // kept, which gives "3+5".
        CSubgroupFieldEdit* field = Field(kSample, c.held, 0, 0);
        // Shift+Insert in the field, as Ctrl+V.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
        QApplication::sendEvent(field, &key);
        EXPECT_EQ(field->GetWindowText(), c.shown) << c.clip;
    }
}

// Edit > Paste, the field's own right-click Paste and a drop on the field
// all take a text as typed: what a field of each kind refuses is left out.
TEST_F(EntryClipboardTest, EveryPasteAndDropTakesTheTextAsTyped)
{
    constexpr int kDate = 0, kTime = 1;
    // What is refused leaves no gap: the x in the date, the blank in the time, and the line break
    // and tab in the note vanish without a blank in their place.
    const struct {
        int field;
        const char* text;
        const char* shown;
    } cases[] = {
        {kSample, "12a.5", "12.5"},
        {kSample, "1.2.3", "1.23"},
        {kDate, "10/2x5/04", "10/25/04"},
        {kTime, "8:30 pm", "8:30pm"},
        {kNote, "line 1\r\nline\t2", "line 1line2"},
    };
    // Each route brings the text to the field in its own way, and the expected result is the same
    // for all three. An ASSERT inside a route leaves only that lambda, so the loop goes on to the
    // comparison below.
    const std::pair<const char*, std::function<void(CSubgroupFieldEdit*, const QString&)>> routes[] = {
        {"Edit > Paste",
         [this](CSubgroupFieldEdit*, const QString& text) {
             SetClip(text);
             ASSERT_TRUE(Run(kPaste));
         }},
        {"the field's Paste",
         [](CSubgroupFieldEdit* field, const QString& text) {
             SetClip(text);
             // The caller owns the menu that createStandardContextMenu() returns, so it is deleted
             // when the route ends.
             std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
             QAction* paste = nullptr;
             // Found by the start of its caption, because Qt may add the shortcut after the word.
             for (QAction* action : menu->actions())
                 if (action->text().startsWith("&Paste"))
                     paste = action;
             ASSERT_NE(paste, nullptr);
             paste->trigger();
         }},
        {"a drop",
         [](CSubgroupFieldEdit* field, const QString& text) {
             // The events keep only a pointer to these data, so they have to live until the drop
             // has been delivered.
             QMimeData data;
             data.setText(text);
             const QPointF at(4, 4);
             // Enter, move and drop are sent in the order of a real drag, and to the viewport,
             // which is the widget of a scrolling text field that receives them.
             QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(field->viewport(), &enter);
             QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(field->viewport(), &move);
             QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(field->viewport(), &drop);
         }},
    };
    for (const auto& [route, insert] : routes)
        for (const auto& c : cases) {
            // The field is emptied before each insertion, so no result builds on that of the route
            // before.
            CSubgroupFieldEdit* field = Field(c.field, "", 0, 0);
            insert(field, QString::fromLatin1(c.text));
            EXPECT_EQ(field->GetWindowText(), c.shown) << route << ": " << c.text;
        }
}

// Copy and Cut depend on the focus alone: they are enabled here without a selection. Paste also
// needs text on the clipboard.
TEST_F(EntryClipboardTest, CopyAndPasteAreOpenWhileAFieldHasTheFocus)
{
    QGuiApplication::clipboard()->clear();
    Field(kNote, "x", 0, 0);
    m_Frame.Commands().UpdateStates();
    EXPECT_TRUE(m_Frame.Commands().Action(kCopy)->isEnabled());
    EXPECT_FALSE(m_Frame.Commands().Action(kPaste)->isEnabled());
    EXPECT_TRUE(m_Frame.Commands().Action(kCut)->isEnabled());
    SetClip("7");
    m_Frame.Commands().UpdateStates();
    EXPECT_TRUE(m_Frame.Commands().Action(kPaste)->isEnabled());
    // The clipboard still holds "7", so Paste going off here comes from the focus having left the
    // fields for the check box.
    m_View->Toggle()->setFocus();
    Settle();
    m_Frame.Commands().UpdateStates();
    EXPECT_FALSE(m_Frame.Commands().Action(kCopy)->isEnabled());
    EXPECT_FALSE(m_Frame.Commands().Action(kPaste)->isEnabled());
}

} // namespace
