#pragma once
// The characteristic editor's sheet and its writing: the caption and pages
// the sheet opens with, the sheet itself, the warnings of its gage entries,
// and the characteristic written into a Part file.
#include <QString>

class CNewCharGage;
class CQuorinDoc;
struct CharacteristicPages;

namespace chareditor {

// The sheet's caption, with the pages of an edited characteristic filled
// from its document. `active` is the active window's document, nullptr for
// a Part file named in a Part-file dialog.
QString PrepareSheet(CQuorinDoc* active, bool create, CharacteristicPages& pages);

// Shows the sheet; true after "All Done (Save)".
bool RunCharacteristicSheet(const QString& caption, CharacteristicPages& pages, const QString& specialOptions);

// A gage ID that a gage record will hardly match; the characteristic is
// saved all the same.
void WarnOfGageEntryErrors(const CNewCharGage& gage);

// The characteristic of the pages written into the Part file `path`
// through a document of its own: a new one (`oldKey` empty) with its
// subgroup table, an edited one in place of `oldKey`. Each step runs only
// when the one before succeeded, and reports its own failure.
bool WriteCharacteristic(const QString& path, CharacteristicPages& pages, const QString& oldKey);

} // namespace chareditor
