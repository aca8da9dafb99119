// The password gate: a function whose level list holds the user's level
// runs at once; any other asks for a password that lifts the restriction for
// this one action.
#include "shell/ShellCommands.h"
#include "shell/UserLevels.h"
#include "tests/shell/gate/GateFixture.h"

#include <QLabel>

#include <optional>

using namespace platform;
using gate_test::GateFixture;

namespace {

// Control number of the password edit, handed to TypeAndOk and looked up in the dialog by the
// handlers written out below.
constexpr int kPasswordEdit = 1200;
// Compared whole with the box's text, blank line included, so a change of wording in the program
// has to be made here too.
const QString kIncorrect =
    "The Password that you entered was incorrect.\n\nThe action that you requested has been denied.";

// Each test sets the user's level, queues the dialog handlers and box answers, and only then calls
// Ask, because the gate runs its dialogs before it returns.
class PasswordGate : public GateFixture {
protected:
    // The flag starts out true, so a denial shows only when the gate itself writes false. A pass
    // means that the gate left the flag true or set it so.
    bool Ask(int function)
    {
        bool allowed = true;
        CheckFunctionAllowed(function, &allowed);
        return allowed;
    }
};

// Three shapes of row: `typed` set means a prompt and OK, `cancel` means a prompt and Cancel,
// neither means that no dialog may come. An empty string in `typed` still counts as typed, unlike
// nullopt.
struct GateCase {
    const char* what;
    const char* level;
    int function;
    const char* levels;
    std::optional<QString> typed; // nullopt: no prompt expected, or Cancel when `cancel`
    bool cancel;
    bool allowed;
};

TEST_F(PasswordGate, LevelListsAndPasswordsDecide)
{
    // "boss" is expected to pass where the list holds a 2 and "chief" where it holds a 3. So level
    // 1 with list "23" passes with "boss", list "3" refuses "boss" but takes "chief", and list "1"
    // takes neither.
    const GateCase cases[] = {
        {"a listed level passes without a prompt", "1", 3, "1,2,3", std::nullopt, false, true},
        {"a level found anywhere in the text passes", "3", 5, "3 2", std::nullopt, false, true},
        {"supervisor password in any case", "1", 3, "2,3", "Boss", false, true},
        {"administrator password in any case", "1", 3, "2,3", "cHIEF", false, true},
        {"a list written without commas", "1", 9, "23", "boss", false, true},
        {"only the administrator passes a list 3", "1", 4, "3", "boss", false, false},
        {"the administrator passes a list 3", "1", 4, "3", "chief", false, true},
        {"a list 1 cannot be overridden: administrator", "2", 6, "1", "chief", false, false},
        {"a list 1 cannot be overridden: supervisor", "2", 6, "1", "boss", false, false},
        {"a wrong password", "1", 10, "2,3", "bossy", false, false},
        {"an empty password", "1", 10, "2,3", "", false, false},
        {"cancel denies", "1", 13, "2,3", std::nullopt, true, false},
    };
    // All rows share one application and one prompt record, so each turn sets list and level anew
    // and empties the record.
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetLevels(c.function, c.levels);
        m_App.m_UserLevel = c.level;
        m_Prompts.Clear();
        if (c.typed)
            m_Modals.Then(TypeAndOk(kPasswordEdit, *c.typed));
        else if (c.cancel)
            m_Modals.Press(kIdCancel);
        // A box is due only for a typed password that fails; Cancel denies without one.
        const bool expectBox = c.typed && !c.allowed;
        if (expectBox)
            m_Prompts.Answer(IDOK);

        EXPECT_EQ(Ask(c.function), c.allowed);
        // Nothing left over proves that the prompt came where it was scripted.
        EXPECT_EQ(m_Modals.Pending(), 0);
        EXPECT_EQ(m_Prompts.Texts(), expectBox ? QStringList{kIncorrect} : QStringList{});
        // The password lifts the restriction for this call alone: the level stays what it was, for
        // instance "1" after "chief" has passed.
        EXPECT_EQ(m_App.m_UserLevel, c.level);
    }
}

