// The Query Wizard: the condition and value each sequence of user actions
// leaves, the condition it starts from, what OK leaves in the document and
// the main frame, and "Save for next Start-up" on real Part files.
#include "setup/query/QueryWizardDlg.h"

#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/SpineFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

using namespace platform;
using namespace partfiles;
using testing_support::FrameStandIn;
using testing_support::ScriptedModals;

namespace {

// Drives CQueryWizardDlg with synthetic clicks and keystrokes and compares what it shows, returns
// and leaves behind. Run queues a handler with ScriptedModals; while DoModal has the dialog open,
// the handler performs the actions, reads the controls and presses the closing button. The
// table-driven suites vary the actions, the starting statements or the condition OK keeps.
// SaveForStartup goes on to a Part file, reads the stored column back and reopens the file to see
// the condition applied.
const QString kKey = "Bore ---- Lathe";
const QString kTitle = "Query Wizard - Enter your query and click OK";
const QList<Field> kFields = {{"Shift", "text", "10,PIR"}, {"Machine", "text", "10,PIR"}, {"Count", "number", "5,PIR"}};
// The order is that of the radio buttons' ids: an operator's index is added to kOpEqualId, so ">="
// at index 2 is kOpEqualId + 2. With another order Perform would click, and Read report, the wrong
// radio.
const QStringList kOperators = {"=", ">", ">=", "<", "<=", "<>"};

// One user action on the open wizard: "pick <field>", "op <operator>",
// "type <text>" (keystroke by keystroke), "backspace", "and", "or", "clear".
using Action = QString;

// What the wizard's controls show.
struct Shown {
    QString condition;
    QString value;
    QString field; // the selected entry, "" for none
    QString op;    // the radio that is on, "" for none
};

// The event goes straight to the widget and is handled before sendEvent returns, so the target
// needs no focus. Printable characters travel in `text`; Backspace is known by its key code.
void PressKey(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

// A click of the mouse on the field `name` of the list.
void ClickField(QDialog& d, const QString& name)
{
    auto* list = Control<QListWidget>(&d, CQueryWizardDlg::kFieldListId);
    // visualItemRect answers in viewport coordinates, which is why the events go to the viewport
    // and not to the list itself. The name has to match an entry exactly.
    const QPoint at = list->visualItemRect(list->findItems(name, Qt::MatchExactly).value(0)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &click);
    }
}

void Perform(QDialog& d, const Action& action)
{
    const QString verb = action.section(' ', 0, 0);
    // Everything after the first blank is kept, so "type Press 5" types "Press 5" with its blank.
    const QString rest = action.section(' ', 1);
    if (verb == "pick") {
        ClickField(d, rest);
    } else if (verb == "op") {
        Control<QAbstractButton>(&d, CQueryWizardDlg::kOpEqualId + int(kOperators.indexOf(rest)))->click();
    } else if (verb == "type") {
        // One event per character lets the wizard refuse a single one and go on: of "1a/2" the a
        // is dropped and 1/2 remains.
        for (QChar ch : rest)
            PressKey(Control<QLineEdit>(&d, CQueryWizardDlg::kValueId), 0, QString(ch));
    } else if (verb == "backspace") {
        PressKey(Control<QLineEdit>(&d, CQueryWizardDlg::kValueId), Qt::Key_Backspace);
    } else {
        const int id = verb == "and" ? CQueryWizardDlg::kAndId : verb == "or" ? CQueryWizardDlg::kOrId : CQueryWizardDlg::kClearId;
        Control<QAbstractButton>(&d, id)->click();
    }
}

Shown Read(const QDialog& d)
{
    Shown shown;
    shown.condition = Control<QLineEdit>(&d, CQueryWizardDlg::kConditionId)->text();
    shown.value = Control<QLineEdit>(&d, CQueryWizardDlg::kValueId)->text();
    const QList<QListWidgetItem*> selected = Control<QListWidget>(&d, CQueryWizardDlg::kFieldListId)->selectedItems();
    if (!selected.isEmpty())
        shown.field = selected.first()->text();
    // All the radios are looked at and the signs joined, so two that were on at once would show up
    // as "=>", for instance, and fail the comparison.
    for (int i = 0; i < kOperators.size(); ++i)
        if (Control<QAbstractButton>(&d, CQueryWizardDlg::kOpEqualId + i)->isChecked())
            shown.op += kOperators[i];
    return shown;
}

class QueryWizard : public SpineFixture {
protected:
    QueryWizard()
    {
        m_Doc.m_CurrentChar = kKey;
        SetFieldList(m_Doc, 2, kFields);
    }

