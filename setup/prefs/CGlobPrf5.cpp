#include "setup/prefs/CGlobPrf5.h"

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
