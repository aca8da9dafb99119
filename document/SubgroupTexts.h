#pragma once
// The text and date fields of the loaded subgroups, kept as the charts read
// them: one record of bytes per subgroup, each field in (width + 1) bytes of
// Latin-1, cut to the width and ended by a NUL. A text the bytes do not give
// back whole (longer than its field's width, beyond Latin-1, or holding a
// NUL) is kept whole beside the records as well.
#include <QString>

#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

class SubgroupTexts {
public:
    // Room for `count` subgroups whose texts are all empty, one slot of
    // each width.
    void Reset(std::vector<int> widths, int count);
    // Room for `count` subgroups: records kept, new ones empty.
    void Resize(int count);
    // Moves `count` records starting at record `from` to the front; the
    // records after them are empty.
    void MoveToFront(int from, int count);

    int Count() const { return m_count; }
    int Slots() const { return static_cast<int>(m_widths.size()); }
    int RecordLength() const { return m_recLen; }
    // The first `count` records, back to back.
    std::span<const char> Records(int count) const;

    // Out of the records: no text, and nothing set.
    QString Text(int sg, int slot) const;
    // Records a and b hold the same texts.
    bool SameRecords(int a, int b) const;
    void Set(int sg, int slot, const QString& text);
    // The same for a text in UTF-8, without a QString on the way when it
    // is plain ASCII.
    void SetUtf8(int sg, int slot, std::string_view text);

private:
    bool Holds(int sg, int slot) const
    {
        return sg >= 0 && sg < m_count && slot >= 0 && slot < Slots();
    }
    char* SlotBytes(int sg, int slot)
    {
        return m_bytes.data() + std::size_t(sg) * m_recLen + m_offsets[std::size_t(slot)];
    }
    std::size_t Key(int sg, int slot) const { return std::size_t(sg) * m_widths.size() + std::size_t(slot); }
    // Keys of whole texts moved down by `records` records; those below go.
    void ShiftWhole(int records);

    std::vector<int> m_widths, m_offsets;
    int m_recLen = 0;
    int m_count = 0;
    std::vector<char> m_bytes;
    std::unordered_map<std::size_t, QString> m_whole;
};
