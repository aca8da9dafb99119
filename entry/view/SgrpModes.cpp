// The modes of the form: a new subgroup started from browsing, and the
// toggle that sets the form up for browsing or for changes.
#include "entry/view/SgrpView.h"

#include "document/AppState.h"
#include "document/DocumentName.h"
#include "document/QuorinDoc.h"
#include "entry/alarm/AlertMailQueue.h"
#include "entry/view/AttributePadLink.h"
#include "entry/view/SgrpFormat.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/db/DateTime.h"
#include "platform/os/Clock.h"
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPushButton>

namespace {

constexpr int kEditSubgroupFunction = 8;

} // namespace

// From browse mode the form enters new mode; from the others it stores the
// subgroup and goes on: to a fresh new subgroup after a new one, to the next
// stored subgroup (behind the gate again) after an edited one. A subgroup
// that was not stored keeps the form as it is.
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
    } else {
        const bool wasNew = m_bNewSubgroup;
        m_bSaveAndContinue = true;
        const bool stored = SaveSubgroup();
        m_bSaveAndContinue = false;
        if (!stored) {
            viewport()->update();
            return;
        }
        if (m_CurrentSubgroup + 1 < doc.m_NumSgs) {
            ++m_CurrentSubgroup;
            if (m_pApp->m_HighlightedSubgroup > 0)
                MoveChartHighlight(m_CurrentSubgroup + 1);
        }
        ShowSubgroup(m_CurrentSubgroup);
        m_pToggle->setChecked(!wasNew);
        if (wasNew) {
            NewSubgroup();
            return;
        }
        ToggleEditMode();
    }
    viewport()->update();
    if (m_bNewSubgroup && IsToggleChecked())
        std::fill(m_FieldAccepted.begin(), m_FieldAccepted.end(), 0);
    AfterMove();
}

// The New posted for an empty table: a paint handled before it may have
// started the new subgroup already, and a second New would save it.
void CSgrpView::NewSubgroupIfBrowsing()
{
    if (!IsToggleChecked())
        NewSubgroup();
}

void CSgrpView::OnSaveAndNew()
{
    NewSubgroup();
}

void CSgrpView::CancelEdit()
{
    if (IsToggleChecked())
        PrevSubgroup();
}

void CSgrpView::ToggleEditMode()
{
    // Whatever the mode now, no subgroup is under way in it yet: a mail's
    // box that waited for one to end may come.
    m_bSubgroupTyped = false;
    ooc::AlertMailQueue::Instance().ShowHeldBoxesSoon();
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
        return PostAndPump(&CSgrpView::NewSubgroupIfBrowsing);
    }
    if (IsToggleChecked())
        EditSetup();
    else
        BrowseSetup();
    AfterMove();
}

void CSgrpView::NoteTyping()
{
    if (IsToggleChecked())
        m_bSubgroupTyped = true;
}

bool CSgrpView::HoldsUnsavedWork() const { return m_bSubgroupTyped && IsToggleChecked(); }

bool CSgrpView::MayClose()
{
    if (!HoldsUnsavedWork())
        return true;
    // The question is about the window the user sees.
    if (auto* child = qobject_cast<QMdiSubWindow*>(parentWidget()); child && child->mdiArea())
        child->mdiArea()->setActiveSubWindow(child);
    const CQuorinDoc& doc = *m_pQuorinDoc;
    const QString what = m_bNewSubgroup ? QStringLiteral("The new subgroup") : QStringLiteral("The changed subgroup");
    const QString text = what + QStringLiteral(" of\n\n%1\n%2\n\nhas not been saved.\n\nDo you wish to save it?")
                                    .arg(WithPartExtension(doc.m_PartFilePath), doc.m_CurrentChar);
    switch (platform::MessageBox(text, QStringLiteral("Please confirm..."),
                                 platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION)) {
    case platform::IDYES:
        return SaveSubgroup();
    case platform::IDNO:
        PrevSubgroup();
        return true;
    default:
        return false;
    }
}

