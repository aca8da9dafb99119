/*
 * Shows a document's chart settings in the controls and, on OK, turns the controls back into
 * settings and a subgroup query. DoModal fills the controls before the dialog runs. OnOK then
 * works in a fixed order: values and date texts are checked, Apply writes them to the document,
 * the SELECT is composed from the document, and the subgroups are loaded if its database is open.
 * Two tables pair radios with document fields, so showing and applying walk the same list.
 */
#include "setup/chartoptions/ChartOptionsDlg.h"

#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "platform/text/NumberText.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompt.h"
#include "setup/query/QueryWizardDlg.h"
#include "setup/selection/SelectionDates.h"
#include "setup/selection/SubgroupSelect.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ui_dlg136.h"

#include <array>

using platform::Control;
namespace kw = options::keywords;

namespace {

using Choice = CChartOptionsDlg::SubgroupChoice;

// The radio and the document field of each subgroup choice, in the order of
// SubgroupChoice.
struct ChoiceControl {
    int radioId;
    bool CQuorinDoc::*field;
};
// SelectSubgroupChoice uses the enum value as an index here, so UserQuery, value 11, must be the
// last row. A new choice goes to the same place in both; the control ids need not be in order.
constexpr std::array<ChoiceControl, 12> kChoices = {{
    {CChartOptionsDlg::kMostRecentId, &CQuorinDoc::m_SelMostRecent},
    {CChartOptionsDlg::kTodayId, &CQuorinDoc::m_SelToday},
    {CChartOptionsDlg::kYesterdayTodayId, &CQuorinDoc::m_SelYesterdayToday},
    {CChartOptionsDlg::kWeekOfId, &CQuorinDoc::m_SelWeekOf},
    {CChartOptionsDlg::kThisYearId, &CQuorinDoc::m_SelThisYear},
    {CChartOptionsDlg::kThisQuarterId, &CQuorinDoc::m_SelThisQuarter},
    {CChartOptionsDlg::kThisMonthId, &CQuorinDoc::m_SelThisMonth},
    {CChartOptionsDlg::kThisWeekId, &CQuorinDoc::m_SelThisWeek},
    {CChartOptionsDlg::kYearsId, &CQuorinDoc::m_SelYears},
    {CChartOptionsDlg::kQuarterId, &CQuorinDoc::m_SelQuarter},
    {CChartOptionsDlg::kMonthId, &CQuorinDoc::m_SelMonth},
    {CChartOptionsDlg::kUserQueryId, &CQuorinDoc::m_SelUserQuery},
}};

// The limit, deviation and report radios with their document fields.
constexpr std::array<ChoiceControl, 9> kMethods = {{
    {CChartOptionsDlg::kComputedId, &CQuorinDoc::m_LimitsComputed},
    {CChartOptionsDlg::kModifiedId, &CQuorinDoc::m_LimitsModified},
    {CChartOptionsDlg::kExtendedId, &CQuorinDoc::m_LimitsExtended},
    {CChartOptionsDlg::kSdRd2Id, &CQuorinDoc::m_SdRd2},
    {CChartOptionsDlg::kSdRmsId, &CQuorinDoc::m_SdRms},
    {CChartOptionsDlg::kStandardReportId, &CQuorinDoc::m_ReportStandard},
    {CChartOptionsDlg::kActionReportId, &CQuorinDoc::m_ReportAction},
    {CChartOptionsDlg::kLongReportId, &CQuorinDoc::m_ReportLong},
    {CChartOptionsDlg::kBlankSheetId, &CQuorinDoc::m_ReportBlankSheet},
}};

constexpr int kRoomMin = 2, kRoomMax = 50;

QString SpecialOptions()
{
    return SharedState().m_SpecialOptions;
}

bool Has(const QString& options, const options::OptionKeyword& keyword)
{
    return options::OptionText(options.toStdString()).Has(keyword);
}

// How a week date is typed in the application's date order.
QString WeekDateMessage(int dateStyle)
{
    switch (dateStyle) {
    case 1:
        return "Please enter the week's date as day-month-year, such as 5-3-04.";
    case 2:
        return "Please enter the week's date as year-month-day, such as 04-3-5.";
    default:
        return "Please enter the week's date as month-day-year, such as 3-5-04.";
    }
}

} // namespace

