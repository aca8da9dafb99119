// Documents signing up for gage input and out of it, with the gages on
// pseudo-terminals.
#include "document/QuorinDoc.h"
#include "entry/gage/CommManagerDlg.h"
#include "platform/os/Clock.h"
#include "tests/support/GageRecordingApp.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/ScriptedPrompts.h"

#include <QFile>
#include <QSerialPort>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <array>
#include <memory>

using namespace platform;
using testing_support::PseudoTerminal;
using testing_support::PumpUntil;
using testing_support::ScopedCommDevice;

namespace {

// Captions of the trace boxes of signing up and signing out, compared letter by letter in the
// trace test.
const char* const kSignup = "Comm Signup. TRACE=1, Set TRACE=0 to cancel";
const char* const kSignout = "Comm Signout. TRACE=1, Set TRACE=0 to cancel";
constexpr unsigned kTraceFlags = MB_OKCANCEL | MB_ICONINFORMATION | MB_TASKMODAL;

// Every wait of the program, with whether gage input was suspended during it.
class WatchingClock : public ScopedManualClock {
public:
    // The flag is noted before the base class moves the time on, so each entry shows the state in
    // which that wait began.
    void Sleep(int ms) override
    {
        m_Waits << std::pair(ms, SharedState().m_CommSuspended);
        ScopedManualClock::Sleep(ms);
    }
    QList<std::pair<int, bool>> m_Waits;
};

// Port 2 leads to a pseudo-terminal whose other end the tests hold as the gage. Time is a manual
// clock, so waits show up in TickMs, and every message box takes its answer from m_Prompts.
// Documents are made on demand by Doc, signed up with SignUp and signed out on m_Manager directly.
class GageManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a pseudo-terminal nothing here can work; a fatal failure in SetUp keeps the test
        // body from running.
        ASSERT_FALSE(m_Gage.Path().isEmpty());
        // Port 7 looks for its data file in this folder, so each test gets a temporary one of its
        // own.
        m_App.m_WorkingFolder = m_Dir.path();
        // Received characters stay waiting in their control, where these
        // tests read them.
        m_Manager.SetRecordHandling([](int, const QString&) { return false; });
    }

    // A document of Part file P<n>.MDB, characteristic "Bore <n> ---- Lathe".
    CQuorinDoc* Doc(int n)
    {
        // Creates every document up to n, so Doc(3) on an empty list makes 0 to 3 and a document's
        // number equals its place. The guest list holds plain pointers to them; the unique_ptr
        // keeps those valid when the vector grows.
        while (int(m_Docs.size()) <= n) {
            auto doc = std::make_unique<CQuorinDoc>();
            doc->m_PartFilePath = QString("/parts/P%1.MDB").arg(m_Docs.size());
            doc->m_CurrentChar = QString("Bore %1 ---- Lathe").arg(m_Docs.size());
            m_Docs.push_back(std::move(doc));
        }
        return m_Docs[n].get();
    }

    // The fixed values are, in order, no handshake, the gage ID at position 1 with the length of
    // gageId, the sample at 3 with length 6, and record lengths from 8 to 20. The trace test
    // expects the same numbers in its first box, so a change here has to be made there too.
    void SignUp(int n, int port, const QString& parms = "9600,n,8,1", const QString& formula = "",
                const QString& gageId = "")
    {
        m_Manager.CommSignup(Doc(n), port, parms, 0, gageId, 1, int(gageId.size()), 3, 6, 8, 20, formula);
    }

    // Only the first m_GuestCount entries are in use. The list keeps its order, so comparing it
    // also checks the order of the guests.
    QList<CQuorinDoc*> Guests() const
    {
        QList<CQuorinDoc*> docs;
        for (int i = 0; i < m_Manager.m_GuestCount; ++i)
            docs << m_Manager.m_GuestList[i].m_pDoc;
        return docs;
    }

    CCMSCommCtrl& Port2() { return m_Manager.CommCtrl(2); }
    // The speed is read from the terminal line itself, so it shows what was really set and not
    // what the control reports.
    speed_t Speed() const
    {
        const termios line = m_Gage.Line();
        return cfgetospeed(&line);
    }

    testing_support::ScriptedPrompts m_Prompts;
    WatchingClock m_Clock;
    QTemporaryDir m_Dir;
    PseudoTerminal m_Gage;
    // Has to be declared after m_Gage, because its initializer asks that member for its path and
    // members are built in the order of declaration.
    ScopedCommDevice m_Device{2, m_Gage.Path()};
    GageRecordingApp m_App;
    CCommManagerDlg m_Manager;
    std::vector<std::unique_ptr<CQuorinDoc>> m_Docs;
};

