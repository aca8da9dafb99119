// Storing the subgroup of the form: the check of its fields, the row
// written into the characteristic's table, the reload and the way back to
// browsing. A save that stores nothing leaves the form as it was.
#include "entry/view/SgrpView.h"

#include "document/AppState.h"
#include "document/DocumentSupport.h"
#include "document/NewSubgroupStored.h"
#include "document/QuorinDoc.h"
#include "entry/subgroup/SubgroupCheck.h"
#include "entry/subgroup/SubgroupStatement.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/db/DateTime.h"
#include "platform/os/Clock.h"
#include "platform/ui/Prompt.h"
#include "setup/selection/SubgroupSelect.h"

#include <QCheckBox>

namespace {

const QString kUnableToSave = QStringLiteral("Unable to save this Subgroup...");

} // namespace

std::vector<entry::SubgroupField> CSgrpView::FieldTexts() const
{
    const CQuorinDoc& doc = *m_pQuorinDoc;
    std::vector<entry::SubgroupField> fields;
    for (int i = 0; i < doc.m_NumFields; ++i) {
        const CSubgroupFieldEdit* edit = FieldEdit(i);
        fields.push_back({doc.m_FieldName.value(i), doc.m_FieldType.value(i),
                          edit ? edit->toPlainText() : QString()});
    }
    return fields;
}

void CSgrpView::FocusField(int index)
{
    if (CSubgroupFieldEdit* edit = FieldEdit(index)) {
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        edit->ensureCursorVisible();
    }
}

bool CSgrpView::ValidateSubgroup()
{
    const CQuorinDoc& doc = *m_pQuorinDoc;
    const entry::SubgroupCheckResult result = entry::CheckSubgroup(
        {FieldTexts(), doc.m_AttributeFlag == 1, doc.m_SgSize, doc.m_MathFormula, DateStyle()});
    if (result.message.isEmpty())
        return true;
    platform::MessageBox(result.message, kUnableToSave, platform::MB_OK);
    FocusField(result.field);
    return result.mayStore;
}

bool CSgrpView::SaveSubgroup()
{
    std::fill(m_LimitMarker.begin(), m_LimitMarker.end(), 0);
    if (!IsToggleChecked()) {
        StepToNextSubgroup();
        return false;
    }
    bool selectionLoaded = true;
    if (!TakeUncheckedSamples() || !ValidateSubgroup()) {
        viewport()->update();
        return false;
    }
    // Nothing stored: the subgroup stays in the form to be saved again.
    if (!StoreSubgroup(&selectionLoaded)) {
        DropTypedAhead();
        viewport()->update();
        return false;
    }
    m_GageSaveRefused = false;
    CQuorinDoc& doc = *m_pQuorinDoc;
    const int count = doc.m_SelMostRecent ? -doc.m_MostRecentCount : 0;
    // A new newest subgroup joins the loaded ones; anything else reads the
    // selection again.
    OwnReload([&] {
        if (!selectionLoaded)
            return;
        if (!(m_bNewSubgroup && doc.TakeNewSubgroup(count)) && !doc.Read_DataTable(doc.m_DataSQL, count, 1))
            platform::AfxMessageBox("Doing Read_DataTable, Got SQL Error: ", platform::MB_ICONSTOP);
        else if (m_bNewSubgroup)
            LoadSavedSubgroup();
    });
    // The form goes on from the subgroup it wrote, wherever it now lies.
    if (const int saved = doc.FindSubgroup(m_SavedKey); saved >= 0)
        m_CurrentSubgroup = saved;
    else if (m_bNewSubgroup)
        m_CurrentSubgroup = std::max(doc.m_NumSgs - 1, 0);
    viewport()->update();
    // Stored is stored: even without the reload the form leaves the mode,
    // so the subgroup cannot go in twice.
    if (!m_bSaveAndContinue) {
        m_pToggle->setChecked(false);
        ToggleEditMode();
        SyncChartHighlight();
    }
    doc.UpdateAllViews(this);
    if (doc.m_NumSgs > 0)
        ShowSubgroup(m_CurrentSubgroup);
    AfterMove();
    return true;
}

