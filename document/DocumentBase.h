#pragma once
// The document/view pairing of the program's windows: a document keeps the
// views that show it, tells them to update, gives them its title, and is
// deleted with its last view. A document built on the stack or with new as a
// database object has no views and is never deleted by them.
#include <QList>
#include <QString>

class QWidget;
class CView;

class CDocument {
public:
    CDocument() = default;
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    virtual bool OnNewDocument() { return true; }
    // `name` is whatever the opener passes (a path, or a path and a key).
    virtual bool OnOpenDocument(const QString& name) = 0;

    void SetTitle(const QString& title);
    const QString& GetTitle() const { return m_Title; }
    void SetPathName(const QString& path) { m_PathName = path; }
    const QString& GetPathName() const { return m_PathName; }

    void AddView(CView* view);
    // Detaches `view`; the document deletes itself after its last view when
    // m_bAutoDelete is set.
    void RemoveView(CView* view);
    const QList<CView*>& Views() const { return m_Views; }

    // Asks every view but `sender` to update (`sender` nullptr: all).
    void UpdateAllViews(CView* sender, long hint = 0);

    // Set by whoever hands the document to its first view.
    bool m_bAutoDelete = false;

private:
    QString m_Title;
    QString m_PathName;
    QList<CView*> m_Views;
};

// Mixed into the widget that shows a document.
class CView {
public:
    explicit CView(QWidget* self) : m_pSelf(self) {}
    virtual ~CView();
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    // Joins `doc` (leaving a previous document).
    void AttachDocument(CDocument* doc);
    CDocument* GetDocument() const { return m_pDocument; }
    QWidget* Widget() const { return m_pSelf; }

    // Repaints the view by default.
    virtual void OnUpdate(CView* sender, long hint);
    // Shows the document's title on the view's window by default.
    virtual void OnTitleChanged(const QString& title);
    // Asked before the view's window closes: false keeps it open. Work of
    // the user's that the view holds is saved or given up here.
    virtual bool MayClose() { return true; }
    // True while the view holds work of the user's not yet saved.
    virtual bool HoldsUnsavedWork() const { return false; }

private:
    friend class CDocument;
    QWidget* m_pSelf;
    CDocument* m_pDocument = nullptr;
};
