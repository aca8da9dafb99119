/*
 * Edits the required settings of a characteristic directly in the caller's record, which m_Values
 * refers to. LoadValues copies the record into the controls and StoreValues copies them back;
 * OnInitDialog builds on the first to lay the page out, OnKillActive on the second to check it
 * before it is left. Changed texts and a changed data type lead to UpdateSheetOK, which sets the
 * sheet's OK button. OnClone replaces the record, and those of the sibling pages reached through
 * the sheet, with another characteristic's.
 */
#include "setup/charsheet/CNewCharRequiredPage.h"

#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "platform/text/NumberText.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Prompt.h"
#include "setup/charsheet/CNewCharFormatPage.h"
#include "setup/charsheet/CNewCharGagePage.h"
#include "setup/charsheet/CNewCharOptionalPage.h"
#include "setup/charsheet/CNewCharStartupPage.h"
#include "setup/charsheet/CQDZPropertySheet.h"
#include "setup/charsheet/CharacteristicClone.h"
#include "setup/charsheet/CharacteristicPages.h"
#include "setup/charsheet/ExistingFileChooser.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdlib>

#include "ui_dlg138.h"

using platform::Control;

namespace {

// The start-up view letters of the eight view buttons, in id order.
constexpr char kViewLetters[] = {'X', 'R', 'H', 'E', 'P', 'U', 'N', 'C'};
constexpr int kViewCount = 8;
// Index 3 is the letter E, button 1016 + 3 = 1019, which serves both data types; earlier letters
// belong to variable data, later ones to attribute data.
constexpr int kEntryView = 3;

const QString kVariableSizeLabel = "Subgroup Size (samples per subgroup):";
const QString kAttributeSizeLabel = "Maximum no. of NC Descriptions in any given Subgroup:";

} // namespace

CNewCharRequiredPage::CNewCharRequiredPage(CNewCharRequired& values, const QString& specialOptions, QWidget* parent)
    : platform::PropertyPage("Required Info", parent), m_Values(values), m_SpecialOptions(specialOptions)
{
    Ui::dlg138 ui;
    ui.setupUi(this);
    platform::LimitTemplateTexts(this);
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, this, &CNewCharRequiredPage::UpdateSheetOK);
    for (int id : {kCharNameId, kDeptProcessId})
        Edit(id)->installEventFilter(this);
    // setChecked does not emit clicked, so code that checks these buttons must call
    // SetDataTypeLayout or EnableLimits itself, as OnInitDialog and TakeClone do.
    connect(Button(kVariableId), &QAbstractButton::clicked, this, &CNewCharRequiredPage::OnVariable);
    connect(Button(kAttributeId), &QAbstractButton::clicked, this, &CNewCharRequiredPage::OnAttribute);
    connect(Button(kBilateralId), &QAbstractButton::clicked, this, &CNewCharRequiredPage::OnBilateral);
    connect(Button(kUpperSpecOnlyId), &QAbstractButton::clicked, this, &CNewCharRequiredPage::OnUpperSpecOnly);
    connect(Button(kLowerSpecOnlyId), &QAbstractButton::clicked, this, &CNewCharRequiredPage::OnLowerSpecOnly);
    connect(Button(kBrowseAttFileId), &QAbstractButton::clicked, this, &CNewCharRequiredPage::OnBrowseAttFile);
    connect(Button(kCloneId), &QAbstractButton::clicked, this, &CNewCharRequiredPage::OnClone);
}

QLineEdit* CNewCharRequiredPage::Edit(int id) const { return Control<QLineEdit>(this, id); }
QAbstractButton* CNewCharRequiredPage::Button(int id) const { return Control<QAbstractButton>(this, id); }

bool CNewCharRequiredPage::EditMode() const
{
    return Sheet() && Sheet()->windowTitle().startsWith("Edit");
}

void CNewCharRequiredPage::LoadValues()
{
    Edit(kCharNameId)->setText(m_Values.m_CharName);
    Edit(kDeptProcessId)->setText(m_Values.m_DeptProcess);
    Button(m_Values.m_DataType == 0 ? kVariableId : kAttributeId)->setChecked(true);
    // The three specification buttons have consecutive ids, so 2 checks 1005 + 2 = 1007; other
    // values leave them as they are.
    if (m_Values.m_Unilateral >= 0 && m_Values.m_Unilateral <= 2)
        Button(kBilateralId + m_Values.m_Unilateral)->setChecked(true);
    platform::ShowInteger(Edit(kSubgroupSizeId), m_Values.m_SubgroupSize);
    platform::ShowDouble(Edit(kLslId), m_Values.m_LSL);
    platform::ShowDouble(Edit(kTargetId), m_Values.m_Target);
    platform::ShowDouble(Edit(kUslId), m_Values.m_USL);
    Edit(kAttFileId)->setText(m_Values.m_AttFile);
    if (m_Values.m_SDType >= 0 && m_Values.m_SDType <= 2)
        Button(kRd2Id + m_Values.m_SDType)->setChecked(true);
}

