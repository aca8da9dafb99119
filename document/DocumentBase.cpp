/*
 * Keeps documents and views linked from both ends, so that neither is left holding a pointer to
 * the other once that one is destroyed.
 */
#include "document/DocumentBase.h"

#include <QWidget>

CDocument::~CDocument()
{
    for (CView* view : m_Views)
        view->m_pDocument = nullptr;
}

void CDocument::SetTitle(const QString& title)
{
    m_Title = title;
    for (CView* view : m_Views)
        view->OnTitleChanged(title);
}

void CDocument::AddView(CView* view)
{
    if (!m_Views.contains(view))
        m_Views.append(view);
}

void CDocument::RemoveView(CView* view)
{
    m_Views.removeAll(view);
    if (m_Views.isEmpty() && m_bAutoDelete)
        delete this;
}

void CDocument::UpdateAllViews(CView* sender, long hint)
{
    // Walks a copy, because an OnUpdate may attach or detach views and so change m_Views during
    // the loop.
    const QList<CView*> views = m_Views;
    for (CView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint);
}

CView::~CView()
{
    AttachDocument(nullptr);
}

void CView::AttachDocument(CDocument* doc)
{
    if (doc == m_pDocument)
        return;
    CDocument* old = m_pDocument;
    m_pDocument = doc;
    if (doc) {
        doc->AddView(this);
        OnTitleChanged(doc->GetTitle());
    }
    // Left last: RemoveView may delete the old document, so nothing may use it afterwards.
    if (old)
        old->RemoveView(this);
}

void CView::OnUpdate(CView*, long)
{
    m_pSelf->update();
}

void CView::OnTitleChanged(const QString& title)
{
    m_pSelf->setWindowTitle(title);
}
