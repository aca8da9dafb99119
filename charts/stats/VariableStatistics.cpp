#include "charts/stats/VariableStatistics.h"

#include "charts/stats/Capability.h"
#include "charts/stats/FactorTables.h"
#include "charts/stats/SubgroupStatistics.h"
#include "charts/stats/ValueFormat.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace stats {
namespace {

// Medians and standard deviations look at no more samples of a subgroup.
constexpr std::size_t kMaxOrderedSamples = 50;
// The moving window looks back over no more subgroups.
constexpr int kMovingWalk = 100;

// The factors of one chart kind, in terms of its mean range (R-bar,
// S-bar or the mean moving range).
struct LimitFactors {
    bool found = false;           // some sample was present: a subgroup size exists
    ControlChartFactors table;
    double upper = 0.0;           // upper chart: centre ± upper × mean range
    double sigmaDivisor = 0.0;    // sigma estimate = mean range / sigmaDivisor
    double lowerLow = 0.0;        // lower chart: LCL = lowerLow × mean range
    double lowerHigh = 0.0;       // UCL = lowerHigh × mean range
};

class VariablePass {
public:
    VariablePass(const StatisticsInput& in, const ChartSettings& s, const SubgroupLayout& layout, StatisticsBlock& b)
        : m_in(in), m_s(s), m_layout(layout), m_b(b), m_used(b.m_SgSizeUsed),
          m_individuals(b.m_SgSizeUsed == 1), m_stdDevChart(s.xbarS && b.m_SgSizeUsed >= 2)
    {
        // The sample fields' places in the value record, -1 where it has none.
        for (const FieldSlot& field : layout.Fields())
            if (field.kind == FieldKind::Sample)
                m_sampleIndex.push_back(field.valueIndex < in.m_NumSamples ? field.valueIndex : -1);
    }

    void Run()
    {
        m_samples.assign(static_cast<std::size_t>(m_b.m_NumSgs) * m_used, kMissingValue);
        m_present.resize(static_cast<std::size_t>(m_used));
        m_centreValues.clear();
        m_rangeValues.clear();
        for (int sg = 0; sg < m_b.m_NumSgs; ++sg)
            ReadSubgroup(sg);
        for (int sg = 0; sg < m_b.m_NumSgs; ++sg)
            SummariseSubgroup(sg);
        ComputeCentres();
        LimitFactors f = ChooseFactors();
        m_b.m_D2 = f.found ? f.table.d2 : 0.0;
        ComputeSigma(f);
        ComputeCapability(m_b);
        m_b.m_LimitMode = ApplyAutoMod(m_b.m_LimitMode, m_in.m_AutoMod, m_b.m_Cpk);
        ComputeMoments(m_b);
        if (m_s.processFamily) {
            UpperLimits(f);
            LowerLimits(f);
        } else if (m_s.histogramPage) {
            // The page centres its scale and curve on the process mean.
            m_b.m_CentreLine = m_b.m_GrandCentre;
            m_b.m_CentreLineR = m_b.m_MeanRange;
        }
    }

private:

    void ReadSubgroup(int sg)
    {
        bool valid = !m_layout.Invalidated(sg);
        m_b.m_SgValid[sg] = valid;
        m_b.m_SgFlagged[sg] = m_layout.Flagged(sg);
        const double* record = m_in.m_SgValues.data() + static_cast<std::size_t>(sg) * m_in.m_NumSamples;
        auto raw = [&](int k) { return m_sampleIndex[k] < 0 ? kMissingValue : FiniteOrMissing(record[m_sampleIndex[k]]); };
        const int fields = static_cast<int>(m_sampleIndex.size());
        if (m_s.pickMode) {
            if (m_in.m_PickSample - 1 < fields)
                TakeSample(sg, 0, raw(m_in.m_PickSample - 1), valid);
        } else {
            for (int k = 0; k < fields && k < m_used; ++k)
                TakeSample(sg, k, raw(k), valid);
        }
        if (!valid) {
            ++m_b.m_NumInvalidSgs;
            return;
        }
        ++m_b.m_NumValidSgs;
        if (fields == 0)
            AddNoticeOnce(m_b.m_Notices, {kNoSamplesNotice, ""});
        if ((m_s.pickMode ? 1 : fields) != m_used) {
            AddNoticeOnce(m_b.m_Notices, {kSizesNotice, ""});
            AddNoticeOnce(m_b.m_Notices, {kSizesNotice, kSevereCaption});
        }
    }

