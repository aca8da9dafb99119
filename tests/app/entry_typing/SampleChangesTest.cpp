// Every way the text of a sample changes goes through the sample's check
// when the field is left: the formula and the MIN= and MAX= limits; and
// what a sample field leaves out of a typed or pasted text is told.
#include "platform/ui/Clipboard.h"
#include "tests/app/entry_typing/PartFileForm.h"

#include <QTextCursor>

namespace sample_changes_test {

using namespace entrytest;

const QString kKey = "DIAMETER ---- STAMPING";
constexpr int kDate = 0, kTime = 1, kSample = 2;

class SampleChangesTest : public PartFileFormTest {
protected:
    SampleChangesTest()
    {
        m_App.m_FunctionLevels[8] = "1,2,3";
        partfiles::CreatePartFile(Path(), "PN101");
        partfiles::Characteristic c(kKey);
        c.sgSize = 1;
        partfiles::AddCharacteristic(Path(), c);
        partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG', "
                                   "[Math Formula] = '*2 MIN=1 MAX=30', [ApplyToKeyboard] = -1"});
    }

    // A new subgroup of an empty table, the focus in its sample.
    CSgrpView* OpenForm()
    {
        partfiles::RunSql(Path(), {"DELETE FROM [" + StoredTableName(kKey) + "]"});
        CSgrpView* view = OpenNewSubgroup(kKey);
        if (view)
            view->FieldEdit(kSample)->setFocus(Qt::MouseFocusReason);
        return view;
    }

    static QString Text(CSgrpView* view, int index) { return view->FieldEdit(index)->GetWindowText().trimmed(); }

    // The samples stored, as numbers.
    QStringList Samples() const
    {
        QStringList samples;
        for (const QString& row : StoredRows(Path(), kKey))
            samples << row.section(' ', 2, 2);
        return samples;
    }
};

void SetClipboard(const QString& text)
{
    platform::OpenClipboard();
    platform::EmptyClipboard();
    platform::SetClipboardText(text);
    platform::CloseClipboard();
}

// The formula *2 with MIN=1 MAX=30 on typed samples: 5 typed and left shows
// 10.000, already converted. Back in it (its text selected), each change
// below is put through the formula and the limits when it is left: a value
// out of them is refused (the field ends empty), and a value taken back by
// Undo is not converted again.
TEST_F(SampleChangesTest, EveryChangeOfASampleIsCheckedWhenItIsLeft)
{
    const struct {
        const char* name;
        std::function<void(CSgrpView*)> change;
        const char* shown; // after leaving; empty when refused
    } cases[] = {
        {"Ctrl+V", [](CSgrpView*) { PressKey(Qt::Key_V, Qt::ControlModifier); }, "14.000"},
        {"Edit > Paste", [this](CSgrpView*) { m_Frame.Commands().Trigger(57637); }, "14.000"},
        // The way of the context menu's Paste, a drop and the middle button.
        {"the edit's own paste", [](CSgrpView* v) { v->FieldEdit(kSample)->paste(); }, "14.000"},
        {"Ctrl+X of the point",
         [](CSgrpView* v) {
             QTextCursor cursor = v->FieldEdit(kSample)->textCursor();
             cursor.setPosition(2);
             cursor.setPosition(3, QTextCursor::KeepAnchor);
             v->FieldEdit(kSample)->setTextCursor(cursor);
             PressKey(Qt::Key_X, Qt::ControlModifier);
         },
         ""},
        {"typed, then Ctrl+Z",
         [](CSgrpView*) {
             TypeKeys("9");
             PressKey(Qt::Key_Z, Qt::ControlModifier);
         },
         "10.000"},
        // Typed anew, the shown figure is a reading like any other.
        {"the shown 10.000 typed again", [](CSgrpView*) { TypeKeys("10.000"); }, "20.000"},
        {"typed, Ctrl+Z, then redone",
         [](CSgrpView*) {
             TypeKeys("9");
             PressKey(Qt::Key_Z, Qt::ControlModifier);
             PressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
         },
         "18.000"},
        {"Delete at the start",
         [](CSgrpView*) {
             PressKey(Qt::Key_Home);
             PressKey(Qt::Key_Delete, {}, QString(QChar(0x7f)));
         },
         ""},
        {"Backspace at the end",
         [](CSgrpView*) {
             PressKey(Qt::Key_End);
             PressKey(Qt::Key_Backspace, {}, "\b");
         },
         "20.000"},
        {"Ctrl+Backspace at the end",
         [](CSgrpView*) {
             PressKey(Qt::Key_End);
             PressKey(Qt::Key_Backspace, Qt::ControlModifier);
         },
         "20.000"},
    };
    for (const auto& c : cases) {
        SetClipboard("7");
        CSgrpView* view = OpenForm();
        ASSERT_NE(view, nullptr);
        TypeKeys("5");
        PressKey(Qt::Key_Tab);
        ASSERT_EQ(Text(view, kSample), "10.000") << c.name;
        view->FieldEdit(kSample)->setFocus(Qt::BacktabFocusReason);
        c.change(view);
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(Text(view, kSample), c.shown) << c.name;
        if (QString(c.shown).isEmpty())
            continue;
        view->Button(1006)->click();
        EXPECT_EQ(Samples(), QStringList{QString::number(QString(c.shown).toDouble())}) << c.name;
    }
    EXPECT_EQ(m_Prompts.Texts(), QStringList());
}

