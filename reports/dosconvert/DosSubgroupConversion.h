#pragma once
// The subgroups of one characteristic copied from its DOS data file into its
// table: one statement prepared once, one row per record with its values
// bound, in the caller's transaction of the characteristic.
#include "reports/dosconvert/DosConversion.h"
#include "reports/dosfiles/DosSubgroup.h"

#include <QString>
#include <QStringList>

#include <string>

namespace platform::db {
class Database;
}

struct DosSubgroupJob {
    QString key;           // the characteristic key, the table's name
    DosSubgroupLayout layout;
    QStringList traceColumns; // the table's traceability columns, in order
    std::string dataPath;
    int count = 0;         // subgroups the header announces
    int fileNumber = 0;    // the DOS file number, for the progress line
    bool debug = false;    // CONVERTDEBUG: each statement drawn on the active view
};

// What became of the records of one data file.
struct DosSubgroupTally {
    int read = 0;       // records read whole
    int converted = 0;  // rows written
    int unreadable = 0; // invalidated for values that could not be read
    int moved = 0;      // moved on to a free second
    int unplaced = 0;   // no free second left on their date
    int empty = 0;      // attribute subgroups of no pieces, not written
};

enum class DosSubgroupResult {
    Done,
    Stopped,  // the user stopped the run; the rows before stay
    Unread,   // the data file is missing or shorter than announced (its box shown)
    Refused,  // the database refused a row (its box shown)
};

DosSubgroupResult ConvertDosSubgroups(const DosSubgroupJob& job, platform::db::Database& db,
                                      const DosConversionHooks& hooks, DosSubgroupTally& tally);
