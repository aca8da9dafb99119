#include "platform/serial/CCMSCommCtrl.h"

#include "platform/os/Clock.h"
#include "platform/serial/SerialDevice.h"

#include <algorithm>

namespace platform {
namespace {

QSerialPort::Parity QtParity(CommParity parity)
{
    switch (parity) {
    case CommParity::Even: return QSerialPort::EvenParity;
    case CommParity::Odd: return QSerialPort::OddParity;
    case CommParity::Mark: return QSerialPort::MarkParity;
    case CommParity::Space: return QSerialPort::SpaceParity;
    case CommParity::None: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits QtStopBits(CommStopBits stopBits)
{
    switch (stopBits) {
    case CommStopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case CommStopBits::Two: return QSerialPort::TwoStop;
    case CommStopBits::One: break;
    }
    return QSerialPort::OneStop;
}

QSerialPort::FlowControl QtFlowControl(long handshaking)
{
    switch (handshaking) {
    case 1: return QSerialPort::SoftwareControl;
    case 2: return QSerialPort::HardwareControl;
    default: return QSerialPort::NoFlowControl;
    }
}

// How soon input that a handler left waiting is announced again: often
// enough to follow a busy handler closely, seldom enough to cost nothing
// while a box keeps it busy.
constexpr int kRaiseAgainMs = 50;
// How often a lost port looks at the clock for its next try.
constexpr int kRetryLookMs = 250;

} // namespace

CCMSCommCtrl::CCMSCommCtrl(short commPort, QObject* parent)
    : QObject(parent), m_commPort(commPort)
{
    m_raiseAgain.setSingleShot(true);
    m_raiseAgain.setInterval(kRaiseAgainMs);
    connect(&m_port, &QSerialPort::readyRead, this, &CCMSCommCtrl::RaiseOnComm);
    connect(&m_raiseAgain, &QTimer::timeout, this, &CCMSCommCtrl::RaiseOnComm);
    m_retry.setInterval(kRetryLookMs);
    connect(&m_retry, &QTimer::timeout, this, &CCMSCommCtrl::Retry);
    // Queued: the port is closed after Qt has finished with the failed read.
    connect(&m_port, &QSerialPort::errorOccurred, this, &CCMSCommCtrl::Failed, Qt::QueuedConnection);
}

// A hung-up or vanished device keeps reporting its end: the port is closed
// so that nothing polls it, and tried again later.
void CCMSCommCtrl::Failed(QSerialPort::SerialPortError error)
{
    if (!m_port.isOpen()
        || (error != QSerialPort::ResourceError && error != QSerialPort::ReadError
            && error != QSerialPort::WriteError))
        return;
    const QString reason = m_port.errorString();
    m_raiseAgain.stop();
    m_port.close();
    m_lostAtMs = Clock::Instance().TickMs();
    m_retry.start();
    emit PortLost(reason);
}

void CCMSCommCtrl::Retry()
{
    if (Clock::Instance().TickMs() - m_lostAtMs < kRetryMs)
        return;
    m_lostAtMs = Clock::Instance().TickMs();
    if (!Open())
        return;
    m_retry.stop();
    emit PortBack();
    if (m_port.bytesAvailable() > 0)
        RaiseOnComm();
}

void CCMSCommCtrl::RaiseOnComm()
{
    emit OnComm();
    if (m_port.isOpen() && m_port.bytesAvailable() > 0)
        m_raiseAgain.start();
}

void CCMSCommCtrl::SetCommPort(short port)
{
    m_commPort = port;
}

void CCMSCommCtrl::SetSettings(const QString& settings)
{
    const auto parsed = ParseCommSettings(settings.toStdString());
    if (!parsed)
        return;
    m_settingsText = settings;
    m_settings = *parsed;
    if (m_port.isOpen())
        ApplyLine();
}

void CCMSCommCtrl::SetHandshaking(long handshaking)
{
    m_handshaking = handshaking;
    if (m_port.isOpen())
        m_port.setFlowControl(QtFlowControl(m_handshaking));
}

void CCMSCommCtrl::SetDTREnable(bool enable)
{
    m_dtrEnable = enable;
    // A pseudo-terminal has no DTR line: the refusal is no failure of the port.
    if (m_port.isOpen() && !m_port.setDataTerminalReady(enable))
        m_port.clearError();
}

void CCMSCommCtrl::SetInputLen(short length)
{
    m_inputLen = length;
}

short CCMSCommCtrl::GetInBufferCount() const
{
    return short(std::min<qint64>(m_port.bytesAvailable(), 32767));
}

void CCMSCommCtrl::ReadDevice()
{
    if (m_port.isOpen())
        m_port.waitForReadyRead(0);
}

QString CCMSCommCtrl::DevicePath() const
{
    return SerialDevicePath(m_commPort);
}

void CCMSCommCtrl::SetPortOpen(bool open)
{
    m_retry.stop();
    if (!open) {
        m_raiseAgain.stop();
        m_port.close();
        return;
    }
    if (!m_port.isOpen())
        Open();
}

bool CCMSCommCtrl::Open()
{
    m_port.setPortName(DevicePath());
    ApplyLine();
    m_port.setFlowControl(QtFlowControl(m_handshaking));
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    if (!m_port.setDataTerminalReady(m_dtrEnable))
        m_port.clearError();
    return true;
}

void CCMSCommCtrl::ApplyLine()
{
    m_port.setBaudRate(m_settings.baudRate);
    m_port.setParity(QtParity(m_settings.parity));
    m_port.setDataBits(QSerialPort::DataBits(m_settings.dataBits));
    m_port.setStopBits(QtStopBits(m_settings.stopBits));
}

void CCMSCommCtrl::SetOutput(const QByteArray& bytes)
{
    if (!m_port.isOpen())
        return;
    m_port.write(bytes);
    m_port.flush();
}

QString CCMSCommCtrl::GetInput()
{
    if (!m_port.isOpen())
        return {};
    const qint64 length = m_inputLen > 0 ? m_inputLen : m_port.bytesAvailable();
    return QString::fromLatin1(m_port.read(length));
}

} // namespace platform
