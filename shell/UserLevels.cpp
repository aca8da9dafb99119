// User levels, the maintenance password and the password gate.
#include "shell/UserLevels.h"

#include "document/Passwords.h"
#include "platform/dialogs/GenericInputDlg.h"
#include "platform/os/Clock.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Prompt.h"
#include "shell/QuorinApp.h"
#include "shell/ShellCommands.h"

#include <QMainWindow>

#include <iterator>

namespace {

constexpr int kPromptTemplate = 196;
constexpr int kPromptLabelId = 1201;
constexpr int kPromptEditId = 1200;

} // namespace

namespace shell {

QString UserLevelName(const QString& level)
{
    if (level == "2")
        return "Supervisor";
    if (level == "3")
        return "System Administrator";
    return "User";
}

// A level that is not one character admits nothing: an empty one would be
// found in every list.
bool LevelAdmits(const QString& levels, const QString& level)
{
    return level.size() == 1 && levels.contains(level);
}

bool AnswerPasswordTry(bool right)
{
    UserLevels& app = SharedState();
    platform::Clock::Instance().Sleep(passwords::WaitBeforeTryMs(app.m_WrongPasswords));
    app.m_WrongPasswords = right ? 0 : app.m_WrongPasswords + 1;
    return right;
}

} // namespace shell

// Passes at once when the user's level is on the function's list; otherwise
// a password that a listed level opens lets this one action go ahead. The
// level itself stays as it is.
void CheckFunctionAllowed(int function, bool* allowed)
{
    const UserLevels& app = SharedState();
    *allowed = false;
    const bool layoutText = function == shell::kOpenLayoutTextFunction;
    // Entry 0 holds the passwords, not a list; a number outside the table has
    // no list either, and no password can pass it.
    const bool listed = function >= 1 && function < int(std::size(app.m_FunctionLevels));
    const QString levels = listed ? app.m_FunctionLevels[function] : QString();
    if (!layoutText && shell::LevelAdmits(levels, app.m_UserLevel)) {
        *allowed = true;
        return;
    }

    CGenericInputDlg prompt(kPromptTemplate, platform::BoxOwner());
    GenericInputSlot& slot = prompt.m_Slots[0];
    slot.LabelId = kPromptLabelId;
    slot.LabelText = QString("Function %1 is not allowed at this level.\nHowever, you may override this "
                             "restriction\nif you know the Password.")
                         .arg(function);
    slot.EditId = kPromptEditId;
    if (prompt.DoModal() != platform::IDOK)
        return;

    // An empty entry never matches, even a password left empty in the table.
    const QString entry = slot.EditText.toUpper();
    const bool supervisorOpens = !layoutText && shell::LevelAdmits(levels, "2");
    const bool administratorOpens = layoutText || shell::LevelAdmits(levels, "3");
    if (shell::AnswerPasswordTry(!entry.isEmpty() && ((supervisorOpens && entry == app.m_SupervisorPassword) ||
                                                      (administratorOpens && entry == app.m_AdministratorPassword)))) {
        *allowed = true;
        return;
    }
    platform::MessageBox("The Password that you entered was incorrect.\n\nThe action that you requested has "
                         "been denied.",
                         "PW is not correct", platform::MB_OK | platform::MB_ICONSTOP);
}
