// The field edits of the entry form at work, driven by key events as the
// user types: the character filter, the moves between fields, what a field
// becomes when it is left, the ditto, the copy of traceability values, Esc,
// the check of a typed sample with its boxes and sound, and the scrolling.
#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"
#include "tests/app/entry_view/EntryFormFixture.h"
#include "tests/support/DefaultWorkingFolder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <functional>

namespace {

using namespace entrytest;

// Drives the entry form as a user would: a test builds a document, opens a form on it with
// NewForm, clicks into a field by index, sends key events and then reads back the field's text and
// the name of the focused field. Options, prompts and the frame come from the base fixture and are
// shared with the form, so a test sets its options and queues its prompt answers before the
// keystroke that needs them.
class FieldEditTest : public EntryFormTest {
protected:
    // The recorded sound requests live in the platform layer and not in this object, so they are
    // emptied here; a request left by an earlier test would break the comparisons with an exact
    // list.
    FieldEditTest() { platform::ClearSoundRequests(); }

    // The form of a new subgroup in the active window; a variable
    // characteristic's subgroup size is its number of samples.
    CSgrpView* NewForm(CQuorinDoc* doc, QSize frame = {})
    {
        // Set before the form is opened on the document. MixedFields, with its three samples,
        // gives 3; an attribute document keeps the size it already has.
        if (doc->m_AttributeFlag == 0)
            doc->m_SgSize = int(doc->m_FieldType.count("sample"));
        CSgrpView* view = OpenEntry(doc, frame);
        // Qt reports a focus widget only for the active window, so without this FocusedName would
        // not see the field that was clicked.
        QApplication::setActiveWindow(&m_Frame);
        Settle();
        return view;
    }

    // The field clicked into.
    static void Click(CSgrpView* view, int index) { view->FieldEdit(index)->setFocus(Qt::MouseFocusReason); }

