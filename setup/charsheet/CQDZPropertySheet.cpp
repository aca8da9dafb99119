#include "setup/charsheet/CQDZPropertySheet.h"

#include <QPushButton>

CQDZPropertySheet::CQDZPropertySheet(const QString& caption, QWidget* parent, int firstPage)
    : platform::PropertySheet(caption, parent, firstPage)
{
}

void CQDZPropertySheet::OnInitDialog()
{
    OkButton()->setText("All Done (Save)");
    OkButton()->setEnabled(m_OKEnabled != 0);
    OkButton()->setVisible(m_ShowOK != 0);
    CancelButton()->setText(m_CancelCaption);
    platform::PropertySheet::OnInitDialog();
    // A sheet that only shows something is closed from the keyboard at once,
    // and by Enter wherever the focus is.
    if (m_ShowOK == 0)
        CancelButton()->setDefault(true);
    if (m_CancelCaption == "Close" && m_ShowOK == 0)
        CancelButton()->setFocus();
}