// A new subgroup the selection left out joins it: a choice that takes its
// dates from the clock is read again as of now (the day may have changed
// since it was chosen), and the most recent ones
// reach back as far as the subgroup saved (a clock set back gives it an
// older time than the newest).
void CSgrpView::LoadSavedSubgroup()
{
    CQuorinDoc& doc = *m_pQuorinDoc;
    if (doc.FindSubgroup(m_SavedKey) >= 0)
        return;
    // A choice loaded without its condition (as a Part file opens) has
    // no bounds to move.
    if (ChoiceFollowsClock(doc) && !docsupport::SelectCondition(doc.m_DataSQL).isEmpty()) {
        const QString now = NewestFirst(BuildSubgroupSelect(doc));
        if (now != doc.m_DataSQL && !doc.Read_DataTable(now, 0, 1))
            platform::AfxMessageBox("Doing Read_DataTable, Got SQL Error: ", platform::MB_ICONSTOP);
        return;
    }
    if (!doc.m_SelMostRecent)
        return;
    for (int count = doc.m_MostRecentCount; doc.FindSubgroup(m_SavedKey) < 0 && count < doc.m_TotalSgs;) {
        count = std::min(2 * std::max(count, 1), doc.m_TotalSgs);
        if (!doc.Read_DataTable(doc.m_DataSQL, -count, 1))
            return;
    }
    // No more than that far back.
    const int saved = doc.FindSubgroup(m_SavedKey);
    if (saved > 0 && doc.m_NumSgs - saved > doc.m_MostRecentCount)
        doc.Read_DataTable(doc.m_DataSQL, saved - doc.m_NumSgs, 1);
}

void CSgrpView::StampWhenSaved(std::vector<entry::SubgroupField>* fields, const QString& options) const
{
    const auto time = std::find_if(fields->begin(), fields->end(),
                                   [](const entry::SubgroupField& f) { return f.type == "Date" && f.name == "Time"; });
    if (time == fields->end() || time->text != m_NewTimeStamp)
        return;
    const platform::LocalTime now = platform::Clock::Instance().Now();
    const platform::db::DateTime stamp{now.year, now.month, now.day, now.hour, now.minute, now.second};
    time->text = QString::fromStdString(
        platform::db::FormatDateTime(stamp, options.contains("SGTIME=AMPM") ? "%I:%M:%S %p" : "%H:%M:%S"));
    for (entry::SubgroupField& f : *fields)
        if (f.type == "Date" && f.name == "Date")
            f.text = QString::fromStdString(platform::db::FormatDateTime(stamp, m_pApp->m_DateFormat.toStdString()));
}

// Writes the row: one INSERT for a new subgroup, or the UPDATE of the
// stored one, all or nothing. A time stamped at New and left alone is the
// moment of saving under STAMPWHENSAVED.
bool CSgrpView::StoreSubgroup(bool* selectionLoaded)
{
    CQuorinDoc& doc = *m_pQuorinDoc;
    const QString options = UpperOptions();
    entry::SubgroupRow row;
    row.table = doc.m_CurrentChar;
    row.fields = FieldTexts();
    row.newSubgroup = m_bNewSubgroup;
    row.invalidated = m_pInvalidated->isChecked();
    row.dateStyle = DateStyle();
    row.keyMonth = m_ShownMonth, row.keyDay = m_ShownDay, row.keyYear = m_ShownYear;
    row.keyTime = m_ShownTime;
    if (!m_bNewSubgroup) {
        for (int i = 0; i < int(row.fields.size()); ++i)
            row.kept.push_back(row.fields[i].name == "Invalidated" ? row.invalidated == m_ShownInvalidated
                                                                   : row.fields[i].text == m_ShownTexts.value(i));
    }
    if (m_bNewSubgroup && options.contains("STAMPWHENSAVED"))
        StampWhenSaved(&row.fields, options);
    const entry::SubgroupStatements composed = entry::ComposeSubgroupStatements(row);
    m_SavedKey.clear();
    if (m_bNewSubgroup) {
        if (!doc.ExecuteWriteSQL(composed.statements.value(0)))
            return false;
        const std::int64_t inserted = doc.m_Database.LastInsertedRow();
        m_SavedKey = doc.KeyOf(composed.date, doc.m_InsertedTime.isEmpty() ? composed.time : doc.m_InsertedTime);
        doc.m_NewSgAdded = true;
        if (g_AfterNewSubgroupStored)
            g_AfterNewSubgroupStored(doc);
        if (m_OutOfControlAlarm)
            *selectionLoaded = m_OutOfControlAlarm(doc, {row.fields, composed.date, composed.time, inserted});
        return true;
    }
    if (!UpdateStoredSubgroup(composed))
        return false;
    doc.m_SgUpdated = true;
    // The edited row, under the date and time the form now holds.
    m_SavedKey = doc.KeyOf(composed.date, composed.time, m_ShownRecord.row);
    if (composed.statements.size() > 1)
        platform::MessageBox("This Subgroup was Updated in 2 parts\n\ndue to the large number of Fields.",
                             "Two-Part Update", platform::MB_OK | platform::MB_ICONINFORMATION);
    return true;
}
