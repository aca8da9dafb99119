#pragma once
// A DOS header turned into the five page records of a new characteristic,
// as the characteristic editor would fill them: the name and key, the data
// kind and size, the limits, the chart and histogram scales, the gage
// settings and the digits shown.
#include "document/CharPages.h"
#include "reports/dosfiles/DosHeader.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

namespace options {
class OptionText;
}

// A text of a DOS file as the user reads it.
QString FromDos(std::string_view bytes);

// The widest decimals and integer parts of the limit texts of the variable
// characteristics converted so far into one Part file; below any width
// until the first.
struct DosPartWidths {
    int decimals = -1;
    int integers = -1;
};

struct DosCharPages {
    CNewCharRequired required;
    CNewCharOptional optional;
    CNewCharGage gage;
    CNewCharFormat format;
    CNewCharStartup misc;
};

// The tree's text as a characteristic name: each ` ' ! [ ] . : and | made a
// blank, or '_' beside a digit; trimmed; "Unknown" when nothing is left.
QString DosCharacteristicName(const QString& treeText);

// The key of `name` in a Part file already holding `keys`: dept/process
// "process", or "process 2", "process 3", ... when that key is taken.
QString DosCharacteristicKey(const QString& name, const QStringList& keys, QString* deptProcess);

// Fills the pages of the characteristic `key` (dept/process `deptProcess`)
// from its header's fields; `widths` carries the Part file's digits on.
void FillDosCharPages(const DosHeaderFields& fields, const QString& key, const QString& deptProcess,
                      const options::OptionText& specialOptions, DosPartWidths& widths, DosCharPages& pages);

// The first header field whose number the filled pages cannot hold: a
// number too large for a double (1E999) reads as infinite. Such a
// characteristic is refused rather than written with a limit of "inf".
std::optional<int> DosFieldNotFinite(const DosCharPages& pages);
