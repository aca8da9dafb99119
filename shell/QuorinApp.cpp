/*
 * Ties the application object to the layers below it: the constructor installs it as shared state,
 * document host and application window, and the destructor takes it out again. In between, the
 * overrides pass calls from those layers on to the station file or to the main frame. The frame is
 * reached through qobject_cast, which gives null for no window or one of another class; such calls
 * then do nothing or return an empty path.
 */
#include "shell/QuorinApp.h"

#include "document/QuorinDoc.h"
#include "document/station/StationFiles.h"
#include "document/station/StationLog.h"
#include "platform/dialogs/GenericInputDlg.h"
#include "platform/os/Clock.h"
#include "shell/Initfrm.h"

CQuorinApp::CQuorinApp()
{
    quorin_app_detail::g_app = this;
    InstallSharedState(this);
    InstallDocumentHost(this);
    platform::InstallAppWindow(this);
}

CQuorinApp::~CQuorinApp()
{
    // An exit during start-up comes before the list's first save.
    m_RecentFiles.ReleaseSaves();
    // LogStationOff may build a document, so it runs while the shared state and the document host
    // are still installed.
    LogStationOff();
    // The constructor installs unconditionally, so an object built later has taken these pointers
    // over; the earlier one must not clear them.
    if (quorin_app_detail::g_app == this) {
        quorin_app_detail::g_app = nullptr;
        InstallSharedState(nullptr);
        InstallDocumentHost(nullptr);
        platform::InstallAppWindow(nullptr);
    }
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

// The leading :: selects the free function; the bare name would find this member, whose parameters
// do not fit.
void CQuorinApp::StationChartOpened(const CQuorinDoc& doc)
{
    ::StationChartOpened(StationOf(*this), StationChartOf(doc), m_OpenedFromOverview);
}

void CQuorinApp::StationChartClosed(const CQuorinDoc& doc)
{
    ::StationChartClosed(StationOf(*this), StationChartOf(doc));
}

void CQuorinApp::StationChartRenamed(const CQuorinDoc& doc, const QString& oldKey)
{
    ::StationChartRenamed(StationOf(*this), StationChartOf(doc), oldKey);
}

void CQuorinApp::SetStatusText(const QString& text)
{
    if (auto* frame = qobject_cast<CInitFrame*>(m_pMainWnd))
        frame->SetMessageText(text);
}

void CQuorinApp::ShowStatementForCopy(const QString& sql)
{
    // Nothing is read back after DoModal, so edits made in the box are dropped.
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

QWidget* CQuorinApp::BoxOwner() const
{
    return m_pMainWnd;
}

QString CQuorinApp::FramePartFilePath() const
{
    const auto* frame = qobject_cast<const CInitFrame*>(m_pMainWnd);
    return frame ? frame->m_PartFilePath : QString();
}

void CQuorinApp::ForgetFrameChartKind()
{
    if (auto* frame = qobject_cast<CInitFrame*>(m_pMainWnd))
        frame->m_ChartKind = "?";
}
