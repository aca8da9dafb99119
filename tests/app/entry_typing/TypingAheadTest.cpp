// Keys typed while the entry form is busy (the automatic save's wait, the
// scrolling to a field, a sample's check) wait for the form: each reaches
// the field the form gives the focus to next, as a keyboard-style gage
// relies on.
#include "tests/app/entry_typing/PartFileForm.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/QueuedKeys.h"

namespace typing_ahead_test {

using namespace entrytest;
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

} // namespace typing_ahead_test
