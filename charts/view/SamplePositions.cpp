/*
 * Flattens the valid subgroups of a characteristic into parallel arrays, one stamp per subgroup
 * and a fixed run of sample slots, then joins two such sets on equal stamps. Sample j of kept
 * subgroup i sits at i * size + j, and both functions rely on that.
 */
#include "charts/view/SamplePositions.h"

#include "document/QuorinDoc.h"

#include <QHash>
#include <algorithm>

namespace chartview {

namespace {

// Date and time are the first two text fields of every subgroup.
QString StampOf(const CQuorinDoc& doc, int sg)
{
    // Without two text fields the subgroup's index is its stamp, so two such documents pair by
    // index.
    if (doc.m_NumTextFields < 2)
        return QString::number(sg);
    return doc.SgText(sg, 0) + u' ' + doc.SgText(sg, 1);
}

} // namespace

PositionedSamples ValidSamplesByPosition(const CQuorinDoc& doc, const stats::StatisticsBlock& block)
{
    PositionedSamples out;
    out.size = std::max(block.m_SgSizeUsed, 0);
    const std::size_t size = std::size_t(out.size);
    for (int sg = 0; sg < block.m_NumSgs; ++sg) {
        const std::size_t from = std::size_t(sg) * size;
        if (!block.m_SgValid[sg] || from + size > block.m_SampleSlots.size())
            continue;
        out.stamps.push_back(StampOf(doc, sg));
        out.values.insert(out.values.end(), block.m_SampleSlots.begin() + from, block.m_SampleSlots.begin() + from + size);
    }
    return out;
}

std::vector<double> PairedMateSlots(const PositionedSamples& ours, const PositionedSamples& mate)
{
    // If the mate repeats a stamp, the later subgroup replaces the earlier one.
    QHash<QString, std::size_t> mateSubgroup;
    for (std::size_t i = 0; i < mate.stamps.size(); ++i)
        mateSubgroup.insert(mate.stamps[i], i);
    std::vector<double> paired(ours.values.size(), stats::kMissingValue);
    // With 5 slots here and 3 in the mate, slots 3 and 4 stay kMissingValue.
    const int common = std::min(ours.size, mate.size);
    for (std::size_t i = 0; i < ours.stamps.size(); ++i) {
        const auto found = mateSubgroup.constFind(ours.stamps[i]);
        if (found == mateSubgroup.constEnd())
            continue;
        for (int j = 0; j < common; ++j)
            paired[i * ours.size + j] = mate.values[*found * mate.size + j];
    }
    return paired;
}

} // namespace chartview
