/*
 * Reads the keywords that combine several readings into one sample and computes that sample. Read
 * turns the formula into options; for item groups, AddItem counts each reading into an ItemGroup
 * owned by the caller, and CompleteGroup must be asked after every item, because it fires only
 * when the count equals the group size. PairResult and ListResult keep no state and work from the
 * readings passed in.
 */
#include "entry/formula/MultiReadingOptions.h"

#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace formula {
namespace {

// The number in the `width` characters after the keyword; -1 without it.
int NumberAfter(const QString& upper, const QString& keyword, int width, qsizetype from = 0)
{
    const qsizetype at = upper.indexOf(keyword, from);
    if (at < 0)
        return -1;
    return platform::ReadInteger(upper.mid(at + keyword.size(), width).toStdString());
}

// A group size: a negative number counts as none.
int GroupSize(const QString& upper, const QString& keyword)
{
    return std::max(0, NumberAfter(upper, keyword, 2));
}

double NotZero(double v) { return v == 0.0 ? 0.001 : v; }

} // namespace

MultiReadingOptions MultiReadingOptions::Read(const QString& formula)
{
    const QString upper = formula.toUpper();
    MultiReadingOptions o;
    o.average = GroupSize(upper, "#A");
    o.range = GroupSize(upper, "#D");
    o.largest = GroupSize(upper, "#MAX");
    o.smallest = GroupSize(upper, "#MIN");
    // The digits have fixed places: one for the item count, then two each for group size, first
    // and second item. "#G1050205" means one item, five readings, item 2, and 5 as the unused
    // second item.
    if (const qsizetype g = upper.indexOf("#G"); g >= 0) {
        o.share = true;
        o.shareItems = platform::ReadInteger(upper.mid(g + 2, 1).toStdString());
        const auto pair = [&](int k) { return std::max(1, platform::ReadInteger(upper.mid(g + 3 + 2 * k, 2).toStdString())); };
        o.shareOf = pair(0);
        o.shareFirst = pair(1);
        o.shareSecond = pair(2);
    }
    // These are plain substring searches: "RATIONEXTSGI" also sets ratio, and PairResult relies on
    // that, as it looks at ratioInverse only when ratio is set.
    o.net = upper.contains("NETNEXTSG");
    o.ratio = upper.contains("RATIONEXTSG");
    o.ratioInverse = upper.contains("RATIONEXTSGI");
    o.netPercent = upper.contains("NETPERCENTNEXTSG");
    // Each kind present replaces the one before: the last in 1..4 decides.
    for (int kind = 1; kind <= 4; ++kind)
        if (upper.contains("NETPERCENTNEXTSG" + QString::number(kind)))
            o.netPercentKind = kind;
    o.maxTrue4 = upper.contains("@MAXTRUE4");
    o.max2 = upper.contains("@MAX2");
    return o;
}

QString ItemMark(int index)
{
    const QChar letter = index < 26 ? QChar(u'a' + index) : QChar(u'A' + (index - 26));
    return QString(letter) + u')';
}

void AddItem(const MultiReadingOptions& options, double value, ItemGroup* group)
{
    constexpr int kCapturedItems = 12;
    // Item numbers in "#G" start at 1, so the item being added is compared as the old count plus
    // one.
    const int c = group->count + 1;
    if (options.share && group->count < kCapturedItems) {
        if (options.shareItems >= 1 && c == options.shareFirst)
            group->captured[0] = value;
        if (options.shareItems >= 2 && c == options.shareSecond)
            group->captured[1] = value;
    }
    group->count = c;
    group->sum += value;
    group->largest = std::max(group->largest, value);
    group->smallest = std::min(group->smallest, value);
}

std::optional<double> CompleteGroup(const MultiReadingOptions& options, ItemGroup* group)
{
    // The results are computed from this copy because the group is reset first. resetCount leaves
    // the extremes and captured items standing; the range, largest and smallest need resetAll, or
    // old extremes would carry into the next group.
    const ItemGroup done = *group;
    const auto resetAll = [group] { *group = {}; };
    const auto resetCount = [group] {
        group->count = 0;
        group->sum = 0.0;
    };
    // With "#A3" and "#D5" together, the average fires at three items and sets the count back to
    // 0, so the range never reaches five.
    if (options.average > 0 && done.count == options.average) {
        resetCount();
        return done.sum / done.count;
    }
    if (options.range > 0 && done.count == options.range) {
        resetAll();
        return done.largest - done.smallest;
    }
    if (options.largest > 0 && done.count == options.largest) {
        resetAll();
        return done.largest;
    }
    if (options.smallest > 0 && done.count == options.smallest) {
        resetAll();
        return done.smallest;
    }
    if (options.share && done.count == options.shareOf) {
        resetCount();
        // With readings 2, 3 and 5 and item 2 as the only one, the share is 3 / 10 * 100 = 30. A
        // zero total gives 0 instead of a division by zero.
        const double items = done.captured[0] + (options.shareItems == 2 ? done.captured[1] : 0.0);
        return done.sum == 0.0 ? 0.0 : items / done.sum * 100.0;
    }
    return std::nullopt;
}

double PairResult(const MultiReadingOptions& options, double first, double second)
{
    const double difference = std::abs(first - second);
    // Each later formula overwrites the earlier: a percent kind beats the ratio, which beats the
    // net difference.
    double r = second;
    if (options.net)
        r = difference;
    if (options.ratio)
        r = options.ratioInverse ? std::abs(second / NotZero(first)) : std::abs(first / NotZero(second));
    // For readings 8 and 10 the kinds 1 to 4 give 25, 20, 0.25 and 0.2: odd kinds divide by the
    // first reading, even ones by the second, and only 1 and 2 scale to percent.
    switch (options.netPercentKind) {
    case 1: r = difference / std::abs(NotZero(first)) * 100.0; break;
    case 2: r = difference / std::abs(NotZero(second)) * 100.0; break;
    case 3: r = difference / std::abs(NotZero(first)); break;
    case 4: r = difference / std::abs(NotZero(second)); break;
    default: break;
    }
    return r;
}

std::optional<double> ListResult(const MultiReadingOptions& options, const std::array<std::optional<double>, 4>& readings)
{
    const auto present = std::count_if(readings.begin(), readings.end(), [](const auto& r) { return r.has_value(); });
    const auto r = [&](int i) { return readings[std::size_t(i)].value_or(0.0); };
    if (options.max2 && present == 2)
        return r(0) > r(1) ? r(0) : r(1);
    // Readings 3, 4, 6 and 8 form the pairs (3, 4) and (6, 8) with root lengths 5 and 10; the
    // sample is 10.
    if (options.maxTrue4 && present == 4)
        return std::max(std::hypot(r(0), r(1)), std::hypot(r(2), r(3)));
    return std::nullopt;
}

} // namespace formula