// The values the data exchange takes from the controls, applied together.
struct CChartOptionsDlg::Taken {
    int mostRecentCount = 0;
    int chartWidth = 0;
    int room = 0;
    int pickSample = 0;
};

CChartOptionsDlg::CChartOptionsDlg(QWidget* parent) : QDialog(parent)
{
    // The Ui object can be local because the controls it creates are children of the dialog; later
    // they are looked up by id.
    Ui::dlg136 ui;
    ui.setupUi(this);
    // textEdited fires for the user's typing but not for setText, so filling the box in ShowValues
    // does not switch the choice to the most recent subgroups.
    connect(Edit(kMostRecentCountId), &QLineEdit::textEdited, this, &CChartOptionsDlg::OnChangeMostRecentCount);
    connect(Control<QAbstractButton>(this, kDefineQueryId), &QAbstractButton::clicked, this,
            &CChartOptionsDlg::OnDefineQuery);
    connect(Control<QAbstractButton>(this, platform::kIdOk), &QAbstractButton::clicked, this, &CChartOptionsDlg::OnOK);
    connect(Control<QAbstractButton>(this, platform::kIdCancel), &QAbstractButton::clicked, this,
            &CChartOptionsDlg::reject);
}

CChartOptionsDlg::~CChartOptionsDlg() = default;

// The controls are filled here rather than in the constructor, so m_pDoc can be set after
// construction, but it must be set by this call.
int CChartOptionsDlg::DoModal()
{
    OnInitDialog();
    return platform::RunModal(*this);
}

void CChartOptionsDlg::OnInitDialog()
{
    const QString options = SpecialOptions();
    CQuorinDoc& doc = *m_pDoc;
    // Under QUERY=G one query travels from characteristic to characteristic.
    if (Has(options, kw::kQueryGlobal))
        if (const platform::FrameServices* frame = platform::Frame())
            doc.m_Query = frame->m_QueryText;
    // Copied only after the frame's query may have replaced the document's, so that the dialog
    // starts from the shared one.
    m_Query = doc.m_Query;
    for (const ChoiceControl& c : kChoices)
        Radio(c.radioId)->setChecked(doc.*c.field);
    for (const ChoiceControl& c : kMethods)
        Radio(c.radioId)->setChecked(doc.*c.field);
    // A document with none of the three limit choices set is one for which only subgroups are
    // being chosen; EnableControls then turns off the limit and report controls.
    const bool selectionOnly = !doc.m_LimitsComputed && !doc.m_LimitsModified && !doc.m_LimitsExtended;
    ShowValues();
    EnableControls(selectionOnly, options);
}

void CChartOptionsDlg::ShowValues()
{
    const CQuorinDoc& doc = *m_pDoc;
    platform::ShowInteger(Edit(kMostRecentCountId), doc.m_MostRecentCount);
    platform::ShowInteger(Edit(kChartWidthId), doc.m_ChartWidth);
    platform::ShowInteger(Edit(kBlankSheetRoomId), doc.m_BlankSheetRoom);
    platform::ShowInteger(Edit(kPickSampleId), doc.m_PickSample);
    Edit(kYearsTextId)->setText(doc.m_YearsText);
    Edit(kWeekTextId)->setText(doc.m_WeekText);
    // The document counts months and quarters from 1 and the lists from 0, so month 3 selects item
    // 2. An index of 0 becomes -1, which selects nothing, and Apply turns that back into 0.
    Control<QComboBox>(this, kMonthListId)->setCurrentIndex(doc.m_MonthIndex - 1);
    Control<QComboBox>(this, kQuarterListId)->setCurrentIndex(doc.m_QuarterIndex - 1);
    Control<QLabel>(this, kQueryLabelId)->setText(m_Query);
    // A sample of -1 means the feature is off and is not checked. With a subgroup size of 5, the
    // values 0 to 5 pass, while 6 or -2 brings up the message.
    if (doc.m_PickSample != -1 && (doc.m_PickSample < 0 || doc.m_PickSample > doc.m_SgSize))
        ShowPickSampleInvalid();
}