// Each field that can be refused is taken before the record is touched, so a refusal leaves the
// record as it was. All three limits must be accepted, even one whose edit is disabled by a
// one-sided specification.
bool CNewCharRequiredPage::StoreValues()
{
    const std::optional<QString> name = platform::TakeText(Edit(kCharNameId), 25);
    if (!name)
        return false;
    const std::optional<QString> dept = platform::TakeText(Edit(kDeptProcessId), 20);
    if (!dept)
        return false;
    const std::optional<int> size = platform::TakeInteger(Edit(kSubgroupSizeId), 1, 99);
    if (!size)
        return false;
    const std::optional<double> lsl = platform::TakeDouble(Edit(kLslId));
    if (!lsl)
        return false;
    const std::optional<double> target = platform::TakeDouble(Edit(kTargetId));
    if (!target)
        return false;
    const std::optional<double> usl = platform::TakeDouble(Edit(kUslId));
    if (!usl)
        return false;
    m_Values.m_CharName = *name;
    m_Values.m_DeptProcess = *dept;
    m_Values.m_DataType = Button(kAttributeId)->isChecked() ? 1 : 0;
    // A group with no button checked keeps the value already in the record.
    for (int i = 0; i < 3; ++i) {
        if (Button(kBilateralId + i)->isChecked())
            m_Values.m_Unilateral = i;
        if (Button(kRd2Id + i)->isChecked())
            m_Values.m_SDType = i;
    }
    m_Values.m_SubgroupSize = *size;
    m_Values.m_LSL = *lsl;
    m_Values.m_Target = *target;
    m_Values.m_USL = *usl;
    m_Values.m_AttFile = Edit(kAttFileId)->text();
    return true;
}

void CNewCharRequiredPage::OnInitDialog()
{
    LoadValues();
    ShowStartupView();
    QLineEdit* size = Edit(kSubgroupSizeId);
    // For a size of zero or more the preset, if there is one, replaces the record's size; a
    // fraction is cut off, 5.8 giving 5.
    if (m_Values.m_SubgroupSize >= 0) {
        const options::OptionText special(m_SpecialOptions.toStdString());
        if (const std::optional<double> preset = special.Number(options::keywords::kSgSize)) {
            m_Values.m_SubgroupSize = int(*preset);
            platform::ShowInteger(size, m_Values.m_SubgroupSize);
        }
    } else {
        // A stored -5 becomes 5 in the record and in the edit, from which StoreValues accepts only
        // 1 to 99.
        m_Values.m_SubgroupSize = -m_Values.m_SubgroupSize;
        platform::ShowInteger(size, m_Values.m_SubgroupSize);
        size->setEnabled(false);
    }
    EnableLimits(m_Values.m_Unilateral != 2, m_Values.m_Unilateral != 1);
    if (EditMode()) {
        Edit(kCharNameId)->setEnabled(false);
        Edit(kDeptProcessId)->setEnabled(false);
        // Disabled before the layout is set: SetDataTypeLayout takes a disabled Variable button as
        // the sign to leave the format record and the chosen view alone.
        Button(kVariableId)->setEnabled(false);
        Button(kAttributeId)->setEnabled(false);
        SetDataTypeLayout(m_Values.m_DataType != 0);
    } else {
        SetDataTypeLayout(false);
    }
    // A characteristic that exists already is not made anew from another.
    Button(kCloneId)->setEnabled(!EditMode());
}

void CNewCharRequiredPage::ShowStartupView()
{
    // No view button stays chosen when the letter names none.
    QAbstractButton* entry = Button(kFirstViewId + kEntryView);
    // A checked button cannot be unchecked while it is auto-exclusive, so that is lifted for a
    // moment.
    entry->setAutoExclusive(false);
    entry->setChecked(false);
    entry->setAutoExclusive(true);
    const QString& view = m_Values.m_StartupView;
    // "H,SG" gives index 2, button 1018, and ticks the kSgEntryId box below. An empty text gives
    // 0, the X view; an unknown letter gives -1. The length is passed because the array has no
    // closing zero.
    const int index = view.isEmpty() ? 0 : QByteArray(kViewLetters, kViewCount).indexOf(view[0].toLatin1());
    if (index >= 0)
        Button(kFirstViewId + index)->setChecked(true);
    Button(kSgEntryId)->setChecked(view.mid(1, 3) == ",SG");
}

