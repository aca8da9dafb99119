#pragma once
// The selection tree of the DOS conversion without its window: the part
// numbers of a folder's header files, each with its characteristics, as
// the scan lists them and the four arranging stages leave them. The dialog
// shows it and the conversion takes it as its whole input.
#include "document/options/OptionText.h"

#include <functional>
#include <string>
#include <vector>

class FieldFileMessages;

struct DosTreeCharacteristic {
    std::string text;       // as read, marked " (*n)" when it repeats a name
    bool attribute = false; // the summary's kind "A"
    int file = 0;           // position of its header's path in the scan's files
};

struct DosTreePart {
    std::string text; // the part number as a Part file's name
    std::vector<DosTreeCharacteristic> characteristics;
};

using DosTree = std::vector<DosTreePart>;

// A folder's header files as listed.
struct DosScan {
    DosTree tree;                   // one part number per header, in scan order
    std::vector<std::string> files; // the full paths of the headers read
    int subgroupTotal = 0;          // the sum of their subgroup counts
};

// What the scan tells while it runs.
struct DosScanHooks {
    // After each header read: the headers and subgroups found so far.
    std::function<void(int files, int subgroups)> progress;
    // A header that could not be read (after the reader's box), left out.
    std::function<void(const std::string& path)> unreadable;
};

// Reads the summary of the header files `names` of `folder` (which ends
// with a separator), in their order; the reader's boxes go to `messages`.
DosScan ScanDosHeaders(const std::string& folder, const std::vector<std::string>& names,
                       FieldFileMessages& messages, const DosScanHooks& hooks);

// The arranging stages, in their order.
enum DosTreeStage : int {
    kSortParts = 1,           // part numbers sorted by text, ignoring case
    kMergeParts = 2,          // equal part numbers made one, under the first
    kSortCharacteristics = 3, // each part number's characteristics sorted
    kMarkDuplicates = 4,      // repeated names marked " (*2)", " (*3)", ...
    kAllStages = 5,
};

// The first stage left out: that of the lowest of TREE1 to TREE4 in the
// special options, kAllStages when none is there.
int DosTreeStopStage(const options::OptionText& specialOptions);

// Runs the stages before `stopStage`.
void ArrangeDosTree(DosTree& tree, int stopStage);