    // Runs the wizard, performs `actions` and ends it with `button`; what
    // the controls showed before the button.
    Shown Run(const QList<Action>& actions, int button = kIdOk)
    {
        Shown shown;
        ScriptedModals modals;
        modals.Then([&](QDialog& d) {
            for (const Action& action : actions)
                Perform(d, action);
            // The controls are read before the button, since pressing it ends the dialog.
            shown = Read(d);
            return testing_support::PressAndResult(d, button);
        });
        CQueryWizardDlg wizard;
        wizard.m_pDoc = &m_Doc;
        m_Result = wizard.DoModal();
        EXPECT_EQ(modals.Titles(), QStringList{kTitle});
        return shown;
    }

    // A date typed without a year takes it from this clock: 12/31 becomes 12/31/4 for 2004.
    ScopedManualClock m_Clock{LocalTime{2004, 3, 10, 9, 30, 0, 0}};
    FrameStandIn m_Frame;
    CQuorinDoc m_Doc;
    int m_Result = 0;
};

// beeps stays 0 where a row leaves it out, so those rows also demand that no sound was asked for.
struct ActionCase {
    const char* name;
    QList<Action> actions;
    Shown shown;
    int beeps = 0;
};

class WizardActions : public QueryWizard, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(WizardActions, LeaveTheirConditionAndValue)
{
    ClearSoundRequests();
    const ActionCase& c = GetParam();
    // Ending with Cancel keeps OK's tidying out of the comparison and lets the test check that
    // m_Query stays empty.
    const Shown shown = Run(c.actions, kIdCancel);
    EXPECT_EQ(shown.condition, c.shown.condition);
    EXPECT_EQ(shown.value, c.shown.value);
    EXPECT_EQ(shown.field, c.shown.field);
    EXPECT_EQ(shown.op, c.shown.op);
    EXPECT_EQ(SoundRequests(), QStringList(c.beeps, "beep"));
    EXPECT_EQ(m_Result, IDCANCEL);
    EXPECT_EQ(m_Doc.m_Query, "");
}

// Rows that begin with clear drop the [Date] term the wizard opens on. A number stands between
// blanks where text has quotes, hence the two blanks in "[Count] =  12 ". Deleting the last
// character takes the quotes or # marks away too. After and, a term begins only when a field is
// picked, so Q shows in the value alone. In the O' row the value goes O', O'B, O', O, Ox; the
// condition doubles the apostrophe, so the text to replace there is longer than the value.
const ActionCase kActionCases[] = {
    {"Opening", {}, {"[Date]= ", "", "Date", "="}},
    {"TypingADate", {"type 1"}, {"[Date]= #1#", "1", "Date", "="}},
    {"ALetterInADateIsRefusedWithABeep", {"type 1a/2"}, {"[Date]= #1/2#", "1/2", "Date", "="}, 1},
    {"ATimeTakesColonsNotSlashes", {"pick Time", "type 8/:30"}, {"[Time]= #8:30#", "8:30", "Time", "="}, 1},
    {"TypingAText", {"clear", "pick Machine", "type Press 5"}, {"[Machine] = 'Press 5'", "Press 5", "Machine", "="}},
    {"TypingANumber", {"clear", "pick Count", "type 12"}, {"[Count] =  12 ", "12", "Count", "="}},
    {"SwitchingTheOperatorKeepsTheValue",
     {"clear", "pick Count", "type 12", "op >="},
     {"[Count] >=  12 ", "12", "Count", ">="}},
    {"AnOperatorPickedFirstGoesWithTheField", {"clear", "op <>", "pick Shift", "type A"}, {"[Shift] <> 'A'", "A", "Shift", "<>"}},
    {"EmptyingATextValue", {"clear", "pick Machine", "type P", "backspace"}, {"[Machine] = ", "", "Machine", "="}},
    {"EmptyingANumber", {"clear", "pick Count", "type 7", "backspace"}, {"[Count] = ", "", "Count", "="}},
    {"EmptyingADate", {"type 3", "backspace"}, {"[Date]= ", "", "Date", "="}},
    {"AndStartsTheNextTerm",
     {"clear", "pick Machine", "type P", "and", "pick Shift", "type A"},
     {"[Machine] = 'P' AND [Shift] = 'A'", "A", "Shift", "="}},
    {"OrThenAndKeepsOneConnector",
     {"clear", "pick Machine", "type P", "or", "and"},
     {"[Machine] = 'P' AND ", "", "Machine", "="}},
    {"TypingBeforeAFieldAfterAndChangesNothing",
     {"clear", "pick Machine", "type P", "and", "type Q"},
     {"[Machine] = 'P' AND ", "Q", "Machine", "="}},
    {"AnotherFieldRenamesACompleteTerm", {"clear", "pick Machine", "type P", "pick Shift"}, {"[Shift] = 'P'", "P", "Shift", "="}},
    {"AnApostropheGoesInDoubled", {"clear", "pick Machine", "type O'Brien"}, {"[Machine] = 'O''Brien'", "O'Brien", "Machine", "="}},
    {"KeystrokesAfterAnApostropheRewriteOnlyTheValue",
     {"clear", "pick Machine", "type O'", "type B", "backspace", "backspace", "type x"},
     {"[Machine] = 'Ox'", "Ox", "Machine", "="}},
    {"ClearEmptiesEverything", {"type 5", "op >", "clear"}, {"", "", "", "="}},
};

// The row's name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, WizardActions, ::testing::ValuesIn(kActionCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
    const char* name;
    QString dataSql;
    QString query;
    Shown shown;
};

