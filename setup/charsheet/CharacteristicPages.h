#pragma once
// The five page records of one characteristic and the pages that show them,
// added to a characteristic sheet in their order: Required Info, Optional
// Info, Input Options, Formats, Misc. Options (indexes 0 to 4).
#include "document/CharPages.h"

#include <QString>

class CQDZPropertySheet;

struct CharacteristicPages {
    CNewCharRequired required;
    CNewCharOptional optional;
    CNewCharGage gage;
    CNewCharFormat format;
    CNewCharStartup misc;
};

// `specialOptions`: the installation's special options, which preset some
// values of a new characteristic.
void AddCharacteristicPages(CQDZPropertySheet& sheet, CharacteristicPages& pages, const QString& specialOptions);
