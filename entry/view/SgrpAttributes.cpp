// Nonconformity descriptions of attribute data: a description entered from
// the pad is counted in its slot or takes a free one, and "NC pcs" follows
// the sum of the counts until the user types a number of his own.
#include "entry/view/SgrpView.h"

#include "charts/stats/ValueFormat.h"
#include "document/QuorinDoc.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Prompt.h"

#include <QRegularExpression>

namespace {

double NumberIn(const CSubgroupFieldEdit* edit)
{
    return edit ? platform::ReadNumber(edit->GetWindowText().toStdString()) : 0.0;
}

} // namespace

QString CSgrpView::SampleText(double value) const
{
    return QString::fromStdString(stats::FormatValue(m_pQuorinDoc->m_FmtSamps.toStdString(), value));
}

// A description met again counts up; a new one takes the first empty slot,
// else the last slot whose count was set to 0. A caption marked ~INIT~ is
// placed with count 0 and counts nothing.
void CSgrpView::AddAttributeDescription(QString text)
{
    int step = 1, firstCount = 1;
    if (text.startsWith(kInitMark)) {
        text.remove(0, int(qstrlen(kInitMark)));
        step = firstCount = 0;
    }
    const CQuorinDoc& doc = *m_pQuorinDoc;
    int emptySlot = -1, reusableSlot = -1;
    bool counted = false;
    for (int i = 0; i < doc.m_NumFields && !counted; ++i) {
        CSubgroupFieldEdit* description = FieldEdit(i);
        if (!description || !doc.m_FieldName.value(i).startsWith("Desc_#"))
            continue;
        CSubgroupFieldEdit* count = FieldEdit(i + 1);
        const QString d = description->GetWindowText().replace(QRegularExpression("\\s+$"), QString());
        const double c = NumberIn(count);
        if (d == text) {
            if (count)
                count->SetWindowText(SampleText(c + step));
            counted = true;
        } else if (emptySlot < 0) {
            if (d.isEmpty())
                emptySlot = i;
            else if (c == 0.0)
                reusableSlot = i;
        }
    }
    if (!counted) {
        const int slot = emptySlot >= 0 ? emptySlot : reusableSlot;
        if (slot >= 0) {
            FieldEdit(slot)->SetWindowText(text);
            if (CSubgroupFieldEdit* count = FieldEdit(slot + 1))
                count->SetWindowText(SampleText(firstCount));
        } else if (step > 0) {
            platform::AfxMessageBox("Sorry, there isn't any more room for another new Attribute Description.");
        }
    }
    AccumulateNcCounts();
}

void CSgrpView::AccumulateNcCounts()
{
    if (UpperOptions().contains("DEBUGACCUM=1"))
        return;
    const CQuorinDoc& doc = *m_pQuorinDoc;
    double total = 0.0;
    CSubgroupFieldEdit* ncPieces = nullptr;
    for (int i = 0; i < doc.m_NumFields; ++i) {
        const QString name = doc.m_FieldName.value(i);
        if (name.startsWith("Count_#"))
            total += NumberIn(FieldEdit(i));
        else if (name.startsWith("NC pcs") && !ncPieces)
            ncPieces = FieldEdit(i);
    }
    if (ncPieces && m_bAccumulateNc)
        ncPieces->SetWindowText(SampleText(total));
}
