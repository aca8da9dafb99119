#pragma once
// Where each field of a subgroup lies in the document's two flat arrays,
// and the per-subgroup marks read from the text fields.
#include "charts/stats/StatisticsInput.h"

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
    std::string_view Text(int sg, const FieldSlot& field) const;
    // The value of a numeric field; kMissingValue when the record lacks it
    // or holds no finite number.
    double Value(int sg, const FieldSlot& field) const;

    // "Invalidated" starts with "Y".
    bool Invalidated(int sg) const;
    // The SGFLAG= field holds a text.
    bool Flagged(int sg) const;

private:
    const StatisticsInput& m_in;
    std::vector<FieldSlot> m_fields;
    int m_numSgs = 0;
    int m_invalidatedField = -1;
    std::vector<int> m_flagFields;
};

} // namespace stats
