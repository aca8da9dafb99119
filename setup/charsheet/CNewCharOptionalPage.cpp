/*
 * Moves the optional settings of a characteristic between the controls and the caller's
 * CNewCharOptional, held by reference, which must outlive the page. LoadValues fills the controls;
 * StoreValues reads the entries that can be refused into locals and assigns them only when each
 * has passed. The four limits and five scale values go through arrays of pointers, so one loop
 * serves each group and the array order must match the control ids. A limit may be absent, while
 * the scale values need a number.
 */
#include "setup/charsheet/CNewCharOptionalPage.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MultiLineEdit.h"
#include "setup/charsheet/ExistingFileChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "ui_dlg155.h"

using platform::Control;

namespace {

// Each limit is used twice, to cap typing in the constructor and to check the text in StoreValues.
constexpr int kSpecialInstChars = 108;
constexpr int kInspectionInfoChars = 120;
constexpr int kCadFilenameChars = 80;

} // namespace

CNewCharOptionalPage::CNewCharOptionalPage(CNewCharOptional& values, QWidget* parent)
    : platform::PropertyPage("Optional Info", parent), m_Values(values)
{
    Ui::dlg155 ui;
    ui.setupUi(this);
    Control<platform::MultiLineEdit>(this, kSpecialInstId)->SetLimitText(kSpecialInstChars);
    Control<platform::MultiLineEdit>(this, kInspectionInfoId)->SetLimitText(kInspectionInfoChars);
    platform::LimitText(Edit(kCadFilenameId), kCadFilenameChars);
    connect(Control<QAbstractButton>(this, kBrowseDrawingId), &QAbstractButton::clicked, this,
            &CNewCharOptionalPage::OnBrowseDrawing);
}

QLineEdit* CNewCharOptionalPage::Edit(int id) const { return Control<QLineEdit>(this, id); }

// Entry i belongs to the edit kFirstLimitId + i. The pointers lead into m_Values, so writing
// through them changes the caller's data.
std::array<std::optional<double>*, 4> CNewCharOptionalPage::LimitFields()
{
    CNewCharOptional& v = m_Values;
    return {&v.m_UCLx, &v.m_LCLx, &v.m_UCLr, &v.m_LCLr};
}

std::array<double*, 5> CNewCharOptionalPage::ScaleFields()
{
    CNewCharOptional& v = m_Values;
    return {&v.m_VSXL, &v.m_VSXI, &v.m_VSRI, &v.m_VSHL, &v.m_VSHI};
}

void CNewCharOptionalPage::LoadValues()
{
    Control<platform::MultiLineEdit>(this, kSpecialInstId)->SetText(m_Values.m_SpecialInst);
    Control<platform::MultiLineEdit>(this, kInspectionInfoId)->SetText(m_Values.m_InspectionInfo);
    Edit(kCadFilenameId)->setText(m_Values.m_CadFilename);
    Control<QCheckBox>(this, kAutoSaveId)->setChecked(m_Values.m_AutoSave);
    Control<QCheckBox>(this, kModifiedLimitsId)->setChecked(m_Values.m_ModifiedLimits);
    platform::ShowDouble(Edit(kAutoModId), m_Values.m_AutoMod);
    platform::ShowInteger(Edit(kMaxSGsId), m_Values.m_MaxSGs);
    const std::array<std::optional<double>*, 4> limits = LimitFields();
    for (int i = 0; i < 4; ++i) {
        // Cleared first, so a limit that is absent does not keep the text of an earlier load.
        Edit(kFirstLimitId + i)->clear();
        if (*limits[i])
            platform::ShowDouble(Edit(kFirstLimitId + i), **limits[i]);
    }
    const std::array<double*, 5> scales = ScaleFields();
    for (int i = 0; i < 5; ++i)
        platform::ShowDouble(Edit(kFirstScaleId + i), *scales[i]);
    // The stored number is the list index itself, for this box and the next, so reordering the
    // entries would change what stored values mean.
    Control<QComboBox>(this, kHistogramSigmasId)->setCurrentIndex(m_Values.m_HistogramSigmas);
    Control<QComboBox>(this, kMAWSId)->setCurrentIndex(m_Values.m_MAWS);
}

