#include "shell/ChildFrame.h"

CmyMDIChildWnd::CmyMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void CmyMDIChildWnd::SetView(QWidget* view, const QString& word)
{
    m_ViewWord = word == "ENTER" ? QStringLiteral("EDIT") : word;
    setWidget(view);
}

ChildViewKind CmyMDIChildWnd::ViewKind() const
{
    if (!widget())
        return ChildViewKind::None;
    if (m_ViewWord == "EDIT")
        return ChildViewKind::Entry;
    if (m_ViewWord == "DUDUD")
        return ChildViewKind::Overview;
    return ChildViewKind::Chart;
}
