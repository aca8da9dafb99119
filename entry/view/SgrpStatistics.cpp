// The statistics line above the toggle and the out-of-limit arrows beside
// the sample fields, as far as the form's layout and browsing use them.
#include "entry/view/SgrpView.h"

#include "document/Quorindoc.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/text/NumberText.h"

// The statistics line takes no rows yet; the inspection panel is reserved
// when the characteristic shows it.
void CSgrpView::ShowSubgroupStatistics(int mode, int* rows, int* panel)
{
    if (mode != 1)
        return;
    const QString options = UpperOptions();
    *rows = 0;
    *panel = !options.contains("TAB5INHIBIT") && m_pQuorinDoc->m_ShowFlags[13] ? 1 : 0;
}

// The arrow state of field `index` for its text: 1 below the lower limit,
// 2 above the upper one, 0 inside or empty; "REDRAW" keeps *state. A value
// shown after a mark such as "(U) " is judged by the number after it.
void CSgrpView::DrawLimitMarker(int index, const QString& text, int* state)
{
    const CQuorinDoc& doc = *m_pQuorinDoc;
    if (doc.m_AttributeFlag == 1) {
        *state = 0;
        return;
    }
    const bool redraw = text == "REDRAW";
    const qsizetype close = text.indexOf(')');
    const QString value = redraw ? QString() : close >= 0 ? text.mid(close + 1) : text;
    if (!redraw)
        *state = 0;
    if (!value.trimmed().isEmpty()) {
        const double v = platform::ReadNumber(value.trimmed().toStdString());
        if (v < doc.m_LSL && doc.m_Unilateral != 1)
            *state = 1;
        if (v > doc.m_USL && doc.m_Unilateral != 2)
            *state = 2;
    }
    if (index >= 0 && index < int(m_LimitMarker.size()))
        m_LimitMarker[index] = *state;
}

void CSgrpView::RefreshLimitMarkers()
{
    for (int i = 0; i < m_pQuorinDoc->m_NumFields; ++i)
        if (m_pQuorinDoc->m_FieldType.value(i) == "sample")
            if (CSubgroupFieldEdit* edit = FieldEdit(i)) {
                int state = 0;
                DrawLimitMarker(i, edit->GetWindowText(), &state);
            }
}