TEST_F(GageManager, PortZeroListsNothingAndOpensNothing)
{
    // Port 0 means no gage. Signing out of it is silent too, although the document was never
    // listed.
    SignUp(0, 0);
    EXPECT_EQ(m_Manager.m_GuestCount, 0);
    for (int port = 1; port <= 8; ++port)
        EXPECT_FALSE(m_Manager.CommCtrl(port).GetPortOpen());
    m_Manager.CommSignout(Doc(0), 0);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(GageManager, TheFirstGuestOpensThePortWithItsSettingsAndDrainsWhatWaited)
{
    // Sent before the port is open, so that there is something waiting to be drained.
    m_Gage.Send("old reading\r");
    // Set beforehand to show that signing up clears it.
    m_App.m_CommSuspended = true;
    SignUp(0, 2, "4800,o,7,2", "", "G1");

    ASSERT_TRUE(Port2().GetPortOpen());
    // A pseudo-terminal keeps eight data bits without parity; speed, parity
    // sense and stop bits show.
    const termios line = m_Gage.Line();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B4800));
    EXPECT_TRUE(line.c_cflag & PARODD);
    EXPECT_TRUE(line.c_cflag & CSTOPB);
    EXPECT_TRUE(Port2().GetDTREnable());
    // Opening a port takes one wait of half a second.
    EXPECT_EQ(m_Clock.TickMs(), 500);
    EXPECT_FALSE(m_App.m_CommSuspended);
    // Only this new reading may turn up below; anything left of the old one would stand in front
    // of it.
    m_Gage.Send("7\r");
    ASSERT_TRUE(PumpUntil([&] { return Port2().GetInBufferCount() >= 2; }));
    // An input length of 0 makes GetInput return everything that waits.
    Port2().SetInputLen(0);
    EXPECT_EQ(Port2().GetInput(), "7\r");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());

    ASSERT_EQ(m_Manager.m_GuestCount, 1);
    const CommGuest& guest = m_Manager.m_GuestList[0];
    EXPECT_EQ(guest.m_pDoc, Doc(0));
    EXPECT_EQ(guest.m_Port, 2);
    EXPECT_EQ(guest.m_Parms, "4800,o,7,2");
    EXPECT_EQ(guest.m_GageID, "G1");
    // The length comes from the text "G1" that SignUp was given.
    EXPECT_EQ(guest.m_GageIDLen, 2);
    EXPECT_EQ(guest.m_MaxGageRecLen, 20);
}

TEST_F(GageManager, CharactersFromTheGageReachTheRecordHandlingOfTheirPort)
{
    QList<int> ports;
    // Returning false leaves the characters in the control, which is why all ten can still be read
    // at the end.
    m_Manager.SetRecordHandling([&](int port, const QString& text) {
        EXPECT_TRUE(text.isEmpty());
        ports << port;
        return false;
    });
    SignUp(0, 2);
    // Calls made while the port was being opened do not count.
    ports.clear();
    m_Gage.Send("+0012.345\r");
    ASSERT_TRUE(PumpUntil([&] { return Port2().GetInBufferCount() == 10; }));
    ASSERT_FALSE(ports.isEmpty());
    EXPECT_EQ(ports.first(), 2);
    // The characters may arrive in several pieces, so the number of calls is open; what matters is
    // that each names port 2.
    EXPECT_EQ(ports.count(2), ports.size());
    Port2().SetInputLen(10);
    EXPECT_EQ(Port2().GetInput(), "+0012.345\r");
}

