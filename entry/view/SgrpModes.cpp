// The modes of the form: a new subgroup started from browsing, and the
// toggle that sets the form up for browsing or for changes.
#include "entry/view/SgrpView.h"

#include "document/Quorindoc.h"
#include "entry/view/SubgroupFieldEdit.h"

#include <QCheckBox>
#include <QMetaObject>
#include <QPushButton>

namespace {

constexpr int kEditSubgroupFunction = 8;

} // namespace

// From browse mode the form enters new mode; storing the subgroup of the
// other modes and going on to the next comes with the saving.
void CSgrpView::NewSubgroup()
{
    std::fill(m_LimitMarker.begin(), m_LimitMarker.end(), 0);
    m_bSaveAndContinue = false;
    CQuorinDoc& doc = *m_pQuorinDoc;
    doc.m_EntryCount = 0;
    doc.m_EntrySum = 0.0;
    doc.m_EntryMin = 1999999999.9;
    doc.m_EntryMax = -999999999.9;
    if (!IsToggleChecked()) {
        m_pToggle->setChecked(true);
        m_bNewSubgroup = true;
        m_bAccumulateNc = true;
        m_NcPcsOnFocus.clear();
        ToggleEditMode();
        Button(1012)->hide();
        m_pToggle->setText(QStringLiteral("Enter New Subgroup"));
        ApplyFieldColours();
        MoveChartHighlight(0);
    }
    viewport()->update();
    if (m_bNewSubgroup && IsToggleChecked())
        std::fill(m_FieldAccepted.begin(), m_FieldAccepted.end(), 0);
    AfterMove();
}

void CSgrpView::CancelEdit()
{
    if (IsToggleChecked())
        PrevSubgroup();
}

void CSgrpView::ToggleEditMode()
{
    viewport()->update();
    const bool checked = IsToggleChecked();
    if (checked && !m_bNewSubgroup) {
        if (!FunctionAllowed(kEditSubgroupFunction))
            return PostAndPump(&CSgrpView::PrevSubgroup);
        std::fill(m_FieldAccepted.begin(), m_FieldAccepted.end(), 1);
    }
    // A click on the toggle cancels a new subgroup; an empty table can only
    // be entered into.
    if (m_bNewSubgroup && !checked) {
        m_pToggle->setChecked(true);
        return PostAndPump(&CSgrpView::PrevSubgroup);
    }
    if (!m_bNewSubgroup && m_pQuorinDoc->m_NumSgs == 0) {
        m_pToggle->setChecked(false);
        return PostAndPump(&CSgrpView::NewSubgroup);
    }
    if (IsToggleChecked())
        EditSetup();
    else
        BrowseSetup();
    AfterMove();
}

void CSgrpView::SetButtonCaptions(bool editing)
{
    Button(1009)->setText(editing ? QStringLiteral("&Cancel") : QStringLiteral("<- &Prev"));
    Button(1006)->setText(editing ? QStringLiteral("Sa&ve") : QStringLiteral("&Next ->"));
    Button(1010)->setText(editing ? QStringLiteral("&Save ->") : QStringLiteral("Ne&w"));
}

// Edit and new mode: the fields open for typing (the time stamp and the
// descriptions may stay locked), a new subgroup's fields empty.
void CSgrpView::EditSetup()
{
    const CQuorinDoc& doc = *m_pQuorinDoc;
    const QString options = UpperOptions();
    SetButtonCaptions(true);
    Button(1012)->setVisible(!m_bNewSubgroup && doc.m_NumSgs > 0);
    const bool lockStamp =
        options.contains("LOCKTIMESTAMP=ALWAYS") || (m_bNewSubgroup && options.contains("LOCKTIMESTAMP=NEW"));
    const bool grayDescriptions = options.contains("GRAYATTR=1");
    for (int i = 0; i < doc.m_NumFields; ++i) {
        CSubgroupFieldEdit* edit = FieldEdit(i);
        if (!edit)
            continue;
        const QString name = doc.m_FieldName.value(i);
        const bool locked = (lockStamp && (name == "Date" || name == "Time")) ||
                            (grayDescriptions && name.startsWith("Desc_#"));
        edit->setEnabled(!locked);
        if (m_bNewSubgroup)
            edit->SetWindowText(QString());
    }
    m_pInvalidated->setEnabled(true);
    if (m_bNewSubgroup)
        m_pInvalidated->setChecked(false);
    ApplyFieldColours();
    if (CSubgroupFieldEdit* focus = FieldEdit(doc.m_NumFields >= 4 ? 2 : 0)) {
        focus->setFocus();
        focus->moveCursor(QTextCursor::End);
        focus->ensureCursorVisible();
    }
}

void CSgrpView::BrowseSetup()
{
    if (m_pQuorinDoc->m_NumSgs == 0) {
        m_pToggle->setChecked(false);
        NewSubgroup();
        return;
    }
    m_bNewSubgroup = false;
    SetButtonCaptions(false);
    Button(1012)->hide();
    m_pToggle->setText(QStringLiteral("&Edit this Subgroup"));
    for (CSubgroupFieldEdit* edit : m_pFieldEdits)
        if (edit)
            edit->setEnabled(false);
    m_pInvalidated->setEnabled(false);
    ApplyFieldColours();
}
