#include "tests/support/FrameStandIn.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace testing_support {

FrameStandIn::FrameStandIn() : m_MdiArea(new QMdiArea(this))
{
    setCentralWidget(m_MdiArea);
    resize(1000, 700);
    platform::InstallFrameServices(this);
}

FrameStandIn::~FrameStandIn()
{
    if (platform::Frame() == this)
        platform::InstallFrameServices(nullptr);
}

QMdiSubWindow* FrameStandIn::AddChild(QWidget* view, platform::ChildViewKind kind)
{
    QMdiSubWindow* child = m_MdiArea->addSubWindow(view);
    m_Kinds.insert(child, kind);
    connect(child, &QObject::destroyed, this, [this, child] { m_Kinds.remove(child); });
    child->show();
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
    return child && child->widget() ? m_Kinds.value(child, platform::ChildViewKind::None)
                                    : platform::ChildViewKind::None;
}

void FrameStandIn::OpenViewWindow(platform::ChildViewKind, const QString& word, bool newWindow)
{
    m_ViewsOpened << word + (newWindow ? " new" : " here");
}

bool FrameStandIn::OpenDocumentFile(const QString& documentName)
{
    m_DocumentsOpened << documentName;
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
