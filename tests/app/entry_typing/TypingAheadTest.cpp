// Keys typed while the entry form is busy (the automatic save's wait, the
// scrolling to a field, a sample's check) wait for the form: each reaches
// the field the form gives the focus to next, as a keyboard-style gage
// relies on.
#include "platform/db/Database.h"
#include "tests/app/entry_typing/PartFileForm.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/QueuedKeys.h"

#include <sqlite3.h>

#include <QMessageBox>

namespace typing_ahead_test {

using namespace entrytest;
using testing_support::QueueKey;
using testing_support::QueueTyping;

const QString kKey = "BORE ---- LATHE 3";
const QList<partfiles::Field> kTrace = {{"Shift", "text", "10,PIR"}, {"Operator", "text", "20,PIR"}};

class TypingAheadTest : public PartFileFormTest {
protected:
    TypingAheadTest()
    {
        partfiles::CreatePartFile(Path(), "PN101", kTrace);
        partfiles::Characteristic c(kKey);
        c.sgSize = 3;
        partfiles::AddCharacteristic(Path(), c, kTrace);
        partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG', [AutoSave] = -1",
                                   "INSERT INTO [" + StoredTableName(kKey) +
                                       "] VALUES (#10/24/2004#, #16:00:00#, 1, 2, 3, 'B', 'R. Patel', 'N')"});
    }

    // The form in a new subgroup, the focus in its first sample.
    CSgrpView* OpenForm()
    {
        CSgrpView* view = OpenNewSubgroup(kKey);
        return view && QApplication::focusWidget() == view->FieldEdit(2) ? view : nullptr;
    }

    // The stored subgroups after the one of 24 October, without date and time.
    QStringList NewRows() const
    {
        QStringList rows;
        for (const QString& row : StoredRows(Path(), kKey).mid(1))
            rows << row.section(' ', 2);
        return rows;
    }
};

// Four subgroups typed at once, each reading ended by Enter: the last
// reading's Enter saves (SGENTER=TAB, [AutoSave]), and the keys already
// typed wait for the next subgroup's first sample.
TEST_F(TypingAheadTest, SubgroupsTypedAheadAreStoredAsTyped)
{
    m_App.m_SpecialOptions = "SGENTER=TAB";
    const QStringList readings = {"10.011", "10.012", "10.013", "10.021", "10.022", "10.023",
                                  "10.031", "10.032", "10.033", "10.041", "10.042", "10.043"};
    const QStringList stored = {"10.011 10.012 10.013 B R. Patel N", "10.021 10.022 10.023 B R. Patel N",
                                "10.031 10.032 10.033 B R. Patel N", "10.041 10.042 10.043 B R. Patel N"};
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    QueueTyping(m_Frame.windowHandle(), readings.join('\r') + '\r');
    EXPECT_TRUE(testing_support::PumpUntil([&] { return NewRows().size() >= 4; }, 10000));
    Settle();
    EXPECT_EQ(NewRows(), stored);
    EXPECT_EQ(QApplication::focusWidget(), view->FieldEdit(2));
    EXPECT_EQ(view->FieldEdit(2)->GetWindowText(), "");
    EXPECT_EQ(m_Prompts.Texts(), QStringList());
}

// Tab after the last reading, then Alt+S (Save ->), and the next readings
// typed at once: the save and the new subgroup come before the next key.
TEST_F(TypingAheadTest, SubgroupsSavedByAltSAsTypedAheadAreStoredAsTyped)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    for (const char* subgroup : {"10.011\t10.012\t10.013\t", "10.021\t10.022\t10.023\t", "10.031\t10.032\t10.033\t"}) {
        QueueTyping(m_Frame.windowHandle(), subgroup);
        testing_support::QueueKey(m_Frame.windowHandle(), Qt::Key_S, Qt::AltModifier);
    }
    QueueTyping(m_Frame.windowHandle(), "10.041");
    EXPECT_TRUE(testing_support::PumpUntil([&] { return NewRows().size() >= 3; }, 10000));
    Settle();
    EXPECT_EQ(NewRows(), QStringList({"10.011 10.012 10.013 B R. Patel N", "10.021 10.022 10.023 B R. Patel N",
                                      "10.031 10.032 10.033 B R. Patel N"}));
    EXPECT_EQ(QApplication::focusWidget(), view->FieldEdit(2));
    EXPECT_EQ(view->FieldEdit(2)->GetWindowText(), "10.041");
    EXPECT_EQ(view->FieldEdit(5)->GetWindowText(), "B");
    EXPECT_EQ(m_Prompts.Texts(), QStringList());
}

