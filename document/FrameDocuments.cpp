/*
 * Gets from a child window of the main frame to its document by way of the view that the window's
 * widget also is.
 */
#include "document/FrameDocuments.h"

#include "document/QuorinDoc.h"
#include "platform/ui/FrameServices.h"

#include <QMdiSubWindow>

CQuorinDoc* DocumentOfWindow(const QMdiSubWindow* child)
{
    auto* view = child ? dynamic_cast<CView*>(child->widget()) : nullptr;
    return view ? dynamic_cast<CQuorinDoc*>(view->GetDocument()) : nullptr;
}

QList<const CQuorinDoc*> DocumentsFromActive(platform::FrameServices& frame)
{
    const int count = frame.CountChildWindows();
    QList<const CQuorinDoc*> documents;
    // Windows that show no CQuorinDoc are left out, so the list may be shorter than the count.
    for (QMdiSubWindow* child : frame.ChildWindowsFromActive().mid(0, count))
        if (const CQuorinDoc* doc = DocumentOfWindow(child))
            documents << doc;
    return documents;
}

CQuorinDoc* ActiveDocumentOf(platform::FrameServices* frame)
{
    return frame ? DocumentOfWindow(frame->ActiveChildWindow()) : nullptr;
}
