// Opening child windows: a document with its first window, further views of
// an open document, and turning a window into another view of its document.
#include "shell/Initfrm.h"

#include "document/DocumentName.h"
#include "document/FrameDocuments.h"
#include "document/QuorinDoc.h"
#include "platform/os/PathResolver.h"
#include "shell/ChildFrame.h"
#include "shell/QuorinApp.h"

#include <QDir>
#include <QMdiArea>

namespace {

using Kind = CMultiDocTemplate::Kind;

// A View-as or new-window command: the view it asks for and whether its word
// only applies to variable data.
struct ViewCommand {
    int id;
    Kind viewClass;
    const char* word;
    bool variableOnly;
};

const ViewCommand kViewAs[] = {
    {32772, Kind::Chart, "XBAR", true}, {32819, Kind::Chart, "RAIN", true}, {32771, Kind::Chart, "HIST", true},
    {32775, Kind::Chart, "P", false},   {32776, Kind::Chart, "U", false},   {32777, Kind::Chart, "N", false},
    {32778, Kind::Chart, "C", false},   {32783, Kind::Entry, "EDIT", false},
};

const ViewCommand kNewWindow[] = {
    {32773, Kind::Chart, "XBAR", false}, {32774, Kind::Chart, "RAIN", false}, {32797, Kind::Chart, "HIST", false},
    {32900, Kind::Chart, "P", false},    {32901, Kind::Chart, "U", false},    {32902, Kind::Chart, "N", false},
    {32903, Kind::Chart, "C", false},    {32798, Kind::Entry, "EDIT", false},
};

const ViewCommand* Find(const ViewCommand* begin, const ViewCommand* end, int id)
{
    const ViewCommand* found = std::find_if(begin, end, [id](const ViewCommand& c) { return c.id == id; });
    return found == end ? nullptr : found;
}


// The frame that holds `view`.
CmyMDIChildWnd* FrameOf(const CView* view)
{
    for (QWidget* w = view->Widget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CmyMDIChildWnd*>(w))
            return frame;
    return nullptr;
}

// A window of `doc` already showing the view wanted: the first view of the
// class decides; a chart view only when its chart type is the word.
CmyMDIChildWnd* WindowShowing(const CQuorinDoc* doc, Kind viewClass, const QString& word)
{
    for (const CView* view : doc->Views()) {
        CmyMDIChildWnd* frame = FrameOf(view);
        if (!frame || frame->ViewKind() != KindOfTemplate(viewClass))
            continue;
        if (viewClass != Kind::Chart)
            return frame;
        const auto* chart = dynamic_cast<const CChartViewBase*>(view);
        if (chart && chart->m_ChartType == word)
            return frame;
    }
    return nullptr;
}

// The Part path made absolute against the current folder, as the framework
// keeps a document's path name; drive and network paths stay as they are.
QString FullPartPath(const QString& path)
{
    const QString posix = QString::fromStdString(platform::NormalizeSeparators(path.toStdString()));
    if (!QDir::isRelativePath(posix) || (path.size() >= 2 && path[1] == u':'))
        return path;
    return QDir::current().absoluteFilePath(posix);
}

// The title of a document: the Part file's name and the characteristic key.
QString TitleOf(const QString& name)
{
    const std::optional<DocumentName> parts = SplitDocumentName(name);
    const QString path = parts ? parts->path : name;
    const qsizetype separator = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return name.mid(separator + 1);
}

} // namespace

CmyMDIChildWnd* CInitFrame::ActiveChild() const
{
    return qobject_cast<CmyMDIChildWnd*>(m_MdiArea->activeSubWindow());
}

QList<CmyMDIChildWnd*> CInitFrame::ChildrenFromActive() const
{
    QList<CmyMDIChildWnd*> children;
    const QList<QMdiSubWindow*> stack = m_MdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if (auto* child = qobject_cast<CmyMDIChildWnd*>(*it))
            children << child;
    if (CmyMDIChildWnd* active = ActiveChild(); active && children.removeOne(active))
        children.prepend(active);
    return children;
}