void CChartOptionsDlg::EnableControls(bool selectionOnly, const QString& options)
{
    const CQuorinDoc& doc = *m_pDoc;
    Radio(kExtendedId)->setEnabled(doc.AnyExtendedLimit() && !selectionOnly);
    for (int id : {kComputedId, kModifiedId, kStandardReportId, kActionReportId, kBlankSheetId, kChartWidthId,
                   kBlankSheetRoomId, kRoomLabelId})
        Control<QWidget>(this, id)->setEnabled(!selectionOnly);
    const bool anyMethod = doc.m_SdRd2 || doc.m_SdRms;
    Radio(kSdRd2Id)->setEnabled(anyMethod);
    Radio(kSdRmsId)->setEnabled(anyMethod);
    // The box shows only when the option is given and the document has a sample number. Without
    // the option the hidden box still holds the number from ShowValues, and TakeValues reads it
    // back unchanged.
    const bool pick = Has(options, kw::kPickAndChoose) && doc.m_PickSample != -1;
    for (int id : {kPickSampleId, kPickSampleLabelId}) {
        Control<QWidget>(this, id)->setVisible(pick);
        Control<QWidget>(this, id)->setEnabled(pick);
    }
    const bool longReport = Has(options, kw::kLongReport);
    Radio(kLongReportId)->setVisible(longReport);
    Radio(kLongReportId)->setEnabled(longReport && !selectionOnly);
}

void CChartOptionsDlg::SelectSubgroupChoice(SubgroupChoice choice)
{
    for (const ChoiceControl& c : kChoices) {
        // Exclusive radios cannot all be turned off.
        QAbstractButton* radio = Radio(c.radioId);
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        // Switched on again so that the user's later clicks still turn off the other radios.
        radio->setAutoExclusive(true);
    }
    Radio(kChoices[size_t(choice)].radioId)->setChecked(true);
}

void CChartOptionsDlg::OnChangeMostRecentCount()
{
    SelectSubgroupChoice(SubgroupChoice::MostRecent);
}

void CChartOptionsDlg::OnDefineQuery()
{
    // The wizard works on the document: it is lent this dialog's query and
    // leaves the document's own as it was.
    const QString kept = m_pDoc->m_Query;
    m_pDoc->m_Query = m_Query;
    CQueryWizardDlg wizard;
    wizard.m_pDoc = m_pDoc;
    wizard.DoModal();
    // The wizard's return value is not looked at: the query it leaves is taken, and the user query
    // choice is selected below. The document receives this query only through Apply.
    m_Query = m_pDoc->m_Query;
    m_pDoc->m_Query = kept;
    Control<QLabel>(this, kQueryLabelId)->setText(m_Query);
    SelectSubgroupChoice(SubgroupChoice::UserQuery);
}

bool CChartOptionsDlg::TakeValues(Taken* taken)
{
    const CQuorinDoc& doc = *m_pDoc;
    const std::optional<int> count = platform::TakeInteger(Edit(kMostRecentCountId), 1, 2000);
    if (!count)
        return false;
    // A disabled width (choosing subgroups only) is kept as it is.
    std::optional<int> width = doc.m_ChartWidth;
    // The assignment sits behind the enabled test, so a disabled box leaves the document's width
    // in place. An enabled one replaces it, and a refused entry leaves it empty and ends the
    // exchange.
    if (Edit(kChartWidthId)->isEnabled() && !(width = platform::TakeInteger(Edit(kChartWidthId), 2, 200)))
        return false;
    taken->mostRecentCount = *count;
    taken->chartWidth = *width;
    // A room outside its range is not taken, and not mentioned either.
    const std::optional<double> room = platform::ReadStrictNumber(Edit(kBlankSheetRoomId)->text().toStdString());
    // An entry of 12 is taken; 12.5 fails the whole-number test and 51 the upper bound, and the
    // document's room then stands.
    const bool roomTaken = room && *room == int(*room) && *room >= kRoomMin && *room <= kRoomMax;
    taken->room = roomTaken ? int(*room) : doc.m_BlankSheetRoom;
    taken->pickSample = doc.m_PickSample;
    // Unlike a refused count or width, a bad sample number does not keep the dialog open: the
    // message is shown, the document's number is kept and OK goes on.
    if (doc.m_PickSample != -1) {
        const int sample = int(platform::ReadNumber(Edit(kPickSampleId)->text().toStdString()));
        if (sample >= 0 && sample <= doc.m_SgSize)
            taken->pickSample = sample;
        else
            ShowPickSampleInvalid();
    }
    return true;
}

void CChartOptionsDlg::ShowPickSampleInvalid()
{
    platform::AfxMessageBox(QString("'Pick & Choose' Sample Number is Invalid.\n\n  It must be between 1 and %1 or\n\n"
                                    "  zero or blank to include All Samples")
                                .arg(m_pDoc->m_SgSize));
}

