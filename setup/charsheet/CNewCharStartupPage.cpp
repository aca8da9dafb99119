/*
 * Keeps fourteen check boxes in step with the flags of the caller's record. LoadValues and
 * StoreValues both walk the table built by Switches, so a box and its flag are paired in a single
 * place.
 */
#include "setup/charsheet/CNewCharStartupPage.h"

#include "platform/ui/DialogTemplate.h"

#include <QCheckBox>

#include "ui_dlg2002.h"

using platform::Control;

CNewCharStartupPage::CNewCharStartupPage(CNewCharStartup& values, QWidget* parent)
    : platform::PropertyPage("Misc. Options", parent), m_Values(values)
{
    Ui::dlg2002 ui;
    ui.setupUi(this);
}

std::array<std::pair<bool*, int>, 14> CNewCharStartupPage::Switches()
{
    CNewCharStartup& v = m_Values;
    // The order must be that of the box ids: entry 6, the inspection info, belongs to 1207 here
    // and to 1217 in the pop-up column.
    const std::array<bool*, 7> shows = {&v.m_ShowMin,    &v.m_ShowMax,    &v.m_ShowAverage, &v.m_ShowMedian,
                                        &v.m_ShowRange,  &v.m_ShowStdDev, &v.m_ShowInspInfo};
    const std::array<bool*, 7> popups = {&v.m_PopupMin,   &v.m_PopupMax,    &v.m_PopupAverage, &v.m_PopupMedian,
                                         &v.m_PopupRange, &v.m_PopupStdDev, &v.m_PopupInspInfo};
    std::array<std::pair<bool*, int>, 14> switches;
    for (int i = 0; i < 7; ++i) {
        switches[i] = {shows[i], kFirstShowId + i};
        switches[7 + i] = {popups[i], kFirstPopupId + i};
    }
    return switches;
}

void CNewCharStartupPage::LoadValues()
{
    for (const auto& [field, id] : Switches())
        Control<QCheckBox>(this, id)->setChecked(*field);
}

bool CNewCharStartupPage::StoreValues()
{
    for (const auto& [field, id] : Switches())
        *field = Control<QCheckBox>(this, id)->isChecked();
    return true;
}

void CNewCharStartupPage::OnInitDialog()
{
    LoadValues();
    for (const auto& [field, id] : Switches())
        Control<QCheckBox>(this, id)->setEnabled(true);
    // Must follow the loop that enables every box. Left unchecked, this box makes StoreValues
    // write false for its flag.
    auto* popupInspInfo = Control<QCheckBox>(this, kFirstPopupId + 6);
    popupInspInfo->setChecked(false);
    popupInspInfo->setEnabled(false);
}