QMdiSubWindow* CInitFrame::ActiveChildWindow() const
{
    return ActiveChild();
}

QList<QMdiSubWindow*> CInitFrame::ChildWindowsFromActive() const
{
    const QList<CmyMDIChildWnd*> children = ChildrenFromActive();
    return {children.begin(), children.end()};
}

platform::ChildViewKind CInitFrame::ViewKindOf(const QMdiSubWindow* child) const
{
    const auto* frame = qobject_cast<const CmyMDIChildWnd*>(child);
    return frame ? frame->ViewKind() : ChildViewKind::None;
}

QList<const CQuorinDoc*> CInitFrame::DocumentsFromActive()
{
    return ::DocumentsFromActive(*this);
}

CQuorinDoc* CInitFrame::DocumentOf(const CmyMDIChildWnd* child)
{
    return DocumentOfWindow(child);
}

CmyMDIChildWnd* CInitFrame::CreateChildFrame(CMultiDocTemplate* pTemplate, CQuorinDoc* doc)
{
    auto* child = new CmyMDIChildWnd;
    QRect cell;
    const bool placed = child->PreCreateWindow(*this, &cell);
    child->Create(pTemplate->ViewKind(), QuorinApp() ? QuorinApp()->m_NewViewWord : QString());
    QWidget* view = pTemplate->CreateView(doc);
    if (!view) {
        delete child;
        return nullptr;
    }
    child->SetView(view, pTemplate);
    m_MdiArea->addSubWindow(child);
    connect(child, &QMdiSubWindow::windowStateChanged, this, &CInitFrame::OnUpdateFrameTitle);
    if (placed)
        child->setGeometry(cell);
    else
        child->resize(m_MdiArea->viewport()->size() * 3 / 4);
    return child;
}

void CInitFrame::InitialUpdateFrame(CmyMDIChildWnd* child, bool visible)
{
    if (auto* view = dynamic_cast<CInitialUpdateView*>(child->widget()))
        view->OnInitialUpdate();
    if (!visible)
        return;
    child->ShowAsPlaced();
    m_MdiArea->setActiveSubWindow(child);
    // A new window changes the frame's layout: it tiles while auto tile is on.
    RecalcLayout(true);
}

// The frame and its view come first and the document opens into them; a
// document that does not open goes with its frame.
CQuorinDoc* CInitFrame::OpenDocumentWithTemplate(CMultiDocTemplate* pTemplate, const QString& name)
{
    auto* doc = new CQuorinDoc;
    doc->m_bAutoDelete = true;
    CmyMDIChildWnd* child = CreateChildFrame(pTemplate, doc);
    if (!child) {
        delete doc;
        return nullptr;
    }
    // The document changes the current folder: the path is completed first.
    // The overview names no file and keeps its name.
    const bool overview = name == kOverviewDocument;
    const std::optional<DocumentName> parts = overview ? std::nullopt : SplitDocumentName(name);
    const QString fullPath = parts ? FullPartPath(parts->path) : QString();
    if (!doc->OnOpenDocument(name)) {
        delete child;
        return nullptr;
    }
    // A key typed in other letters is kept as the Part file stores it.
    const QString fullName =
        parts ? fullPath + "," + (doc->m_CurrentChar.isEmpty() ? parts->key : doc->m_CurrentChar) : name;
    doc->SetPathName(fullName);
    doc->SetTitle(TitleOf(fullName));
    // The recent-file list holds what File > Open opens.
    if (QuorinApp() && !overview)
        QuorinApp()->AddToRecentFileList(fullName);
    InitialUpdateFrame(child, true);
    return doc;
}

void CInitFrame::RenameOpenDocument(CQuorinDoc& doc, const QString& key)
{
    doc.FollowRenamedCharacteristic(key);
    doc.SetTitle(TitleOf(doc.GetPathName()));
}

