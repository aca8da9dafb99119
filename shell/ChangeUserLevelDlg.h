#pragma once
// "Change User Level" (template 202): the level to go to and the password of
// that level. At the System Administrator level its "Edit PW Info" button
// opens the editor of the passwords and of each function's level list.
#include <QDialog>

class CChangeUserLevelDlg : public QDialog {
    Q_OBJECT
public:
    explicit CChangeUserLevelDlg(QWidget* pParent = nullptr);

    // Runs the dialog: IDOK or IDCANCEL. After IDOK the members hold the
    // choice and the password as typed.
    int DoModal();

    // The radio button chosen: 0 User, 1 Supervisor, 2 System
    // Administrator; -1 none.
    int m_LevelChoice = -1;
    QString m_Password;

protected:
    void OnInitDialog();
    // Moves the members into the controls (save false) or back (save true).
    void DoDataExchange(bool save);
    // Button 1327: edits the passwords and level lists and writes them to
    // GLOBAL$$.QDZ.
    void OnEditPasswordInfo();
    void accept() override;
    void reject() override;
};
