#pragma once
// What the two directory report dialogs share: the Cancel button that
// closes an idle dialog and only asks a run under way to stop, the folder
// chooser of the run, and the Part files of the chosen folder.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <utility>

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
    // The text of the label `id`; enabling the control `id`.
    void SetText(int id, const QString& text);
    void Enable(int id, bool enable);

    // The main frame's folder chooser titled `title`; the folder ends in "/",
    // empty when the user cancelled.
    static QString ChooseReportFolder(const QString& title);
};

class CQuorinDoc;

// The Part files of `folder`: names ending in ".MDB" in any letter case, in
// name order ignoring case. A name that is not UTF-8 is listed too.
QStringList ListPartFiles(const QString& folder);

// Opens the Part file `path` into `doc` and reads its part description;
// false, with the database closed, when it does not open or is no Part file
// (only a file that does not open is said, by the document layer). Later
// database errors of the file are shown.
bool OpenReportPartFile(CQuorinDoc& doc, const QString& path);

// The characteristic and the dept/process of a listed characteristic name;
// without " ---- " the dept/process is "Dept ERROR".
std::pair<QString, QString> SplitListedName(const QString& listed);
