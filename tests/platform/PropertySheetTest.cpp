// The property sheet: pages prepared on their first activation, a page that
// refuses to be left stays in front (another tab, "set active page", OK);
// the data exchange's refusals with their texts and the focus; the spin
// button with its buddy and its hook.
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/SpinButton.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::PressAndResult;
using testing_support::ScriptedModals;
using testing_support::ScriptedPrompts;

namespace {

// One page with an edit for a number from 1 to 9.
class DigitPage : public PropertyPage {
public:
    // The page keeps a reference to the caller's int, not a copy, so a stored value reaches the
    // test's variable directly and that variable has to outlive the page.
    DigitPage(const QString& title, int& value) : PropertyPage(title), m_value(value)
    {
        m_edit = new QLineEdit(this);
        m_edit->setObjectName(ControlName(1000));
        (new QVBoxLayout(this))->addWidget(m_edit);
    }
    void OnInitDialog() override
    {
        // Counts the preparations, so that a test can tell a page prepared once from one prepared
        // again or not at all.
        ++m_inits;
        LoadValues();
    }
    void LoadValues() override { ShowInteger(m_edit, m_value); }
    // The return value decides whether the page may be left. With "12" typed, TakeInteger gives
    // nothing, m_value keeps its old number and the result is false; with "5" the number is
    // written and the result is true.
    bool StoreValues() override
    {
        const std::optional<int> taken = TakeInteger(m_edit, 1, 9);
        if (taken)
            m_value = *taken;
        return taken.has_value();
    }

    QLineEdit* m_edit;
    int& m_value;
    int m_inits = 0;
};

// Searches by type, so it gives the first tab widget below the sheet, or null if there is none.
QTabWidget* Tabs(QDialog& sheet) { return sheet.findChild<QTabWidget*>(); }

class PropertySheetTest : public ::testing::Test {
protected:
    PropertySheetTest()
    {
        // The typed pointers are kept because the tests reach into each page's edit and count. The
        // pages refer to the two ints, which are declared before m_Sheet and so are destroyed
        // after it.
        m_Sheet.AddPage(m_First = new DigitPage("First", m_FirstValue));
        m_Sheet.AddPage(m_Second = new DigitPage("Second", m_SecondValue));
    }

