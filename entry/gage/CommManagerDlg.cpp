/*
 * Signs documents up as guests of gage input ports, opens and closes the serial ports they need,
 * and passes arriving input to the installed record handling. Documents enter through CommSignup
 * and CommSignout; input enters through CommProcess, or through TakeSample when the caller must be
 * answered at once. Handle marks the handling as running in m_Handling, which together with m_Busy
 * decides whether a sample or a poll of the text file has to wait. Opening a port holds the
 * handling back for a while, then HandleWaitingInput takes what came on the other ports meanwhile.
 * The guest list decides when a port closes, and m_Trace switches the explanatory boxes.
 */
#include "entry/gage/CommManagerDlg.h"

#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/TextFiles.h"
#include "document/options/OptionKeywords.h"
#include "entry/gage/GageRecordHost.h"
#include "entry/gage/SetupDownload.h"
#include "platform/os/Clock.h"
#include "platform/os/PathResolver.h"
#include "platform/os/RegularFile.h"
#include "platform/serial/SerialDevice.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/PlatformInit.h"
#include "platform/ui/Prompt.h"

#include <QStringDecoder>
#include <QTimer>
#include <cstring>
#include <utility>

using namespace platform;

namespace {

constexpr const char* kSignupCaption = "Comm Signup. TRACE=1, Set TRACE=0 to cancel";
constexpr const char* kSignoutCaption = "Comm Signout. TRACE=1, Set TRACE=0 to cancel";

// Gage keywords of a characteristic's formula text.
constexpr std::string_view kTraceOn = "TRACE=1";
constexpr std::string_view kTraceOff = "TRACE=0";
// Looked at when the port is already open, like CLOSE=1; on a closed port neither word changes how
// it is opened.
constexpr std::string_view kForceOpen = "OPEN=1";
constexpr std::string_view kCloseFirst = "CLOSE=1";
constexpr std::string_view kNoDtr = "DTR=0";

// Settling time after opening or closing a port.
constexpr int kPortPauseMs = 500;
// A gage takes this long to carry out a command ended by a carriage return.
constexpr int kCommandPauseMs = 100;
// One tick of the wait for a gage's reply.
constexpr int kTickMs = 100;

// The result is a temporary, so its constData() may be used within the same full expression, as in
// the asprintf calls here, but must not be kept in a pointer.
QByteArray Utf8(const QString& s) { return s.toUtf8(); }

QString PartFile(const CQuorinDoc* doc) { return doc ? doc->m_PartFilePath : QString(); }
QString CharKey(const CQuorinDoc* doc) { return doc ? doc->m_CurrentChar : QString(); }

// False for 0, 7 and 8. CommCtrl indexes with port - 1 and does no check of its own, so code that
// takes a port number from outside asks here first.
bool IsSerialPort(int port) { return port >= 1 && port <= CCommManagerDlg::kSerialPorts; }

} // namespace

CCommManagerDlg::CCommManagerDlg()
{
    // Element i serves port i + 1, the same offset that CommCtrl undoes. All eight are made so
    // that CommCtrl(7) and CommCtrl(8) also yield an object.
    for (int i = 0; i < int(m_CommCtrl.size()); ++i)
        m_CommCtrl[i] = std::make_unique<CCMSCommCtrl>(short(i + 1));
    // The seventh and eighth controls are never driven: their events go nowhere.
    for (int port = 1; port <= kSerialPorts; ++port) {
        // The text is empty because the received characters stay in the control until the record
        // handling fetches them.
        connect(&CommCtrl(port), &CCMSCommCtrl::OnComm, this, [this, port] { CommProcess(port, {}); });
        connect(&CommCtrl(port), &CCMSCommCtrl::PortLost, this,
                [this, port](const QString& reason) { PortLost(port, reason); });
        connect(&CommCtrl(port), &CCMSCommCtrl::PortBack, this, [this, port] { PortBack(port); });
        connect(&CommCtrl(port), &CCMSCommCtrl::TooFast, this,
                [this, port](int refused, bool first) { TooFast(port, refused, first); });
    }
    // The host must exist before the handling is installed, since the lambda reaches it through
    // m_RecordHost on each call.
    m_RecordHost = std::make_unique<GageRecordHost>(*this);
    SetRecordHandling([this](int port, const QString& text) { return m_RecordHost->Process(port, text); });
}

