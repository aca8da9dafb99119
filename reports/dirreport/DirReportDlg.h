#pragma once
// What the two directory report dialogs share: the Cancel button that
// closes an idle dialog and only asks a run under way to stop, the folder
// chooser of the run, and the Part files of the chosen folder.
#include <QDialog>
#include <QString>
#include <QStringList>

class CDirReportDlg : public QDialog {
public:
    // 1 while a run is under way.
    int m_Busy = 0;
    // Set by Cancel; the run polls it.
    int m_CancelRequested = 0;

    // Cancel (the button, Escape, the close box): closes the dialog when no
    // run is under way; otherwise the run stops at its next check.
    void OnCancel();
    void reject() override { OnCancel(); }

protected:
    using QDialog::QDialog;

    // Hooks the Cancel button to OnCancel.
    void ConnectCancel();
    // Ends the dialog with IDCANCEL whatever the run did.
    void EndAfterRun();

    // The main frame's folder chooser titled `title`; the folder ends in "/",
    // empty when the user cancelled.
    static QString ChooseReportFolder(const QString& title);
};

// The Part files of `folder`: names ending in ".MDB" in any letter case, in
// name order ignoring case.
QStringList ListPartFiles(const QString& folder);
