#pragma once
// A plain table of the document's loaded subgroups, oldest first: one row
// per subgroup, one column per field. It stands in a chart window until the
// chart views exist.
#include "document/DocumentBase.h"

#include <QTableWidget>

class CQuorinDoc;

class CSubgroupListView : public QTableWidget, public CView {
    Q_OBJECT
public:
    explicit CSubgroupListView(CQuorinDoc* doc, QWidget* parent = nullptr);

    // Lists the subgroups again.
    void OnUpdate(CView* sender, long hint) override;

private:
    void Fill();
};
