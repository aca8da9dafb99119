#pragma once
// The gage communications manager: the one object through which open
// documents receive gage input. It keeps the guest list (the documents
// signed up for an input port, each with its characteristic's gage
// settings), opens serial ports 1 to 6 when their first guest signs up,
// shares an open port with later guests and closes it when its last guest
// signs out. Port 7 (the gage text file FILEDATA.TXT) and port 8 (samples
// from the session bus) have guests too, but no serial control.
//
// Every OnComm of ports 1 to 6 is handed to CommProcess, and through it to
// the record handling installed with SetRecordHandling: from construction
// on, the gage records of CommRecords.h, whose readings go to the delivery
// installed with SetGageDelivery. The record handling's state (the port
// buffers, the current record, the trace switch, the DP3 gage ID, the busy
// guard and the set-up download's private mode) is gage::CommRecordState.
#include "document/GageGuestList.h"
#include "entry/gage/CommGuest.h"
#include "entry/gage/CommRecords.h"
#include "platform/serial/CCMSCommCtrl.h"

#include <QObject>
#include <QString>
#include <array>
#include <deque>
#include <functional>
#include <memory>

namespace options { class OptionText; }
class GageDelivery;
class GageRecordHost;

class CCommManagerDlg : public QObject, public GageGuestList, public gage::CommRecordState {
    Q_OBJECT
public:
    static constexpr int kMaxGuests = 50;
    static constexpr int kSerialPorts = 6;

    CCommManagerDlg();
    ~CCommManagerDlg() override;

    // Adds the document as a guest of `port` (above 0; at most 50 guests)
    // and opens or shares a serial port 1 to 6.
    void CommSignup(CQuorinDoc* doc, int port, const QString& parms, int handshaking,
                    const QString& gageId, int gageIdPos, int gageIdLen, int samplePos,
                    int sampleLen, int minRecLen, int maxRecLen,
                    const QString& mathFormula) override;
    // Removes the document from the guest list; closes the port when no
    // other guest uses it.
    void CommSignout(CQuorinDoc* doc, int port) override;
    // Discards what waits on the port and empties its receive buffer.
    void CommFlushInput(int port);
    // Writes the bytes of `text` to serial port 1 to 6. With a delay below
    // 1 in one write; otherwise byte by byte, each followed by `delayMs`
    // (and 100 ms more after a carriage return), leaving out comments (";"
    // up to the carriage return) and line feeds, with pane 0 showing the
    // text taken so far. The pauses hold the thread: nothing is handled
    // while a text goes out.
    void CommSendToDevice(int port, const QByteArray& text, int delayMs);
    // Waits in ticks of 100 ms, letting waiting events through, until the
    // port in m_PrivatePort replies: the ticks waited, or -1 once more than
    // `maxTicks` went by (kWaitWithoutLimit: no limit). A reply that came
    // before the wait, or whose event found the record handling busy, is
    // taken from the port as well.
    static constexpr int kWaitWithoutLimit = 999;
    int WaitPrivateInput(int maxTicks);
    // Handles the input that waits on every open serial port but
    // `exceptPort`, and the samples that waited: after a stretch in which
    // the record handling was held.
    void HandleWaitingInput(int exceptPort = 0);

    // Port 1 to 8 and the text received (empty for the serial ports, whose
    // characters wait in their control). Receives every call of CommProcess;
    // true when a serial port's call ended at its bound with input perhaps
    // still waiting, which is then taken in a later turn of the event loop,
    // the other ports, the windows and the signals served between.
    using RecordHandling = std::function<bool(int port, const QString& text)>;
    void SetRecordHandling(RecordHandling handling);
    // A sample text of port 8 that arrives while the record handling runs
    // waits (at most kMaxWaitingSamples) and is handled after the running
    // call, in order; false when it cannot wait.
    static constexpr int kSamplePort = 8;
    static constexpr int kFileDataPort = 7;
    static constexpr std::size_t kMaxWaitingSamples = 100;
    bool CommProcess(int port, const QString& text);
    // A sample of another program: it waits as above and is handled from the
    // event loop, so that the caller is answered at once (false when it
    // cannot wait) and never waits on a box the sample raises.
    bool TakeSample(const QString& text);
    // The program ends: the gage text file gives no more lines and the
    // serial ports no more records.
    bool m_InputStopped = false;
    // Where matched readings go (not owned; nullptr: nowhere).
    void SetGageDelivery(GageDelivery* delivery) { m_Delivery = delivery; }
    GageDelivery* m_Delivery = nullptr;

    // Shows the too-fast text of serial port `port` again while its stretch
    // lasts, so that the report of a record does not hide it.
    void ShowTooFast(int port);

    // A trace box of the record handling; false when the user cancelled
    // the trace.
    static bool RecordTraceBox(const QString& text);

    // The control of port 1 to 8.
    platform::CCMSCommCtrl& CommCtrl(int port) { return *m_CommCtrl[port - 1]; }

    std::array<std::unique_ptr<platform::CCMSCommCtrl>, 8> m_CommCtrl;
    int m_GuestCount = 0;
    // Entries 0 to m_GuestCount - 1, in sign-up order.
    std::array<CommGuest, kMaxGuests> m_GuestList;

private:
    void Trace(const char* caption, const QString& text);
    void TraceGuestList(const char* caption);
    void ResetFileDataSource();
    void AddGuest(const CommGuest& guest);
    bool OpenOrShare(CQuorinDoc* doc, int port, const QString& parms, int handshaking,
                     const options::OptionText& formula);
    bool OpenSerialPort(CQuorinDoc* doc, int port, const QString& parms, int handshaking,
                        const options::OptionText& formula);
    void AfterOpening(const CQuorinDoc* doc, int port);
    void RemoveGuest(CQuorinDoc* doc, int port);
    void Handle(int port, const QString& text);
    // A serial port failed, or works again: the status bar and the trace
    // say so.
    void PortLost(int port, const QString& reason);
    void PortBack(int port);
    void Told(const QString& text);
    void HandleWaitingSamples();
    // Serial port `port` refused records that came too fast: told in the
    // status bar (the trace box once a stretch).
    void TooFast(int port, int refused, bool first);
    // A serial port's turn that ended at its bound, or a poll of the gage
    // text file that found the handling busy, goes on in a later turn.
    void ContinueLater(int port);

    std::unique_ptr<GageRecordHost> m_RecordHost;
    RecordHandling m_RecordHandling;
    bool m_Handling = false;
    std::deque<QString> m_WaitingSamples;
    // The port whose input is being handled (0: none).
    int m_HandlingPort = 0;
    // A poll of the gage text file came while a serial port's input was
    // handled: it follows. One that comes during a poll is dropped.
    bool m_FileDataTickWaiting = false;
    std::array<QString, kSerialPorts + 1> m_TooFastText;
};
