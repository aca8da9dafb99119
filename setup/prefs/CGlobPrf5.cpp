/*
 * Binds the station's Kenoview and mail settings to the GlobPrfStation it refers to and, on
 * storing, checks the Node ID after the bound fields have been taken over.
 */
#include "setup/prefs/CGlobPrf5.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Prompt.h"

#include <QLineEdit>

#include "ui_dlg2009.h"

CGlobPrf5::CGlobPrf5(GlobPrfStation& values, QWidget* parent)
    : GlobPrfPage("Kenoview Settings", parent), m_Values(values)
{
    Ui::dlg2009 ui;
    ui.setupUi(this);
    GlobPrfStation& v = m_Values;
    PageBindings& b = m_Bindings;
    b.Radio(kFirstStationModeId, 3, v.m_StationMode);
    b.Text(kNodeId, v.m_NodeId, 25);
    b.Text(kLogLocationId, v.m_LogLocation, 75);
    b.Text(kRefreshSecondsId, v.m_RefreshSeconds, 4);
    b.MultiLine(kDriveTableId, v.m_DriveTable, 125);
    b.Text(kSmtpServerId, v.m_SmtpServer, 125);
    b.Text(kMailFromId, v.m_MailFrom, 125);
    b.Text(kMailToId, v.m_MailTo, 125);
    b.Text(kMailCcId, v.m_MailCc, 125);
}

bool CGlobPrf5::StoreValues()
{
    // The checks below read m_Values, so the controls must be stored first.
    if (!GlobPrfPage::StoreValues())
        return false;
    // The station log writes the Node ID in double quotes; a quote of its
    // own would end it early for the stations that read the log.
    if (m_Values.m_NodeId.contains(u'"')) {
        // The quote is refused in every mode, so a disabled station cannot keep one either.
        platform::MessageBox(QStringLiteral("You entered an invalid character in the Node ID.\nYou are not allowed "
                                            "to use:    \" "),
                             QStringLiteral("Invalid characters entered..."),
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        auto* edit = platform::Control<QLineEdit>(this, kNodeId);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    // Modes 0 (enabled) and 1 (manager) need a name; mode 2 may leave the Node ID empty.
    const bool takesPart = m_Values.m_StationMode == 0 || m_Values.m_StationMode == 1;
    // A name of blanks counts as missing, since StoreStation trims it before it reaches the
    // application state.
    if (!takesPart || !m_Values.m_NodeId.trimmed().isEmpty())
        return true;
    platform::Refuse(platform::Control<QLineEdit>(this, kNodeId),
                     QStringLiteral("Please enter a Node ID (Station Name) for this station."));
    return false;
}
