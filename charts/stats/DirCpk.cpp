/*
 * Computes the capability figures of one characteristic in a single walk over its subgroups.
 * ComputeCpk settles the limits, lets CpkWalk gather sums, and then derives the average, R-bar,
 * sigma, Cp and Cpk, or p-bar and yield for attribute data. During the walk the values also go
 * into pools that the caller shares between characteristics, so a second run over the same data
 * would count them twice there. Message boxes are callbacks, and a cancelled one stops the walk
 * but not the figures, which then rest on the subgroups read so far.
 */
#include "charts/stats/DirCpk.h"

#include "charts/stats/FactorTables.h"
#include "charts/stats/SubgroupLayout.h"
#include "charts/stats/SubgroupStatistics.h"
#include "document/options/OptionKeywords.h"
#include "document/options/OptionText.h"

#include <algorithm>
#include <cmath>

namespace stats {
namespace {

namespace kw = options::keywords;

constexpr int kLookBack = 100;

// The limits as used for one characteristic. A one-sided tolerance holds -2 or -1 as a marker
// instead of the difference of the limits.
struct Limits {
    double usl = 0.0, lsl = 0.0, tolerance = 0.0;
};

// The characteristic's limits; KELDOR=3 puts them at TOLX= around the target.
Limits ReadLimits(const StatisticsInput& in, const options::OptionText& options)
{
    Limits l{in.m_USL, in.m_LSL, 0.0};
    if (options.Has(kw::kKeldorTolerance)) {
        const options::OptionText inst(in.m_SpecialInst);
        // Here the limits come from the target: a target of 10 with TOLX=0.5 gives 9.5 to 10.5. A
        // keyword without a number counts as 0 and puts both limits on the target.
        if (inst.Has(kw::kTolX)) {
            const double t = inst.Number(kw::kTolX).value_or(0.0);
            l.usl = in.m_Target + t;
            l.lsl = in.m_Target - t;
        }
    }
    l.tolerance = l.usl - l.lsl;
    // This comes last so that the one-sided values replace limits from either source.
    if (in.m_Unilateral == 1) {
        l.lsl = -kOneSidedLimit;
        l.tolerance = -2.0;
    } else if (in.m_Unilateral == 2) {
        l.usl = kOneSidedLimit;
        l.tolerance = -1.0;
    }
    return l;
}

// The sums of one characteristic's subgroups.
struct Sums {
    // This counts subgroups, while count below counts single values. Means and ranges have
    // separate counts because a subgroup can have a mean without a range.
    int validCount = 0;
    int count = 0;
    double sum = 0.0, sumOfSquares = 0.0;
    int meanCount = 0, rangeCount = 0;
    double rangeSum = 0.0;
};

// Reads the subgroups of one characteristic and adds to its own sums, the caller's result and the
// shared pools. It holds references to the input, settings, limits, pools and result, so these
// must outlive it. Totals is meaningful only after Run.
class CpkWalk {
public:
    CpkWalk(const StatisticsInput& in, const CpkSettings& settings, const Limits& limits, CpkPools& pools,
            CpkCharResult& r)
        : m_in(in), m_layout(in, std::string()), m_settings(settings), m_limits(limits), m_pools(pools), m_r(r)
    {
        // Settings 1 to 5 mean a moving average over 2 to 6 values; anything else means plain
        // individuals, whose ranges span 2 values.
        const int m = in.m_MAWS;
        m_movingAverage = m >= 1 && m <= 5;
        m_window = m_movingAverage ? m + 1 : 2;
        // With an upper limit only, the lower one is minus a billion, and distances above it would
        // swamp the sum.
        m_surplus = settings.options->Has(kw::kDirCpkSurplus) && in.m_Unilateral != 1;
        m_group = CustomerGroupOf(options::UpperCased(settings.deptProcess));
    }

    int Window() const { return m_window; }
    const Sums& Totals() const { return m_sums; }