    static void Key(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
    {
        PressKey(key, modifiers, text);
    }
    static void Type(const QString& text) { TypeKeys(text); }

    // The name of the field that has the focus, or the focused control's id.
    static QString FocusedName(CSgrpView* view)
    {
        // A focused widget that is not a field edit gives a null cast, which leads to the fallback
        // below.
        auto* edit = qobject_cast<CSubgroupFieldEdit*>(QApplication::focusWidget());
        // The edit knows only its index; the name comes from the document's field list, so the
        // tests can compare names instead of positions.
        if (edit)
            return view->m_pQuorinDoc->m_FieldName.value(edit->FieldIndex());
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("none");
    }

    static QString Text(CSgrpView* view, int index) { return view->FieldEdit(index)->GetWindowText(); }

    // Stands in for real time: a callback hung on atHalf can look at the form in the middle of a
    // wait, and TickMs shows how much waiting was done.
    HalfwayClock m_Clock;
};

// Date, Time, Sample 1 .. 3 (2 .. 4), Lot, Batch, Shipped, Invalidated.
QList<FieldDef> MixedFields()
{
    return VariableFields(3, {{"Lot", "number", "8"}, {"Batch", "text", "12"}, {"Shipped", "Date", "10"}});
}
// Positions in the list made by MixedFields. Date and Time are written as 0 and 1 in the tests,
// and Sample 3 as kSample2 + 1; a change to the number of samples moves all that follows them.
constexpr int kSample1 = 2, kSample2 = 3, kLot = 5, kBatch = 6, kShipped = 7;

TEST_F(FieldEditTest, EachKindOfFieldTakesOnlyItsCharacters)
{
    // A sample takes one decimal point and a sign only in front, so "-5+.5" loses the plus and
    // becomes "-5.5". The number field Lot is looser: "4e-2" loses the letter but keeps the minus
    // in the middle. A time drops the blank and the z but keeps the letters of am and PM, and a
    // text field keeps all that is typed here.
    const struct {
        int field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {kSample1, "1.2.3", "1.23"},
        {kSample1, "+5-", "+5"},
        {kSample1, "-5+.5", "-5.5"},
        {kSample1, "1a2b x", "12"},
        {kLot, "4e-2", "4-2"},
        {0, "10-5/04x", "10-5/04"},
        {1, "8:30 am", "8:30am"},
        {1, "11.45PMz", "11.45PM"},
        {kBatch, "lot 7-a", "lot 7-a"},
    };
    CSgrpView* view = NewForm(Doc(MixedFields()));
    for (const auto& c : cases) {
        Click(view, c.field);
        // One form serves all the cases and several use the same field, so leftovers must go
        // first: the filter looks at what the field already holds, such as an earlier decimal
        // point.
        view->FieldEdit(c.field)->SetWindowText(QString());
        Type(c.typed);
        EXPECT_EQ(Text(view, c.field), c.shown) << c.typed;
    }
    // Backspace takes the last character back in every kind of field.
    Click(view, kSample1);
    view->FieldEdit(kSample1)->SetWindowText(QString());
    Type("-5.");
    // Backspace arrives with the control character "\b" as its text, which the filter must let
    // through although it is neither digit, sign nor point.
    Key(Qt::Key_Backspace, {}, "\b");
    EXPECT_EQ(Text(view, kSample1), "-5");
}

TEST_F(FieldEditTest, TabMovesOnWithoutEnteringTheField)
{
    // Tab must behave the same whether or not SGENTER=TAB gives Enter the same task, and the text
    // must stay "ab" with no tab character added.
    for (const char* options : {"", "SGENTER=TAB"}) {
        m_App.m_SpecialOptions = options;
        CSgrpView* view = NewForm(Doc(MixedFields()));
        Click(view, kBatch);
        Type("ab");
        Key(Qt::Key_Tab);
        EXPECT_EQ(Text(view, kBatch), "ab") << options;
        EXPECT_EQ(FocusedName(view), "Shipped") << options;
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(FocusedName(view), "Batch") << options;
        CloseAllWindows();
        Settle();
    }
}

TEST_F(FieldEditTest, EnterMovesOnUnderSgenterTabAndPressesSaveOtherwise)
{
    // The count is 2 because Sample 1 is filled by the test while Sample 2 and Sample 3 are still
    // empty.
    const QString unfilled = "You didn't enter any data in 2 sample fields.\nAll sample fields must be filled out "
                             "before saving this Subgroup.\n\nYou can press 'Cancel' if you don't want to save "
                             "this Subgroup.";
    const struct {
        const char* options;
        bool pressed;
        QString box;
    } cases[] = {{"SGENTER=TAB", false, ""}, {"", true, unfilled}};
    for (const auto& c : cases) {
        m_App.m_SpecialOptions = c.options;
        CSgrpView* view = NewForm(Doc(MixedFields()));
        bool pressed = false;
        // Watching the click tells a real press of the button from a mere move of the focus, which
        // ends in the same field in both cases. The lambda refers to this round's flag, so the
        // form is closed before the round ends.
        QObject::connect(Button(view, 1010), &QAbstractButton::clicked, [&] { pressed = true; });
        m_Prompts.Clear();
        // An answer is queued only where a box is expected; the comparison of the box texts below
        // then proves that no other box came up.
        if (c.pressed)
            m_Prompts.Answer(platform::IDOK);
        Click(view, kSample1);
        Type("3");
        Key(Qt::Key_Return);
        EXPECT_EQ(pressed, c.pressed) << c.options;
        // Either way the focus is in Sample 2: moved on, or put there by the
        // save that finds it empty.
        EXPECT_EQ(FocusedName(view), "Sample 2") << c.options;
        // The typed "3" is completed to three decimals in both cases, so Enter counts as leaving
        // the field even when it presses the button.
        EXPECT_EQ(Text(view, kSample1), "3.000") << c.options;
        EXPECT_EQ(m_Prompts.Texts(), c.box.isEmpty() ? QStringList() : QStringList{c.box}) << c.options;
        CloseAllWindows();
        Settle();
    }
}

TEST_F(FieldEditTest, UpAndDownMoveByOneOrByTwoInTheAttributeGrid)
{
    CSgrpView* view = NewForm(Doc(VariableFields(2)));
    Click(view, 0);
    // Date is the first field, so Up has nowhere to go and must not wrap round to the last one.
    Key(Qt::Key_Up);
    EXPECT_EQ(FocusedName(view), "Date");
    Key(Qt::Key_Down);
    EXPECT_EQ(FocusedName(view), "Time");
    Key(Qt::Key_Down);
    EXPECT_EQ(FocusedName(view), "Sample 1");
    Key(Qt::Key_Up);
    EXPECT_EQ(FocusedName(view), "Time");

    QList<FieldDef> attribute = {{"Date", "Date", "10,IR"}, {"Time", "Date", "11,IR"}, {"# of pcs", "number", "6"},
                                 {"NC pcs", "number", "6"}};
    // Puts Desc_#k at index 2k + 2 and Count_#k at 2k + 3, so Count_#1 is at 5 and Count_#2 at 7.
    // Steps of two therefore go from count to count and pass over the descriptions.
    for (int k = 1; k <= 5; ++k)
        attribute += {{QString("Desc_#%1").arg(k), "text", "15"}, {QString("Count_#%1").arg(k), "number", "6"}};
    attribute.append({"Invalidated", "text", "1"});
    view = NewForm(Doc(attribute, {}, 1));
    // From NC pcs at 3, Down goes to 5 and 7 and Up returns to 5 and 3. The last Up leaves the
    // grid's rhythm: it moves by one, from 3 to "# of pcs" at 2, where a step of two would land on
    // Time.
    const struct {
        int key;
        const char* focus;
    } moves[] = {{Qt::Key_Down, "Count_#1"}, {Qt::Key_Down, "Count_#2"}, {Qt::Key_Up, "Count_#1"},
                 {Qt::Key_Up, "NC pcs"}, {Qt::Key_Up, "# of pcs"}};
    Click(view, 3);
    for (const auto& m : moves) {
        Key(m.key);
        EXPECT_EQ(FocusedName(view), m.focus);
    }
}

TEST_F(FieldEditTest, AltEnterOnlySaysEnterHit)
{
    CSgrpView* view = NewForm(Doc(MixedFields()));
    Click(view, kSample1);
    Type("4");
    m_Prompts.Answer(platform::IDOK);
    Key(Qt::Key_Return, Qt::AltModifier);
    // An assertion that stops the test, because the next lines read the first entry of the list.
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Enter hit!");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Quorin");
    EXPECT_EQ(FocusedName(view), "Sample 1");
    // Still "4" and not "4.000": the box does not count as leaving the field, so nothing is
    // completed.
    EXPECT_EQ(Text(view, kSample1), "4");
}

// The clock stands on 25 October 2004.
TEST_F(FieldEditTest, DatesAreCompletedOnLeavingByTheDateOrder)
{
    const char* const formats[] = {"%m/%d/%Y", "%d/%m/%Y", "%Y/%m/%d"};
    // A missing year is taken from the clock, and a lone "7" without separator gives way to the
    // whole current date. A year part left empty after its slash counts as 0, hence 2000.
    // Two-digit years up to 53 fall in the 2000s and from 54 in the 1900s. The style decides which
    // part is the year: "10/5/81" ends in 1981 with the year last, but starts with 2010 with the
    // year first.
    const struct {
        const char* typed;
        const char* shown[3]; // month/day/year, day/month/year, year/month/day
    } cases[] = {
        {"10/5", {"10/5/2004", "10/5/2004", "2004/10/5"}},
        {"10/", {"10/2004", "10/2004", "2004/10/"}},
        {"10/5/", {"10/5/2000", "10/5/2000", "2010/5/"}},
        {"10/5/04", {"10/5/2004", "10/5/2004", "2010/5/04"}},
        {"10/5/81", {"10/5/1981", "10/5/1981", "2010/5/81"}},
        {"10/5/80", {"10/5/1980", "10/5/1980", "2010/5/80"}},
        {"10/5/53", {"10/5/2053", "10/5/2053", "2010/5/53"}},
        {"10/5/54", {"10/5/1954", "10/5/1954", "2010/5/54"}},
        {"10-5-2004", {"10-5-2004", "10-5-2004", "2010-5-2004"}},
        {"7", {"10/25/2004", "25/10/2004", "2004/10/25"}},
        {"2004/03/15", {"2004/03/2015", "2004/03/2015", "2004/03/15"}},
        {"81/3/15", {"81/3/2015", "81/3/2015", "1981/3/15"}},
        {"80/3/15", {"80/3/2015", "80/3/2015", "1980/3/15"}},
        {"04/3/15", {"04/3/2015", "04/3/2015", "2004/3/15"}},
    };
    for (int style = 0; style < 3; ++style) {
        // The style number is also the index into the formats and into the expected texts, so the
        // three lists must keep the same order.
        m_App.m_DateStyle = style;
        m_App.m_DateFormat = formats[style];
        CSgrpView* view = NewForm(Doc(MixedFields()));
        for (const auto& c : cases) {
            Click(view, 0);
            view->FieldEdit(0)->SetWindowText(QString());
            Type(c.typed);
            Key(Qt::Key_Tab);
            EXPECT_EQ(Text(view, 0), c.shown[style]) << c.typed << " in style " << style;
        }
        // Another date field is completed alike, but left empty it stays empty.
        Click(view, kShipped);
        Type("3/4");
        Key(Qt::Key_Tab);
        // The two styles with the year last add it behind and so share one result; the style with
        // the year first puts it in front.
        EXPECT_EQ(Text(view, kShipped), style == 2 ? "2004/3/4" : "3/4/2004");
        Click(view, kShipped);
        view->FieldEdit(kShipped)->SetWindowText(QString());
        Key(Qt::Key_Tab);
        EXPECT_EQ(Text(view, kShipped), "");
        CloseAllWindows();
        Settle();
    }
}

TEST_F(FieldEditTest, NumbersAndTextsAreTidiedOnLeaving)
{
    // A number gets two decimals unless TRACEPLACES says otherwise; with the option given twice, 4
    // is in force and "2" becomes "2.0000". An empty number stays empty and does not turn into
    // zero. Text loses its outer blanks but keeps the inner one, and ONKILLFOCUS=QUIT leaves the
    // number as typed.
    const struct {
        const char* options;
        int field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"", kLot, "3.14159", "3.14"},
        {"TRACEPLACES=3", kLot, "3.14159", "3.142"},
        {"TRACEPLACES=0,TRACEPLACES=4", kLot, "2", "2.0000"},
        {"", kLot, "", ""},
        {"", kBatch, "  batch 7  ", "batch 7"},
        {"", 1, "8:30am", "8:30am"},
        {"ONKILLFOCUS=QUIT", kLot, "3.14159", "3.14159"},
    };
    for (const auto& c : cases) {
        m_App.m_SpecialOptions = c.options;
        CSgrpView* view = NewForm(Doc(MixedFields()));
        Click(view, c.field);
        view->FieldEdit(c.field)->SetWindowText(QString());
        Type(c.typed);
        Key(Qt::Key_Tab);
        EXPECT_EQ(Text(view, c.field), c.shown) << c.options << " " << c.typed;
        CloseAllWindows();
        Settle();
    }
}

