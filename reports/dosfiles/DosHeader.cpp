/*
 * Reads the header of a DOS data file and decodes the values of its fields. Two CFieldFile methods
 * walk the fields in file order: one fills the summary for the selection tree, the other hands
 * back raw field values. The free functions each decode one such value and keep no state, so they
 * can be called in any order. As the position in the file moves only by reading, fields nobody
 * wants are still read, into a scratch string.
 */
#include "reports/dosfiles/DosHeader.h"

#include "document/options/OptionText.h"
#include "platform/text/NumberText.h"
#include "reports/dosfiles/DosText.h"
#include "reports/dosfiles/FieldFile.h"

#include <algorithm>

namespace {

constexpr std::size_t npos = std::string::npos;

// The number in `width` characters of `text` from `pos`; 0 past its end.
double NumberAt(std::string_view text, std::size_t pos, std::size_t width)
{
    // The test comes first because substr throws when pos lies beyond the end.
    return pos < text.size() ? platform::ReadNumber(text.substr(pos, width)) : 0.0;
}

// The texts between `open` and `close` with `count` - 1 commas between
// them, at the first `open` of the text; nothing when a mark is missing.
template <std::size_t count>
bool SplitMarked(std::string_view text, char open, char close, std::array<std::string_view, count>& parts)
{
    std::size_t from = text.find(open);
    if (from == npos)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        // Only the last part looks for the closing mark, so any further comma stays in it:
        // "[1,2,3,4]" split in three gives "1", "2" and "3,4". On failure the earlier parts may
        // already be set, so callers use them only after true.
        const std::size_t to = text.find(i + 1 < count ? ',' : close, from + 1);
        if (to == npos)
            return false;
        parts[i] = text.substr(from + 1, to - from - 1);
        from = to;
    }
    return true;
}

} // namespace

DosDataKind ParseDosDataKind(std::string_view field10)
{
    DosDataKind kind;
    kind.sampleWidth = field10.find("PLACES=8") != npos ? 8 : 6;
    // ATTR is tested first and wins over a field that begins with VAR or S.
    if (field10.find("ATTR") != npos) {
        kind.attribute = true;
        kind.subgroupSize = 10;
    } else if (field10.starts_with("VAR")) {
        kind.sizeUndefined = true;
    } else if (field10.starts_with("S")) {
        // At most two characters follow the S: "S10" gives "10", while "S5,PLACES=8" gives "5,"
        // and loses its comma below.
        std::string_view size = field10.substr(1, 2);
        if (size.ends_with(','))
            size.remove_suffix(1);
        kind.subgroupSize = DosInteger(size);
        // "S" without a size is no better than "VAR".
        if (kind.subgroupSize <= 0) {
            kind.subgroupSize = 5;
            kind.sizeUndefined = true;
        }
    }
    return kind;
}

bool IsDosSummaryAttribute(std::string_view field10) { return field10.starts_with("A"); }

DosTraceNames ParseDosTraceNames(std::string_view field16)
{
    DosTraceNames trace;
    trace.count = field16.size() > 50 ? 10 : 5;
    for (int i = 0; i < trace.count; ++i) {
        const std::size_t pos = std::size_t(i) * 10;
        // The position is tested because substr throws beyond the end. A value of 23 characters
        // gives two full names, a third of three characters padded to ten, and two blank ones.
        std::string name(pos < field16.size() ? field16.substr(pos, 10) : std::string_view());
        name.resize(10, ' ');
        trace.names[i] = std::move(name);
    }
    return trace;
}

