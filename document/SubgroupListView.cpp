/*
 * Rebuilds the whole table from the document on each Fill, which must be called again after the
 * subgroups change.
 */
#include "document/SubgroupListView.h"

#include "document/Quorindoc.h"

#include <QHeaderView>

CSubgroupListView::CSubgroupListView(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setVisible(false);
}

void CSubgroupListView::Fill(const CQuorinDoc& doc)
{
    clear();
    const int fields = int(doc.m_FieldName.size());
    setColumnCount(fields);
    setHorizontalHeaderLabels(doc.m_FieldName);
    setRowCount(doc.m_NumSgs);
    for (int sg = 0; sg < doc.m_NumSgs; ++sg) {
        // Texts and values are numbered apart, in field order: Date, Time, sample gives text slots
        // 0 and 1 and value slot 0. A field of another type advances neither and shows blank.
        int textSlot = 0, valueSlot = 0;
        for (int f = 0; f < fields; ++f) {
            const QString type = doc.m_FieldType.value(f);
            QString shown;
            if (type == "text" || type == "Date") {
                shown = doc.SgText(sg, textSlot++);
            } else if (type == "number" || type == "sample") {
                const double value = doc.SgValue(sg, valueSlot++);
                // A missing value shows as an empty cell, not as its marker number.
                if (value != CQuorinDoc::kMissingValue)
                    shown = QString::number(value);
            }
            setItem(sg, f, new QTableWidgetItem(shown));
        }
    }
    if (doc.m_NumSgs > 0)
        scrollToBottom();
}
