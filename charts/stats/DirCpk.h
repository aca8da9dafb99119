#pragma once
// The capability figures of one characteristic for the Directory Cpk
// Report: valid subgroups, average, R-bar, sigma, Cp and Cpk (or Ppk) for
// variable data; p-bar, totals and yield for attribute data. Beside the
// figures it feeds what a pass gathers over all its characteristics: the
// customer dimension groups and the tally of non-conformity descriptions.
// No Qt: boxes go out through the callbacks the report gives.
#include "charts/stats/StatisticsInput.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace options {
class OptionText;
}

namespace stats {

struct CpkCharResult {
    int validCount = 0;
    int totalInFile = 0;       // rows of the table; -1 when counting failed
    double average = 0.0;      // variable: overall average; attribute: p-bar
    double rBar = 0.0;
    double sigma = 0.0;        // 0 when undefined
    bool sigmaByRd2 = true;    // else by RMS
    double tolerance = 0.0;    // USL - LSL; -2.0 upper limit only, -1.0 lower only
    bool oneSided = false;
    double cp = 0.0;
    double cpk = 0.0;          // variable: Cpk or Ppk; attribute: the yield
    bool undefined = false;
    double surplus = 0.0;      // DIRCPK=SURPLUS: distances above the LSL
    double totalPieces = 0.0;
    double totalNonconforming = 0.0;
    double totalNonconformities = 0.0;
};

// The customer dimension groups, chosen by the dept/process name.
inline constexpr int kCustomerGroupCount = 7;
inline constexpr std::array<const char*, kCustomerGroupCount> kCustomerGroupNames = {
    "ID", "OD", "Saw Cut >150", "Saw Cut", "Trim Length", "Wall", "Other"};
// The group of an upper-cased dept/process name: the first whose word it holds.
int CustomerGroupOf(std::string_view upperDeptProcess);

struct CustomerGroup {
    int n = 0;
    double sum = 0.0;
    double sumOfSquares = 0.0;
    // Of the last characteristic that fed the group.
    double usl = 0.0, lsl = 0.0, tolerance = 0.0;
    std::string fmtCalcs, fmtSpecs;
};

// Non-conformity descriptions and their counts: up to 1000 slots, the last
// of them pooling every later new description as "All others".
class DefectTally {
public:
    static constexpr int kSlots = 1000;
    struct Slot {
        std::string text;
        double count = 0.0;
    };

    void Add(const std::string& description, double count);
    const std::vector<Slot>& Slots() const { return m_slots; }

private:
    std::vector<Slot> m_slots;
};

// What a run gathers beside the rows.
struct CpkPools {
    std::array<CustomerGroup, kCustomerGroupCount> groups;
    DefectTally tally;
    double totalNonconformities = 0.0;   // of the attribute pass
};

struct CpkSettings {
    const options::OptionText* options = nullptr; // the application's special options
    std::string deptProcess;                      // the characteristic's dept/process name
    double attrScale = 1.0;                       // 100 under ATTR=%
    int totalInFile = 0;
    std::string fmtCalcs, fmtSpecs;               // the characteristic's, kept by its group
};

struct CpkBoxes {
    // "SG size is bad! Contact QDZ" (OK only).
    std::function<void(const std::string& text)> badSize;
    // An OK and Cancel box titled "SEVERE ERROR!"; false when cancelled.
    std::function<bool(const std::string& text)> severe;
};

inline constexpr double kOneSidedLimit = 1000000000.0;

// The capability index of a mean and sigma against the limits: CPL when it
// is no farther from 0 than CPU, else CPU; the smaller of the two when the
// tolerance is 0. 0 when sigma is 0.
double CapabilityIndex(double sigma, double usl, double lsl, double tolerance, double mean);

// The figures of one characteristic from its loaded subgroups (oldest first).
CpkCharResult ComputeCpk(const StatisticsInput& in, const CpkSettings& settings, CpkPools& pools,
                         const CpkBoxes& boxes);

} // namespace stats
