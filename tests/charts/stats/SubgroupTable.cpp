/*
 * Collects subgroups row by row into the two flat arrays a StatisticsInput reads: a run of doubles
 * and a fixed-length text record per subgroup. Text, Sample and Number declare the fields, Add
 * appends one subgroup laid out by them, and Input passes on the arrays with their counts and row
 * lengths. The fields have to be complete before the first Add, because a later one would change
 * the row length under the rows already stored.
 */
#include "SubgroupTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace stats::test {

SubgroupTable& SubgroupTable::Text(const std::string& name, int width, const std::string& type)
{
    m_fields.push_back({name, type, std::to_string(width) + ",PR"});
    m_widths.push_back(width);
    // One byte more than the width keeps a terminating zero after a full-width text.
    m_recLen += width + 1;
    return *this;
}

SubgroupTable& SubgroupTable::Sample(const std::string& name)
{
    m_fields.push_back({name, "sample", "7,"});
    // A negative width marks a numeric field, which takes no room in the text record.
    m_widths.push_back(-1);
    ++m_numbers;
    return *this;
}

SubgroupTable& SubgroupTable::Number(const std::string& name)
{
    m_fields.push_back({name, "number", "7,"});
    m_widths.push_back(-1);
    ++m_numbers;
    return *this;
}

SubgroupTable& SubgroupTable::Add(const std::vector<double>& numbers, const std::map<std::string, std::string>& texts)
{
    if (static_cast<int>(numbers.size()) != m_numbers)
        throw std::logic_error("one number per numeric field");
    m_values.insert(m_values.end(), numbers.begin(), numbers.end());
    // Zero filling makes a field without a given text read as empty. In the Variable layout Date
    // starts at 0, Time at 11, Operator at 20 and Invalidated at 31, in 33 bytes.
    std::vector<char> record(m_recLen, '\0');
    int offset = 0;
    for (std::size_t f = 0; f < m_fields.size(); ++f) {
        if (m_widths[f] < 0)
            continue;
        auto it = texts.find(m_fields[f].m_FieldName);
        if (it != texts.end())
            std::copy_n(it->second.begin(), std::min<int>(it->second.size(), m_widths[f]), record.begin() + offset);
        offset += m_widths[f] + 1;
    }
    m_text.insert(m_text.end(), record.begin(), record.end());
    ++m_count;
    return *this;
}

SubgroupTable SubgroupTable::Variable(int samples)
{
    SubgroupTable t;
    t.Text("Date", 10, "Date").Text("Time", 8, "Date");
    for (int k = 1; k <= samples; ++k)
        t.Sample("Sample " + std::to_string(k));
    t.Text("Operator", 10).Text("Invalidated", 1);
    return t;
}

SubgroupTable SubgroupTable::Attribute(int pairs)
{
    SubgroupTable t;
    t.Text("Date", 10, "Date").Text("Time", 8, "Date").Sample("# of pcs").Sample("NC pcs");
    for (int k = 1; k <= pairs; ++k)
        t.Text("Desc_#" + std::to_string(k), 20).Sample("Count_#" + std::to_string(k));
    t.Text("Invalidated", 1);
    return t;
}

StatisticsInput SubgroupTable::Input(int sgSize) const
{
    StatisticsInput in;
    in.m_NumSgs = m_count;
    in.m_Fields = m_fields;
    in.m_SgValues = m_values;
    in.m_NumSamples = m_numbers;
    in.m_SgText = m_text;
    in.m_TextRecLen = m_recLen;
    in.m_SgSize = sgSize;
    return in;
}

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << "subgroup " << i;
}

} // namespace stats::test
