#pragma once
// The subgroups the Directory Cpk Report reads: the temporary document on
// which the Chart Options dialog chooses them, the title the page header
// names them by, and the SELECT of each characteristic.
#include <QString>

class CQuorinDoc;

namespace options {
class OptionText;
}

// Prepares a new document for the Chart Options dialog: no characteristic
// and no limit choice, so that the dialog offers the subgroup choice only;
// the most recent 25 subgroups preset, or the count of MOSTRECENT= (5 to 200).
void PresetCpkSelection(CQuorinDoc& doc, const options::OptionText& options);

// The selection's title; a user query adds its condition, cut to 105
// characters and " ..." when it has 110 or more.
QString CpkQueryTitle(const QString& title, const QString& query);

// The run's SELECT, with no table named, for the table `table` (its stored
// name).
QString CharacteristicSelect(const QString& select, const QString& table);
