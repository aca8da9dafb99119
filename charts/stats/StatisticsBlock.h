#pragma once
// Everything one computation gives the chart view: its statistics block,
// the limit flags for the drawing engine, the document values to write back
// (the limit mode and d2), and the notices to show after painting.
#include "charts/stats/StatisticsInput.h"

#include <string>
#include <vector>

namespace stats {

// Plotted-value markers: an upper value without a point, a lower value
// without a point (no moving range yet, or a subgroup without samples).
inline constexpr double kNoUpperPoint = -999.0;
inline constexpr double kNoLowerPoint = -1.0;

// A message the computation met; the view shows each once, in order. An
// empty caption is the program's usual caption.
struct StatsNotice {
    std::string m_Text;
    std::string m_Caption;
    bool operator==(const StatsNotice&) const = default;
};

struct ChartScale {
    bool m_ScaleAuto = true;
    double m_ScaleLow = 0.0;
    double m_ScaleStep = 0.0;
};

struct StatisticsBlock {
    // Tolerance limits after the display transform and the one-sided rules.
    double m_USL = 0.0, m_Target = 0.0, m_LSL = 0.0;
    double m_Tolerance = 0.0;          // USL - LSL; -2.0 upper only, -1.0 lower only
    int m_HistogramSigmas = 3;
    int m_MovingWindow = 1;
    int m_SgSizeUsed = 0;              // 1 for individuals and in pick mode

    // Per subgroup, oldest first (m_NumSgs entries).
    int m_NumSgs = 0;
    std::vector<char> m_SgValid, m_SgOutOfSpec, m_SgFlagged;
    std::vector<double> m_UpperValues, m_LowerValues;
    std::vector<double> m_PValues, m_Pieces, m_NcPieces, m_Defects;  // attribute data
    std::vector<double> m_SgUCL, m_SgLCL;                            // attribute data

    // Variable data: m_SgSizeUsed displayed samples of each subgroup (valid
    // or not) by their position in it, kMissingValue where one is missing.
    std::vector<double> m_SampleSlots;
    int m_NumValidSamples = 0;         // present samples of valid subgroups
    int m_NumOutOfSpecSamples = 0;
    int m_NumValidSgs = 0, m_NumInvalidSgs = 0;

    double m_GrandCentre = 0.0;
    double m_MeanRange = 0.0;          // R-bar, S-bar, mean moving range or median range
    double m_UCL = 0.0, m_CentreLine = 0.0, m_LCL = 0.0;
    double m_UCLR = 0.0, m_CentreLineR = 0.0, m_LCLR = 0.0;
    ChartScale m_UpperScale, m_LowerScale, m_HistogramScale;
    bool m_UseExtendedLimits = false;
    // Extended limits left empty: drawn at 0, they judge no point.
    struct EmptyLimits {
        bool ucl = false, lcl = false, uclr = false, lclr = false;
    } m_EmptyLimits;
    bool m_UseModifiedLimits = false;
    bool m_SigmaByRange = false;

    double m_Sigma = 0.0, m_Cp = 0.0, m_Cpk = 0.0;
    double m_ZUpper = 0.0, m_ZLower = 0.0;
    double m_PctAboveUSL = 0.0, m_PctBelowLSL = 0.0, m_PctWithin = 0.0;
    double m_Skewness = 0.0, m_HalfSkewness = 0.0, m_ExcessKurtosis = 0.0, m_Kurtosis = 0.0;
    double m_ChiSquared = 0.0;         // left 0: the histogram drawing fills it (FitHistogram)

    // Attribute data.
    double m_TotalPieces = 0.0, m_TotalNcPieces = 0.0, m_TotalDefects = 0.0;
    int m_SizeChangeSg = 0;            // first valid subgroup (0-based) whose pieces differ; 0 none
    // Pareto categories, largest total first (0-based).
    int m_NumCategories = 0;
    std::vector<std::string> m_Categories;
    std::vector<double> m_CategoryTotals;

    // To write back to the document.
    LimitMode m_LimitMode;
    double m_D2 = 0.0;                 // d2 in use; 0 when no sample was present

    std::vector<StatsNotice> m_Notices;

    // Working lists of the pass. They live in the block so that a block kept
    // between passes keeps their memory as well.
    struct Scratch {
        std::vector<double> centres, ranges;  // median limits: plotted values, ranges taken
        std::vector<double> present, printed; // one subgroup's present samples
    } m_Scratch;
};

} // namespace stats

namespace stats {

// Whether the computation measured anything: a present sample of a valid
// subgroup (variable data) or a valid subgroup (attribute data). Without,
// the figures computed from subgroups are not shown.
inline bool Measured(const StatisticsBlock& b, bool attribute)
{
    return attribute ? b.m_NumValidSgs > 0 : b.m_NumValidSamples > 0;
}

// Adds `notice` unless the same one was met before in this computation.
inline void AddNoticeOnce(std::vector<StatsNotice>& notices, StatsNotice notice)
{
    for (const StatsNotice& n : notices)
        if (n == notice)
            return;
    notices.push_back(std::move(notice));
}

// Calls f(x) for every present sample of every valid subgroup of variable
// data, oldest first and in sample order: the samples the process
// statistics are taken over.
template <typename F>
void ForEachValidSample(const StatisticsBlock& b, F&& f)
{
    if (b.m_SgSizeUsed <= 0 || b.m_SampleSlots.size() < static_cast<std::size_t>(b.m_NumSgs) * b.m_SgSizeUsed)
        return;
    const double* slot = b.m_SampleSlots.data();
    for (int sg = 0; sg < b.m_NumSgs; ++sg, slot += b.m_SgSizeUsed) {
        if (!b.m_SgValid[sg])
            continue;
        for (int j = 0; j < b.m_SgSizeUsed; ++j)
            if (slot[j] != kMissingValue)
                f(slot[j]);
    }
}

} // namespace stats
