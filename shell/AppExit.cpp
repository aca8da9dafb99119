// Exit: the question, the window position for the next start, the station file.
#include "shell/QuorinApp.h"

#include "document/TextFiles.h"
#include "document/options/OptionKeywords.h"
#include "document/station/StationFiles.h"
#include "entry/alarm/AlertMailQueue.h"
#include "document/DocumentBase.h"
#include "platform/os/Clock.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>

using namespace platform;

namespace {

bool HoldsUnsavedWork(CInitFrame& frame)
{
    for (CmyMDIChildWnd* child : frame.ChildrenFromActive())
        if (auto* view = dynamic_cast<CView*>(child->widget()); view && view->HoldsUnsavedWork())
            return true;
    return false;
}

} // namespace

bool CQuorinApp::IsCtrlKeyDown() const
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

bool CQuorinApp::SaveAllModified()
{
    if (!options::OptionText(m_SpecialOptions.toStdString()).Has(options::keywords::kFastExit)) {
        QString question = "\nAre you sure you want to Exit Vantrel?\n";
        if (!m_FullScreen)
            question.prepend("  (Note: You may hold the Ctrl Key down\n     to remember this window position)\n");
        if (MessageBox(question, "Please confirm...", MB_YESNO | MB_TASKMODAL) != IDYES)
            return false;
    }
    if (IsCtrlKeyDown() && m_pMainWnd) {
        AfxMessageBox("The Window Position has been remembered for the next Start-up.", MB_OK);
        const QRect r = m_pMainWnd->frameGeometry();
        GP_Text_Write(QString::fromStdString(ResolvePath((m_WorkingFolder + "/InitialPosition.txt").toStdString())), 4,
                      {QString::number(r.left()), QString::number(r.top()), QString::number(r.width()),
                       QString::number(r.height())});
    }
    // A subgroup typed and not saved is offered for saving, or keeps the
    // program running. During a pause the code that paused, a save under
    // way among them, finishes first: the question, and the exit, follow.
    auto* frame = qobject_cast<CInitFrame*>(m_pMainWnd);
    if (frame && platform::InPause() && HoldsUnsavedWork(*frame)) {
        platform::AfterPauses([this, frame = QPointer<CInitFrame>(frame)] {
            if (frame && !m_Exiting && frame->MayCloseChildren(frame->ChildrenFromActive())) {
                ExitIsCertain();
                frame->close();
            }
        });
        return false;
    }
    if (frame && !platform::InPause() && !frame->MayCloseChildren(frame->ChildrenFromActive()))
        return false;
    ExitIsCertain();
    return true;
}

// The station file is emptied only now that the exit is certain.
void CQuorinApp::ExitIsCertain()
{
    ClearStationFile(StationOf(*this));
    ooc::AlertMailQueue::Instance().FinishAtExit();
    m_Exiting = true;
    m_CommManager.m_InputStopped = true;
}

// The end a signal asks for (the session ending): no question, the station
// file emptied as after a confirmed exit, and the event loop or start-up
// stops. exit(), not quit(): quit() first asks every window to close.
void CQuorinApp::EndAtSignal()
{
    ClearStationFile(StationOf(*this));
    m_Exiting = true;
    m_CommManager.m_InputStopped = true;
    QCoreApplication::exit(0);
}