TEST_F(GageManager, ASecondGuestSharesThePortOpenedByTheFirstAndItClosesAfterTheLast)
{
    // The first guest's settings hold while the port is open: the second asks for 1200 and the
    // line stays at 9600, without another wait.
    SignUp(0, 2, "9600,n,8,1");
    SignUp(1, 2, "1200,e,7,2");
    EXPECT_EQ(Guests(), (QList<CQuorinDoc*>{Doc(0), Doc(1)}));
    EXPECT_EQ(Speed(), speed_t(B9600));
    EXPECT_EQ(m_Clock.TickMs(), 500);

    m_Manager.CommSignout(Doc(0), 2);
    EXPECT_TRUE(Port2().GetPortOpen());
    EXPECT_EQ(Guests(), (QList<CQuorinDoc*>{Doc(1)}));
    // Leaving the port open for the other guest costs no wait.
    EXPECT_EQ(m_Clock.TickMs(), 500);

    m_Manager.CommSignout(Doc(1), 2);
    EXPECT_FALSE(Port2().GetPortOpen());
    EXPECT_EQ(m_Manager.m_GuestCount, 0);
    // Closing takes a second wait of 500 ms on top of the one for opening.
    EXPECT_EQ(m_Clock.TickMs(), 1000);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());

    // After the close the next guest opens the port afresh, this time with its own settings.
    SignUp(1, 2, "2400,n,8,1");
    EXPECT_TRUE(Port2().GetPortOpen());
    EXPECT_EQ(Speed(), speed_t(B2400));
}

TEST_F(GageManager, AMissingDeviceIsReportedAndTheDocumentStaysAGuest)
{
    // Port 5 is pointed at a path that does not exist in the temporary folder.
    ScopedCommDevice missing(5, m_Dir.filePath("ttyGone"));
    m_Prompts.Answer(IDOK);
    SignUp(0, 5);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    const PromptRecord& box = m_Prompts.Shown()[0];
    EXPECT_EQ(box.text, "Comm port 5 cannot be opened at this time. Reason=2\n It may be in use by another application.");
    EXPECT_EQ(box.caption, kAppName);
    EXPECT_EQ(box.flags, unsigned(MB_OK));
    EXPECT_FALSE(m_Manager.CommCtrl(5).GetPortOpen());
    // A failed opening does not undo the listing, so the document still has to be signed out.
    EXPECT_EQ(Guests(), (QList<CQuorinDoc*>{Doc(0)}));
    // The wait of 500 ms belongs to a successful opening and is skipped here.
    EXPECT_EQ(m_Clock.TickMs(), 0);
}

TEST_F(GageManager, APortHeldByAnotherProgramIsReportedAsInUse)
{
    // Holds the same device until the end of the test, so the manager's attempt is refused with a
    // reason different from that of a missing path.
    QSerialPort other(m_Gage.Path());
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    m_Prompts.Answer(IDOK);
    SignUp(0, 2);
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList{"Comm port 2 cannot be opened at this time. Reason=16\n It may be in use by another application."});
    EXPECT_FALSE(Port2().GetPortOpen());
}

TEST_F(GageManager, OpenOneOnAPortThatIsReallyOpenTriesAgainAndFindsItHeld)
{
    SignUp(0, 2);
    m_Prompts.Answer({IDOK, IDOK});
    // OPEN=1 makes the manager open a port that it already has open. That attempt fails because
    // the port is held by its own first opening, which stays in use; hence two boxes and a port
    // that is still open.
    SignUp(1, 2, "9600,n,8,1", "open=1");
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{"Port looks open, but might not be.\n\nClick OK to open it.",
                           "Comm port 2 cannot be opened at this time. Reason=16\n It may be in use by another application."}));
    EXPECT_TRUE(Port2().GetPortOpen());
    EXPECT_EQ(m_Manager.m_GuestCount, 2);
}