    void TakeSample(int sg, int slot, double raw, bool valid)
    {
        if (raw == kMissingValue)
            return;
        double x = Displayed(m_s, raw);
        m_samples[static_cast<std::size_t>(sg) * m_used + slot] = x;
        if (!valid)
            return;
        m_sum += x;
        m_sumSq += x * x;
        ++m_count;
        if (OutOfSpec(x)) {
            ++m_b.m_NumOutOfSpecSamples;
            m_b.m_SgOutOfSpec[sg] = 1;
        }
    }

    bool OutOfSpec(double x) const
    {
        if (m_b.m_Tolerance > 0.0)
            return x > m_b.m_USL || x < m_b.m_LSL;
        if (m_b.m_Tolerance == -1.0)
            return x < m_b.m_LSL;
        if (m_b.m_Tolerance == -2.0)
            return x > m_b.m_USL;
        return false;
    }

    void SummariseSubgroup(int sg)
    {
        const double* slots = m_samples.data() + static_cast<std::size_t>(sg) * m_used;
        std::size_t count = 0;
        for (int j = 0; j < m_used; ++j)
            if (slots[j] != kMissingValue)
                m_present[count++] = slots[j];
        const std::span<const double> present(m_present.data(), count);
        if (present.empty()) {
            // No sample to average: the subgroup drops out and shows no point.
            m_b.m_SgValid[sg] = 0;
            m_b.m_UpperValues[sg] = kNoUpperPoint;
            m_b.m_LowerValues[sg] = kNoLowerPoint;
            return;
        }
        m_nMax = std::max<int>(m_nMax, present.size());
        auto [lo, hi] = std::minmax_element(present.begin(), present.end());
        double sum = 0.0;
        for (double x : present)
            sum += x;
        double& upper = m_b.m_UpperValues[sg];
        double& lower = m_b.m_LowerValues[sg];
        upper = sum / present.size();
        lower = *hi - *lo;
        std::span<const double> ordered(present.data(), std::min(present.size(), kMaxOrderedSamples));
        if (m_in.m_MedianMode)
            upper = Median(ordered);
        if (m_stdDevChart)
            lower = SubgroupSigma(slots);
        bool valid = m_b.m_SgValid[sg];
        if (m_individuals) {
            MovingWindow(sg, present.front());
        } else if (present.size() < 2) {
            // One value has no range and no spread: none to plot, none for R-bar or S-bar.
            lower = kNoLowerPoint;
        } else if (valid) {
            AddRange(lower, m_stdDevChart ? lower / 2 : *hi / 2 - *lo / 2);
        }
        if (valid && upper != kNoUpperPoint) {
            ++m_centreCount;
            if (m_in.m_MedianMode)
                m_centreValues.push_back(upper);
        }
    }

    // The subgroup's sigma as the subgroup statistics routine shows it: the
    // samples rounded as their "%f" texts read back, the result rounded to
    // the calculation format.
    double SubgroupSigma(const double* slots)
    {
        std::size_t size = std::min<std::size_t>({static_cast<std::size_t>(m_used), kMaxOrderedSamples,
                                                  static_cast<std::size_t>(std::max(m_in.m_SgSize, 0))});
        m_printed.clear();
        for (std::size_t j = 0; j < size; ++j)
            if (slots[j] != kMissingValue)
                m_printed.push_back(platform::RoundAsPrinted(slots[j], 6));
        return m_roundCalcs(stats::SubgroupSigma(m_sigmaFormat, m_printed));
    }

    void MovingWindow(int sg, double raw)
    {
        int w = m_b.m_MovingWindow;
        int span = w > 1 ? w : 2;
        bool valid = m_b.m_SgValid[sg];
        double& upper = m_b.m_UpperValues[sg];
        double& lower = m_b.m_LowerValues[sg];
        upper = valid ? kNoUpperPoint : raw;
        int taken = 0;
        double sum = 0.0, lo = 0.0, hi = 0.0;
        for (int k = sg; k >= 0 && k > sg - kMovingWalk && taken < span; --k) {
            if (k != sg && !m_b.m_SgValid[k])
                continue;
            double v = m_samples[k];
            lo = taken == 0 ? v : std::min(lo, v);
            hi = taken == 0 ? v : std::max(hi, v);
            sum += v;
            ++taken;
        }
        if (taken == span) {
            upper = sum / w;
            lower = hi - lo;
            if (valid)
                AddRange(lower, hi / 2 - lo / 2);
        } else {
            lower = kNoLowerPoint;
        }
        if (w == 1)
            upper = raw;
    }

