/*
 * Shows the eight digit counts in edits with arrows and writes them back to the caller's
 * CNewCharFormat, which the page holds by reference and which must outlive it. One index from 0 to
 * 7 picks the edit, its arrows and the field, so the order in Fields() must match the order of the
 * control ids.
 */
#include "setup/charsheet/CNewCharFormatPage.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/SpinButton.h"

#include "ui_dlg161.h"

using platform::Control;

namespace {

// Index 3 is edit 1107, with its arrows at 1108.
QLineEdit* EditOf(const QWidget* page, int index)
{
    return Control<QLineEdit>(page, CNewCharFormatPage::kFirstEditId + 2 * index);
}

} // namespace

CNewCharFormatPage::CNewCharFormatPage(CNewCharFormat& values, QWidget* parent)
    : platform::PropertyPage("Formats", parent), m_Values(values)
{
    Ui::dlg161 ui;
    ui.setupUi(this);
    for (int i = 0; i < 8; ++i)
        Spin(i)->SetBuddy(EditOf(this, i));
}

std::array<int*, 8> CNewCharFormatPage::Fields()
{
    CNewCharFormat& v = m_Values;
    return {&v.m_FMTscale_Left, &v.m_FMTscale_Right, &v.m_FMTspecs_Left, &v.m_FMTspecs_Right,
            &v.m_FMTcalcs_Left, &v.m_FMTcalcs_Right, &v.m_FMTsamps_Left, &v.m_FMTsamps_Right};
}

platform::SpinButton* CNewCharFormatPage::Spin(int index) const
{
    return Control<platform::SpinButton>(this, kFirstEditId + 2 * index + 1);
}

void CNewCharFormatPage::LoadValues()
{
    const std::array<int*, 8> fields = Fields();
    for (int i = 0; i < 8; ++i)
        platform::ShowInteger(EditOf(this, i), *fields[i]);
}

bool CNewCharFormatPage::StoreValues()
{
    // Collected first and copied once all eight are read, so a refused edit leaves the stored
    // values unchanged.
    std::array<int, 8> taken{};
    for (int i = 0; i < 8; ++i) {
        const std::optional<int> value = platform::TakeInteger(EditOf(this, i));
        if (!value)
            return false;
        taken[i] = *value;
    }
    const std::array<int*, 8> fields = Fields();
    for (int i = 0; i < 8; ++i)
        *fields[i] = taken[i];
    return true;
}

// A characteristic stored without formats shows the usual ones; they become
// its values when the page is left.
void CNewCharFormatPage::OnInitDialog()
{
    LoadValues();
    for (int i = 0; i < 8; ++i)
        Spin(i)->SetRange(0, 9);
    // The scale pair alone decides whether formats are stored.
    if (m_Values.m_FMTscale_Left + m_Values.m_FMTscale_Right != 0)
        return;
    // The last entry keeps the stored digit count, whatever it is.
    const int usual[] = {2, 3, 2, 3, 2, 4, 2, m_Values.m_FMTsamps_Right};
    for (int i = 0; i < 8; ++i)
        Spin(i)->SetPos(usual[i]);
}
