// An edit or a delete of a stored subgroup goes into its row only while
// that row still holds what the form showed, and never into several rows
// at one date and time; a refused write leaves the Part file as it was and
// says why.
#include "entry/view/SgrpView.h"

#include "document/QuorinDoc.h"
#include "entry/subgroup/SubgroupStatement.h"
#include "platform/ui/Prompt.h"

QString CSgrpView::ShownKeyDate() const
{
    return QString("%1/%2/%3").arg(m_ShownMonth).arg(m_ShownDay).arg(m_ShownYear);
}

// The Date field as the form holds it, in the application's date format.
QString CSgrpView::TypedDate() const
{
    for (const entry::SubgroupField& f : FieldTexts())
        if (f.type == "Date" && f.name == "Date")
            return f.text;
    return m_ShownDate;
}

bool CSgrpView::UpdateStoredSubgroup(const entry::SubgroupStatements& composed)
{
    // Copies: a reload during the boxes of a failed write may show another
    // subgroup before the write is tried again.
    const LoadedSubgroup shown = m_ShownRecord;
    const QString time = m_ShownTime;
    const StoredWrite result =
        m_pQuorinDoc->WriteStoredSubgroup(shown, ShownKeyDate(), time, composed.statements, composed.movedTo);
    // The form keeps the edit, for another date or time to be typed.
    if (result == StoredWrite::Taken)
        platform::MessageBox(QString("The Part File already holds a Subgroup at %1 %2.\n\nNothing was saved. Please "
                                     "enter another date or time for this Subgroup.")
                                 .arg(TypedDate(), SubgroupTime(composed.time)),
                             "Unable to save this Subgroup...", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return TellRefusedWrite(result, "saved", "Nothing was saved, as the change would be written into each of them.",
                            "Unable to save this Subgroup...") &&
           result == StoredWrite::Written;
}

bool CSgrpView::DeleteStoredSubgroup()
{
    // A failed delete has been told; the form reads the subgroups again.
    return TellRefusedWrite(m_pQuorinDoc->DeleteStoredSubgroup(m_ShownRecord, ShownKeyDate(), m_ShownTime), "deleted",
                            "Nothing was deleted, as each of them would be deleted.",
                            "Unable to delete this Subgroup...");
}

bool CSgrpView::TellRefusedWrite(StoredWrite result, const QString& action, const QString& several,
                                 const QString& caption)
{
    if (result == StoredWrite::Changed)
        ShowChangedSubgroup(action, caption);
    else if (result == StoredWrite::Several)
        RefuseSeveralSubgroups(several, caption);
    return result != StoredWrite::Changed && result != StoredWrite::Several;
}

void CSgrpView::ShowChangedSubgroup(const QString& action, const QString& caption)
{
    CQuorinDoc& doc = *m_pQuorinDoc;
    const QString key = doc.KeyOf(m_ShownDate, m_ShownTime, m_ShownRecord.row);
    bool read = false;
    OwnReload([&] { read = doc.Read_DataTable(doc.m_DataSQL, doc.m_SelMostRecent ? -doc.m_MostRecentCount : 0, 1); });
    const int now = read ? doc.FindSubgroup(key) : -1;
    if (now >= 0)
        m_CurrentSubgroup = now;
    // Back to browsing, on the subgroup as it is stored now.
    CancelEdit();
    AfterMove();
    if (!read) {
        platform::AfxMessageBox("Doing Read_DataTable, Got SQL Error: ", platform::MB_ICONSTOP);
        return;
    }
    const QString text = now >= 0 ? QString("Another station changed or moved this Subgroup after it was shown here.\n\n"
                                            "Nothing was %1. The Subgroup is now shown as it is stored.")
                                  : QString("Another station deleted this Subgroup after it was shown here.\n\n"
                                            "Nothing was %1.");
    platform::MessageBox(text.arg(action), caption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void CSgrpView::RefuseSeveralSubgroups(const QString& nothingDone, const QString& caption) const
{
    platform::MessageBox(QString("The Part File holds %1 Subgroups at this date and time (%2 %3).\n\n%4")
                             .arg(m_pQuorinDoc->m_StoredRows)
                             .arg(m_ShownDate, SubgroupTime(m_ShownTime), nothingDone),
                         caption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}
