#pragma once
// The record handling of the gage manager, without Qt: every gage reading
// enters through ProcessComm. Characters of a port collect in its buffer,
// complete records are cut out and matched against the signed-up guests,
// and each matching reading is handed on. What lies outside (the serial
// controls, FILEDATA.TXT, boxes, the status bar, the delivery into a form)
// is reached through a GageHost.
#include "entry/gage/GageMatch.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace gage {

// What the delivery did with a reading.
enum class Delivery {
    None,      // no form took it
    Delivered, // a form took it
    Chained,   // a form took it and brought another window forward: the
               // record goes to no further guest
};

// How a record ended, for the report that closes it.
struct RecordOutcome {
    int port = 0;
    Text record;
    int matched = 0;         // guests whose gage ID matched
    bool dp3Header = false;  // a DP3 header: it delivers nothing
    bool dp3Dropped = false; // not a DP3 record: ignored
};

class GageHost {
public:
    virtual ~GageHost() = default;
    // The guests, in sign-up order, as they are now.
    virtual std::vector<GageGuest> Guests() = 0;
    // Ports 1 to 6: before the first pass of a call; characters waiting; one
    // character read.
    virtual void BeginSerial(int port) = 0;
    virtual int SerialWaiting(int port) = 0;
    virtual Text SerialRead(int port) = 0;
    // Port 7: the next line of FILEDATA.TXT, or nothing.
    virtual Text NextFileDataLine() = 0;
    // Gage input suspended; Resume asks the user, resumes and discards
    // what waits on the port (its buffer included).
    virtual bool Suspended() = 0;
    virtual void Resume(int port) = 0;
    // A trace box; false when the user cancelled the trace.
    virtual bool TraceBox(const std::string& text) = 0;
    virtual void Echo(const std::string& line) = 0;
    // A record of the wrong length for a guest.
    virtual void WrongLength(const std::string& text) = 0;
    virtual void OverflowBox(const std::string& text) = 0;
    virtual Delivery Deliver(const GageReading& reading) = 0;
    // After every record that was matched against the guests.
    virtual void RecordDone(const RecordOutcome& outcome) = 0;
};

// The state of the record handling, kept by the gage manager.
struct CommRecordState {
    // Characters received and not yet cut into records, by port 1 to 8
    // (index 0 unused).
    std::array<Text, 9> m_PortBuffer;
    // The record being handled.
    Text m_CurrentRecord;
    // Trace boxes on; a characteristic's "TRACE=1" or "TRACE=0" sets it for
    // all ports, Cancel in any trace box clears it.
    bool m_Trace = false;
    // The ID of the last DP3 header record.
    Text m_Dp3GageID;
    // ProcessComm is running: a nested call (from a box or a wait that lets
    // events through) is dropped.
    bool m_Busy = false;
    // While the set-up download waits for its gage's reply, the next record
    // of that gage's port goes to m_PrivateReply and nothing else happens;
    // records of other ports are handled as ever.
    bool m_PrivateMode = false;
    int m_PrivatePort = 0;
    Text m_PrivateReply;
};

// Sets the busy guard for a scope (true: records wait in their port; false:
// the record handling runs) and puts back what it was.
class BusyScope {
public:
    BusyScope(CommRecordState& state, bool busy) : m_state(state), m_was(std::exchange(state.m_Busy, busy)) {}
    ~BusyScope() { m_state.m_Busy = m_was; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    CommRecordState& m_state;
    const bool m_was;
};

// One call takes at most kRecordsPerTurn records of a serial port, and
// starts no further one once kTurnMs of the program's clock went by: menus,
// paints, timers, the other ports and the signals are served before the
// rest. A poll of FILEDATA.TXT is bounded by its bytes, a sample text of
// port 8 by itself.
constexpr int kRecordsPerTurn = 4;
constexpr int kTurnMs = 40;

// Handles what waits on `port` (1 to 6 serial, 7 FILEDATA.TXT, 8 the sample
// `text`) under the special options `specialOptions`. True when a serial
// port's call ended at its bound, input perhaps still waiting.
bool ProcessComm(int port, TextView text, std::string_view specialOptions, CommRecordState& state,
                 GageHost& host);

} // namespace gage