CCommManagerDlg::~CCommManagerDlg() = default;

void CCommManagerDlg::SetRecordHandling(RecordHandling handling)
{
    m_RecordHandling = std::move(handling);
}

bool CCommManagerDlg::CommProcess(int port, const QString& text)
{
    // A sample carries its text with it and would be lost if it were dropped, so it is queued.
    // False tells the sender that 100 are waiting already.
    if (port == kSamplePort && (m_Handling || m_Busy)) {
        if (m_WaitingSamples.size() >= kMaxWaitingSamples)
            return false;
        m_WaitingSamples.push_back(text);
        return true;
    }
    // A poll carries no data, so one flag stands for however many came. It is kept when a serial
    // port is being handled; a poll that comes during a poll finds m_HandlingPort at 7 and adds
    // nothing.
    if (port == kFileDataPort && (m_Handling || m_Busy)) {
        m_FileDataTickWaiting = m_FileDataTickWaiting || IsSerialPort(m_HandlingPort);
        return true;
    }
    // True here means that the call was accepted, not that a record was handled: the characters
    // are left in the control.
    if (m_InputStopped && IsSerialPort(port))
        return true;
    Handle(port, text);
    HandleWaitingSamples();
    // The order of the tests matters: exchange clears the flag only once nothing is running. A
    // nested call stops at m_Handling and leaves the flag for the outermost call, which then
    // schedules the poll.
    if (!m_Handling && !m_Busy && std::exchange(m_FileDataTickWaiting, false))
        ContinueLater(kFileDataPort);
    return true;
}

// Both ways return to the event loop first, so a port that keeps sending cannot hold off the
// windows or the other ports.
void CCommManagerDlg::ContinueLater(int port)
{
    if (IsSerialPort(port))
        CommCtrl(port).ContinueSoon();
    else
        QTimer::singleShot(0, this, [this, port] { CommProcess(port, {}); });
}

// The text is queued even when nothing is running, so the sample is never handled inside the
// caller's own call. If the timer fires during a busy stretch, HandleWaitingSamples does nothing
// and the sample stays queued for the next call that finds the handling free. Two samples may be
// taken by the first timer; the second then finds an empty queue.
bool CCommManagerDlg::TakeSample(const QString& text)
{
    if (m_WaitingSamples.size() >= kMaxWaitingSamples)
        return false;
    m_WaitingSamples.push_back(text);
    QTimer::singleShot(0, this, [this] { HandleWaitingSamples(); });
    return true;
}

void CCommManagerDlg::Handle(int port, const QString& text)
{
    if (!m_RecordHandling)
        return;
    // Calls can nest, because the handling may wait for a reply and let other ports in. The old
    // values are therefore put back rather than cleared: if port 2 is handled inside port 1,
    // m_Handling stays true afterwards and m_HandlingPort returns to 1.
    const bool outer = std::exchange(m_Handling, true);
    const int outerPort = std::exchange(m_HandlingPort, port);
    const bool bounded = m_RecordHandling(port, text);
    m_Handling = outer;
    m_HandlingPort = outerPort;
    // Bounded means that input may still wait in the control with no further event to announce it,
    // so a later turn has to be asked for here.
    if (bounded && IsSerialPort(port))
        ContinueLater(port);
    // The keys and clicks that came during the turn go to the windows
    // between turns, so that menus and accelerators answer while a gage
    // streams.
    if (!outer && !m_Busy && IsSerialPort(port))
        platform::ServeWaitingUserInput();
}

