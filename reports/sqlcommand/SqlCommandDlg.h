#pragma once
// "SQL command execution for part file:" (template 193): a tool that runs
// SQL statements typed by the user, one at a time, on one Part file. It stays
// open after each statement and keeps its text, so that a statement can be
// run again or changed and run.
#include "document/StatementGates.h"

#include <QDialog>
#include <QString>

namespace platform { class MultiLineEdit; }

class CSqlCommandDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCommandId = 1000;
    // Every statement passes the gates of what it does; a SELECT that of
    // editing subgroups.
    static constexpr int kEditSubgroupFunction = statementgates::kEditSubgroupFunction;

    explicit CSqlCommandDlg(QWidget* parent = nullptr);
    ~CSqlCommandDlg() override;

    // Runs the dialog on m_PartFilePath, whose path ends its caption; IDCANCEL
    // when closed.
    int DoModal();

    // The Part file the statements run on; set by the caller.
    QString m_PartFilePath;
    // The statement in the box, as last executed.
    QString m_Command;
    // How many statements were committed while the dialog was open.
    int m_CommandsRun = 0;

protected:
    // Execute: runs the statement in the box; the dialog stays open.
    void OnOK();
    void reject() override;

private:
    platform::MultiLineEdit* m_CommandBox = nullptr;
};
