// Opening child windows: a document with its first window, and further
// views of an open document.
#include "shell/Initfrm.h"

#include "document/Quorindoc.h"
#include "shell/ChildFrame.h"
#include "shell/QuorinApp.h"

#include <QMdiArea>

namespace {

// The chart-type words whose View-menu item carries the check mark.
const QHash<QString, int> kViewCheck = {{"XBAR", 32772}, {"RAIN", 32819}, {"HIST", 32771}, {"EDIT", 32783},
                                        {"P", 32775},    {"U", 32776},    {"N", 32777},    {"C", 32778}};

} // namespace

CmyMDIChildWnd* CInitFrame::ActiveChild() const
{
    return qobject_cast<CmyMDIChildWnd*>(m_MdiArea->activeSubWindow());
}

CQuorinDoc* CInitFrame::DocumentOf(const CmyMDIChildWnd* child)
{
    auto* view = child ? dynamic_cast<CView*>(child->widget()) : nullptr;
    return view ? dynamic_cast<CQuorinDoc*>(view->GetDocument()) : nullptr;
}

CmyMDIChildWnd* CInitFrame::CreateChildFrame(CMultiDocTemplate* pTemplate, CQuorinDoc* doc, const QString& word)
{
    auto* child = new CmyMDIChildWnd;
    child->SetView(pTemplate->CreateView(doc, word), word);
    m_MdiArea->addSubWindow(child);
    child->show();
    return child;
}

CQuorinDoc* CInitFrame::OpenDocumentWithTemplate(CMultiDocTemplate* pTemplate, const QString& name,
                                                 const QString& word)
{
    auto* doc = new CQuorinDoc;
    if (!doc->OnOpenDocument(name)) {
        delete doc;
        return nullptr;
    }
    doc->m_bAutoDelete = true;
    CreateChildFrame(pTemplate, doc, word);
    return doc;
}

void CInitFrame::OpenViewWindow(CMultiDocTemplate* pTemplate, CMultiDocTemplate::Kind viewClass, QString word,
                                bool bNewWindow)
{
    const bool enter = word == "ENTER";
    if (enter)
        word = "EDIT";
    CmyMDIChildWnd* active = ActiveChild();
    CQuorinDoc* doc = DocumentOf(active);
    if (!doc)
        return;
    doc->m_JustOpened = enter;

    if (!bNewWindow) {
        // A window of the wanted view that is already open is brought forward.
        for (QMdiSubWindow* sub : m_MdiArea->subWindowList()) {
            auto* child = qobject_cast<CmyMDIChildWnd*>(sub);
            if (!child || DocumentOf(child) != doc)
                continue;
            bool entry = child->ViewKind() == ChildViewKind::Entry;
            bool match = viewClass == CMultiDocTemplate::Kind::Entry ? entry
                                                                     : (!entry && child->ViewWord() == word);
            if (match) {
                m_MdiArea->setActiveSubWindow(child);
                if (child->isMinimized())
                    child->showNormal();
                return;
            }
        }
    } else {
        m_ChartKind = "?";
    }

    if (QuorinApp())
        QuorinApp()->m_NewViewWord = word;
    m_bToolbarsReady = false;
    // The new window is made before the old one goes, so the document is
    // never left open without a window.
    CmyMDIChildWnd* created = CreateChildFrame(pTemplate, doc, word);
    if (!bNewWindow && active) {
        created->setGeometry(active->geometry());
        created->setWindowState(active->windowState());
        active->close();
    }
    m_MdiArea->setActiveSubWindow(created);
    m_bToolbarsReady = true;

    if (kViewCheck.contains(word)) {
        for (int id : kViewCheck)
            m_Commands.Action(id)->setChecked(false);
        m_Commands.Action(kViewCheck.value(word))->setChecked(true);
    }
}