    // Reads the subgroups oldest first; a cancelled box ends the walk after
    // the subgroup that showed it.
    void Run(const CpkBoxes& boxes)
    {
        for (int j = 0; j < m_layout.NumSgs(); ++j) {
            const bool valid = !m_layout.Invalidated(j);
            const bool goOn = m_in.m_AttributeFlag ? Attribute(j, valid, boxes) : Variable(j, valid, boxes);
            if (!goOn)
                break;
        }
    }

private:
    // The present samples of subgroup j.
    std::vector<double> Samples(int j, int* sampleFields) const
    {
        std::vector<double> values;
        *sampleFields = 0;
        for (const FieldSlot& f : m_layout.Fields()) {
            if (f.kind != FieldKind::Sample)
                continue;
            // Fields are counted even when their value is missing, so the size check in Variable
            // compares the layout with the subgroup size, not the number of values present.
            ++*sampleFields;
            const double v = m_layout.Value(j, f);
            if (v != kMissingValue)
                values.push_back(v);
        }
        return values;
    }

    bool Variable(int j, bool valid, const CpkBoxes& boxes)
    {
        if (!valid)
            return true;
        int sampleFields = 0;
        const std::vector<double> values = Samples(j, &sampleFields);
        // The values are added before any box is shown, so the subgroup that leads to a cancel
        // still counts.
        for (double v : values)
            Add(v);
        ++m_sums.validCount;
        bool goOn = true;
        if (sampleFields == 0)
            goOn = boxes.severe("No samples were found in a Subgroup.") && goOn;
        // The box is called before goOn is looked at, so it appears even if the first one was
        // cancelled, and either cancel ends the walk.
        if (sampleFields != m_in.m_SgSize)
            goOn = boxes.severe("Subgroup sizes don't match.") && goOn;
        if (m_in.m_SgSize >= 2 && !values.empty())
            AddRange(values);
        else if (m_in.m_SgSize == 1 && !values.empty())
            MovingWindow(j, values.front());
        return goOn;
    }

    void Add(double v)
    {
        m_sums.sumOfSquares += v * v;
        m_sums.count += 1;
        m_sums.sum += v;
        // With a lower limit of 10, a value of 12.5 adds 2.5; values at or below the limit add
        // nothing.
        if (m_surplus && v > m_limits.lsl)
            m_r.surplus += v - m_limits.lsl;
        CustomerGroup& g = m_pools.groups[std::size_t(m_group)];
        g.n += 1;
        g.sum += v;
        g.sumOfSquares += v * v;
        // Each value overwrites the group's limits, so those of the latest characteristic remain.
        g.usl = m_limits.usl;
        g.lsl = m_limits.lsl;
        g.tolerance = m_limits.tolerance;
        // The last group takes whatever fits no other, and its formats are left empty.
        if (m_group != kCustomerGroupCount - 1) {
            g.fmtCalcs = m_settings.fmtCalcs;
            g.fmtSpecs = m_settings.fmtSpecs;
        }
    }

    // One value has no range: it counts among the means alone, as in the chart.
    void AddRange(const std::vector<double>& values)
    {
        m_sums.meanCount += 1;
        if (values.size() < 2)
            return;
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        m_sums.rangeSum += *high - *low;
        m_sums.rangeCount += 1;
    }

    // Individuals: the window of this value and the preceding valid ones,
    // newest first, looked for over at most 100 subgroups.
    void MovingWindow(int j, double value)
    {
        std::vector<double> window{value};
        // For j = 150 this looks at subgroups 149 down to 51, which makes 100 with the current
        // one. Invalidated and empty subgroups are skipped but still use up the look-back.
        for (int k = j - 1; k > j - kLookBack && k >= 0 && int(window.size()) < m_window; --k) {
            if (m_layout.Invalidated(k))
                continue;
            int fields = 0;
            const std::vector<double> values = Samples(k, &fields);
            if (!values.empty())
                window.push_back(values.front());
        }
        const bool complete = int(window.size()) == m_window;
        if (complete) {
            const auto [low, high] = std::minmax_element(window.begin(), window.end());
            m_sums.rangeSum += *high - *low;
            m_sums.rangeCount += 1;
        }
        // Five valid individuals give 5 means and 4 ranges. With a moving average over 3 values
        // they give 3 of each, because incomplete windows count for neither.
        if (!m_movingAverage || complete)
            m_sums.meanCount += 1;
    }