TEST_F(FieldEditTest, APlusCopiesThePreviousSampleUnderPlusDitto)
{
    m_App.m_SpecialOptions = "PLUS=DITTO";
    CQuorinDoc* doc = Doc(MixedFields());
    // Stands for a sample entered earlier, so that the first "+" has something to copy.
    doc->m_LastSampleText = "7.250";
    CSgrpView* view = NewForm(doc);
    Click(view, kSample1);
    Key(Qt::Key_Plus, {}, "+");
    EXPECT_EQ(Text(view, kSample1), "7.250");
    EXPECT_EQ(FocusedName(view), "Sample 2");
    Type("4.5");
    // Leaving Sample 2 makes its completed text "4.500" the new previous sample, which is why the
    // next "+" gives that and not 7.250 again.
    Key(Qt::Key_Tab);
    // The plus of the numeric keypad carries an extra modifier and must be recognised as the ditto
    // too.
    Key(Qt::Key_Plus, Qt::KeypadModifier, "+");
    EXPECT_EQ(Text(view, kSample2 + 1), "4.500");
    EXPECT_EQ(FocusedName(view), "Lot");

    // Without the option "+" is a sign.
    m_App.m_SpecialOptions.clear();
    // The form is the same one as before, so this also shows that the option is looked up when the
    // key is pressed and not fixed when the form opens.
    Click(view, kSample1);
    view->FieldEdit(kSample1)->SetWindowText(QString());
    Type("+");
    EXPECT_EQ(Text(view, kSample1), "+");
    EXPECT_EQ(FocusedName(view), "Sample 1");
}