// The order of the checks decides which entry is refused first when several are wrong.
bool CNewCharOptionalPage::StoreValues()
{
    const auto special = platform::TakeText(Control<platform::MultiLineEdit>(this, kSpecialInstId), kSpecialInstChars);
    if (!special)
        return false;
    const auto inspection =
        platform::TakeText(Control<platform::MultiLineEdit>(this, kInspectionInfoId), kInspectionInfoChars);
    if (!inspection)
        return false;
    const auto drawing = platform::TakeText(Edit(kCadFilenameId), kCadFilenameChars);
    if (!drawing)
        return false;
    const auto autoMod = platform::TakeDouble(Edit(kAutoModId));
    if (!autoMod)
        return false;
    // 0 to 9999 is accepted.
    const auto maxSGs = platform::TakeInteger(Edit(kMaxSGsId), 0, 9999);
    if (!maxSGs)
        return false;
    // An extended limit left empty is none.
    std::array<std::optional<double>, 4> takenLimits{};
    // The empty test must come before TakeDouble, whose empty result stands for a refused entry.
    // Blanks alone count as empty and leave no limit, while "0" is stored as a limit of zero.
    for (int i = 0; i < 4; ++i) {
        QLineEdit* edit = Edit(kFirstLimitId + i);
        if (edit->text().trimmed().isEmpty())
            continue;
        takenLimits[i] = platform::TakeDouble(edit);
        if (!takenLimits[i])
            return false;
    }
    // Unlike the limits, an empty scale edit is not skipped; it goes to TakeDouble like any other
    // text.
    std::array<double, 5> takenScales{};
    for (int i = 0; i < 5; ++i) {
        const auto value = platform::TakeDouble(Edit(kFirstScaleId + i));
        if (!value)
            return false;
        takenScales[i] = *value;
    }
    // The checks are over, so from here the values are replaced together.
    m_Values.m_SpecialInst = *special;
    m_Values.m_InspectionInfo = *inspection;
    m_Values.m_CadFilename = *drawing;
    m_Values.m_AutoSave = Control<QCheckBox>(this, kAutoSaveId)->isChecked();
    m_Values.m_ModifiedLimits = Control<QCheckBox>(this, kModifiedLimitsId)->isChecked();
    m_Values.m_AutoMod = *autoMod;
    m_Values.m_MaxSGs = *maxSGs;
    // An absent limit is assigned too, which removes one that was stored before.
    const std::array<std::optional<double>*, 4> limits = LimitFields();
    for (int i = 0; i < 4; ++i)
        *limits[i] = takenLimits[i];
    const std::array<double*, 5> scales = ScaleFields();
    for (int i = 0; i < 5; ++i)
        *scales[i] = takenScales[i];
    // Qt gives -1 as the index when no entry is selected, and that is stored as it is.
    m_Values.m_HistogramSigmas = Control<QComboBox>(this, kHistogramSigmasId)->currentIndex();
    m_Values.m_MAWS = Control<QComboBox>(this, kMAWSId)->currentIndex();
    return true;
}

void CNewCharOptionalPage::OnBrowseDrawing()
{
    // The chooser is handed the edit, not m_CadFilename, so the stored name changes only when
    // StoreValues runs. The filter text is made of pairs, a label and then its pattern, each ended
    // by "|".
    ChooseExistingFile(this, Edit(kCadFilenameId),
                       {"*.*", "*.*", "*.*", "All Files (*.*)|*.*|Graphics (*.jpg)|*.jpg|Graphics (*.gif)|*.gif|",
                        "Choose the CAD / Drawing file you wish to show with this Characteristic", "Drawing File"});
}