bool CSgrpView::SubgroupBeingTyped()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* form = qobject_cast<CSgrpView*>(w))
            return form->m_bSubgroupTyped && form->IsToggleChecked();
    return false;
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
    if (doc.m_AttributeFlag == 1)
        if (CAttributePadLink* pad = Pad())
            pad->AttachToView(this);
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
    }
    m_pInvalidated->setEnabled(true);
    PrefillFields();
    ApplyFieldColours();
    if (CSubgroupFieldEdit* focus = FieldEdit(doc.m_NumFields >= 4 ? 2 : 0)) {
        focus->setFocus();
        focus->moveCursor(QTextCursor::End);
        focus->ensureCursorVisible();
    }
}

// A new subgroup starts empty but for the fields carried from the newest
// stored one (format flag P, counting up when the name ends with "+") and
// the keyboard prefix of the samples; an empty Date and Time take the
// moment the form was set up.
void CSgrpView::PrefillFields()
{
    const CQuorinDoc& doc = *m_pQuorinDoc;
    const QString options = UpperOptions();
    const QString specialInst = doc.m_SpecialInst.toUpper();
    const QString numberFormat = sgrpformat::NumberFormat(options);
    const platform::LocalTime now = platform::Clock::Instance().Now();
    const platform::db::DateTime moment{now.year, now.month, now.day, now.hour, now.minute, now.second};
    const QString today = QString::fromStdString(platform::db::FormatDateTime(moment, m_pApp->m_DateFormat.toStdString()));
    const int newest = doc.m_NumSgs - 1;
    int textSlot = 0, valueSlot = 0;
    for (int i = 0; i < doc.m_NumFields; ++i) {
        const QString name = doc.m_FieldName.value(i);
        const QString type = doc.m_FieldType.value(i);
        const bool textLike = type == "text" || type == "Date";
        const bool numeric = type == "number" || type == "sample";
        QString carried;
        if (newest >= 0 && textLike)
            carried = doc.SgText(newest, textSlot);
        if (newest >= 0 && numeric && doc.SgValue(newest, valueSlot) != CQuorinDoc::kMissingValue) {
            const double value = doc.SgValue(newest, valueSlot) + (name.endsWith('+') ? 1 : 0);
            carried = sgrpformat::Formatted(type == "number" ? numberFormat : doc.m_FmtSamps, value);
        }
        textSlot += textLike;
        valueSlot += numeric;
        if (m_bNewSubgroup && name == "Invalidated")
            m_pInvalidated->setChecked(false);
        CSubgroupFieldEdit* edit = FieldEdit(i);
        if (!edit)
            continue;
        if (m_bNewSubgroup) {
            QString text;
            if (type == "sample" && !doc.m_KBSamplePrefix.isEmpty())
                text = doc.m_KBSamplePrefix;
            if (doc.m_FieldFormat.value(i).contains('P'))
                text = name.startsWith("Desc_#") && specialInst.contains("BLANKNC") ? QString() : carried;
            edit->SetWindowText(text);
        }
        if (doc.m_AutoDateTime && name == "Date" && edit->toPlainText().isEmpty())
            edit->SetWindowText(today);
        if (doc.m_AutoDateTime && name == "Time" && edit->toPlainText().isEmpty() && !options.contains("AUTOTIME=OFF")) {
            m_NewTimeStamp = QString::fromStdString(
                platform::db::FormatDateTime(moment, options.contains("SGTIME=AMPM") ? "%I:%M:%S %p" : "%H:%M:%S"));
            edit->SetWindowText(m_NewTimeStamp);
        }
        if (m_bNewSubgroup && name == "Date" && i == 0 &&
            (specialInst.contains("PROPDATE") || options.contains("PROPDATE")))
            edit->SetWindowText(carried);
    }
}

void CSgrpView::BrowseSetup()
{
    if (QWidget* pad = PadWindow())
        pad->hide();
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