TEST_F(FieldEditTest, CopytraceFillsTheSameFieldInEveryEntryWindowOfThePartFile)
{
    // Date, Time and two samples take 0 to 3, which puts Operator at 4 and Shift at 5.
    const QList<FieldDef> fields = VariableFields(2, {{"Operator", "text", "10"}, {"Shift", "text", "4"}});
    CQuorinDoc* other = Doc(fields);
    other->m_PartFilePath = "/parts/B.MDB";
    CQuorinDoc* sibling = Doc(fields);
    sibling->m_PartFilePath = "/parts/A.MDB";
    CQuorinDoc* doc = Doc(fields);
    doc->m_PartFilePath = "/parts/A.MDB";
    CSgrpView* otherView = NewForm(other);
    CSgrpView* siblingView = NewForm(sibling);
    CSgrpView* view = NewForm(doc);
    const int kOperator = 4;
    const struct {
        const char* options;
        const char* typed;
        // What the sibling window of the same Part file shows after Operator is left. The window
        // of the other Part file must stay empty in both cases, and so must the sibling's Shift,
        // since only the field that was left is copied.
        const char* sibling;
    } cases[] = {{"", "Al", ""}, {"COPYTRACE", "Bo", "Bo"}};
    for (const auto& c : cases) {
        m_App.m_SpecialOptions = c.options;
        Click(view, kOperator);
        view->FieldEdit(kOperator)->SetWindowText(QString());
        Type(c.typed);
        Key(Qt::Key_Tab);
        EXPECT_EQ(Text(siblingView, kOperator), c.sibling) << c.options;
        EXPECT_EQ(Text(siblingView, kOperator + 1), "") << c.options;
        EXPECT_EQ(Text(otherView, kOperator), "") << c.options;
    }
}

