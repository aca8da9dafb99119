#pragma once
// One loaded subgroup as the windows show it: the row of the table it was
// read from and the texts and values the load gave it. A write into a
// subgroup goes ahead only while its row still reads the same; what became
// of such a write.
#include <QStringList>

#include <cstdint>
#include <vector>

struct LoadedSubgroup {
    std::int64_t row = 0; // 0 when the selection did not give it
    QStringList texts;    // by text slot
    std::vector<double> values; // by numeric slot

    // The same date, time and fields, whichever row holds them.
    bool SameFields(const LoadedSubgroup& other) const { return texts == other.texts && values == other.values; }
};

// Done; refused because the table holds no row at the subgroup's date and
// time, or one that no longer reads as loaded (another station changed,
// moved or replaced it); refused because several rows stand at that date and
// time; refused because the date and time an edit moves it to hold another
// row already; or failed after the database's box.
enum class StoredWrite { Written, Changed, Several, Taken, Failed };