    int m_FirstValue = 3;
    int m_SecondValue = 4;
    PropertySheet m_Sheet{"Numbers"};
    DigitPage* m_First;
    DigitPage* m_Second;
    ScriptedModals m_Modals;
    ScriptedPrompts m_Prompts;
};

TEST_F(PropertySheetTest, APageIsPreparedOnceAndShowsItsValuesAgainWhenReturnedTo)
{
    // The script has to be queued before DoModal, which runs it while the sheet is open; what it
    // returns becomes the sheet's result.
    m_Modals.Then([this](QDialog& d) {
        EXPECT_EQ(m_First->m_edit->text(), "3");
        EXPECT_EQ(m_Second->m_inits, 0);
        Tabs(d)->setCurrentIndex(1);
        EXPECT_EQ(m_Second->m_edit->text(), "4");
        // Changed while the second page is in front, so the edit still holds "3". Going back calls
        // LoadValues again and shows 7, while the count of preparations stays at 1.
        m_FirstValue = 7;  // as another page may change a value
        EXPECT_TRUE(m_Sheet.SetActivePage(0));
        EXPECT_EQ(m_First->m_edit->text(), "7");
        EXPECT_EQ(m_First->m_inits, 1);
        return PressAndResult(d, kIdOk);
    });
    EXPECT_EQ(m_Sheet.DoModal(), IDOK);
}

TEST_F(PropertySheetTest, APageThatRefusesToBeLeftStaysInFront)
{
    // One answer for each refused attempt to leave: the tab, SetActivePage and OK.
    m_Prompts.Answer({IDOK, IDOK, IDOK});
    m_Modals.Then([this](QDialog& d) {
        m_First->m_edit->setText("12");
        Tabs(d)->setCurrentIndex(1);
        EXPECT_EQ(Tabs(d)->currentIndex(), 0);
        EXPECT_FALSE(m_Sheet.SetActivePage(1));
        EXPECT_EQ(m_Sheet.GetActiveIndex(), 0);
        EXPECT_EQ(d.focusWidget(), m_First->m_edit);
        // PressAndResult would end the script with a result, but here the sheet has to stay open
        // so that the number can be corrected.
        PressButton(&d, kIdOk);
        EXPECT_TRUE(d.isVisible());
        m_First->m_edit->setText("5");
        return PressAndResult(d, kIdOk);
    });
    EXPECT_EQ(m_Sheet.DoModal(), IDOK);
    EXPECT_EQ(m_Prompts.Texts(), QStringList(3, "Please enter an integer between 1 and 9."));
    EXPECT_EQ(m_FirstValue, 5);
    // OK went through although the second page was never activated. Had its empty edit been read,
    // a fourth prompt would have appeared above.
    EXPECT_EQ(m_Second->m_inits, 0);
}

TEST_F(PropertySheetTest, CancelLeavesTheValuesAsTheyWere)
{
    m_Modals.Then([this](QDialog& d) {
        // 8 lies within 1 to 9, so it is Cancel and not a refusal that keeps the old 3.
        m_First->m_edit->setText("8");
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_EQ(m_Sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(m_FirstValue, 3);
}

struct ExchangeCase {
    const char* text;
    // Reduces the integer, double and text exchanges to one signature that tells only whether a
    // value was taken.
    std::function<bool(QLineEdit*)> take;
    const char* refusal; // nullptr: taken
};

TEST(DataExchange, RefusalsShowTheFrameworksTextAndGiveTheFocusBack)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* edit = new QLineEdit(&window);
    const auto integer = [](QLineEdit* e) { return TakeInteger(e).has_value(); };
    const auto digit = [](QLineEdit* e) { return TakeInteger(e, 0, 9).has_value(); };
    const auto number = [](QLineEdit* e) { return TakeDouble(e).has_value(); };
    const auto shortText = [](QLineEdit* e) { return TakeText(e, 5).has_value(); };
    // A text that is no int at all gets the plain message even when a range is given: "x" is told
    // to be an integer, while "10" is told the range 0 to 9. 99999999999 does not fit an int and
    // counts as no integer. 1e308 is still below the largest double, about 1.8e308, but 1E999 is
    // not.
    const ExchangeCase cases[] = {
        {" -12 ", integer, nullptr},
        {"1.5", integer, "Please enter an integer."},
        {"", integer, "Please enter an integer."},
        {"99999999999", integer, "Please enter an integer."},
        {"9", digit, nullptr},
        {"10", digit, "Please enter an integer between 0 and 9."},
        {"x", digit, "Please enter an integer."},
        {" 1.5e2 ", number, nullptr},
        {"", number, "Please enter a number."},
        {"1,5", number, "Please enter a number."},
        {"1E999", number, "Please enter a number."},
        {"-1e400", number, "Please enter a number."},
        {"1e308", number, nullptr},
        {"abcde", shortText, nullptr},
        {"abcdef", shortText, "Please enter no more than 5 characters."},
    };
    for (const ExchangeCase& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedPrompts prompts;
        if (c.refusal)
            prompts.Answer(IDOK);
        // The focus is put elsewhere first; otherwise finding it on the edit afterwards would
        // prove nothing.
        other->setFocus();
        edit->setText(c.text);
        EXPECT_EQ(c.take(edit), c.refusal == nullptr);
        EXPECT_EQ(prompts.Texts(), c.refusal ? QStringList{c.refusal} : QStringList());
        if (c.refusal) {
            EXPECT_EQ(window.focusWidget(), edit);
            EXPECT_EQ(prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
        }
    }
}

TEST(DataExchange, DoublesShowFifteenSignificantDigits)
{
    QLineEdit edit;
    // The sum is 0.30000000000000004 when written with 17 digits; rounding to 15 gives 0.3.
    ShowDouble(&edit, 0.1 + 0.2);
    EXPECT_EQ(edit.text(), "0.3");
    ShowDouble(&edit, -1234567.891);
    EXPECT_EQ(edit.text(), "-1234567.891");
    ShowDouble(&edit, 1e20);
    EXPECT_EQ(edit.text(), "1e+20");
}

TEST(SpinButton, StepsFromTheTypedNumberWithinItsRangeUnlessTheHookRefuses)
{
    QLineEdit buddy;
    SpinButton spin;
    spin.SetBuddy(&buddy);
    spin.SetRange(0, 9);
    spin.SetPos(8);
    EXPECT_EQ(buddy.text(), "8");
    // The first step goes from 8 to 9; the second stays at the upper end and does not wrap round
    // to 0.
    spin.Step(1);
    spin.Step(1);
    EXPECT_EQ(buddy.text(), "9");
    // The text is changed without telling the spin button. The next step gives 4 - 1 = 3, not 9 -
    // 1 = 8, so it starts from what the buddy shows.
    buddy.setText("4");
    spin.Step(-1);
    EXPECT_EQ(buddy.text(), "3");
    QList<std::pair<int, int>> asked;
    // The hook is given the position before the step and the change asked for, here 3 and -1.
    // Returning false keeps both the buddy and Pos() at 3.
    spin.SetBeforeChange([&asked](int pos, int delta) {
        asked.append({pos, delta});
        return false;
    });
    spin.Step(-1);
    EXPECT_EQ(buddy.text(), "3");
    EXPECT_EQ(spin.Pos(), 3);
    EXPECT_EQ(asked, (QList<std::pair<int, int>>{{3, -1}}));
}

} // namespace
