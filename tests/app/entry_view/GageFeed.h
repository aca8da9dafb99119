#pragma once
// One gage record through the delivery step, as the record host hands it
// over for the document of an entry form, followed by the record's report.
#include "document/QuorinDoc.h"
#include "entry/gage/GageDeliveryImpl.h"
#include "entry/view/SgrpView.h"

#include <QString>

namespace entrytest {

// A numeric reading, or with `fieldName` a traceability reading for that field.
inline void FeedReading(GageDeliveryImpl& delivery, CSgrpView* view, const QString& text, int port = 1,
                        const QString& fieldName = {})
{
    CommGuest guest;
    guest.m_pDoc = view->m_pQuorinDoc;
    guest.m_Port = port;
    guest.m_MathFormula = view->m_pQuorinDoc->m_MathFormula;
    gage::GageReading reading;
    reading.port = port;
    reading.record = text.toStdU32String();
    reading.text = text.toStdU32String();
    reading.value = text.toDouble();
    reading.traceability = !fieldName.isEmpty();
    reading.fieldName = fieldName.toStdU32String();
    delivery.Deliver(guest, reading);
    gage::RecordOutcome outcome;
    outcome.port = port;
    outcome.record = reading.record;
    outcome.matched = 1;
    delivery.ReportRecord(outcome);
}

} // namespace entrytest