TEST_F(FieldEditTest, AFieldLeftForAnotherWindowKeepsItsTextAsTyped)
{
    // Makes the frame show a count of focus losses in its message text, which is checked after the
    // loop.
    m_App.m_SpecialOptions = "KILLCOUNT=1";
    CQuorinDoc* doc = Doc(MixedFields());
    // Without the guard for a change of window the formula would double the sample on each switch;
    // the loop expects "3.14159" untouched.
    doc->m_MathFormula = "*2";
    doc->m_ApplyToKeyboard = 1;
    CSgrpView* view = NewForm(doc);
    // A second top-level window, so that the activation has somewhere to go and the form really
    // loses it.
    QWidget other;
    other.show();
    const struct {
        int field;
        const char* typed;
    } cases[] = {{kLot, "3.14159"}, {kSample1, "3.14159"}, {0, "3/4"}, {kBatch, " x "}};
    for (const auto& c : cases) {
        QApplication::setActiveWindow(&m_Frame);
        Click(view, c.field);
        view->FieldEdit(c.field)->SetWindowText(QString());
        Type(c.typed);
        QApplication::setActiveWindow(&other);
        EXPECT_EQ(Text(view, c.field), c.typed);
        EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    }
    // The exact count is left open; the pattern asks for a whole number of at least 1.
    EXPECT_TRUE(QRegularExpression("^Kill Count: [1-9][0-9]*$").match(m_Frame.MessageText()).hasMatch())
        << m_Frame.MessageText().toStdString();
    // Back in the form, leaving the field completes it.
    QApplication::setActiveWindow(&m_Frame);
    Click(view, kSample1);
    Key(Qt::Key_Tab);
    // Sample 1 still held "3.14159" from the loop, and leaving it inside the form applies the
    // formula once: 6.28318, shown with three decimals.
    EXPECT_EQ(Text(view, kSample1), "6.283");
}