TEST_F(GageManager, CloseOneClosesAnOpenPortAndLeavesItClosed)
{
    SignUp(0, 2);
    SignUp(1, 2, "9600,n,8,1", "CLOSE=1");
    EXPECT_FALSE(Port2().GetPortOpen());
    // 500 ms for the opening by the first document and 500 for the close asked for by the second.
    EXPECT_EQ(m_Clock.TickMs(), 1000);
    // Closing the port this way removes nobody: both documents stay guests of a closed port.
    EXPECT_EQ(m_Manager.m_GuestCount, 2);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(GageManager, DtrZeroLeavesTheDtrLineAlone)
{
    // Without this option the line is raised on opening, as the test of the first guest shows.
    SignUp(0, 2, "9600,n,8,1", "DTR=0");
    EXPECT_TRUE(Port2().GetPortOpen());
    EXPECT_FALSE(Port2().GetDTREnable());
}

TEST_F(GageManager, TheTraceShowsEveryStepOfOpeningAndClosing)
{
    m_Prompts.Answer({IDOK, IDOK, IDOK, IDOK, IDOK});
    SignUp(0, 2, "9600,n,8,1", "x*2 trace=1 dtr=0", "AB");
    // The boxes in the order in which they appear. The first is shown before the document is
    // listed, so it still counts 0, and the second counts 1.
    const QStringList signup{
        "Comm Signup was called. Port=2, Parms=9600,n,8,1 \n HS=0 (0=None, 1=Xon, 2=Hardware) \n "
        "Sample info: 3, 6 \n Gage info: 'AB', 1, 2 \n Min, Max: 8, 20 \n DocsInGuestList: 0",
        "There is now 1 user on the GuestList.",
        "GetPortOpen returned: 0 (hex: 0)\n\nZERO means it's NOT OPEN yet.",
        "Got a request from:\nPart Number: /parts/P0.MDB\nChar/Process: Bore 0 ---- Lathe\n"
        " to open port 2 at 9600,n,8,1\nComm Port opened OK!\nDTR will Not be Set.",
        "Guest List:\n  Port # 2, GageID = 'AB'\n",
    };
    EXPECT_EQ(m_Prompts.Texts(), signup);
    for (const PromptRecord& box : m_Prompts.Shown()) {
        EXPECT_EQ(box.caption, kSignup);
        EXPECT_EQ(box.flags, unsigned(kTraceFlags));
    }

    m_Prompts.Clear();
    m_Prompts.Answer({IDOK, IDOK, IDOK, IDOK, IDOK});
    // The trace switch belongs to the manager and not to the document, so this sign-up is traced
    // although its formula is empty.
    SignUp(1, 2, "1200,n,8,1", "", "CD");
    // The first two boxes are skipped here; the second is compared on its own below.
    EXPECT_EQ(m_Prompts.Texts().mid(2),
              (QStringList{"GetPortOpen returned: 1 (hex: 1)\n\nNON-ZERO means it looks like it's ALREADY OPEN.\n\n"
                           "Set OPEN=1 to force an OPEN.",
                           "Got another request from /parts/P1.MDB/Bore 1 ---- Lathe to open port 2 at 1200,n,8,1",
                           "Guest List:\n  Port # 2, GageID = 'AB'\n  Port # 2, GageID = 'CD'\n"}));
    EXPECT_EQ(m_Prompts.Texts()[1], "There are now 2 users on the GuestList.");

    m_Prompts.Clear();
    m_Prompts.Answer({IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK});
    // After removing the document the manager goes on through the list and finds the other guest
    // on port 2, which is what keeps the port open.
    m_Manager.CommSignout(Doc(0), 2);
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{"u=0 - About to compare Ports: 2 2 .", "A Port Match was found on the Guest List.",
                           "The User was found on the Guest List and Removed.",
                           "u=1 - About to compare Ports: 2 2 .", "A Port Match was found on the Guest List.",
                           "Another user is using port #2, leaving it open.",
                           "Guest List:\n  Port # 2, GageID = 'CD'\n"}));
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kSignout);

    m_Prompts.Clear();
    m_Prompts.Answer({IDOK, IDOK, IDOK, IDOK, IDOK});
    // The last guest leaves no match behind, so this time the port is closed and the list reported
    // as empty.
    m_Manager.CommSignout(Doc(1), 2);
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{"u=0 - About to compare Ports: 2 2 .", "A Port Match was found on the Guest List.",
                           "The User was found on the Guest List and Removed.", "About to close port #2.",
                           "Guest List is now empty."}));
    EXPECT_FALSE(Port2().GetPortOpen());
}

