// Browsing the stored subgroups: the fields filled from one subgroup, the
// Edit menu's go-to commands with their enabling, Next and Prev, and the
// linked chart's highlight following each move.
#include "entry/view/SgrpView.h"

#include "document/QuorinDoc.h"
#include "entry/view/SgrpFormat.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/text/NumberText.h"

#include <QCheckBox>
#include <QRegularExpression>

namespace {

// Both switches below, OnEditCommand and OnUpdateEditCommand, match these ids; an id in neither
// falls through to the clipboard handlers.
constexpr int kGotoFirst = 32800;
constexpr int kGotoLast = 32801;
constexpr int kGotoPrev = 32802;
constexpr int kGotoNext = 32803;
constexpr int kSaveThis = 32808;
constexpr int kSaveAndNext = 32809;
constexpr int kDeleteThis = 32810;

int LeadingNumber(const QString& text)
{
    return platform::ReadInteger(text.toStdString());
}

} // namespace

using sgrpformat::Formatted;
using sgrpformat::NumberFormat;

// Texts and values are read by separate running slots, not by the field index. For the fields
// Date, Time, Sample 1 and a text field, the last is text slot 2 while Sample 1 is value slot 0.
// With no subgroup stored, index is not used and the fields are blanked.
void CSgrpView::ShowSubgroup(int index)
{
    const CQuorinDoc& doc = *m_pQuorinDoc;
    const bool none = doc.m_NumSgs == 0;
    const QString options = UpperOptions();
    const QString numberFormat = NumberFormat(options);
    int textSlot = 0, valueSlot = 0;
    m_ShownTexts.clear();
    m_ShownRecord = none ? LoadedSubgroup() : doc.LoadedRecord(index);
    for (int i = 0; i < doc.m_NumFields; ++i) {
        // One entry for each field, added before the Invalidated branch can leave the loop early,
        // so that m_ShownTexts keeps the field index that StoreSubgroup compares by.
        m_ShownTexts.append(QString());
        const QString name = doc.m_FieldName.value(i);
        const QString type = doc.m_FieldType.value(i);
        CSubgroupFieldEdit* edit = FieldEdit(i);
        if (type == "text" || type == "Date") {
            QString t = none ? QString() : doc.SgText(index, textSlot);
            ++textSlot;
            // Invalidated is shown by the check box, yet it uses up a text slot like other texts;
            // without the count above, later texts would shift by one.
            if (name == "Invalidated") {
                m_ShownInvalidated = t == "Y";
                m_pInvalidated->setChecked(m_ShownInvalidated);
                continue;
            }
            if (type == "Date" && name == "Date") {
                m_ShownDate = t;
                TakeShownDate(t);
            } else if (type == "Date" && name == "Time") {
                // The time is kept as stored because it is part of the key a later write looks its
                // row up by; only the copy in the edit is formatted.
                m_ShownTime = t;
                t = SubgroupTime(m_ShownTime);
            }
            // The text as displayed is remembered, not the stored one: StoreSubgroup compares it
            // with the edit to tell which fields were left alone.
            m_ShownTexts.last() = t;
            if (edit)
                edit->SetWindowText(t);
        } else if (type == "sample" || type == "number") {
            const double v = none ? CQuorinDoc::kMissingValue : doc.SgValue(index, valueSlot);
            ++valueSlot;
            // A missing value becomes an empty field rather than the number that marks it.
            const QString t = v == CQuorinDoc::kMissingValue ? QString()
                              : type == "sample"            ? Formatted(doc.m_FmtSamps, v)
                                                            : Formatted(numberFormat, v);
            m_ShownTexts.last() = t;
            if (edit)
                edit->SetWindowText(t);
            if (type == "sample") {
                int state = 0;
                DrawLimitMarker(i, t, &state);
            }
        }
    }
}

// The three numbers of a date around its two separators ("/" or "-"),
// placed by the date order; all 0 when it has not both.
void CSgrpView::TakeShownDate(const QString& date)
{
    m_ShownMonth = m_ShownDay = m_ShownYear = 0;
    static const QRegularExpression separator(QStringLiteral("[/-]"));
    const qsizetype first = date.indexOf(separator);
    // A separator in the first place counts as none. For 03/15/2024 the separators are at 2 and 5,
    // so the middle part starts at 3 and is 5 - 2 - 1 = 2 characters long.
    const qsizetype second = first > 0 ? date.indexOf(separator, first + 1) : -1;
    if (second < 0)
        return;
    const int a = LeadingNumber(date.left(first));
    const int b = LeadingNumber(date.mid(first + 1, second - first - 1));
    const int c = LeadingNumber(date.mid(second + 1));
    // 03/04/2025 is March 4 by default and April 3 under style 1; style 2 expects 2025/03/04.
    switch (DateStyle()) {
    case 1:
        m_ShownDay = a, m_ShownMonth = b, m_ShownYear = c;
        break;
    case 2:
        m_ShownYear = a, m_ShownMonth = b, m_ShownDay = c;
        break;
    default:
        m_ShownMonth = a, m_ShownDay = b, m_ShownYear = c;
        break;
    }
}