void CInitFrame::CharacteristicRenamed(QString partPath, QString oldKey, QString newKey)
{
    auto renamed = [&](const QString& path, const QString& key) {
        return SameName(key, oldKey) && SamePartFile(path, partPath);
    };
    QList<CQuorinDoc*> documents;
    for (CmyMDIChildWnd* child : ChildrenFromActive())
        if (CQuorinDoc* doc = DocumentOf(child); doc && !documents.contains(doc))
            documents << doc;
    for (CQuorinDoc* doc : documents)
        if (renamed(doc->m_PartFilePath, doc->m_CurrentChar))
            RenameOpenDocument(*doc, newKey);
    CQuorinApp* app = QuorinApp();
    if (!app)
        return;
    for (const QString& name : QStringList(app->m_RecentFiles.Names()))
        if (const std::optional<DocumentName> parts = SplitDocumentName(name); parts && renamed(parts->path, parts->key))
            app->m_RecentFiles.Replace(name, parts->path + "," + newKey);
}

void CInitFrame::OpenViewWindow(CMultiDocTemplate* pTemplate, CMultiDocTemplate::Kind viewClass, QString word,
                                bool bNewWindow)
{
    const bool enter = word == "ENTER";
    if (enter)
        word = "EDIT";
    CmyMDIChildWnd* active = ActiveChild();
    CQuorinDoc* doc = DocumentOf(active);
    if (!doc || !pTemplate)
        return;
    doc->m_JustOpened = enter;
    const ChildFrameRecord record = active->m_Record;

    WindowPlacement placement;
    if (!bNewWindow) {
        if (CmyMDIChildWnd* showing = WindowShowing(doc, viewClass, word)) {
            m_MdiArea->setActiveSubWindow(showing);
            if (showing->isMinimized())
                showing->showNormal();
            return;
        }
        if (!MayCloseChildren({active}))
            return;
        m_bToolbarsReady = false;
        placement = active->GetWindowPlacement();
    } else {
        m_ChartKind = "?";
    }
    if (QuorinApp())
        QuorinApp()->m_NewViewWord = word;

    // The new window is made before the old one goes: when it cannot be
    // made, the old window stays and the document keeps a window.
    CmyMDIChildWnd* created = CreateChildFrame(pTemplate, doc);
    if (!created) {
        m_bToolbarsReady = true;
        return;
    }
    created->m_Record = record;
    if (!bNewWindow) {
        created->SetWindowPlacement(placement);
        DestroyChild(active);
    }
    InitialUpdateFrame(created, true);
    if (CmyMDIChildWnd* now = ActiveChild())
        now->update();
    m_bToolbarsReady = true;
    MarkNewView(created, word);
    RecalcLayout(true);
}

bool CInitFrame::MayCloseChildren(const QList<CmyMDIChildWnd*>& children)
{
    for (CmyMDIChildWnd* child : children)
        if (auto* view = dynamic_cast<CView*>(child->widget()); view && !view->MayClose())
            return false;
    return true;
}

void CInitFrame::DestroyChild(CmyMDIChildWnd* child)
{
    if (child == ActiveChild()) {
        const QList<CmyMDIChildWnd*> order = ChildrenFromActive();
        if (order.size() > 1)
            m_MdiArea->setActiveSubWindow(order[1]);
    }
    child->hide();
    m_MdiArea->removeSubWindow(child);
    child->deleteLater();
    RecalcLayout(true);
}