class WizardStart : public QueryWizard, public ::testing::WithParamInterface<StartCase> {};

TEST_P(WizardStart, ShowsTheConditionItStartsFrom)
{
    const StartCase& c = GetParam();
    m_Doc.m_DataSQL = c.dataSql;
    m_Doc.m_Query = c.query;
    const Shown shown = Run({}, kIdCancel);
    EXPECT_EQ(shown.condition, c.shown.condition);
    EXPECT_EQ(shown.value, c.shown.value);
    EXPECT_EQ(shown.field, c.shown.field);
    EXPECT_EQ(shown.op, c.shown.op);
}

// A WHERE clause loses its ORDER BY and gets " AND " after it, ready for another term. Parentheses
// around a single comparison go, but an OR keeps or gets them: AND binds tighter, so a new term
// would otherwise narrow only the last alternative. [SHIFT] selects the entry Shift, so case does
// not matter. Without a statement m_Query is taken, unless it is a whole SELECT; then the wizard
// opens on its [Date] term.
const StartCase kStartCases[] = {
    {"AfterToday",
     "SELECT * FROM [BORE ---- LATHE]  WHERE ( [DATE] = #03/10/04# ) ORDER BY [DATE] DESC,[TIME] DESC ; ",
     "",
     {"[DATE] = #03/10/04# AND ", "", "Date", "="}},
    {"AfterYesterdayAndTodayTheOrKeepsItsParentheses",
     "SELECT * FROM [BORE ---- LATHE]  WHERE ( [DATE] = #03/10/04# OR [DATE] = #3/9/4# ) ORDER BY [DATE] DESC,[TIME] DESC ; ",
     "",
     {"( [DATE] = #03/10/04# OR [DATE] = #3/9/4# ) AND ", "", "Date", "="}},
    {"AnOrWithoutParenthesesGetsThem",
     "SELECT * FROM [BORE ---- LATHE]  WHERE [SHIFT]='A' OR [SHIFT]='B' ORDER BY [DATE] DESC,[TIME] DESC",
     "",
     {"( [SHIFT]='A' OR [SHIFT]='B' ) AND ", "", "Shift", "="}},
    {"TheQueryWithoutAStatement", "", "[Count] >  12", {"[Count] >  12 ", "12", "Count", ">"}},
    {"ASelectLeftAsTheQueryIsNoCondition", "", "SELECT * FROM [Bore ---- Lathe] ", {"[Date]= ", "", "Date", "="}},
};