TEST_F(GageManager, CancelInATraceBoxEndsTheTraceForEveryPortUntilTraceOneAgain)
{
    // Cancel in the second box ends the trace at once: the rest of the same sign-up shows nothing,
    // and neither do the calls that follow.
    m_Prompts.Answer({IDOK, IDCANCEL});
    SignUp(0, 8, "", "TRACE=1");
    EXPECT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_FALSE(m_Manager.m_Trace);
    SignUp(1, 2);
    m_Manager.CommSignout(Doc(1), 2);
    EXPECT_EQ(m_Prompts.Shown().size(), 2);

    // A traced sign-up on port 8 shows three boxes, so the total rises from 2 to 5.
    m_Prompts.Answer({IDOK, IDOK, IDOK});
    SignUp(2, 8, "", "TRACE=1");
    EXPECT_EQ(m_Prompts.Shown().size(), 5);
    // TRACE=0 takes effect before the first box, so even this sign-up stays silent.
    SignUp(3, 8, "", "TRACE=0");
    EXPECT_EQ(m_Prompts.Shown().size(), 5);
}

TEST_F(GageManager, TheFiftyFirstDocumentIsLeftOffTheListSilentlyUnlessTracing)
{
    // The list holds 50 guests. Port 8 fills it without opening a device or waiting.
    for (int n = 0; n < 50; ++n)
        SignUp(n, 8);
    SignUp(50, 8);
    EXPECT_EQ(m_Manager.m_GuestCount, 50);
    EXPECT_FALSE(Guests().contains(Doc(50)));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());

    m_Prompts.Answer({IDOK, IDOK, IDCANCEL});
    SignUp(51, 8, "", "TRACE=1");
    // The warning takes the place of the box that gives the number of users.
    EXPECT_EQ(m_Prompts.Texts()[1], "WARNING! The communications GuestList is FULL!");
    EXPECT_EQ(m_Manager.m_GuestCount, 50);
}

TEST_F(GageManager, AFullListStillOpensTheNewDocumentsPort)
{
    for (int n = 0; n < 50; ++n)
        SignUp(n, 8);
    // Opening the port does not depend on a place in the list. This document's port is open
    // although the document is not a guest.
    SignUp(50, 2);
    EXPECT_TRUE(Port2().GetPortOpen());
}

TEST_F(GageManager, RemovingAGuestFromTheMiddleKeepsTheOrderOfTheOthers)
{
    // The four differ in port or gage ID, so the checks below show that whole entries move up and
    // not just the document pointers.
    SignUp(0, 8, "", "", "A");
    SignUp(1, 7, "", "", "B");
    SignUp(2, 8, "", "", "C");
    SignUp(3, 2, "", "", "D");
    m_Manager.CommSignout(Doc(1), 7);
    EXPECT_EQ(Guests(), (QList<CQuorinDoc*>{Doc(0), Doc(2), Doc(3)}));
    EXPECT_EQ(m_Manager.m_GuestList[1].m_GageID, "C");
    EXPECT_EQ(m_Manager.m_GuestList[2].m_Port, 2);
    // The place freed at the end is cleared, so no stale pointer stays behind the count.
    EXPECT_EQ(m_Manager.m_GuestList[3].m_pDoc, nullptr);
}

