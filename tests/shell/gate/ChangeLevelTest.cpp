// File > Change Level and Passwords: the level dialog, and at the System
// Administrator level the editor of the passwords and level lists.
#include "document/maintenance/MaintenancePassword.h"
#include "shell/Initfrm.h"
#include "shell/ShellCommands.h"
#include "tests/shell/gate/GateFixture.h"

#include <QFile>
#include <functional>
#include <sqlite3.h>
#include <QLabel>
#include <QRadioButton>

using namespace platform;
using gate_test::GateFixture;
using testing_support::PressAndResult;

namespace {

constexpr int kChangeLevel = 202;
constexpr int kLevelPasswordEdit = 1275;
// The ids follow the levels: these buttons stand for levels "1", "2" and "3" in that order.
constexpr int kUserButton = 1276, kSupervisorButton = 1277, kAdministratorButton = 1278;
constexpr int kEditPasswordInfo = 1327;
const QString kTitle = "Vantrel for Windows";

// Works the level dialog through the frame's own command. A test queues a handler with RunCommand,
// the command opens the dialog, and the handler fills it in and closes it; the test then looks at
// the level, the window title and the prompts.
class ChangeLevel : public GateFixture {
protected:
    void SetUp() override
    {
        GateFixture::SetUp();
        ASSERT_EQ(m_Frame.OnCreate(), 0);
        m_App.m_pMainWnd = &m_Frame;
    }
    // The frame is a member of this class and is destroyed before the inherited members, so the
    // application must let go of the pointer first.
    void TearDown() override { m_App.m_pMainWnd = nullptr; }

    // Opens the level dialog from the File menu; `handler` works it.
    void RunCommand(platform::ModalHandler handler)
    {
        // The handler has to be queued before the command runs, because the dialog is worked and
        // closed inside Trigger. A handler still pending afterwards means that no dialog took it.
        m_Modals.Then(std::move(handler));
        EXPECT_TRUE(m_Frame.Commands().Trigger(kChangeLevel));
        EXPECT_EQ(m_Modals.Pending(), 0);
    }

    // Chooses the radio button `button`, types `password` and presses OK.
    static platform::ModalHandler Choose(int button, const QString& password)
    {
        // The captures are copies, since the handler runs only after Choose has returned.
        return [button, password](QDialog& dialog) {
            Control<QRadioButton>(&dialog, button)->click();
            Control<QLineEdit>(&dialog, kLevelPasswordEdit)->setText(password);
            return PressAndResult(dialog, kIdOk);
        };
    }

