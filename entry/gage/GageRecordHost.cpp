#include "entry/gage/GageRecordHost.h"

#include "charts/DrawingRoutines.h"
#include "document/AppState.h"
#include "document/Quorindoc.h"
#include "document/TextFiles.h"
#include "entry/gage/CommManagerDlg.h"
#include "entry/gage/GageDelivery.h"
#include "platform/os/Clock.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Prompt.h"
#include "setup/options/OptionKeywords.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"

#include <QFile>

using namespace platform;

namespace {

constexpr const char* kTraceCaption = "Comm Process. TRACE=1, Set TRACE=0 to cancel";
// GP_Text_Read's limit for FILEDATA.TXT.
constexpr int kFileDataLines = 1000;

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

std::string SpecialOptions()
{
    return SharedState().m_SpecialOptions.toStdString();
}

QString FileDataPath()
{
    return QString::fromStdString(ResolvePath((SharedState().m_WorkingFolder + "/FILEDATA.TXT").toStdString()));
}

} // namespace

void GageRecordHost::Process(int port, const QString& text)
{
    m_FileLines.reset();
    gage::ProcessComm(port, text.toStdU32String(), SpecialOptions(), m_Manager, *this);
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
    CInitFrame* frame = TheMainFrame();
    if (!frame)
        return false;
    const int count = frame->CountChildWindows();
    for (CmyMDIChildWnd* child : frame->ChildrenFromActive().mid(0, count)) {
        const CQuorinDoc* doc = CInitFrame::DocumentOf(child);
        if (doc && doc->m_CommPort == 7 && child->ViewKind() == ChildViewKind::Entry)
            return true;
    }
    return false;
}

gage::Text GageRecordHost::NextFileDataLine()
{
    if (!FileDataWindowOpen())
        return {};
    AppState* app = &SharedState();
    const QString path = FileDataPath();
    if (!m_FileLines) {
        if (!QFile::exists(path))
            return {};
        QStringList lines;
        // A file that cannot be read now is tried again at the next poll.
        if (!GP_Text_Read(path, kFileDataLines, true, lines))
            return {};
        m_FileLines = lines;
    }
    if (m_FileLines->size() > app->m_FileDataLine)
        return (m_FileLines->at(app->m_FileDataLine++) + "\r").toStdU32String();
    const options::OptionText specialOptions(app->m_SpecialOptions.toStdString());
    if (specialOptions.Has(options::keywords::kFileDataDoneDelete)) {
        // A file that cannot go keeps its line count, so its lines are not
        // taken twice.
        if (QFile::remove(path) || !QFile::exists(path))
            app->m_FileDataLine = 0;
        m_FileLines.reset();
    }
    return {};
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
    return MessageBox(FromUtf8(text), kTraceCaption, MB_OKCANCEL | MB_ICONINFORMATION | MB_TASKMODAL) != IDCANCEL;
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
    return m_Manager.m_Delivery ? m_Manager.m_Delivery->Deliver(guest, reading) : gage::Delivery::None;
}

void GageRecordHost::RecordDone(const gage::RecordOutcome& outcome)
{
    if (m_Manager.m_Delivery)
        m_Manager.m_Delivery->ReportRecord(outcome);
}