TEST_F(PasswordGate, ThePromptNamesTheFunctionAndADenialIsAStopBox)
{
    // Level 1 is missing from "2,3", which is what brings the prompt up.
    SetLevels(3, "2,3");
    m_App.m_UserLevel = "1";
    m_Modals.Then([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "PW Required");
        EXPECT_EQ(Control<QLabel>(&dialog, 1201)->text(),
                  "Function 3 is not allowed at this level.\nHowever, you may override this restriction\n"
                  "if you know the Password.");
        auto* edit = Control<QLineEdit>(&dialog, kPasswordEdit);
        EXPECT_EQ(edit->text(), "");
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        edit->setText("guess");
        return testing_support::PressAndResult(dialog, kIdOk);
    });
    m_Prompts.Answer(IDOK);
    EXPECT_FALSE(Ask(3));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    const PromptRecord& box = m_Prompts.Shown()[0];
    EXPECT_EQ(box.text, kIncorrect);
    EXPECT_EQ(box.caption, "PW is not correct");
    EXPECT_EQ(box.Icon(), unsigned(MB_ICONSTOP));
    EXPECT_EQ(box.Buttons(), unsigned(MB_OK));
}

TEST_F(PasswordGate, OpeningALayoutTextTakesTheAdministratorPasswordAtEveryLevel)
{
    for (const char* level : {"1", "2", "3"}) {
        SCOPED_TRACE(level);
        m_App.m_UserLevel = level;
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        m_Modals.Then([](QDialog& dialog) {
            // Only the first line of the label carries the number, so the text is cut at the first
            // line break.
            EXPECT_EQ(Control<QLabel>(&dialog, 1201)->text().section('\n', 0, 0),
                      "Function 9003 is not allowed at this level.");
            Control<QLineEdit>(&dialog, kPasswordEdit)->setText("boss");
            return testing_support::PressAndResult(dialog, kIdOk);
        });
        EXPECT_FALSE(Ask(shell::kOpenLayoutTextFunction));
        EXPECT_EQ(m_Prompts.Texts(), QStringList{kIncorrect});

        // The accepted password adds no box: the count below stays at the one from the refused
        // "boss".
        m_Modals.Then(TypeAndOk(kPasswordEdit, "Chief"));
        EXPECT_TRUE(Ask(shell::kOpenLayoutTextFunction));
        EXPECT_EQ(m_Prompts.Shown().size(), 1);
    }
}

// A table whose password row ends in a comma leaves the administrator
// password empty: an empty entry still opens nothing.
TEST_F(PasswordGate, AnEmptyStoredPasswordIsNoPassword)
{
    Run({"UPDATE [Passwords] SET [Levels]='boss,' WHERE [Function]='Passwords'"});
    // SetLevels reads the whole table again, so this one call also brings in the password row
    // changed above.
    SetLevels(3, "3");
    // Makes sure the stored entry really came out empty; otherwise the refusal below would prove
    // nothing.
    ASSERT_EQ(m_App.m_AdministratorPassword, "");
    m_App.m_UserLevel = "1";
    m_Modals.Then(TypeAndOk(kPasswordEdit, ""));
    m_Prompts.Answer(IDOK);
    EXPECT_FALSE(Ask(3));
    EXPECT_EQ(m_Prompts.Texts(), QStringList{kIncorrect});
}

// Numbers outside the table, and entry 0 that holds the passwords (here
// with a "2" in them), have no level list: the prompt comes and no password
// passes.
TEST_F(PasswordGate, NumbersWithoutAListPassNothing)
{
    Run({"UPDATE [Passwords] SET [Levels]='boss2,chief3' WHERE [Function]='Passwords'"});
    // Run changes only the file; without this read the application would keep the passwords from
    // SetUp.
    Load();
    // Level 2 occurs in "boss2,chief3", so a gate that took entry 0 for a level list would let
    // this user through without a prompt.
    m_App.m_UserLevel = "2";
    for (int function : {0, 100, -1}) {
        SCOPED_TRACE(function);
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        m_Modals.Then(TypeAndOk(kPasswordEdit, "chief3"));
        EXPECT_FALSE(Ask(function));
        EXPECT_EQ(m_Prompts.Texts(), QStringList{kIncorrect});
    }
}

} // namespace