bool CChartOptionsDlg::CheckDateTexts()
{
    QLineEdit* box = nullptr;
    QString message;
    // Only the text that the selected choice uses is checked, so an unreadable entry left in the
    // other box does not block OK. Years, Quarter and Month share one year text.
    if (Radio(kYearsId)->isChecked() || Radio(kQuarterId)->isChecked() || Radio(kMonthId)->isChecked()) {
        if (!selection::IsYearsText(Edit(kYearsTextId)->text().toStdString())) {
            box = Edit(kYearsTextId);
            message = "Please enter a year such as 2004, or two years such as 2003-2004.";
        }
    } else if (Radio(kWeekOfId)->isChecked()) {
        const int dateStyle = m_pDoc->m_pApp->m_DateStyle;
        if (!selection::IsWeekDate(Edit(kWeekTextId)->text().toStdString(), dateStyle)) {
            box = Edit(kWeekTextId);
            message = WeekDateMessage(dateStyle);
        }
    }
    if (!box)
        return true;
    platform::MessageBox(message, "Chart Options", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    // Focus and selection go to the refused text so that typing replaces it at once.
    box->setFocus();
    box->selectAll();
    return false;
}

void CChartOptionsDlg::OnOK()
{
    Taken taken;
    // Both checks come before Apply, so a refusal leaves the document as it was and the dialog
    // open.
    if (!TakeValues(&taken) || !CheckDateTexts())
        return;
    Apply(taken);
    // The SELECT is built from the document's fields, so this has to follow Apply. The composed
    // statement then takes the place of the user query that Apply had just stored in m_Query.
    const SubgroupSelect select = BuildSubgroupSelect(*m_pDoc);
    m_pDoc->m_Query = select.statement;
    // Without a chosen selection or an open database the settings are still applied and the dialog
    // still ends with IDOK; just the loading is left out.
    if (select.chosen && m_pDoc->m_DbOpen)
        LoadSubgroups(NewestFirst(select), select.loadCount);
    done(platform::IDOK);
}

void CChartOptionsDlg::Apply(const Taken& taken)
{
    CQuorinDoc& doc = *m_pDoc;
    // Every field is written, the unchecked ones as false, so a choice made earlier does not stay
    // set beside the new one.
    for (const ChoiceControl& c : kChoices)
        doc.*c.field = Radio(c.radioId)->isChecked();
    for (const ChoiceControl& c : kMethods)
        doc.*c.field = Radio(c.radioId)->isChecked();
    // The print job reads its report from these.
    doc.m_ActionReport = doc.m_ReportAction;
    doc.m_BlankSheetReport = doc.m_ReportBlankSheet;
    doc.m_LongReport = doc.m_ReportLong;
    doc.m_MostRecentCount = taken.mostRecentCount;
    doc.m_ChartWidth = taken.chartWidth;
    doc.m_BlankSheetRoom = taken.room;
    doc.m_PickSample = taken.pickSample;
    doc.m_MonthIndex = Control<QComboBox>(this, kMonthListId)->currentIndex() + 1;
    doc.m_QuarterIndex = Control<QComboBox>(this, kQuarterListId)->currentIndex() + 1;
    doc.m_QuarterText = Control<QComboBox>(this, kQuarterListId)->currentText();
    doc.m_YearsText = Edit(kYearsTextId)->text();
    doc.m_WeekText = Edit(kWeekTextId)->text();
    doc.m_Query = m_Query;
}

void CChartOptionsDlg::LoadSubgroups(const QString& select, int loadCount)
{
    // A failed read is reported but not returned, so OnOK closes with IDOK even then.
    if (!m_pDoc->Read_DataTable(select, loadCount, 1))
        platform::AfxMessageBox("Doing Read_DataTable, Got SQL Error: ", platform::MB_OK | platform::MB_ICONSTOP);
}

// Qt sends Escape here as well as the Cancel button, so both give the caller IDCANCEL and neither
// applies the controls.
void CChartOptionsDlg::reject()
{
    done(platform::IDCANCEL);
}

QAbstractButton* CChartOptionsDlg::Radio(int id) const
{
    return Control<QAbstractButton>(this, id);
}

QLineEdit* CChartOptionsDlg::Edit(int id) const
{
    return Control<QLineEdit>(this, id);
}