// The ditto key copies the sample before and moves on after a moment that
// shows "."; the reading typed after it goes to the sample after.
TEST_F(TypingAheadTest, AReadingTypedAfterTheDittoGoesToTheNextSample)
{
    m_App.m_SpecialOptions = "SGENTER=TAB,PLUS=DITTO";
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    QueueTyping(m_Frame.windowHandle(), "10.011\r+10.013\r");
    EXPECT_TRUE(testing_support::PumpUntil([&] { return !NewRows().isEmpty(); }, 10000));
    Settle();
    EXPECT_EQ(NewRows(), QStringList{"10.011 10.011 10.013 B R. Patel N"});
    EXPECT_EQ(m_Prompts.Texts(), QStringList());
}

// Boxes as the user meets them: a modal window stands over the form while
// the event loop runs, as a real box's does, before the scripted answer.
class BoxesOverTheForm {
public:
    // `answering` runs as the user answers, before the answer is taken.
    explicit BoxesOverTheForm(testing_support::ScriptedPrompts& prompts, std::function<void()> answering = {})
    {
        platform::SetPromptHandler([&prompts, answering](const platform::PromptRecord& record) {
            QWidget* active = QApplication::activeWindow();
            QMessageBox box(QMessageBox::Question, record.caption, record.text, QMessageBox::NoButton, active);
            box.setWindowModality(Qt::ApplicationModal);
            box.show();
            QApplication::setActiveWindow(&box);
            QCoreApplication::processEvents();
            box.hide();
            QApplication::setActiveWindow(active);
            if (answering)
                answering();
            return prompts.Take(record);
        });
    }
    ~BoxesOverTheForm()
    {
        platform::SetPromptHandler(nullptr);
    }
};

class TypedAheadOverBoxTest : public TypingAheadTest {
protected:
    TypedAheadOverBoxTest()
    {
        partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [Math Formula] = 'MIN=9 MAX=11 POPUP=WARN', "
                                   "[ApplyToKeyboard] = -1"});
        m_App.m_SpecialOptions = "SGENTER=TAB";
    }
};

// 50 is unreasonable and asks; what was typed after it waits behind the
// box. Used anyway, the readings go on into the next samples and the
// subgroup is stored; refused, they are not used and the status bar says so.
TEST_F(TypedAheadOverBoxTest, ReadingsTypedAheadWaitBehindTheUnreasonableBox)
{
    const struct {
        int answer;
        QStringList stored;
        QString sample1, sample2, status;
    } cases[] = {
        {platform::IDYES, {"50 10.001 10.002 B R. Patel N"}, "", "", ""},
        {platform::IDNO, {}, "", "", "14 keys typed ahead were not used."},
    };
    for (const auto& c : cases) {
        partfiles::RunSql(Path(), {"DELETE FROM [" + StoredTableName(kKey) + "] WHERE [Date] > #10/24/2004#"});
        CSgrpView* view = OpenForm();
        ASSERT_NE(view, nullptr);
        platform::SetStatusText(QString());
        m_Prompts.Clear();
        m_Prompts.Answer(c.answer);
        const BoxesOverTheForm boxes(m_Prompts);
        QueueTyping(m_Frame.windowHandle(), "50\r10.001\r10.002\r");
        testing_support::PumpUntil([&] { return !NewRows().isEmpty(); }, 2000);
        Settle();
        EXPECT_EQ(NewRows(), c.stored) << c.answer;
        ASSERT_EQ(m_Prompts.Shown().size(), 1) << c.answer;
        EXPECT_TRUE(m_Prompts.Shown()[0].text.endsWith("Do you want to USE this Sample Value anyway?"));
        EXPECT_EQ(view->FieldEdit(2)->GetWindowText(), c.sample1) << c.answer;
        EXPECT_EQ(view->FieldEdit(3)->GetWindowText(), c.sample2) << c.answer;
        EXPECT_EQ(QApplication::focusWidget(), view->FieldEdit(2)) << c.answer;
        EXPECT_EQ(m_Frame.MessageText(), c.status) << c.answer;
    }
}