    CInitFrame m_Frame;
};

struct ShownLevel {
    const char* level;
    const char* text;
    // Control id of the one radio button expected to be checked; the other two must be clear.
    int checked;
    // Whether the button to the password editor is both visible and enabled, which holds at level
    // 3 alone.
    bool editButton;
};

TEST_F(ChangeLevel, TheDialogShowsTheCurrentLevel)
{
    const ShownLevel cases[] = {
        {"1", "You are currently at Level: User", kUserButton, false},
        {"2", "You are currently at Level: Supervisor", kSupervisorButton, false},
        {"3", "You are currently at Level: System Administrator", kAdministratorButton, true},
    };
    for (const ShownLevel& c : cases) {
        SCOPED_TRACE(c.level);
        m_App.m_UserLevel = c.level;
        RunCommand([&c](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Change User Level");
            EXPECT_EQ(Control<QLabel>(&dialog, 1279)->text(), c.text);
            for (int id : {kUserButton, kSupervisorButton, kAdministratorButton})
                EXPECT_EQ(Control<QRadioButton>(&dialog, id)->isChecked(), id == c.checked) << id;
            QWidget* edit = FindControl(&dialog, kEditPasswordInfo);
            // isVisibleTo asks whether the button would show if the dialog did, so the answer
            // doesn't depend on the dialog being on the screen.
            EXPECT_EQ(edit->isVisibleTo(&dialog), c.editButton);
            EXPECT_EQ(edit->isEnabled(), c.editButton);
            EXPECT_EQ(Control<QLineEdit>(&dialog, kLevelPasswordEdit)->echoMode(), QLineEdit::Password);
            return PressAndResult(dialog, kIdCancel);
        });
        EXPECT_EQ(m_App.m_UserLevel, c.level);
    }
    EXPECT_EQ(m_Frame.windowTitle(), kTitle);
}

struct LevelChange {
    const char* what;
    const char* from;
    int button;
    QString typed;
    // Level after OK; for a refused password it equals `from`.
    const char* to;
    QString caption; // empty: "Invalid Password!" and the caption stays
};

// The password the program once derived from the date alone, the same at
// every site: it must open nothing.
QString DateOnlyPassword(std::uint32_t yyyymmdd)
{
    // The product wraps as an unsigned number, and the remainder is padded to six digits, so 42
    // would become "000042". The formula must stay as it is: with any other, the refusal checked
    // below would be that of just another wrong text.
    return QString("QDZ%1").arg(((yyyymmdd ^ 0x5A17u) * 2654435761u) % 1000000u, 6, 10, QChar('0'));
}

TEST_F(ChangeLevel, PasswordsOpenTheirLevels)
{
    // The date is held at March 9, so which password belongs to today and which to tomorrow
    // doesn't depend on the day the test runs.
    ScopedManualClock clock({2026, 3, 9, 10, 0, 0, 0});
    // The secret must exist in the file before it is read; the passwords of the day are made from
    // it and a date.
    ASSERT_TRUE(maintenance::EnsureSecret(m_Path));
    const QByteArray secret = maintenance::ReadSecret(m_Path);
    const QString today = maintenance::DayPassword(secret, {2026, 3, 9});
    const QString tomorrow = maintenance::DayPassword(secret, {2026, 3, 10});
    // Same date but another secret, as a second installation would have.
    const QString elsewhere = maintenance::DayPassword(QByteArray(16, '\x5a'), {2026, 3, 9});
    // If two of these were equal, the table below would expect the same text to be both accepted
    // and refused.
    ASSERT_NE(today, tomorrow);
    ASSERT_NE(today, elsewhere);
    const LevelChange cases[] = {
        {"user level needs no password", "3", kUserButton, "anything", "1", kTitle},
        {"supervisor password in any case", "1", kSupervisorButton, "BoSS", "2", kTitle + " - Level=Supervisor"},
        {"administrator password", "1", kAdministratorButton, "chief", "3",
         kTitle + " - Level=System Administrator"},
        {"today's maintenance password", "2", kAdministratorButton, today.toLower(), "3",
         kTitle + " - Level=System Administrator"},
        {"down from 3 to 2 takes the supervisor password", "3", kSupervisorButton, "boss", "2",
         kTitle + " - Level=Supervisor"},
        {"the administrator password does not open level 2", "3", kSupervisorButton, "chief", "3", ""},
        {"the supervisor password does not open level 3", "1", kAdministratorButton, "boss", "1", ""},
        {"tomorrow's maintenance password", "1", kAdministratorButton, tomorrow, "1", ""},
        {"another installation's password of the day", "1", kAdministratorButton, elsewhere, "1", ""},
        {"the old password of the date alone", "1", kAdministratorButton, DateOnlyPassword(20260309), "1", ""},
        {"an empty password", "2", kAdministratorButton, "", "2", ""},
    };
    for (const LevelChange& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets its own starting level, so none depends on the outcome of the one before.
        m_App.m_UserLevel = c.from;
        // A title the program doesn't write itself: if it is still there after the dialog, the
        // refusal left the caption alone.
        m_Frame.setWindowTitle("before");
        m_Prompts.Clear();
        // Only a refused password brings up a box, so only then is an answer queued.
        if (c.caption.isEmpty())
            m_Prompts.Answer(IDOK);
        RunCommand(Choose(c.button, c.typed));
        EXPECT_EQ(m_App.m_UserLevel, c.to);
        EXPECT_EQ(m_Frame.windowTitle(), c.caption.isEmpty() ? QString("before") : c.caption);
        if (c.caption.isEmpty()) {
            ASSERT_EQ(m_Prompts.Shown().size(), 1);
            EXPECT_EQ(m_Prompts.Shown()[0].text, "Invalid Password!");
            EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
            EXPECT_EQ(m_Prompts.Shown()[0].Buttons(), unsigned(MB_OK));
        } else {
            EXPECT_TRUE(m_Prompts.Shown().isEmpty());
        }
    }
}

// Wrong passwords in a row: after five each answer waits on the clock,
// twice as long as the one before; a right one answers after its wait and
// starts the count anew.
TEST_F(ChangeLevel, WrongPasswordsInARowWaitLongerEachTime)
{
    ScopedManualClock clock({2026, 3, 9, 10, 0, 0, 0});
    m_App.m_UserLevel = "1";
    // Gives the milliseconds the manual clock moved during the attempt. The wait shows up there,
    // so the test can compare exact numbers.
    auto waited = [&clock](const std::function<void()>& attempt) {
        const std::int64_t before = clock.TickMs();
        attempt();
        return clock.TickMs() - before;
    };
    QList<std::int64_t> waits;
    for (int i = 0; i < 7; ++i) {
        m_Prompts.Answer(IDOK);
        waits << waited([&] { RunCommand(Choose(kAdministratorButton, "wrong")); });
    }
    // The right password comes while the count stands at seven, so it too has to wait.
    waits << waited([&] { RunCommand(Choose(kSupervisorButton, "boss")); });
    EXPECT_EQ(m_App.m_UserLevel, "2");
    m_Prompts.Answer(IDOK);
    waits << waited([&] { RunCommand(Choose(kAdministratorButton, "wrong")); });
    // Wrong tries one to five cost nothing, the sixth 1000 ms and the seventh 2000 ms. The right
    // password then waits 4000 ms, and the wrong one after it is back at 0.
    EXPECT_EQ(waits, (QList<std::int64_t>{0, 0, 0, 0, 0, 1000, 2000, 4000, 0}));
}

// Each wrong try at the System Administrator level is one line of the
// password log beside the station log (in the working folder, where no log
// folder is set); the station log keeps to its stations.
TEST_F(ChangeLevel, EachWrongTryAtTheAdministratorLevelIsLogged)
{
    ScopedManualClock clock({2026, 3, 9, 10, 0, 0, 0});
    m_App.m_UserLevel = "1";
    m_App.m_NodeId = "Line 3";
    // Three answers for the three refusals below; the fourth attempt succeeds and shows no box.
    m_Prompts.Answer({IDOK, IDOK, IDOK});
    RunCommand(Choose(kAdministratorButton, "guess"));
    // A wrong try at the Supervisor level, which must leave no line in the log.
    RunCommand(Choose(kSupervisorButton, "guess"));
    // One minute on, so the second line reads 10:01:00 and the two can be told apart.
    clock.Advance(60000);
    // The supervisor password is right for level 2 but counts as a wrong try here, and is logged
    // like any other.
    RunCommand(Choose(kAdministratorButton, "boss"));
    RunCommand(Choose(kAdministratorButton, "chief"));
    EXPECT_EQ(m_App.m_UserLevel, "3");
    QFile log(m_Dir.filePath("PasswordLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The whole file is compared, so an extra line for the supervisor try or for the successful
    // one would fail. Each line holds the node id in quotes, the message, the time and the folder,
    // and ends in CR LF.
    EXPECT_EQ(QString::fromUtf8(log.readAll()),
              "\"Line 3\",Wrong maintenance password,03/09/2026 10:00:00," + m_Dir.path() + "\r\n"
              "\"Line 3\",Wrong maintenance password,03/09/2026 10:01:00," + m_Dir.path() + "\r\n");
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("DududLog.txt")));
}

TEST_F(ChangeLevel, CancelKeepsTheLevel)
{
    m_App.m_UserLevel = "2";
    RunCommand([](QDialog& dialog) {
        Control<QRadioButton>(&dialog, kAdministratorButton)->click();
        // This password would open level 3 with OK, so only Cancel can be what keeps the level at
        // 2.
        Control<QLineEdit>(&dialog, kLevelPasswordEdit)->setText("chief");
        return PressAndResult(dialog, kIdCancel);
    });
    EXPECT_EQ(m_App.m_UserLevel, "2");
    EXPECT_EQ(m_Frame.windowTitle(), kTitle);
}

// The editor of passwords and level lists, reached at level 3.
class PasswordEditor : public ChangeLevel {
protected:
    void SetUp() override
    {
        // The base sets up the frame first; level 3 follows because the button to the editor is
        // shown only there.
        ChangeLevel::SetUp();
        m_App.m_UserLevel = "3";
        // State of the table before any edit, for the tests that expect nothing, or only certain
        // rows, to change.
        m_Before = Rows("SELECT [Function], [Levels] FROM [Passwords]");
    }

