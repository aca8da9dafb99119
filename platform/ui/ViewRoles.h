#pragma once
// The roles a view takes towards the main frame, so that the frame can open,
// switch and read views without knowing their classes.
#include <QString>

// Views that prepare themselves when their frame first shows them (the
// framework's initial update) derive from this.
class CInitialUpdateView {
public:
    virtual ~CInitialUpdateView() = default;
    virtual void OnInitialUpdate() = 0;
};

// What opening and switching views read and write of a chart view: its chart
// type, a ViewType word ("XBAR", "RAIN", "HIST", "P", "U", "N", "C") or the
// first letter of one; and the 1-based number of the first subgroup it
// shows, where -1 asks the next paint to show the most recent subgroups. The
// chart view derives from this.
class CChartViewBase {
public:
    virtual ~CChartViewBase() = default;
    QString m_ChartType = QStringLiteral("XBAR");
    int m_FirstShown = -1;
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