// Save pressed with the mouse while the sample left asks: its release
// falls in the check's pause. The press is no click: nothing is stored,
// and Save is drawn up again.
TEST_F(TypedAheadOverBoxTest, APressWhoseReleaseFellInAPauseIsNoClick)
{
    m_Frame.resize(1400, 1000);
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    view->FieldEdit(3)->SetWindowText("10.002");
    view->FieldEdit(4)->SetWindowText("10.003");
    TypeKeys("50");
    m_Prompts.Answer(platform::IDYES);
    QAbstractButton* save = view->Button(1006);
    ASSERT_TRUE(m_Frame.rect().contains(save->mapTo(&m_Frame, save->rect().center())));
    testing_support::QueueClick(save);
    testing_support::PumpUntil([&] { return !m_Prompts.Shown().isEmpty(); }, 2000);
    Settle();
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_FALSE(save->isDown());
    EXPECT_EQ(NewRows(), QStringList());
    EXPECT_EQ(view->FieldEdit(2)->GetWindowText(), "50.000");
}

// Another station holds the Part file as Alt+S saves: the readings typed
// after it wait behind the retry box. The lock gone
// before OK, the retry stores the subgroup and they go on into the next
// one; still held, nothing is stored, the subgroup stays in the form and
// the status bar says they were not used.
TEST_F(TypingAheadTest, ReadingsTypedAheadWaitBehindTheLockRetryBox)
{
    m_App.m_SpecialOptions = "SGENTER=TAB";
    platform::db::Database::SetDefaultBusyTimeout(50);
    const struct {
        bool released;
        qsizetype boxes;
        QStringList stored, fields;
        QString status;
    } cases[] = {
        {true, 1, {"10.001 10.002 10.003 B R. Patel N"}, {"10.004", "10.005", ""}, ""},
        {false, 2, {}, {"10.001", "10.002", "10.003"}, "14 keys typed ahead were not used."},
    };
    for (const auto& c : cases) {
        partfiles::RunSql(Path(), {"DELETE FROM [" + StoredTableName(kKey) + "] WHERE [Date] > #10/24/2004#"});
        CSgrpView* view = OpenForm();
        ASSERT_NE(view, nullptr);
        platform::SetStatusText(QString());
        m_Prompts.Clear();
        for (int i = 0; i < c.boxes; ++i)
            m_Prompts.Answer(platform::IDOK);
        // The failed statement, offered for copying.
        if (!c.released)
            m_Modals.Press(platform::IDOK);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(Path().toUtf8().constData(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        const BoxesOverTheForm boxes(m_Prompts, [&] {
            if (c.released)
                sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
        QueueTyping(m_Frame.windowHandle(), "10.001\r10.002\r10.003\t");
        QueueKey(m_Frame.windowHandle(), Qt::Key_S, Qt::AltModifier);
        QueueTyping(m_Frame.windowHandle(), "10.004\r10.005\r");
        testing_support::PumpUntil([&] { return m_Prompts.Shown().size() >= c.boxes; }, 2000);
        Settle();
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_EQ(NewRows(), c.stored) << c.released;
        ASSERT_EQ(m_Prompts.Shown().size(), c.boxes) << c.released;
        EXPECT_TRUE(m_Prompts.Shown()[0].text.startsWith("The first write attempt failed.")) << c.released;
        EXPECT_EQ(FieldTexts(view, 5).mid(2), c.fields) << c.released;
        EXPECT_EQ(m_Frame.MessageText(), c.status) << c.released;
        CloseAllWindows();
        Settle();
    }
    platform::db::Database::SetDefaultBusyTimeout(10000);
}

// The keypad's decimal key of a German keyboard types ','; a ',' typed
// where the reading has its point already is refused, and so are the
// digits typed after it.
TEST_F(TypingAheadTest, TheKeypadsDecimalCommaIsTheDecimalPoint)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    QWindow* window = m_Frame.windowHandle();
    QueueTyping(window, "10");
    QueueKey(window, Qt::Key_Comma, Qt::KeypadModifier, ",");
    QueueTyping(window, "25\t10,5\t10.7");
    QueueKey(window, Qt::Key_Comma, Qt::KeypadModifier, ",");
    QueueKey(window, Qt::Key_Comma, {}, ",");
    testing_support::PumpUntil([&] { return view->FieldEdit(4)->GetWindowText() == "10.7"; }, 2000);
    Settle();
    EXPECT_EQ(view->FieldEdit(4)->GetWindowText(), "10.7");
    EXPECT_EQ(m_Frame.MessageText(), "',' was left out: the value has its decimal point");
    QueueTyping(window, "5\t");
    QueueKey(window, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(testing_support::PumpUntil([&] { return !NewRows().isEmpty(); }, 2000));
    Settle();
    // The digit after the refused commas does not join the figure.
    EXPECT_EQ(NewRows(), QStringList{"10.25 10.5 10.7 B R. Patel N"});
}

} // namespace typing_ahead_test
