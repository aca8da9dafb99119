// The serial control on a pseudo-terminal: the gage sits on the far end.
#include "platform/serial/CCMSCommCtrl.h"
#include "platform/serial/SerialDevice.h"
#include "tests/support/PseudoTerminal.h"

#include <QSerialPort>
#include <cerrno>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::PseudoTerminal;
using testing_support::PumpUntil;
using testing_support::ScopedCommDevice;

namespace {

class SerialControl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_Gage.Path().isEmpty()); }

    // The control of port 3, open on the pseudo-terminal.
    void Open(const QString& settings = "9600,n,8,1")
    {
        m_Ctrl.SetSettings(settings);
        m_Ctrl.SetPortOpen(true);
        ASSERT_TRUE(m_Ctrl.GetPortOpen());
    }

    PseudoTerminal m_Gage;
    ScopedCommDevice m_Device{3, m_Gage.Path()};
    CCMSCommCtrl m_Ctrl{3};
};

TEST(SerialDevicePath, PortNIsTtySNMinusOneUnlessTheEnvironmentNamesAnother)
{
    EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(SerialDevicePath(6), "/dev/ttyS5");
    ScopedCommDevice usb(2, "/dev/ttyUSB0");
    EXPECT_EQ(SerialDevicePath(2), "/dev/ttyUSB0");
    EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");
}

TEST_F(SerialControl, OpensWithItsLineSettings)
{
    Open("4800,o,7,2");
    // A pseudo-terminal keeps eight data bits without parity; speed, parity
    // sense and stop bits show.
    const termios line = m_Gage.Line();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B4800));
    EXPECT_TRUE(line.c_cflag & PARODD);
    EXPECT_TRUE(line.c_cflag & CSTOPB);
}

TEST_F(SerialControl, SettingsChangedWhileOpenApplyAtOnce)
{
    Open();
    m_Ctrl.SetSettings("1200,e,8,2");
    const termios line = m_Gage.Line();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B1200));
    EXPECT_FALSE(line.c_cflag & PARODD);
    EXPECT_TRUE(line.c_cflag & CSTOPB);
}

TEST_F(SerialControl, HandshakingSelectsNoneXonXoffOrHardwareFlowControl)
{
    struct Case {
        long handshaking;
        bool xonXoff;
        bool rtsCts;
    };
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    for (const Case& c : cases) {
        m_Ctrl.SetHandshaking(c.handshaking);
        Open();
        const termios line = m_Gage.Line();
        EXPECT_EQ(bool(line.c_iflag & IXON) && bool(line.c_iflag & IXOFF), c.xonXoff) << c.handshaking;
        EXPECT_EQ(bool(line.c_cflag & CRTSCTS), c.rtsCts) << c.handshaking;
        m_Ctrl.SetPortOpen(false);
    }
}

TEST_F(SerialControl, AnInvalidSettingsTextKeepsTheSettingsBefore)
{
    m_Ctrl.SetSettings("2400,n,8,1");
    m_Ctrl.SetSettings("fast please");
    EXPECT_EQ(m_Ctrl.GetSettings(), "2400,n,8,1");
    m_Ctrl.SetPortOpen(true);
    const termios line = m_Gage.Line();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B2400));
}

TEST_F(SerialControl, CharactersFromTheGageRaiseOnCommAndInputTakesInputLenOfThem)
{
    Open();
    int events = 0;
    QObject::connect(&m_Ctrl, &CCMSCommCtrl::OnComm, [&] { ++events; });
    m_Gage.Send("12.5\r");
    ASSERT_TRUE(PumpUntil([&] { return m_Ctrl.GetInBufferCount() == 5; }));
    EXPECT_GT(events, 0);

    m_Ctrl.SetInputLen(1);
    EXPECT_EQ(m_Ctrl.GetInput(), "1");
    EXPECT_EQ(m_Ctrl.GetInBufferCount(), 4);
    m_Ctrl.SetInputLen(m_Ctrl.GetInBufferCount());
    EXPECT_EQ(m_Ctrl.GetInput(), "2.5\r");
    EXPECT_EQ(m_Ctrl.GetInBufferCount(), 0);
}

TEST_F(SerialControl, InputThatAHandlerLeavesWaitingRaisesOnCommAgain)
{
    Open();
    // The handler is busy with other input at first and takes nothing.
    bool busy = true;
    QString taken;
    QObject::connect(&m_Ctrl, &CCMSCommCtrl::OnComm, [&] {
        if (!busy)
            taken += m_Ctrl.GetInput();
    });
    m_Gage.Send("12.5\r");
    ASSERT_TRUE(PumpUntil([&] { return m_Ctrl.GetInBufferCount() == 5; }));
    // Nothing more arrives: only the control's own reminder reaches it now.
    busy = false;
    ASSERT_TRUE(PumpUntil([&] { return !taken.isEmpty(); }));
    EXPECT_EQ(taken, "12.5\r");
    EXPECT_EQ(m_Ctrl.GetInBufferCount(), 0);
}

