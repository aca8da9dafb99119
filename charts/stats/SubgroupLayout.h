#pragma once
// Where each field of a subgroup lies in the document's two flat arrays,
// and the per-subgroup marks read from the text fields.
#include "charts/stats/StatisticsInput.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace stats {

enum class FieldKind { TextLike, Number, Sample, Other };

struct FieldSlot {
    FieldKind kind = FieldKind::Other;
    std::string name;          // as stored
    int textOffset = -1;       // text-like fields: byte offset in the text record
    int textSize = 0;          // width + 1
    int valueIndex = -1;       // numeric fields: index in the value record
};

class SubgroupLayout {
public:
    SubgroupLayout(const StatisticsInput& in, const std::string& flagField);

    // Subgroups that both arrays hold, at most m_NumSgs.
    int NumSgs() const { return m_numSgs; }
    const std::vector<FieldSlot>& Fields() const { return m_fields; }

    // The text of a text-like field up to its NUL.
    std::string_view Text(int sg, const FieldSlot& field) const { return UpToNul(RawText(sg, field)); }
    // The whole slot of a text-like field, its padding included.
    std::string_view RawText(int sg, const FieldSlot& field) const
    {
        if (field.textOffset < 0 || field.textOffset + field.textSize > m_in.m_TextRecLen)
            return {};
        return {m_in.m_SgText.data() + static_cast<std::size_t>(sg) * m_in.m_TextRecLen + field.textOffset,
                static_cast<std::size_t>(field.textSize)};
    }
    static std::string_view UpToNul(std::string_view slot) { return slot.substr(0, std::min(slot.find('\0'), slot.size())); }
    // A description without its trailing blanks, as the categories are kept.
    static std::string_view TrimmedRight(std::string_view text)
    {
        const std::size_t end = text.find_last_not_of(' ');
        return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
    }
    // The value of a numeric field; kMissingValue when the record lacks it
    // or holds no finite number.
    double Value(int sg, const FieldSlot& field) const
    {
        if (field.valueIndex < 0 || field.valueIndex >= m_in.m_NumSamples)
            return kMissingValue;
        return FiniteOrMissing(m_in.m_SgValues[static_cast<std::size_t>(sg) * m_in.m_NumSamples + field.valueIndex]);
    }

    // "Invalidated" starts with "Y".
    bool Invalidated(int sg) const
    {
        return m_invalidatedAt >= 0
               && m_in.m_SgText[static_cast<std::size_t>(sg) * m_in.m_TextRecLen + m_invalidatedAt] == 'Y';
    }
    // The SGFLAG= field holds a text.
    bool Flagged(int sg) const { return !m_flagFields.empty() && AnyFlag(sg); }

private:
    bool AnyFlag(int sg) const;

    const StatisticsInput& m_in;
    std::vector<FieldSlot> m_fields;
    int m_numSgs = 0;
    int m_invalidatedAt = -1;  // the byte of "Invalidated" in the text record
    std::vector<int> m_flagFields;
};

} // namespace stats
