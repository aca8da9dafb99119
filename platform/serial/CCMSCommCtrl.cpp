#include "platform/serial/CCMSCommCtrl.h"

#include "platform/os/Clock.h"
#include "platform/serial/SerialDevice.h"

#include <algorithm>
#include <vector>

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

std::vector<const CCMSCommCtrl*>& Controls()
{
    static std::vector<const CCMSCommCtrl*> controls;
    return controls;
}

// Where a record ends: CR, LF, or the pair ";;" that some gages end with
// (the index of its second character).
bool EndsRecord(QByteArrayView bytes, qsizetype i)
{
    return bytes[i] == '\r' || bytes[i] == '\n' || (bytes[i] == ';' && i > 0 && bytes[i - 1] == ';');
}

qsizetype LineEnd(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (EndsRecord(bytes, i))
            return i;
    return -1;
}

qsizetype LastLineEnd(QByteArrayView bytes)
{
    for (qsizetype i = bytes.size() - 1; i >= 0; --i)
        if (EndsRecord(bytes, i))
            return i;
    return -1;
}

} // namespace

CCMSCommCtrl::CCMSCommCtrl(short commPort, QObject* parent)
    : QObject(parent), m_commPort(commPort)
{
    Controls().push_back(this);
    // Qt holds no more than the control lets wait: the rest stays with the
    // device until it is taken in (or refused) on the next delivery.
    m_port.setReadBufferSize(kInBufferBytes);
    m_raiseAgain.setSingleShot(true);
    connect(&m_port, &QSerialPort::readyRead, this, &CCMSCommCtrl::RaiseOnComm);
    connect(&m_raiseAgain, &QTimer::timeout, this, &CCMSCommCtrl::RaiseOnComm);
    m_retry.setInterval(kRetryLookMs);
    connect(&m_retry, &QTimer::timeout, this, &CCMSCommCtrl::Retry);
    // Queued: the port is closed after Qt has finished with the failed read.
    connect(&m_port, &QSerialPort::errorOccurred, this, &CCMSCommCtrl::Failed, Qt::QueuedConnection);
}

CCMSCommCtrl::~CCMSCommCtrl()
{
    std::erase(Controls(), this);
}

bool CCMSCommCtrl::AnyInputWaiting()
{
    return std::any_of(Controls().begin(), Controls().end(), [](const CCMSCommCtrl* c) {
        return c->m_port.isOpen() && (!c->m_received.isEmpty() || c->m_port.bytesAvailable() > 0);
    });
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
    m_received.clear();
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
    TakeReceived();
    emit OnComm();
    if (m_port.isOpen() && !m_received.isEmpty() && !m_raiseAgain.isActive())
        m_raiseAgain.start(kRaiseAgainMs);
}

void CCMSCommCtrl::ContinueSoon()
{
    if (m_port.isOpen())
        m_raiseAgain.start(0);
}

// Complete records that fit wait; from the first record that does not fit
// on, everything up to a line end is refused, so that no record is cut.
void CCMSCommCtrl::TakeReceived()
{
    if (!m_port.isOpen())
        return;
    const QByteArray got = m_port.readAll();
    const int refusedBefore = m_refusedRecords;
    QByteArrayView rest(got);
    while (!rest.isEmpty()) {
        if (m_refusing) {
            const qsizetype end = LineEnd(rest);
            Refuse(end < 0 ? rest : rest.first(end + 1));
            if (end < 0)
                break;
            m_refusing = false;
            rest = rest.sliced(end + 1);
            continue;
        }
        const qsizetype room = kInBufferBytes - m_received.size();
        if (rest.size() <= room) {
            m_received += rest;
            break;
        }
        const qsizetype keep = LastLineEnd(rest.first(room)) + 1;
        m_received += rest.first(keep);
        rest = rest.sliced(keep);
        // The piece of a record after the last line end that waits belongs
        // to the record refused now.
        if (const qsizetype end = LastLineEnd(m_received); end >= 0 && keep == 0)
            m_received.truncate(end + 1);
        // The LF of a CR LF that waits ends no refused record.
        m_lastRefusedCr = m_received.endsWith('\r');
        m_refusing = true;
    }
    if (m_refusedRecords > refusedBefore)
        emit TooFast(m_refusedRecords, refusedBefore == 0);
}

// Counts the records refused: a line end (CR, LF or CR LF, or ";;") ends one.
void CCMSCommCtrl::Refuse(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || (c == '\n' && !m_lastRefusedCr) || (c == ';' && i > 0 && bytes[i - 1] == ';'))
            ++m_refusedRecords;
        m_lastRefusedCr = c == '\r';
    }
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
    return short(std::min<qsizetype>(m_received.size(), 32767));
}

void CCMSCommCtrl::ReadDevice()
{
    if (m_port.isOpen())
        m_port.waitForReadyRead(0);
    TakeReceived();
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
        m_received.clear();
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
    m_received.clear();
    m_refusing = m_lastRefusedCr = false;
    m_refusedRecords = 0;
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
    const qsizetype length = m_inputLen > 0 ? std::min<qsizetype>(m_inputLen, m_received.size()) : m_received.size();
    const QString taken = QString::fromLatin1(m_received.first(length));
    m_received.remove(0, length);
    // A stretch of input too fast to take ends when nothing waits.
    if (m_received.isEmpty())
        m_refusedRecords = 0;
    return taken;
}

} // namespace platform
