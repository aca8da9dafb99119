/*
 * Moves the running program between user levels and lets level 3 edit the passwords and the level
 * lists. CInitFrame::OnChangeLevel seeds the dialog with the present level, runs it and then
 * judges the password itself; the dialog only collects a choice and a text. The editor is opened
 * from inside the dialog and writes through CQuorinDoc before it changes the shared AppState. Both
 * paths meet in that state: a password saved in the editor is the one the next level change is
 * compared with.
 */
#include "shell/ChangeUserLevelDlg.h"

#include "document/AppState.h"
#include "document/GlobalFile.h"
#include "document/Passwords.h"
#include "document/QuorinDoc.h"
#include "document/maintenance/MaintenancePassword.h"
#include "document/station/StationLog.h"
#include "platform/dialogs/GenericInputDlg.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompt.h"
#include "shell/Initfrm.h"
#include "shell/UserLevels.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <array>

#include "ui_dlg202.h"

using platform::Control;

namespace {

// The level buttons have consecutive ids, 1276 to 1278, so a button's offset from the first is the
// value of m_LevelChoice.
constexpr int kFirstLevelButton = 1276;
constexpr int kLevelButtons = 3;
constexpr int kPasswordEdit = 1275;
constexpr int kCurrentLevelStatic = 1279;
constexpr int kEditPasswordInfoButton = 1327;

// The editor: both passwords, then a label and an edit per function.
constexpr int kEditorTemplate = 2013;
constexpr int kSupervisorEdit = 1322;
constexpr int kAdministratorEdit = 1323;
constexpr int kEditedFunctions = 13;

// Rows 11 to 13 take these names whenever the editor saves.
struct RowName {
    int function;
    const char* name;
};
constexpr std::array<RowName, 3> kRowNames = {
    {{11, "11 Save Query"}, {12, "12 Exit Vantrel"}, {13, "13 View All Stations"}}};

// The editor's slots: the two passwords, then slot k + 1 for function k.
void FillEditor(CGenericInputDlg& editor, const UserLevels& app)
{
    editor.m_Caption = "Edit Password Info ...";
    editor.m_Slots[0].EditId = kSupervisorEdit;
    editor.m_Slots[0].EditText = app.m_SupervisorPassword;
    editor.m_Slots[1].EditId = kAdministratorEdit;
    editor.m_Slots[1].EditText = app.m_AdministratorPassword;
    // Function 13 lands in slot 14, so m_Slots must hold at least 15 entries.
    for (int k = 1; k <= kEditedFunctions; ++k) {
        GenericInputSlot& slot = editor.m_Slots[k + 1];
        // Label and edit ids alternate from the two password edits on: function 1 has label 1324
        // and edit 1325, function 13 has 1348 and 1349.
        slot.LabelId = kSupervisorEdit + 2 * k;
        slot.LabelText = app.m_FunctionNames[k];
        slot.EditId = kAdministratorEdit + 2 * k;
        slot.EditText = app.m_FunctionLevels[k];
    }
}

// Writes the edited passwords, level lists and row names, each kept in the
// application only once it is written. The passwords go first: when they
// cannot be written nothing else is.
void SavePasswordInfo(UserLevels& app, const CGenericInputDlg& editor)
{
    // OnChangeLevel upper-cases what the user types before comparing, so a password kept here with
    // small letters could not be matched.
    const QString supervisor = editor.m_Slots[0].EditText.toUpper();
    const QString administrator = editor.m_Slots[1].EditText.toUpper();
    // One blank password drops the whole save, the level lists included.
    if (supervisor.isEmpty() || administrator.isEmpty()) {
        platform::AfxMessageBox("Blank passwords are not allowed");
        return;
    }
    const QString passwordsUpdate = passwords::PasswordsUpdate(supervisor, administrator);
    if (passwordsUpdate.isEmpty())
        return; // refused with its own message
    CQuorinDoc global;
    if (!global.WriteGlobalPasswords(passwordsUpdate)) {
        platform::AfxMessageBox("An error occurred trying to update the Passwords.");
        return;
    }
    app.m_SupervisorPassword = supervisor;
    app.m_AdministratorPassword = administrator;
    // Entry 0 is not a row of the editor. It holds both passwords joined by a comma and has to
    // follow them whenever they change.
    app.m_FunctionLevels[0] = supervisor + "," + administrator;
    platform::AfxMessageBox("The New Passwords have been Saved.");

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Each row stands alone: if its write fails, the old list stays in memory and the loop goes on
    // with the next row.
    for (int k = 1; k <= kEditedFunctions; ++k) {
        const QString& levels = editor.m_Slots[k + 1].EditText;
        if (global.WriteGlobalPasswords(passwords::LevelsUpdate(app.m_FunctionNames[k], levels)))
            app.m_FunctionLevels[k] = levels;
    }
    for (const RowName& row : kRowNames) {
        // The reference still gives the old name to FunctionNameUpdate; it is overwritten only
        // after the write succeeds, so a failed rename can be tried again from the old name at the
        // next save.
        QString& name = app.m_FunctionNames[row.function];
        if (global.WriteGlobalPasswords(passwords::FunctionNameUpdate(row.name, name)))
            name = row.name;
    }
    // Override cursors stack in Qt, so a return added between the set and this call would leave
    // the wait cursor showing.
    QGuiApplication::restoreOverrideCursor();
}

} // namespace

