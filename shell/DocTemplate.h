#pragma once
// Stands in for the framework's document templates: each of the five knows
// which kind of view it makes for a document and which menu the main frame
// shows while one of its windows is active. The views are made by the makers
// registered for their kinds: the program registers the chart, entry and
// overview views at start-up (app/), tests register their own.
#include "platform/ui/ViewRoles.h"

#include <QString>
#include <functional>

class CQuorinDoc;
class QWidget;

class CMultiDocTemplate {
public:
    enum class Kind { Entry, Chart, Overview };
    using ViewMaker = std::function<QWidget*(CQuorinDoc* doc)>;

    CMultiDocTemplate(Kind kind, int resourceId) : m_Kind(kind), m_ResourceId(resourceId) {}

    Kind ViewKind() const { return m_Kind; }
    // The menu of the template's windows: 129 for the document's resources,
    // 3 for the main frame's.
    int ResourceId() const { return m_ResourceId; }

    // Makes a view of `doc` that has joined the document; nullptr when the
    // view could not be made or no maker is registered for the kind.
    QWidget* CreateView(CQuorinDoc* doc) const;

    // How views of a kind are made; a maker attaches its view to the document.
    // Gives the maker it replaces.
    static ViewMaker RegisterViewMaker(Kind kind, ViewMaker maker);

private:
    Kind m_Kind;
    int m_ResourceId;
};
