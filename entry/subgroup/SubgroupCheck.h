#pragma once
// The check of a subgroup's field texts before it is stored: the date and
// time, the numbers, empty samples, the piece counts and reasons of
// attribute data, and the required fields. It decides on texts alone; the
// form shows the message and moves the focus.
#include <QString>
#include <optional>
#include <vector>

namespace entry {

struct SubgroupField {
    QString name;
    QString type; // "Date", "text", "number", "sample"
    QString text;
};

struct SubgroupCheckInput {
    std::vector<SubgroupField> fields;
    bool attribute = false;
    int sgSize = 0;
    QString mathFormula; // searched upper-cased for ALLOWVOIDS
    int dateStyle = 0;   // 0 month/day/year, 1 day/month/year, 2 year/month/day
};

struct SubgroupCheckResult {
    bool mayStore = true;
    QString message; // empty: nothing to report
    int field = 0;   // the field that takes the focus
};

SubgroupCheckResult CheckSubgroup(const SubgroupCheckInput& input);

// The date as the check reads it, written as the Part file takes it: the
// numbers without leading zeros in the date order, the year with its
// century ("25/10/2004" of "25-10-04" by day/month/year); empty for a text
// the check refuses.
QString CheckedDate(const QString& text, int dateStyle);

// Hours, minutes and seconds of a time "h", "h:m" or "h:m:s" ("." for ":")
// with an optional AM/PM; nothing when it has another form.
struct TimeParts {
    int hour = 0, minute = 0, second = 0;
};
std::optional<TimeParts> ReadTime(const QString& text);

} // namespace entry
