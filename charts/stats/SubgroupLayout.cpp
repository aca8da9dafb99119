/*
 * Walks the field list once to work out where each field sits in the flat text and value records,
 * and how many whole subgroups both arrays can supply. Text fields advance a byte offset and
 * numeric fields an index, so the list order must match the order in which the records were
 * written. The layout keeps a reference to its input, which must outlive it.
 */
#include "charts/stats/SubgroupLayout.h"

#include "document/options/OptionText.h"
#include "platform/text/NumberText.h"

#include <algorithm>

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
            // One byte more than the width, for the terminating NUL: the format "10,PIR" takes 11
            // bytes.
            slot.textSize = width + 1;
            textOffset += slot.textSize;
            int index = static_cast<int>(m_fields.size());
            // A slot reaching past the record is left at -1, which Invalidated() reads as not
            // marked; it indexes the text without a further bounds check.
            if (slot.name == "Invalidated")
                m_invalidatedAt = slot.textOffset + slot.textSize <= in.m_TextRecLen ? slot.textOffset : -1;
            // Only the field name is upper-cased here, so flagField has to arrive in upper case to
            // match.
            if (options::UpperCased(slot.name) == flagField)
                m_flagFields.push_back(index);
        } else if (slot.kind == FieldKind::Number || slot.kind == FieldKind::Sample) {
            slot.valueIndex = valueIndex++;
        }
        m_fields.push_back(std::move(slot));
    }
    m_numSgs = std::max(in.m_NumSgs, 0);
    // Integer division drops a partly filled last record: 25 values at 10 per subgroup allow 2
    // subgroups.
    if (in.m_NumSamples > 0)
        m_numSgs = std::min<int>(m_numSgs, in.m_SgValues.size() / in.m_NumSamples);
    if (in.m_TextRecLen > 0)
        m_numSgs = std::min<int>(m_numSgs, in.m_SgText.size() / in.m_TextRecLen);
}

bool SubgroupLayout::AnyFlag(int sg) const
{
    for (int index : m_flagFields)
        if (!Text(sg, m_fields[index]).empty())
            return true;
    return false;
}

} // namespace stats
