#include "entry/gage/GageRecordHost.h"

#include "charts/DrawingRoutines.h"
#include "document/AppState.h"
#include "document/FrameDocuments.h"
#include "document/NewSubgroupStored.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "entry/gage/CommManagerDlg.h"
#include "entry/gage/GageDelivery.h"
#include "platform/os/Clock.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/Prompt.h"

#include <utility>

using namespace platform;

namespace {

// FILEDATA.TXT while its lines are taken under FILEDATADONE=DELETE.
constexpr const char* kFileDataTaking = "FILEDATA.TAKING";

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

std::string SpecialOptionsText()
{
    return SharedState().m_SpecialOptions.toStdString();
}

std::string WorkingFile(const char* name)
{
    return ResolvePath((SharedState().m_WorkingFolder + "/" + name).toStdString());
}

bool DeleteWhenDone()
{
    return options::OptionText(SpecialOptionsText()).Has(options::keywords::kFileDataDoneDelete);
}

} // namespace

GageRecordHost::GageRecordHost(CCommManagerDlg& manager) : m_Manager(manager)
{
    // Every new subgroup of a port-7 document, stored by the gage or by the
    // user, marks the lines taken up to it: a kill after its row repeats none.
    g_AfterNewSubgroupStored = [this](const CQuorinDoc& doc) {
        if (doc.m_CommPort == 7 && !m_FileData.MarkTaken() && !std::exchange(m_MarkRefusedTold, true))
            platform::SetStatusText("FILEDATA.TAKEN may not be written by this user: readings taken since the last "
                                    "start may be taken again at the next.");
    };
}

GageRecordHost::~GageRecordHost()
{
    g_AfterNewSubgroupStored = nullptr;
}

bool GageRecordHost::Process(int port, const QString& text)
{
    // A call that comes while one runs is dropped: it must not make the
    // running one look at FILEDATA.TXT afresh, past the bound of its poll.
    if (m_Manager.m_Busy)
        return false;
    m_FileDataBegun = false;
    return gage::ProcessComm(port, text.toStdU32String(), SpecialOptionsText(), m_Manager, *this);
}

std::vector<gage::GageGuest> GageRecordHost::Guests()
{
    std::vector<gage::GageGuest> guests;
    for (int i = 0; i < m_Manager.m_GuestCount; ++i) {
        const CommGuest& g = m_Manager.m_GuestList[std::size_t(i)];
        guests.push_back({reinterpret_cast<std::uintptr_t>(g.m_pDoc), g.m_Port, g.m_GageID.toStdU32String(),
                          g.m_GageIDPos, g.m_GageIDLen, g.m_GageSPos, g.m_GageSBytes, g.m_MinGageRecLen,
                          g.m_MaxGageRecLen, g.m_MathFormula.toStdString()});
    }
    return guests;
}

void GageRecordHost::BeginSerial(int port)
{
    m_Manager.CommCtrl(port).SetInputLen(1);
}

int GageRecordHost::SerialWaiting(int port)
{
    return m_Manager.CommCtrl(port).GetInBufferCount();
}

gage::Text GageRecordHost::SerialRead(int port)
{
    return m_Manager.CommCtrl(port).GetInput().toStdU32String();
}

// A line is taken only while an entry window of a port-7 document is open,
// so that no reading is lost before a form can take it.
bool GageRecordHost::FileDataWindowOpen()
{
    platform::FrameServices* frame = platform::Frame();
    if (!frame)
        return false;
    const int count = frame->CountChildWindows();
    for (QMdiSubWindow* child : frame->ChildWindowsFromActive().mid(0, count)) {
        const CQuorinDoc* doc = DocumentOfWindow(child);
        if (doc && doc->m_CommPort == 7 && frame->ViewKindOf(child) == platform::ChildViewKind::Entry)
            return true;
    }
    return false;
}

// No line is taken while the program ends (what was taken up to the last
// stored subgroup is marked, and the next start goes on from there) or while
// a form holds a subgroup whose save was refused.
bool GageRecordHost::FileDataWaits()
{
    if (m_Manager.m_InputStopped || (m_Manager.m_Delivery && m_Manager.m_Delivery->HoldsFileData()))
        return true;
    if (!FileDataWindowOpen() || (m_Manager.m_Delivery && !m_Manager.m_Delivery->FileDataFormReady())) {
        TellWaiting();
        return true;
    }
    m_WaitingTold = false;
    return false;
}

