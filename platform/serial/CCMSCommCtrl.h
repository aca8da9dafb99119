#pragma once
// One serial communications control: the properties the gage input reads and
// writes (port number, line settings, handshaking, DTR, input length, the
// receive count, open state, input and output) and the OnComm event, raised
// on the user-interface thread whenever received characters wait: when they
// arrive, and again while a handler leaves them waiting (one that was busy
// with other input takes them on a later event).
//
// A port that fails while open (its device hung up or went away) is closed
// and PortLost is raised once; it is then tried again every
// kRetryMs of the program's clock, and PortBack is raised when it opened
// again. Closing the port ends the retries.
//
// Properties set while the port is closed take effect when it opens; line
// settings, handshaking and DTR set while it is open apply at once. A
// settings text that does not parse is refused and the previous settings
// stay, as the control refuses an invalid property value.
#include "platform/serial/CommSettings.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <cstdint>

namespace platform {

class CCMSCommCtrl : public QObject {
    Q_OBJECT
public:
    // The stored initial state: port `commPort`, "9600,n,8,1", no
    // handshaking, DTR off, InputLen 0 (a read takes all that waits).
    explicit CCMSCommCtrl(short commPort, QObject* parent = nullptr);

    void SetCommPort(short port);
    short GetCommPort() const { return m_commPort; }
    void SetSettings(const QString& settings);
    QString GetSettings() const { return m_settingsText; }
    // 0 none, 1 Xon/Xoff, 2 hardware (RTS/CTS).
    void SetHandshaking(long handshaking);
    void SetDTREnable(bool enable);
    bool GetDTREnable() const { return m_dtrEnable; }
    void SetInputLen(short length);
    short GetInputLen() const { return m_inputLen; }

    // Received characters waiting.
    short GetInBufferCount() const;
    // Takes what the device holds now into the waiting characters, without
    // waiting for more.
    void ReadDevice();
    bool GetPortOpen() const { return m_port.isOpen(); }
    // The port failed and is being tried again.
    bool IsLost() const { return m_retry.isActive(); }
    static constexpr int kRetryMs = 3000;
    // TRUE opens the port of CommPort with the current settings; a failed
    // open leaves GetPortOpen false. FALSE closes it.
    void SetPortOpen(bool open);
    // Writes the bytes as they are.
    void SetOutput(const QByteArray& bytes);
    // Removes and returns up to InputLen waiting characters (all with 0).
    QString GetInput();

    // The device the port opens, for messages.
    QString DevicePath() const;

signals:
    void OnComm();
    // The port failed and was closed; `reason` is the system's word for it.
    void PortLost(const QString& reason);
    // A lost port opened again.
    void PortBack();

private:
    void ApplyLine();
    void RaiseOnComm();
    bool Open();
    void Failed(QSerialPort::SerialPortError error);
    void Retry();

    QSerialPort m_port;
    short m_commPort;
    QString m_settingsText = QStringLiteral("9600,n,8,1");
    CommSettings m_settings;
    long m_handshaking = 0;
    bool m_dtrEnable = false;
    short m_inputLen = 0;
    QTimer m_raiseAgain;
    std::int64_t m_lostAtMs = 0;
    // Runs exactly while the port is lost, looking at the clock now and
    // then; the retry itself waits for kRetryMs of the clock.
    QTimer m_retry;
};

} // namespace platform
