#pragma once
// What the characteristic editor does with the open characteristic it edits:
// the pages filled from its document, its gage sign-up renewed from Input
// Options, and the re-read of its description that keeps the window's chart
// choices.
#include <QString>

class CNewCharGage;
class CQuorinDoc;
struct CharacteristicPages;
class GageGuestList;

namespace chareditor {

// The editing caption, "Edit characteristic: '<key>'", which also puts the
// Required Info page in its edit mode.
QString EditCaption(const CQuorinDoc& doc);

// The five pages hold the characteristic of `doc`: its name and dept/process
// from the key, its subgroup size negated (fixed on the page), the port as
// stored rather than the one COMM# chose, its show flags alternately as
// entry-view and pop-up switches.
void FillPages(CQuorinDoc& doc, CharacteristicPages& pages);

// After the sheet's OK, only when Input Options was shown: `doc` signs out of
// its port and up again on the page's port (COMM#n of `specialOptions`
// standing for a port above 0) with the page's gage settings.
void RenewGageSignup(CQuorinDoc& doc, const CNewCharGage& gage, const QString& specialOptions,
                     GageGuestList& guests);

// Reads the description of `doc` again, its subgroup, limit, sigma and report
// choices kept; extended limits give way to computed limits when all four
// now read 0. False when the read failed (it has said why).
bool RereadKeepingChartChoices(CQuorinDoc& doc);

} // namespace chareditor