TEST_F(GageManager, SigningOutOfAnEmptyListIsReported)
{
    // This box appears without any trace, so it needs an answer of its own.
    m_Prompts.Answer(IDOK);
    m_Manager.CommSignout(Doc(0), 4);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "ERROR! User NOT FOUND in GuestList during a signout request!\nThe Guest List was empty and the "
              "requested port was: 4.\nFrom: Part File: /parts/P0.MDB,  Char: Bore 0 ---- Lathe");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
}

TEST_F(GageManager, ADocumentThatIsNotListedDoesNotCloseThePortOfTheOneThatIs)
{
    SignUp(0, 2);
    // The port matches but the document does not. Closing has to depend on the document being
    // found, or the gage of Doc(0) would be cut off.
    m_Manager.CommSignout(Doc(1), 2);
    EXPECT_TRUE(Port2().GetPortOpen());
    EXPECT_EQ(Guests(), (QList<CQuorinDoc*>{Doc(0)}));
    m_Manager.CommSignout(Doc(0), 2);
    EXPECT_FALSE(Port2().GetPortOpen());
}

TEST_F(GageManager, PortEightIsListedAndTouchesNothing)
{
    // Port 8 is a listing only: no device, no box and no wait, neither on signing up nor on
    // signing out.
    SignUp(0, 8);
    EXPECT_EQ(Guests(), (QList<CQuorinDoc*>{Doc(0)}));
    EXPECT_FALSE(m_Manager.CommCtrl(8).GetPortOpen());
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    m_Manager.CommSignout(Doc(0), 8);
    EXPECT_EQ(m_Manager.m_GuestCount, 0);
    EXPECT_EQ(m_Clock.TickMs(), 0);
}

TEST_F(GageManager, PortSevenAsksAboutAnExistingFileDataFileAndReadsFromItsFirstLineAgain)
{
    // Each row gives whether the file is there beforehand, the answers, the boxes expected and
    // whether the file is left. The row without a file has to come first, because the two rows
    // after it leave one behind.
    struct Case {
        bool exists;
        QList<int> answers;
        QStringList boxes;
        bool remains;
    };
    const QString ask = "Port 7 will read from FILEDATA.TXT. \n\nDo you want to delete the existing FILEDATA.TXT file?";
    const Case cases[] = {
        {false, {}, {}, false},
        {true, {IDNO}, {ask}, true},
        {true, {IDYES, IDCANCEL}, {ask, "Delete now?"}, true},
        {true, {IDYES, IDOK}, {ask, "Delete now?"}, false},
    };
    const QString path = m_Dir.filePath("FileData.txt");
    for (const Case& c : cases) {
        if (c.exists) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("G1 12.5\r\n");
        }
        // Any line but the first will do. It has to be back at 0 in every row, also where the file
        // is kept or was never there.
        m_App.m_FileDataLine = 4;
        m_Prompts.Clear();
        for (int answer : c.answers)
            m_Prompts.Answer(answer);
        SignUp(0, 7);
        EXPECT_EQ(m_Prompts.Texts(), c.boxes);
        EXPECT_EQ(QFile::exists(path), c.remains);
        EXPECT_EQ(m_App.m_FileDataLine, 0);
        // Signs out so that the next row starts again with an empty list.
        m_Manager.CommSignout(Doc(0), 7);
    }
    // The prompts are cleared at the start of each row, so these are the two boxes of the last
    // one.
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "FileData.TXT Source");
    EXPECT_EQ(m_Prompts.Shown()[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL));
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "Comm Signup - Filedata Delete?");
    EXPECT_EQ(m_Prompts.Shown()[1].flags, unsigned(MB_OKCANCEL | MB_ICONQUESTION | MB_TASKMODAL));
}

