/*
 * Lets the user try out two serial ports by hand: open them, send a line to the second, read what
 * has arrived and close them. The two port objects belong to the page, and their open state
 * decides what the buttons do. Opening and closing both end in ShowPortStates, which brings the
 * labels and the send controls into line with that state.
 */
#include "setup/partinfo/CInfoViewGage.h"

#include "platform/serial/SerialDevice.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cerrno>
#include <cstring>

#include "ui_dlg158.h"

using platform::CCMSCommCtrl;
using platform::Control;

namespace {

// Baud rate, parity, data bits and stop bits. Both ports use it, and ShowPortStates prints the
// same text.
constexpr const char* kSettings = "9600,n,8,1";

// What waits at an open port, at most kMaxRead characters, without waiting
// for more; a NUL ends the text.
QString ReadWaiting(CCMSCommCtrl& port)
{
    port.ReadDevice();
    port.SetInputLen(CInfoViewGage::kMaxRead);
    const QString data = port.GetInput();
    // For example "12.5", a NUL and "ab" give "12.5"; the characters after the NUL are dropped.
    const qsizetype nul = data.indexOf(QChar(0));
    return nul < 0 ? data : data.left(nul);
}

} // namespace

CInfoViewGage::CInfoViewGage(QWidget* parent) : platform::PropertyPage("Gage Info", parent)
{
    Ui::dlg158 ui;
    ui.setupUi(this);
    connect(Control<QPushButton>(this, kOpenPortsId), &QPushButton::clicked, this, &CInfoViewGage::OnOpenPorts);
    connect(Control<QPushButton>(this, kClosePortsId), &QPushButton::clicked, this, &CInfoViewGage::OnClosePorts);
    connect(Control<QPushButton>(this, kSendToCom2Id), &QPushButton::clicked, this, &CInfoViewGage::OnSendToCom2);
    connect(Control<QPushButton>(this, kReadPortsId), &QPushButton::clicked, this, &CInfoViewGage::OnReadPorts);
    ShowPortStates();
}

// The labels that OnClosePorts updates still exist here, since child widgets are deleted later, by
// the QWidget destructor.
CInfoViewGage::~CInfoViewGage() { OnClosePorts(); }

void CInfoViewGage::LoadValues()
{
    const std::pair<int, const QString*> boxes[] = {
        {kCom1TextId, &m_Com1Text}, {kCom2TextId, &m_Com2Text}, {kCom1DataId, &m_Com1Data}, {kCom2DataId, &m_Com2Data}};
    for (const auto& [id, text] : boxes)
        Control<QLineEdit>(this, id)->setText(*text);
}

bool CInfoViewGage::StoreValues()
{
    // Only the two typed texts are taken back; the data boxes are filled from what the ports
    // delivered.
    m_Com1Text = Control<QLineEdit>(this, kCom1TextId)->text();
    m_Com2Text = Control<QLineEdit>(this, kCom2TextId)->text();
    return true;
}

void CInfoViewGage::OnOpenPorts()
{
    OpenPort(m_Com1);
    OpenPort(m_Com2);
    ShowPortStates();
}

// A port that cannot be opened is told with its device and the reason; the
// other port is tried all the same.
void CInfoViewGage::OpenPort(CCMSCommCtrl& port)
{
    // A port that is already open is left alone, so the button can be pressed again to retry just
    // the other one.
    if (port.GetPortOpen())
        return;
    const int number = port.GetCommPort();
    int reason = platform::ProbeSerialPort(number);
    if (reason == 0) {
        port.SetSettings(kSettings);
        port.SetPortOpen(true);
        // The probe can succeed and the opening still fail. The state is therefore read back, and
        // EIO serves as the reason because the probe gave none.
        if (!port.GetPortOpen())
            reason = EIO;
    }
    if (reason != 0)
        platform::AfxMessageBox(QString("Unable to open the port %1.\n\n%2")
                                    .arg(platform::SerialDevicePath(number), QString::fromLocal8Bit(std::strerror(reason))));
}

void CInfoViewGage::OnClosePorts()
{
    m_Com1.SetPortOpen(false);
    m_Com2.SetPortOpen(false);
    ShowPortStates();
}

void CInfoViewGage::OnSendToCom2()
{
    // Fetches the text now in the box; otherwise the text from the last store would be sent.
    StoreValues();
    // Ends the text with carriage return and line feed and sends one byte per character: "R1" goes
    // out as four bytes. Characters outside Latin-1 cannot be sent as typed.
    m_Com2.SetOutput((m_Com2Text + "\r\n").toLatin1());
}

void CInfoViewGage::OnReadPorts()
{
    // An open port's data replaces what was shown, even when nothing is waiting; a closed port
    // keeps the data last read.
    if (m_Com1.GetPortOpen())
        m_Com1Data = ReadWaiting(m_Com1);
    if (m_Com2.GetPortOpen())
        m_Com2Data = ReadWaiting(m_Com2);
    LoadValues();
}

// The device and settings of each port, and whether the page holds it open;
// sending to port 2 is offered only while it is open.
void CInfoViewGage::ShowPortStates()
{
    const std::pair<CCMSCommCtrl*, int> lines[] = {{&m_Com1, kPort1LineId}, {&m_Com2, kPort2LineId}};
    for (const auto& [port, id] : lines)
        Control<QLabel>(this, id)->setText(QString("Com %1: %2 at %3, %4")
                                               .arg(port->GetCommPort())
                                               .arg(platform::SerialDevicePath(port->GetCommPort()), kSettings,
                                                    port->GetPortOpen() ? "open" : "closed"));
    const bool com2Open = m_Com2.GetPortOpen();
    Control<QPushButton>(this, kSendToCom2Id)->setEnabled(com2Open);
    Control<QLineEdit>(this, kCom2TextId)->setEnabled(com2Open);
}