    // `half` is half the range, kept apart so that the sigma by ranges stays
    // finite where a range of large samples overflows.
    void AddRange(double value, double half)
    {
        m_rangeSum += value;
        ++m_rangeCount;
        m_halfRangeMean += (half - m_halfRangeMean) / m_rangeCount;
        if (m_in.m_MedianMode)
            m_rangeValues.push_back(value);
    }

    void ComputeCentres()
    {
        m_b.m_NumValidSamples = m_count;
        if (m_individuals && m_b.m_NumValidSgs < 2) {
            m_centreCount = 1;
            m_rangeCount = 1;
            m_rangeSum = 0.0;
            m_halfRangeMean = 0.0;
        }
        if (m_b.m_NumValidSgs == 0)
            return;
        m_b.m_GrandCentre = (m_centreCount == 0 || m_count == 0) ? 0.0 : m_sum / m_count;
        if (!std::isfinite(m_b.m_GrandCentre))
            m_b.m_GrandCentre = ValidSpread().mean;
        m_b.m_MeanRange = m_rangeCount == 0 ? 0.0 : m_rangeSum / m_rangeCount;
    }

    LimitFactors ChooseFactors() const
    {
        LimitFactors f;
        if (m_nMax == 0)
            return f;  // no sample anywhere: no subgroup size to look up
        int n = m_individuals ? m_b.m_MovingWindow : m_nMax;
        f.found = true;
        f.table = LookupControlChartFactors(n);
        f.upper = f.table.A2;
        f.sigmaDivisor = f.table.d2;
        f.lowerLow = f.table.D3;
        f.lowerHigh = f.table.D4;
        if (m_individuals) {
            // A moving average of w values varies sqrt(w) less than one value.
            f.upper = 3.0 / f.table.d2 / std::sqrt(static_cast<double>(n));
        } else if (m_stdDevChart && m_in.m_SdRms) {
            StdDevChartFactors sd = LookupStdDevChartFactors(n);
            f.upper = sd.A3;
            f.sigmaDivisor = sd.c4;
            f.lowerLow = sd.B3;
            f.lowerHigh = sd.B4;
        } else if (m_stdDevChart) {
            // Range / d2 per subgroup is already an estimate of sigma.
            f.upper = 3.0 / std::sqrt(static_cast<double>(n));
            f.sigmaDivisor = 1.0;
        }
        return f;
    }

    void ComputeSigma(const LimitFactors& f)
    {
        m_b.m_SigmaByRange = !m_in.m_SdRms;
        if (m_in.m_SdRms) {
            m_b.m_Sigma = RmsSigma(m_sumSq, m_count, m_b.m_GrandCentre);
            if (!std::isfinite(m_sumSq))
                m_b.m_Sigma = ValidSpread().sigma;
        } else if (f.found) {
            m_b.m_Sigma = std::isfinite(m_b.m_MeanRange) ? m_b.m_MeanRange / f.sigmaDivisor
                                                         : m_halfRangeMean / f.sigmaDivisor * 2;
        } else {
            m_b.m_Sigma = 0.0;
        }
    }

    // Mean and sigma of the valid samples where their plain sums overflow.
    Spread ValidSpread() const
    {
        return ScaledSpread([this](auto&& f) { ForEachValidSample(m_b, f); });
    }

    bool MedianLimits() const
    {
        return m_in.m_MedianMode && !m_b.m_UseExtendedLimits && !m_b.m_UseModifiedLimits && m_count >= 1 &&
               !m_centreValues.empty();
    }

