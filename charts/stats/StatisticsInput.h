#pragma once
// What one computation of a chart's statistics reads: the document's
// subgroup arrays and field list, the characteristic's chart settings, and
// the application's options. The chart view fills it from its document on
// each repaint; the arrays are borrowed, not copied.
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace stats {

// A missing sample or number in the subgroup arrays.
inline constexpr double kMissingValue = -987654321.0;

// A stored value that is not a finite number counts as missing.
inline double FiniteOrMissing(double v)
{
    return std::isfinite(v) ? v : kMissingValue;
}

// One entry of the characteristic's field list.
struct StatsField {
    std::string m_FieldName;
    std::string m_FieldType;    // "text", "Date", "number" or "sample"
    std::string m_FieldFormat;  // the width first: "10,PIR"
};

// Which control limits the characteristic uses, with the settings they were
// chosen from; kept by the document between repaints.
struct LimitMode {
    bool m_LimitsComputed = true;
    bool m_LimitsExtended = false;
    bool m_LimitsModified = false;
    double m_LastLimitsSum = 0.0;   // UCLx² + LCLx² + UCLr² + LCLr² at the last choice
    int m_LastModifiedLimits = 0;   // m_LimitsModified of the last choice
};

struct StatisticsInput {
    // Subgroups in memory, oldest first.
    int m_NumSgs = 0;
    std::vector<StatsField> m_Fields;
    // m_NumSamples doubles per subgroup: the "sample" and "number" fields in
    // field order, kMissingValue for a missing one.
    std::span<const double> m_SgValues;
    int m_NumSamples = 0;
    // m_TextRecLen bytes per subgroup: the "text" and "Date" fields in field
    // order, each in (width + 1) bytes, NUL-terminated.
    std::span<const char> m_SgText;
    int m_TextRecLen = 0;

    // The characteristic.
    int m_AttributeFlag = 0;          // 0 variable data, 1 attribute data
    std::string m_ChartType = "X";    // the view's type letter (P, N, U, C whole for attributes)
    int m_SgSize = 0;
    int m_PickSample = 0;
    double m_USL = 0.0;
    double m_Target = 0.0;
    double m_LSL = 0.0;
    int m_Unilateral = 0;             // 0 two-sided, 1 upper limit only, 2 lower limit only
    int m_HistogramSigmas = 1;        // stored list index: 0..4 for 2..6 sigmas
    int m_MAWS = 0;                   // stored list index: 0..5 for windows 1..6
    int m_ModifiedLimits = 0;
    double m_AutoMod = 0.0;
    // The extended limits; an empty one is no limit.
    std::optional<double> m_UCLx, m_LCLx, m_UCLr, m_LCLr;
    double m_VSXL = 0.0, m_VSXI = 0.0, m_VSRI = 0.0, m_VSHL = 0.0, m_VSHI = 0.0;
    bool m_SdRms = false;
    std::string m_FmtCalcs = "%6.3f";
    std::string m_FmtSamps = "%6.3f";
    std::string m_SpecialInst;        // the characteristic's option text, as stored
    LimitMode m_LimitMode;

    // The application.
    std::string m_SpecialOptions;     // the global option text, as stored
    bool m_MedianMode = false;        // MEDIAN=1
};

} // namespace stats
