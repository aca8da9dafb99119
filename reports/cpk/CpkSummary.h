#pragma once
// What the Directory Cpk Report sums up at the end of a pass: the band
// limits of CPKGROUPS=, and the counters of the characteristics reported by
// band of Cp, of Cpk (or Ppk) and of the yield.
#include "charts/stats/DirCpk.h"

#include <array>

namespace options {
class OptionText;
}

struct CpkBands {
    double low = 1.0;
    double middle = 1.33;
    double high = 2.0;
};

// CPKGROUPS=low/middle/high followed by a comma; anything else keeps the
// defaults.
CpkBands ReadCpkBands(const options::OptionText& options);

struct CpkCounters {
    enum Band { AboveHigh, MiddleToHigh, LowToMiddle, BelowLow, Undefined, BandCount };

    int reported = 0;
    std::array<int, BandCount> cp{};
    // The Cpk (Ppk) bands; the attribute pass counts its undefined ones here.
    std::array<int, BandCount> cpk{};
    // Above 99.5 %, 98.0 to 99.5 %, 95.0 to 98.0 %, below 95.0 %.
    std::array<int, 4> yield{};

    // Counts a characteristic with at least one valid subgroup.
    void Count(const stats::CpkCharResult& r, bool attribute, const CpkBands& bands);
};