void CCommManagerDlg::HandleWaitingSamples()
{
    // The conditions are tested again for each sample, and the text leaves the queue before it is
    // handled, so a nested call cannot take it a second time. Samples that arrive during Handle
    // join the end and are taken by this same loop.
    while (!m_Handling && !m_Busy && !m_WaitingSamples.empty()) {
        const QString text = m_WaitingSamples.front();
        m_WaitingSamples.pop_front();
        Handle(kSamplePort, text);
    }
}

// The part of a record that came before the failure is no reading.
void CCommManagerDlg::PortLost(int port, const QString& reason)
{
    // The buffers are indexed by the port number itself, unlike the controls, which start at 0 for
    // port 1.
    m_PortBuffer[std::size_t(port)].clear();
    Told(QString::asprintf("Comm port %d stopped working (%s): it is tried again every few seconds.", port,
                           Utf8(reason).constData()));
}

void CCommManagerDlg::PortBack(int port)
{
    Told(QString::asprintf("Comm port %d works again.", port));
}

void CCommManagerDlg::TooFast(int port, int refused, bool first)
{
    // The text is kept, not just shown, because the report of the next record overwrites the
    // status bar; ShowTooFast puts it back from here.
    QString& text = m_TooFastText[std::size_t(port)];
    text = QString::asprintf("Comm port %d: the gage sends faster than the station can take: %d records were "
                             "refused.",
                             port, refused);
    platform::SetStatusText(text);
    // The status text is renewed with each report, but the box comes with the first of a stretch,
    // so a fast gage does not raise box after box.
    if (first && m_Trace && !RecordTraceBox(text))
        m_Trace = false;
}

void CCommManagerDlg::ShowTooFast(int port)
{
    if (!IsSerialPort(port))
        return;
    QString& text = m_TooFastText[std::size_t(port)];
    // An empty receive buffer means the station has caught up: the stretch is over and its text is
    // forgotten. Otherwise the text is shown again, if there was one.
    if (CommCtrl(port).GetInBufferCount() == 0)
        text.clear();
    else if (!text.isEmpty())
        platform::SetStatusText(text);
}

void CCommManagerDlg::Told(const QString& text)
{
    platform::SetStatusText(text);
    if (m_Trace && !RecordTraceBox(text))
        m_Trace = false;
}

bool CCommManagerDlg::RecordTraceBox(const QString& text)
{
    // Any answer but Cancel keeps the trace going. The function is static and cannot switch
    // m_Trace itself; its callers do that when it returns false.
    return MessageBox(text, "Comm Process. TRACE=1, Set TRACE=0 to cancel", MB_OKCANCEL | MB_ICONINFORMATION | MB_TASKMODAL)
        != IDCANCEL;
}

void CCommManagerDlg::Trace(const char* caption, const QString& text)
{
    // Cancel on any one box ends the trace for all that follow, until a sign-up whose formula
    // holds TRACE=1 turns it on again.
    if (m_Trace && MessageBox(text, caption, MB_OKCANCEL | MB_ICONINFORMATION | MB_TASKMODAL) == IDCANCEL)
        m_Trace = false;
}

void CCommManagerDlg::TraceGuestList(const char* caption)
{
    if (!m_Trace)
        return;
    if (m_GuestCount == 0) {
        Trace(caption, "Guest List is now empty.");
        return;
    }
    QString text = "Guest List:\n";
    for (int i = 0; i < m_GuestCount; ++i)
        text += QString::asprintf("  Port # %d, GageID = '%s'\n", m_GuestList[i].m_Port,
                                  Utf8(m_GuestList[i].m_GageID).constData());
    Trace(caption, text);
}

