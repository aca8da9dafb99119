/*
 * Shows the line settings and handshaking of one port in combo boxes and reads the choices back.
 * The constructor fills each box and selects the current value; the getters find the boxes again
 * by id and translate what is selected. Baud rate and data bits are read as the shown text, the
 * other three as item indexes, so the item order must match the tables here or the stored
 * handshaking numbers.
 */
#include "platform/serial/PortSettingsDialog.h"

#include "platform/serial/SerialDevice.h"
#include "platform/ui/DialogTemplate.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {
namespace {

constexpr int kBaudRates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 230400};
// The parity list in the order of its items, with what each item stands for.
constexpr CommParity kParities[] = {CommParity::None, CommParity::Odd, CommParity::Even, CommParity::Mark,
                                    CommParity::Space};
constexpr CommStopBits kStopBits[] = {CommStopBits::One, CommStopBits::OneAndHalf, CommStopBits::Two};

// The id becomes the object name, so no member has to keep the box. The box has no parent yet; it
// gets one when the form joins the dialog's layout.
QComboBox* AddCombo(QFormLayout* form, const QString& label, int id, const QStringList& items)
{
    auto* combo = new QComboBox;
    combo->setObjectName(ControlName(id));
    combo->addItems(items);
    form->addRow(label, combo);
    return combo;
}

// A value the table lacks gives 0, the first item. Even gives 2 in kParities, although its
// enumerator is 1, which is why parity is looked up and not cast.
template <typename T, std::size_t N>
int IndexOf(const T (&values)[N], T value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (values[i] == value)
            return int(i);
    return 0;
}

} // namespace

PortSettingsDialog::PortSettingsDialog(int port, const CommSettings& settings, int handshaking, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Port %1 Settings").arg(port));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Device:"), new QLabel(SerialDevicePath(port)));

    QStringList rates;
    for (int rate : kBaudRates)
        rates << QString::number(rate);
    // A rate the list lacks, stored by an older setup, stays choosable.
    if (!rates.contains(QString::number(settings.baudRate)))
        rates << QString::number(settings.baudRate);
    QComboBox* baud = AddCombo(form, QStringLiteral("Bits per second:"), kBaudRateId, rates);
    // setCurrentText on a box that is not editable selects only an existing item, so the rate had
    // to be in the list before this call.
    baud->setCurrentText(QString::number(settings.baudRate));
    AddCombo(form, QStringLiteral("Data bits:"), kDataBitsId, {"5", "6", "7", "8"})
        ->setCurrentText(QString::number(settings.dataBits));
    AddCombo(form, QStringLiteral("Parity:"), kParityId, {"None", "Odd", "Even", "Mark", "Space"})
        ->setCurrentIndex(IndexOf(kParities, settings.parity));
    AddCombo(form, QStringLiteral("Stop bits:"), kStopBitsId, {"1", "1.5", "2"})
        ->setCurrentIndex(IndexOf(kStopBits, settings.stopBits));
    // The items stand in the order of the stored numbers 0 to 2, so the number serves directly as
    // the index.
    AddCombo(form, QStringLiteral("Handshaking:"), kHandshakingId, {"None", "Xon / Xoff", "Hardware"})
        ->setCurrentIndex(handshaking >= kHandshakeNone && handshaking <= kHandshakeHardware ? handshaking
                                                                                             : kHandshakeNone);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(ControlName(kIdOk));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(ControlName(kIdCancel));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(280);
    ConnectStandardButtons(*this);
}

QComboBox* PortSettingsDialog::Combo(int id) const { return Control<QComboBox>(this, id); }

CommSettings PortSettingsDialog::Settings() const
{
    // The indexes stay within the tables because the constructor filled both boxes with as many
    // items as their table has entries.
    return {Combo(kBaudRateId)->currentText().toInt(), kParities[Combo(kParityId)->currentIndex()],
            Combo(kDataBitsId)->currentText().toInt(), kStopBits[Combo(kStopBitsId)->currentIndex()]};
}

int PortSettingsDialog::Handshaking() const { return Combo(kHandshakingId)->currentIndex(); }

} // namespace platform
