// The automatic save of a new subgroup when its last sample is left from
// the keyboard, on a real Part file.
#include "tests/app/entry_view/EntryFormFixture.h"
#include "tests/support/PartFiles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

namespace {

using namespace entrytest;

// These tests type into a real entry form and check what gets stored and where the focus ends up.
// The constructor writes a Part file with one characteristic into a temporary folder, OpenForm
// opens it and brings the form to a new subgroup, and Key sends key presses to whichever widget
// has the focus. Special options must be set before OpenForm, and the document's auto-save flag is
// set by it before any typing.
class FieldAutoSaveTest : public EntryFormTest {
protected:
    FieldAutoSaveTest()
    {
        // The path is kept without its extension: the file helpers need ".MDB" added, while
        // OpenForm joins the bare path and the key with a comma.
        m_Part = m_Dir.filePath("PN101");
        partfiles::CreatePartFile(m_Part + ".MDB", "PN101");
        partfiles::Characteristic c(kKey);
        // With two samples, field 2 holds the first and the field after it the last, the one whose
        // leaving may save.
        c.sgSize = 2;
        partfiles::AddCharacteristic(m_Part + ".MDB", c);
    }
    ~FieldAutoSaveTest() override
    {
        // This body runs before the members are destroyed, so the windows close while the
        // temporary folder and its file still exist.
        m_App.m_KenoviewMode = "DISABLED";
        CloseAllWindows();
        Settle();
    }

    // The entry window of the characteristic, in a new subgroup.
    CSgrpView* OpenForm(int autoSave)
    {
        CQuorinDoc* doc = m_App.OpenDocumentByName(m_Part + "," + kKey);
        if (!doc)
            return nullptr;
        doc->m_AutoSave = autoSave;
        auto* view = dynamic_cast<CSgrpView*>(m_Frame.ActiveChild()->widget());
        // The document may open in another kind of view; the command is then triggered and the
        // active child looked up again.
        if (!view) {
            m_Frame.Commands().Trigger(32798);
            Settle();
            view = dynamic_cast<CSgrpView*>(m_Frame.ActiveChild()->widget());
        }
        // Key needs a focused widget, and focus needs an active window.
        QApplication::setActiveWindow(&m_Frame);
        Settle();
        if (!view->m_bNewSubgroup)
            view->Button(1010)->click();
        return view;
    }

    static void Key(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
    {
        // The focus is looked up at each press, so a key sent after Tab reaches the next field.
        // Just the press is sent, without a release.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
    }

    const QString kKey = "BORE ---- LATHE 3";
    platform::ScopedManualClock m_Clock;
    QTemporaryDir m_Dir;
    QString m_Part;
};

TEST_F(FieldAutoSaveTest, TheLastSampleLeftWithEnterSavesTheSubgroupAndAClickDoesNot)
{
    enum Leave { Enter, Plus, Click };
    // Enter saves with the flag at 1, or with KBAUTOSAVE=ALL even when the flag is 0. Plus saves
    // under PLUS=DITTO but not without it, and moving away by mouse stores nothing although the
    // flag is 1.
    const struct {
        const char* options;
        int autoSave;
        Leave leave;
        int stored;
    } cases[] = {
        {"SGENTER=TAB", 1, Enter, 1},
        {"SGENTER=TAB,KBAUTOSAVE=ALL", 0, Enter, 1},
        {"SGENTER=TAB", 0, Enter, 0},
        {"SGENTER=TAB", 1, Click, 0},
        {"PLUS=DITTO", 1, Plus, 1},
        {"", 1, Plus, 0},
    };
    for (const auto& c : cases) {
        m_App.m_SpecialOptions = c.options;
        CSgrpView* view = OpenForm(c.autoSave);
        ASSERT_NE(view, nullptr);
        CQuorinDoc* doc = view->m_pQuorinDoc;
        // The file keeps what earlier cases stored, so the count is compared with its value before
        // typing.
        const int before = doc->m_NumSgs;
        view->FieldEdit(2)->setFocus(Qt::MouseFocusReason);
        Key(Qt::Key_4, {}, "4");
        Key(Qt::Key_Tab);
        if (c.leave == Plus) {
            // No digit is typed into the last sample here; the plus key alone has to fill and
            // leave it.
            Key(Qt::Key_Plus, {}, "+");
        } else {
            Key(Qt::Key_5, {}, "5");
            if (c.leave == Enter)
                Key(Qt::Key_Return);
            else
                view->FieldEdit(0)->setFocus(Qt::MouseFocusReason);
        }
        Settle();
        EXPECT_EQ(doc->m_NumSgs - before, c.stored) << c.options;
        if (c.stored) {
            EXPECT_EQ(view->FieldEdit(2)->GetWindowText(), "") << "a fresh subgroup follows";
            EXPECT_EQ(view->Toggle()->text(), "Enter New Subgroup");
        }
        CloseAllWindows();
        Settle();
    }
}

// The fields that show a text cursor, read from their pictures: with the
// cursor not blinking, a field shows one exactly while its cursor is on.
QList<int> FieldsShowingACaret(CSgrpView* view)
{
    QList<int> showing;
    for (int i = 0; i < view->m_pQuorinDoc->m_NumFields; ++i) {
        CSubgroupFieldEdit* edit = view->FieldEdit(i);
        if (!edit)
            continue;
        const QImage picture = edit->viewport()->grab().toImage();
        const QRect caret = edit->cursorRect();
        // The cursor's left column is scanned for a dark pixel. One is enough, and the break keeps
        // a field from being listed twice.
        for (int y = caret.top(); y <= caret.bottom(); ++y)
            if (picture.valid(caret.left(), y) && picture.pixelColor(caret.left(), y).lightness() < 128) {
                showing << i;
                break;
            }
    }
    return showing;
}

// After a save, by Enter, by Save or by Save ->, and New, one field only
// shows a text cursor: the one that has the focus.
TEST_F(FieldAutoSaveTest, OneFieldShowsTheCaretAfterASaveAndNew)
{
    // The flash time belongs to the whole application, so it is put back at the end. Zero stops
    // the blinking, which could otherwise hide a cursor at the moment of the picture.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    enum Save { Enter, SaveButton, SaveAndNew };
    for (Save save : {Enter, SaveButton, SaveAndNew}) {
        CSgrpView* view = OpenForm(1);
        ASSERT_NE(view, nullptr);
        view->FieldEdit(2)->setFocus(Qt::MouseFocusReason);
        Key(Qt::Key_4, {}, "4");
        Key(Qt::Key_Tab);
        Key(Qt::Key_5, {}, "5");
        if (save == Enter)
            Key(Qt::Key_Return);
        else
            view->Button(save == SaveButton ? 1006 : 1010)->click();
        Settle();
        // Some ways of saving may already lead to a new subgroup; the button is pressed just when
        // the form is not in one.
        if (!view->m_bNewSubgroup) {
            view->Button(1010)->click();
            Settle();
        }
        ASSERT_TRUE(view->m_bNewSubgroup) << save;
        auto* focused = qobject_cast<CSubgroupFieldEdit*>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr) << save;
        // The lists must be equal, so both a second cursor and a missing one fail the test.
        EXPECT_EQ(FieldsShowingACaret(view), QList<int>{focused->FieldIndex()}) << save;
        CloseAllWindows();
        Settle();
    }
    QApplication::setCursorFlashTime(flash);
}

} // namespace