// A port of 0 or below adds no guest and opens nothing, but the trace words in the formula still
// take effect. The order is fixed: the file source is reset before its guest is listed, and the
// set-up work of AfterOpening comes last, when the port is open.
void CCommManagerDlg::CommSignup(CQuorinDoc* doc, int port, const QString& parms, int handshaking,
                                 const QString& gageId, int gageIdPos, int gageIdLen, int samplePos,
                                 int sampleLen, int minRecLen, int maxRecLen, const QString& mathFormula)
{
    const options::OptionText formula(mathFormula.toStdString());
    if (formula.Has(kTraceOn))
        m_Trace = true;
    // Tested after TRACE=1, so TRACE=0 wins when both stand in the text. With neither, the switch
    // keeps the state that an earlier sign-up or a cancelled box left.
    if (formula.Has(kTraceOff))
        m_Trace = false;
    Trace(kSignupCaption,
          QString::asprintf("Comm Signup was called. Port=%d, Parms=%s \n ", port, Utf8(parms).constData())
              + QString::asprintf("HS=%d (0=None, 1=Xon, 2=Hardware) \n ", handshaking)
              + QString::asprintf("Sample info: %d, %d \n ", samplePos, sampleLen)
              + QString::asprintf("Gage info: '%s', %d, %d \n ", Utf8(gageId).constData(), gageIdPos, gageIdLen)
              + QString::asprintf("Min, Max: %d, %d \n ", minRecLen, maxRecLen)
              + QString::asprintf("DocsInGuestList: %d", m_GuestCount));

    if (port == 7)
        ResetFileDataSource();
    if (port > 0)
        AddGuest({doc, port, parms, handshaking, gageId, gageIdPos, gageIdLen, samplePos, sampleLen,
                  minRecLen, maxRecLen, mathFormula, 0.0});
    // The guest was added before this step and stays listed even if the port cannot be opened.
    const bool opened = IsSerialPort(port) && OpenOrShare(doc, port, parms, handshaking, formula);
    TraceGuestList(kSignupCaption);
    // A guest that shares an open port gets false and skips this, so the set-up download and the
    // flush do not disturb a gage already in use.
    if (opened)
        AfterOpening(doc, port);
}

