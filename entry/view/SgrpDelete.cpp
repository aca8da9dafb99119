// Deleting the stored subgroup on show, or with DELETEMANYSGS every
// subgroup of its day, month or year, behind two questions and the Delete
// SG gate; the form then reloads and opens the subgroup now current, or a
// new one when none is left.
#include "entry/view/SgrpView.h"

#include "document/QuorinDoc.h"
#include "platform/dialogs/GenericInputDlg.h"
#include "platform/ui/Prompt.h"

#include <QCheckBox>

namespace {

constexpr int kDeleteSubgroupFunction = 7;
constexpr int kDeleteTemplate = 201;
constexpr int kDeleteTextId = 1255;
constexpr int kDeleteEditId = 1256;
constexpr const char* kConfirmCaption = "Please confirm...";

const QStringList kPeriods = {"DAY", "MONTH", "YEAR"};

// The period word the user typed: "" for the shown subgroup alone, DAY,
// MONTH or YEAR; std::nullopt when he cancels or types another word.
std::optional<QString> AskPeriod()
{
    CGenericInputDlg dlg(kDeleteTemplate);
    dlg.m_Slots[0] = {kDeleteTextId,
                      "You may now delete 1 or more subgroups.\n\nPlease type in the word:\n\n"
                      "'Day'   'Month'   or   'Year'\n\nto delete all of the subgroups from this matching "
                      "time period\nor leave blank to delete just this one subgroup.",
                      kDeleteEditId, QString()};
    if (dlg.DoModal() != platform::IDOK)
        return std::nullopt;
    const QString word = dlg.m_Slots[0].EditText.toUpper();
    if (!word.isEmpty() && !kPeriods.contains(word)) {
        platform::AfxMessageBox(QString("%1 is not a valid entry!").arg(word));
        return std::nullopt;
    }
    return word;
}

} // namespace

// The day or month of the shown subgroup in the user's date order.
QString CSgrpView::PeriodText(const QString& word) const
{
    const QString d = QString::number(m_ShownDay), m = QString::number(m_ShownMonth), y = QString::number(m_ShownYear);
    const int style = DateStyle();
    if (word == "DAY")
        return style == 1 ? d + '/' + m + '/' + y : style == 2 ? y + '/' + m + '/' + d : m + '/' + d + '/' + y;
    if (word == "MONTH")
        return style == 2 ? y + '/' + m : m + '/' + y;
    return y;
}

bool CSgrpView::HasShownSubgroup() const
{
    return !m_ShownDate.isEmpty();
}

void CSgrpView::DeleteSubgroup()
{
    if (!HasShownSubgroup())
        return;
    if (platform::MessageBox("Are you sure you wish to delete this Subgroup?", kConfirmCaption,
                             platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    int mode = 0;
    if (UpperOptions().contains("DELETEMANYSGS")) {
        const std::optional<QString> word = AskPeriod();
        if (!word)
            return;
        if (!word->isEmpty()) {
            const QString period = PeriodText(*word);
            if (platform::MessageBox(
                    QString("Are you sure you wish to delete all of the \nSubgroups from this %1 (%2) ?").arg(*word, period),
                    kConfirmCaption, platform::MB_YESNO | platform::MB_DEFBUTTON2 | platform::MB_ICONQUESTION) !=
                platform::IDYES)
                return;
            mode = int(kPeriods.indexOf(*word)) + 1;
        }
    }
    if (!FunctionAllowed(kDeleteSubgroupFunction))
        return;
    CQuorinDoc& doc = *m_pQuorinDoc;
    // The one subgroup goes only while its row holds what the form shows.
    if (mode == 0 && !DeleteStoredSubgroup())
        return;
    if (mode != 0)
        doc.DeleteSubgroups(ShownKeyDate(), m_ShownTime, QString(), QString(), mode);
    doc.m_NewSgAdded = true;
    bool read = false;
    OwnReload([&] { read = doc.Read_DataTable(doc.m_DataSQL, doc.m_SelMostRecent ? -doc.m_MostRecentCount : 0, 1); });
    if (!read) {
        platform::AfxMessageBox("Doing Read_DataTable, Got SQL Error: ", platform::MB_ICONSTOP);
        return;
    }
    m_CurrentSubgroup = std::clamp(m_CurrentSubgroup, 0, std::max(doc.m_NumSgs - 1, 0));
    SyncChartHighlight();
    doc.UpdateAllViews(nullptr);
    if (doc.m_NumSgs > 0) {
        CancelEdit();
        m_pToggle->setChecked(true);
        ToggleEditMode();
        return;
    }
    // Nothing stored is left to be shown or deleted.
    m_ShownDate.clear();
    m_ShownTime.clear();
    m_ShownMonth = m_ShownDay = m_ShownYear = 0;
    m_bNewSubgroup = false;
    m_pToggle->setChecked(false);
    ToggleEditMode();
}