INSTANTIATE_TEST_SUITE_P(Statements, WizardStart, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryWizard, UnderQueryGStartsFromTheMainFramesStatement)
{
    m_App.m_SpecialOptions = "QUERY=G";
    m_Doc.m_DataSQL = "SELECT * FROM [BORE ---- LATHE]  WHERE ( [DATE] = #03/10/04# ) ORDER BY [DATE] DESC";
    // The two statements differ in field, so the condition shows which one was used.
    m_Frame.m_QuerySql = "SELECT * FROM [Other ---- Char] WHERE [Shift]='B'";
    EXPECT_EQ(Run({}, kIdCancel).condition, "[Shift]='B' AND ");
}

struct OkCase {
    const char* name;
    QList<Action> actions;
    QString query;
};

class WizardOk : public QueryWizard, public ::testing::WithParamInterface<OkCase> {};

TEST_P(WizardOk, LeavesTheConditionInTheDocumentAndItsSelectInTheMainFrame)
{
    const OkCase& c = GetParam();
    Run(c.actions);
    EXPECT_EQ(m_Result, IDOK);
    EXPECT_EQ(m_Doc.m_Query, c.query);
    EXPECT_EQ(m_Frame.m_QuerySql, "SELECT * FROM [Bore ---- Lathe] WHERE " + c.query);
    EXPECT_EQ(m_Frame.m_QueryText, "");
}

