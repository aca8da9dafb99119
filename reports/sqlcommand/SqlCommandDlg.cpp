/*
 * Hands the typed statement to RunSqlCommand and counts the ones it reports as committed. The
 * caller sets m_PartFilePath before DoModal, which copies it into the caption.
 */
#include "reports/sqlcommand/SqlCommandDlg.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/MultiLineEdit.h"
#include "platform/ui/Prompt.h"
#include "reports/sqlcommand/SqlCommand.h"

#include "ui_dlg193.h"

using platform::Control;

CSqlCommandDlg::CSqlCommandDlg(QWidget* parent) : QDialog(parent)
{
    Ui::dlg193 ui;
    ui.setupUi(this);
    m_CommandBox = Control<platform::MultiLineEdit>(this, kCommandId);
    connect(Control<QAbstractButton>(this, platform::kIdOk), &QAbstractButton::clicked, this, &CSqlCommandDlg::OnOK);
    connect(Control<QAbstractButton>(this, platform::kIdCancel), &QAbstractButton::clicked, this,
            &CSqlCommandDlg::reject);
}

CSqlCommandDlg::~CSqlCommandDlg() = default;

int CSqlCommandDlg::DoModal()
{
    setWindowTitle("SQL command execution for part file: " + m_PartFilePath);
    return platform::RunModal(*this);
}

void CSqlCommandDlg::OnOK()
{
    m_Command = m_CommandBox->Text();
    // Trimming serves the test alone; the statement is passed on with its blanks as typed.
    if (m_Command.trimmed().isEmpty()) {
        platform::MessageBox("Sorry, no command was entered.", "Unable to complete your request...");
        return;
    }
    if (RunSqlCommand(m_PartFilePath, m_Command))
        ++m_CommandsRun;
}

void CSqlCommandDlg::reject()
{
    // The base class would end with Qt's own rejected code, 0; this makes Escape and Cancel both
    // return kIdCancel from the dialog.
    done(platform::kIdCancel);
}
