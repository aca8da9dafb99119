#include "charts/stats/SubgroupLayout.h"

#include "document/options/OptionText.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace stats {
namespace {

FieldKind KindOf(const std::string& type)
{
    if (type == "text" || type == "Date")
        return FieldKind::TextLike;
    if (type == "number")
        return FieldKind::Number;
    if (type == "sample")
        return FieldKind::Sample;
    return FieldKind::Other;
}

} // namespace

SubgroupLayout::SubgroupLayout(const StatisticsInput& in, const std::string& flagField)
    : m_in(in)
{
    int textOffset = 0;
    int valueIndex = 0;
    for (const StatsField& f : in.m_Fields) {
        FieldSlot slot;
        slot.kind = KindOf(f.m_FieldType);
        slot.name = f.m_FieldName;
        if (slot.kind == FieldKind::TextLike) {
            int width = std::max(0, platform::ReadInteger(f.m_FieldFormat));
            slot.textOffset = textOffset;
            slot.textSize = width + 1;
            textOffset += slot.textSize;
            int index = static_cast<int>(m_fields.size());
            if (slot.name == "Invalidated")
                m_invalidatedField = index;
            if (options::UpperCased(slot.name) == flagField)
                m_flagFields.push_back(index);
        } else if (slot.kind == FieldKind::Number || slot.kind == FieldKind::Sample) {
            slot.valueIndex = valueIndex++;
        }
        m_fields.push_back(std::move(slot));
    }
    m_numSgs = std::max(in.m_NumSgs, 0);
    if (in.m_NumSamples > 0)
        m_numSgs = std::min<int>(m_numSgs, in.m_SgValues.size() / in.m_NumSamples);
    if (in.m_TextRecLen > 0)
        m_numSgs = std::min<int>(m_numSgs, in.m_SgText.size() / in.m_TextRecLen);
}

std::string_view SubgroupLayout::Text(int sg, const FieldSlot& field) const
{
    if (field.textOffset < 0 || field.textOffset + field.textSize > m_in.m_TextRecLen)
        return {};
    const char* start = m_in.m_SgText.data() + static_cast<std::size_t>(sg) * m_in.m_TextRecLen + field.textOffset;
    const void* nul = std::memchr(start, '\0', field.textSize);
    std::size_t length = nul ? static_cast<const char*>(nul) - start : field.textSize;
    return {start, length};
}

double SubgroupLayout::Value(int sg, const FieldSlot& field) const
{
    if (field.valueIndex < 0 || field.valueIndex >= m_in.m_NumSamples)
        return kMissingValue;
    const double v = m_in.m_SgValues[static_cast<std::size_t>(sg) * m_in.m_NumSamples + field.valueIndex];
    return std::isfinite(v) ? v : kMissingValue;
}

bool SubgroupLayout::Invalidated(int sg) const
{
    if (m_invalidatedField < 0)
        return false;
    std::string_view text = Text(sg, m_fields[m_invalidatedField]);
    return !text.empty() && text[0] == 'Y';
}

bool SubgroupLayout::Flagged(int sg) const
{
    for (int index : m_flagFields)
        if (!Text(sg, m_fields[index]).empty())
            return true;
    return false;
}

} // namespace stats