// Port 7 reads FILEDATA.TXT from its first line again; an old file may go.
void CCommManagerDlg::ResetFileDataSource()
{
    AppState* app = &SharedState();
    const std::string path = (app->m_WorkingFolder + "/FILEDATA.TXT").toStdString();
    // The file is looked for again after the first question, because it can disappear while the
    // box stands open.
    if (PathExists(path)
        && MessageBox("Port 7 will read from FILEDATA.TXT. \n\nDo you want to delete the existing FILEDATA.TXT file?",
                      "FileData.TXT Source", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES
        && PathExists(path)
        && MessageBox("Delete now?", "Comm Signup - Filedata Delete?", MB_OKCANCEL | MB_ICONQUESTION | MB_TASKMODAL)
            == IDOK) {
        // A link standing there is removed itself, never the file it names.
        if (const int error = RemoveMadeFile(ResolvePath(path)))
            AfxMessageBox("FILEDATA.TXT could not be deleted.\n\n" + QString::fromLocal8Bit(std::strerror(error)));
    }
    // Done whatever the answers were: a file that was kept, or could not be deleted, is read from
    // its start as well.
    m_RecordHost->ResetFileData();
}

void CCommManagerDlg::AddGuest(const CommGuest& guest)
{
    if (m_GuestCount >= kMaxGuests) {
        Trace(kSignupCaption, "WARNING! The communications GuestList is FULL!");
        return;
    }
    // The count is also the index of the next free entry: with 2 guests the new one goes to entry
    // 2 and the count becomes 3. The test above keeps the index at 49 or below.
    m_GuestList[m_GuestCount++] = guest;
    Trace(kSignupCaption, m_GuestCount == 1
                              ? QString::asprintf("There is now %d user on the GuestList.", m_GuestCount)
                              : QString::asprintf("There are now %d users on the GuestList.", m_GuestCount));
}

// True when this sign-up opened the port; false when it shares a port that
// is open, closes one (CLOSE=1) or could not open it.
bool CCommManagerDlg::OpenOrShare(CQuorinDoc* doc, int port, const QString& parms, int handshaking,
                                  const options::OptionText& formula)
{
    CCMSCommCtrl& ctrl = CommCtrl(port);
    const int open = ctrl.GetPortOpen() ? 1 : 0;
    Trace(kSignupCaption, QString::asprintf("GetPortOpen returned: %d (hex: %X)\n\n%s", open, open,
                                            open ? "NON-ZERO means it looks like it's ALREADY OPEN.\n\nSet OPEN=1 to force an OPEN."
                                                 : "ZERO means it's NOT OPEN yet."));
    if (open) {
        const QString anotherRequest = QString::asprintf("Got another request from %s/%s to open port %d at %s",
                                                         Utf8(PartFile(doc)).constData(), Utf8(CharKey(doc)).constData(),
                                                         port, Utf8(parms).constData());
        // OPEN=1 is tested first and so wins over CLOSE=1. It falls through to OpenSerialPort, as
        // if the port had been found closed.
        if (formula.Has(kForceOpen)) {
            AfxMessageBox("Port looks open, but might not be.\n\nClick OK to open it.");
        } else if (formula.Has(kCloseFirst)) {
            Trace(kSignupCaption, QString::asprintf("Comm Port %d appears to be already open.\n\nClick OK to Close it first.", port));
            Trace(kSignupCaption, QString::asprintf("About to close port #%d.", port));
            ctrl.SetPortOpen(false);
            Clock::Instance().Sleep(kPortPauseMs);
            Trace(kSignupCaption, anotherRequest);
            return false;
        } else {
            Trace(kSignupCaption, anotherRequest);
            return false;
        }
    }
    return OpenSerialPort(doc, port, parms, handshaking, formula);
}

bool CCommManagerDlg::OpenSerialPort(CQuorinDoc* doc, int port, const QString& parms, int handshaking,
                                     const options::OptionText& formula)
{
    // The port is probed before the control is touched, so a port that is unavailable leaves the
    // control's settings as they were. Zero means that it can be opened.
    if (const int reason = ProbeSerialPort(port)) {
        AfxMessageBox(QString::asprintf("Comm port %d cannot be opened at this time. Reason=%d", port, reason)
                      + "\n It may be in use by another application.");
        return false;
    }
    const bool setDtr = !formula.Has(kNoDtr);
    Trace(kSignupCaption,
          QString::asprintf("Got a request from:\nPart Number: %s\nChar/Process: %s\n to open port %d at %s\nComm Port opened OK!\n%s",
                            Utf8(PartFile(doc)).constData(), Utf8(CharKey(doc)).constData(), port,
                            Utf8(parms).constData(), setDtr ? "DTR will be Set." : "DTR will Not be Set."));
    CCMSCommCtrl& ctrl = CommCtrl(port);
    // Port, line settings and handshaking are set while the control is still closed, so that the
    // port opens with them in force.
    ctrl.SetCommPort(short(port));
    ctrl.SetSettings(parms);
    ctrl.SetHandshaking(handshaking);
    ctrl.SetPortOpen(true);
    // A port that did not open is not the gage's: no DTR, drain, set-up
    // download or pause on it.
    if (!ctrl.GetPortOpen()) {
        AfxMessageBox(QString::asprintf("Comm port %d did not open properly at %s", port, Utf8(parms).constData()));
        return false;
    }
    if (setDtr)
        ctrl.SetDTREnable(true);
    // The pause lets events through: the record handling stays out of it,
    // for what waited before the gage was ours is not a reading.
    {
        // The scope ends before HandleWaitingInput below; if it reached further, the input of the
        // other ports would still find the handling held.
        const gage::BusyScope holdRecords(*this, true);
        Clock::Instance().Sleep(kPortPauseMs);
        ctrl.ReadDevice();
        // One character is taken per GetInput, so the loop runs as often as characters were
        // counted at its start. Anything that arrives during the loop is left for the flush in
        // AfterOpening.
        ctrl.SetInputLen(1);
        for (int k = ctrl.GetInBufferCount(); k > 0; --k)
            ctrl.GetInput();
    }
    // The other ports may have received records during the pause. This port is left out because
    // AfterOpening still has to set up its gage and flush it.
    HandleWaitingInput(port);
    return true;
}

void CCommManagerDlg::AfterOpening(const CQuorinDoc* doc, int port)
{
    AppState* app = &SharedState();
    // Cleared first, so that a suspension left by an earlier opening does not last into the set-up
    // download.
    app->m_CommSuspended = false;
    if (doc && options::OptionText(doc->m_SpecialInst.toStdString()).Has(options::keywords::kSetupFile))
        DownloadSetupFile(*this, *doc, port);
    const options::OptionText specialOptions(app->m_SpecialOptions.toStdString());
    // The two delay options are independent. With both set, input is suspended during the pumping,
    // released, and then suspended again by the second.
    if (specialOptions.Has(options::keywords::kCommDelay[0])) {
        app->m_CommSuspended = true;
        platform::PumpMessages(2000, true);
        app->m_CommSuspended = false;
    }
    // Stays suspended: the record handling asks the user to resume.
    if (specialOptions.Has(options::keywords::kCommDelay[1]))
        app->m_CommSuspended = true;
    // Last on purpose: what the gage sent during the download or the delay is discarded instead of
    // being read as a measurement.
    CommFlushInput(port);
}

void CCommManagerDlg::CommSignout(CQuorinDoc* doc, int port)
{
    // The same limit as in CommSignup: a document with port 0 was never listed, so no missing
    // guest is reported for it.
    if (port > 0) {
        if (m_GuestCount == 0)
            AfxMessageBox(QString::asprintf("ERROR! User NOT FOUND in GuestList during a signout request!\n"
                                            "The Guest List was empty and the requested port was: %d.\n"
                                            "From: Part File: %s,  Char: %s",
                                            port, Utf8(PartFile(doc)).constData(), Utf8(CharKey(doc)).constData()));
        else
            RemoveGuest(doc, port);
    }
    TraceGuestList(kSignoutCaption);
}

void CCommManagerDlg::RemoveGuest(CQuorinDoc* doc, int port)
{
    // Counts the guests of the port, while `found` is the entry of the document. With A and B on
    // port 2, signing out A gives 2 matches and 1 staying, so the port stays open; signing out B
    // then gives 1 and 0, and it closes.
    int matches = 0;
    int found = -1;
    for (int u = 0; u < m_GuestCount; ++u) {
        Trace(kSignoutCaption, QString::asprintf("u=%d - About to compare Ports: %d %d .", u, port, m_GuestList[u].m_Port));
        if (m_GuestList[u].m_Port == port) {
            ++matches;
            Trace(kSignoutCaption, "A Port Match was found on the Guest List.");
        }
        if (m_GuestList[u].m_pDoc == doc) {
            found = u;
            Trace(kSignoutCaption, "The User was found on the Guest List and Removed.");
        }
    }
    // Only the guests that stay keep a port open: a document that is not
    // listed on the port must not close it under the one guest that is.
    const int staying = matches - (found >= 0 && m_GuestList[found].m_Port == port ? 1 : 0);
    // The later entries move down by one, which keeps the list without gaps and in sign-up order.
    // With 4 guests and entry 1 removed, entries 2 and 3 become 1 and 2, entry 3 is emptied and
    // the count is 3.
    if (found >= 0) {
        std::move(m_GuestList.begin() + found + 1, m_GuestList.begin() + m_GuestCount, m_GuestList.begin() + found);
        m_GuestList[--m_GuestCount] = CommGuest();
    }
    if (matches > 0 && staying == 0) {
        Trace(kSignoutCaption, QString::asprintf("About to close port #%d.", port));
        // A lost port counts as in use, because it is still being tried again; without this test
        // it could come back with no guest left.
        if (IsSerialPort(port) && (CommCtrl(port).GetPortOpen() || CommCtrl(port).IsLost())) {
            CommCtrl(port).SetPortOpen(false);
            // A document signs out as it is destroyed, perhaps with the main
            // window going: the pause runs nothing that windows queued.
            Clock::Instance().Pause(kPortPauseMs);
        }
    } else if (staying > 0) {
        Trace(kSignoutCaption, QString::asprintf("Another user is using port #%d, leaving it open.", port));
    }
}

void CCommManagerDlg::CommFlushInput(int port)
{
    if (IsSerialPort(port)) {
        CCMSCommCtrl& ctrl = CommCtrl(port);
        // What the device holds waits too: it is taken in to be discarded,
        // not handled as a record on its way.
        {
            const gage::BusyScope holdRecords(*this, true);
            ctrl.ReadDevice();
        }
        // The length is set to the whole count, so a single GetInput empties the buffer: 12
        // waiting characters go in one call.
        if (const short k = ctrl.GetInBufferCount(); k > 0) {
            ctrl.SetInputLen(k);
            ctrl.GetInput();
        }
    }
    // Not limited to serial ports. The start of a record left in the port's buffer would otherwise
    // be joined to the next input.
    if (port >= 1 && port < int(m_PortBuffer.size()))
        m_PortBuffer[port].clear();
}

void CCommManagerDlg::CommSendToDevice(int port, const QByteArray& text, int delayMs)
{
    if (!IsSerialPort(port))
        return;
    CCMSCommCtrl& ctrl = CommCtrl(port);
    if (delayMs < 1) {
        ctrl.SetOutput(text);
        return;
    }
    // Only the status pane decodes; the gage gets the bytes themselves.
    QStringDecoder decode(IsUtf8Text(text) ? QStringConverter::Utf8 : QStringConverter::Latin1);
    QString taken;
    bool comment = false;
    for (const char byte : text) {
        // The decoder keeps its state from byte to byte, so a character of two UTF-8 bytes adds
        // nothing at its first byte and appears whole at its second.
        taken += QString(decode(QByteArrayView(&byte, 1)));
        platform::SetStatusText("Sending to device: " + taken);
        // A byte above 127 belongs to a character beyond ASCII: never a
        // comment mark or a line end.
        if (byte == ';')
            comment = true;
        else if (byte == '\r')
            comment = false;
        // Skipped bytes cost no delay. With a delay of 20, "A1;mm" followed by a carriage return
        // and a line feed sends A, 1 and the carriage return, and pauses 20 + 20 + 20 + 100 + 20 =
        // 180 ms; the line feed is not sent but still pauses.
        if (comment)
            continue;
        if (byte != '\n')
            ctrl.SetOutput(QByteArray(1, byte));
        Clock::Instance().Pause(delayMs);
        if (byte == '\r')
            Clock::Instance().Pause(kCommandPauseMs);
    }
}

int CCommManagerDlg::WaitPrivateInput(int maxTicks)
{
    // The record handling runs again for the wait: that is how the reply
    // comes in.
    const gage::BusyScope letRecordsIn(*this, false);
    // The limit is tested before the reply. With maxTicks 3 the reply is looked for after ticks 1,
    // 2 and 3, and the fourth tick gives -1, after about 400 ms. A reply that was already there is
    // reported as 1 tick, never 0.
    int ticks = 0;
    for (;;) {
        Clock::Instance().Sleep(kTickMs);
        ++ticks;
        if (maxTicks != kWaitWithoutLimit && ticks > maxTicks) {
            ticks = -1;
            break;
        }
        // Queued events come first; the ports are then read directly, for a reply whose event has
        // already passed raises no other.
        Clock::PumpEvents();
        HandleWaitingInput();
        if (!m_PrivateReply.empty())
            break;
    }
    return ticks;
}

void CCommManagerDlg::HandleWaitingInput(int exceptPort)
{
    for (int port = 1; port <= kSerialPorts; ++port) {
        CCMSCommCtrl& ctrl = CommCtrl(port);
        // The default exceptPort of 0 matches no port, so every open one is read. Closed ports are
        // passed by.
        if (port == exceptPort || !ctrl.GetPortOpen())
            continue;
        ctrl.ReadDevice();
        if (ctrl.GetInBufferCount() > 0)
            CommProcess(port, {});
    }
    // Samples come after the serial ports. When this runs inside a handling call they stay queued,
    // and the outermost CommProcess takes them.
    HandleWaitingSamples();
}