TEST_F(FieldEditTest, EscPutsBackTheTextTheFieldHadWhenItGotTheFocus)
{
    CSgrpView* view = NewForm(Doc(MixedFields()));
    Click(view, kLot);
    Type("12");
    Key(Qt::Key_Tab);
    // Coming back gives the field the focus a second time, now with the completed "12.00"; that is
    // the text Esc has to restore, not the "12" first typed.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    // The first key replaces the old content, as the later "99.5" without any "12.00" in front
    // shows. Several edits follow so that restoring cannot be mistaken for undoing the last key.
    Type("7");
    Key(Qt::Key_Backspace, {}, "\b");
    Type("99.5");
    ASSERT_EQ(Text(view, kLot), "99.5");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Text(view, kLot), "12.00");
    // Position 5 is the end of "12.00", so typing can go on behind the restored text.
    EXPECT_EQ(view->FieldEdit(kLot)->textCursor().position(), 5);
    EXPECT_EQ(FocusedName(view), "Lot");
    EXPECT_TRUE(view->IsToggleChecked()) << "Esc does not cancel the subgroup";
    EXPECT_EQ(view->Toggle()->text(), "Enter New Subgroup");
}

// A sample typed with the limits MIN=0 and MAX=10 in the formula, and the
// specification 0 .. 11.
struct CheckCase {
    // Holds arithmetic such as "*2" as well as the words MIN, MAX and POPUP, in any mix.
    const char* formula;
    // With 0 a typed sample bypasses the formula and with it the MIN and MAX check, so 12 is
    // accepted without a box even under POPUP=WARN.
    int apply;
    const char* typed;
    // Replies queued for the boxes the case will bring up; empty when it should bring up none.
    QList<int> answers;
    const char* atHalf; // the field halfway through the half second; "-" when there is no wait
    // The field after Tab; empty when the sample was refused, and the focus is then back in Sample
    // 1.
    const char* shown;
    const char* focus;
    QString box;        // text of the box; empty when none
    // Depends on the specification and not on MIN and MAX, and is judged on the formula's result:
    // 5.5 doubled is 11.00, which breaks MAX=10 but lies exactly on the upper limit of 11, so it
    // is silent.
    bool sound;
};

// The box quotes the value as typed, such as "-1", while the field already shows the formatted
// "(U) -1.00". When arithmetic changed the value, the result is added on a line of its own.
const QString kUnreasonable = "The Sample Value that was just entered on\n\nthe Keyboard was UNREASONABLE based on\n\n"
                              "user-defined MIN and MAX values. \n\n\n     Value Entered:  ";
const QString kUseAnyway = "\n\n\nDo you want to USE this Sample Value anyway?";
const QString kIgnored = "\n\n\nThis Sample Value will be IGNORED.";