    // Opens the editor from the level dialog, lets `editor` work it, then
    // closes the level dialog with Cancel.
    void Edit(platform::ModalHandler editor)
    {
        // Handlers are taken in the order they are queued. The first works the level dialog, and
        // its button press opens the editor, which takes the second handler while the first is
        // still running. Once the editor has closed, the first goes on and cancels the level
        // dialog.
        m_Modals.Then([](QDialog& dialog) {
            EXPECT_TRUE(PressButton(&dialog, kEditPasswordInfo));
            return PressAndResult(dialog, kIdCancel);
        });
        m_Modals.Then(std::move(editor));
        EXPECT_TRUE(m_Frame.Commands().Trigger(kChangeLevel));
        EXPECT_EQ(m_Modals.Pending(), 0);
        EXPECT_EQ(m_Modals.Titles().mid(0, 2), (QStringList{"Change User Level", "Edit Password Info ..."}));
    }

    // Sets the edits given as (id, text) and presses OK.
    static platform::ModalHandler SetAndOk(QList<QPair<int, QString>> edits)
    {
        return [edits](QDialog& dialog) {
            for (const auto& [id, text] : edits)
                Control<QLineEdit>(&dialog, id)->setText(text);
            return PressAndResult(dialog, kIdOk);
        };
    }

