#pragma once
// The record handling's surroundings on the desktop: the serial controls of
// the gage manager, FILEDATA.TXT in the working folder (taken only while an
// entry window of a port-7 document is open), the boxes, the status bar, the
// echo line and the delivery installed on the manager.
#include "entry/gage/CommRecords.h"
#include "entry/gage/FileDataReader.h"

#include <QString>

class CCommManagerDlg;

class GageRecordHost : public gage::GageHost {
public:
    explicit GageRecordHost(CCommManagerDlg& manager);
    ~GageRecordHost() override;
    GageRecordHost(const GageRecordHost&) = delete;
    GageRecordHost& operator=(const GageRecordHost&) = delete;

    // One call of the record handling for `port`; `text` is the sample of
    // port 8. True when a serial port's call ended at its bound.
    bool Process(int port, const QString& text);

    std::vector<gage::GageGuest> Guests() override;
    void BeginSerial(int port) override;
    int SerialWaiting(int port) override;
    gage::Text SerialRead(int port) override;
    gage::Text NextFileDataLine() override;
    // The next tick takes FILEDATA.TXT from its first line.
    void ResetFileData();
    bool Suspended() override;
    void Resume(int port) override;
    bool TraceBox(const std::string& text) override;
    void Echo(const std::string& line) override;
    void WrongLength(const std::string& text) override;
    void OverflowBox(const std::string& text) override;
    gage::Delivery Deliver(const gage::GageReading& reading) override;
    void RecordDone(const gage::RecordOutcome& outcome) override;

private:
    static bool FileDataWindowOpen();
    bool FileDataWaits();
    void TellWaiting();
    void TellNoFile();
    void ShowPassedOver() const;

    CCommManagerDlg& m_Manager;
    gage::FileDataReader m_FileData;
    // FILEDATA.TXT is looked at once per call.
    bool m_FileDataBegun = false;
    // The line before the one being handled was passed over as too long.
    bool m_PassedOverShown = false;
    // The status bar said that lines wait for a form in New mode, or that
    // the gage file's name holds no regular file; each is said once until
    // it changes; so is that FILEDATA.TXT is read where it stands.
    bool m_WaitingTold = false;
    bool m_NoFileTold = false;
    bool m_KeptInPlaceTold = false;
    bool m_MarkRefusedTold = false;
};
