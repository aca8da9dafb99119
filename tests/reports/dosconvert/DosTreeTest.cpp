// The selection tree without its window: the scan of a folder's headers
// and the four arranging stages.
#include "reports/dosfiles/DosTree.h"
#include "reports/dosfiles/DosFileNames.h"
#include "tests/reports/dosfiles/DosFixtures.h"

namespace {

using dostest::DosHeaderBytes;

// The tree as "part: characteristic#file, ..." lines.
std::vector<std::string> Lines(const DosTree& tree)
{
    // The number after "#" is the characteristic's file index. It lets a test see that an entry
    // moved by sorting or merging still belongs to its own header.
    std::vector<std::string> lines;
    for (const DosTreePart& part : tree) {
        std::string line = part.text + ":";
        for (const DosTreeCharacteristic& c : part.characteristics)
            line += " " + c.text + "#" + std::to_string(c.file);
        lines.push_back(line);
    }
    return lines;
}

// One part number per header, as the scan lists them.
DosTree Scanned(const std::vector<std::pair<std::string, std::string>>& headers)
{
    DosTree tree;
    // The index is taken from the size before the new part is added, so the first header gets 0,
    // the next 1, and so on.
    for (const auto& [part, characteristic] : headers)
        tree.push_back({part, {{characteristic, false, int(tree.size())}}});
    return tree;
}

// "pn-1" and "PN-1" test merging, "Dia" and "dia" test repeats, and "A_B" stands last so that
// sorting has to move it to the front.
const std::vector<std::pair<std::string, std::string>> kHeaders = {
    {"PN-2", "Dia"}, {"pn-1", "Len"}, {"PN-1", "Dia"}, {"PN-1", "dia"}, {"A_B", "X"},
};

TEST(DosTreeTest, StagesStopWhereTheOptionsSay)
{
    // The stop value names the first stage that is not run. kSortParts thus leaves the scan order,
    // kMergeParts leaves sorted but separate parts, and each further case adds one stage to the
    // one before.
    const struct {
        int stop;
        std::vector<std::string> lines;
    } cases[] = {
        {kSortParts, {"PN-2: Dia#0", "pn-1: Len#1", "PN-1: Dia#2", "PN-1: dia#3", "A_B: X#4"}},
        {kMergeParts, {"A_B: X#4", "pn-1: Len#1", "PN-1: Dia#2", "PN-1: dia#3", "PN-2: Dia#0"}},
        {kSortCharacteristics, {"A_B: X#4", "pn-1: Len#1 Dia#2 dia#3", "PN-2: Dia#0"}},
        {kMarkDuplicates, {"A_B: X#4", "pn-1: Dia#2 dia#3 Len#1", "PN-2: Dia#0"}},
        {kAllStages, {"A_B: X#4", "pn-1: Dia#2 dia (*2)#3 Len#1", "PN-2: Dia#0"}},
    };
    for (const auto& c : cases) {
        // A fresh tree for each case, since arranging changes it in place.
        DosTree tree = Scanned(kHeaders);
        ArrangeDosTree(tree, c.stop);
        EXPECT_EQ(Lines(tree), c.lines) << "stop " << c.stop;
    }
}

TEST(DosTreeTest, RepeatedNamesAreCountedFromTheSecond)
{
    // Case and outer blanks do not make a name different, so "Dia", "dia" and "DIA " are one name.
    // Sorting puts "DIA " after the shorter "dia", and counting follows that order, so file 2 gets
    // "(*2)" and file 1 "(*3)". "Dia2" is a name of its own.
    DosTree tree = Scanned({{"P", "Dia"}, {"P", "DIA "}, {"P", "dia"}, {"P", "Len"}, {"P", "Len"}, {"P", "Dia2"}});
    ArrangeDosTree(tree, kAllStages);
    EXPECT_EQ(Lines(tree), (std::vector<std::string>{
                               "P: Dia#0 dia (*2)#2 DIA (*3)#1 Dia2#5 Len#3 Len (*2)#4"}));
}

TEST(DosTreeTest, LowestTreeKeywordStops)
{
    // The order of the keywords does not matter, nor do case or a trailing comma. TREE5 names no
    // stage and changes nothing.
    const std::vector<std::pair<const char*, int>> cases = {
        {"", kAllStages},     {"TREE2", kMergeParts}, {"tree4,", kMarkDuplicates},
        {"TREE3,TREE1", kSortParts}, {"TREE1 TREE3", kSortParts}, {"TREE5", kAllStages},
    };
    for (const auto& [text, stop] : cases)
        EXPECT_EQ(DosTreeStopStage(options::OptionText(text)), stop) << text;
}

TEST(DosTreeTest, ScanListsReadableHeadersAndReportsTheOthers)
{
    dostest::DosFolder folder;
    folder.Write("HEADR1", DosHeaderBytes({{kDosPartNumber, " A/B "}, {kDosCharacteristic, "Dia"},
                                           {kDosDataKind, "S5,"}, {kDosSubgroupCount, "10"}}));
    // Cut at 700 bytes, so reading fails partway through the header.
    folder.Write("HEADR2", DosHeaderBytes({{kDosPartNumber, "PN-1"}}).substr(0, 700));
    folder.Write("HEADR3", DosHeaderBytes({{kDosPartNumber, "    "}, {kDosCharacteristic, "Flaws"},
                                           {kDosDataKind, "ATTR"}, {kDosSubgroupCount, "4"}}));
    dostest::RecordedBoxes boxes;
    std::vector<std::string> unreadable;
    std::vector<std::pair<int, int>> progress;
    // Progress is reported after each header that could be read, with running totals: 1 file and
    // 10 subgroups, then 2 files and 10 + 4 = 14. The cut header does not advance it.
    DosScanHooks hooks;
    hooks.progress = [&](int files, int subgroups) { progress.emplace_back(files, subgroups); };
    hooks.unreadable = [&](const std::string& path) { unreadable.push_back(path); };
    // The closing "/" is needed because the listed paths are this root followed directly by the
    // file name.
    const std::string root = folder.Path() + "/";
    const DosScan scan = ScanDosHeaders(root, FindDosHeaderFiles(root), boxes, hooks);

    // Flaws has index 1 although it comes from the third file, because indexes point into
    // `scan.files`, which holds only the readable headers.
    EXPECT_EQ(Lines(scan.tree), (std::vector<std::string>{"A_B: Dia#0", "Unknown Part Number: Flaws#1"}));
    EXPECT_FALSE(scan.tree[0].characteristics[0].attribute);
    EXPECT_TRUE(scan.tree[1].characteristics[0].attribute);
    EXPECT_EQ(scan.files, (std::vector<std::string>{root + "HEADR1", root + "HEADR3"}));
    EXPECT_EQ(scan.subgroupTotal, 14);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 10}, {2, 14}}));
    EXPECT_EQ(unreadable, (std::vector<std::string>{root + "HEADR2"}));
    // The failed read shows its own box, apart from the call to the `unreadable` hook.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "File read error...");
}

} // namespace
