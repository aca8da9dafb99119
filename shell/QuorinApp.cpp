#include "shell/QuorinApp.h"

#include "charts/StationFiles.h"
#include "charts/StationLog.h"
#include "document/Quorindoc.h"
#include "platform/os/Clock.h"
#include "platform/text/NumberText.h"
#include "shell/GenericInputDlg.h"
#include "shell/Initfrm.h"

CQuorinApp::CQuorinApp()
{
    quorin_app_detail::g_app = this;
}

CQuorinApp::~CQuorinApp()
{
    LogStationOff();
    if (quorin_app_detail::g_app == this)
        quorin_app_detail::g_app = nullptr;
}

// An "ENABLED" station goes OffLine in the station log; a "MANAGER" station,
// and a "DISABLED" one that has logged on before, leaves it.
void CQuorinApp::LogStationOff()
{
    QString state;
    if (m_KenoviewMode == "ENABLED")
        state = "OffLine";
    else if (m_KenoviewMode == "MANAGER")
        state = "DeleteMe";
    else if (m_KenoviewMode == "DISABLED" && m_StartTime != "NEVER")
        state = "DeleteMe";
    if (state.isEmpty())
        return;
    CQuorinDoc doc;
    doc.UpdateKenoviewLOG(state);
}

StationSettings CQuorinApp::Station() const
{
    return {m_KenoviewMode, m_NodeId, m_LogFolder, m_DriveTable, m_StationFile, m_StartTime, m_WorkingFolder};
}

namespace {

StationChart ChartOf(const CQuorinDoc& doc)
{
    return {doc.m_Folder, doc.m_FileName, doc.m_PartNumber, doc.m_CurrentChar};
}

} // namespace

void CQuorinApp::StationChartOpened(const CQuorinDoc& doc)
{
    ::StationChartOpened(Station(), ChartOf(doc), m_OpenedFromOverview);
}

void CQuorinApp::StationChartClosed(const CQuorinDoc& doc)
{
    ::StationChartClosed(Station(), ChartOf(doc));
}

// The station log is written with this station's settings; logging off
// stamps the log-off time as the station's start time.
int CQuorinDoc::UpdateKenoviewLOG(const QString& stationState)
{
    StationSettings settings = m_pApp->Station();
    const int result = ::UpdateKenoviewLOG(settings, stationState);
    m_pApp->m_StartTime = settings.startTime;
    return result;
}

void CQuorinApp::FormatSubgroupTime(int, const QString& time, QString* result) const
{
    *result = time.trimmed();
    if (!m_SpecialOptions.toUpper().contains("SGTIME=AMPM"))
        return;
    const QString upper = result->toUpper();
    const int hour = int(platform::ReadNumber(time.left(2).toStdString()));
    if (upper.endsWith('M'))
        return;
    if (hour == 0)
        *result = "12:" + upper.mid(3) + " AM";
    else if (hour >= 1 && hour <= 11)
        *result = upper + " AM";
    else if (hour == 12)
        *result = upper + " PM";
    else if (hour >= 13 && hour <= 23)
        *result = QString::asprintf("%02d", hour - 12) + upper.mid(2) + " PM";
}

void CQuorinApp::SetStatusText(const QString& text)
{
    if (auto* frame = qobject_cast<CInitFrame*>(m_pMainWnd))
        frame->SetMessageText(text);
}

void CQuorinApp::ShowStatementForCopy(const QString& sql)
{
    CGenericInputDlg dialog(2010, m_pMainWnd);
    dialog.m_Slots[0].LabelId = 1304;
    dialog.m_Slots[0].LabelText = "SQL (may be copied to the clipboard) :";
    dialog.m_Slots[0].EditId = 1305;
    dialog.m_Slots[0].EditText = sql;
    dialog.DoModal();
}

GageGuestList& CQuorinApp::CommGuests()
{
    return m_CommManager;
}

void PumpMessages(int milliseconds, bool dispatch)
{
    if (dispatch)
        platform::Clock::PumpEvents();
    if (milliseconds > 0)
        platform::Clock::Instance().Sleep(milliseconds);
}

void CenterInParent(QWidget* window)
{
    QWidget* parent = window->parentWidget();
    if (!parent)
        return;
    const QRect own = window->frameGeometry();
    const QPoint parentOrigin = parent->mapToGlobal(QPoint(0, 0));
    int left = parentOrigin.x() + (parent->width() - own.width()) / 2;
    int top = parentOrigin.y() + (parent->height() - own.height()) / 2;
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    window->move(left, top);
    window->update();
}
