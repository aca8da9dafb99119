#pragma once
// Builds a document's subgroup arrays (flat values and text records in field
// order) for the statistics tests, and compares per-subgroup lists.
#include "charts/stats/StatisticsInput.h"

#include <map>
#include <string>
#include <vector>

namespace stats::test {

inline constexpr double M = kMissingValue;
// Closed-form figures agree with the computed ones to rounding.
inline constexpr double kTol = 1e-12;

class SubgroupTable {
public:
    SubgroupTable& Text(const std::string& name, int width, const std::string& type = "text");
    SubgroupTable& Sample(const std::string& name);
    SubgroupTable& Number(const std::string& name);

    // Numbers in the order of the numeric fields; texts by field name.
    SubgroupTable& Add(const std::vector<double>& numbers, const std::map<std::string, std::string>& texts = {});

    // Date, Time, "Sample 1" .. "Sample n", "Operator", "Invalidated".
    static SubgroupTable Variable(int samples);
    // Date, Time, "# of pcs", "NC pcs", n pairs "Desc_#k" / "Count_#k", "Invalidated".
    static SubgroupTable Attribute(int pairs);

    // An input over these arrays; the table must outlive it.
    StatisticsInput Input(int sgSize) const;

private:
    std::vector<StatsField> m_fields;
    std::vector<int> m_widths;
    int m_numbers = 0;
    int m_recLen = 0;
    int m_count = 0;
    std::vector<double> m_values;
    std::vector<char> m_text;
};

// Each subgroup's value within 1e-12 of the expected one.
void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected);

} // namespace stats::test