// Others may plant in the working folder: deleting a FILEDATA.TXT that is a
// link removes the link, never the file it names; a folder there stays and
// the box says why.
TEST_F(GageManager, DeletingAFileDataFileThatIsALinkOrAFolderTouchesNothingElse)
{
    QTemporaryDir outside;
    // Lies outside the working folder; only the link made below leads to it.
    const QString victim = outside.filePath("victim.txt");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("G1 99.9\r\n");
    }
    const QString path = m_Dir.filePath("FileData.txt");
    const QString ask = "Port 7 will read from FILEDATA.TXT. \n\nDo you want to delete the existing FILEDATA.TXT file?";
    ASSERT_TRUE(QFile::link(victim, path));
    m_Prompts.Answer({IDYES, IDOK});
    SignUp(0, 7);
    EXPECT_EQ(m_Prompts.Texts(), QStringList({ask, "Delete now?"}));
    // Both checks are needed. exists follows a link, so if the target had been deleted and the
    // link left, it would also say that nothing is there.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "G1 99.9\r\n");
    m_Manager.CommSignout(Doc(0), 7);

    // Works only because the link of the same name is gone by now.
    ASSERT_TRUE(QDir(m_Dir.path()).mkdir("FileData.txt"));
    m_Prompts.Clear();
    // The third answer is for the box that reports the failure.
    m_Prompts.Answer({IDYES, IDOK, IDOK});
    SignUp(0, 7);
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList({ask, "Delete now?", "FILEDATA.TXT could not be deleted.\n\nIs a directory"}));
    EXPECT_TRUE(QFileInfo(path).isDir());
    m_Manager.CommSignout(Doc(0), 7);
}

TEST_F(GageManager, CommDelayTwoSuspendsInputForTwoSecondsAfterOpening)
{
    m_App.m_SpecialOptions = "commdelay=2";
    SignUp(0, 2);
    EXPECT_FALSE(m_App.m_CommSuspended);
    // Input stays on during the usual wait for opening and is suspended only during the two
    // seconds of the option; afterwards it is on again.
    EXPECT_EQ(m_Clock.m_Waits, (QList<std::pair<int, bool>>{{500, false}, {2000, true}}));
    SignUp(1, 2);
    // The port was already open, so the second document causes no wait at all.
    EXPECT_EQ(m_Clock.m_Waits.size(), 2);
}

TEST_F(GageManager, CommDelayOkLeavesInputSuspendedOnlyAfterOpening)
{
    m_App.m_SpecialOptions = "COMMDELAY=OK";
    SignUp(0, 2);
    // With OK there is no timed delay: the flag is still set when signing up returns, and the
    // clock shows just the 500 ms of the opening.
    EXPECT_TRUE(m_App.m_CommSuspended);
    EXPECT_EQ(m_Clock.TickMs(), 500);
    // Cleared by hand, so that the next sign-up would be seen if it set the flag again. It does
    // not, because it opens nothing.
    m_App.m_CommSuspended = false;
    SignUp(1, 2);
    EXPECT_FALSE(m_App.m_CommSuspended);
}

TEST_F(GageManager, FlushingDiscardsWhatWaitsAndEmptiesThePortsBuffer)
{
    SignUp(0, 2);
    m_Gage.Send("12.5\r13.0\r");
    ASSERT_TRUE(PumpUntil([&] { return Port2().GetInBufferCount() == 10; }));
    // Characters can wait in two places, the control's own buffer and this one, which is indexed
    // by port number. A flush that missed either would mix an old part into the next record.
    m_Manager.m_PortBuffer[2] = U"12.";
    m_Manager.CommFlushInput(2);
    EXPECT_EQ(Port2().GetInBufferCount(), 0);
    EXPECT_TRUE(m_Manager.m_PortBuffer[2].empty());
    // The port still receives after the flush, and nothing old stands before the new character.
    m_Gage.Send("7");
    ASSERT_TRUE(PumpUntil([&] { return Port2().GetInBufferCount() == 1; }));
    EXPECT_EQ(Port2().GetInput(), "7");
}

} // namespace
