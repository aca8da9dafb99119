#include "entry/gage/CommRecords.h"

#include "document/options/OptionKeywords.h"
#include "platform/os/Clock.h"
#include "platform/text/NumberText.h"

namespace gage {
namespace {

namespace kw = options::keywords;

bool IsSerial(int port) { return port >= 1 && port <= 6; }

// One call of ProcessComm: its passes, each taking what waits and handling
// the record it completes.
class Passes {
public:
    Passes(int port, TextView text, std::string_view specialOptions, CommRecordState& state, GageHost& host)
        : m_Port(port), m_Text(text), m_Options(specialOptions), m_State(state), m_Host(host)
    {
        m_End.semicolonPairs = m_Options.Has(kw::kTermSemicolons);
        m_End.crLfOnly = port >= 1 && port <= 3 && m_Options.Has(kw::kFowlerCont[std::size_t(port - 1)]);
    }

    // Records cut so far.
    int Records() const { return m_Records; }

    // One pass; true when another follows.
    bool Run()
    {
        if (IsSerial(m_Port) ? m_Host.SerialWaiting(m_Port) < 1 : m_Port == 8 ? m_Text.empty() : m_Port != 7)
            return false;
        Text& buffer = m_State.m_PortBuffer[std::size_t(m_Port)];
        if (m_Port == 8 && m_TextTaken)
            return NextSampleRecord(buffer);
        Text input = Read();
        // A port that reports waiting characters but gives none is left
        // for its next event rather than polled without end.
        if (IsSerial(m_Port) && input.empty())
            return false;
        for (char32_t& c : input)
            if (c == 0) {
                c = U'?';
                Trace(platform::FormatText("s1 is chr$(0) for Port %d.", m_Port));
            }
        if (buffer == U"\r" || buffer == U"\n")
            buffer.clear();
        if (buffer.empty() && (input == U"\r" || input == U"\n"))
            input.clear();
        if (m_Host.Suspended()) {
            input.clear();
            m_Host.Resume(m_Port);
        }
        if (m_Port == 8) {
            buffer = Text(m_Text) + U"\n";
            m_TextTaken = true;
        } else {
            buffer += input;
        }
        TraceAndEcho(buffer);
        if (buffer.empty())
            return AnotherPass(false);
        return CutAndHandle(buffer);
    }

private:
    bool CutAndHandle(Text& buffer)
    {
        Cut cut = CutRecord(buffer, m_Port, m_End);
        for (const std::string& box : cut.overflow)
            if (!box.empty())
                m_Host.OverflowBox(box);
        if (cut.kind != Cut::Record)
            return m_Port != 8 && AnotherPass(false);
        m_State.m_CurrentRecord = cut.record;
        ++m_Records;
        if (m_State.m_PrivateMode && m_Port == m_State.m_PrivatePort) {
            m_State.m_PrivateReply = cut.record;
            return false;
        }
        return AnotherPass(Handle(cut.record));
    }

    // A text of port 8 may hold several records: each is handled in turn,
    // the empty one between the CR and LF of a CR LF left out.
    bool NextSampleRecord(Text& buffer)
    {
        while (!buffer.empty() && (buffer.front() == U'\n' || buffer.front() == U'\r'))
            buffer.erase(0, 1);
        return !buffer.empty() && CutAndHandle(buffer);
    }

    Text Read()
    {
        if (IsSerial(m_Port))
            return m_Host.SerialRead(m_Port);
        if (m_Port == 7) {
            for (const GageGuest& guest : m_Host.Guests())
                if (guest.port == 7)
                    return m_Host.NextFileDataLine();
        }
        return {};
    }

    // Serial ports read on while characters wait; FILEDATA.TXT takes its
    // next line only after a line that a form took; a sample text goes on
    // to its next record.
    bool AnotherPass(bool deliveredWithoutChain) const
    {
        if (m_Port == 8)
            return !m_State.m_PortBuffer[8].empty();
        return IsSerial(m_Port) || (m_Port == 7 && deliveredWithoutChain);
    }

    void Trace(const std::string& text)
    {
        if (m_State.m_Trace && !m_Host.TraceBox(text))
            m_State.m_Trace = false;
    }

    void TraceAndEcho(const Text& buffer)
    {
        const std::vector<GageGuest> guests = m_Host.Guests();
        if (guests.empty())
            return;
        const options::OptionText formula(guests.front().mathFormula);
        if (formula.Has("TRACE=1"))
            m_State.m_Trace = true;
        if (formula.Has("TRACE=0"))
            m_State.m_Trace = false;
        if (formula.Has("ECHO=1"))
            m_Host.Echo(EchoLine(buffer));
    }

    // Matches the record against every guest and hands on each reading;
    // true when a form took one and no chain followed.
    bool Handle(const Text& record)
    {
        const std::vector<GageGuest> guests = m_Host.Guests();
        Trace(platform::FormatText("Received on port %d:\n '%s' \n %d Guests are signed up.", m_Port,
                                   ShownBlanks(record).c_str(), int(guests.size())));
        RecordOutcome outcome;
        outcome.port = m_Port;
        outcome.record = record;
        const bool dp3 = m_Options.Has(kw::kDp3);
        bool delivered = false;
        for (std::size_t i = 0; i < guests.size(); ++i) {
            if (dp3 && (record.empty() || record.front() != U'Y')) {
                outcome.dp3Dropped = true;
                break;
            }
            // A record concerns only the guests of its own port: a guest of
            // another port is neither measured nor told about its length.
            if (guests[i].port != m_Port)
                continue;
            const GuestMatch m = MatchGuest(record, int(i), guests[i], {dp3, m_State.m_Dp3GageID});
            outcome.dp3Header = outcome.dp3Header || m.dp3Header;
            if (m.kind == GuestMatch::WrongLength) {
                Trace(m.trace.front());
                m_Host.WrongLength(m.trace.front());
                continue;
            }
            if (m.kind == GuestMatch::NoMatch)
                continue;
            ++outcome.matched;
            for (const std::string& text : m.trace)
                Trace(text);
            const Delivery d = m_Host.Deliver(m.reading);
            if (d == Delivery::Chained)
                break;
            delivered = delivered || d == Delivery::Delivered;
        }
        m_Host.RecordDone(outcome);
        return delivered;
    }

    const int m_Port;
    const TextView m_Text;
    const options::OptionText m_Options;
    CommRecordState& m_State;
    GageHost& m_Host;
    RecordEnd m_End;
    bool m_TextTaken = false;  // port 8: the text is in the buffer
    int m_Records = 0;
};

} // namespace

bool ProcessComm(int port, TextView text, std::string_view specialOptions, CommRecordState& state, GageHost& host)
{
    if (state.m_Busy)
        return false;
    state.m_Busy = true;
    if (IsSerial(port))
        host.BeginSerial(port);
    platform::Clock& clock = platform::Clock::Instance();
    const std::int64_t start = clock.TickMs();
    Passes passes(port, text, specialOptions, state, host);
    bool bounded = false;
    while (passes.Run()) {
        if (IsSerial(port) && (passes.Records() >= kRecordsPerTurn || clock.TickMs() - start >= kTurnMs)) {
            bounded = true;
            break;
        }
    }
    state.m_Busy = false;
    return bounded;
}

} // namespace gage