TEST_F(FieldEditTest, ATypedSampleIsCheckedAndAnUnreasonableOneAskedAbout)
{
    // Without POPUP an unreasonable sample is marked, then cleared without a box. WARN asks, and
    // Yes keeps the value while No clears it; DENY only informs and clears. Where both words are
    // given WARN wins, even though DENY stands first.
    const CheckCase cases[] = {
        {"", 1, "12", {}, "-", "12.00", "Sample 2", "", true},
        {"MIN=0 MAX=10", 1, "5", {}, "-", " 5.00", "Sample 2", "", false},
        {"MIN=0 MAX=10", 1, "12", {}, "(U) 12.00", "", "Sample 1", "", true},
        {"MIN=0 MAX=10 POPUP=WARN", 1, "12", {platform::IDYES}, "(U) 12.00", "12.00", "Sample 2",
         kUnreasonable + "12" + kUseAnyway, true},
        {"MIN=0 MAX=10 POPUP=WARN", 1, "12", {platform::IDNO}, "(U) 12.00", "", "Sample 1",
         kUnreasonable + "12" + kUseAnyway, true},
        {"MIN=0 MAX=10 POPUP=DENY", 1, "-1", {platform::IDOK}, "(U) -1.00", "", "Sample 1",
         kUnreasonable + "-1" + kIgnored, true},
        {"POPUP=DENY POPUP=WARN MIN=0 MAX=10", 1, "12", {platform::IDYES}, "(U) 12.00", "12.00", "Sample 2",
         kUnreasonable + "12" + kUseAnyway, true},
        {"*2 MIN=0 MAX=10 POPUP=DENY", 1, "5.5", {platform::IDOK}, "(U) 11.00", "", "Sample 1",
         kUnreasonable + "5.5\n\n   Formula Result:  11.00" + kIgnored, false},
        {"MIN=0 MAX=10 POPUP=WARN", 0, "12", {}, "-", "12.00", "Sample 2", "", true},
    };
    for (const CheckCase& c : cases) {
        CQuorinDoc* doc = Doc(MixedFields());
        // The width of five pads short values, so 5 is expected as " 5.00" with a leading blank
        // while 12 fills the width exactly.
        doc->m_FmtSamps = "%5.2f";
        doc->m_MathFormula = c.formula;
        doc->m_ApplyToKeyboard = c.apply;
        doc->m_LSL = 0;
        doc->m_USL = 11;
        CSgrpView* view = NewForm(doc);
        QString atHalf = "-";
        // Reads the field in the middle of the wait, when the "(U)" mark is up; by the time Tab
        // has been handled it is gone. If there is no wait the callback does not run and "-"
        // remains.
        m_Clock.atHalf = [&] { atHalf = Text(view, kSample1); };
        // Cleared after the form is open, so that the list holds just what this typed sample asks
        // for.
        platform::ClearSoundRequests();
        m_Prompts.Clear();
        for (int answer : c.answers)
            m_Prompts.Answer(answer);
        Click(view, kSample1);
        Type(c.typed);
        Key(Qt::Key_Tab);
        const QString what = QString("%1 / %2").arg(c.formula, c.typed);
        EXPECT_EQ(atHalf, c.atHalf) << qPrintable(what);
        EXPECT_EQ(Text(view, kSample1), c.shown) << qPrintable(what);
        EXPECT_EQ(FocusedName(view), c.focus) << qPrintable(what);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(what);
        } else {
            ASSERT_EQ(m_Prompts.Shown().size(), 1) << qPrintable(what);
            EXPECT_EQ(m_Prompts.Shown()[0].text, c.box) << qPrintable(what);
            EXPECT_EQ(m_Prompts.Shown()[0].caption, "Unreasonable Sample Value ...") << qPrintable(what);
        }
        EXPECT_EQ(platform::SoundRequests(), c.sound ? QStringList{"keyb-oos.wav ASYNC"} : QStringList{})
            << qPrintable(what);
        // The callback refers to this round's view and local text, so it must be removed before
        // either goes away.
        m_Clock.atHalf = nullptr;
        CloseAllWindows();
        Settle();
    }
}

// In a working folder as `make run` prepares it, the sound of a typed
// sample out of specification is there to be played.
TEST_F(FieldEditTest, TheOutOfSpecSoundOfATypedSampleIsAFileOfTheWorkingFolder)
{
    // Set up before the form, so the folder is in place by the time the sound is asked for.
    testing_support::DefaultWorkingFolder work;
    CQuorinDoc* doc = Doc(MixedFields());
    doc->m_FmtSamps = "%5.2f";
    doc->m_LSL = 0;
    doc->m_USL = 11;
    CSgrpView* view = NewForm(doc);
    Click(view, kSample1);
    Type("12");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(view, kSample1), "12.00");
    EXPECT_EQ(platform::SoundRequests(), QStringList{"keyb-oos.wav ASYNC"});
    EXPECT_EQ(work.MissingSounds(), QStringList{});
}

