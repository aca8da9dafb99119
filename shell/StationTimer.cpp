// The main frame's timer 2 and View All Stations. Each tick watches the
// station log for another station that took this one's node ID, redraws the
// overview windows once per refresh period and lets the gage manager take
// the gage text file; the command opens the overview window.
#include "shell/Initfrm.h"

#include "document/TextFiles.h"
#include "document/options/OptionKeywords.h"
#include "document/station/StationLog.h"
#include "platform/dialogs/GenericInputDlg.h"
#include "platform/draw/SurfaceView.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Prompt.h"
#include "shell/ChildFrame.h"
#include "shell/QuorinApp.h"
#include "shell/ShellCommands.h"

#include <QMdiArea>
#include <QTimer>

#include <algorithm>
#include <utility>

using namespace platform;

namespace {

constexpr int kTickMs = 2000;
constexpr int kStationLogTicks = 20;
constexpr int kStationLogLines = 50;
constexpr int kOverviewLogLines = 100;
constexpr int kViewAllStationsFunction = 13;

// Counts on and comes back to 0 at `period` (or when it went negative).
int NextTick(int tick, int period)
{
    ++tick;
    return tick < 0 || tick >= period ? 0 : tick;
}

// Ticks per overview redraw: half the refresh seconds, at least 1.
int OverviewTicks(const QString& refreshSeconds)
{
    return std::max(1, platform::ReadInteger(refreshSeconds.toStdString()) / 2);
}

// Warns of every log line that shows this station's node ID logged off or
// logged on anew by another station. A log that cannot be read is told once
// (`told` remembers the box) until it can be read again.
void CheckStationLog(const CQuorinApp& app, QString& told)
{
    const QString path = StationLogPath(StationOf(app));
    QStringList lines;
    int cause = kCauseNone;
    if (!GP_Text_Read(path, kStationLogLines, true, lines, &cause, Links::Refuse)) {
        const QString text = ReadFailureText(path, cause);
        if (std::exchange(told, text) != text)
            MessageBox(text, QStringLiteral("General Purpose File Read Info"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    told.clear();
    for (const QString& line : lines) {
        const QStringList fields = SplitFields(line, 4);
        if (fields.value(0) != app.m_NodeId
            || (fields.value(1) != kStateOffLine && fields.value(2) == app.m_StartTime))
            continue;
        MessageBox(QStringLiteral(" N A G    MESSAGE \n\nAnother Station with the same Node ID Logged you Off at "
                                  "%1.\n\n(This Station started at: %2.)\n\nHINT: Be sure that no two Stations have "
                                  "the same Node ID defined in their Global Preferences.")
                       .arg(fields.value(2), app.m_StartTime),
                   QStringLiteral("Node ID: %1").arg(fields.value(0)), MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    }
}

} // namespace

void CInitFrame::StationTimer()
{
    // No tick arrives while this one shows a box.
    m_Timer->stop();
    CQuorinApp* app = QuorinApp();
    if (!app)
        return;
    app->m_StationLogTick = NextTick(app->m_StationLogTick, kStationLogTicks);
    app->m_OverviewTick = NextTick(app->m_OverviewTick, OverviewTicks(app->m_RefreshSeconds));
    const bool watching = app->m_KenoviewMode != kModeDisabled;
    if (watching && app->m_StationLogTick == 0)
        CheckStationLog(*app, m_StationLogFailureTold);
    if (watching && app->m_OverviewTick == 0)
        for (CmyMDIChildWnd* child : ChildrenFromActive().mid(0, CountChildWindows()))
            if (auto* view = dynamic_cast<platform::SurfaceView*>(child->widget());
                view && child->ViewKind() == ChildViewKind::Overview && DocumentOf(child))
                view->RedrawNow();
    m_Timer->start(kTickMs);
    emit timerTick();
    if (options::OptionText(app->m_SpecialOptions.toStdString()).Has(options::keywords::kFileTimer))
        app->m_CommManager.CommProcess(7, QStringLiteral("junk"));
}

void CInitFrame::OnViewAllStations()
{
    CountChildWindows();
    if (m_nDududChildren > 0) {
        m_MdiArea->setActiveSubWindow(m_pLastDududChild);
        return;
    }
    CQuorinApp* app = QuorinApp();
    if (app->m_KenoviewMode == kModeDisabled) {
        AfxMessageBox(QStringLiteral("'View All Stations' is an Kenoview function, which allows\n")
                      + QStringLiteral("you to see other Vantrel stations on your network. \n\n"));
        OpenDocumentWithTemplate(app->m_pDududTemplate, QStringLiteral("Kenoview,Scan"));
        return;
    }
    bool allowed = false;
    ::CheckFunctionAllowed(kViewAllStationsFunction, &allowed);
    if (!allowed)
        return;
    const QString logPath = StationLogPath(StationOf(*app));
    QStringList lines;
    int status = kCauseNone;
    if (GP_Text_Read(logPath, kOverviewLogLines, false, lines, &status, Links::Refuse)) {
        OpenDocumentWithTemplate(app->m_pDududTemplate, QStringLiteral("Kenoview,Scan"));
        return;
    }
    if (status != kCauseFileNotFound)
        return;
    CGenericInputDlg dialog(2010, this);
    dialog.m_Caption = QStringLiteral("Kenoview Error");
    dialog.m_Slots[0].LabelId = 1304;
    dialog.m_Slots[0].LabelText = QStringLiteral("Kenoview Error");
    dialog.m_Slots[0].EditId = 1305;
    dialog.m_Slots[0].EditText =
        QStringLiteral("File Not found: %1 \r\n\r\nIt is recommended that you exit Vantrel, then re-start it.\r\n\r\n"
                       "When Vantrel is started with Kenoview Enabled, \r\nthe DududLog.txt file should get created "
                       "automatically.")
            .arg(logPath);
    dialog.DoModal();
}