// Falls back on the stored letter when no view button is checked. P with the kSgEntryId box ticked
// gives "P,SG", the form ShowStartupView reads.
QString CNewCharRequiredPage::SelectedStartupView() const
{
    QString letter = m_Values.m_StartupView.left(1);
    for (int i = 0; i < kViewCount; ++i)
        if (Button(kFirstViewId + i)->isChecked())
            letter = QChar(kViewLetters[i]);
    return Button(kSgEntryId)->isChecked() ? letter + ",SG" : letter;
}

// Works from its argument, but UpdateSheetOK at the end reads the Variable button, so the type
// buttons must be set before this is called.
void CNewCharRequiredPage::SetDataTypeLayout(bool attribute)
{
    Control<QLabel>(this, kSizeLabelId)->setText(attribute ? kAttributeSizeLabel : kVariableSizeLabel);
    for (int i = 0; i < kViewCount; ++i) {
        if (i == kEntryView)
            continue;
        // Variable data enables indexes 0 to 2 and disables 4 to 7; attribute data does the
        // reverse.
        Button(kFirstViewId + i)->setEnabled((i > kEntryView) == attribute);
    }
    for (int id : {kAttFileLabelId, kAttFileId, kBrowseAttFileId})
        Control<QWidget>(this, id)->setEnabled(attribute);
    if (Button(kVariableId)->isEnabled()) {
        if (m_Values.m_pFormatPage)
            m_Values.m_pFormatPage->m_FMTsamps_Right = attribute ? 0 : 3;
        // With P chosen, a switch to variable data leaves button 4 checked but disabled; the entry
        // view then takes its place.
        for (int i = 0; i < kViewCount; ++i) {
            QAbstractButton* view = Button(kFirstViewId + i);
            if (view->isChecked() && !view->isEnabled())
                Button(kFirstViewId + kEntryView)->setChecked(true);
        }
    }
    UpdateSheetOK();
}

void CNewCharRequiredPage::EnableLimits(bool usl, bool lsl)
{
    Edit(kUslId)->setEnabled(usl);
    Edit(kLslId)->setEnabled(lsl);
    Edit(kTargetId)->setEnabled(true);
}

// Attribute data needs only the two names; variable data also needs a size that does not read as
// zero and text in all three limits. Whether the limits make sense is left to StoreValues and
// OnKillActive.
void CNewCharRequiredPage::UpdateSheetOK()
{
    auto* sheet = qobject_cast<CQDZPropertySheet*>(Sheet());
    if (!sheet)
        return;
    const auto filled = [this](int id) { return !Edit(id)->text().isEmpty(); };
    bool ok = filled(kCharNameId) && filled(kDeptProcessId);
    if (ok && Button(kVariableId)->isChecked())
        ok = platform::ReadNumber(Edit(kSubgroupSizeId)->text().toStdString()) != 0 && filled(kUslId) &&
             filled(kTargetId) && filled(kLslId);
    sheet->OkButton()->setEnabled(ok);
    // The sheet applies this flag to the button in its own OnInitDialog, so the two must agree.
    sheet->m_OKEnabled = ok ? 1 : 0;
}

// Compares the record, so StoreValues must have run. Equal values pass: USL 10, Target 10 and LSL
// 9 are valid. A one-sided specification ignores the limit it does not use.
bool CNewCharRequiredPage::SpecificationsValid() const
{
    const CNewCharRequired& v = m_Values;
    switch (v.m_Unilateral) {
    case 1: return v.m_USL >= v.m_Target;
    case 2: return v.m_Target >= v.m_LSL;
    default: return v.m_USL >= v.m_Target && v.m_Target >= v.m_LSL;
    }
}