TEST_F(FieldEditTest, TheFormulaActsOnceOnATypedSample)
{
    CQuorinDoc* doc = Doc(MixedFields());
    doc->m_FmtSamps = "%5.2f";
    doc->m_MathFormula = "*25.4";
    doc->m_ApplyToKeyboard = 1;
    doc->m_LSL = 0;
    // The result 2 * 25.4 = 50.8 lies above this limit while the typed 2 does not, so the sound
    // proves that the check sees the value after the formula.
    doc->m_USL = 40;
    CSgrpView* view = NewForm(doc);
    Click(view, kSample1);
    Type("2");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(view, kSample1), "50.80");
    // The ditto source receives the result and not the typed "2"; a copied sample is thus already
    // converted.
    EXPECT_EQ(doc->m_LastSampleText, "50.80");
    EXPECT_EQ(platform::SoundRequests(), QStringList{"keyb-oos.wav ASYNC"});
    // Left again, the value is taken as it stands: no second multiplication,
    // and the warning sound is not repeated.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    // A second pass through the formula would give 1290.32 here.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(view, kSample1), "50.80");
    EXPECT_EQ(platform::SoundRequests(), QStringList{"keyb-oos.wav ASYNC"});
    // Typed afresh, it goes through the formula again.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    // The key replaces the old value and marks the field as typed again; 1 * 25.4 stays within 0
    // to 40.
    Type("1");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(view, kSample1), "25.40");
}

TEST_F(FieldEditTest, AFieldHoldingOnlyTheKeyboardPrefixStaysAsItIs)
{
    CQuorinDoc* doc = Doc(MixedFields());
    doc->m_KBSamplePrefix = "0.";
    // Read as a sample, "0." would be below MIN and bring up the refusal box, so the empty prompt
    // list at the end shows that the bare prefix is not checked at all.
    doc->m_MathFormula = "MIN=5 POPUP=DENY";
    doc->m_ApplyToKeyboard = 1;
    CSgrpView* view = NewForm(doc);
    view->FieldEdit(kSample1)->SetWindowText("0.");
    Click(view, 1);
    Key(Qt::Key_Tab);
    // Reached from the keyboard, the prefix is typed on rather than replaced.
    EXPECT_EQ(FocusedName(view), "Sample 1");
    // With a selection the next digit would wipe out the prefix.
    EXPECT_FALSE(view->FieldEdit(kSample1)->textCursor().hasSelection());
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(view, kSample1), "0.");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(FieldEditTest, TheFormScrollsInStepsUntilTheFieldIsInView)
{
    QList<FieldDef> extra;
    // Thirty fields after Date, Time and two samples put Note 30 at index 33, the last one the
    // test clicks.
    for (int k = 1; k <= 30; ++k)
        extra.append({QString("Note %1").arg(k), "text", "10"});
    CSgrpView* view = NewForm(Doc(VariableFields(2, extra)), QSize(420, 260));
    QScrollBar* bar = view->verticalScrollBar();
    // Makes sure the small frame leaves enough to scroll; with a short range the count of steps
    // below would mean nothing.
    ASSERT_GT(bar->maximum(), 100);
    QList<int> positions;
    // Records each position the bar passes through, which tells a gradual scroll from a single
    // jump to the end.
    QObject::connect(bar, &QScrollBar::valueChanged, [&](int value) { positions << value; });
    const std::int64_t start = m_Clock.TickMs();
    Click(view, 33);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GE(positions.size(), 6);
    // Sorted positions mean the bar never moved back on its way down.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // Six steps of 15 ms make at least 90 ms on the test's clock.
    EXPECT_GE(m_Clock.TickMs() - start, 15 * 6) << "the steps wait on the clock";
    // The field is inside the window.
    const QRect field(view->FieldEdit(33)->mapTo(view->viewport(), QPoint(0, 0)), view->FieldEdit(33)->size());
    EXPECT_TRUE(view->viewport()->rect().contains(field));
    // Back to the top with the first fields; DEBUGACCUM=2 stops the scrolling.
    Click(view, 2);
    EXPECT_EQ(bar->value(), 0);
    m_App.m_SpecialOptions = "DEBUGACCUM=2";
    Click(view, 33);
    // The field far below was clicked again, yet the bar stays at the top where the click before
    // had left it.
    EXPECT_EQ(bar->value(), 0);
}

} // namespace
