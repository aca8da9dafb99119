#include "charts/stats/AttributeStatistics.h"

#include <cmath>
#include <string>
#include <utility>

namespace stats {
namespace {

double RootOrZero(double v)
{
    return v > 0.0 ? std::sqrt(v) : 0.0;
}

std::string_view TrimmedRight(std::string_view text)
{
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

class AttributePass {
public:
    AttributePass(const StatisticsInput& in, const ChartSettings& s, const SubgroupLayout& layout, StatisticsBlock& b)
        : m_in(in), m_s(s), m_layout(layout), m_b(b), m_kind(KindOf(in.m_ChartType))
    {
    }

    void Run()
    {
        for (int sg = 0; sg < m_b.m_NumSgs; ++sg)
            ReadSubgroup(sg);
        ComputeCentre();
        m_b.m_Cp = 0.0;
        m_b.m_Cpk = m_kind == 'P' ? 1.0 - m_b.m_GrandCentre / m_s.attributeUnit : m_b.m_GrandCentre;
        m_b.m_UCL = m_b.m_LCL = m_b.m_CentreLine = m_b.m_GrandCentre;
        if (m_s.processFamily)
            Limits();
        SortCategories();
    }

private:
    // The chart is named by the whole type text; anything else is a P chart.
    static char KindOf(const std::string& type)
    {
        if (type == "N" || type == "U" || type == "C")
            return type[0];
        return 'P';
    }

    void ReadSubgroup(int sg)
    {
        bool valid = !m_layout.Invalidated(sg);
        m_b.m_SgFlagged[sg] = m_layout.Flagged(sg);
        double pieces = kMissingValue, ncPieces = kMissingValue;
        for (const FieldSlot& field : m_layout.Fields()) {
            if (field.name == "# of pcs" && field.kind == FieldKind::Sample)
                pieces = m_layout.Value(sg, field);
            else if (field.name == "NC pcs" && field.kind == FieldKind::Sample)
                ncPieces = m_layout.Value(sg, field);
        }
        // A subgroup without a piece count, or with none inspected, cannot be charted.
        if (pieces == kMissingValue || ncPieces == kMissingValue || pieces == 0.0)
            valid = false;
        double n = pieces == kMissingValue ? 0.0 : pieces;
        double x = ncPieces == kMissingValue ? 0.0 : ncPieces;
        double d = ReadCounts(sg, valid);
        double p = n > 0.0 ? x / n * m_s.attributeUnit : 0.0;
        m_b.m_SgValid[sg] = valid;
        m_b.m_PValues[sg] = p;
        m_b.m_Pieces[sg] = n;
        m_b.m_NcPieces[sg] = x;
        m_b.m_Defects[sg] = d;
        if (sg > 0 && valid && m_b.m_SizeChangeSg == 0 && n != m_b.m_Pieces[sg - 1])
            m_b.m_SizeChangeSg = sg;
        m_b.m_UpperValues[sg] = m_kind == 'P' ? p : m_kind == 'U' ? (n > 0.0 ? d / n : 0.0) : m_kind == 'N' ? x : d;
        if (!valid) {
            ++m_b.m_NumInvalidSgs;
            return;
        }
        ++m_b.m_NumValidSgs;
        m_b.m_TotalPieces += n;
        m_b.m_TotalNcPieces += x;
        m_b.m_TotalDefects += d;
    }

    // The subgroup's nonconformities: every sample field besides the two
    // piece counts, each booked under the description read last before it.
    double ReadCounts(int sg, bool valid)
    {
        double total = 0.0;
        std::string_view description;
        for (const FieldSlot& field : m_layout.Fields()) {
            if (field.kind == FieldKind::TextLike) {
                description = m_layout.Text(sg, field);
                continue;
            }
            if (field.kind != FieldKind::Sample || field.name == "# of pcs" || field.name == "NC pcs")
                continue;
            double c = m_layout.Value(sg, field);
            if (c == kMissingValue)
                c = 0.0;
            total += c;
            if (valid)
                Book(TrimmedRight(description), c);
        }
        return total;
    }

    void Book(std::string_view description, double count)
    {
        for (int k = 0; k < m_b.m_NumCategories; ++k) {
            if (m_b.m_Categories[k] == description) {
                m_b.m_CategoryTotals[k] += count;
                return;
            }
        }
        int limit = m_s.maxCategories;
        if (m_b.m_NumCategories < limit) {
            ++m_b.m_NumCategories;
            m_b.m_Categories.emplace_back(description);
            m_b.m_CategoryTotals.push_back(0.0);
        }
        if (m_b.m_NumCategories == limit)
            m_b.m_Categories[limit - 1] = kOtherCategory;
        m_b.m_CategoryTotals[m_b.m_NumCategories - 1] += count;
    }

    void ComputeCentre()
    {
        double& c = m_b.m_GrandCentre;
        c = 0.0;
        if (m_b.m_NumValidSgs == 0)
            return;
        double pieces = m_b.m_TotalPieces;
        switch (m_kind) {
        case 'P': c = pieces != 0.0 ? m_b.m_TotalNcPieces / pieces * m_s.attributeUnit : 0.0; break;
        case 'U': c = pieces != 0.0 ? m_b.m_TotalDefects / pieces : 0.0; break;
        case 'N': c = m_b.m_TotalNcPieces / m_b.m_NumValidSgs; break;
        default: c = m_b.m_TotalDefects / m_b.m_NumValidSgs; break;
        }
    }

    void Limits()
    {
        // Modified limits have no rule for attribute data: they are computed.
        m_b.m_UseExtendedLimits = m_b.m_LimitMode.m_LimitsExtended && AnyEnteredLimit(m_in);
        m_b.m_UseModifiedLimits = false;
        if (m_b.m_UseExtendedLimits) {
            ApplyEnteredLimits(m_in, m_b);
            m_b.m_SgUCL.assign(m_b.m_NumSgs, m_b.m_UCL);
            m_b.m_SgLCL.assign(m_b.m_NumSgs, m_b.m_LCL);
            return;
        }
        double c0 = m_b.m_GrandCentre;
        double unit = m_s.attributeUnit;
        double f = c0 / unit;
        if (m_kind == 'P' && f > 1.0) {
            AddNoticeOnce(m_b.m_Notices, {kPBarNotice, ""});
            f = 1.0;
        }
        for (int sg = 0; sg < m_b.m_NumSgs; ++sg) {
            double n = m_b.m_Pieces[sg];
            double halfWidth = 0.0;
            switch (m_kind) {
            case 'P': halfWidth = 3.0 * unit * (n > 0.0 ? RootOrZero(f * (1.0 - f) / n) : 0.0); break;
            case 'U': halfWidth = 3.0 * (n > 0.0 ? RootOrZero(c0 / n) : 0.0); break;
            case 'N': halfWidth = 3.0 * (n > 0.0 ? RootOrZero((1.0 - c0 / n) * c0) : 0.0); break;
            default: halfWidth = 3.0 * RootOrZero(c0); break;
            }
            m_b.m_SgUCL[sg] = c0 + halfWidth;
            m_b.m_SgLCL[sg] = std::max(0.0, c0 - halfWidth);
        }
        m_b.m_CentreLine = c0;
        if (m_b.m_NumSgs > 0) {
            m_b.m_UCL = m_b.m_SgUCL.back();
            m_b.m_LCL = m_b.m_SgLCL.back();
        }
    }

    // Largest total first. Exchanges only when a later total is strictly
    // greater, so the order among equal totals is that of this exchange sort.
    void SortCategories()
    {
        auto& names = m_b.m_Categories;
        auto& totals = m_b.m_CategoryTotals;
        for (int p = 0; p + 1 < m_b.m_NumCategories; ++p) {
            for (int q = p + 1; q < m_b.m_NumCategories; ++q) {
                if (totals[q] > totals[p]) {
                    std::swap(totals[p], totals[q]);
                    std::swap(names[p], names[q]);
                }
            }
        }
    }

    const StatisticsInput& m_in;
    const ChartSettings& m_s;
    const SubgroupLayout& m_layout;
    StatisticsBlock& m_b;
    const char m_kind;
};

} // namespace

void ComputeAttributeStatistics(const StatisticsInput& in, const ChartSettings& settings,
                                const SubgroupLayout& layout, StatisticsBlock& block)
{
    AttributePass(in, settings, layout, block).Run();
}

} // namespace stats