void GageRecordHost::TellWaiting()
{
    if (m_WaitingTold
        || !m_FileData.HasUntaken(WorkingFile("FILEDATA.TXT"), WorkingFile(kFileDataTaking), DeleteWhenDone()))
        return;
    platform::SetStatusText("For Help, press F1   FILEDATA.TXT waits: no entry window of port 7 is in New mode.");
    m_WaitingTold = true;
}

void GageRecordHost::TellNoFile()
{
    if (!m_FileData.KeptInPlace())
        m_KeptInPlaceTold = false;
    else if (!std::exchange(m_KeptInPlaceTold, true))
        platform::SetStatusText("FILEDATA.TXT may not be renamed or deleted here: it is read where it stands.");
    if (m_FileData.NoFile().empty()) {
        m_NoFileTold = false;
        return;
    }
    if (std::exchange(m_NoFileTold, true))
        return;
    const QString name = FromUtf8(m_FileData.NoFile());
    platform::SetStatusText(
        m_FileData.Unreadable()
            ? name + " may not be read by this user: its lines wait until it may."
            : name + " is not a regular file: no line of the gage file is taken until it is removed.");
}

gage::Text GageRecordHost::NextFileDataLine()
{
    if (FileDataWaits())
        return {};
    AppState* app = &SharedState();
    if (!m_FileDataBegun) {
        m_FileData.BeginTick(WorkingFile("FILEDATA.TXT"), WorkingFile(kFileDataTaking), DeleteWhenDone());
        m_FileDataBegun = true;
        TellNoFile();
    }
    const int passedOver = m_FileData.LinesPassedOver();
    const std::optional<std::string> line = m_FileData.NextLine();
    app->m_FileDataLine = m_FileData.LinesTaken();
    m_PassedOverShown = m_FileData.LinesPassedOver() != passedOver;
    ShowPassedOver();
    if (!line)
        return {};
    QString text = QString::fromUtf8(*line);
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLatin1(*line);
    return (text + "\r").toStdU32String();
}

void GageRecordHost::ResetFileData()
{
    m_FileData.Reset();
    SharedState().m_FileDataLine = 0;
}

bool GageRecordHost::Suspended()
{
    return SharedState().m_CommSuspended;
}

void GageRecordHost::Resume(int port)
{
    AfxMessageBox("Comm input is temporarily suspended.\n\n       Click [OK] to resume.");
    SharedState().m_CommSuspended = false;
    platform::PumpMessages(2000, true);
    m_Manager.CommFlushInput(port);
}

bool GageRecordHost::TraceBox(const std::string& text)
{
    return CCommManagerDlg::RecordTraceBox(FromUtf8(text));
}

void GageRecordHost::Echo(const std::string& line)
{
    TextOutSimple(FromUtf8(line), 20, 70, kBlack, kWhite, "Arial", 20, nullptr);
}

void GageRecordHost::WrongLength(const std::string& text)
{
    platform::SetStatusText(FromUtf8(text));
    platform::PumpMessages(500, true);
}

void GageRecordHost::OverflowBox(const std::string& text)
{
    AfxMessageBox(FromUtf8(text));
}

gage::Delivery GageRecordHost::Deliver(const gage::GageReading& reading)
{
    // Boxes and waits let documents close while a record is handled: the
    // reading goes to its guest only while that guest is still listed.
    const int i = reading.guest;
    if (i >= m_Manager.m_GuestCount
        || reinterpret_cast<std::uintptr_t>(m_Manager.m_GuestList[std::size_t(i)].m_pDoc) != reading.key)
        return gage::Delivery::None;
    CommGuest& guest = m_Manager.m_GuestList[std::size_t(i)];
    if (!reading.traceability)
        guest.m_LastValue = reading.value;
    if (!m_Manager.m_Delivery)
        return gage::Delivery::None;
    return m_Manager.m_Delivery->Deliver(guest, reading);
}

void GageRecordHost::RecordDone(const gage::RecordOutcome& outcome)
{
    if (m_Manager.m_Delivery)
        m_Manager.m_Delivery->ReportRecord(outcome);
    // The report of the record after a line passed over, or while a gage
    // sends too fast, does not hide that.
    if (outcome.port == 7)
        ShowPassedOver();
    m_Manager.ShowTooFast(outcome.port);
    m_PassedOverShown = false;
}

void GageRecordHost::ShowPassedOver() const
{
    if (m_PassedOverShown)
        platform::SetStatusText(QString::asprintf("FILEDATA.TXT: a line longer than %d bytes was passed over.",
                                                  int(gage::FileDataReader::kPieceBytes)));
}