    // Row 0 holds the two passwords joined by a comma, and row n the name and level list of
    // function n, so the tests index the rows by function number.
    QList<QStringList> Table() const { return Rows("SELECT [Function], [Levels] FROM [Passwords]"); }

    QList<QStringList> m_Before;
};

TEST_F(PasswordEditor, ShowsThePasswordsAndEveryListAndCancelWritesNothing)
{
    // One list is made different from the others, so a field that showed the wrong row would be
    // noticed.
    SetLevels(3, "2,3");
    // The snapshot from SetUp is older than the change just made and has to be taken again.
    m_Before = Table();
    Edit([](QDialog& dialog) {
        // Reading the "text" property works for labels and edit fields alike, without naming the
        // class of each control.
        auto text = [&dialog](int id) { return FindControl(&dialog, id)->property("text").toString(); };
        EXPECT_EQ(text(1322), "BOSS");
        EXPECT_EQ(text(1323), "CHIEF");
        // Someone behind the administrator sees no password.
        EXPECT_EQ(Control<QLineEdit>(&dialog, 1322)->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Control<QLineEdit>(&dialog, 1323)->echoMode(), QLineEdit::Password);
        EXPECT_EQ(text(1324), "1 View Global Pref");
        EXPECT_EQ(text(1325), "1,2,3");
        EXPECT_EQ(text(1328), "3 Delete Part File");
        EXPECT_EQ(text(1329), "2,3");
        EXPECT_EQ(text(1346), "12 For Future Use  ");
        EXPECT_EQ(text(1348), "13 For Future Use  ");
        EXPECT_EQ(text(1349), "1,2,3");
        // An edit is left behind on purpose: without it, a Cancel that saved would write the same
        // values and go unnoticed.
        Control<QLineEdit>(&dialog, 1323)->setText("other");
        return PressAndResult(dialog, kIdCancel);
    });
    EXPECT_EQ(Table(), m_Before);
    EXPECT_EQ(m_App.m_AdministratorPassword, "CHIEF");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(PasswordEditor, SavingWritesPasswordsListsAndTheNamesOfRows11To13)
{
    m_Prompts.Answer(IDOK);
    // 1322 and 1323 are the supervisor and administrator passwords, 1329 is the level list of
    // function 3 and 1343 that of function 10.
    Edit(SetAndOk({{1322, "newboss"}, {1323, "NewChief"}, {1329, "3"}, {1343, "2 3"}}));
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"The New Passwords have been Saved."});

