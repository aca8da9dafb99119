// The Gage Info page on a pseudo-terminal pair per port: opening, sending,
// reading and closing by hand.
#include "setup/partinfo/CInfoViewGage.h"

#include "document/QuorinDoc.h"
#include "entry/gage/CommManagerDlg.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/support/GageRecordingApp.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/ScriptedPrompts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace platform;
using testing_support::PseudoTerminal;
using testing_support::ScopedCommDevice;
using Page = CInfoViewGage;

namespace {

// Two pseudo-terminals take the place of ports 1 and 2, and the page is driven through its buttons
// while the tests send and collect bytes at the terminals' far ends. Messages go to scripted
// prompts, so a test that expects one queues its answer before the press that raises it.
class GageInfoPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // port that has no device path.
        ASSERT_FALSE(m_Gage1.Path().isEmpty());
        ASSERT_FALSE(m_Gage2.Path().isEmpty());
    }

    void Press(int id) { ASSERT_TRUE(PressButton(m_Page.get(), id)); }
    QLineEdit* Box(int id) const { return Control<QLineEdit>(m_Page.get(), id); }
    bool SendOffered() const
    {
        return Control<QPushButton>(m_Page.get(), Page::kSendToCom2Id)->isEnabled() && Box(Page::kCom2TextId)->isEnabled();
    }

    testing_support::ScriptedPrompts m_Prompts;
    ScopedManualClock m_Clock;
    QTemporaryDir m_Dir;
    PseudoTerminal m_Gage1;
    PseudoTerminal m_Gage2;
    // Members are built in declaration order: the terminals first, then the mappings that need
    // their paths, then the page. Destruction runs backwards, so the page goes while its devices
    // still exist.
    ScopedCommDevice m_Device1{1, m_Gage1.Path()};
    ScopedCommDevice m_Device2{2, m_Gage2.Path()};
    std::unique_ptr<Page> m_Page = std::make_unique<Page>();
};

TEST_F(GageInfoPage, TextTypedForPortTwoGoesOutWithALineEnd)
{
    EXPECT_FALSE(SendOffered());
    Press(Page::kOpenPortsId);
    ASSERT_TRUE(SendOffered());
    Box(Page::kCom2TextId)->setText("ABC");
    Press(Page::kSendToCom2Id);
    // "ABC" with carriage return and line feed makes the 5 bytes asked for.
    EXPECT_EQ(m_Gage2.Received(5), "ABC\r\n");
    EXPECT_EQ(m_Gage1.ReceivedUntilQuiet(50), QByteArray());
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(GageInfoPage, ReadShowsWhatWaitsAtEachPortUpToANul)
{
    Press(Page::kOpenPortsId);
    m_Gage1.Send("+012.345");
    // The explicit length keeps the NUL and "CD" in the array; without it only "AB" would be sent
    // and the cut at the NUL would go untested.
    m_Gage2.Send(QByteArray("AB\0CD", 5));
    // The read does not wait for data, so the bytes must have arrived before the button is
    // pressed.
    ASSERT_TRUE(m_Gage1.SentArrived());
    ASSERT_TRUE(m_Gage2.SentArrived());
    Press(Page::kReadPortsId);
    EXPECT_EQ(Box(Page::kCom1DataId)->text(), "+012.345");
    EXPECT_EQ(Box(Page::kCom2DataId)->text(), "AB");
    // Nothing waiting: the read comes back at once with nothing.
    Press(Page::kReadPortsId);
    EXPECT_EQ(Box(Page::kCom1DataId)->text(), "");
    // The "CD" behind the NUL is dropped, not kept for the next read.
    EXPECT_EQ(Box(Page::kCom2DataId)->text(), "");
}

TEST_F(GageInfoPage, ClosedPortsAreNeitherReadNorWrittenAndCloseTwiceHarmlessly)
{
    Press(Page::kOpenPortsId);
    m_Gage1.Send("7.5");
    ASSERT_TRUE(m_Gage1.SentArrived());
    Press(Page::kReadPortsId);
    Press(Page::kClosePortsId);
    Press(Page::kClosePortsId);
    EXPECT_FALSE(SendOffered());
    m_Gage1.Send("8.5");
    Press(Page::kReadPortsId);
    // Reading a closed port leaves the former text, whereas an open port with nothing waiting
    // empties the box.
    EXPECT_EQ(Box(Page::kCom1DataId)->text(), "7.5");
    // The send button is disabled by now, so the text is set on the page and the handler called
    // directly.
    m_Page->m_Com2Text = "XYZ";
    m_Page->OnSendToCom2();
    EXPECT_EQ(m_Gage2.ReceivedUntilQuiet(50), QByteArray());
}

TEST_F(GageInfoPage, APortThatCannotBeOpenedIsToldAndTheOtherOpensAllTheSame)
{
    const QString missing = m_Dir.filePath("ttyGone");
    ScopedCommDevice gone(1, missing);
    m_Prompts.Answer(IDOK);
    Press(Page::kOpenPortsId);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Unable to open the port " + missing + ".\n\nNo such file or directory");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
    // Sending needs port 2 alone, so the failure of port 1 does not disable it.
    EXPECT_TRUE(SendOffered());
}

TEST_F(GageInfoPage, APortTheGageInputHoldsIsToldAsBusy)
{
    GageRecordingApp app;
    CCommManagerDlg manager;
    CQuorinDoc doc;
    // The gage input takes port 2 first, so the page's own attempt meets a device in use.
    manager.CommSignup(&doc, 2, "9600,n,8,1", 0, "", 0, 0, 1, 6, 0, 0, "");
    ASSERT_TRUE(manager.CommCtrl(2).GetPortOpen());
    m_Prompts.Answer(IDOK);
    Press(Page::kOpenPortsId);
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList{"Unable to open the port " + m_Gage2.Path() + ".\n\nDevice or resource busy"});
    EXPECT_FALSE(SendOffered());
    m_Gage1.Send("1.5");
    ASSERT_TRUE(m_Gage1.SentArrived());
    Press(Page::kReadPortsId);
    EXPECT_EQ(Box(Page::kCom1DataId)->text(), "1.5");
    // doc is declared after manager and so destroyed before it; signing out here ends the signup
    // while doc still exists.
    manager.CommSignout(&doc, 2);
}

TEST_F(GageInfoPage, ThePortsAreFreeOnceThePageIsGone)
{
    Press(Page::kOpenPortsId);
    // Close is not pressed, so destroying the page has to release the ports by itself.
    m_Page.reset();
    for (const QString& path : {m_Gage1.Path(), m_Gage2.Path()}) {
        QSerialPort again(path);
        EXPECT_TRUE(again.open(QIODevice::ReadWrite)) << path.toStdString();
    }
}

} // namespace
