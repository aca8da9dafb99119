// The help commands of the main frame: the contents, how to use the help,
// and the page of the window in front, shown in the frame's one help
// window.
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/help/DialogHelp.h"
#include "shell/help/HelpWindow.h"

#include <QApplication>
#include <QDialog>

namespace {

constexpr int kHelpTopics = 57666;
constexpr int kUsingHelp = 57668;
// The toolbar's "?" and Shift+F1, F1, and the default help.
constexpr int kContextHelp = 57669, kHelp = 57670, kDefaultHelp = 57671;

} // namespace

void CInitFrame::RegisterHelpCommands()
{
    m_Commands.Add(kDefaultHelp, QString());
    m_Commands.SetHandler(kHelpTopics, [this] { ShowHelp(help::kContentsPage); });
    m_Commands.SetHandler(kUsingHelp, [this] { ShowHelp(help::kUsingHelpPage); });
    for (int id : {kContextHelp, kHelp, kDefaultHelp})
        m_Commands.SetHandler(id, [this] { ShowHelp(HelpPageOfActiveWindow()); });
}

QString CInitFrame::HelpPageOfActiveWindow() const
{
    // A tool window of the frame in front (the attribute pad) may name a
    // page of its own.
    if (const QWidget* active = QApplication::activeWindow(); active && active != this)
        if (QString own = active->property(platform::kHelpPageProperty).toString(); !own.isEmpty())
            return own;
    const CmyMDIChildWnd* child = ActiveChild();
    switch (child ? child->ViewKind() : ChildViewKind::None) {
    case ChildViewKind::Chart:
        return help::kChartPage;
    case ChildViewKind::Entry:
        return help::kEntryPage;
    case ChildViewKind::Overview:
        return help::kOverviewPage;
    case ChildViewKind::None:
        break;
    }
    return help::kContentsPage;
}

help::CHelpWindow* CInitFrame::HelpWindow() const { return m_pHelpWindow; }

void CInitFrame::ShowHelp(const QString& page)
{
    if (!m_pHelpWindow)
        m_pHelpWindow = new help::CHelpWindow(this);
    m_pHelpWindow->ShowPage(page);
}

void CInitFrame::ShowHelpFor(QWidget* dialog)
{
    if (!m_pHelpWindow)
        m_pHelpWindow = new help::CHelpWindow(this);
    if (auto* modal = qobject_cast<QDialog*>(dialog); modal && modal->isModal())
        m_pHelpWindow->StayOver(modal);
    m_pHelpWindow->ShowPage(help::DialogHelpPage(dialog));
}
