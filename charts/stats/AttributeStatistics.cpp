#include "charts/stats/AttributeStatistics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace stats {
namespace {

double RootOrZero(double v)
{
    return v > 0.0 ? std::sqrt(v) : 0.0;
}

bool IsPieceCount(const FieldSlot& field)
{
    return field.kind == FieldKind::Sample && (field.name == "# of pcs" || field.name == "NC pcs");
}

// A name as two words and its length. A name of up to 16 bytes is held
// whole in two words read from its ends, so that finding it compares words,
// not bytes.
struct Key {
    std::uint64_t head = 0, tail = 0;
    std::size_t size = 0;
    bool operator==(const Key&) const = default;
};

std::uint64_t Word(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

std::uint32_t HalfWord(const char* p)
{
    std::uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Up to 16 bytes the two ends cover every byte; longer names mix the
// words between into the head.
Key KeyOf(std::string_view name)
{
    const char* p = name.data();
    const std::size_t n = name.size();
    Key k{0, 0, n};
    if (n >= 8) {
        k.head = Word(p);
        k.tail = Word(p + n - 8);
        for (std::size_t i = 8; i + 8 < n; i += 8)
            k.head = (k.head ^ Word(p + i)) * 0xff51afd7ed558ccdull;
    } else if (n >= 4) {
        k.head = HalfWord(p);
        k.tail = HalfWord(p + n - 4);
    } else if (n > 0) {
        k.head = std::uint64_t(std::uint8_t(p[0])) | std::uint64_t(std::uint8_t(p[n / 2])) << 8
                 | std::uint64_t(std::uint8_t(p[n - 1])) << 16;
    }
    return k;
}

std::size_t Hash(const Key& k)
{
    const std::uint64_t h = (k.head ^ 0x9e3779b97f4a7c15ull) * 0xc4ceb9fe1a85ec53ull ^ (k.tail + k.size) * 0xff51afd7ed558ccdull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// The categories by name: an open-addressing table of their indexes.
class CategoryIndex {
public:
    explicit CategoryIndex(int limit) : m_slots(std::bit_ceil(static_cast<std::size_t>(std::max(limit, 1)) * 2), -1) {}

    // The index of the category named `name`, or -1.
    int Find(std::string_view name, const std::vector<std::string>& names) const
    {
        const Key key = KeyOf(name);
        for (std::size_t at = Hash(key);; ++at) {
            const int index = m_slots[at & (m_slots.size() - 1)];
            if (index < 0 || Names(index, key, name, names))
                return index;
        }
    }

    // Category `index` is named `name` (names[index]): it is found by that
    // name unless a category of the same name comes before it.
    void Name(int index, std::string_view name, const std::vector<std::string>& names)
    {
        const Key key = KeyOf(name);
        if (m_keys.size() <= static_cast<std::size_t>(index))
            m_keys.resize(static_cast<std::size_t>(index) + 1);
        m_keys[index] = key;
        for (std::size_t at = Hash(key);; ++at) {
            int& slot = m_slots[at & (m_slots.size() - 1)];
            if (slot == index || (slot >= 0 && Names(slot, key, name, names)))
                return;
            if (slot < 0) {
                slot = index;
                return;
            }
        }
    }

private:
    bool Names(int index, const Key& key, std::string_view name, const std::vector<std::string>& names) const
    {
        return m_keys[index] == key && (key.size <= 16 || names[index] == name);
    }

    std::vector<int> m_slots;  // category indexes, -1 empty; at most half full
    std::vector<Key> m_keys;   // by category index
};

// Where the descriptions of each slot went: the raw bytes of a description
// slot of up to 24 bytes (its padding included) give the category the
// trimmed description was booked under. A category keeps its names, so the
// booking of a slot seen before holds. Most subgroups repeat a few
// descriptions: they cost three words of the slot's bytes, no trimming.
class SlotBookings {
public:
    static constexpr std::size_t kLongestSlot = 24;

    // The raw bytes of a slot of 8 to 24 bytes, whole, in three words read
    // from its start, its middle and its end.
    struct Slot {
        Key key;
        std::uint64_t middle = 0;
        bool operator==(const Slot&) const = default;
    };
    static Slot SlotOf(std::string_view raw)
    {
        const char* p = raw.data();
        const std::size_t n = raw.size();
        return {{Word(p), Word(p + n - 8), n}, Word(p + std::min<std::size_t>(8, n - 8))};
    }

    // The category of `slot`, or -1 when it was not seen.
    int Find(const Slot& slot) const
    {
        for (std::size_t at = Hash(slot.key) ^ slot.middle;; ++at) {
            const Entry& entry = m_entries[at & (m_entries.size() - 1)];
            if (entry.category < 0 || entry.slot == slot)
                return entry.category;
        }
    }

    // Remembers the category of `slot`; a table half full takes no more.
    void Remember(const Slot& slot, int category)
    {
        if (m_used * 2 >= m_entries.size())
            return;
        for (std::size_t at = Hash(slot.key) ^ slot.middle;; ++at) {
            Entry& entry = m_entries[at & (m_entries.size() - 1)];
            if (entry.category < 0) {
                entry = {slot, category};
                ++m_used;
                return;
            }
        }
    }

private:
    struct Entry {
        Slot slot;
        int category = -1;
    };
    std::vector<Entry> m_entries = std::vector<Entry>(512);
    std::size_t m_used = 0;
};

class AttributePass {
public:
    AttributePass(const StatisticsInput& in, const ChartSettings& s, const SubgroupLayout& layout, StatisticsBlock& b)
        : m_in(in), m_s(s), m_layout(layout), m_b(b), m_kind(KindOf(in.m_ChartType)), m_index(s.maxCategories)
    {
        FindFields();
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

    // The layout is the same for every subgroup: the piece counts (the last
    // field of each name) and each count with the description read last
    // before it are found once.
    void FindFields()
    {
        const FieldSlot* description = nullptr;
        for (const FieldSlot& field : m_layout.Fields()) {
            if (field.kind == FieldKind::TextLike)
                description = &field;
            else if (field.kind == FieldKind::Sample && field.name == "# of pcs")
                m_piecesField = &field;
            else if (field.kind == FieldKind::Sample && field.name == "NC pcs")
                m_ncField = &field;
            if (field.kind == FieldKind::Sample && !IsPieceCount(field))
                m_counts.push_back({description, &field});
        }
    }

    double ValueOf(int sg, const FieldSlot* field) const
    {
        return field ? m_layout.Value(sg, *field) : kMissingValue;
    }

    void ReadSubgroup(int sg)
    {
        bool valid = !m_layout.Invalidated(sg);
        m_b.m_SgFlagged[sg] = m_layout.Flagged(sg);
        double pieces = ValueOf(sg, m_piecesField), ncPieces = ValueOf(sg, m_ncField);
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
        for (const CountField& field : m_counts) {
            double c = m_layout.Value(sg, *field.count);
            if (c == kMissingValue)
                c = 0.0;
            total += c;
            if (valid)
                m_b.m_CategoryTotals[Category(sg, field.description)] += c;
        }
        return total;
    }

    // The category of the description in `field` of subgroup `sg`.
    int Category(int sg, const FieldSlot* field)
    {
        if (!field)
            return Book({});
        const std::string_view raw = m_layout.RawText(sg, *field);
        if (raw.size() < 8 || raw.size() > SlotBookings::kLongestSlot)
            return Book(SubgroupLayout::TrimmedRight(SubgroupLayout::UpToNul(raw)));
        const SlotBookings::Slot slot = SlotBookings::SlotOf(raw);
        int category = m_slots.Find(slot);
        if (category < 0) {
            category = Book(SubgroupLayout::TrimmedRight(SubgroupLayout::UpToNul(raw)));
            m_slots.Remember(slot, category);
        }
        return category;
    }

    // The category a description is booked under: the first of that name.
    // The last category there is room for takes every new name after it as
    // "All others".
    int Book(std::string_view description)
    {
        if (const int found = m_index.Find(description, m_b.m_Categories); found >= 0)
            return found;
        int limit = m_s.maxCategories;
        if (m_b.m_NumCategories < limit) {
            ++m_b.m_NumCategories;
            m_b.m_Categories.emplace_back(description);
            m_b.m_CategoryTotals.push_back(0.0);
            if (m_b.m_NumCategories < limit)
                m_index.Name(m_b.m_NumCategories - 1, description, m_b.m_Categories);
        }
        if (m_b.m_NumCategories == limit) {
            m_b.m_Categories[limit - 1] = kOtherCategory;
            m_index.Name(limit - 1, kOtherCategory, m_b.m_Categories);
        }
        return m_b.m_NumCategories - 1;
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
        // The limits depend on the pieces alone, which seldom change from
        // one subgroup to the next.
        double lastPieces = std::nan(""), ucl = 0.0, lcl = 0.0;
        for (int sg = 0; sg < m_b.m_NumSgs; ++sg) {
            const double n = m_b.m_Pieces[sg];
            if (!(n == lastPieces)) {
                double halfWidth = 0.0;
                switch (m_kind) {
                case 'P': halfWidth = 3.0 * unit * (n > 0.0 ? RootOrZero(f * (1.0 - f) / n) : 0.0); break;
                case 'U': halfWidth = 3.0 * (n > 0.0 ? RootOrZero(c0 / n) : 0.0); break;
                case 'N': halfWidth = 3.0 * (n > 0.0 ? RootOrZero((1.0 - c0 / n) * c0) : 0.0); break;
                default: halfWidth = 3.0 * RootOrZero(c0); break;
                }
                lastPieces = n;
                ucl = c0 + halfWidth;
                lcl = std::max(0.0, c0 - halfWidth);
            }
            m_b.m_SgUCL[sg] = ucl;
            m_b.m_SgLCL[sg] = lcl;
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

    struct CountField {
        const FieldSlot* description;  // null when no text field comes before
        const FieldSlot* count;
    };
    const FieldSlot* m_piecesField = nullptr;
    const FieldSlot* m_ncField = nullptr;
    std::vector<CountField> m_counts;
    CategoryIndex m_index;
    SlotBookings m_slots;
};

} // namespace

void ComputeAttributeStatistics(const StatisticsInput& in, const ChartSettings& settings,
                                const SubgroupLayout& layout, StatisticsBlock& block)
{
    AttributePass(in, settings, layout, block).Run();
}

} // namespace stats
