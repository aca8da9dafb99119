#pragma once
// The delivery installed on the gage manager at start-up: it finds the
// entry form a reading goes to (the HOT options decide among the forms in
// New mode), puts the reading through the characteristic's formula, parity
// and bounds, hands it to the form, and closes every record with a status
// text and a sound.
#include "entry/gage/GageDelivery.h"

#include <QString>
#include <functional>

class CCommManagerDlg;
class CQuorinDoc;
class CSgrpView;

class GageDeliveryImpl : public GageDelivery {
public:
    explicit GageDeliveryImpl(CCommManagerDlg& manager) : m_Manager(manager) {}

    gage::Delivery Deliver(CommGuest& guest, const gage::GageReading& reading) override;
    void ReportRecord(const gage::RecordOutcome& outcome) override;
    bool HoldsFileData() override;
    bool FileDataFormReady() override;

private:
    // Whether an entry form of a port-7 guest passes `test`.
    bool AnyFileDataForm(const std::function<bool(const CommGuest&, const CSgrpView&)>& test) const;
    CSgrpView* TargetView(const CommGuest& guest);
    // Port 7: the columns of the line named by FILEDATADATE=, FILEDATADATE8=
    // and FILEDATATIME= go into Date and Time; true when one chained.
    bool HandOverColumns(CSgrpView& view, const gage::GageReading& reading);
    void Trace(const QString& text);
    // A reading the form cannot store (a value that is not finite, a
    // traceability text longer than its field) is refused with a box that
    // names it: true when refused.
    bool RefusedWithBox(CQuorinDoc& doc, const gage::GageReading& reading);

    CCommManagerDlg& m_Manager;
    // Counters of the record being handled.
    int m_ViewsInNewMode = 0;
    int m_HotHits = 0;
    int m_Reasonable = 0;
    int m_Unreasonable = 0;
};
