/*
 * Keeps each text in a fixed-width byte record and, where those bytes would lose something, also
 * in the map m_whole under a key made of record and slot. Set and SetUtf8 keep the two in step,
 * and Text looks in the map before the bytes. Reset lays out the slots and must come first; Resize
 * and MoveToFront then change the records and the map together.
 */
#include "document/SubgroupTexts.h"

#include <algorithm>
#include <cstring>

namespace {

// Latin-1 gives the text back whole from its bytes.
bool FitsAsLatin1(const QString& text, int width)
{
    if (text.size() > width)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() != 0 && c.unicode() <= 0xff; });
}

} // namespace

void SubgroupTexts::Reset(std::vector<int> widths, int count)
{
    m_widths = std::move(widths);
    m_offsets.clear();
    m_recLen = 0;
    for (int width : m_widths) {
        m_offsets.push_back(m_recLen);
        // The extra byte is the closing NUL: widths 10 and 8 give offsets 0 and 11 and a record of
        // 20 bytes.
        m_recLen += width + 1;
    }
    m_count = count;
    m_bytes.assign(std::size_t(count) * m_recLen, '\0');
    m_whole.clear();
}

void SubgroupTexts::Resize(int count)
{
    // Keys rise record by record, so Key(count, 0) is the first one dropped. Left in place, an old
    // whole text would reappear when the record is used again.
    if (count < m_count)
        std::erase_if(m_whole, [&](const auto& entry) { return entry.first >= Key(count, 0); });
    m_count = count;
    m_bytes.resize(std::size_t(count) * m_recLen, '\0');
}

void SubgroupTexts::MoveToFront(int from, int count)
{
    // The ranges may overlap, hence memmove.
    if (from > 0)
        std::memmove(m_bytes.data(), m_bytes.data() + std::size_t(from) * m_recLen, std::size_t(count) * m_recLen);
    std::fill(m_bytes.begin() + std::ptrdiff_t(count) * m_recLen, m_bytes.end(), '\0');
    // Keys are shifted before the cut, since the limit of `count` records applies to the new
    // positions.
    ShiftWhole(from);
    std::erase_if(m_whole, [&](const auto& entry) { return entry.first >= Key(count, 0); });
}

void SubgroupTexts::ShiftWhole(int records)
{
    if (m_whole.empty())
        return;
    std::unordered_map<std::size_t, QString> moved;
    // With two slots and two records dropped, key 5 (record 2, slot 1) becomes 1.
    for (auto& [key, text] : m_whole)
        if (key >= Key(records, 0))
            moved.emplace(key - Key(records, 0), std::move(text));
    m_whole = std::move(moved);
}

std::span<const char> SubgroupTexts::Records(int count) const
{
    return {m_bytes.data(), std::size_t(std::clamp(count, 0, m_count)) * m_recLen};
}

QString SubgroupTexts::Text(int sg, int slot) const
{
    if (!Holds(sg, slot))
        return {};
    if (!m_whole.empty())
        if (auto found = m_whole.find(Key(sg, slot)); found != m_whole.end())
            return found->second;
    const char* bytes = m_bytes.data() + std::size_t(sg) * m_recLen + m_offsets[std::size_t(slot)];
    // A text as long as its width is bounded by the width; a shorter one ends at its NUL.
    return QString::fromLatin1(bytes, qsizetype(strnlen(bytes, std::size_t(m_widths[std::size_t(slot)]))));
}

bool SubgroupTexts::SameRecords(int a, int b) const
{
    const char* bytes = m_bytes.data();
    if (std::memcmp(bytes + std::size_t(a) * m_recLen, bytes + std::size_t(b) * m_recLen, std::size_t(m_recLen)) != 0)
        return false;
    // Equal bytes can hide different texts: at width 3, "abcd" and "abce" both store "abc". Slots
    // with a whole text on either side are therefore compared in full.
    for (int slot = 0; slot < Slots(); ++slot)
        if ((m_whole.count(Key(a, slot)) || m_whole.count(Key(b, slot))) && Text(a, slot) != Text(b, slot))
            return false;
    return true;
}

void SubgroupTexts::Set(int sg, int slot, const QString& text)
{
    if (!Holds(sg, slot))
        return;
    const int width = m_widths[std::size_t(slot)];
    const QByteArray bytes = text.toLatin1().left(width);
    char* at = SlotBytes(sg, slot);
    // The slot is cleared to its end because SameRecords compares raw bytes, and leftovers of a
    // longer text would make equal texts differ.
    std::memset(at, 0, std::size_t(width) + 1);
    std::memcpy(at, bytes.constData(), std::size_t(bytes.size()));
    // A text that fits must also drop its older whole text, which Text would otherwise still
    // return.
    if (FitsAsLatin1(text, width))
        m_whole.erase(Key(sg, slot));
    else
        m_whole[Key(sg, slot)] = text;
}

void SubgroupTexts::SetUtf8(int sg, int slot, std::string_view text)
{
    if (!Holds(sg, slot))
        return;
    const int width = m_widths[std::size_t(slot)];
    const bool ascii = std::all_of(text.begin(), text.end(), [](unsigned char c) { return c != 0 && c < 0x80; });
    // Length in bytes equals length in characters only for ASCII; other texts, and those too long,
    // take the way through Set.
    if (!ascii || text.size() > std::size_t(width)) {
        Set(sg, slot, QString::fromUtf8(text.data(), qsizetype(text.size())));
        return;
    }
    char* at = SlotBytes(sg, slot);
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    std::memset(at + text.size(), 0, std::size_t(width) + 1 - text.size());
    if (!m_whole.empty())
        m_whole.erase(Key(sg, slot));
}
