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
//
// At most kInBufferBytes received characters wait. What a gage sends beyond
// that is refused whole records at a time (from the record that did not fit
// up to its line end), counted, and TooFast is raised: memory stays bounded
// however fast or long a gage sends.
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
    ~CCMSCommCtrl() override;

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
    static constexpr int kInBufferBytes = 4096;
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

    // The handler left input waiting after a turn of its own choosing:
    // OnComm is raised again as soon as the event loop has served the rest.
    void ContinueSoon();
    // Whether an open control of the program holds received characters.
    static bool AnyInputWaiting();

signals:
    void OnComm();
    // The port failed and was closed; `reason` is the system's word for it.
    void PortLost(const QString& reason);
    // A lost port opened again.
    void PortBack();
    // Records were refused because kInBufferBytes were waiting: `refused`
    // counts them since input last stopped waiting; `first` marks the first
    // refusal of that stretch.
    void TooFast(int refused, bool first);

private:
    void ApplyLine();
    void RaiseOnComm();
    bool Open();
    void Failed(QSerialPort::SerialPortError error);
    void Retry();
    // Moves what the device delivered into m_received, refusing what does
    // not fit.
    void TakeReceived();
    void Refuse(QByteArrayView bytes);

    QSerialPort m_port;
    QByteArray m_received;
    // Bytes are refused up to the next line end: the record that did not fit.
    bool m_refusing = false;
    bool m_lastRefusedCr = false;
    int m_refusedRecords = 0;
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