    void UpperLimits(const LimitFactors& f)
    {
        const LimitMode& mode = m_b.m_LimitMode;
        m_b.m_UseModifiedLimits = mode.m_LimitsModified && !m_in.m_MedianMode;
        m_b.m_UseExtendedLimits = mode.m_LimitsExtended && AnyEnteredLimit(m_in) && !m_b.m_UseModifiedLimits;
        if (m_b.m_UseExtendedLimits) {
            ApplyEnteredLimits(m_in, m_b);
        } else if (m_b.m_UseModifiedLimits) {
            double k = (m_individuals || !f.found) ? 0.0 : (3.0 / f.sigmaDivisor - f.upper) * m_b.m_MeanRange;
            m_b.m_UCL = m_b.m_USL - k;
            m_b.m_LCL = m_b.m_Tolerance == -2.0 ? 0.0 : m_b.m_LSL + k;
            m_b.m_CentreLine = (m_b.m_UCL + m_b.m_LCL) / 2.0;
        } else if (MedianLimits()) {
            m_b.m_GrandCentre = MedianReordering(m_centreValues);
            if (!m_rangeValues.empty())
                m_b.m_MeanRange = MedianReordering(m_rangeValues);
            double a2 = LookupMedianFactors(m_used).A2;
            m_b.m_CentreLine = m_b.m_GrandCentre;
            m_b.m_UCL = m_b.m_GrandCentre + a2 * m_b.m_MeanRange;
            m_b.m_LCL = m_b.m_GrandCentre - a2 * m_b.m_MeanRange;
        } else {
            m_b.m_CentreLine = m_b.m_GrandCentre;
            m_b.m_UCL = m_b.m_GrandCentre + f.upper * m_b.m_MeanRange;
            m_b.m_LCL = m_b.m_GrandCentre - f.upper * m_b.m_MeanRange;
        }
    }

    void LowerLimits(const LimitFactors& f)
    {
        if (m_b.m_UseExtendedLimits) {
            m_b.m_UCLR = m_in.m_UCLr.value_or(0.0);
            m_b.m_LCLR = m_in.m_LCLr.value_or(0.0);
            m_b.m_EmptyLimits.uclr = !m_in.m_UCLr;
            m_b.m_EmptyLimits.lclr = !m_in.m_LCLr;
            m_b.m_CentreLineR = !m_in.m_UCLr ? m_b.m_MeanRange : f.found ? m_b.m_UCLR / f.lowerHigh : 0.0;
            return;
        }
        double low = f.lowerLow, high = f.lowerHigh;
        if (MedianLimits()) {
            MedianFactors mf = LookupMedianFactors(m_used);
            low = mf.D3;
            high = mf.D4;
        }
        m_b.m_UCLR = high * m_b.m_MeanRange;
        m_b.m_CentreLineR = m_b.m_MeanRange;
        m_b.m_LCLR = low * m_b.m_MeanRange;
    }

    const StatisticsInput& m_in;
    const ChartSettings& m_s;
    const SubgroupLayout& m_layout;
    StatisticsBlock& m_b;
    const int m_used;
    const bool m_individuals;
    const bool m_stdDevChart;
    std::vector<int> m_sampleIndex;  // of the sample fields in field order

    // Every subgroup's samples by position, kept for the pages that read them so.
    std::vector<double>& m_samples = m_b.m_SampleSlots;  // m_used displayed samples per subgroup
    std::vector<double>& m_present = m_b.m_Scratch.present;  // one subgroup's present samples
    std::vector<double>& m_printed = m_b.m_Scratch.printed;  // the same as their texts read back
    SubgroupStatsFormat m_sigmaFormat{m_in.m_SgSize, m_in.m_SdRms, m_in.m_FmtSamps, m_in.m_FmtCalcs};
    FormattedRounding m_roundCalcs{m_in.m_FmtCalcs};
    double m_sum = 0.0, m_sumSq = 0.0;
    int m_count = 0;                // present samples of valid subgroups
    int m_nMax = 0;
    double m_rangeSum = 0.0;
    double m_halfRangeMean = 0.0;
    int m_rangeCount = 0;
    int m_centreCount = 0;
    // Median limits only: plotted values of valid subgroups that have one,
    // and the lower values that entered the range sum.
    std::vector<double>& m_centreValues = m_b.m_Scratch.centres;
    std::vector<double>& m_rangeValues = m_b.m_Scratch.ranges;
};

} // namespace

void ComputeVariableStatistics(const StatisticsInput& in, const ChartSettings& settings,
                               const SubgroupLayout& layout, StatisticsBlock& block)
{
    VariablePass(in, settings, layout, block).Run();
}

} // namespace stats