DosOptions ParseDosOptions(std::string_view field17, bool attribute)
{
    DosOptions o;
    o.text = options::UpperCased(field17);
    // This view, and the parts split from it below, point into o.text, which must stay unchanged
    // until the last of them is read.
    const std::string_view text = o.text;
    if (const std::size_t kb = text.find("KB DATA("); !attribute && kb != npos) {
        // The mark "KB DATA(" is 8 characters long, so "KB DATA(AB)" gives the prefix "AB". It is
        // cut from the upper-cased text and is therefore upper-cased itself.
        const std::size_t from = kb + 8;
        const std::size_t to = text.find(')', from);
        if (to != npos)
            o.keyboardPrefix = text.substr(from, to - from);
    }
    // All three parts must be present even for attribute data, which then ignores the third.
    if (std::array<std::string_view, 3> scale; SplitMarked(text, '[', ']', scale)) {
        o.chartLow = platform::ReadNumber(scale[0]);
        o.chartInterval = platform::ReadNumber(scale[1]);
        o.rangeInterval = attribute ? 0.0 : platform::ReadNumber(scale[2]);
    }
    if (std::array<std::string_view, 2> scale; SplitMarked(text, '{', '}', scale)) {
        o.histogramLow = platform::ReadNumber(scale[0]);
        o.histogramInterval = platform::ReadNumber(scale[1]);
    }
    return o;
}

DosModifiedLimits ParseDosModifiedLimits(std::string_view field18)
{
    // The fourth number starts at position 34, so 35 characters is the least length that holds any
    // of it.
    if (field18.size() < 35)
        return {};
    return {NumberAt(field18, 4, 10), NumberAt(field18, 14, 10), NumberAt(field18, 24, 10),
            NumberAt(field18, 34, 10)};
}

bool IsDosUnilateral(std::string_view specText) { return options::UpperCased(specText).starts_with("UNILAT"); }

bool CFieldFile::ReadDosHeader(std::string_view headerPath, DosHeaderSummary& summary)
{
    summary = {};
    if (!OpenWithMessage(headerPath))
        return false;
    std::string skipped, partNumber, characteristic, kind, count;
    // The && chain keeps the reads in field order and stops at the first that fails. Several
    // skipped fields go in one read, such as 330 bytes for fields 0 to 2.
    bool read = ReadField(skipped, 3 * kDosFieldBytes) // fields 0 to 2
        && ReadField(partNumber, kDosFieldBytes)         // 3
        && ReadField(skipped, kDosFieldBytes)            // 4
        && ReadField(characteristic, kDosFieldBytes)     // 5
        && ReadField(skipped, 4 * kDosFieldBytes)        // 6 to 9
        && ReadField(kind, kDosFieldBytes);              // 10
    if (read) {
        summary.partNumber = DosText(partNumber);
        summary.characteristic = DosText(characteristic);
        summary.kind = IsDosSummaryAttribute(kind) ? "A" : "V";
        // The box only informs: the header is still read to its end and listed.
        if (kind.starts_with("VAR"))
            m_messages.ShowMessage(
                platform::FormatText("Warning! Subgroup Size is not defined for this DOS Data File!\n\nFile Name: "
                                     "%s\nPart Number: %s\nCharacteristic: %s\n\nPlease run 'Vantrel for DOS' and "
                                     "correct this problem   \nbefore continuing the database Conversion.",
                                     m_Path.c_str(), summary.partNumber.c_str(), summary.characteristic.c_str()),
                "WARNING!");
        read = ReadField(skipped, 8 * kDosFieldBytes) // 11 to 18
            && ReadField(count, kDosFieldBytes);        // 19
    }
    // The file is closed before the outcome is tested, so a short header is closed too. In that
    // case the summary may already hold its names, with a count of 0.
    Close();
    if (!read)
        return false;
    // A count of 12000 is held at 9000 and a negative one at 0.
    summary.subgroupCount = std::clamp(DosInteger(count), 0, kDosMaxListedSubgroups);
    return true;
}

bool CFieldFile::ReadDosFields(std::string_view headerPath, std::initializer_list<int> blocks,
                               DosHeaderFields& fields)
{
    fields = {};
    if (!OpenWithMessage(headerPath))
        return false;
    bool read = true;
    std::string skipped;
    int field = 0;
    // Each block is a number of fields to pass over in one read. Blocks {1, 3, 1} keep field 0,
    // skip fields 1 to 3 and keep field 4.
    for (auto block = blocks.begin(); read && block != blocks.end(); field += *block++) {
        // The bound keeps a single field beyond the array from being stored; it is read and
        // dropped instead.
        const bool keep = *block == 1 && field < int(fields.value.size());
        read = ReadField(keep ? fields.value[std::size_t(field)] : skipped, unsigned(*block) * kDosFieldBytes);
    }
    Close();
    return read;
}
