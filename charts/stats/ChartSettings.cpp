/*
 * Translates the option texts and characteristic fields of one input into the settings, tolerance
 * limits, scales and limit mode of a computation. ReadChartSettings comes first, because
 * ApplyCharacteristic needs its display factor, offset and pick mode. ApplyEnteredLimits reads the
 * grand centre and the count of valid subgroups, so both must already be in the block.
 */
#include "charts/stats/ChartSettings.h"

#include "document/options/OptionKeywords.h"

#include <algorithm>
#include <cctype>

namespace stats {

namespace {

// Takes the text after the keyword up to the next comma or the end: SGFLAG=LOT,XBARS=1 gives LOT.
// The 7 below is the length of the keyword with its equals sign.
std::string FlagFieldName(std::string_view upperInst)
{
    std::size_t at = upperInst.find("SGFLAG=");
    if (at == std::string_view::npos)
        return "xx&&**";
    std::string_view rest = upperInst.substr(at + 7);
    std::size_t comma = rest.find(',');
    if (comma != std::string_view::npos && comma > 0)
        rest = rest.substr(0, comma);
    return std::string(rest);
}

} // namespace

ChartSettings ReadChartSettings(const StatisticsInput& in)
{
    namespace kw = options::keywords;
    const options::OptionText inst(in.m_SpecialInst);
    const options::OptionText global(in.m_SpecialOptions);
    ChartSettings s;
    if (inst.Has(kw::kDisplayMetric))
        s.displayFactor = 25.4;
    // Read after the metric keyword, so that an explicit factor replaces 25.4.
    if (const auto factor = inst.Number(kw::kDisplayMultiply))
        s.displayFactor = *factor;
    if (const auto offset = inst.Number(kw::kDisplayAdd))
        s.displayOffset = *offset;
    s.flagField = FlagFieldName(inst.Upper());
    s.xbarS = global.Has(kw::kXBarS);
    s.pickMode = global.Has(kw::kPickAndChoose) && in.m_PickSample >= 1 && in.m_PickSample <= in.m_SgSize;
    constexpr double kAttributeUnits[] = {100.0, 1000000.0};
    // Index 0 gives 100 and index 1 gives 1,000,000; a negative index keeps the default unit of 1.
    if (const int unit = global.LastOf(kw::kAttrUnit); unit >= 0)
        s.attributeUnit = kAttributeUnits[unit];
    if (const auto limit = inst.Number(kw::kMaxAttr))
        s.maxCategories = static_cast<int>(*limit);
    // An empty chart type becomes a blank, which belongs to no family. The cast is needed because
    // toupper is undefined for negative characters.
    s.chartLetter = in.m_ChartType.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(in.m_ChartType[0])));
    s.processFamily = std::string_view("XRPUNC").find(s.chartLetter) != std::string_view::npos;
    s.histogramPage = s.chartLetter == 'H';
    return s;
}

void ApplyCharacteristic(const StatisticsInput& in, const ChartSettings& s, StatisticsBlock& block)
{
    block.m_USL = Displayed(s, in.m_USL);
    block.m_Target = Displayed(s, in.m_Target);
    block.m_LSL = Displayed(s, in.m_LSL);
    block.m_Tolerance = block.m_USL - block.m_LSL;
    // A one-sided characteristic gets a negative marker as its tolerance and a far-off value for
    // the limit it lacks. This has to follow the subtraction above, which would otherwise
    // overwrite the marker.
    if (in.m_Unilateral == 1) {
        block.m_Tolerance = -2.0;
        block.m_LSL = -1000000000.0;
    } else if (in.m_Unilateral == 2) {
        block.m_Tolerance = -1.0;
        block.m_USL = 1000000000.0;
    }
    // Choices 0 to 4 mean 2 to 6 sigmas, anything else 3; in the same way window choices 0 to 5
    // mean 1 to 6, anything else 1.
    block.m_HistogramSigmas = (in.m_HistogramSigmas >= 0 && in.m_HistogramSigmas <= 4) ? in.m_HistogramSigmas + 2 : 3;
    block.m_MovingWindow = (in.m_MAWS >= 0 && in.m_MAWS <= 5) ? in.m_MAWS + 1 : 1;
    block.m_SgSizeUsed = s.pickMode ? 1 : in.m_SgSize;
    block.m_UpperScale = ScaleFrom(in.m_VSXL, in.m_VSXI);
    block.m_LowerScale = ScaleFrom(0.0, in.m_VSRI);
    block.m_HistogramScale = ScaleFrom(in.m_VSHL, in.m_VSHI);
}

LimitMode ChooseLimitMode(const StatisticsInput& in)
{
    LimitMode mode = in.m_LimitMode;
    double q = 0.0;
    // Squares keep opposite limits from cancelling: 3 and -3 add up to 18, not 0.
    for (const std::optional<double>& limit : {in.m_UCLx, in.m_LCLx, in.m_UCLr, in.m_LCLr})
        q += limit.value_or(0.0) * limit.value_or(0.0);
    // With the same inputs as last time the stored mode is returned whole, so a mode switched
    // since then is kept.
    if (in.m_ModifiedLimits == mode.m_LastModifiedLimits && q == mode.m_LastLimitsSum)
        return mode;
    bool modified = in.m_ModifiedLimits == 1 && !in.m_MedianMode;
    bool extended = !modified && q != 0.0;
    mode.m_LimitsModified = modified;
    mode.m_LimitsExtended = extended;
    mode.m_LimitsComputed = !modified && !extended;
    mode.m_LastLimitsSum = q;
    mode.m_LastModifiedLimits = mode.m_LimitsModified ? 1 : 0;
    return mode;
}

bool AnyEnteredLimit(const StatisticsInput& in)
{
    for (const std::optional<double>& limit : {in.m_UCLx, in.m_LCLx, in.m_UCLr, in.m_LCLr})
        if (limit.value_or(0.0) != 0.0)
            return true;
    return false;
}

void ApplyEnteredLimits(const StatisticsInput& in, StatisticsBlock& block)
{
    block.m_UCL = in.m_UCLx.value_or(0.0);
    block.m_LCL = in.m_LCLx.value_or(0.0);
    block.m_EmptyLimits.ucl = !in.m_UCLx;
    block.m_EmptyLimits.lcl = !in.m_LCLx;
    // With one of them empty there is no middle: the process mean stands in.
    block.m_CentreLine = in.m_UCLx && in.m_LCLx ? (block.m_UCL + block.m_LCL) / 2.0 : block.m_GrandCentre;
    if (block.m_NumValidSgs == 0)
        block.m_GrandCentre = block.m_CentreLine;
}

ChartScale ScaleFrom(double low, double step)
{
    // A step that is 0, negative or not a number falls through to the default scale.
    if (step > 0.0)
        return {false, low, step};
    return {};
}

} // namespace stats