// The chart type of the new view and the View menu's check marks.
void CInitFrame::MarkNewView(CmyMDIChildWnd* created, const QString& word)
{
    auto check = [this](const QList<int>& on, const QList<int>& off) {
        for (int id : off)
            m_Commands.Action(id)->setChecked(false);
        for (int id : on)
            m_Commands.Action(id)->setChecked(true);
    };
    auto* chart = dynamic_cast<CChartViewBase*>(created->widget());
    const bool typed = QStringList{"XBAR", "P", "U", "N", "C", "RAIN", "HIST"}.contains(word);
    if (typed && chart)
        chart->m_ChartType = word;
    if (word == "XBAR" || word == "P" || word == "U" || word == "N" || word == "C") {
        if (chart) {
            QWidget* view = created->widget();
            QString text = view->windowTitle();
            if (const qsizetype comma = text.indexOf(','); comma >= 0)
                view->setWindowTitle(text.left(comma) + ": " + text.mid(comma + 1));
        }
        check({32772}, {32819, 32771, 32783});
    } else if (word == "RAIN") {
        check({32819}, {32772, 32771, 32783});
    } else if (word == "HIST") {
        check({32771}, {32772, 32819, 32783});
    } else if (word == "EDIT") {
        check({32783}, {32772, 32819, 32771});
    }
    static const QHash<QString, int> byLetter = {{"P", 32775}, {"U", 32776}, {"N", 32777}, {"C", 32778}};
    if (byLetter.contains(word)) {
        QList<int> off = {32775, 32776, 32777, 32778, 32783};
        off.removeOne(byLetter.value(word));
        check({byLetter.value(word)}, off);
    }
}

// Positions are kept in MDI client coordinates, as the new view moves its
// frame. A minimized or maximized window keeps its normal rectangle, so the
// new view is not sized to an icon or to the whole client.
void CInitFrame::KeepChildRect(const QString& when)
{
    CmyMDIChildWnd* child = ActiveChild();
    CQuorinDoc* doc = DocumentOf(child);
    if (!doc)
        return;
    if (when != "BEGIN") {
        doc->m_EntryRectValid = false;
        return;
    }
    const QRect rect = child->GetWindowPlacement().normalPosition;
    doc->m_EntryRect = {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    doc->m_EntryRectValid = true;
}

void CInitFrame::OnViewAs(int id)
{
    const ViewCommand* command = Find(std::begin(kViewAs), std::end(kViewAs), id);
    CQuorinDoc* doc = DocumentOf(ActiveChild());
    if (!command || !doc)
        return;
    const QString word = command->variableOnly && doc->m_AttributeFlag != 0 ? QString() : command->word;
    KeepChildRect("BEGIN");
    OpenViewWindow(CInitFrame::ViewTemplate(command->viewClass), command->viewClass, word, false);
    KeepChildRect("END");
}

void CInitFrame::OnNewWindowAs(int id)
{
    const ViewCommand* command = Find(std::begin(kNewWindow), std::end(kNewWindow), id);
    if (!command || !ActiveChild())
        return;
    OpenViewWindow(CInitFrame::ViewTemplate(command->viewClass), command->viewClass, command->word, true);
}

void CInitFrame::OpenViewWindow(platform::ChildViewKind kind, const QString& word, bool newWindow)
{
    const Kind viewClass = kind == ChildViewKind::Entry ? Kind::Entry
                           : kind == ChildViewKind::Overview ? Kind::Overview
                                                             : Kind::Chart;
    OpenViewWindow(ViewTemplate(viewClass), viewClass, word, newWindow);
}

QList<int> CInitFrame::ViewAsCommandIds()
{
    QList<int> ids;
    for (const ViewCommand& command : kViewAs)
        ids << command.id;
    return ids;
}

QList<int> CInitFrame::NewWindowCommandIds()
{
    QList<int> ids;
    for (const ViewCommand& command : kNewWindow)
        ids << command.id;
    return ids;
}

CMultiDocTemplate* CInitFrame::ViewTemplate(CMultiDocTemplate::Kind viewClass)
{
    CQuorinApp* app = QuorinApp();
    if (!app)
        return nullptr;
    return viewClass == Kind::Entry ? app->m_pEntryTemplate : app->m_pChartTemplate;
}