// The same on a stored subgroup opened for changes: a pasted value is
// converted and checked before it is stored.
TEST_F(SampleChangesTest, APasteIntoAStoredSampleIsChecked)
{
    for (const char* pasted : {"7", "99"}) {
        CSgrpView* view = OpenForm();
        ASSERT_NE(view, nullptr);
        TypeKeys("5");
        view->Button(1006)->click();
        ASSERT_EQ(Samples(), QStringList{"10"});
        view->Toggle()->click();
        view->FieldEdit(kSample)->setFocus(Qt::TabFocusReason);
        view->FieldEdit(kSample)->selectAll();
        SetClipboard(pasted);
        PressKey(Qt::Key_V, Qt::ControlModifier);
        PressKey(Qt::Key_Tab);
        const bool refused = QString(pasted) == "99";
        EXPECT_EQ(Text(view, kSample), refused ? "" : "14.000") << pasted;
        if (refused)
            m_Prompts.Answer(platform::IDOK);
        view->Button(1006)->click();
        EXPECT_EQ(Samples(), QStringList{refused ? "10" : "14"}) << pasted;
        EXPECT_EQ(m_Prompts.Unanswered(), 0) << pasted;
        m_Prompts.Clear();
    }
}

// A character a sample field leaves out is told in the status bar; a
// typed comma is the decimal point where the value has none yet, and once
// refused what follows it waits for an edit; a pasted one takes nothing and
// says what to type instead.
TEST_F(SampleChangesTest, ACharacterLeftOutIsToldInTheStatusBar)
{
    const struct {
        const char* text;
        bool paste;
        const char* shown;
        const char* status;
    } cases[] = {
        {"25,016", false, "25.016", ""},
        {"10,5,", false, "10.5", "',' was left out: the value has its decimal point"},
        {"10.5,", false, "10.5", "',' was left out: the value has its decimal point"},
        {"10,5,2", false, "10.5", "'2' was left out: the ',' before it was refused"},
        {"25,016", true, "", "',' is not a decimal point: use '.'"},
        {"1.2.3", false, "1.23", "'.' was left out: the value has its decimal point"},
        {"-5-", false, "-5", "'-' was left out: the value has its sign"},
        {"4x", false, "4", "'x' was left out: a value takes digits, '+', '-' and '.'"},
        {"4.5", false, "4.5", ""},
    };
    for (const auto& c : cases) {
        CSgrpView* view = OpenForm();
        ASSERT_NE(view, nullptr);
        platform::SetStatusText(QString());
        if (c.paste) {
            SetClipboard(c.text);
            PressKey(Qt::Key_V, Qt::ControlModifier);
        } else {
            TypeKeys(c.text);
        }
        EXPECT_EQ(Text(view, kSample), c.shown) << c.text;
        EXPECT_EQ(m_Frame.MessageText(), c.status) << c.text;
    }
}

// Delete takes the character after the caret in every kind of field.
TEST_F(SampleChangesTest, DeleteWorksInEveryField)
{
    const struct {
        int field;
        const char* text;
        const char* after;
    } cases[] = {
        {kSample, "12.5", "2.5"},
        {kDate, "10/25/2004", "0/25/2004"},
        {kTime, "08:00:00", "8:00:00"},
    };
    for (const auto& c : cases) {
        CSgrpView* view = OpenForm();
        ASSERT_NE(view, nullptr);
        CSubgroupFieldEdit* edit = view->FieldEdit(c.field);
        edit->setFocus(Qt::MouseFocusReason);
        edit->SetWindowText(c.text);
        PressKey(Qt::Key_Home);
        PressKey(Qt::Key_Delete, {}, QString(QChar(0x7f)));
        EXPECT_EQ(edit->GetWindowText(), c.after) << c.text;
    }
}

} // namespace sample_changes_test
