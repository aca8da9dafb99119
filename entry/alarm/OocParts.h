#pragma once
// The steps of the out-of-control alarm and the automatic query, each in its
// own file.
#include "entry/alarm/MailExports.h"
#include "entry/alarm/OutOfControlAlarm.h"
#include "entry/alarm/OutOfControlTest.h"

class CQuorinDoc;

namespace ooc {

// The HTML e-mail through the mail library; its failures show their boxes.
void OutOfControlEmail(const CQuorinDoc& doc, const OocResult& result, const OocSettings& settings,
                       MailExports& mail);

// Asks for the note until one is given and writes it into the new row;
// gives the note for the log line.
QString OutOfControlNote(CQuorinDoc& doc, const entry::SavedSubgroup& saved, const QString& rowTime,
                         const QString& reason, const OocSettings& settings);

// Appends the alarm's line to the out-of-control log.
void WriteOocLogLine(const CQuorinDoc& doc, const entry::SavedSubgroup& saved, const QString& reason,
                     const QString& note, const OocSettings& settings);

// The path of the out-of-control log.
QString OocLogPath(const OocSettings& settings);

// A date text typed in the station's date order as the month-first key of
// its row ("%d/%d/%d"), or a time as hh:mm:ss; empty when it is neither.
QString RowKeyDate(const QString& text, int dateStyle);

// Narrows the document's selection to the subgroups sharing the new
// subgroup's value of the AUTOQUERY=[...] field; false when that selection
// could not be loaded.
bool AutomaticQuery(CQuorinDoc& doc, const std::vector<entry::SubgroupField>& fields, int dateStyle);

} // namespace ooc