// A gage that sends more than may wait: the records that fit wait whole,
// those beyond are refused whole and counted, and once nothing waits a new
// stretch is counted afresh.
TEST_F(SerialControl, RecordsBeyondWhatMayWaitAreRefusedWholeAndCounted)
{
    Open();
    QList<std::pair<int, bool>> tooFast;
    QObject::connect(&m_Ctrl, &CCMSCommCtrl::TooFast, [&](int refused, bool first) { tooFast.append({refused, first}); });
    // 17 bytes: 240 fit in 4096, and the 241st up to its CR.
    const QByteArray record = "GAGE001 12.3456\r\n";
    m_Gage.Send(record.repeated(400));
    ASSERT_TRUE(PumpUntil([&] { return !tooFast.isEmpty() && tooFast.last().first == 159; })) << tooFast.size();
    EXPECT_TRUE(tooFast.first().second);
    for (qsizetype i = 1; i < tooFast.size(); ++i)
        EXPECT_FALSE(tooFast[i].second);
    EXPECT_LE(m_Ctrl.GetInBufferCount(), CCMSCommCtrl::kInBufferBytes);
    m_Ctrl.SetInputLen(0);
    const QStringList waiting = m_Ctrl.GetInput().split('\n', Qt::SkipEmptyParts);
    // Line ends of refused records may wait alone: they end no record.
    EXPECT_EQ(waiting.count("GAGE001 12.3456\r"), 241);
    EXPECT_EQ(waiting.size(), 241);

    const qsizetype before = tooFast.size();
    m_Gage.Send(record.repeated(300));
    ASSERT_TRUE(PumpUntil([&] { return tooFast.last().first == 59; }));
    EXPECT_TRUE(tooFast[before].second);
}

// A record that began before the stretch of refused input does not join
// the one after it.
TEST_F(SerialControl, TheRecordThatDidNotFitIsRefusedWhole)
{
    Open();
    int refused = 0;
    QObject::connect(&m_Ctrl, &CCMSCommCtrl::TooFast, [&](int count, bool) { refused = count; });
    const QByteArray filler = QByteArray(4090, 'x') + "\r";
    m_Gage.Send(filler + "12.34");
    ASSERT_TRUE(PumpUntil([&] { return m_Ctrl.GetInBufferCount() == 4096; }));
    m_Gage.Send("56\r7.5\r");
    ASSERT_TRUE(PumpUntil([&] { return refused == 1; }));
    m_Ctrl.SetInputLen(0);
    EXPECT_EQ(m_Ctrl.GetInput(), QString::fromLatin1(filler) + "7.5\r");
    m_Gage.Send("8.5\r");
    ASSERT_TRUE(PumpUntil([&] { return m_Ctrl.GetInBufferCount() == 4; }));
    EXPECT_EQ(m_Ctrl.GetInput(), "8.5\r");
}

// A gage that ends its records with ";;" rather than a line end is refused
// and counted the same way, and taken again once there is room.
TEST_F(SerialControl, RecordsEndedBySemicolonPairsAreRefusedWholeToo)
{
    Open();
    int refused = 0;
    QObject::connect(&m_Ctrl, &CCMSCommCtrl::TooFast, [&](int count, bool) { refused = count; });
    m_Gage.Send(QByteArray("12.5;;").repeated(700)); // 4,200 bytes: 682 fit
    ASSERT_TRUE(PumpUntil([&] { return refused == 18; })) << refused;
    m_Ctrl.SetInputLen(0);
    EXPECT_EQ(m_Ctrl.GetInput(), QString("12.5;;").repeated(682));
    m_Gage.Send("7.5;;");
    ASSERT_TRUE(PumpUntil([&] { return m_Ctrl.GetInBufferCount() == 5; }));
    EXPECT_EQ(m_Ctrl.GetInput(), "7.5;;");
}

TEST_F(SerialControl, OutputWritesExactlyTheCharactersGiven)
{
    Open();
    m_Ctrl.SetOutput("Q");
    m_Ctrl.SetOutput("Z");
    EXPECT_EQ(m_Gage.Received(2), "QZ");
    m_Ctrl.SetOutput(QByteArray("\x1b" "P\xb5\r"));
    EXPECT_EQ(m_Gage.Received(4), QByteArray("\x1b" "P\xb5\r"));
    // Bytes go out as they are: a euro sign in UTF-8.
    m_Ctrl.SetOutput(QByteArray("\xE2\x82\xAC"));
    EXPECT_EQ(m_Gage.Received(3), QByteArray("\xE2\x82\xAC"));
}

TEST_F(SerialControl, ClosingEndsTheOpenState)
{
    Open();
    m_Ctrl.SetPortOpen(false);
    EXPECT_FALSE(m_Ctrl.GetPortOpen());
    EXPECT_EQ(m_Ctrl.GetInput(), "");
}

TEST_F(SerialControl, AMissingDeviceDoesNotOpen)
{
    ScopedCommDevice missing(3, "/nonexistent/ttyGage");
    m_Ctrl.SetPortOpen(true);
    EXPECT_FALSE(m_Ctrl.GetPortOpen());
    EXPECT_EQ(ProbeSerialPort(3), ENOENT);
}

TEST_F(SerialControl, TheProbeFindsAFreePortFreeAndLeavesItSo)
{
    EXPECT_EQ(ProbeSerialPort(3), 0);
    Open();
}

TEST_F(SerialControl, ThePortIsHeldByOneOpenerAtATime)
{
    QSerialPort other(m_Gage.Path());
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    EXPECT_EQ(ProbeSerialPort(3), EBUSY);
    m_Ctrl.SetPortOpen(true);
    EXPECT_FALSE(m_Ctrl.GetPortOpen());
    other.close();
    Open();
    EXPECT_EQ(ProbeSerialPort(3), EBUSY);
}

} // namespace
