#pragma once
// The settings of one serial port, as a gage on it is to be driven: baud
// rate, parity, data bits, stop bits and handshaking. OK and Cancel carry
// the ids 1 and 2; the controls are found by the ids below.
#include "platform/serial/CommSettings.h"

#include <QDialog>

class QComboBox;

namespace platform {

// Handshaking as the characteristic settings store it.
enum CommHandshaking { kHandshakeNone = 0, kHandshakeXonXoff = 1, kHandshakeHardware = 2 };

class PortSettingsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kBaudRateId = 101;
    static constexpr int kParityId = 102;    // None, Odd, Even, Mark, Space
    static constexpr int kDataBitsId = 103;  // 5 to 8
    static constexpr int kStopBitsId = 104;  // 1, 1.5, 2
    static constexpr int kHandshakingId = 105; // None, Xon / Xoff, Hardware

    // Shows `settings` and `handshaking` (values other than 0 to 2 as none)
    // for port `port`.
    PortSettingsDialog(int port, const CommSettings& settings, int handshaking, QWidget* parent = nullptr);

    CommSettings Settings() const;
    int Handshaking() const;

private:
    QComboBox* Combo(int id) const;
};

} // namespace platform