// SaveSubgroup comes here when the form is only browsing. On the last subgroup the index stays put
// and the same subgroup is filled in again.
void CSgrpView::StepToNextSubgroup()
{
    const int next = m_CurrentSubgroup + 1;
    if (next < m_pQuorinDoc->m_NumSgs) {
        m_CurrentSubgroup = next;
        // The chart counts subgroups from 1, the form from 0: index 4 is highlighted as 5.
        MoveChartHighlight(next + 1, true);
    }
    viewport()->update();
    if (m_pQuorinDoc->m_NumSgs > 0)
        ShowSubgroup(m_CurrentSubgroup);
    AfterMove();
}

// Browse mode steps back; the other modes cancel back to the stored
// subgroup on show.
void CSgrpView::PrevSubgroup()
{
    m_bSaveAndContinue = false;
    std::fill(m_LimitMarker.begin(), m_LimitMarker.end(), 0);
    if (IsToggleChecked()) {
        // The index may lie past the end after a cancelled new subgroup. With 5 stored, 5 becomes
        // 4; with none stored, the inner min gives -1 and the outer max brings it back to 0.
        m_CurrentSubgroup = std::max(std::min(m_CurrentSubgroup, m_pQuorinDoc->m_NumSgs - 1), 0);
        m_bNewSubgroup = false;
        // The toggle is cleared before ToggleEditMode runs, the same order SaveSubgroup uses after
        // storing.
        m_pToggle->setChecked(false);
        ToggleEditMode();
        SyncChartHighlight();
    } else {
        if (m_CurrentSubgroup > 0) {
            --m_CurrentSubgroup;
            MoveChartHighlight(m_CurrentSubgroup + 1, true);
        }
        viewport()->update();
    }
    if (m_pQuorinDoc->m_NumSgs > 0)
        ShowSubgroup(m_CurrentSubgroup);
    AfterMove();
}

void CSgrpView::OnGotoFirstSubgroup()
{
    // One before the target, as SaveSubgroup steps forward by one in browse mode: -1 leads to 0.
    // While editing, the same call would store the form instead, so the command is enabled in
    // browse mode only.
    m_CurrentSubgroup = -1;
    SaveSubgroup();
}

void CSgrpView::OnGotoLastSubgroup()
{
    // Again one before the target: with 8 subgroups, 6 is set and the step ends on 7. A single
    // subgroup gives -1 and ends on 0.
    m_CurrentSubgroup = m_pQuorinDoc->m_NumSgs - 2;
    SaveSubgroup();
}

void CSgrpView::OnGotoNextSubgroup() { SaveSubgroup(); }

void CSgrpView::OnGotoPrevSubgroup() { PrevSubgroup(); }

bool CSgrpView::OnUpdateGotoFirstSubgroup() const
{
    // Also decides Prev, which has nowhere to go from the first subgroup either.
    return !IsToggleChecked() && m_CurrentSubgroup != 0 && m_pQuorinDoc->m_NumSgs > 1;
}

bool CSgrpView::OnUpdateGotoLastSubgroup() const
{
    return !IsToggleChecked() && m_CurrentSubgroup != m_pQuorinDoc->m_NumSgs - 1 && m_pQuorinDoc->m_NumSgs != 1;
}

bool CSgrpView::OnUpdateEditModeCommands() const { return IsToggleChecked(); }

bool CSgrpView::OnEditCommand(int id)
{
    switch (id) {
    case kGotoFirst:
        OnGotoFirstSubgroup();
        return true;
    case kGotoLast:
        OnGotoLastSubgroup();
        return true;
    // Next and Save share one path because SaveSubgroup chooses by the toggle: it steps on while
    // browsing and stores the form while editing.
    case kGotoNext:
    case kSaveThis:
        OnGotoNextSubgroup();
        return true;
    case kGotoPrev:
        OnGotoPrevSubgroup();
        return true;
    case kSaveAndNext:
        OnSaveAndNew();
        return true;
    case kDeleteThis:
        DeleteSubgroup();
        return true;
    default:
        return OnClipboardCommand(id);
    }
}

// The result tells whether the id is known here; whether the command may be used goes out through
// enabled.
bool CSgrpView::OnUpdateEditCommand(int id, bool* enabled) const
{
    switch (id) {
    case kGotoFirst:
    case kGotoPrev:
        *enabled = OnUpdateGotoFirstSubgroup();
        return true;
    case kGotoLast:
    case kGotoNext:
        *enabled = OnUpdateGotoLastSubgroup();
        return true;
    case kSaveThis:
    case kSaveAndNext:
        *enabled = OnUpdateEditModeCommands();
        return true;
    case kDeleteThis:
        *enabled = OnUpdateEditModeCommands() && HasShownSubgroup();
        return true;
    default:
        return OnUpdateClipboardCommand(id, enabled);
    }
}