CChangeUserLevelDlg::CChangeUserLevelDlg(QWidget* pParent) : QDialog(pParent)
{
    Ui::dlg202 ui;
    ui.setupUi(this);
    connect(Control<QAbstractButton>(this, platform::kIdOk), &QAbstractButton::clicked, this,
            &CChangeUserLevelDlg::accept);
    connect(Control<QAbstractButton>(this, platform::kIdCancel), &QAbstractButton::clicked, this,
            &CChangeUserLevelDlg::reject);
    connect(Control<QAbstractButton>(this, kEditPasswordInfoButton), &QAbstractButton::clicked, this,
            &CChangeUserLevelDlg::OnEditPasswordInfo);
}

// The members are copied into the controls here, so a caller must set m_LevelChoice before this
// call for it to show as the chosen button.
int CChangeUserLevelDlg::DoModal()
{
    OnInitDialog();
    return platform::RunModal(*this);
}

void CChangeUserLevelDlg::OnInitDialog()
{
    DoDataExchange(false);
    const QString level = SharedState().m_UserLevel;
    Control<QLabel>(this, kCurrentLevelStatic)
        ->setText(QString("You are currently at Level: %1").arg(shell::UserLevelName(level)));
    QWidget* editButton = platform::FindControl(this, kEditPasswordInfoButton);
    editButton->setEnabled(level == "3");
    editButton->setVisible(level == "3");
}

// Saving writes m_LevelChoice only when it meets a checked button; with none checked the member
// keeps its earlier value. A caller that needs to tell "none" apart must reset it first, as accept
// does.
void CChangeUserLevelDlg::DoDataExchange(bool save)
{
    auto* password = Control<QLineEdit>(this, kPasswordEdit);
    if (save)
        m_Password = password->text();
    else
        password->setText(m_Password);
    for (int i = 0; i < kLevelButtons; ++i) {
        auto* button = Control<QRadioButton>(this, kFirstLevelButton + i);
        if (save) {
            if (button->isChecked())
                m_LevelChoice = i;
            continue;
        }
        // Exclusive buttons cannot all be cleared: choice -1 clears them one by one.
        button->setAutoExclusive(false);
        button->setChecked(i == m_LevelChoice);
        button->setAutoExclusive(true);
    }
}

// The editor works on the shared state directly, so what it saves stays in force even if the level
// dialog is cancelled afterwards.
void CChangeUserLevelDlg::OnEditPasswordInfo()
{
    AppState& app = SharedState();
    CGenericInputDlg editor(kEditorTemplate, this);
    FillEditor(editor, app);
    if (editor.DoModal() == platform::IDOK)
        SavePasswordInfo(app, editor);
}

void CChangeUserLevelDlg::accept()
{
    // Without this reset a dialog with no button checked would hand back the level it was opened
    // with.
    m_LevelChoice = -1;
    DoDataExchange(true);
    done(platform::kIdOk);
}

void CChangeUserLevelDlg::reject() { done(platform::kIdCancel); }

// File > Change Level and Passwords: the new level holds until the program
// ends or the level is changed again. Levels 2 and 3 need their password
// (level 3 also the maintenance password of the day); level 1 needs none.
void CInitFrame::OnChangeLevel()
{
    AppState* app = &SharedState();
    CChangeUserLevelDlg dialog(this);
    // Level "2" gives button 1 and level "3" button 2; any other value selects button 0.
    dialog.m_LevelChoice = app->m_UserLevel == "2" ? 1 : app->m_UserLevel == "3" ? 2 : 0;
    if (dialog.DoModal() != platform::IDOK)
        return;
    const QString entry = dialog.m_Password.toUpper();
    // Stays empty until a case grants a level; the test after the switch takes empty as a refused
    // password.
    QString level;
    switch (dialog.m_LevelChoice) {
    case 0:
        level = "1";
        break;
    case 1:
        // The test for an empty entry comes first, so a blank entry fails even if the stored
        // password is blank too.
        if (shell::AnswerPasswordTry(!entry.isEmpty() && entry == app->m_SupervisorPassword))
            level = "2";
        break;
    case 2:
        // The day password is worked out only when the entry differs from the administrator
        // password, as the || stops at the first match. A failed try is also logged for the
        // station, which level 2 does not do.
        if (shell::AnswerPasswordTry(
                !entry.isEmpty() &&
                (entry == app->m_AdministratorPassword ||
                 maintenance::IsDayPassword(entry, globaldb::Path(app), platform::Clock::Instance().Now()))))
            level = "3";
        else
            LogWrongMaintenancePassword(StationOf(*app));
        break;
    // Choice -1, no button checked, leaves the present level as it is without a message.
    default:
        return;
    }
    if (level.isEmpty()) {
        platform::AfxMessageBox("Invalid Password!");
        return;
    }
    app->m_UserLevel = level;
    setWindowTitle(level == "1" ? QString(kFrameTitle)
                                : QString("%1 - Level=%2").arg(kFrameTitle, shell::UserLevelName(level)));
}
