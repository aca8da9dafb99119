/*
 * Runs one statistics pass: it reads the settings, lays out the subgroups, empties and sizes the
 * block, then hands over to the attribute or the variable computation. One version returns a new
 * block, the other refills a block the caller keeps. Problems found here are added to the block as
 * notices, and only variable data with a size below 1 end the pass early.
 */
#include "charts/stats/ChartStatistics.h"

#include "charts/stats/AttributeStatistics.h"
#include "charts/stats/ChartSettings.h"
#include "charts/stats/SubgroupLayout.h"
#include "charts/stats/VariableStatistics.h"

#include <cmath>

namespace stats {
namespace {

constexpr double kLimitCeiling = 99999999999.0;

// Gives the lists one zeroed entry per subgroup, so m_NumSgs must be set first. The six attribute
// lists stay empty for variable data.
void SizeSubgroupLists(StatisticsBlock& b, bool attribute)
{
    std::size_t n = b.m_NumSgs;
    b.m_SgValid.assign(n, 0);
    b.m_SgOutOfSpec.assign(n, 0);
    b.m_SgFlagged.assign(n, 0);
    b.m_UpperValues.assign(n, 0.0);
    b.m_LowerValues.assign(n, 0.0);
    if (attribute) {
        for (auto* list : {&b.m_PValues, &b.m_Pieces, &b.m_NcPieces, &b.m_Defects, &b.m_SgUCL, &b.m_SgLCL})
            list->assign(n, 0.0);
    }
}

// The block emptied as a new one is, its lists keeping their memory.
void Reset(StatisticsBlock& b)
{
    StatisticsBlock fresh;
    auto keep = [](auto& from, auto& to) {
        // Clearing drops the entries but not the capacity, which the swap then hands to the fresh
        // block.
        from.clear();
        to.swap(from);
    };
    for (auto list : {&StatisticsBlock::m_SgValid, &StatisticsBlock::m_SgOutOfSpec, &StatisticsBlock::m_SgFlagged})
        keep(b.*list, fresh.*list);
    for (auto list : {&StatisticsBlock::m_UpperValues, &StatisticsBlock::m_LowerValues, &StatisticsBlock::m_PValues,
                      &StatisticsBlock::m_Pieces, &StatisticsBlock::m_NcPieces, &StatisticsBlock::m_Defects,
                      &StatisticsBlock::m_SgUCL, &StatisticsBlock::m_SgLCL, &StatisticsBlock::m_SampleSlots,
                      &StatisticsBlock::m_CategoryTotals})
        keep(b.*list, fresh.*list);
    keep(b.m_Categories, fresh.m_Categories);
    keep(b.m_Notices, fresh.m_Notices);
    // The scratch moves over as it is, without being cleared here.
    fresh.m_Scratch = std::move(b.m_Scratch);
    b = std::move(fresh);
}

void CheckLimitSizes(StatisticsBlock& b)
{
    // The magnitude is tested, so a hugely negative limit is reported too.
    if (std::fabs(b.m_UCL) > kLimitCeiling)
        AddNoticeOnce(b.m_Notices, {kUclMaxNotice, ""});
    if (std::fabs(b.m_UCLR) > kLimitCeiling)
        AddNoticeOnce(b.m_Notices, {kUclrNotice, ""});
}

} // namespace

bool IsSubgroupPassNotice(const StatsNotice& notice)
{
    for (const char* text : {kNoSamplesNotice, kSizesNotice, kPBarNotice})
        if (notice.m_Text == text)
            return true;
    return false;
}

StatisticsBlock ComputeStatistics(const StatisticsInput& in)
{
    StatisticsBlock block;
    ComputeStatistics(in, block);
    return block;
}

void ComputeStatistics(const StatisticsInput& in, StatisticsBlock& block)
{
    ChartSettings settings = ReadChartSettings(in);
    SubgroupLayout layout(in, settings.flagField);
    // Emptying must come before the first write to the block, or it would wipe the limits set
    // next. The limit mode survives because it is chosen from the input, not from the old block.
    Reset(block);
    ApplyCharacteristic(in, settings, block);
    block.m_LimitMode = ChooseLimitMode(in);
    block.m_NumSgs = layout.NumSgs();
    bool attribute = in.m_AttributeFlag != 0;
    SizeSubgroupLists(block, attribute);
    // Attribute data go on after the notice. Variable data leave with zeroed lists and without the
    // limit check at the end.
    if (in.m_SgSize < 1) {
        AddNoticeOnce(block.m_Notices, {kBadSizeNotice, ""});
        if (!attribute)
            return;  // samples cannot be grouped without a size
    }
    if (attribute)
        ComputeAttributeStatistics(in, settings, layout, block);
    else
        ComputeVariableStatistics(in, settings, layout, block);
    if (settings.processFamily)
        CheckLimitSizes(block);
}

} // namespace stats
