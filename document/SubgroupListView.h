#pragma once
// A plain table of the document's loaded subgroups, oldest first: one row
// per subgroup, one column per field. It stands in the chart and entry
// windows until their own views exist.
#include <QTableWidget>

class CQuorinDoc;

class CSubgroupListView : public QTableWidget {
    Q_OBJECT
public:
    explicit CSubgroupListView(QWidget* parent = nullptr);

    // Lists the subgroups `doc` holds now, showing the newest.
    void Fill(const CQuorinDoc& doc);
};
