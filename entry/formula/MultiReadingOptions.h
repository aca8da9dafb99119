#pragma once
// The keywords of a characteristic's formula that build one gage sample out
// of several readings: item groups ("#A", "#D", "#MAX", "#MIN" and "#G"),
// reading pairs (NETNEXTSG, RATIONEXTSG, NETPERCENTNEXTSG1 to 4) and
// reading lists (@MAXTRUE4, @MAX2). Without Qt widgets, so that each
// result can be checked alone.
#include <QString>

#include <array>
#include <optional>

namespace formula {

struct MultiReadingOptions {
    // Readings per group of "#A" (average), "#D" (range), "#MAX" and
    // "#MIN"; 0 where the keyword is absent or its number is not above 0.
    int average = 0, range = 0, largest = 0, smallest = 0;
    // "#G" m, n, a, b: the share of item a (and of item b when m is 2) in
    // the total of n readings. n, a and b are at least 1.
    bool share = false;
    int shareItems = 0, shareOf = 0, shareFirst = 0, shareSecond = 0;
    bool net = false, ratio = false, ratioInverse = false;
    // NETPERCENTNEXTSG with its digit 1 to 4 (the highest of several), or 0
    // when no digit follows.
    bool netPercent = false;
    int netPercentKind = 0;
    bool maxTrue4 = false, max2 = false;

    // The keywords of a formula, in any case.
    static MultiReadingOptions Read(const QString& formula);

    // A group of items builds each sample.
    bool ItemOption() const { return average > 0 || range > 0 || largest > 0 || smallest > 0 || share; }
    // A first and a second reading build each sample.
    bool PairOption() const { return net || ratio || netPercent; }
    // Named readings Reading1 to Reading4 build the sample.
    bool ListOption() const { return maxTrue4 || max2; }
};

// The running state of an item group, as the document keeps it.
struct ItemGroup {
    int count = 0;
    double sum = 0.0;
    double smallest = kNoSmallest;
    double largest = kNoLargest;
    std::array<double, 2> captured{};

    static constexpr double kNoSmallest = 1999999999.9;
    static constexpr double kNoLargest = -999999999.9;
};

// "a)" for the first item, up to "z)", then "A)", "B)" and on.
QString ItemMark(int index);

// Counts one more item of value `value` into `group`, capturing it for
// "#G" when it is one of the first twelve.
void AddItem(const MultiReadingOptions& options, double value, ItemGroup* group);

// The sample of a group whose last item has just been counted, tested in
// the order "#A", "#D", "#MAX", "#MIN", "#G": the first that fires resets
// the group and gives its result; nothing while the group is under way.
std::optional<double> CompleteGroup(const MultiReadingOptions& options, ItemGroup* group);

// The sample of a first and a second reading; a zero divisor counts as
// 0.001. With none of the formulas in force (NETPERCENTNEXTSG without its
// digit alone) the sample is the second reading.
double PairResult(const MultiReadingOptions& options, double first, double second);

// The sample of the readings Reading1 to Reading4 present; nothing unless
// "@MAXTRUE4" has all four or "@MAX2" exactly two.
std::optional<double> ListResult(const MultiReadingOptions& options, const std::array<std::optional<double>, 4>& readings);

} // namespace formula
