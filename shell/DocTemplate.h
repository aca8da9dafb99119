#pragma once
// Stands in for the framework's document templates: each of the five knows
// which kind of view it makes for a document and which menu the main frame
// shows while one of its windows is active. A registered maker (tests) stands
// in for the view of its kind.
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
    // view could not be made.
    QWidget* CreateView(CQuorinDoc* doc) const;

    // How views of a kind are made (the chart, entry and overview views
    // register themselves); a maker attaches its view to the document.
    static void RegisterViewMaker(Kind kind, ViewMaker maker);

private:
    Kind m_Kind;
    int m_ResourceId;
};

// Views that prepare themselves when their frame first shows them (the
// framework's initial update) derive from this.
class CInitialUpdateView {
public:
    virtual ~CInitialUpdateView() = default;
    virtual void OnInitialUpdate() = 0;
};

// What opening and switching views read and write of a chart view: its chart
// type, a ViewType word ("XBAR", "RAIN", "HIST", "P", "U", "N", "C") or the
// first letter of one. The chart view derives from this.
class CChartViewBase {
public:
    virtual ~CChartViewBase() = default;
    QString m_ChartType = QStringLiteral("XBAR");
};

// What the main frame's subgroup pane reads of a subgroup entry view: whether
// it is entering a new subgroup, else the index of the subgroup it shows. The
// entry view derives from this.
class CSgrpViewBase {
public:
    virtual ~CSgrpViewBase() = default;
    bool m_bNewSubgroup = false;
    int m_CurrentSubgroup = 0;
};