bool CNewCharRequiredPage::OnKillActive()
{
    if (!StoreValues())
        return false;
    // StoreValues leaves the view out, so the chosen button enters the record here.
    m_Values.m_StartupView = SelectedStartupView();
    bool valid = true;
    if (!SpecificationsValid()) {
        platform::MessageBox("The USL must be greater than the Target and\nthe Target must be greater than the LSL",
                             "Invalid Specifications...", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        valid = false;
    }
    // "Lathe." becomes "Lathe._" before the character check, which sees the extended name;
    // LoadValues below then shows it.
    if (m_Values.m_DeptProcess.endsWith('.'))
        m_Values.m_DeptProcess += '_';
    // The names of a stored characteristic are fixed here: one an earlier
    // build stored with a character refused today is still edited.
    if (!EditMode() && RefuseInvalidNameCharacters("Characteristic", m_Values.m_CharName))
        valid = false;
    if (!EditMode() && RefuseInvalidNameCharacters("Dept / Process", m_Values.m_DeptProcess))
        valid = false;
    LoadValues();
    return valid;
}

void CNewCharRequiredPage::OnBrowseAttFile()
{
    // The chooser opens only once the fields are accepted. A path put into the edit reaches the
    // record at the next StoreValues.
    if (!StoreValues())
        return;
    ChooseExistingFile(this, Edit(kAttFileId),
                       {"att", "EXAMPLE.ATT", "*.ATT", "Attribute Desc Files (.ATT)|*.ATT||",
                        "Select the Attribute Desc. File for Subgroup data entry", ".ATT File"});
}

// The caret goes after the last character of a name, nothing selected, as
// the user continues typing it.
bool CNewCharRequiredPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // Qt may move the caret or select the text while it handles the focus event, after this
        // filter, so the change waits for the event loop. With the edit as context, the call is
        // dropped if the edit is destroyed first.
        QTimer::singleShot(0, edit, [edit] { edit->deselect(); edit->end(false); });
    }
    return platform::PropertyPage::eventFilter(watched, event);
}

void CNewCharRequiredPage::OnClone()
{
    // Disabled before the source is chosen, and it stays so when the user gives up. The pages
    // change only after the whole source has been read into a scratch record.
    Button(kCloneId)->setEnabled(false);
    const std::optional<charclone::Source> source = charclone::ChooseSource(this);
    if (!source)
        return;
    CharacteristicPages read;
    QString partNumber;
    if (!charclone::ReadSource(*source, read, &partNumber))
        return;
    QString name, deptProcess;
    charclone::SplitKey(source->key, &name, &deptProcess);
    if (Sheet())
        Sheet()->setWindowTitle(QString("Cloning PN: %1, CH: %2").arg(partNumber, name));
    TakeClone(read, deptProcess);
}

// Pages not shown yet load the records when they are first shown.
void CNewCharRequiredPage::TakeClone(const CharacteristicPages& read, const QString& deptProcess)
{
    // Taken from the edit, as the record may lag behind what was typed.
    const QString typedName = Edit(kCharNameId)->text();
    // Put back below, because assigning the scratch record overwrites this pointer too.
    CNewCharFormat* formats = m_Values.m_pFormatPage;
    m_Values = read.required;
    m_Values.m_pFormatPage = formats;
    m_Values.m_CharName = typedName;
    m_Values.m_DeptProcess = deptProcess;
    // A negative size would mark an existing characteristic, so -5 becomes 5.
    m_Values.m_SubgroupSize = std::abs(read.required.m_SubgroupSize);
    // LoadValues sets the type buttons SetDataTypeLayout relies on. The view comes last, because
    // SetDataTypeLayout may move the earlier choice to the entry view.
    LoadValues();
    SetDataTypeLayout(m_Values.m_DataType != 0);
    EnableLimits(m_Values.m_Unilateral != 2, m_Values.m_Unilateral != 1);
    ShowStartupView();
    if (!Sheet())
        return;
    if (auto* optional = qobject_cast<CNewCharOptionalPage*>(Sheet()->GetPage(1))) {
        optional->m_Values = read.optional;
        if (optional->IsInitialized())
            optional->LoadValues();
    }
    if (auto* gage = qobject_cast<CNewCharGagePage*>(Sheet()->GetPage(2)))
        gage->TakeValues(read.gage);
    if (auto* format = qobject_cast<CNewCharFormatPage*>(Sheet()->GetPage(3))) {
        format->m_Values = read.format;
        if (format->IsInitialized())
            format->LoadValues();
    }
    if (auto* misc = qobject_cast<CNewCharStartupPage*>(Sheet()->GetPage(4))) {
        // The pop-up inspection info has no place in the stored switches.
        const bool popupInspInfo = misc->m_Values.m_PopupInspInfo;
        // ReadSource leaves the scratch document pointer null, so the page keeps its own.
        CQuorinDoc* doc = misc->m_Values.m_pDoc;
        misc->m_Values = read.misc;
        misc->m_Values.m_PopupInspInfo = popupInspInfo;
        misc->m_Values.m_pDoc = doc;
        if (misc->IsInitialized())
            misc->LoadValues();
    }
}