    bool Attribute(int j, bool valid, const CpkBoxes& boxes)
    {
        std::string description;
        double pieces = 0.0, nonconforming = 0.0, nonconformities = 0.0;
        for (const FieldSlot& f : m_layout.Fields()) {
            if (f.kind == FieldKind::TextLike) {
                // The description holds for the counts that follow, until the next text field
                // replaces it, so the order of the fields matters.
                description = std::string(m_layout.Text(j, f));
                continue;
            }
            if (f.kind != FieldKind::Sample)
                continue;
            double v = m_layout.Value(j, f);
            if (v == kMissingValue)
                v = 0.0;
            if (f.name == "# of pcs") {
                pieces = v;
            } else if (f.name == "NC pcs") {
                nonconforming = v;
            } else {
                nonconformities += v;
                // The tally is fed inside the loop and needs its own check for validity, since the
                // return for invalidated subgroups comes only after the loop.
                if (valid && v > 0)
                    m_pools.tally.Add(std::string(SubgroupLayout::TrimmedRight(description)), v);
            }
        }
        if (!valid)
            return true;
        ++m_sums.validCount;
        bool goOn = true;
        if (pieces == 0)
            goOn = boxes.severe("No samples (# of pcs) were found in a Subgroup.");
        m_r.totalPieces += pieces;
        m_r.totalNonconforming += nonconforming;
        m_r.totalNonconformities += nonconformities;
        m_pools.totalNonconformities += nonconformities;
        return goOn;
    }

    const StatisticsInput& m_in;
    SubgroupLayout m_layout;
    const CpkSettings& m_settings;
    const Limits& m_limits;
    CpkPools& m_pools;
    CpkCharResult& m_r;
    Sums m_sums;
    bool m_movingAverage = false;
    int m_window = 2;
    bool m_surplus = false;
    int m_group = 0;
};

// Estimates sigma from the mean range or, with m_SdRms, from the squares of all values. The
// subgroup size must be at least 1, which ComputeCpk ensures by returning earlier.
double Sigma(const StatisticsInput& in, const Sums& s, double average, double rBar, int window)
{
    // Individuals have no range within a subgroup, so d2 is taken for the window length. For pairs
    // d2 is about 1.128, so an R-bar of 2.256 gives a sigma of 2.
    if (!in.m_SdRms)
        return rBar / D2Table(in.m_SgSize == 1 ? window : in.m_SgSize);
    if (s.count < 2)
        return 0.0;
    const double variance = (s.sumOfSquares - s.count * average * average) / (s.count - 1);
    // Rounding can make the variance of nearly alike values negative, so it is tested before the
    // root.
    return variance > 0.0 ? std::sqrt(variance) : 0.0;
}

void VariableCapability(const Limits& l, CpkCharResult& r)
{
    // Without a spread there is nothing to divide by: Cp is set to 0, Cpk keeps its initial 0 and
    // the row is marked undefined.
    if (r.sigma == 0.0) {
        r.cp = 0.0;
        r.undefined = r.undefined || r.validCount > 0;
        return;
    }
    r.cp = l.tolerance / (6.0 * r.sigma);
    r.cpk = CapabilityIndex(r.sigma, l.usl, l.lsl, l.tolerance, r.average);
}

} // namespace

double CapabilityIndex(double sigma, double usl, double lsl, double tolerance, double mean)
{
    const OutOfSpec z = PercentOutOfSpec(sigma, usl, lsl, tolerance, mean);
    const double cpl = z.zLower / 3.0, cpu = z.zUpper / 3.0;
    if (tolerance == 0.0)
        return std::min(cpl, cpu);
    // The index nearer to 0 wins and keeps its sign: -0.5 and 2.0 give -0.5. On a tie CPL is
    // returned.
    return std::fabs(cpl) <= std::fabs(cpu) ? cpl : cpu;
}

int CustomerGroupOf(std::string_view upper)
{
    // The order decides, as the first word found anywhere in the name wins. SAW CUT >150 must
    // stand before SAW CUT, which it contains, and the positions must match kCustomerGroupNames.
    const char* const words[] = {"ID", "OD", "SAW CUT >150", "SAW CUT", "LENGTH", "WALL"};
    for (int g = 0; g < kCustomerGroupCount - 1; ++g)
        if (upper.find(words[g]) != std::string_view::npos)
            return g;
    return kCustomerGroupCount - 1;
}

void DefectTally::Add(const std::string& description, double count)
{
    auto found = std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.text == description; });
    if (found == m_slots.end() && int(m_slots.size()) < kSlots) {
        // The first 999 descriptions get slots under their own text. The next new one opens slot
        // 1000 as the pool, and later new ones are added there, while known descriptions still
        // find their own slot.
        m_slots.push_back({int(m_slots.size()) + 1 == kSlots ? std::string("All others") : description, 0.0});
        // The iterator is taken again because push_back can move the slots to new memory.
        found = m_slots.end() - 1;
    } else if (found == m_slots.end()) {
        found = m_slots.end() - 1;
    }
    found->count += count;
}

