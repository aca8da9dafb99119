/*
 * Edits how gage and keyboard values come in, working on the caller's CNewCharGage by reference.
 * LoadValues and StoreValues move the edits and check boxes to and from it, while the line
 * settings and handshaking have no edit: they live in m_Values and show as the caption of the
 * parameters button. OnInitDialog and TakeValues fill empty line settings before they load the
 * controls, and OnCommParameters stores the page first, then lets the port settings dialog change
 * them. The button's enabled state is kept apart from loading and must be set whenever the port
 * changes.
 */
#include "setup/charsheet/CNewCharGagePage.h"

#include "document/options/OptionKeywords.h"
#include "platform/serial/CommSettings.h"
#include "platform/serial/PortSettingsDialog.h"
#include "platform/serial/SerialDevice.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/SpinButton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

#include "ui_dlg156.h"

using platform::Control;

namespace {

constexpr int kGageIdChars = 15;
constexpr int kMathFormulaChars = 80;
constexpr int kLastPort = 8;
const QString kUsualParameters = "9600,N,8,1";

// For the caption only: the suffix is not part of m_CommParms, which is parsed and stored without
// it. An unlisted value reads as no handshaking.
QString HandshakingSuffix(int handshaking)
{
    switch (handshaking) {
    case platform::kHandshakeXonXoff: return ",sw";
    case platform::kHandshakeHardware: return ",hw";
    default: return ",none";
    }
}

void ShowInvalidParameters(const QString& parameters)
{
    platform::MessageBox(
        QString("The port parameters '%1' are not valid.\nThey must look like 9600,N,8,1.").arg(parameters),
        "Port Parameters", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// `error` is an errno value, since strerror turns it into the text of the second line.
void ShowPortFailure(int error)
{
    platform::MessageBox(QString("The CommConfigDialog failed to execute properly!\n\nReason = %1 \n %2 \n"
                                 "Please use Special Option 'CommParms' instead.\nFor example: CommParms=4800,E,7,1")
                             .arg(error)
                             .arg(QString::fromLocal8Bit(std::strerror(error))),
                         "CommConfigDialog Error", platform::MB_OK | platform::MB_ICONINFORMATION);
}

} // namespace

CNewCharGagePage::CNewCharGagePage(CNewCharGage& values, const QString& specialOptions, QWidget* parent)
    : platform::PropertyPage("Input Options", parent), m_Values(values), m_SpecialOptions(specialOptions)
{
    Ui::dlg156 ui;
    ui.setupUi(this);
    // The same limits are passed to TakeText in StoreValues; change them together through the
    // constants.
    platform::LimitText(Edit(kGageIdId), kGageIdChars);
    platform::LimitText(Edit(kMathFormulaId), kMathFormulaChars);
    auto* spin = Control<platform::SpinButton>(this, kPortSpinId);
    spin->SetBuddy(Edit(kCommPortId));
    // The button follows the port the arrows are about to show.
    spin->SetBeforeChange([this](int pos, int delta) {
        // At port 1 a step of -1 gives 0 and disables the button; at 0 a step of +1 enables it.
        ParametersButton()->setEnabled(pos + delta > 0);
        return true;
    });
    connect(ParametersButton(), &QPushButton::clicked, this, &CNewCharGagePage::OnCommParameters);
}

QLineEdit* CNewCharGagePage::Edit(int id) const { return Control<QLineEdit>(this, id); }
QPushButton* CNewCharGagePage::ParametersButton() const { return Control<QPushButton>(this, kCommParametersId); }

// The order must follow the control ids: 1405 is the gage ID position and 1409 the maximum record
// length.
std::array<int*, 5> CNewCharGagePage::PositionFields()
{
    CNewCharGage& v = m_Values;
    return {&v.m_GageIDPos, &v.m_GageSPos, &v.m_GageSBytes, &v.m_MinGageRecLen, &v.m_MaxGageRecLen};
}

void CNewCharGagePage::ShowParametersCaption()
{
    ParametersButton()->setText(m_Values.m_CommParms + HandshakingSuffix(m_Values.m_CommHandshaking));
}

void CNewCharGagePage::LoadValues()
{
    platform::ShowInteger(Edit(kCommPortId), m_Values.m_CommPort);
    Edit(kGageIdId)->setText(m_Values.m_GageID);
    const std::array<int*, 5> positions = PositionFields();
    for (int i = 0; i < 5; ++i)
        platform::ShowInteger(Edit(kFirstPositionId + i), *positions[i]);
    Edit(kMathFormulaId)->setText(m_Values.m_MathFormula);
    Control<QCheckBox>(this, kApplyToGageId)->setChecked(m_Values.m_ApplyToGage != 0);
    Control<QCheckBox>(this, kApplyToKeyboardId)->setChecked(m_Values.m_ApplyToKeyboard != 0);
    Edit(kKBSamplePrefixId)->setText(m_Values.m_KBSamplePrefix);
    ShowParametersCaption();
}

// Reads and checks the controls into locals first, so a refused entry returns false with m_Values
// unchanged. The line settings and handshaking are not touched here.
bool CNewCharGagePage::StoreValues()
{
    const auto port = platform::TakeInteger(Edit(kCommPortId), 0, kLastPort);
    if (!port)
        return false;
    const auto gageId = platform::TakeText(Edit(kGageIdId), kGageIdChars);
    if (!gageId)
        return false;
    std::array<int, 5> taken{};
    for (int i = 0; i < 5; ++i) {
        const auto value = platform::TakeInteger(Edit(kFirstPositionId + i), 0, 9999);
        if (!value)
            return false;
        taken[i] = *value;
    }
    const auto formula = platform::TakeText(Edit(kMathFormulaId), kMathFormulaChars);
    if (!formula)
        return false;
    // Nothing from here on can refuse a value.
    m_Values.m_CommPort = *port;
    m_Values.m_GageID = *gageId;
    const std::array<int*, 5> positions = PositionFields();
    for (int i = 0; i < 5; ++i)
        *positions[i] = taken[i];
    m_Values.m_MathFormula = *formula;
    m_Values.m_ApplyToGage = Control<QCheckBox>(this, kApplyToGageId)->isChecked() ? 1 : 0;
    m_Values.m_ApplyToKeyboard = Control<QCheckBox>(this, kApplyToKeyboardId)->isChecked() ? 1 : 0;
    m_Values.m_KBSamplePrefix = Edit(kKBSamplePrefixId)->text();
    return true;
}

// COMMPARMS= in the special options sets the line settings of every
// characteristic whose page is shown.
void CNewCharGagePage::OnInitDialog()
{
    Control<platform::SpinButton>(this, kPortSpinId)->SetRange(0, kLastPort);
    const options::OptionText special(m_SpecialOptions.toStdString());
    // A preset replaces the stored line settings as soon as the page is shown, not when it is
    // stored, and is upper-cased on the way.
    if (const std::optional<std::string> preset = special.Text(options::keywords::kCommParms))
        m_Values.m_CommParms = QString::fromStdString(options::UpperCased(*preset));
    // Also covers a preset that is present but empty.
    if (m_Values.m_CommParms.isEmpty())
        m_Values.m_CommParms = kUsualParameters;
    // Comes after the line settings are complete, because it builds the caption from them.
    LoadValues();
    // LoadValues leaves the enabled state alone, so it is set here for the port just loaded.
    ParametersButton()->setEnabled(m_Values.m_CommPort >= 1);
    m_Values.m_InitialCommPort = m_Values.m_CommPort;
}

void CNewCharGagePage::TakeValues(const CNewCharGage& values)
{
    // Saved because the assignment below copies the whole structure, the starting port included.
    const int initialPort = m_Values.m_InitialCommPort;
    m_Values = values;
    m_Values.m_InitialCommPort = initialPort;
    // A page not yet shown gets its controls and default settings later, from OnInitDialog.
    if (!IsInitialized())
        return;
    if (m_Values.m_CommParms.isEmpty())
        m_Values.m_CommParms = kUsualParameters;
    LoadValues();
    ParametersButton()->setEnabled(m_Values.m_CommPort >= 1);
}

// Parameters that do not read as settings are shown in a box and the dialog
// starts from the usual ones. A port that cannot be opened gets no dialog.
void CNewCharGagePage::OnCommParameters()
{
    // The port in the edit must reach m_Values before it is used below. This checks the whole
    // page, so a refused entry elsewhere also stops the dialog, and what is stored here stays
    // stored if the dialog is then cancelled.
    if (!StoreValues())
        return;
    std::optional<platform::CommSettings> settings = platform::ParseCommSettings(m_Values.m_CommParms.toStdString());
    if (!settings) {
        ShowInvalidParameters(m_Values.m_CommParms);
        settings = platform::CommSettings{};
    }
    // Zero means the port could be opened; another value is the error to report.
    if (const int error = platform::ProbeSerialPort(m_Values.m_CommPort)) {
        ShowPortFailure(error);
        return;
    }
    platform::PortSettingsDialog dialog(m_Values.m_CommPort, *settings, m_Values.m_CommHandshaking, this);
    // On cancel the line settings keep their old text, even one that was just reported as not
    // valid.
    if (platform::RunModal(dialog) != platform::IDOK)
        return;
    // Written back in the form ParseCommSettings reads, with the handshaking in its own field;
    // then the caption is rebuilt from both.
    m_Values.m_CommParms = QString::fromStdString(platform::FormatCommSettings(dialog.Settings()));
    m_Values.m_CommHandshaking = dialog.Handshaking();
    ShowParametersCaption();
}
