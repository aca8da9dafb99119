#pragma once
// A DOS data record as the row of a characteristic table: its date and a
// time of its own within the table, its samples or attribute items, its
// shift and traceability values, and its invalidation. The reader keeps what
// one record hands to the next (the previous date, hour and time, the times
// already given) and starts afresh for each table.
//
// Numbers are read strictly after the DOS program's conventions are decoded
// (',' a blank, '$' the point of a negative value, a lone '-' minus zero):
// one that still is no number is missing, and its subgroup is invalidated
// and counted as unreadable; so is a date whose month or day cannot be read.
#include "reports/dosfiles/DosRecord.h"

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

struct DosSubgroupLayout {
    bool attribute = false;
    int size = 5;          // samples, or attribute items
    int sampleWidth = 6;   // 6, or 8 with PLACES=8
    int traceColumns = 10; // 10, or 6 with the notes column
};

// One attribute item: its nonconformity and how many.
struct DosAttributeItem {
    std::string description;
    std::optional<double> count; // nothing: Null
};

struct DosSubgroupRow {
    int year = 1993, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    // Variable data: the samples; nothing stands for a missing one (Null).
    std::vector<std::optional<double>> samples;
    // Attribute data.
    std::optional<double> pieces;
    std::optional<double> nonconforming;
    std::vector<DosAttributeItem> items;
    std::string shift;
    std::vector<std::string> trace;
    bool invalidated = false;
    // A value, the month, the day, the year or the time could not be read.
    bool unreadable = false;
    // Its time was taken already and it moved on to a free second.
    bool moved = false;
    // No free second was left on its date: the row is not written.
    bool unplaced = false;
    // An attribute subgroup of no pieces: the row is not written.
    bool empty = false;

    bool Written() const { return !unplaced && !empty; }
    std::string DateText() const; // "%02d/%02d/%04d"
    std::string TimeText() const; // "%02d:%02d:%02d"
};

class DosSubgroupReader {
public:
    explicit DosSubgroupReader(const DosSubgroupLayout& layout) : m_layout(layout) {}

    DosSubgroupRow Read(const DosRecord& record);

private:
    void ReadDate(const DosRecord& record, DosSubgroupRow& row);
    void ReadTime(const DosRecord& record, DosSubgroupRow& row);
    void RepairAfternoon(const DosSubgroupRow& row, int& hour);
    void Place(DosSubgroupRow& row);
    void ReadSamples(const DosRecord& record, DosSubgroupRow& row) const;
    void ReadItems(const DosRecord& record, DosSubgroupRow& row) const;

    DosSubgroupLayout m_layout;
    // The previous subgroup's month and day, the fallbacks of the next.
    int m_month = 1, m_day = 1;
    // The previous subgroup's date (year, month, day; none at the start),
    // its hour and minute as read (after the afternoon repair), its hour.
    std::optional<std::tuple<int, int, int>> m_date;
    int m_rawHour = 0, m_rawMinute = 0;
    int m_hour = 0;
    bool m_afternoon = false;
    // The date and second of the day of every row placed in the table.
    std::set<std::pair<int, int>> m_taken;
};