CpkCharResult ComputeCpk(const StatisticsInput& in, const CpkSettings& settings, CpkPools& pools,
                         const CpkBoxes& boxes)
{
    CpkCharResult r;
    r.totalInFile = settings.totalInFile;
    r.oneSided = in.m_Unilateral == 1 || in.m_Unilateral == 2;
    const Limits limits = ReadLimits(in, *settings.options);
    r.tolerance = limits.tolerance;
    r.sigmaByRd2 = !in.m_SdRms;
    // A bad size does not stop the walk: the pools are still fed, and attribute data still get
    // their figures.
    const bool badSize = in.m_SgSize < 1;
    if (badSize)
        boxes.badSize("SG size is bad! Contact QDZ");

    CpkWalk walk(in, settings, limits, pools, r);
    walk.Run(boxes);
    // This is a copy, so the correction below does not touch the sums of the walk.
    Sums s = walk.Totals();
    r.validCount = s.validCount;
    // A single individual has no moving range, so R-bar is set up as 0 over a count of 1 and the
    // row is marked undefined.
    if (in.m_SgSize == 1 && s.validCount < 2) {
        s.meanCount = s.rangeCount = 1;
        s.rangeSum = 0.0;
        r.undefined = true;
    }
    if (s.validCount == 0)
        return r;
    // The average is taken over all values, not over subgroup means, so larger subgroups weigh
    // more; meanCount only tells whether there is a mean at all.
    r.average = s.meanCount > 0 && s.count > 0 ? s.sum / s.count : 0.0;
    r.rBar = s.rangeCount > 0 ? s.rangeSum / s.rangeCount : 0.0;
    if (in.m_AttributeFlag) {
        // No pieces at all: neither p-bar nor the yield can be given.
        if (r.totalPieces == 0.0) {
            r.undefined = true;
            return r;
        }
        // With 5 nonconforming of 200 pieces and a scale of 100, p-bar is 2.5 and the yield 1 -
        // 2.5 / 100 = 0.975. Dividing by the scale makes the yield independent of the unit.
        r.average = r.totalNonconforming / r.totalPieces * settings.attrScale;
        r.cpk = 1.0 - r.average / settings.attrScale;
        return r;
    }
    // A size below 1 has no d2: the row is undefined.
    if (badSize) {
        r.undefined = true;
        return r;
    }
    r.sigma = Sigma(in, s, r.average, r.rBar, walk.Window());
    VariableCapability(limits, r);
    return r;
}

} // namespace stats
