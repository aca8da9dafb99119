/*
 * Builds the selection tree from DOS header files in two steps. The scan adds one part with one
 * characteristic for each readable header, in the order of the names. Arranging then sorts the
 * parts, merges equal ones, sorts their characteristics and marks repeated names, each step
 * relying on the one before. A stop stage ends this sequence early.
 */
#include "reports/dosfiles/DosTree.h"

#include "reports/dosfiles/DosFileNames.h"
#include "reports/dosfiles/DosHeader.h"
#include "reports/dosfiles/DosText.h"
#include "reports/dosfiles/FieldFile.h"
#include "document/options/OptionKeywords.h"

#include <algorithm>

namespace {

// Texts as the tree control sorts them: ignoring case.
bool SortsBefore(const std::string& a, const std::string& b)
{
    return options::UpperCased(a) < options::UpperCased(b);
}

// Part numbers are one when they match upper-cased, leading blanks left out.
std::string PartKey(const std::string& text)
{
    // An all-blank text gives npos, which min brings down to the size, so the key is empty and
    // substr does not throw.
    return options::UpperCased(text.substr(std::min(text.find_first_not_of(' '), text.size())));
}

void MergeEqualParts(DosTree& tree)
{
    // Only neighbours are compared. After a merge, current stays put so that the part moving up is
    // compared with it as well.
    for (std::size_t current = 0; current + 1 < tree.size();) {
        DosTreePart& next = tree[current + 1];
        if (PartKey(tree[current].text) != PartKey(next.text)) {
            ++current;
            continue;
        }
        auto& into = tree[current].characteristics;
        // The copy must come before the erase, because next refers to the part being removed.
        into.insert(into.end(), next.characteristics.begin(), next.characteristics.end());
        tree.erase(tree.begin() + std::ptrdiff_t(current) + 1);
    }
}

// The second of equal names ends in " (*2)", the third in " (*3)"; names
// are compared as read, upper-cased and trimmed.
void MarkDuplicateNames(DosTreePart& part)
{
    int counter = 0;
    std::string previous;
    for (DosTreeCharacteristic& c : part.characteristics) {
        const std::string trimmed(DosTrim(c.text));
        const std::string name = options::UpperCased(trimmed);
        // The first item is excluded because a blank name would equal the initial empty previous.
        // Three equal names leave the first as it is and take the counter to 1 and 2, giving (*2)
        // and (*3).
        if (&c != &part.characteristics.front() && name == previous)
            c.text = trimmed + " (*" + std::to_string(++counter + 1) + ")";
        else
            counter = 0;
        previous = name;
    }
}

} // namespace

DosScan ScanDosHeaders(const std::string& folder, const std::vector<std::string>& names,
                       FieldFileMessages& messages, const DosScanHooks& hooks)
{
    DosScan scan;
    for (const std::string& name : names) {
        const std::string path = folder + name;
        CFieldFile file(messages);
        DosHeaderSummary summary;
        if (!file.ReadDosHeader(path, summary)) {
            if (hooks.unreadable)
                hooks.unreadable(path);
            continue;
        }
        // The size is taken before the path is added, so it is the index this header's path gets
        // in scan.files.
        scan.tree.push_back({DosPartNumber(summary.partNumber),
                             {{summary.characteristic, summary.kind == "A", int(scan.files.size())}}});
        scan.files.push_back(path);
        scan.subgroupTotal += summary.subgroupCount;
        if (hooks.progress)
            hooks.progress(int(scan.files.size()), scan.subgroupTotal);
    }
    return scan;
}

int DosTreeStopStage(const options::OptionText& specialOptions)
{
    const int last = specialOptions.LastOf(options::keywords::kTreeStop);
    // With n keywords, a LastOf result of 0 gives stage n and n - 1 gives stage 1, so a greater
    // result stops the arranging earlier.
    return last < 0 ? kAllStages : int(options::keywords::kTreeStop.size()) - last;
}

void ArrangeDosTree(DosTree& tree, int stopStage)
{
    const auto byText = [](const auto& a, const auto& b) { return SortsBefore(a.text, b.text); };
    // A step runs only when the stop stage lies beyond it. The stable sort keeps parts with equal
    // texts in scan order.
    if (stopStage > kSortParts)
        std::stable_sort(tree.begin(), tree.end(), byText);
    if (stopStage > kMergeParts)
        MergeEqualParts(tree);
    // Merging appends whole lists, so characteristics are sorted afterwards, which also brings
    // equal names together for the marking.
    if (stopStage > kSortCharacteristics)
        for (DosTreePart& part : tree)
            std::stable_sort(part.characteristics.begin(), part.characteristics.end(), byText);
    if (stopStage > kMarkDuplicates)
        for (DosTreePart& part : tree)
            MarkDuplicateNames(part);
}
