#pragma once
// The statements that store a subgroup's field texts as one row of its
// characteristic's table: an INSERT for a new subgroup, or an UPDATE keyed
// by the stored date and time (in two parts when the fields are many).
#include "entry/subgroup/SubgroupCheck.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace entry {

struct SubgroupRow {
    QString table;        // the characteristic key, "." as typed
    std::vector<SubgroupField> fields;
    bool newSubgroup = true;
    bool invalidated = false;
    int dateStyle = 0;
    // The stored subgroup's key: "%d/%d/%d" of these and its time text.
    int keyMonth = 0, keyDay = 0, keyYear = 0;
    QString keyTime;
    // An update leaves out the fields marked here (by index): the ones the
    // user did not change keep their stored value exactly.
    std::vector<bool> kept;
};

struct SubgroupStatements {
    QStringList statements; // one, or two for a long UPDATE
    QString date;           // the date and time texts written
    QString time;
    // Of an UPDATE that sets the date or time: the condition of the date
    // and time the row goes to; empty when they stay.
    QString movedTo;
};

// A subgroup as it went into the Part file: its fields' texts as typed and
// the date and time texts written.
struct SavedSubgroup {
    std::vector<SubgroupField> fields;
    QString date;
    QString time;
    std::int64_t row = 0; // its table row, when known
};

// Fields from this index on go to the second UPDATE statement.
inline constexpr int kFirstUpdateFields = 126;

SubgroupStatements ComposeSubgroupStatements(const SubgroupRow& row);

// "hh:mm:ss" of a typed time; "00:00:00" for one that is no time.
QString NormalisedTime(const QString& time);

} // namespace entry