    QList<QStringList> expected = m_Before;
    // Passwords are stored in upper case whatever was typed.
    expected[0] = {"Passwords", "NEWBOSS,NEWCHIEF"};
    expected[3][1] = "3";
    // The list is stored as typed, with its blank and no comma put in.
    expected[10][1] = "2 3";
    // Saving gives rows 11 to 13 these names although no field for them was touched; their level
    // lists stay as they were.
    expected[11][0] = "11 Save Query";
    expected[12][0] = "12 Exit Vantrel";
    expected[13][0] = "13 View All Stations";
    EXPECT_EQ(Table(), expected);

    EXPECT_EQ(m_App.m_SupervisorPassword, "NEWBOSS");
    EXPECT_EQ(m_App.m_AdministratorPassword, "NEWCHIEF");
    // Entry 0 mirrors the table's password row, so it has to change together with the two separate
    // password members.
    EXPECT_EQ(m_App.m_FunctionLevels[0], "NEWBOSS,NEWCHIEF");
    EXPECT_EQ(m_App.m_FunctionLevels[3], "3");
    EXPECT_EQ(m_App.m_FunctionNames[12], "12 Exit Vantrel");

    // The gate follows at once: at level 1 function 3 now takes the new
    // administrator password.
    m_App.m_UserLevel = "1";
    // The list of function 3 is now "3", so level 1 is not in it and a password is asked for.
    // Lower case is typed against the stored NEWCHIEF, which shows that case doesn't matter here
    // either.
    m_Modals.Then(TypeAndOk(1200, "newchief"));
    bool allowed = false;
    CheckFunctionAllowed(3, &allowed);
    EXPECT_TRUE(allowed);
}

// The stored texts keep an apostrophe as typed.
TEST_F(PasswordEditor, AnApostropheIsStoredAsTyped)
{
    m_Prompts.Answer(IDOK);
    // An apostrophe also ends a text in SQL, so it is tried in both the password row and a level
    // list.
    Edit(SetAndOk({{1322, "o'neil"}, {1325, "2,3'"}}));
    EXPECT_EQ(Table()[0], (QStringList{"Passwords", "O'NEIL,CHIEF"}));
    EXPECT_EQ(Table()[1][1], "2,3'");
    // Reads the table afresh, so the value checked next comes from the file and not from what the
    // save left in memory.
    Load();
    EXPECT_EQ(m_App.m_SupervisorPassword, "O'NEIL");
}

struct RefusedSave {
    const char* what;
    QString supervisor, administrator;
    // Text of the single box expected.
    QString box;
};

