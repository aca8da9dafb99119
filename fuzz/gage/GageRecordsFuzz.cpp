// libFuzzer target: any bytes as what a serial gage sends. The first byte
// picks the port and the record-end options, the next eight the guest's
// ID and sample positions and length limits; the rest arrives in pieces cut
// where the byte 0xFF stands (0xFF itself is sent too). Assembling,
// matching and extracting must not fail, no buffer may hold more than 200
// characters after a call, and a record reported holds no line end unless
// only CR LF ends records.
// Run with -dict=fuzz/gage/gage.dict.
#include "entry/gage/CommRecords.h"

#include <cstdint>
#include <cstdlib>
#include <deque>

namespace {

class FuzzHost : public gage::GageHost {
public:
    std::vector<gage::GageGuest> guests;
    std::deque<char32_t> waiting;
    gage::CommRecordState* state = nullptr;
    bool crLfOnly = false;
    int delivered = 0;

    std::vector<gage::GageGuest> Guests() override { return guests; }
    void BeginSerial(int) override {}
    int SerialWaiting(int) override { return int(waiting.size()); }
    gage::Text SerialRead(int) override
    {
        gage::Text c(1, waiting.front());
        waiting.pop_front();
        return c;
    }
    gage::Text NextFileDataLine() override { return {}; }
    bool Suspended() override { return false; }
    void Resume(int) override {}
    bool TraceBox(const std::string&) override { return true; }
    void Echo(const std::string&) override {}
    void WrongLength(const std::string&) override {}
    void OverflowBox(const std::string&) override {}
    gage::Delivery Deliver(const gage::GageReading& reading) override
    {
        if (reading.guest < 0 || reading.guest >= int(guests.size()))
            std::abort();
        ++delivered;
        return gage::Delivery::Delivered;
    }
    void RecordDone(const gage::RecordOutcome& outcome) override
    {
        // Only a CR LF pair ends a record under FOWLERCONT1; otherwise each
        // CR and LF does, so no record holds one.
        if (!crLfOnly && outcome.record.find_first_of(U"\r\n") != gage::Text::npos)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 9)
        return 0;
    const int port = 1 + data[0] % 3;
    std::string options;
    if (data[0] & 0x10)
        options += "[TERM]=[3B3B],";
    if (data[0] & 0x20)
        options += "FOWLERCONT1,";
    if (data[0] & 0x40)
        options += "DP3,";
    gage::GageGuest guest;
    guest.port = port;
    guest.gageId = data[1] & 1 ? U"~A1~A2~B1" : U"A1";
    guest.mathFormula = data[1] & 1 ? "@MAX2 ECHO=1 TRACE=1" : "TRACE=1";
    guest.idPos = int(std::int8_t(data[2]));
    guest.idLen = data[3] % 8;
    guest.samplePos = data[4] & 0x80 ? 700 + data[4] % 16 : int(std::int8_t(data[4]));
    guest.sampleLen = int(std::int8_t(data[5]));
    guest.minLen = data[6] % 32;
    guest.maxLen = data[7];
    FuzzHost host;
    host.crLfOnly = port == 1 && (data[0] & 0x20);
    host.guests = {guest, guest};
    gage::CommRecordState state;
    host.state = &state;
    for (std::size_t i = 9; i < size; ++i) {
        host.waiting.push_back(data[i]);
        if (data[i] == 0xFF || i + 1 == size) {
            gage::ProcessComm(port, {}, options, state, host);
            for (const gage::Text& buffer : state.m_PortBuffer)
                if (buffer.size() > gage::kMaxWaiting)
                    std::abort();
            if (state.m_Busy || !host.waiting.empty())
                std::abort();
        }
    }
    gage::Text sample(data + 8, data + size);
    gage::ProcessComm(8, sample, options, state, host);
    return 0;
}
