#pragma once
// Stands in for the framework's document templates: each of the five knows
// which kind of view it makes for a document. The views register how they
// are made; until a kind is registered, a placeholder view names the
// document and the view word.
#include <QString>
#include <functional>

class CQuorinDoc;
class QWidget;

class CMultiDocTemplate {
public:
    enum class Kind { Entry, Chart, Overview };
    using ViewMaker = std::function<QWidget*(CQuorinDoc* doc, const QString& word)>;

    CMultiDocTemplate(Kind kind, int resourceId) : m_Kind(kind), m_ResourceId(resourceId) {}

    Kind ViewKind() const { return m_Kind; }
    // 129 for the document's resources, 3 for the main frame's.
    int ResourceId() const { return m_ResourceId; }

    // Makes the view of `doc` shown under the view word `word`; the view
    // joins the document.
    QWidget* CreateView(CQuorinDoc* doc, const QString& word) const;

    // How views of a kind are made (the chart, entry and overview views
    // register themselves); a maker attaches its view to the document.
    static void RegisterViewMaker(Kind kind, ViewMaker maker);

private:
    Kind m_Kind;
    int m_ResourceId;
};
