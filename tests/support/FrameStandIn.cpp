/*
 * Keeps child windows in an MDI area and tags them with the kind of their view, which the window
 * queries read back. Requests to open views or documents, pass the gate or choose a folder go into
 * public lists, and the replies come from fixed values or public members.
 */
#include "tests/support/FrameStandIn.h"

#include "platform/ui/ViewRoles.h"
#include "platform/ui/WindowPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace testing_support {

namespace {
constexpr const char* kKindProperty = "viewKind";
} // namespace

FrameStandIn::FrameStandIn() : m_MdiArea(new QMdiArea(this))
{
    setCentralWidget(m_MdiArea);
    resize(1000, 700);
    platform::InstallFrameServices(this);
}

FrameStandIn::~FrameStandIn()
{
    // Another frame may have been installed since, and that one must stay in place.
    if (platform::Frame() == this)
        platform::InstallFrameServices(nullptr);
}

QMdiSubWindow* FrameStandIn::AddChild(QWidget* view, platform::ChildViewKind kind)
{
    auto* child = new platform::CPlacedChildWindow;
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWidget(view);
    m_MdiArea->addSubWindow(child);
    // The kind is set before the initial update, so that ViewKindOf already answers for this child
    // while the view starts up.
    child->setProperty(kKindProperty, int(kind));
    child->resize(m_MdiArea->viewport()->size() * 3 / 4);
    if (auto* initial = dynamic_cast<CInitialUpdateView*>(view))
        initial->OnInitialUpdate();
    child->ShowAsPlaced();
    m_MdiArea->setActiveSubWindow(child);
    return child;
}

void FrameStandIn::SetChartToolbar(int chartKind, const QString& word)
{
    m_Toolbars << QString::number(chartKind) + ' ' + word;
}

int FrameStandIn::CountChildWindows()
{
    return int(m_MdiArea->subWindowList().size());
}

QList<QMdiSubWindow*> FrameStandIn::ChildWindowsFromActive() const
{
    // Qt lists the stacking from bottom to top, so it is reversed and the active child moved to
    // the front: A, B, C with A active gives A, C, B.
    QList<QMdiSubWindow*> children = m_MdiArea->subWindowList(QMdiArea::StackingOrder);
    std::reverse(children.begin(), children.end());
    if (QMdiSubWindow* active = ActiveChildWindow(); active && children.removeOne(active))
        children.prepend(active);
    return children;
}

QMdiSubWindow* FrameStandIn::ActiveChildWindow() const
{
    return m_MdiArea->activeSubWindow();
}

platform::ChildViewKind FrameStandIn::ViewKindOf(const QMdiSubWindow* child) const
{
    return child && child->widget() ? platform::ChildViewKind(child->property(kKindProperty).toInt())
                                    : platform::ChildViewKind::None;
}

void FrameStandIn::OpenViewWindow(platform::ChildViewKind, const QString& word, bool newWindow)
{
    m_ViewsOpened << word + (newWindow ? " new" : " here");
}

bool FrameStandIn::OpenDocumentFile(const QString& documentName)
{
    m_DocumentsOpened << documentName;
    // Nothing is opened, so the caller is told so.
    return false;
}

bool FrameStandIn::CheckFunctionAllowed(int function)
{
    m_GateAsked << function;
    return m_GateAllows;
}

QString FrameStandIn::BrowseForFolder(const QString& prompt)
{
    m_FolderPrompts << prompt;
    return m_Folder;
}

} // namespace testing_support