TEST_F(PasswordEditor, BlankOrCommaPasswordsWriteNothing)
{
    // A comma separates the two passwords in row 0: "bo,ss" and "chief" would be stored as
    // "bo,ss,chief", which no longer tells where the first one ends.
    const RefusedSave cases[] = {
        {"blank administrator", "boss", "", "Blank passwords are not allowed"},
        {"blank supervisor", "", "chief", "Blank passwords are not allowed"},
        {"a comma", "bo,ss", "chief",
         "A password may not contain a comma.\n\nPassword Changes Not Saved."},
    };
    for (const RefusedSave& c : cases) {
        SCOPED_TRACE(c.what);
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        // A valid new list for function 3 goes along with each refused password, so a save that
        // skipped only the passwords would show in the table.
        Edit(SetAndOk({{1322, c.supervisor}, {1323, c.administrator}, {1329, "3"}}));
        EXPECT_EQ(m_Prompts.Texts(), QStringList{c.box});
        EXPECT_EQ(Table(), m_Before);
        EXPECT_EQ(m_App.m_SupervisorPassword, "BOSS");
        EXPECT_EQ(m_App.m_AdministratorPassword, "CHIEF");
        EXPECT_EQ(m_App.m_FunctionLevels[3], "1,2,3");
    }
}

TEST_F(PasswordEditor, AFailedPasswordWriteStopsEverything)
{
    // With the file gone, the write of the passwords fails. Two boxes follow, first the error of
    // the write and then the message of the editor.
    ASSERT_TRUE(QFile::remove(m_Path));
    m_Prompts.Answer({IDOK, IDOK});
    Edit(SetAndOk({{1322, "newboss"}, {1323, "newchief"}, {1329, "3"}}));
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{"File not found: " + m_Path + "\n\nPassword Changes Not Saved.",
                                              "An error occurred trying to update the Passwords."}));
    EXPECT_EQ(m_App.m_SupervisorPassword, "BOSS");
    EXPECT_EQ(m_App.m_AdministratorPassword, "CHIEF");
    // Entry 0 keeps the row as it was loaded, in lower case, while the separate password members
    // hold upper case.
    EXPECT_EQ(m_App.m_FunctionLevels[0], "boss,chief");
    EXPECT_EQ(m_App.m_FunctionLevels[3], "1,2,3");
}

// A row that refuses its update keeps its list, in the file and in memory;
// the rows after it are written all the same.
TEST_F(PasswordEditor, ARowThatCannotBeWrittenKeepsItsList)
{
    {
        // Beyond the Jet dialect: straight to the engine.
        db::Database global;
        // The block ends the life of this connection before the editor writes to the same file.
        global.Open(m_Path.toStdString());
        // The trigger aborts an update of the row of function 5 only. Its name is matched with the
        // trailing blanks, which are part of the stored text.
        ASSERT_EQ(sqlite3_exec(global.Handle(),
                               "CREATE TRIGGER locked BEFORE UPDATE ON Passwords WHEN old.Function = "
                               "'5 Delete Char     ' BEGIN SELECT RAISE(ABORT, 'row locked'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    m_Prompts.Answer({IDOK, IDOK});
    // 1333 is the list of function 5, whose row refuses, and 1335 that of function 6, the row
    // after it.
    Edit(SetAndOk({{1333, "3"}, {1335, "2"}}));
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    // The box about the passwords comes before the error of the row, so it tells nothing about
    // whether the lists were written.
    EXPECT_EQ(m_Prompts.Shown()[0].text, "The New Passwords have been Saved.");
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "Error Writing Global Passwords Table");
    EXPECT_TRUE(m_Prompts.Shown()[1].text.contains("WHERE Function='5 Delete Char     '"));
    EXPECT_EQ(Table()[5][1], "1,2,3");
    EXPECT_EQ(Table()[6][1], "2");
    // Memory follows the file row by row: function 5 keeps its old list and function 6 takes the
    // new one.
    EXPECT_EQ(m_App.m_FunctionLevels[5], "1,2,3");
    EXPECT_EQ(m_App.m_FunctionLevels[6], "2");
}

} // namespace