// The blanks around = are taken out, "[Count] =  12 " becoming "[Count]=12", while with > just the
// trailing blank goes. A connector with no term after it is cut off. The added year is the manual
// clock's, 2004, written as 4.
const OkCase kOkCases[] = {
    {"ATextTermLosesItsBlanks", {"clear", "pick Machine", "type P"}, "[Machine]='P'"},
    {"ANumberTermLosesItsBlanks", {"clear", "pick Count", "type 12"}, "[Count]=12"},
    {"OtherOperatorsKeepTheirs", {"clear", "pick Count", "op >", "type 12"}, "[Count] >  12"},
    {"ATrailingAndIsDropped", {"clear", "pick Machine", "type P", "and"}, "[Machine]='P'"},
    {"AShortDateGetsTheYear", {"type 12/31"}, "[Date]=#12/31/4#"},
    {"AnEmptyCondition", {"clear"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Conditions, WizardOk, ::testing::ValuesIn(kOkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryWizard, OkUnderQueryGAlsoLeavesTheConditionAsTheMainFramesQueryText)
{
    m_App.m_SpecialOptions = "QUERY=G";
    Run({"clear", "pick Shift", "type B"});
    EXPECT_EQ(m_Frame.m_QueryText, "[Shift]='B'");
}

TEST_F(QueryWizard, TheMainFramesSelectNamesTheStoredTableOfAKeyWithADot)
{
    m_Doc.m_CurrentChar = "Dia. 4 ---- Lathe";
    Run({"clear", "pick Shift", "type B"});
    // In the table's name the key's full stop is the middle dot U+00B7, so the SELECT cannot use
    // the key as it stands.
    EXPECT_EQ(m_Frame.m_QuerySql, QString("SELECT * FROM [Dia") + QChar(0xB7) + " 4 ---- Lathe] WHERE [Shift]='B'");
}

TEST_F(QueryWizard, CancelLeavesTheDocumentAndTheMainFrame)
{
    // This condition differs from the one built in the wizard, so that a write on Cancel would
    // show.
    m_Doc.m_Query = "[Shift]='A'";
    Run({"clear", "pick Shift", "type B"}, kIdCancel);
    EXPECT_EQ(m_Doc.m_Query, "[Shift]='A'");
    EXPECT_EQ(m_Frame.m_QuerySql, "");
}

TEST_F(QueryWizard, WithoutADocumentItSaysSoAndCancels)
{
    // No handler is queued: the empty title list below tells that the wizard itself never opened,
    // just the message box.
    ScriptedModals modals;
    m_Prompts.Answer(IDOK);
    CQueryWizardDlg wizard;
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_TRUE(modals.Titles().isEmpty());
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "No DOC pointer is available now.\n\nIf you want to use a Query, be sure a file is open.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
}

TEST_F(QueryWizard, HintsShowsItsExamples)
{
    ScriptedModals modals;
    QStringList hintTexts;
    // Handlers are used up in order. The click opens Hints as a second modal dialog, so the
    // handler queued below runs within click(), and Cancel is pressed once Hints has closed.
    modals.Then([](QDialog& d) {
        Control<QAbstractButton>(&d, CQueryWizardDlg::kHintsId)->click();
        return testing_support::PressAndResult(d, kIdCancel);
    });
    modals.Then([&](QDialog& d) {
        for (const QLabel* label : d.findChildren<QLabel*>())
            hintTexts << label->text();
        return testing_support::PressAndResult(d, kIdOk);
    });
    CQueryWizardDlg wizard;
    wizard.m_pDoc = &m_Doc;
    wizard.DoModal();
    EXPECT_EQ(modals.Titles(), (QStringList{kTitle, "Query Wizard - Hints"}));
    EXPECT_TRUE(hintTexts.contains("[Shift] LIKE 'Aft*'      (this query finds Aft, Afternoon, Afternoons, etc., but not AM)"));
    EXPECT_TRUE(hintTexts.contains("Notes:  Case does NOT matter.  Time is in Military time (00:00 to 23:59).  You can "
                                   "leave the Year off of dates and the current year will be appended for you (i.e. "
                                   "1/31 = 1/31/95)."));
}

// The fields a document without a characteristic offers.
QStringList FixedListFields(CQuorinDoc& doc)
{
    // A field count of -1 stands for a document without a characteristic and overrides the list
    // the fixture set; m_CurrentChar keeps its key.
    doc.m_NumFields = -1;
    QStringList names;
    ScriptedModals modals;
    modals.Then([&](QDialog& d) {
        const auto* list = Control<QListWidget>(&d, CQueryWizardDlg::kFieldListId);
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return testing_support::PressAndResult(d, kIdCancel);
    });
    CQueryWizardDlg wizard;
    wizard.m_pDoc = &doc;
    wizard.DoModal();
    return names;
}

const QStringList kFixedFields = {"Date",     "Shift",          "Inspector", "Machine",
                                  "Material", "Lot Control No", "Operator",  "Corrective Action"};

TEST_F(QueryWizard, ADocumentWithoutACharacteristicListsTheFixedFieldsAndTheUserFields)
{
    m_App.m_WorkingFolder = m_Dir.path();
    db::Database global;
    global.Create(Path("GLOBAL$$.QDZ").toStdString());
    global.Execute("CREATE TABLE [User Definable Fields] ([Field Name] TEXT(50), [Type] TEXT(20), [Format] TEXT(20))");
    // The rows go in as Heat Lot, Coil and are expected as Coil, Heat Lot after the fixed fields:
    // user fields are listed by name, not in the order stored.
    global.Execute("INSERT INTO [User Definable Fields] VALUES ('Heat Lot', 'Text', '10,PIR')");
    global.Execute("INSERT INTO [User Definable Fields] VALUES ('Coil', 'Text', '8,PIR')");
    global.Close();
    EXPECT_EQ(FixedListFields(m_Doc), (kFixedFields + QStringList{"Coil", "Heat Lot"}));
}

TEST_F(QueryWizard, UnreadableUserFieldsLeaveTheFixedFields)
{
    // This folder has no GLOBAL$$.QDZ, so reading the user fields fails.
    m_App.m_WorkingFolder = m_Dir.path();
    m_Prompts.Answer({IDOK, IDOK});
    EXPECT_EQ(FixedListFields(m_Doc), kFixedFields);
    EXPECT_EQ(m_Prompts.Texts().last(), "Error reading the User Defined Fields (GLOBAL$$.QDZ)");
}

// --- Save for next Start-up, on a Part file with three characteristics ---

const QString kDotKey = "Dia. 4 ---- Lathe";
const QString kOtherKey = "Width ---- Mill";
const QString kSavedBox = "This User-Defined Query has been Saved:\n\n'%1' ";

// Makes a new Part file for each test, its three characteristics sharing one field list. Saving
// needs QUERYINSERT=YES; a test that sets other options has to repeat it, because the assignment
// replaces the whole text.
class SaveForStartup : public QueryWizard {
protected:
    SaveForStartup()
    {
        CreatePartFile(Path("P1.MDB"), "123", kFields);
        for (const QString& key : {kKey, kDotKey, kOtherKey})
            AddCharacteristic(Path("P1.MDB"), Characteristic(key), kFields);
        m_App.m_SpecialOptions = "QUERYINSERT=YES";
    }

    // Clicks Save and then leaves with Cancel, so what the document and the file hold afterwards
    // comes from Save and not from OK. The document closes the Part database before the tests read
    // the file themselves.
    void Save(const QString& key, const QList<Action>& actions)
    {
        m_Doc.m_CurrentChar = key;
        EXPECT_TRUE(m_Doc.OpenPartDatabase(Connect(Path("P1"))));
        ScriptedModals modals;
        modals.Then([&](QDialog& d) {
            for (const Action& action : actions)
                Perform(d, action);
            Control<QAbstractButton>(&d, CQueryWizardDlg::kSaveId)->click();
            return testing_support::PressAndResult(d, kIdCancel);
        });
        CQueryWizardDlg wizard;
        wizard.m_pDoc = &m_Doc;
        wizard.DoModal();
        m_Doc.ClosePartDatabase();
    }

    // The [QUERY] column of each characteristic, in key order.
    QStringList StoredQueries() const
    {
        // Key order is Bore, Dia., Width, so index 0 belongs to kKey, 1 to kDotKey and 2 to
        // kOtherKey.
        return ColumnTexts(Path("P1.MDB"),
                           "SELECT [QUERY] FROM [_QDZ2_Char Descriptions] ORDER BY [Characteristic ---- Dept/Process]");
    }
};

TEST_F(SaveForStartup, StoresTheConditionForTheCharacteristicOnly)
{
    m_Prompts.Answer(IDOK);
    // The trailing and checks that Save tidies the condition as OK does: the blanks and the loose
    // AND are gone from the row, the box and m_Query.
    Save(kKey, {"clear", "pick Machine", "type P", "and"});
    EXPECT_EQ(StoredQueries(), (QStringList{"[Machine]='P'", "", ""}));
    EXPECT_EQ(m_Prompts.Texts(), QStringList{kSavedBox.arg("[Machine]='P'")});
    EXPECT_EQ(m_Frame.m_GateAsked, QList<int>{11});
    EXPECT_EQ(m_Doc.m_Query, "[Machine]='P'");
}

TEST_F(SaveForStartup, FindsTheRowOfAKeyWithADot)
{
    m_Prompts.Answer(IDOK);
    Save(kDotKey, {"clear", "pick Shift", "type B"});
    EXPECT_EQ(StoredQueries(), (QStringList{"", "[Shift]='B'", ""}));
}

TEST_F(SaveForStartup, UnderQueryGStoresItForEveryCharacteristic)
{
    m_App.m_SpecialOptions = "QUERYINSERT=YES, QUERY=G";
    m_Prompts.Answer(IDOK);
    // Saved from the third characteristic, yet the same condition lands in all three rows.
    Save(kOtherKey, {"clear", "pick Shift", "type B"});
    EXPECT_EQ(StoredQueries(), (QStringList{"[Shift]='B'", "[Shift]='B'", "[Shift]='B'"}));
}

TEST_F(SaveForStartup, AnApostropheIsStoredAsTheConditionHasIt)
{
    m_Prompts.Answer(IDOK);
    Save(kKey, {"clear", "pick Machine", "type O'Brien"});
    // An SQL string literal reads '' as one apostrophe. The column must still hold both, or the
    // saved condition would end its own text after the O.
    EXPECT_EQ(StoredQueries().first(), "[Machine]='O''Brien'");
}

TEST_F(SaveForStartup, NothingWithoutQueryInsert)
{
    m_App.m_SpecialOptions = "";
    Save(kKey, {"clear", "pick Shift", "type B"});
    EXPECT_EQ(StoredQueries(), (QStringList{"", "", ""}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    // The option is looked at before the gate, which is not even asked.
    EXPECT_TRUE(m_Frame.m_GateAsked.isEmpty());
}

TEST_F(SaveForStartup, NothingWhenTheGateRefuses)
{
    m_Frame.m_GateAllows = false;
    Save(kKey, {"clear", "pick Shift", "type B"});
    EXPECT_EQ(StoredQueries(), (QStringList{"", "", ""}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    // A refusal leaves the document alone, where a successful save also sets m_Query.
    EXPECT_EQ(m_Doc.m_Query, "");
}

TEST_F(SaveForStartup, ACharacteristicWithoutARowIsNotSaved)
{
    m_Prompts.Answer(IDOK);
    // The wizard still opens for a key the file does not have, because its fields come from the
    // list the fixture set. Save finds no row, says so and leaves m_Query alone.
    Save("Gone ---- Lathe", {"clear", "pick Shift", "type B"});
    EXPECT_EQ(StoredQueries(), (QStringList{"", "", ""}));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "The query was not saved: there is no characteristic 'Gone ---- Lathe' in this Part File.");
    EXPECT_EQ(m_Doc.m_Query, "");
}

TEST_F(SaveForStartup, TheSavedConditionSelectsOBrien)
{
    m_Prompts.Answer(IDOK);
    Save(kKey, {"clear", "pick Machine", "type O'Brien"});
    // One of the two rows matches the stored condition, so a count of 2 further down would mean
    // that opening the file did not apply it.
    RunSql(Path("P1.MDB"), {"INSERT INTO [Bore ---- Lathe] ([Date],[Time],[Machine]) VALUES (#3/1/2004#,#8:00#,'O''Brien')",
                            "INSERT INTO [Bore ---- Lathe] ([Date],[Time],[Machine]) VALUES (#3/2/2004#,#8:00#,'Brien')"});
    CQuorinDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(Path("P1.MDB") + "," + kKey));
    EXPECT_TRUE(opened.m_SelUserQuery);
    EXPECT_EQ(opened.m_NumSgs, 1);
}

// A saved date without its year is this year's at every start: the
// characteristic opens on that day's subgroups with no box.
TEST_F(SaveForStartup, ADateWithoutItsYearSelectsThatDayOfTheYearOfEachStart)
{
    m_Prompts.Answer(IDOK);
    Save(kKey, {"clear", "pick Date", "type 3/10"});
    // Stored as typed, without the year that OK adds; a year fixed here would select the same day
    // at every later start.
    ASSERT_EQ(StoredQueries().first(), "[Date]=#3/10#");
    // B and D are the 3/10 rows of the two years tried. A has the right day in a year not tried,
    // and C the right year with another day.
    RunSql(Path("P1.MDB"), {"INSERT INTO [Bore ---- Lathe] ([Date],[Time],[Machine]) VALUES (#3/10/2003#,#8:00#,'A')",
                            "INSERT INTO [Bore ---- Lathe] ([Date],[Time],[Machine]) VALUES (#3/10/2004#,#8:00#,'B')",
                            "INSERT INTO [Bore ---- Lathe] ([Date],[Time],[Machine]) VALUES (#3/11/2004#,#8:00#,'C')",
                            "INSERT INTO [Bore ---- Lathe] ([Date],[Time],[Machine]) VALUES (#3/10/2005#,#9:00#,'D')"});
    // Drops the box Save raised, so the check at the end sees only those of the openings.
    m_Prompts.Clear();
    for (int year : {2004, 2005}) {
        SCOPED_TRACE(year);
        // Opening on 1 June shows that the clock gives the year alone and the day comes from the
        // condition.
        m_Clock.Set(LocalTime{year, 6, 1, 8, 0, 0, 0});
        CQuorinDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(Path("P1.MDB") + "," + kKey));
        EXPECT_TRUE(opened.m_SelUserQuery);
        EXPECT_EQ(opened.m_NumSgs, 1);
        // The count is 1 in both years and cannot tell B from D; running the opened document's
        // m_Query against the table does.
        EXPECT_EQ(ColumnTexts(Path("P1.MDB"), "SELECT [Machine] FROM [Bore ---- Lathe] WHERE " + opened.m_Query),
                  QStringList{year == 2004 ? "B" : "D"});
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

} // namespace
